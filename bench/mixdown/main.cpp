// The mixdown of four 10-minute tracks, from loading them to the output file written.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/toolkit/Application.h"
#include "processing/frmMixDown.h"

// Timings are printed only after loading, mixing and the output check have passed; a failure in
// any of them ends the run with exit code 1.
int main(int argc, char** argv)
{
    // QApplication reads this variable in its constructor, so it has to be set first; the final 0
    // leaves a value already in the environment alone.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    bench::Run run;
    run.dialogs.file = run.tracks.Path("mix.wav");
    auto& window = run.program->MixDown();
    // Called ahead of the baseline, so whatever it sets up counts in neither the time nor the
    // memory growth.
    window.Controls();

    const long before = bench::MemoryKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    if (!window.LoadData(run.tracks.paths))
        return 1;
    const double loaded = bench::SecondsSince(start);
    window.Controls().cmdConv->click();
    const double seconds = bench::SecondsSince(start);
    // This is the high-water mark of the whole process, so memory freed again before this line
    // still counts.
    const long peak = bench::MemoryKb("VmHWM:");

    double fileBytes = 0;
    for (const auto& path : run.tracks.paths)
        fileBytes += std::filesystem::file_size(path);
    const double mixBytes = window.mix.mixBuffer.size();
    const double grownBytes = (peak - before) * 1024.0;
    // The dialogs answer themselves, so a recorded message is the sign that something was reported
    // during the run.
    if (!run.dialogs.messages.empty() || std::filesystem::file_size(run.dialogs.file) != mixBytes)
        return 1;
    // For scale: what opening the window costs, the four track views drawn.
    const auto drawing = std::chrono::steady_clock::now();
    window.DrawTrackWaves();
    std::printf("track views drawn in %.3f s\n", bench::SecondsSince(drawing));
    std::printf("loading %.3f s, mixing and writing %.3f s\n", loaded, seconds - loaded);
    std::printf("peak memory grew by %.1f MB; limit 1.2 x %.1f MB of files + %.1f MB of mix = %.1f MB (%.2f of it)\n",
                grownBytes / 1e6, fileBytes / 1e6, mixBytes / 1e6, (1.2 * fileBytes + mixBytes) / 1e6,
                grownBytes / (1.2 * fileBytes + mixBytes));
    std::printf("mixdown: %.3f s\n", seconds);
    return 0;
}
