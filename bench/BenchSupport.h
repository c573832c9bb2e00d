#pragma once
// Shared by the processing benchmarks: four generated 10-minute tracks at quality 0, and a platform
// whose dialogs answer without a user.

#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"
#include "common/TrackFiles.h"
#include "platform/Platform.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/shell/Shell.h"

namespace bench {

constexpr int32_t kTenMinutes = 44100 * 600;

// Mono, 8 bits, 44100 Hz: a tone whose loudness swells and falls, with a little noise; written in
// pieces, so that making it costs the benchmark no memory.
inline void WriteTrack(const std::string& path, int track)
{
    std::ofstream out(path, std::ios::binary);
    auto le = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    le(36 + kTenMinutes, 4);
    out.write("WAVEfmt ", 8);
    le(16, 4), le(1, 2), le(1, 2), le(44100, 4), le(44100, 4), le(1, 2), le(8, 2);
    out.write("data", 4);
    le(kTenMinutes, 4);
    std::vector<char> piece(44100);
    uint32_t noise = 12345u + track;
    for (int32_t second = 0; second < 600; ++second) {
        const double loudness = 0.5 + 0.5 * std::sin(second * 0.1 + track);
        for (int32_t n = 0; n < 44100; ++n) {
            noise = noise * 1664525u + 1013904223u;
            const double tone = std::sin((second * 44100.0 + n) * 2 * M_PI * (220.0 * (track + 1)) / 44100.0);
            const double value = 100 * loudness * tone + static_cast<int>(noise >> 28) - 8;
            piece[n] = static_cast<char>(std::lround(std::fmax(0, std::fmin(255, 128 + value))));
        }
        out.write(piece.data(), piece.size());
    }
}

struct Tracks {
    QTemporaryDir folder;
    sonveld::TrackFiles paths;
    Tracks()
    {
        for (int i = 0; i < sonveld::kTrackCount; ++i) {
            paths[i] = folder.filePath(QString("track%1.wav").arg(i + 1)).toStdString();
            WriteTrack(paths[i], i);
        }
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
    Run()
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

}  // namespace bench
