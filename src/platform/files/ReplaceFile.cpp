#include "platform/files/ReplaceFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/FileErrors.h"
#include "platform/files/RegularFile.h"

namespace platform {

namespace {

// "/x/a" gives "/x", "/a" gives "/", and a bare "a" gives ".".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path leads to through its symbolic links, also when the last link leads nowhere yet:
// a rename over the link itself would cut it off from the file that others use.
bool FollowLinks(std::string& path, int* error)
{
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
        if (n < 0)
            return true;
        if (static_cast<size_t>(n) == sizeof buffer) {
            *error = ENAMETOOLONG;
            return false;
        }
        const std::string link(buffer, static_cast<size_t>(n));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    *error = ELOOP;
    return false;
}

// 0 when a file may be put at path: nothing stands there yet, or a regular file that is not
// read-only. Read-only is the file's mode (no write bit for anyone), so it holds for root too.
int TargetRefusal(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return kNotRegularFile;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

bool Failed(std::string* error, const std::string& path, int number)
{
    if (error)
        *error = FileErrorText(path, number);
    return false;
}

}  // namespace

ReplaceFile::ReplaceFile(std::string targetPath) : target_(std::move(targetPath))
{
    int number = 0;
    if (!FollowLinks(target_, &number) || (number = TargetRefusal(target_)) != 0) {
        Fail(number);
        return;
    }
    std::string pattern = FolderOf(target_) + "/.sonveld-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    temp_ = name.data();
    // Keep the permissions an existing target had; a new one gets the usual rw-r--r-- under umask.
    struct stat old {};
    const mode_t umaskNow = umask(0);
    umask(umaskNow);
    fchmod(fd_, stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~umaskNow));
}

ReplaceFile::~ReplaceFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!temp_.empty())
        unlink(temp_.c_str());
}

bool ReplaceFile::Fail(int number)
{
    error_ = FileErrorText(target_, number);
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    return false;
}

bool ReplaceFile::Write(const void* data, size_t size)
{
    if (fd_ < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReplaceFile::Commit()
{
    if (fd_ < 0)
        return false;
    if (fsync(fd_) != 0)
        return Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        return Fail(errno);
    if (rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    temp_.clear();
    return true;
}

bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* error)
{
    ReplaceFile file(path);
    const bool ok = file.Write(data, size) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool CopyFileReplacing(const std::string& source, const std::string& target, std::string* error)
{
    if (SameFile(source, target))
        return true;
    int number = 0;
    const int in = OpenRegularFile(source, &number);
    if (in < 0)
        return Failed(error, source, number);
    ReplaceFile out(target);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            number = errno;
            close(in);
            return Failed(error, source, number);
        }
        if (n == 0 || !out.Write(buffer.data(), static_cast<size_t>(n)))
            break;
    }
    close(in);
    if (out.Commit())
        return true;
    if (error)
        *error = out.Error();
    return false;
}

bool MoveFileReplacing(const std::string& source, const std::string& target, std::string* error)
{
    std::string to = target;
    int number = 0;
    if (!FollowLinks(to, &number) || (number = TargetRefusal(to)) != 0)
        return Failed(error, to, number);
    if (rename(source.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return Failed(error, to, errno);
    if (!CopyFileReplacing(source, to, error))
        return false;
    if (unlink(source.c_str()) != 0)
        return Failed(error, source, errno);
    return true;
}

}  // namespace platform
