#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/mci/AudioDevice.h"

namespace platform::mci {

// The desktop's sound server through the PulseAudio client library (PulseAudio itself, or PipeWire
// through pipewire-pulse): one stereo float output stream at the server's rate and, while a device
// records, one stereo input stream from the default source. The server's own timing reports place
// takes. Once no device needs sound the output runs on in silence for kOutputLinger, so that a
// play soon after sounds as soon as on a running stream.
// server: the server to use in the library's notation ("unix:/run/user/1000/pulse/native"); empty
// for the desktop's default.
std::unique_ptr<AudioDevice> CreatePulseAudioDevice(const std::string& server = {});

inline constexpr std::chrono::seconds kOutputLinger{5};

}  // namespace platform::mci
