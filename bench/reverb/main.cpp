// The reverb of one 10-minute track, its trace drawn into the view, the track's file written back.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/toolkit/Application.h"
#include "processing/frmReverb.h"

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "limit") == 0)
        return bench::LimitMain(argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    bench::Run run;
    auto& window = run.program->Reverb();
    if (!window.LoadData(run.tracks.paths))
        return 1;
    window.Show();
    QApplication::processEvents();
    // The effect's input is the target track's file; its output a file of the same size.
    const std::string target = run.tracks.paths[0];
    const size_t size = std::filesystem::file_size(target);
    const bench::Limit limit({target}, size, run.tracks.Path("limit.wav"));

    const auto start = std::chrono::steady_clock::now();
    window.Controls().cmdFX->click();
    const double seconds = bench::SecondsSince(start);
    if (!run.dialogs.messages.empty() || window.IsLoaded())
        return 1;
    const double shortest = limit.Shortest();
    if (shortest <= 0)
        return 1;
    bench::PrintLimit(shortest, seconds);
    std::printf("reverb: %.3f s\n", seconds);
    return 0;
}
