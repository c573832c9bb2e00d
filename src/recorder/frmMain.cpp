/*
 * Runs a small four-track recorder window: opens, creates and saves record files, and plays,
 * records, imports and processes their tracks through MCI command strings. The open record lives
 * in recordOpen, recordPath and TrackFiles, while the mode lists hold what each track does in the
 * next run. A run opens one MCI alias per track, starts them, switches the controls with
 * SetTransportControls and starts Timer1. Timer1_Timer then updates the clock and, in a run
 * without recording, ends it once the tracks' positions reach playLength. cmdStop_Click closes
 * each run that got going, saving takes before it closes the aliases.
 */
#include "recorder/frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "Program.h"
#include "common/Site.h"
#include "common/modExecute.h"
#include "common/modFileFuncs.h"
#include "common/modMCI.h"
#include "common/modOPENFILE.h"
#include "online/frmMessage.h"
#include "platform/clock/Clock.h"
#include "platform/mci/Mci.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/ReplaceFile.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/Shell.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/Artwork.h"
#include "recorder/ElapsedTime.h"
#include "recorder/InstallFolder.h"
#include "recorder/QualityTable.h"
#include "processing/frmMixDown.h"
#include "processing/frmReverb.h"
#include "recorder/RecordInfo.h"
#include "recorder/frmMsg.h"
#include "recorder/frmNewProject.h"

namespace sonveld {

using namespace platform::toolkit;
using namespace std::string_literals;

namespace {

const QColor kPanelColour(143, 176, 143);
const QColor kButtonColour(224, 224, 224);
// Box colour of a lamp that is off; DrawLamp paints a lit one black.
const QColor kDarkLamp(105, 132, 105);
const QColor kLampCaption(142, 176, 143);

// Both texts stand where a path would and are drawn as they are. They are no file names, so code
// that uses TrackFiles as paths has to check recordOpen first.
const char* const kNoRecordPath = "ファイルが開かれていません";
const char* const kEmptyTrack = "-Empty-";
// The position in this array becomes the list index that ModeOf returns and the handlers compare
// with the kMode constants, so the order here has to agree with those.
const char* const kTrackModeTexts[] = {"再生", "録音", "消音"};

// The stored quality choice.
const char* const kQualityApp = "Sonveld";
const char* const kQualitySection = "sound";
const char* const kQualityKey = "quality";

// The parent given to the constructor owns the button, so callers keep a bare pointer and do not
// delete it.
QPushButton* StandardButton(QWidget& parent, const char* caption, int x, int y, int w, int h)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), &parent);
    button->setGeometry(x, y, w, h);
    SetButtonBackground(*button, kButtonColour);
    return button;
}

QPushButton* GraphicalButton(QWidget& parent, const char* caption, int x, int y, int w, int h)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), &parent);
    button->setGeometry(x, y, w, h);
    SetGraphicalFace(*button, kPanelColour);
    return button;
}

// Paths in the commands that make or record a track stand with every separator doubled.
std::string Doubled(const std::string& path)
{
    // Only '/' is doubled: "/a/b.wav" becomes "//a//b.wav", and a backslash passes through
    // unchanged.
    std::string doubled;
    for (const char c : path) {
        doubled += c;
        if (c == '/')
            doubled += c;
    }
    return doubled;
}

// The stored index, when it is one the quality list can show; 0 otherwise.
int StoredQualityIndex(const std::string& text)
{
    // stoi stops at the first character that is no digit, so the used length is compared with the
    // whole text: "3" gives 3, "3x" gives 0. Empty text and numbers too large for an int throw and
    // end at 0 too. The size is cast to int because -1 compared with an unsigned size would turn
    // into a huge value and be refused.
    try {
        size_t used = 0;
        const int index = std::stoi(text, &used);
        if (used == text.size() && index >= -1 && index < static_cast<int>(QualityTable.size()))
            return index;
    } catch (const std::exception&) {
    }
    return 0;
}

}  // namespace

// Gives the public fields their "no record" values before there are any controls;
// InitRecorderState sets the same values again when the form loads.
frmMain::frmMain(Program& program) : Form({"Sonveld", {408, 316}}), program_(program)
{
    recordPath = kNoRecordPath;
    TrackFiles.fill(kEmptyTrack);
    TransportLamps = {false, false, true};
}

frmMain::~frmMain() = default;

// Load comes first because ui_ is null until CreateControls has run, and again after Form_Unload.
frmMain::Ui& frmMain::Controls()
{
    Load();
    return *ui_;
}

// Builds the controls as children of the window, which owns them; Ui holds plain pointers to them.
// Nothing is filled or selected here, as Form_Load does that afterwards.
void frmMain::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setFont(FontOf("MS UI Gothic", 9));

    // Stays hidden and serves only as the stored skin image, which RedrawMain copies onto the
    // form's surface.
    ui.picSkin = new PictureBox(&window, QRect(0, 0, 408, 316), Qt::black);
    ui.picSkin->PaintPicture(SkinPicture(), 0, 0);
    ui.picSkin->hide();

    ui.cmdConfig = StandardButton(window, "設定", 348, 4, 52, 21);
    ui.picFileInfo = new PictureBox(&window, QRect(8, 28, 392, 80), kPanelColour);
    ui.picFileInfo->SetFont("MS UI Gothic", 9);
    ui.Command2 = GraphicalButton(window, "新規作成", 312, 32, 85, 21);
    ui.Command1 = GraphicalButton(window, "開く", 312, 56, 85, 21);
    ui.cmdPlay = StandardButton(window, "再生", 20, 116, 36, 21);
    ui.cmdRec = StandardButton(window, "録音", 60, 116, 36, 21);
    ui.cmdStop = StandardButton(window, "停止", 100, 116, 36, 21);
    // Stop starts disabled because its enabled state also tells Form_QueryUnload whether a run is
    // going on.
    ui.cmdStop->setEnabled(false);
    ui.cmdMix = StandardButton(window, "ミックス", 140, 116, 48, 21);
    ui.cmdEffect = StandardButton(window, "エフェクト", 192, 116, 52, 21);
    ui.cmdVer = StandardButton(window, "ヘルプ", 248, 116, 48, 21);
    ui.cmbQuality = new ChoiceList(&window);
    ui.cmbQuality->setGeometry(300, 116, 85, 20);
    ui.picTrackInfo = new PictureBox(&window, QRect(8, 148, 392, 160), kPanelColour);
    ui.picTrackInfo->SetFont("MS UI Gothic", 9);

    const QFont pGothic = FontOf("ＭＳ Ｐゴシック", 9);
    // Each track has a band 40 pixels high, the same step RedrawMain uses: the controls of track
    // index 2 sit at y = 90, inside the band that starts at 80.
    for (int i = 0; i < kTrackCount; ++i) {
        auto* mode = new ChoiceList(ui.picTrackInfo);
        mode->setGeometry(272, 10 + 40 * i, 61, 20);
        mode->setFont(pGothic);
        SetBackground(*mode, kPanelColour);
        ui.cmbTrackMode[i] = mode;
        ui.cmdImportWAV[i] = GraphicalButton(*ui.picTrackInfo, "Import", 332, 10 + 40 * i, 57, 20);
        ui.cmdImportWAV[i]->setFont(pGothic);
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        QObject::connect(ui.cmdImportWAV[i], &QPushButton::clicked, [this, i] { cmdImportWAV_Click(i); });
    }
    // The file panel's buttons lie over its right end.
    ui.Command2->raise();
    ui.Command1->raise();

    ui.Timer1 = new QTimer(&window);
    // About six ticks a second, which sets how often the time is redrawn and how soon the end of
    // playback is noticed.
    ui.Timer1->setInterval(166);
    QObject::connect(ui.Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });

    QObject::connect(ui.cmdConfig, &QPushButton::clicked, [this] { cmdConfig_Click(); });
    QObject::connect(ui.cmdVer, &QPushButton::clicked, [this] { cmdVer_Click(); });
    QObject::connect(ui.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    QObject::connect(ui.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    QObject::connect(ui.cmbQuality, &ChoiceList::Click, [this](bool byUser) { cmbQuality_Click(byUser); });
    QObject::connect(ui.cmdMix, &QPushButton::clicked, [this] { cmdMix_Click(); });
    QObject::connect(ui.cmdEffect, &QPushButton::clicked, [this] { cmdEffect_Click(); });
    QObject::connect(ui.cmdPlay, &QPushButton::clicked, [this] { cmdPlay_Click(); });
    QObject::connect(ui.cmdRec, &QPushButton::clicked, [this] { cmdRec_Click(); });
    QObject::connect(ui.cmdStop, &QPushButton::clicked, [this] { cmdStop_Click(); });

    ui.picFileInfo->setFocusPolicy(Qt::TabFocus);
    ui.picTrackInfo->setFocusPolicy(Qt::TabFocus);
    // setTabOrder links only two widgets at a time, so the full order is gathered first and then
    // linked pair by pair from the front. The mode lists go in from the last track to the first.
    std::vector<QWidget*> order{ui.cmdPlay, ui.cmdRec, ui.cmdStop, ui.picFileInfo, ui.picTrackInfo};
    for (int i = kTrackCount - 1; i >= 0; --i)
        order.push_back(ui.cmbTrackMode[i]);
    order.insert(order.end(), {ui.Command1, ui.Command2});
    order.insert(order.end(), ui.cmdImportWAV.begin(), ui.cmdImportWAV.end());
    order.insert(order.end(), {ui.cmbQuality, ui.cmdMix, ui.cmdVer, ui.cmdEffect, ui.cmdConfig});
    for (size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
    ui.cmdPlay->setFocus();
}

// The order matters: the lists must have their entries before an index is selected, and RedrawMain
// reads the selected modes. The warning in InitRecorderState is modal, so the lists are still
// empty while it is open.
void frmMain::Form_Load()
{
    // The survey check runs here, first of all.
    SurveyCheck(program_);

    InitRecorderState();
    for (auto* mode : ui_->cmbTrackMode) {
        for (const char* text : kTrackModeTexts)
            mode->addItem(QString::fromUtf8(text));
        mode->SetListIndex(kModePlay);
    }
    for (const Quality& row : QualityTable)
        ui_->cmbQuality->addItem(QString::fromUtf8(row.listText));
    const std::string stored = program_.platform.settings->GetSetting(kQualityApp, kQualitySection, kQualityKey, "0");
    ui_->cmbQuality->SetListIndex(StoredQualityIndex(stored));
    RedrawMain();
}

void frmMain::InitRecorderState()
{
    recordPath = kNoRecordPath;
    TransportLamps = {false, false, true};
    TrackFiles.fill(kEmptyTrack);
    if (InstallFolderNeedsWarning(program_.platform.programFolder)) {
        // The message window doubles as a text buffer: SetText starts a new text,
        // AppendMessageLine adds to it, and Show presents the result. AppendMessageLine fetches
        // the same window from program_, so no other text may be started in between.
        frmMsg& msg = program_.Msg();
        msg.SetText("警告");
        AppendMessageLine("このフォルダではプログラムは正常に動作しない可能性があります。");
        AppendMessageLine("C:\\sonveld\\などのフォルダにプログラムをインストールすることを");
        AppendMessageLine("推奨します。");
        msg.Show(Modality::Modal);
    }
}

// Saves the quality choice and ends a run that is still going, so a recording is written before
// the window goes. Both steps read the controls and therefore have to come before Form_Unload
// drops ui_.
bool frmMain::Form_QueryUnload()
{
    program_.platform.settings->SaveSetting(kQualityApp, kQualitySection, kQualityKey,
                                            std::to_string(ui_->cmbQuality->ListIndex()));
    if (ui_->cmdStop->isEnabled())
        cmdStop_Click();
    return true;
}

// Frees only the struct of pointers; the widgets themselves belong to the window.
void frmMain::Form_Unload() { ui_.reset(); }

void frmMain::AppendMessageLine(const std::string& line)
{
    frmMsg& msg = program_.Msg();
    msg.SetText(msg.Text() + "\r\n" + line);
}

// sName is appended unchanged as the argument of Control_RunDLL, so it must be a control panel
// file name such as the one cmdConfig_Click passes.
void frmMain::CallControlPanelExtension(const std::string& sName)
{
    if (!platform::StartCommandLine(*program_.platform.shell, "rundll32.exe shell32.dll,Control_RunDLL " + sName,
                                    platform::WindowStyle::NormalFocus))
        program_.platform.dialogs->MessageBox("サウンドの設定を開くプログラムが見つかりません。", platform::MsgButtons::OK,
                                              platform::MsgIcon::Exclamation, "");
}

void frmMain::cmdConfig_Click() { CallControlPanelExtension("Mmsys.cpl"); }

void frmMain::cmdVer_Click() { ShellOpen(*program_.platform.shell, HomePageUrl); }

// ---- Panels

void frmMain::RedrawMain()
{
    DrawFileInfo();

    PictureBox& panel = *ui_->picTrackInfo;
    panel.Cls();
    panel.ForeColor = Qt::black;
    panel.SetFontBold(true);
    panel.SetFontSize(9);
    for (int i = 0; i < kTrackCount; ++i) {
        const int b = 40 * i;
        const QString title = QStringLiteral("Track %1").arg(i + 1);
        panel.SetFontBold(true);
        panel.CurrentX = 2;
        panel.CurrentY = b + 2;
        panel.Print(title);
        // Measured while the font is bold, as the title is printed; the rule to the right of the
        // title starts 4 pixels after this width.
        const int w1 = panel.TextWidth("Track 1");
        int linesFrom = w1 + 4;
        // A track set to record gets a longer title. The box wipes the short one first, because
        // printing over it would draw the same letters twice, and the rule then starts further
        // right.
        if (ui_->cmbTrackMode[i]->ListIndex() == kModeRecord) {
            const int w2 = panel.TextWidth("Track 1(REC)");
            panel.FillBox(0, b + 2, w2 + 4, b + 16, panel.BackColor);
            panel.CurrentX = 2;
            panel.CurrentY = b + 2;
            panel.Print(title + "(REC)");
            linesFrom = w2 + 4;
        }
        // Two lines one pixel apart make a rule two pixels thick. For track index 2, b is 80, so
        // they lie at y = 86 and 87 and the path is printed at y = 98.
        panel.Line(linesFrom, b + 6, 388, b + 6);
        panel.Line(linesFrom, b + 7, 388, b + 7);
        panel.CurrentX = 22;
        panel.CurrentY = b + 18;
        panel.Print("SRC:");
        panel.SetFontBold(false);
        panel.CurrentX = 54;
        panel.CurrentY = b + 18;
        panel.Print(QString::fromStdString(TrackFiles[i]));
    }

    // The skin goes onto the form's own surface; the panels are separate widgets and are refreshed
    // by themselves.
    Surface().PaintPicture(ui_->picSkin->Image(), 0, 0);
    ui_->picFileInfo->Refresh();
    panel.Refresh();
    Surface().Refresh();
}

// Redraws the whole file panel from recordPath, TransportLamps and elapsedSeconds. Timer1_Timer
// calls it alone, so a tick does not redraw the track panel.
void frmMain::DrawFileInfo()
{
    PictureBox& panel = *ui_->picFileInfo;
    panel.Cls();
    panel.ForeColor = Qt::black;
    panel.SetFontBold(true);
    panel.SetFontSize(9);
    panel.CurrentX = 2;
    panel.CurrentY = 2;
    panel.Print("RECODRING FILE NAME");
    panel.CurrentX = 18;
    panel.CurrentY = 18;
    panel.Print(QString::fromStdString(recordPath));
    DrawLamp(2, 64, "PLAY", 0);
    DrawLamp(132, 64, "REC", 1);
    DrawLamp(262, 64, "STOP", 2);
    // DrawLamp leaves its caption colour set, so black has to be restored before the time is
    // printed.
    panel.ForeColor = Qt::black;
    panel.CurrentX = 32;
    panel.CurrentY = 48;
    panel.Print(QString::fromStdString(ElapsedTimeText(elapsedSeconds)));
}

// lamp is an index into TransportLamps: 0 play, 1 record, 2 stop.
void frmMain::DrawLamp(int x, int y, const QString& caption, int lamp)
{
    PictureBox& panel = *ui_->picFileInfo;
    panel.FillBox(x, y, x + 128, y + 14, TransportLamps[lamp] ? QColor(Qt::black) : kDarkLamp);
    panel.ForeColor = kLampCaption;
    panel.SetFontSize(9);
    const int w = panel.TextWidth(caption);
    // Centres the caption in the 128-pixel box: with x = 2 and a caption 30 pixels wide, it starts
    // at 2 + 64 - 15 = 51.
    panel.CurrentX = x + 64 - w / 2;
    panel.CurrentY = y;
    panel.Print(caption);
}

// ---- Record files

void frmMain::Command1_Click()
{
    // The s suffix keeps the zero characters that separate the filter's parts; as a plain C string
    // the text would end at the first one. An empty result means no file was chosen, and the open
    // record stays.
    const std::string path = ShowOpenDialog(*program_.platform.dialogs, 0,
                                            "Sonveld Record Info (*.snv)\0*.snv\0"s, "", "ファイルを開く");
    if (!path.empty()) {
        // The file is read into a separate result, so a refused file leaves the open record, its
        // tracks and the modes untouched.
        const RecordRead read = ReadRecordFile(path);
        if (read.ok) {
            recordOpen = true;
            recordPath = path;
            TrackFiles = read.record.trackFiles;
            // Modes chosen for the previous record are reset, so that no track of the new one is
            // recorded over by a leftover setting.
            for (auto* mode : ui_->cmbTrackMode)
                mode->SetListIndex(kModePlay);
            ui_->cmbQuality->SetListIndex(read.record.quality);
        } else {
            ShowError(read.message);
        }
    }
    RedrawMain();
}

void frmMain::Command2_Click() { program_.NewProject().Show(Modality::Modal); }

void frmMain::cmbQuality_Click(bool byUser)
{
    // Only a choice made by the user is written to the record. Selections made in code, as when a
    // record is opened or in UpdateProject itself, must not write the file again.
    if (byUser && recordOpen)
        UpdateProject(recordPath, ui_->cmbQuality->ListIndex());
}

// Writes the current TrackFiles with the given quality to snvPath and selects that quality.
// recordPath is left as it is, and after a failed write the record still counts as open.
void frmMain::UpdateProject(const std::string& snvPath, const int& quality)
{
    recordOpen = true;
    ui_->cmbQuality->SetListIndex(quality);
    std::string message;
    if (!WriteRecordFile(snvPath, {TrackFiles, quality}, &message))
        ShowError(message);
    RedrawMain();
}

// Checks the name, writes the record file, then makes one wave file per track and takes them over
// as the open record. Both early returns come before any field of the form changes, so the record
// that was open stays open.
void frmMain::MakeNewProject(const std::string& snvPath, const int& quality)
{
    // A double-quote would end the file name inside the device's save command.
    if (snvPath.find('"') != std::string::npos) {
        ShowError("ダブルクォーテーション(\")を含むファイル名は使えません。\r\n" + snvPath);
        return;
    }
    // The folder must come with its closing separator, because the track paths are put together
    // without adding one. With the folder "/music/" and the name "song.snv", the tracks are
    // "/music/song0.wav" to "/music/song3.wav".
    const std::string folder = GetFolderPath(snvPath);
    // A name without any dot has no base name; the tracks are then named after the whole name.
    const std::string name = snvPath.substr(folder.size());
    const std::string baseName = name.find('.') == std::string::npos ? name : GetBaseName(snvPath);
    RecordInfo record{{}, quality};
    for (int i = 0; i < kTrackCount; ++i)
        record.trackFiles[i] = folder + baseName + std::to_string(i) + ".wav";
    // The record file is written first: when it cannot be, nothing is made and the dialog stays.
    std::string message;
    if (!WriteRecordFile(snvPath, record, &message)) {
        ShowError(message);
        return;
    }

    frmMsg& msg = program_.Msg();
    msg.SetText("レコードファイルの新規作成");
    recordOpen = true;
    const std::string format = MciFormatOf(quality);
    ui_->cmbQuality->SetListIndex(quality);
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string alias = TrackAlias(i);
        // Recording is started and stopped at once so that there is a wave in the chosen format to
        // save, with next to no sound in it. The alias is closed at the end of each pass, which
        // leaves the name free for the transport.
        DirectSend("open new type waveaudio alias " + alias);
        DirectSend("SET " + alias + " TIME FORMAT MS " + format);
        DirectSend("record " + alias);
        DirectSend("stop " + alias);
        DirectSend("save " + alias + " \"" + Doubled(folder) + baseName + std::to_string(i) + ".wav\"");
        DirectSend("close " + alias);
        // Kept with single separators; the doubled form is made only for the command text. File
        // numbers start at 0 and the shown track numbers at 1, so track 1 is the file ending in
        // "0.wav".
        TrackFiles[i] = record.trackFiles[i];
        ui_->cmbTrackMode[i]->SetListIndex(kModePlay);
        AppendMessageLine("トラック" + std::to_string(i + 1) + ":" + TrackFiles[i]);
    }
    AppendMessageLine("レコードファイル名:" + snvPath);
    recordPath = snvPath;
    program_.NewProject().Unload();
    msg.Show(Modality::Modal);
    RedrawMain();
}

void frmMain::ShowError(const std::string& message)
{
    program_.platform.dialogs->MessageBox(message, platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

// ---- Track import

void frmMain::cmdImportWAV_Click(int index)
{
    const std::string track = std::to_string(index + 1);
    platform::Dialogs& dialogs = *program_.platform.dialogs;
    // Without an open record the track entry may be the placeholder text rather than a path to
    // copy to.
    if (!recordOpen) {
        dialogs.MessageBox("レコードが開かれていません", platform::MsgButtons::OK, platform::MsgIcon::None, "");
    } else if (dialogs.MessageBox("現在のTrack " + track + "の録音データは上書きされます。", platform::MsgButtons::OKCancel,
                                  platform::MsgIcon::Exclamation, "確認") == platform::MsgResult::OK) {
        const std::string source = ShowOpenDialog(dialogs, 0, "WAVE AUDIO FILE(*.wav)\0*.wav\0"s, "",
                                                  "ファイルを開く");
        if (!source.empty()) {
            // The track's file is replaced only by a whole copy; choosing the track's own file leaves it as it is.
            if (platform::CopyFileReplacing(source, TrackFiles[index], nullptr))
                dialogs.MessageBox("Track " + track + "に\r\n" + source + "\r\nのデータをインポートしました。",
                                   platform::MsgButtons::OK, platform::MsgIcon::Information, "");
            else
                ShowError("Track " + track + "にインポートできませんでした。録音データは元のままです。\r\nインポート元: " +
                          source + "\r\nトラックのファイル: " + TrackFiles[index]);
        }
    }
    RedrawMain();
}

// ---- Track processing

void frmMain::cmdMix_Click()
{
    if (!recordOpen) {
        program_.platform.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, platform::kProgramTitle);
        return;
    }
    // LoadData decides whether the window opens: when it returns false, nothing is shown from
    // here.
    if (program_.MixDown().LoadData(TrackFiles))
        program_.MixDown().Show(Modality::Modal);
}

void frmMain::cmdEffect_Click()
{
    if (!recordOpen) {
        program_.platform.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, platform::kProgramTitle);
        return;
    }
    if (program_.Reverb().LoadData(TrackFiles))
        program_.Reverb().Show(Modality::Modal);
}

// ---- Transport

namespace {

// The number a length or position reply holds; 0 when it holds none.
long ReplyNumber(const std::string& reply)
{
    // stol reads the leading number and ignores what follows, so "1500 ms" gives 1500. An empty
    // reply, plain text and a number too large for a long all throw and count as 0.
    try {
        return std::stol(reply);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Passes the dialogs along and leaves the error code in lastMciError_. Each call overwrites that
// code, so it has to be read before the next one. The sonveld:: prefix is needed because the bare
// name would find this member.
std::string frmMain::SendMciString(const std::string& command)
{
    return sonveld::SendMciString(*program_.platform.mci, *program_.platform.dialogs, command, &lastMciError_);
}

// Drops the reply text and returns the error code, 0 for success. It shows no box and leaves
// lastMciError_ alone, so callers that care about a failure must test the result.
uint32_t frmMain::DirectSend(const std::string& command)
{
    char reply[255] = {};
    return program_.platform.mci->SendString(command, reply, sizeof reply);
}

// Locks the mode lists during a run as well, because cmdStop_Click reads them at the end to decide
// which tracks to save. The quality list stays usable.
void frmMain::SetTransportControls(bool running)
{
    Ui& ui = *ui_;
    for (QWidget* control : {static_cast<QWidget*>(ui.cmdPlay), static_cast<QWidget*>(ui.cmdRec),
                             static_cast<QWidget*>(ui.cmdMix), static_cast<QWidget*>(ui.cmdEffect),
                             static_cast<QWidget*>(ui.Command1), static_cast<QWidget*>(ui.Command2)})
        control->setEnabled(!running);
    ui.cmdStop->setEnabled(running);
    for (int i = 0; i < kTrackCount; ++i) {
        ui.cmbTrackMode[i]->setEnabled(!running);
        ui.cmdImportWAV[i]->setEnabled(!running);
    }
}

int frmMain::ModeOf(int track) const { return ui_->cmbTrackMode[track]->ListIndex(); }

// Starts again from 0 at midnight, which Timer1_Timer makes up for.
double frmMain::TimeOfDay() const { return program_.platform.clock->Now().SecondsSinceMidnight(); }

void frmMain::cmdPlay_Click()
{
    if (!recordOpen) {
        program_.platform.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, "");
        RedrawMain();
        return;
    }
    // playLength becomes the greatest track length in milliseconds: lengths of 3000, 5000, 0 and 0
    // give 5000. Timer1_Timer compares the positions with it.
    playLength = 0;
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string alias = TrackAlias(i);
        MciOpenFile(*program_.platform.mci, TrackFiles[i], alias);
        // A track that cannot be opened is told once, here, and left out of the position queries.
        SendMciString("set " + alias + " time format milliseconds");
        // The result of the set command is stored before the length query replaces lastMciError_.
        // A track whose length query fails is then dropped too, and its length counts as 0.
        trackReadable_[i] = lastMciError_ == 0;
        trackLengths[i] = trackReadable_[i] ? ReplyNumber(SendMciString("Status " + alias + " length")) : 0;
        trackReadable_[i] = trackReadable_[i] && lastMciError_ == 0;
        playLength = std::max(playLength, trackLengths[i]);
    }
    // Starting is a loop of its own, after all the opening and querying, so the tracks begin close
    // together. Failures are gathered into one box instead of one per track.
    bool silent = false;
    for (int i = 0; i < kTrackCount; ++i)
        if (ModeOf(i) != kModeMute && trackReadable_[i] && !MciPlayFromStart(*program_.platform.mci, TrackAlias(i)))
            silent = true;
    if (silent)
        ReportPlayFailure();
    TransportLamps = {true, false, false};
    SetTransportControls(true);
    ui_->Timer1->start();
    startSeconds = static_cast<float>(TimeOfDay());
    // Play treats a track in record mode like one in play mode. The mode must be changed as well,
    // since cmdStop_Click saves each track still in record mode over its file.
    for (int i = 0; i < kTrackCount; ++i)
        if (ModeOf(i) != kModeMute)
            ui_->cmbTrackMode[i]->SetListIndex(kModePlay);
    RedrawMain();
}

// Refuses to start without a track in record mode or without an open record; both checks come
// before any alias is opened.
void frmMain::cmdRec_Click()
{
    bool anyRecord = false;
    for (int i = 0; i < kTrackCount; ++i)
        anyRecord = anyRecord || ModeOf(i) == kModeRecord;
    if (!anyRecord) {
        program_.platform.dialogs->MessageBox("「録音」モードのトラックがありません。", platform::MsgButtons::OK,
                                              platform::MsgIcon::Information, "");
        RedrawMain();
        return;
    }
    const std::string format = MciFormatOf(ui_->cmbQuality->ListIndex());
    std::string task = "ファイルを開く";
    std::string file = "NULL";
    if (!recordOpen) {
        program_.platform.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, "");
        RedrawMain();
        return;
    }
    // Muted tracks also get an empty new wave, though it is neither played nor recorded. As in
    // cmdPlay_Click, everything is opened first and started in a second loop, to keep the tracks
    // close together.
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        if (ModeOf(j) == kModePlay) {
            task = "トラック" + std::to_string(j + 1) + "の再生";
            file = Doubled(TrackFiles[j]);
            DirectSend("open \"" + file + "\" alias " + alias);
        } else {
            task = "トラック" + std::to_string(j + 1) + "の作成";
            file = "NULL";
            MciOpenNewWave(*program_.platform.mci, alias, format);
        }
    }
    // A recording that does not start (no sound device) must not look as if it ran.
    uint32_t recordError = 0;
    for (int j = 0; j < kTrackCount; ++j) {
        const std::string alias = TrackAlias(j);
        if (ModeOf(j) == kModePlay)
            DirectSend("play " + alias);
        else if (ModeOf(j) == kModeRecord)
            if (const uint32_t error = DirectSend("record " + alias); error && !recordError)
                recordError = error;
    }
    if (recordError) {
        ReportRecordFailure(task, file, recordError);
        return;
    }
    // Play and record are both lit. The record lamp also switches off the end check in
    // Timer1_Timer, so a recording goes on until it is stopped, even past the end of the tracks
    // played along.
    TransportLamps = {true, true, false};
    SetTransportControls(true);
    ui_->Timer1->start();
    startSeconds = static_cast<float>(TimeOfDay());
    RedrawMain();
}

// Closes the aliases so that the next attempt can open the same names. The controls and lamps need
// no reset, because cmdRec_Click changes them only after this check.
void frmMain::ReportRecordFailure(const std::string& task, const std::string& file, uint32_t error)
{
    for (int i = 0; i < kTrackCount; ++i) {
        DirectSend("stop " + TrackAlias(i));
        DirectSend("close " + TrackAlias(i));
    }
    frmMsg& msg = program_.Msg();
    msg.SetText("録音しようとしてエラーが発生しました。");
    AppendMessageLine("作業内容:" + task);
    AppendMessageLine("ファイル:" + file);
    AppendMessageLine("ファイルパスがデスクトップやc:\\などになっている場合は、Sonveldをc:\\Sonveld等にインストールしてください。");
    AppendMessageLine("(" + MciErrorText(*program_.platform.mci, error) + ")");
    msg.Show(Modality::Modal);
}

void frmMain::ReportPlayFailure()
{
    program_.platform.dialogs->MessageBox("音を出せませんでした。サウンドサーバーが動いているか確かめてください。",
                                          platform::MsgButtons::OK, platform::MsgIcon::Exclamation, "");
}

// The three passes must stay in this order: stop, save, close. Closing an alias discards a wave
// that has not been saved, and KeepTake needs it still open. After playback no track is in record
// mode, so nothing is saved.
void frmMain::cmdStop_Click()
{
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("stop " + TrackAlias(i));
    for (int i = 0; i < kTrackCount; ++i)
        if (ModeOf(i) == kModeRecord && DirectSend("save " + TrackAlias(i) + " \"" + Doubled(TrackFiles[i]) + "\"") != 0)
            KeepTake(i);
    for (int i = 0; i < kTrackCount; ++i)
        DirectSend("close " + TrackAlias(i));
    TransportLamps = {false, false, true};
    // The modes go back to play only after the save loop has read them, so pressing record again
    // does not overwrite the take just made.
    for (int i = 0; i < kTrackCount; ++i)
        if (ModeOf(i) == kModeRecord)
            ui_->cmbTrackMode[i]->SetListIndex(kModePlay);
    ui_->Timer1->stop();
    SetTransportControls(false);
    RedrawMain();
}

// The take could not be written to its track file: it is saved beside it under a new name, or in
// the user's home folder when that folder takes no file, and the user is told where.
void frmMain::KeepTake(int track)
{
    const platform::LocalDateTime t = program_.platform.clock->Now();
    // The finished stamp is 25 characters for a four-digit year, which fits with its closing zero.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-take-%04d%02d%02d-%02d%02d%02d.wav", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const QFileInfo trackFile(QString::fromStdString(TrackFiles[track]));
    // A double-quote in the name may be why the save failed; the kept take's name goes without.
    const std::string name = trackFile.completeBaseName().remove('"').toStdString() + stamp;
    std::string kept;
    // The track's own folder is tried first and the home folder second, stopping at the first save
    // that works. A folder with a double-quote in its path is skipped, because the quote would end
    // the file name inside the command.
    for (const std::string& folder : {trackFile.absolutePath().toStdString(), QDir::homePath().toStdString()}) {
        const std::string candidate = folder + "/" + name;
        if (candidate.find('"') == std::string::npos &&
            DirectSend("save " + TrackAlias(track) + " \"" + candidate + "\"") == 0) {
            kept = candidate;
            break;
        }
    }
    std::string text = "トラック" + std::to_string(track + 1) + "の録音をファイルに保存できませんでした。\r\n" +
                       "ファイル:" + TrackFiles[track] + "\r\n";
    text += kept.empty() ? "録音はどこにも保存できませんでした。ディスクの空きと書き込み権限を確かめてください。"
                         : "録音は次のファイルに保存しました:\r\n" + kept;
    program_.platform.dialogs->MessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

void frmMain::Timer1_Timer()
{
    // The timer goes on while a box of this handler is open; those ticks wait for it.
    if (tickBusy_)
        return;
    tickBusy_ = true;
    // A start at 86390 s and a tick at 5 s past midnight give -86385; adding 86400 makes it 15 s.
    // One day is added at most, so a run of 24 hours or more shows its time from 0 again.
    double passed = TimeOfDay() - static_cast<double>(startSeconds);
    if (passed < 0)
        passed += 24 * 3600;  // the run passed midnight
    elapsedSeconds = static_cast<float>(passed);
    DrawFileInfo();
    if (!TransportLamps[1]) {
        // The furthest position among the readable tracks stands for the progress of the run. With
        // no readable track both values are 0, so the run ends at the first tick.
        long largest = 0;
        for (int i = 0; i < kTrackCount; ++i)
            if (trackReadable_[i])
                largest = std::max(largest, ReplyNumber(SendMciString("status " + TrackAlias(i) + " position")));
        if (largest == playLength)
            cmdStop_Click();
    }
    // Form_Unload clears ui_ and can run while a box opened during this tick is showing, hence the
    // test.
    if (ui_)
        ui_->picFileInfo->Refresh();
    tickBusy_ = false;
}

}  // namespace sonveld
