// The mixdown of four 10-minute tracks, from loading them to the output file written.
// With the argument "window": how long the mixdown window keeps events waiting while it opens on
// four 60-minute tracks.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/toolkit/Application.h"
#include "processing/frmMixDown.h"

namespace {

// The window shown as the mixdown button shows it, with a timer that fires whenever events run;
// the longest time between two of its firings until the track views are done.
int LongestWait()
{
    bench::Run run(3600);
    auto& window = run.program->MixDown();
    if (!window.LoadData(run.tracks.paths))
        return 1;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer events;
    QObject::connect(&events, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (window.tracksAnalysed) {
            events.stop();
            window.Controls().cmdExit->click();
        }
    });
    events.start(0);
    clock.start();
    window.Show(platform::toolkit::Form::Modality::Modal);
    std::printf("longest wait between events while the window opens on four 60-minute tracks: %.1f ms\n",
                longest / 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "limit") == 0)
        return bench::LimitMain(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    if (argc > 1 && std::strcmp(argv[1], "window") == 0)
        return LongestWait();

    bench::Run run;
    run.dialogs.file = run.tracks.Path("mix.wav");
    auto& window = run.program->MixDown();
    window.Controls();
    const std::vector<std::string> inputs(run.tracks.paths.begin(), run.tracks.paths.end());
    const size_t mixBytes = std::filesystem::file_size(inputs[0]) + 1;  // every track is as long
    const bench::Limit limit(inputs, mixBytes, run.tracks.Path("limit.wav"));

    const long before = bench::MemoryKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    if (!window.LoadData(run.tracks.paths))
        return 1;
    const double loaded = bench::SecondsSince(start);
    window.Controls().cmdConv->click();
    const double seconds = bench::SecondsSince(start);
    const long peak = bench::MemoryKb("VmHWM:");

    double fileBytes = 0;
    for (const auto& path : inputs)
        fileBytes += std::filesystem::file_size(path);
    const double grownBytes = (peak - before) * 1024.0;
    if (!run.dialogs.messages.empty() || window.mix.mixBuffer.size() != mixBytes ||
        std::filesystem::file_size(run.dialogs.file) != mixBytes)
        return 1;
    // For scale: what opening the window costs, the four track views drawn.
    const auto drawing = std::chrono::steady_clock::now();
    window.DrawTrackWaves();
    std::printf("track views drawn in %.3f s\n", bench::SecondsSince(drawing));
    std::printf("loading %.3f s, mixing and writing %.3f s\n", loaded, seconds - loaded);
    const double bound = 1.2 * (fileBytes + mixBytes);
    std::printf("peak memory grew by %.1f MB; limit 1.2 x (%.1f MB of files + %.1f MB of mix) = %.1f MB (%.2f of it)\n",
                grownBytes / 1e6, fileBytes / 1e6, mixBytes / 1e6, bound / 1e6, grownBytes / bound);
    const double shortest = limit.Shortest();
    if (shortest <= 0)
        return 1;
    bench::PrintLimit(shortest, seconds);
    std::printf("mixdown: %.3f s\n", seconds);
    return 0;
}
