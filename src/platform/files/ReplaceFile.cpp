/*
 * Replaces files through a temporary one, so that a failed write leaves the old target in place,
 * and builds copying and moving on that. The constructor opens the temporary file, Write fills it
 * and Commit puts it in the target's place, in that order. The steps share fd_, which is -1 once
 * nothing more can be written, and temp_, which names the file the destructor still has to remove.
 */
#include "platform/files/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Reads errno, so call it before anything else can change that.
std::string SystemError(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// Does not throw when it cannot open the file: fd_ stays -1 and error_ holds the reason, so Write
// and Commit return false.
ReplaceFile::ReplaceFile(std::string targetPath) : target_(std::move(targetPath))
{
    // A rename would replace a read-only file too; the user made it so to keep it.
    if (access(target_.c_str(), F_OK) == 0 && access(target_.c_str(), W_OK) != 0) {
        error_ = SystemError("cannot write", target_);
        return;
    }
    // rename works only within one file system, hence the target's own folder.
    std::string pattern = FolderOf(target_) + "/.sonveld-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) {
        error_ = SystemError("cannot create a file in", FolderOf(target_));
        return;
    }
    temp_ = name.data();
    // Keep the permissions an existing target had; a new one gets the usual rw-r--r-- under umask.
    struct stat old {};
    // umask can be read only by setting it, so the old value is put back at once.
    const mode_t umaskNow = umask(0);
    umask(umaskNow);
    // mkstemp makes the file readable by its owner alone. With no old target and a umask of 022
    // this gives 0666 & ~022 = 0644.
    fchmod(fd_, stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~umaskNow));
}

ReplaceFile::~ReplaceFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!temp_.empty())
        unlink(temp_.c_str());
}

bool ReplaceFile::Fail(const std::string& what)
{
    // The message comes first because close may change errno. temp_ stays set, so the destructor
    // still removes the file.
    error_ = SystemError(what, target_);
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
        // write may take fewer bytes than asked; the loop goes on with the rest.
        const ssize_t n = write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail("cannot write");
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReplaceFile::Commit()
{
    if (fd_ < 0)
        return false;
    // Flushed before the rename, or a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (fsync(fd_) != 0)
        return Fail("cannot write");
    if (close(fd_) != 0) {
        // Set before the call, so that Fail does not close the descriptor a second time.
        fd_ = -1;
        return Fail("cannot write");
    }
    fd_ = -1;
    if (rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail("cannot replace");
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
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error)
            *error = SystemError("cannot read", source);
        return false;
    }
    ReplaceFile out(target);
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = SystemError("cannot read", source);
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!out.Write(buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    close(in);
    if (ok && !out.Commit())
        ok = false;
    // A read error is already in the string and is kept.
    if (!ok && error && error->empty())
        *error = out.Error();
    return ok;
}

bool MoveFileReplacing(const std::string& source, const std::string& target, std::string* error)
{
    if (rename(source.c_str(), target.c_str()) == 0)
        return true;
    if (errno != EXDEV) {
        if (error)
            *error = SystemError("cannot move " + source + " to", target);
        return false;
    }
    if (!CopyFileReplacing(source, target, error))
        return false;
    // The source goes last, so a failed copy leaves it where it was.
    if (unlink(source.c_str()) != 0) {
        if (error)
            *error = SystemError("cannot remove", source);
        return false;
    }
    return true;
}

}  // namespace platform
