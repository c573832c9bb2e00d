/*
 * Passes each call on to the platform's internet layer, or answers 0 when that pointer is null, so
 * the caller can run through open, read and close without testing for the layer itself.
 */
#include "online/modWinInet.h"

namespace sonveld {

HINTERNET InternetOpenA(platform::Internet* internet, const std::string& agent)
{
    return internet ? internet->Open(agent) : 0;
}

HINTERNET InternetOpenUrlA(platform::Internet* internet, HINTERNET session, const std::string& url, bool fromServer)
{
    return internet ? internet->OpenUrl(session, url, fromServer) : 0;
}

std::size_t InternetReadFile(platform::Internet* internet, HINTERNET file, char* buffer, std::size_t size)
{
    return internet ? internet->Read(file, buffer, size) : 0;
}

void InternetCloseHandle(platform::Internet* internet, HINTERNET handle)
{
    if (internet)
        internet->CloseHandle(handle);
}

}  // namespace sonveld
