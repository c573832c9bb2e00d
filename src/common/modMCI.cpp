/*
 * Builds media control command texts and sends them through platform::Mci. One family hands over a
 * reply buffer and keeps the code or the reply; the other, built on SendMciCommand, passes no
 * buffer and reduces the outcome to true or false. Only SendMciString puts a failure before the
 * user. A device is known by its alias alone, and MciMakeEmptyWave is the one function here that
 * closes what it opens.
 */
#include "common/modMCI.h"

#include <cctype>

#include "platform/dialogs/Dialogs.h"
#include "platform/mci/Mci.h"

namespace sonveld {

namespace {
constexpr uint32_t kReplyLength = 255;
}

std::string TrackAlias(int track) { return "f" + std::to_string(track); }

std::string DoubledSeparators(const std::string& path)
{
    // "/a/b.wav" becomes "//a//b.wav", which Linux resolves to the same file, since a run of
    // slashes counts as one.
    std::string doubled;
    for (const char c : path) {
        doubled += c;
        if (c == '/')
            doubled += c;
    }
    return doubled;
}

uint32_t MciDirectSend(platform::Mci& mci, const std::string& command)
{
    char reply[kReplyLength] = {};
    return mci.SendString(command, reply, kReplyLength);
}

std::string MciDirectStatus(platform::Mci& mci, const std::string& alias, const std::string& item)
{
    char reply[kReplyLength] = {};
    // The buffer is read only on code 0, so a caller cannot tell a failed query from an empty
    // reply.
    return mci.SendString("status " + alias + " " + item, reply, kReplyLength) == 0 ? reply : "";
}

uint32_t MciMakeEmptyWave(platform::Mci& mci, const std::string& alias, const std::string& format,
                          const std::string& path)
{
    MciDirectSend(mci, "open new type waveaudio alias " + alias);
    MciDirectSend(mci, "SET " + alias + " TIME FORMAT MS " + format);
    MciDirectSend(mci, "record " + alias);
    MciDirectSend(mci, "stop " + alias);
    // Only this code reaches the caller; those of the steps before it are dropped. The close is
    // sent even after a failed save.
    const uint32_t saved = MciDirectSend(mci, "save " + alias + " \"" + DoubledSeparators(path) + "\"");
    MciDirectSend(mci, "close " + alias);
    return saved;
}

bool SendMciCommand(platform::Mci& mci, const std::string& command) { return mci.SendString(command, nullptr, 0) == 0; }

bool MciOpenFile(platform::Mci& mci, const std::string& path, const std::string& alias)
{
    return SendMciCommand(mci, "open \"" + path + "\" alias " + alias);
}

bool MciPlayFromStart(platform::Mci& mci, const std::string& alias) { return SendMciCommand(mci, "play " + alias + " from 0"); }

void MciOpenNewWave(platform::Mci& mci, const std::string& alias, const std::string& format)
{
    SendMciCommand(mci, "open new type waveaudio alias " + alias);
    SendMciCommand(mci, "set " + alias + " TIME FORMAT MS " + format);
}

std::string MciErrorText(platform::Mci& mci, uint32_t error)
{
    char text[kReplyLength] = {};
    mci.GetErrorString(error, text, kReplyLength);
    return text;
}

std::string SendMciString(platform::Mci& mci, platform::Dialogs& dialogs, const std::string& command, uint32_t* error)
{
    char reply[kReplyLength] = {};
    const uint32_t result = mci.SendString(command, reply, kReplyLength);
    if (error)
        *error = result;
    if (result != 0)
        dialogs.MessageBox(MciErrorText(mci, result), platform::MsgButtons::OK, platform::MsgIcon::None, "");
    std::string head = command.substr(0, 6);
    // Lower-casing lets "STATUS f0 position" count as a query too. The cast to unsigned char
    // matters because tolower is undefined for negative values other than EOF.
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "status" && result == 0 ? std::string(reply) : std::string();
}

}  // namespace sonveld
