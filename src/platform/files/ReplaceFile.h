#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes a file that replaces another only when it is whole: the bytes go to a temporary file in
// the target's folder, which Commit() flushes to disk and renames over the target. Until then the
// old file stays as it was; a writer destroyed without a commit removes its temporary file.
// A symbolic link stays: the file it leads to is replaced, in that file's own folder. A read-only
// file (no write bit), a folder, a pipe or a device at the target is refused.
// Not QSaveFile: it replaces a read-only file when run as root, and its errors come as English text
// with no errno to tell the user why in Japanese.
class ReplaceFile {
public:
    explicit ReplaceFile(std::string targetPath);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    bool Write(const void* data, size_t size);
    bool Commit();
    // Why the last step failed: the file's path, then the reason (for the end of a message).
    const std::string& Error() const { return error_; }

private:
    bool Fail(int number);
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string error_;
};

// The whole of a replacement in one call.
// On failure *error (when given) is the path and the reason, as Error() gives them.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* error);

// Copies source over target through a temporary file; copying a file onto itself changes nothing.
// The source must be a regular file.
bool CopyFileReplacing(const std::string& source, const std::string& target, std::string* error);

// Moves a file over target, also from another file system (copied there, then removed here). The
// target is refused and kept as ReplaceFile refuses it; a link at the target stays.
bool MoveFileReplacing(const std::string& source, const std::string& target, std::string* error);

// True when both paths name one existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace platform
