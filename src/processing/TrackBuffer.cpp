/*
 * Brings the wave files of a record into memory and decides whether the processing windows can
 * work on them. LoadTracks drives the rest: ReadTrackFile fills a track's bytes, ExamineTrack
 * derives the header values and the sample range from those bytes, and PassesFormatTest judges the
 * header values. That order matters, as each step relies on what the one before has stored in the
 * TrackBuffer. The first failure ends the load and comes back as text for the user.
 */
#include "processing/TrackBuffer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileErrors.h"
#include "platform/files/RegularFile.h"
#include "processing/Parallel.h"

namespace sonveld {

namespace {

// The header values lie at offsets 22, 24 to 27 and 34.
constexpr size_t kShortestHeader = 35;
// Sizes and offsets are kept in int32_t, so both a file's size and a value read from its header
// must stay within this limit.
constexpr int64_t kLargestSize = INT32_MAX;

}  // namespace

const char* const kRefusalMessage =
    "現バージョンでは、\r\nモノラルチャンネル\r\nSAMPLING BIT:44100\r\n8bit/sec\r\n"
    "以外のモードで録音したデータがある場合、\r\nこの機能はご利用になれません。";

std::optional<int32_t> ReadDword(const Bytes& bytes, int32_t position)
{
    // The sign is tested first: -1 cast to size_t and increased by 4 would wrap round to 3 and
    // pass the size test.
    if (position < 0 || static_cast<size_t>(position) + 4 > bytes.size())
        return std::nullopt;
    const uint8_t* b = bytes.data() + position;
    // The top byte is widened to unsigned before its shift, because a byte of 128 or more shifted
    // by 24 does not fit an int. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100.
    const uint32_t value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    if (value > static_cast<uint32_t>(kLargestSize))
        return std::nullopt;
    return static_cast<int32_t>(value);
}

bool PassesFormatTest(const TrackBuffer& track)
{
    return track.channelCount == 1 && track.bitsPerSample == 8 && track.sampleRate == 44100;
}

bool ReadTrackFile(const std::string& path, Bytes& bytes, std::string& why)
{
    bytes = {};  // the old file's memory goes before the new one comes
    int error = 0;
    const int fd = platform::OpenRegularFile(path, &error);
    if (fd < 0) {
        why = platform::FileErrorReason(error);
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok)
        why = platform::FileErrorReason(errno);
    else if (info.st_size > kLargestSize) {
        why = "ファイルが大きすぎます（2GB以上）。";
        ok = false;
    }
    if (ok) {
        // Most of the time goes into the memory's first touch: the parts are read side by side.
        bytes.resize(static_cast<size_t>(info.st_size));
        // Atomic because the parts may be read on different threads, and a failure in one of them
        // spoils the whole read.
        std::atomic<bool> whole{true};
        ForEachPart(static_cast<int64_t>(bytes.size()), [&](int64_t from, int64_t to) {
            while (from < to) {
                // pread takes its own offset and leaves the descriptor's file position alone, so
                // the parts can share fd. It may return fewer bytes than asked for, hence the
                // loop.
                const ssize_t n = pread(fd, bytes.data() + from, static_cast<size_t>(to - from), from);
                if (n < 0 && errno == EINTR)
                    continue;
                // 0 means that the file ended before the size fstat gave, for instance because it
                // was cut short meanwhile. That counts as a failure, like an error does.
                if (n <= 0) {
                    whole = false;
                    return;
                }
                from += n;
            }
        });
        if (!whole) {
            why = "ファイルを読み取れません。";
            ok = false;
        }
    }
    close(fd);
    if (!ok)
        bytes = {};
    return ok;
}

bool ExamineTrack(TrackBuffer& track, std::string& why)
{
    const Bytes& bytes = track.fileBytes;
    if (bytes.empty()) {
        why = "ファイルが空です。";
        return false;
    }
    // This covers the highest fixed offset read below, 34. It also means that ReadDword at 24 can
    // come back empty only for a value that is too large, which is what the message says.
    if (bytes.size() < kShortestHeader) {
        why = "WAVEヘッダーが途中で切れています。";
        return false;
    }
    track.channelCount = bytes[22];
    const auto rate = ReadDword(bytes, 24);
    track.bitsPerSample = bytes[34];
    if (!rate) {
        why = "サンプリング周波数の値が大きすぎます。";
        return false;
    }
    track.sampleRate = *rate;

    static const uint8_t kData[] = {'d', 'a', 't', 'a'};
    const uint8_t* begin = bytes.data();
    const uint8_t* end = begin + bytes.size();
    const uint8_t* found = std::search(begin, end, std::begin(kData), std::end(kData));
    // The size field must follow the identifier whole.
    if (found == end || end - found < 8) {
        why = "dataチャンクがありません。";
        return false;
    }
    const int32_t at = static_cast<int32_t>(found - begin);
    const auto length = ReadDword(bytes, at + 4);
    if (!length) {
        why = "dataチャンクのサイズの値が大きすぎます。";
        return false;
    }
    track.dataOffset = at + 8;
    // In a file of 1044 bytes with the identifier at 36, dataOffset is 44. A claimed length of
    // 2000 is then cut to 1000, and a claimed 600 stays 600.
    track.dataLength = std::min<int64_t>(*length, static_cast<int64_t>(bytes.size()) - track.dataOffset);
    return true;
}

std::optional<std::string> LoadTracks(const TrackFiles& paths, Tracks& tracks)
{
    auto cannotLoad = [&](int i, const std::string& why) {
        return "トラック" + std::to_string(i + 1) + "のファイルを読み込めません。\r\n" + paths[i] + "\r\n" + why;
    };
    std::string why;
    // All files are read before the first is examined, so an unreadable last file is reported
    // ahead of a wrong format in the first.
    for (int i = 0; i < kTrackCount; ++i)
        if (!ReadTrackFile(paths[i], tracks[i].fileBytes, why))
            return cannotLoad(i, why);
    for (int i = 0; i < kTrackCount; ++i) {
        if (!ExamineTrack(tracks[i], why))
            return cannotLoad(i, why);
        if (!PassesFormatTest(tracks[i]))
            return std::string(kRefusalMessage);
    }
    return std::nullopt;
}

}  // namespace sonveld
