/*
 * Shows the tracks of a record as waves beside their volume faders and mixes them into one file.
 * LoadData fills the tracks and the mix plan, the first paint draws the faders and waves, and the
 * mix button writes a temporary file that is then moved to its final name. The faders change only
 * faderValue, which the mix reads when it starts. The controls exist from CreateControls until
 * Form_Unload empties ui_, so code that lets events run looks at ui_ again before it touches them.
 */
#include "processing/frmMixDown.h"

#include <QFrame>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "Program.h"
#include "common/modCMSave.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/ReplaceFile.h"
#include "platform/shell/Shell.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "processing/ColumnRuns.h"
#include "processing/ProcessingWindows.h"

namespace sonveld {

using namespace platform::toolkit;
using namespace std::string_literals;

namespace {

// WaveColour starts from these same three numbers so that silence melts into the band. Change them
// together.
const QColor kBandGreen(143, 176, 143);
const QColor kProgressInk(70, 90, 70);
const QColor kKnobLight(255, 255, 255);
const QColor kKnobShadow(128, 128, 128);

// A band has one row for each of the 64 values from -32 to 31 that a scaled sample can take, and
// four bands fill the 256 rows of the picture.
constexpr int kBandHeight = 64;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Rounded(double value) { return static_cast<int>(std::nearbyint(value)); }

// Loud samples dark, quiet ones fading into the band's green: by |a| from 0 to 32.
QColor WaveColour(int level)
{
    // Level 0 gives the band's green itself, level 16 gives (72, 88, 72) and level 32 gives black.
    const double k = 1 - level / 32.0;
    return QColor(Rounded(143 * k), Rounded(176 * k), Rounded(143 * k));
}

}  // namespace

frmMixDown::frmMixDown(Program& program)
    : Form(FormStyle{"MixDown", {440, 308}, FormStyle::Frame::NoControlBox, Qt::white, false}.NotInTaskbar()), program_(program)
{
}

frmMixDown::~frmMixDown() = default;

frmMixDown::Ui& frmMixDown::Controls()
{
    // ui_ is empty until CreateControls has run, so loading comes before the dereference.
    Load();
    return *ui_;
}

bool frmMixDown::LoadData(TrackFiles& FP)
{
    // The old plan goes first, so a failed load leaves no plan that belongs to other tracks.
    mix = {};
    trackPaths = FP;
    if (!LoadProcessingTracks(program_, FP, tracks))
        return false;
    // The plan is made from the loaded tracks, so it has to follow a successful load.
    mix = PlanMix(tracks);
    return true;
}

void frmMixDown::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setFont(FontOf("MS UI Gothic", 9));
    Surface().SetFont("MS UI Gothic", 9);

    // Both pictures have the same place and size. picSub stays hidden and serves as the drawing
    // board for the waves, while picMain shows progress and finally receives the copy.
    for (auto** box : {&ui.picMain, &ui.picSub}) {
        *box = new PictureBox(&window, QRect(0, 16, 396, 256), kBandGreen);
        (*box)->SetFont("MS UI Gothic", 9);
    }
    ui.picSub->hide();

    for (int i = 0; i < kTrackCount; ++i) {
        auto* frame = new QFrame(&window);
        frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        frame->setGeometry(400, 20 + kBandHeight * i, 36, 56);
        auto* fader = new PictureBox(frame, QRect(2, 2, 32, 52), QColor(240, 240, 240));
        fader->SetFont("MS UI Gothic", 9);
        ui.picVol[i] = fader;
        QObject::connect(fader, &PictureBox::MouseDown, [this, i](Qt::MouseButtons, int, int y) {
            faderDragging[i] = true;
            SetFaderFromY(i, y);
        });
        // Moves count only between a press and a release on the same fader. Without the flag the
        // knob would follow a pointer that merely passes over it.
        QObject::connect(fader, &PictureBox::MouseMove, [this, i](Qt::MouseButtons, int, int y) {
            if (faderDragging[i])
                SetFaderFromY(i, y);
        });
        QObject::connect(fader, &PictureBox::MouseUp, [this, i](Qt::MouseButtons, int, int y) {
            faderDragging[i] = false;
            SetFaderFromY(i, y);
        });
    }

    ui.cmdConv = new QPushButton(QStringLiteral("ミックスダウン"), &window);
    ui.cmdConv->setGeometry(4, 276, 105, 28);
    ui.cmdExit = new QPushButton(QStringLiteral("終了"), &window);
    ui.cmdExit->setGeometry(112, 276, 61, 28);
    QObject::connect(ui.cmdConv, &QPushButton::clicked, [this] { cmdConv_Click(); });
    QObject::connect(ui.cmdExit, &QPushButton::clicked, [this] { cmdExit_Click(); });
}

bool frmMixDown::Form_QueryUnload()
{
    // The drawn waves go away with the controls, so the next paint after a reopening has to draw
    // them again.
    tracksAnalysed = false;
    return true;
}

void frmMixDown::Form_Unload() { ui_.reset(); }

void frmMixDown::Form_Paint()
{
    // Waiting events are handled here, and one of them may unload the window. That is why ui_ is
    // tested before anything is drawn.
    DoEvents();
    if (!ui_)
        return;
    PictureBox& surface = Surface();
    // The title strip darkens by 4 a row, from (220, 220, 250) at the top to (156, 156, 186) at
    // row 16.
    for (int i = 0; i <= 16; ++i)
        surface.Line(0, i, 440, i, QColor(220 - 4 * i, 220 - 4 * i, 250 - 4 * i));
    surface.Line(395, 2, 395, 14, QColor(128, 128, 160));
    surface.Line(396, 2, 396, 14, QColor(255, 255, 255));
    surface.ForeColor = QColor(32, 32, 64);
    surface.CurrentX = 2;
    surface.CurrentY = 2;
    surface.Print("Tracks");
    surface.CurrentX = 398;
    surface.CurrentY = 2;
    surface.Print("Vol.");
    for (int i = 0; i <= 36; ++i)
        surface.Line(0, 272 + i, 440, 272 + i, QColor(220 - 2 * i, 220 - 2 * i, 250 - 2 * i));
    for (int i = 0; i <= 44; ++i)
        surface.Line(396 + i, 16, 396 + i, 272, QColor(128 - i, 128 - i, 192 - 2 * i));

    // A paint that comes while the views are drawn leaves them to the one drawing them.
    if (tracksAnalysed || analysing_)
        return;
    // DrawTrackWaves lets events run between tracks. The flag keeps a nested paint from starting
    // the drawing again, and the disabled buttons keep a click from starting a mix or closing the
    // window halfway.
    analysing_ = true;
    ui_->cmdExit->setEnabled(false);
    ui_->cmdConv->setEnabled(false);
    for (int i = 0; i < kTrackCount; ++i)
        DrawFader(i);
    DrawTrackWaves();
    // Cleared before the test of ui_: if the window was closed during the drawing, a flag left set
    // would keep the waves from being drawn when it opens again. tracksAnalysed stays false in
    // that case.
    analysing_ = false;
    if (!ui_)
        return;
    ui_->cmdExit->setEnabled(true);
    ui_->cmdConv->setEnabled(true);
    tracksAnalysed = true;
}

void frmMixDown::DrawFader(int index)
{
    PictureBox& box = *Controls().picVol[index];
    const int w = box.ScaleWidth();
    const int h = box.ScaleHeight();
    box.Cls();
    // The knob takes 15 rows, pos to pos + 14, so its top can travel h - 14 rows. With h = 52 the
    // travel is 38, and a value of 50 puts the knob at row 19.
    const int pos = Rounded(faderValue[index] / (100.0 / (h - 14)));
    box.FillBox(0, 0, w, pos - 1, Qt::black);
    box.FillBox(0, pos + 15, w, h, QColor(128, 32, 32));
    box.Line(0, pos, w - 2, pos, kKnobLight);
    box.Line(1, pos + 1, w - 1, pos + 1, kKnobLight);
    box.Line(0, pos, 0, pos + 14, kKnobLight);
    box.Line(1, pos + 1, 1, pos + 13, kKnobLight);
    box.Line(w - 1, pos, w - 1, pos + 14, kKnobShadow);
    box.Line(w - 2, pos + 1, w - 2, pos + 13, kKnobShadow);
    box.Line(0, pos + 14, w, pos + 14, kKnobShadow);
    box.Line(1, pos + 13, w - 1, pos + 13, kKnobShadow);
    for (int i = 0; i <= 10; ++i)
        box.Line(2, pos + 2 + i, w - 2, pos + 2 + i, QColor(220 - 5 * i, 220 - 5 * i, 250 - 5 * i));
    // faderValue counts downwards from full level, while the knob shows the level itself: value 0
    // reads 100 and value 100 reads 0.
    const QString value = QString::number(100 - faderValue[index]);
    box.CurrentX = Rounded(w / 2 - box.TextWidth(value) / 2.0);
    box.CurrentY = pos + 2;
    box.Print(value);
    box.Refresh();
}

void frmMixDown::SetFaderFromY(int index, int y)
{
    const int h = Controls().picVol[index]->ScaleHeight();
    // A drag can go on outside the fader, so y is held to the knob's travel. With h = 52, y = 60
    // becomes 38 and gives 100, the silent end; y = 10 gives 26.
    y = std::clamp(y, 0, h - 14);
    faderValue[index] = Rounded(y * (100.0 / (h - 14)));
    DrawFader(index);
}

void frmMixDown::DrawTrackWaves()
{
    PictureBox& main = *Controls().picMain;
    PictureBox& sub = *ui_->picSub;
    main.Cls();
    QColor colours[33];
    // The colours are worked out once per drawing. There are 33 of them because the lowest sample
    // value, 0, gives -32 and so needs level 32.
    for (int level = 0; level <= 32; ++level)
        colours[level] = WaveColour(level);

    for (int i = 0; i < kTrackCount; ++i) {
        const QString n = QString::number(i + 1);
        // picMain only carries the progress text during the loop. The bands gather on the hidden
        // picSub, so the user sees the waves appear together at the end.
        main.Cls();
        main.SetFontBold(true);
        main.ForeColor = kProgressInk;
        const QString analysing = QStringLiteral("トラック") + n + QStringLiteral("の解析中...");
        main.CurrentX = Rounded(main.ScaleWidth() / 2 - main.TextWidth(analysing) / 2.0);
        main.CurrentY = Rounded(main.ScaleHeight() / 2 - main.TextHeight(analysing) / 2.0);
        main.Print(analysing);
        main.Refresh();
        DoEvents();
        // DoEvents may have unloaded the window. main and sub must not be used after that, so the
        // drawing stops here.
        if (!ui_)
            return;

        const int b = kBandHeight * i;
        if (i > 0)
            sub.Box(0, b, 395, b, Qt::black);
        const TrackBuffer& track = tracks[i];
        auto text = [&sub](int x, int y, const QString& s) {
            sub.CurrentX = x;
            sub.CurrentY = y;
            sub.Print(s);
        };
        text(2, b + 2, "TRACK " + n);
        text(10, b + 16, QString::number(track.bitsPerSample) + "bit/sec");
        text(10, b + 30, QString::number(track.sampleRate) + "hz");
        text(10, b + 44, "CHANNELS - " + QString::number(track.channelCount));

        // Each column from its last line back, until every row a line can reach is taken.
        const ColumnRuns::Sink line = [&](int x, int top, int bottom, int level) {
            sub.Line(x, top, x, bottom, colours[level]);
        };
        const uint8_t* samples = track.fileBytes.data() + track.dataOffset;
        const double samplesPerPixel = mix.samplesPerPixel;
        // The first 96 pixels are left for the labels. The same samplesPerPixel serves all tracks,
        // so equal times stand in the same column: at 1000 samples per pixel, sample 50000 lies at
        // x = 146 in each band.
        auto columnOf = [samplesPerPixel](int64_t off) { return Rounded(96 + off / samplesPerPixel); };
        // Only one sample in 20 is looked at, starting with sample 1. The backward walk below
        // steps by the same 20 and so meets the same samples.
        ForEachColumn(1, track.dataLength - 1, 20, columnOf, [&](int x, int64_t first, int64_t last) {
            ColumnRuns column(x, b + 32, 31, 32, line);
            for (int64_t off = last; off >= first; off -= 20)
                if (!column.Add((samples[off] - 128) / 4))
                    break;
        });
    }
    main.PaintPicture(sub.Image(), 0, 0);
    main.Refresh();
}

void frmMixDown::DrawProgress(const std::string& caption, int32_t percent)
{
    PictureBox& main = *Controls().picMain;
    main.Box(98, 78, 298, 178, kProgressInk);
    main.Box(99, 79, 297, 177, kProgressInk);
    // The panel is filled afresh on each call, which wipes the previous caption and bar before the
    // new ones are drawn.
    main.FillBox(100, 80, 296, 176, kBandGreen);
    main.ForeColor = kProgressInk;
    main.SetFontBold(true);
    const QString text = QString::fromStdString(caption);
    main.CurrentX = Rounded(198 - main.TextWidth(text) / 2.0);
    main.CurrentY = 100;
    main.Print(text);
    main.Box(143, 123, 253, 149, kProgressInk);
    // One pixel stands for one percent. The bar runs from 148 to at most 248 for a percent of 0 to
    // 100, which leaves a margin inside the frame that ends at 253.
    main.FillBox(148, 128, 148 + percent, 144, kProgressInk);
    main.ForeColor = Qt::black;
    main.SetFontBold(false);
    main.Refresh();
}

void frmMixDown::cmdConv_Click()
{
    ui_->cmdConv->setEnabled(false);
    ui_->cmdExit->setEnabled(false);
    // With an error_code, current_path returns an empty path on failure instead of throwing, so
    // the dialog still opens.
    std::error_code noFolder;
    // The filter text has null characters inside it. The s suffix keeps the full length, where a
    // plain literal turned into a string would end at the first of them.
    const std::string chosen = ShowSaveDialog(*program_.platform.dialogs, 0,
                                              "Wave形式(*.wav)\0*.wav;*.WAV\0OggVorbis形式(*.ogg)\0*.ogg;*.OGG"s,
                                              std::filesystem::current_path(noFolder).string(),
                                              "ファイルを名前を付けて保存する");
    // An empty name means that no file was chosen. The question about an existing wave file comes
    // before the mixing, so a refusal costs no work and writes nothing.
    if (!chosen.empty() && MayReplaceWaveOf(chosen)) {
        // The mix reaches the chosen name only whole: never an older temporary file in its place.
        const std::string folder = program_.platform.programFolder;
        const std::string temp = InFolder(folder, "tmp00.wav");
        // The writer is set up on the mix buffer before the mixing begins. MixTracks then reports
        // through Final how many bytes are settled while it is still working on the rest.
        ImageWriter writer(temp, mix.mixBuffer);
        MixTracks(
            tracks, faderValue, mix, [this](int32_t percent) { DrawProgress("ミキシング中...", percent); },
            [&writer](size_t bytes) { writer.Final(bytes); });
        DrawProgress("ミキシングが終了しました", 100);
        const std::string wave = WaveNameFor(chosen);
        std::string error;
        // Each step runs only when the one before it succeeded: the temporary file is finished,
        // then moved to the wave name, and then the encoder is started if the chosen name is not a
        // wave name. The user therefore gets at most one error message.
        if (!writer.Finish(error))
            TellError(program_, "ミックスダウンの一時ファイルを書き込めませんでした。\r\n" + error);
        else if (!platform::MoveFileReplacing(temp, wave, &error))
            TellError(program_, "ミックスダウンしたファイルを保存できませんでした。\r\n" + error +
                                    "\r\nミックスは次の一時ファイルに残っています。\r\n" + temp);
        else if (!IsWaveName(chosen) &&
                 !program_.platform.shell->StartProgram(EncoderProgram(folder), {wave},
                                                        platform::WindowStyle::MinimizedFocus))
            TellError(program_,
                      "Ogg Vorbisエンコーダー（oggenc）を起動できませんでした。\r\n"
                     "ミックスはWAVE形式で保存されています。\r\n" + wave);
    }
    // ui_ is empty if the window was unloaded in the meantime, and then there are no buttons left
    // to enable.
    if (!ui_)
        return;
    ui_->cmdExit->setEnabled(true);
    ui_->cmdConv->setEnabled(true);
}

// The save dialog asked only about the chosen name: the wave file that an Ogg output goes through
// is confirmed here, before anything is mixed or written, and named when it is one of the tracks.
bool frmMixDown::MayReplaceWaveOf(const std::string& chosen)
{
    const std::string wave = WaveNameFor(chosen);
    std::error_code unknown;
    if (IsWaveName(chosen) || !std::filesystem::exists(wave, unknown))
        return true;
    std::string text = "Ogg Vorbis形式にするため、ミックスはいったん次のWAVEファイルに保存されます。\r\n" + wave +
                       " は既に存在します。\r\n";
    // The extra warning names the track whose recording would be lost. The first match is enough,
    // so the search ends there.
    for (int i = 0; i < kTrackCount; ++i) {
        if (platform::SameFile(trackPaths[i], wave)) {
            const std::string track = "トラック" + std::to_string(i + 1);
            text += "これは開いているレコードの" + track + "のファイルです。置き換えると、" + track +
                    "の録音は失われます。\r\n";
            break;
        }
    }
    // Any answer but Yes counts as a refusal, and cmdConv_Click then just enables its buttons
    // again.
    return program_.platform.dialogs->MessageBox(text + "置き換えますか？", platform::MsgButtons::YesNo,
                                                 platform::MsgIcon::Exclamation, "") == platform::MsgResult::Yes;
}

void frmMixDown::cmdExit_Click() { Unload(); }

}  // namespace sonveld
