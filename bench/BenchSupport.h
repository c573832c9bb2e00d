#pragma once
// Shared by the processing benchmarks: four generated tracks at quality 0 (10 minutes unless told),
// a platform whose dialogs answer without a user, and the limit a run is measured against.

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Program.h"
#include "common/TrackFiles.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/ReplaceFile.h"
#include "platform/shell/Shell.h"

namespace bench {

constexpr int32_t kTenMinutes = 600;  // seconds

// Mono, 8 bits, 44100 Hz: a tone whose loudness swells and falls, with a little noise; written in
// pieces, so that making it costs the benchmark no memory.
inline void WriteTrack(const std::string& path, int track, int32_t seconds)
{
    const uint32_t samples = 44100u * seconds;
    std::ofstream out(path, std::ios::binary);
    auto le = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    le(36 + samples, 4);
    out.write("WAVEfmt ", 8);
    le(16, 4), le(1, 2), le(1, 2), le(44100, 4), le(44100, 4), le(1, 2), le(8, 2);
    out.write("data", 4);
    le(samples, 4);
    std::vector<char> piece(44100);
    uint32_t noise = 12345u + track;
    for (int32_t second = 0; second < seconds; ++second) {
        const double loudness = 0.5 + 0.5 * std::sin(second * 0.1 + track);
        for (int32_t n = 0; n < 44100; ++n) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = std::sin((second * 44100.0 + n) * 2 * M_PI * (220.0 * (track + 1)) / 44100.0);
            const double value = 100 * loudness * tone + static_cast<int>(noise >> 28) - 8;
            piece[n] = static_cast<char>(std::lround(std::fmax(0, std::fmin(255, 128 + value))));
        }
        out.write(piece.data(), piece.size());
    }
    // On the disk before anything is measured, so that its writing back does not slow what is.
    out.close();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

struct Tracks {
    QTemporaryDir folder;
    sonveld::TrackFiles paths;
    explicit Tracks(int32_t seconds)
    {
        std::vector<std::thread> writers;
        for (int i = 0; i < sonveld::kTrackCount; ++i) {
            paths[i] = folder.filePath(QString("track%1.wav").arg(i + 1)).toStdString();
            writers.emplace_back(WriteTrack, paths[i], i, seconds);
        }
        for (auto& writer : writers)
            writer.join();
    }
    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
};

class AnsweringDialogs final : public platform::Dialogs {
public:
    std::string file;
    std::vector<std::string> messages;
    platform::MsgResult MessageBox(const std::string& text, platform::MsgButtons, platform::MsgIcon,
                                   const std::string&) override
    {
        messages.push_back(text);
        return platform::MsgResult::OK;
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string AskFile(const platform::FileDialogRequest&) override { return file; }
};

class IdleShell final : public platform::Shell {
public:
    void Open(const std::string&) override {}
    bool StartProgram(const std::string&, const std::vector<std::string>&, platform::WindowStyle) override
    {
        return true;
    }
};

// The program on those tracks, on the offscreen platform, its dialogs answered here.
struct Run {
    Tracks tracks;
    AnsweringDialogs dialogs;
    IdleShell shell;
    platform::Platform desktop;
    std::unique_ptr<sonveld::Program> program;
    explicit Run(int32_t seconds = kTenMinutes) : tracks(seconds)
    {
        desktop.dialogs = &dialogs;
        desktop.shell = &shell;
        desktop.programFolder = tracks.folder.path().toStdString();
        program = std::make_unique<sonveld::Program>(desktop);
    }
};

// Kilobytes of the process's resident memory now, or at its peak.
inline long MemoryKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What the page cache and the disk allow a run: each input file read whole, one after the other,
// into memory that is already in place, and one file of the output's size written the way the
// program writes (temporary file, one write, fsync, rename). Seconds; negative when a step failed.
inline double MeasureLimit(const std::vector<std::string>& inputs, size_t outputBytes, const std::string& outputPath)
{
    size_t largest = outputBytes;
    for (const auto& path : inputs)
        largest = std::max<size_t>(largest, std::filesystem::file_size(path));
    std::vector<char> memory(largest, 1);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& path : inputs) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        const size_t size = std::filesystem::file_size(path);
        size_t done = 0;
        while (done < size) {
            const ssize_t n = read(fd, memory.data() + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        close(fd);
        if (done != size)
            return -1;
    }
    if (!platform::ReplaceFileContents(outputPath, memory.data(), outputBytes, nullptr))
        return -1;
    return SecondsSince(start);
}

// A benchmark started as "NAME limit OUTPUT BYTES INPUT...": measures the limit and prints it.
inline int LimitMain(int argc, char** argv)
{
    if (argc < 5)
        return 1;
    std::printf("%.6f\n", MeasureLimit({argv + 4, argv + argc}, std::stoull(argv[3]), argv[2]));
    return 0;
}

// The limit measured in a process of its own before and after the run, the shorter of the two:
// neither what the run holds nor a moment when the disk is slow weighs on it.
class Limit {
public:
    Limit(std::vector<std::string> inputs, size_t outputBytes, std::string outputPath)
        : inputs_(std::move(inputs)), outputBytes_(outputBytes), outputPath_(std::move(outputPath)), before_(Apart())
    {
    }
    // Seconds; negative when a measurement failed.
    double Shortest() const
    {
        const double after = Apart();
        return before_ < 0 || after < 0 ? -1 : std::min(before_, after);
    }

private:
    double Apart() const
    {
        auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        std::string command = quoted(std::filesystem::read_symlink("/proc/self/exe").string()) + " limit " +
                              quoted(outputPath_) + " " + std::to_string(outputBytes_);
        for (const auto& path : inputs_)
            command += " " + quoted(path);
        FILE* child = popen(command.c_str(), "r");
        if (!child)
            return -1;
        double seconds = -1;
        if (std::fscanf(child, "%lf", &seconds) != 1)
            seconds = -1;
        return pclose(child) == 0 ? seconds : -1;
    }

    std::vector<std::string> inputs_;
    size_t outputBytes_;
    std::string outputPath_;
    double before_;
};

// The line before a benchmark's last: its limit and how far the run lies from it.
inline void PrintLimit(double limit, double seconds)
{
    std::printf("limit: %.3f s, ratio %.2f\n", limit, seconds / limit);
}

}  // namespace bench
