#include "processing/Mixdown.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "processing/Parallel.h"

namespace sonveld {

namespace {

// Where a track's samples are and what each byte adds to the sum.
struct Source {
    const uint8_t* samples;
    const int16_t* scaled;
};

// Samples from to to - 1 of the four sources, which all have samples there.
void MixRun(const Source* sources, int32_t from, int32_t to, const uint8_t* clamped, uint8_t* __restrict out)
{
    const uint8_t* const a = sources[0].samples;
    const uint8_t* const b = sources[1].samples;
    const uint8_t* const c = sources[2].samples;
    const uint8_t* const d = sources[3].samples;
    const int16_t* const ta = sources[0].scaled;
    const int16_t* const tb = sources[1].scaled;
    const int16_t* const tc = sources[2].scaled;
    const int16_t* const td = sources[3].scaled;
    for (int32_t k = from; k < to; ++k)
        out[k] = clamped[ta[a[k]] + tb[b[k]] + tc[c[k]] + td[d[k]]];
}

void WriteDword(Bytes& bytes, int32_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[position + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

MixPlan PlanMix(const Tracks& tracks)
{
    MixPlan plan;
    for (int i = 0; i < kTrackCount; ++i)
        if (tracks[i].dataLength > plan.maxDataLength) {
            plan.maxDataLength = tracks[i].dataLength;
            plan.templateTrack = i;
        }
    const TrackBuffer& t = tracks[plan.templateTrack];
    plan.mixBuffer = Bytes(t.fileBytes.size() + 1);
    std::copy_n(t.fileBytes.begin(), t.dataOffset, plan.mixBuffer.begin());
    // A data chunk that claimed more than its file holds was cut to what it holds: the image then
    // declares what it holds, and the RIFF size of a file that ends with its data.
    const int32_t identifier = t.dataOffset - 8;
    if (ReadDword(t.fileBytes, t.dataOffset - 4) != t.dataLength) {
        if (identifier >= 8)
            WriteDword(plan.mixBuffer, 4, static_cast<uint32_t>(t.fileBytes.size() - 8));
        WriteDword(plan.mixBuffer, t.dataOffset - 4, static_cast<uint32_t>(t.dataLength));
    }
    plan.samplesPerPixel = static_cast<float>(plan.maxDataLength / 300.0);
    return plan;
}

int32_t ProgressStep(int32_t maxDataLength) { return maxDataLength / 20; }

void MixTracks(const Tracks& tracks, const std::array<int32_t, kTrackCount>& faderValue, MixPlan& plan,
               const std::function<void(int32_t percent)>& progress, const std::function<void(size_t bytes)>& final)
{
    const int32_t last = plan.maxDataLength;
    if (last < 1)
        return;
    // A centred sample times its gain, rounded, depends on the byte alone.
    int16_t scaled[kTrackCount][256];
    for (int j = 0; j < kTrackCount; ++j) {
        const double gain = (100 - faderValue[j]) * 0.01;
        for (int s = 0; s < 256; ++s)
            scaled[j][s] = static_cast<int16_t>(std::nearbyint((s - 128) * gain));
    }
    uint8_t clampedFrom[1024];
    for (int sum = -512; sum < 512; ++sum)
        clampedFrom[sum + 512] = static_cast<uint8_t>(std::clamp(sum, -127, 127) + 128);
    const uint8_t* clamped = clampedFrom + 512;

    const int32_t dataOffset = tracks[plan.templateTrack].dataOffset;
    uint8_t* out = plan.mixBuffer.data() + dataOffset;
    // A track that has ended adds nothing: it reads the template's samples through a table of zeros.
    const int16_t silent[256] = {};
    const uint8_t* longest = tracks[plan.templateTrack].fileBytes.data() + dataOffset;
    // Samples from to to - 1, in runs over which the same tracks have samples.
    auto mixPart = [&](int32_t from, int32_t to) {
        if (to > last) {
            out[last] = clamped[0];  // past every track
            to = last;
        }
        while (from < to) {
            Source sources[kTrackCount];
            int32_t end = to;
            for (int j = 0; j < kTrackCount; ++j) {
                const int32_t length = tracks[j].dataLength;
                if (from < length) {
                    sources[j] = {tracks[j].fileBytes.data() + tracks[j].dataOffset, scaled[j]};
                    end = std::min(end, length);
                } else {
                    sources[j] = {longest, silent};
                }
            }
            MixRun(sources, from, end, clamped, out);
            from = end;
        }
    };
    // The progress is drawn after sample k for every multiple k of the step (every sample when the
    // step is 0), as soon as every sample up to k is mixed.
    const int32_t step = ProgressStep(last);
    const int32_t every = step == 0 ? 1 : step;
    int32_t nextDrawn = every;
    ForEachPart(
        static_cast<int64_t>(last) + 1,
        [&](int64_t from, int64_t to) { mixPart(static_cast<int32_t>(from), static_cast<int32_t>(to)); },
        [&](int64_t mixed) {
            for (; nextDrawn <= last && nextDrawn < mixed; nextDrawn += every)
                progress(static_cast<int32_t>(std::nearbyint(nextDrawn * 100.0 / last)));
            if (final)
                final(static_cast<size_t>(dataOffset + mixed));
        });
}

bool IsWaveName(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string ending = name.substr(name.size() - 4);
    return ending == ".wav" || ending == ".WAV";
}

std::string WaveNameFor(const std::string& chosenName)
{
    if (IsWaveName(chosenName))
        return chosenName;
    // "song.ogg" becomes "song.wav"; a name shorter than four characters becomes just ".wav".
    return chosenName.substr(0, chosenName.size() >= 4 ? chosenName.size() - 4 : 0) + ".wav";
}

std::string InFolder(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string EncoderProgram(const std::string& programFolder)
{
    const std::string beside = InFolder(programFolder, "oggenc");
    // A file there without execute permission is passed over.
    return access(beside.c_str(), X_OK) == 0 ? beside : "oggenc";
}

}  // namespace sonveld
