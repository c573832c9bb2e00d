#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "processing/TrackBuffer.h"

namespace sonveld {

// What the mixdown window prepares from a load: the longest track, the first of equal ones, is
// the template whose header starts the output image.
struct MixPlan {
    int32_t maxDataLength = 0;
    int32_t templateTrack = 0;
    // The template file's bytes up to its first sample, then zeros: one byte longer than its file.
    Bytes mixBuffer;
    float samplesPerPixel = 0;  // the longest track drawn 300 pixels wide
};

MixPlan PlanMix(const Tracks& tracks);

// The progress is drawn this often, in samples (0: after every sample).
int32_t ProgressStep(int32_t maxDataLength);

// Mixes samples 0 to maxDataLength of the tracks through the faders (0 full level, 100 silent)
// into the plan's mixBuffer, after the template's header. progress gets the share done, at every
// twentieth part of the run; final (when given), now and then, how many bytes from the first of
// mixBuffer will not change again. Both are called on the calling thread.
void MixTracks(const Tracks& tracks, const std::array<int32_t, kTrackCount>& faderValue, MixPlan& plan,
               const std::function<void(int32_t percent)>& progress,
               const std::function<void(size_t bytes)>& final = nullptr);

// A name that ends in ".wav" or ".WAV" is written as it is; any other gets ".wav" in place of its
// last four characters and is encoded to Ogg Vorbis from there.
bool IsWaveName(const std::string& name);
std::string WaveNameFor(const std::string& chosenName);

// A file in a folder given without a trailing separator except at the root.
std::string InFolder(const std::string& folder, const std::string& name);

// The Ogg Vorbis encoder: the one beside the program when there is one, else the one on the PATH.
std::string EncoderProgram(const std::string& programFolder);

}  // namespace sonveld
