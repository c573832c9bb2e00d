// The reverb of one 10-minute track, its trace drawn into the view, the track's file written back.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"
#include "platform/toolkit/Application.h"
#include "processing/frmReverb.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    bench::Run run;
    auto& window = run.program->Reverb();
    if (!window.LoadData(run.tracks.paths))
        return 1;
    window.Show();
    QApplication::processEvents();

    const auto start = std::chrono::steady_clock::now();
    window.Controls().cmdFX->click();
    const double seconds = bench::SecondsSince(start);
    if (!run.dialogs.messages.empty() || window.IsLoaded())
        return 1;
    // The effect's input is the target track's file; its output a file of the same size.
    const std::string& target = run.tracks.paths[0];
    const double limit =
        bench::MeasureLimit({target}, std::filesystem::file_size(target), run.tracks.Path("limit.wav"));
    if (limit <= 0)
        return 1;
    bench::PrintLimit(limit, seconds);
    std::printf("reverb: %.3f s\n", seconds);
    return 0;
}
