#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/mci/AudioDevice.h"
#include "platform/mci/Mci.h"

namespace platform::mci {

class AudioEngine;
struct MciCommand;

// Our MCI: waveaudio devices by alias over one audio engine.
//   real:   MciSystem mci(CreatePulseAudioDevice());
//   tests:  auto audio = std::make_unique<VirtualAudio>(); VirtualAudio& clock = *audio;
//           MciSystem mci(std::move(audio)); ... clock.Advance(frames);
// A file device ("open "path" alias A") plays any PCM or float wave; a new device ("open new type
// waveaudio alias A") records mono 8-bit unsigned or 16-bit signed at 11025, 22050 or 44100 Hz
// (8-bit 11025 until "set" says otherwise). Lengths and positions are in milliseconds. Starts sent
// one after another (as one handler sends them) begin on the same frame, and a take lines up with
// what played while it was recorded. Without a sound server, play and record give kMciNoDevice,
// while a new device still opens, stops and saves (an empty take).
class MciSystem final : public platform::Mci {
public:
    explicit MciSystem(std::unique_ptr<AudioDevice> device);
    ~MciSystem() override;

    uint32_t SendString(const std::string& command, char* returnString, uint32_t returnLength) override;
    void GetErrorString(uint32_t error, char* text, uint32_t length) override;

private:
    struct Device;
    uint32_t Execute(const MciCommand& command, std::string* reply);
    uint32_t Open(const MciCommand& command);
    uint32_t Set(Device& device, const MciCommand& command);
    uint32_t Status(Device& device, const MciCommand& command, std::string* reply);
    uint32_t Play(Device& device, const MciCommand& command);
    uint32_t Record(Device& device);
    uint32_t Save(Device& device, const std::string& path);
    void Close(const std::string& alias);

    std::unique_ptr<AudioEngine> engine_;
    std::map<std::string, std::unique_ptr<Device>> devices_;
};

}  // namespace platform::mci
