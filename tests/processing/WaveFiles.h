#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/TrackFiles.h"
#include "processing/FileMemory.h"

namespace testing_support {

struct WaveFormat {
    uint32_t rate = 44100;
    uint16_t channels = 1;
    uint16_t bits = 8;
    uint16_t tag = 1;
};

// Appends the low count bytes of value, least significant first. The value 44100 (0xAC44) with a
// count of 2 becomes 0x44, 0xAC. The count must not exceed 4, as a shift by 32 bits is undefined.
inline void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A canonical wave file: RIFF header, 16-byte format chunk, data chunk.
inline std::vector<uint8_t> Wave(const std::vector<uint8_t>& samples, WaveFormat f = {})
{
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLe(b, 36 + static_cast<uint32_t>(samples.size()), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(b, 16, 4);
    PutLe(b, f.tag, 2);
    PutLe(b, f.channels, 2);
    PutLe(b, f.rate, 4);
    PutLe(b, f.rate * f.channels * f.bits / 8, 4);
    PutLe(b, f.channels * f.bits / 8, 2);
    PutLe(b, f.bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    PutLe(b, static_cast<uint32_t>(samples.size()), 4);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Bytes as a file holds them and as the program holds them.
inline sonveld::Bytes AsBytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
inline std::vector<uint8_t> Plain(const sonveld::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// The default 128 is the midpoint of unsigned 8-bit samples; signed 16-bit silence needs 0.
inline std::vector<uint8_t> Silence(size_t n, uint8_t value = 128) { return std::vector<uint8_t>(n, value); }

// Random sample bytes, one run for each length.
inline std::vector<std::vector<uint8_t>> RandomSamples(uint32_t seed, const std::vector<size_t>& lengths)
{
    std::mt19937 random(seed);
    std::vector<std::vector<uint8_t>> samples;
    for (size_t length : lengths) {
        samples.emplace_back(length);
        for (auto& s : samples.back())
            s = static_cast<uint8_t>(random());
    }
    return samples;
}

// What a piece of work tells of the bytes of its image that are final, checked as it comes: on
// the thread that runs the work, never fewer than before, and those bytes as the image must end.
struct FinalTells {
    FinalTells(const std::vector<uint8_t>& expected, const sonveld::Bytes& image) : expected(expected), image(image) {}
    const std::vector<uint8_t>& expected;
    const sonveld::Bytes& image;
    std::thread::id caller = std::this_thread::get_id();
    std::vector<size_t> told;

    std::function<void(size_t)> Check()
    {
        return [this](size_t bytes) {
            ASSERT_EQ(std::this_thread::get_id(), caller);
            ASSERT_TRUE(told.empty() || bytes >= told.back());
            ASSERT_LE(bytes, expected.size());
            ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + bytes, image.begin())) << bytes;
            told.push_back(bytes);
        };
    }
};

inline std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files written into a folder of their own.
struct WaveFolder {
    QTemporaryDir dir;
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = Path(name);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // Four tracks named track1.wav to track4.wav.
    sonveld::TrackFiles Tracks(const std::vector<std::vector<uint8_t>>& files) const
    {
        sonveld::TrackFiles paths;
        // The index into files is unchecked, so callers must pass at least kTrackCount entries.
        for (int i = 0; i < sonveld::kTrackCount; ++i)
            paths[i] = Write("track" + std::to_string(i + 1) + ".wav", files[i]);
        return paths;
    }
};

}  // namespace testing_support
