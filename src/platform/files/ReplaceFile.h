#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes a file that replaces another only when it is whole: the bytes go to a temporary file in
// the target's folder, which Commit() flushes to disk and renames over the target. Until then the
// old file stays as it was; a writer destroyed without a commit removes its temporary file.
class ReplaceFile {
public:
    explicit ReplaceFile(std::string targetPath);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    bool Write(const void* data, size_t size);
    bool Commit();
    // Why the last step failed, naming the file (system text, for a message to the user).
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string error_;
};

// The whole of a replacement in one call.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, std::string* error);

// Copies source over target through a temporary file; copying a file onto itself changes nothing.
bool CopyFileReplacing(const std::string& source, const std::string& target, std::string* error);

// Moves a file over target, also from another file system (copied there, then removed here).
bool MoveFileReplacing(const std::string& source, const std::string& target, std::string* error);

// True when both paths name one existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace platform
