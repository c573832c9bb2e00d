/*
 * Lets the user pick one of the loaded tracks, shows its wave and puts the echo on it. LoadData
 * fills the tracks and keeps their paths, a choice in the list redraws the wave, and the button
 * changes the chosen track in memory and rewrites its file. The window closes itself after a run.
 * The list's index is also the index into tracks and trackPaths, so the three must keep the same
 * order.
 */
#include "processing/frmReverb.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "Program.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "processing/ColumnRuns.h"
#include "processing/ProcessingWindows.h"
#include "processing/Reverb.h"

namespace sonveld {

using namespace platform::toolkit;

frmReverb::frmReverb(Program& program) : Form(FormStyle{"Sonveld Reverb Beta", {571, 213}}.NotInTaskbar()), program_(program)
{
    trackPaths.fill("");
}

frmReverb::~frmReverb() = default;

frmReverb::Ui& frmReverb::Controls()
{
    Load();
    return *ui_;
}

bool frmReverb::LoadData(TrackFiles& FP)
{
    // The paths are kept because ApplyEffect writes the changed track back to the file it came
    // from.
    trackPaths = FP;
    return LoadProcessingTracks(program_, FP, tracks);
}

void frmReverb::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setFont(FontOf("MS UI Gothic", 9));

    ui.Label1 = new QLabel(QStringLiteral("エフェクト・ターゲット"), &window);
    ui.Label1->setGeometry(8, 12, 109, 17);
    ui.cmbTarget = new ChoiceList(&window);
    ui.cmbTarget->setGeometry(124, 8, 277, 20);
    for (int i = 1; i <= kTrackCount; ++i)
        ui.cmbTarget->addItem(QStringLiteral("トラック") + QString::number(i));
    auto* frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    frame->setGeometry(8, 36, 553, 121);
    ui.picWaveView = new PictureBox(frame, QRect(2, 2, 549, 117), Qt::white);
    ui.cmdFX = new QPushButton(QStringLiteral("リバーブをかける"), &window);
    ui.cmdFX->setGeometry(225, 172, 121, 29);

    QObject::connect(ui.cmbTarget, &ChoiceList::Click, [this](bool) { DrawTargetWave(); });
    QObject::connect(ui.cmdFX, &QPushButton::clicked, [this] { cmdFX_Click(); });
}

// Selecting the first entry gives the drawing and the button a valid index into tracks from the
// start.
void frmReverb::Form_Load() { ui_->cmbTarget->SetListIndex(0); }

void frmReverb::Form_Unload() { ui_.reset(); }

void frmReverb::DrawTargetWave()
{
    PictureBox& view = *Controls().picWaveView;
    view.Cls();
    const int mid = static_cast<int>(std::nearbyint(view.ScaleHeight() / 2.0));
    view.Line(0, mid, view.ScaleWidth(), mid);
    const TrackBuffer& track = tracks[ui_->cmbTarget->ListIndex()];
    const int32_t n = track.dataLength;
    // An empty track shows just the middle line. The test also keeps the scale from being divided
    // by zero.
    if (n > 0) {
        // Pixels per sample: a view 549 wide and a track of 54900 samples give 0.01, so sample
        // 5000 falls in column 50.
        const float scale = static_cast<float>(view.ScaleWidth()) / n;
        const uint8_t* samples = track.fileBytes.data() + track.dataOffset;
        // One colour: a column shows the span from its highest line's end to its lowest one's.
        auto columnOf = [scale](int64_t i) { return PixelColumn(static_cast<float>(i) * scale); };
        ForEachColumn(1, n - 1, 20, columnOf, [&](int x, int64_t first, int64_t last) {
            // Both ends start at 0, so a column's span always includes the middle row, even when
            // its samples lie on one side of it.
            int up = 0;
            int down = 0;
            for (int64_t i = first; i <= last; i += 20) {
                // The division comes first and cuts towards zero, so lengths are even numbers from
                // -64 to 62. A sample of 200 gives 72 / 4 = 18 and a length of 36, while 131 gives
                // 0.
                const int length = 2 * ((samples[i] - 128) / 4);
                up = std::min(up, length);
                down = std::max(down, length);
            }
            view.Line(x, mid + up, x, mid + down, Qt::black);
        });
    }
    view.Refresh();
}

void frmReverb::cmdFX_Click()
{
    Ui& ui = *ui_;
    ui.cmdFX->setEnabled(false);
    ui.cmbTarget->setEnabled(false);
    const int t = ui.cmbTarget->ListIndex();
    if (!PassesFormatTest(tracks[t])) {
        TellError(program_, kRefusalMessage);
        Unload();
        return;
    }
    // ApplyEffect divides by dataLength, so a track without samples must not reach it.
    if (tracks[t].dataLength > 0)
        ApplyEffect(t);
    // The reference ui points into ui_. If the window was unloaded meanwhile, the reference is
    // dead, so ui_ is tested before ui is used again.
    if (!ui_)
        return;
    ui.cmbTarget->setEnabled(true);
    ui.cmdFX->setEnabled(true);
    Unload();
}

void frmReverb::ApplyEffect(int t)
{
    TrackBuffer& track = tracks[t];
    PictureBox& view = *ui_->picWaveView;
    const int mid = static_cast<int>(std::nearbyint(view.ScaleHeight() / 2.0));
    const float scale = static_cast<float>(view.ScaleWidth()) / track.dataLength;
    // The writer is given the whole file image, header included, and is set up before the effect
    // starts because ApplyReverb reports to it while it runs.
    ImageWriter writer(trackPaths[t], track.fileBytes);
    // The echo replaces the samples in track itself, so from here on the memory holds the changed
    // track whether or not the file can be written.
    const std::vector<TraceColumn> trace =
        ApplyReverb(track, scale, mid, [&writer](size_t bytes) { writer.Final(bytes); });

    // The red line of every sample, each column drawn once as the span its lines cover.
    const QColor red(255, 0, 0);
    // The trace is drawn over the wave that is already in the view, as there is no Cls before it.
    for (const TraceColumn& column : trace) {
        view.Line(column.x, column.top, column.x, column.bottom, red);
        view.Refresh();
    }
    view.RefreshNow();

    std::string error;
    // A failure is told to the user but not returned, so cmdFX_Click closes the window either way.
    if (!writer.Finish(error))
        TellError(program_, "リバーブをかけたトラックを保存できませんでした。元のファイルはそのままです。\r\n" + error);
}

}  // namespace sonveld
