#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The media control interface: command strings in, an error code (0 for success) and a reply out.
class Mci {
public:
    virtual ~Mci() = default;
    // Writes at most returnLength - 1 characters and a NUL into returnString; none when returnLength is 0.
    virtual uint32_t SendString(const std::string& command, char* returnString, uint32_t returnLength) = 0;
    // Writes the text for an error code, cut to length - 1 characters and a NUL.
    virtual void GetErrorString(uint32_t error, char* text, uint32_t length) = 0;
};

}  // namespace platform
