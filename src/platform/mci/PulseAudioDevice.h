#pragma once

#include <memory>
#include <string>

#include "platform/mci/AudioDevice.h"

namespace platform::mci {

// The desktop's sound server through the PulseAudio client library (PulseAudio itself, or PipeWire
// through pipewire-pulse): one mono float output stream at the server's rate and, while a device
// records, one input stream from the default source. The server's own timing reports place takes.
// server: the server to use in the library's notation ("unix:/run/user/1000/pulse/native"); empty
// for the desktop's default.
std::unique_ptr<AudioDevice> CreatePulseAudioDevice(const std::string& server = {});

}  // namespace platform::mci
