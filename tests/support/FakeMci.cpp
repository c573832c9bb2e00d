/*
 * Stands in for the media control by keeping a table of open devices and answering each command
 * from it and from values the test sets. SendString logs the command, finds the device by its
 * alias and replies, fails or changes it. A device has to be opened before any other command can
 * reach it, and closing frees its alias. Take hands the log to the test piece by piece.
 */
#include "support/FakeMci.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// length counts the closing zero: with 8, "recording" arrives as "recordi". With 0 the buffer is
// not touched.
void Reply(const std::string& text, char* buffer, uint32_t length)
{
    if (length == 0)
        return;
    const size_t n = std::min<size_t>(text.size(), length - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The quoted path of a command, its doubled separators made single again.
std::string QuotedPath(const std::string& command)
{
    const auto first = command.find('"'), last = command.rfind('"');
    std::string path = command.substr(first + 1, last - first - 1), single;
    // A slash is dropped when another follows, so "//a//b" becomes "/a/b" and a path with single
    // slashes passes unchanged.
    for (size_t i = 0; i < path.size(); ++i)
        if (!(path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/'))
            single += path[i];
    return single;
}

}  // namespace

uint32_t FakeMci::SendString(const std::string& command, char* returnString, uint32_t returnLength)
{
    // Logged before any check, so refused commands show up in Take as well.
    commands.push_back(command);
    std::istringstream words(Lower(command));
    std::string verb, alias;
    words >> verb >> alias;
    if (verb == "open") {
        // Taken from the command as written, while later commands look the alias up in lower case;
        // an alias therefore has to be lower case to be found again.
        const std::string name = command.substr(command.rfind(' ') + 1);
        if (devices_.count(name))
            return kUnknownAlias;
        if (alias == "new") {
            devices_[name] = Device{};
            return 0;
        }
        const auto file = fileLengths.find(QuotedPath(command));
        if (file == fileLengths.end())
            return kNoFile;
        devices_[name] = Device{file->second};
        return 0;
    }
    const auto device = devices_.find(alias);
    if (device == devices_.end())
        return kUnknownAlias;
    Device& d = device->second;
    if (verb == "status") {
        std::string what;
        words >> what;
        if (what == "mode")
            Reply(!d.started ? "stopped" : serverLost ? "not ready" : d.recording ? "recording" : "playing", returnString,
                  returnLength);
        else
            Reply(std::to_string(what == "length" ? d.length : d.started ? std::min(playedMs, d.length) : 0),
                  returnString, returnLength);
    } else if (verb == "play" || verb == "record") {
        if (!soundAvailable || serverLost)
            return kNoDevice;
        d.started = true;
        d.recording = verb == "record";
    } else if (verb == "save") {
        const std::string path = QuotedPath(command);
        if (refusedSavePaths.count(path) || path.find("/missing-folder/") != std::string::npos)
            return kCannotSave;
        std::ofstream(path, std::ios::binary) << "take of " << alias;
        saved.push_back(path);
    } else if (verb == "close") {
        devices_.erase(device);
    }
    return 0;
}

void FakeMci::GetErrorString(uint32_t error, char* text, uint32_t length)
{
    Reply("error " + std::to_string(error), text, length);
}

std::vector<std::string> FakeMci::Take(const std::string& alias)
{
    std::vector<std::string> out;
    for (size_t i = taken_; i < commands.size(); ++i) {
        std::istringstream words(commands[i]);
        std::string verb, name;
        words >> verb >> name;
        // The second word of an open is the path or "new"; the alias stands last.
        if (verb == "open")
            name = commands[i].substr(commands[i].rfind(' ') + 1);
        if (alias.empty() || Lower(name) == alias)
            out.push_back(commands[i]);
    }
    // Moves to the end even when an alias was given, so commands skipped by the filter are not
    // returned later.
    taken_ = commands.size();
    return out;
}

}  // namespace testing_support
