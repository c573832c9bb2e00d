/*
 * Turns a record into the text of its file and back, and reads and writes that file. Reading goes
 * from a bounded piece of raw text through a split into lines to checked fields; a refusal on the
 * way comes back as a RecordRead whose ok is false and whose message says why. Writing formats the
 * whole text first and hands it over in one piece.
 */
#include "recorder/RecordInfo.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

#include "platform/files/FileErrors.h"
#include "platform/files/RegularFile.h"
#include "platform/files/ReplaceFile.h"
#include "recorder/QualityTable.h"

namespace sonveld {

namespace {

constexpr size_t kLinesRead = 6;
constexpr size_t kLongestLine = 64 * 1024;

// The first lines of the text, each without its CR LF (a bare LF ends a line as well). The last
// line counts when it has no line end of its own but holds something.
std::vector<std::string> FirstLines(const std::string& text, size_t most)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (lines.size() < most && from < text.size()) {
        size_t end = text.find('\n', from);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        // The test end > from keeps an empty line from looking at the character before it, which
        // at the start of the text does not exist. For "\r\n" end goes from 1 to 0, and the line
        // is empty.
        if (end == std::string::npos)
            end = text.size();
        else if (end > from && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(from, end - from));
        from = next;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number with blanks around it allowed; -1 for anything else.
int QualityOf(const std::string& line)
{
    size_t begin = 0, end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    if (begin == end)
        return -1;
    int value = 0;
    for (size_t k = begin; k < end; ++k) {
        if (line[k] < '0' || line[k] > '9')
            return -1;
        // Held at 1000 so that a long row of digits cannot overflow int; ParseRecordInfo refuses
        // such a value in any case. "99999" goes 9, 99, 999, 1000, 1000.
        value = std::min(value * 10 + (line[k] - '0'), 1000);
    }
    return value;
}

RecordRead Refused(const std::string& reason)
{
    RecordRead read;
    read.message = reason;
    return read;
}

}  // namespace

RecordRead ParseRecordInfo(const std::string& text)
{
    const std::vector<std::string> lines = FirstLines(text, kLinesRead);
    if (lines.size() < 5)
        return Refused("行が足りません。2行目から5行目に4つのトラックのファイル名が必要です。");
    RecordRead read;
    for (int i = 0; i < kTrackCount; ++i)
        read.record.trackFiles[i] = lines[1 + i];
    if (lines.size() == kLinesRead) {
        read.record.quality = QualityOf(lines[5]);
        if (read.record.quality < 0 || read.record.quality >= static_cast<int>(QualityTable.size()))
            return Refused("6行目が音質の番号(0から5)ではありません。");
    }
    // Set last, so a caller that sees ok has four paths and a quality from 0 to 5.
    read.ok = true;
    return read;
}

std::string FormatRecordInfo(const RecordInfo& record)
{
    std::string text = "\r\n";
    for (const std::string& path : record.trackFiles)
        text += path + "\r\n";
    return text + " " + std::to_string(record.quality) + " \r\n";
}

RecordRead ReadRecordFile(const std::string& path)
{
    // Only the lines that count are read, whatever else the file holds, and none of them past a
    // length that no path reaches.
    int error = 0;
    const int fd = platform::OpenRegularFile(path, &error);
    std::string text;
    size_t lines = 0, length = 0;
    char buffer[4096];
    while (fd >= 0 && lines < kLinesRead && length <= kLongestLine) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte came; it is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        // The limits hold within the buffer too, so text never takes in more than six line ends.
        for (ssize_t k = 0; k < n && lines < kLinesRead && length <= kLongestLine; ++k) {
            text += buffer[k];
            if (buffer[k] == '\n') {
                ++lines;
                length = 0;
            } else {
                // Counts the bytes since the last LF, a CR included.
                ++length;
            }
        }
    }
    if (fd >= 0)
        close(fd);
    // A file error goes first, as the text may then be cut short; an overlong line comes next,
    // since reading stopped inside it.
    RecordRead read = error != 0              ? Refused(platform::FileErrorReason(error))
                      : length > kLongestLine ? Refused("行が長すぎます。")
                                              : ParseRecordInfo(text);
    if (!read.ok)
        read.message = "レコードファイルを開けませんでした。\r\n" + path + "\r\n" + read.message;
    return read;
}

bool WriteRecordFile(const std::string& path, const RecordInfo& record, std::string* message)
{
    const std::string text = FormatRecordInfo(record);
    std::string error;
    if (platform::ReplaceFileContents(path, text.data(), text.size(), &error))
        return true;
    // The caller may pass null when it wants no text.
    if (message)
        *message = "レコードファイルを保存できませんでした。\r\n" + error;
    return false;
}

}  // namespace sonveld
