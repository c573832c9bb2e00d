#pragma once

#include <cstdint>
#include <string>

namespace platform::mci {

// Our error codes: 0 for success, one code for each way a command can fail.
enum MciError : uint32_t {
    kMciOk = 0,
    kMciBadCommand = 257,   // not one of the command forms, or a bad keyword or number
    kMciBadQuoting,         // a double quote out of place (a path cannot hold one)
    kMciUnknownAlias,       // no device is open under the alias
    kMciAliasInUse,         // a device is already open under the alias
    kMciFileNotFound,       // the file to open does not exist
    kMciNotWave,            // the file is no wave file this device can read
    kMciBadFormat,          // a wave format the device cannot record in
    kMciNoDevice,           // no sound server answers
    kMciSaveFailed,         // the file could not be written
    kMciNotSupported,       // the device cannot do this (save of a file device, record into one)
    kMciNotNow,             // not in the device's present state (a new format after recording)
    kMciTooManyDevices,     // more devices sounding than the engine has room for
};

// The Japanese text for a code; a code we never give gets a text that says so.
std::string MciErrorText(uint32_t error);

}  // namespace platform::mci
