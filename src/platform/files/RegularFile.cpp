#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileErrors.h"

namespace platform {

int OpenRegularFile(const std::string& path, int* error)
{
    // Non-blocking only for the open itself: a pipe opens at once instead of waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    struct stat info {};
    const int refused = fstat(fd, &info) != 0     ? errno
                        : S_ISDIR(info.st_mode)   ? EISDIR
                        : !S_ISREG(info.st_mode)  ? kNotRegularFile
                                                  : 0;
    if (refused != 0) {
        close(fd);
        *error = refused;
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace platform
