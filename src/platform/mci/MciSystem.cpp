/*
 * Runs MCI command strings against named wave devices that share one audio engine. SendString
 * parses the text, lets the engine deal with a lost server and passes the command to Execute,
 * which finds the device by alias and hands over to the method for its verb. Those methods change
 * the engine and the device's run state, and return an error code; Status alone also fills in a
 * reply. The map owns the devices while the engine is given raw pointers to their players and
 * takes, so Close unregisters a device before it frees it.
 */
#include "platform/mci/MciSystem.h"

#include <cstring>

#include "platform/mci/AudioEngine.h"
#include "platform/mci/MciCommand.h"
#include "platform/mci/MciErrors.h"

namespace platform::mci {

namespace {

// Copies as much of the text as fits, always with a closing zero. With two three-byte characters
// and a length of 6, n starts at 5, inside the second character, and steps back to 3, so just the
// first is copied.
void CopyOut(const std::string& text, char* out, uint32_t length)
{
    // A caller that wants no reply may pass null or a length of 0; the length - 1 below would wrap
    // around at 0.
    if (!out || length == 0)
        return;
    size_t n = std::min<size_t>(text.size(), length - 1);
    // Cut at a whole character: the text is UTF-8.
    while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

bool Supported(const WaveFormat& f)
{
    return (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.channels == 1 &&
           (f.samplesPerSec == 11025 || f.samplesPerSec == 22050 || f.samplesPerSec == 44100);
}

}  // namespace

// Exactly one of player and take is set, by Open, and stays so for the device's life. Other
// methods test one pointer and rely on the other when it is null.
struct MciSystem::Device {
    std::unique_ptr<AudioEngine::Player> player;  // a file device
    std::unique_ptr<AudioEngine::Take> take;      // a new device
    // What it was last told to do; the engine may have stopped it since (played through, server lost).
    enum class Run { Stopped, Playing, Recording } run = Run::Stopped;
};

MciSystem::MciSystem(std::unique_ptr<AudioDevice> device)
    : engine_(std::make_unique<AudioEngine>(std::move(device)))
{
}

MciSystem::~MciSystem()
{
    // Close erases the entry, so begin() is a new device each time round. This runs while engine_
    // is still alive.
    while (!devices_.empty())
        Close(devices_.begin()->first);
}

uint32_t MciSystem::SendString(const std::string& command, char* returnString, uint32_t returnLength)
{
    // Emptied first, so that a command that fails, or has no reply, leaves no old text in the
    // caller's buffer.
    CopyOut(std::string(), returnString, returnLength);
    MciCommand parsed;
    if (const uint32_t error = ParseMciCommand(command, &parsed))
        return error;
    engine_->HandleLoss();
    std::string reply;
    const uint32_t error = Execute(parsed, &reply);
    if (error == kMciOk)
        CopyOut(reply, returnString, returnLength);
    return error;
}

void MciSystem::GetErrorString(uint32_t error, char* text, uint32_t length)
{
    CopyOut(MciErrorText(error), text, length);
}

uint32_t MciSystem::Execute(const MciCommand& command, std::string* reply)
{
    // The open verbs go first because they need an alias that is free, while every other verb
    // needs one that is found.
    if (command.verb == MciCommand::Verb::OpenFile || command.verb == MciCommand::Verb::OpenNew)
        return Open(command);
    const auto found = devices_.find(command.alias);
    if (found == devices_.end())
        return kMciUnknownAlias;
    Device& device = *found->second;
    switch (command.verb) {
    case MciCommand::Verb::Set: return Set(device, command);
    case MciCommand::Verb::Status: return Status(device, command, reply);
    case MciCommand::Verb::Play: return Play(device, command);
    case MciCommand::Verb::Record: return Record(device);
    case MciCommand::Verb::Stop:
        device.run = Device::Run::Stopped;
        if (device.player)
            engine_->Stop(device.player.get());
        else
            engine_->Stop(device.take.get());
        return kMciOk;
    case MciCommand::Verb::Save: return Save(device, command.path);
    case MciCommand::Verb::Close: Close(command.alias); return kMciOk;
    default: return kMciBadCommand;
    }
}

uint32_t MciSystem::Open(const MciCommand& command)
{
    if (devices_.count(command.alias))
        return kMciAliasInUse;
    auto device = std::make_unique<Device>();
    if (command.verb == MciCommand::Verb::OpenFile) {
        std::unique_ptr<WaveSource> source;
        if (const uint32_t error = WaveSource::Open(command.path, &source))
            return error;
        device->player = std::make_unique<AudioEngine::Player>(std::move(source));
        engine_->AddPlayer(device->player.get());
    } else {
        device->take = std::make_unique<AudioEngine::Take>(WaveFormat{});
        engine_->AddTake(device->take.get());
        // Input is started now, so that it runs steadily by the time "record" comes; a missing
        // server is "record"'s error to report.
        engine_->Activate(true);
    }
    // Entered in the map last: a file that fails to open leaves its alias free.
    devices_[command.alias] = std::move(device);
    return kMciOk;
}

uint32_t MciSystem::Set(Device& device, const MciCommand& command)
{
    if (!command.bitsPerSample && !command.channels && !command.samplesPerSec && !command.bytesPerSec)
        return kMciOk;  // only the time format, and milliseconds is all there is
    if (!device.take)
        return kMciNotSupported;
    // Items not given keep their present value, and the result is checked as a whole before the
    // engine sees it, so a refused set changes nothing.
    WaveFormat format = device.take->Buffer().Format();
    format.bitsPerSample = command.bitsPerSample.value_or(format.bitsPerSample);
    format.channels = command.channels.value_or(format.channels);
    format.samplesPerSec = command.samplesPerSec.value_or(format.samplesPerSec);
    if (!Supported(format) || (command.bytesPerSec && *command.bytesPerSec != format.BytesPerSec()))
        return kMciBadFormat;
    return engine_->SetFormat(device.take.get(), format) ? kMciOk : kMciNotNow;
}

uint32_t MciSystem::Status(Device& device, const MciCommand& command, std::string* reply)
{
    // Run says Playing only after Play has found a player, so the player is not null in that
    // branch. A file played to its end still has Run at Playing; its position is what turns the
    // answer to "stopped".
    if (command.item == MciCommand::StatusItem::Mode) {
        // A device that was sounding when the server went away has been stopped by the engine.
        if (device.run != Device::Run::Stopped && !engine_->Device().Running())
            *reply = "not ready";
        else if (device.run == Device::Run::Playing)
            *reply = engine_->Position(device.player.get()) < device.player->Source().Frames() ? "playing" : "stopped";
        else
            *reply = device.run == Device::Run::Recording ? "recording" : "stopped";
        return kMciOk;
    }
    int64_t ms = 0;
    if (device.player) {
        const WaveSource& source = device.player->Source();
        const int64_t frames = command.item == MciCommand::StatusItem::Length ? source.Frames()
                                                                                : engine_->Position(device.player.get());
        ms = FramesToMs(frames, source.Rate());
    } else {
        // A recording stands at its end: its position is its length.
        ms = FramesToMs(engine_->TakeFrames(device.take.get()), device.take->Buffer().Format().samplesPerSec);
    }
    *reply = std::to_string(ms);
    return kMciOk;
}

uint32_t MciSystem::Play(Device& device, const MciCommand& command)
{
    if (!device.player)
        return kMciNotSupported;
    AudioEngine::Player* player = device.player.get();
    if (!engine_->Activate(false))
        return kMciNoDevice;
    const int rate = player->Source().Rate();
    // Multiplied before dividing, to keep the fraction of a frame per millisecond: 1500 ms at
    // 11025 Hz gives frame 16537, where 11 whole frames per millisecond would give 16500. Without
    // "from", play goes on from the present position.
    const int64_t from = command.fromMs ? *command.fromMs * rate / 1000 : engine_->Position(player);
    if (!engine_->Play(player, from))
        return kMciTooManyDevices;
    device.run = Device::Run::Playing;
    return kMciOk;
}

uint32_t MciSystem::Record(Device& device)
{
    if (!device.take)
        return kMciNotSupported;
    if (!engine_->Activate(true))
        return kMciNoDevice;
    engine_->Record(device.take.get());
    device.run = Device::Run::Recording;
    return kMciOk;
}

uint32_t MciSystem::Save(Device& device, const std::string& path)
{
    if (!device.take)
        return kMciNotSupported;
    // Recording ends before the buffer is read, and stays ended even if the write fails.
    engine_->Stop(device.take.get());
    device.run = Device::Run::Stopped;
    const TakeBuffer& buffer = device.take->Buffer();
    return SaveWave(path, buffer.Format(), buffer.Bytes());
}

// The destructor passes a reference to the map's own key, so alias must not be used after the
// erase.
void MciSystem::Close(const std::string& alias)
{
    const auto found = devices_.find(alias);
    if (found == devices_.end())
        return;
    if (found->second->player)
        engine_->RemovePlayer(found->second->player.get());
    else
        engine_->RemoveTake(found->second->take.get());
    devices_.erase(found);
    // The last device to go lets the engine release the output; with others still open it is kept.
    if (devices_.empty())
        engine_->Release();
}

}  // namespace platform::mci
