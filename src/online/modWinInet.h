#pragma once

#include <cstddef>
#include <string>

#include "platform/internet/Internet.h"

namespace sonveld {

// The internet calls the update check makes, met by the platform's internet layer. Without a
// layer (the library could not be loaded) every handle is 0 and every read gives 0, so the check
// ends with an empty reply.
using HINTERNET = platform::InternetHandle;

HINTERNET InternetOpenA(platform::Internet* internet, const std::string& agent);
// fromServer: fetch from the server, never from a cache.
HINTERNET InternetOpenUrlA(platform::Internet* internet, HINTERNET session, const std::string& url, bool fromServer);
// The count of bytes placed in buffer; 0 at the end of the data and on every failure.
std::size_t InternetReadFile(platform::Internet* internet, HINTERNET file, char* buffer, std::size_t size);
void InternetCloseHandle(platform::Internet* internet, HINTERNET handle);

}  // namespace sonveld
