/*
 * Builds the main window and joins its parts: the open record, the transport, the import, the mix
 * and effect windows and the stored quality. Clicks reach small handlers; those that start a run
 * pass a snapshot of the window to transport_, which answers through TransportChanged, TimeChanged
 * and ShowReport. The record's path, track files and quality live here, the state of a run in the
 * transport, and Contents puts both together for drawing. ui_ is filled by CreateControls and
 * emptied by Form_Unload, so the callbacks that draw test it first.
 */
#include "recorder/frmMain.h"

#include <QPushButton>
#include <QTimer>

#include "Program.h"
#include "common/Site.h"
#include "common/modExecute.h"
#include "common/modOPENFILE.h"
#include "online/frmMessage.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/Shell.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/Artwork.h"
#include "recorder/InstallFolder.h"
#include "recorder/NewRecord.h"
#include "recorder/Panels.h"
#include "recorder/QualityTable.h"
#include "processing/frmMixDown.h"
#include "processing/frmReverb.h"
#include "recorder/RecordInfo.h"
#include "recorder/TrackImport.h"
#include "recorder/frmMsg.h"
#include "recorder/frmNewProject.h"

namespace sonveld {

using namespace platform::toolkit;
using namespace std::string_literals;

namespace {

const QColor kPanelColour(143, 176, 143);
const QColor kButtonColour(224, 224, 224);

const char* const kNoRecordPath = "ファイルが開かれていません";
const char* const kEmptyTrack = "-Empty-";
// The place in this list is the mode number that Modes hands to the transport, so the order must
// follow kModePlay, kModeRecord and kModeMute.
const char* const kTrackModeTexts[] = {"再生", "録音", "消音"};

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

}  // namespace

// The transport only stores the reference to this form, which is still being built here; its calls
// back come later, when a run is asked for.
frmMain::frmMain(Program& program)
    : Form({"Sonveld", {408, 316}}),
      program_(program),
      transport_(std::make_unique<sonveld::Transport>(program.platform, static_cast<View&>(*this)))
{
    recordPath = kNoRecordPath;
    TrackFiles.fill(kEmptyTrack);
}

frmMain::~frmMain() = default;

frmMain::Ui& frmMain::Controls()
{
    // Goes first because ui_ is empty until CreateControls has run, and an empty pointer must not
    // be dereferenced.
    Load();
    return *ui_;
}

void frmMain::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setFont(FontOf("MS UI Gothic", 9));

    // Hidden: it holds the skin picture, which RedrawMain copies onto the form.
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
    // There is no run yet. Form_QueryUnload takes an enabled stop button as the sign of one.
    ui.cmdStop->setEnabled(false);
    ui.cmdMix = StandardButton(window, "ミックス", 140, 116, 48, 21);
    ui.cmdEffect = StandardButton(window, "エフェクト", 192, 116, 52, 21);
    ui.cmdVer = StandardButton(window, "ヘルプ", 248, 116, 48, 21);
    ui.cmbQuality = new ChoiceList(&window);
    ui.cmbQuality->setGeometry(300, 116, 85, 20);
    ui.picTrackInfo = new PictureBox(&window, QRect(8, 148, 392, 160), kPanelColour);
    ui.picTrackInfo->SetFont("MS UI Gothic", 9);

    const QFont pGothic = FontOf("ＭＳ Ｐゴシック", 9);
    for (int i = 0; i < kTrackCount; ++i) {
        auto* mode = new ChoiceList(ui.picTrackInfo);
        // The 40 pixels to a track match DrawTrackInfo: the third list (i = 2) sits at 90, inside
        // the row that starts at 80.
        mode->setGeometry(272, 10 + 40 * i, 61, 20);
        mode->setFont(pGothic);
        SetBackground(*mode, kPanelColour);
        ui.cmbTrackMode[i] = mode;
        ui.cmdImportWAV[i] = GraphicalButton(*ui.picTrackInfo, "Import", 332, 10 + 40 * i, 57, 20);
        ui.cmdImportWAV[i]->setFont(pGothic);
        // i is captured by value, as the loop variable is gone when a click comes.
        QObject::connect(ui.cmdImportWAV[i], &QPushButton::clicked, [this, i] { cmdImportWAV_Click(i); });
    }
    // The file panel's buttons lie over its right end.
    ui.Command2->raise();
    ui.Command1->raise();

    ui.Timer1 = new QTimer(&window);
    // About six ticks a second. The timer is not started here; TransportChanged starts it with a
    // run and stops it afterwards.
    ui.Timer1->setInterval(166);
    QObject::connect(ui.Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });

    const std::pair<QPushButton*, void (frmMain::*)()> clicks[] = {
        {ui.cmdConfig, &frmMain::cmdConfig_Click}, {ui.cmdVer, &frmMain::cmdVer_Click},
        {ui.Command1, &frmMain::Command1_Click},   {ui.Command2, &frmMain::Command2_Click},
        {ui.cmdMix, &frmMain::cmdMix_Click},       {ui.cmdEffect, &frmMain::cmdEffect_Click},
        {ui.cmdPlay, &frmMain::cmdPlay_Click},     {ui.cmdRec, &frmMain::cmdRec_Click},
        {ui.cmdStop, &frmMain::cmdStop_Click}};
    // The capture handler = handler is needed because C++ before C++20 cannot capture a structured
    // binding by its name.
    for (const auto& [button, handler] : clicks)
        QObject::connect(button, &QPushButton::clicked, [this, handler = handler] { (this->*handler)(); });
    QObject::connect(ui.cmbQuality, &ChoiceList::Click, [this](bool byUser) { cmbQuality_Click(byUser); });

    ui.picFileInfo->setFocusPolicy(Qt::TabFocus);
    ui.picTrackInfo->setFocusPolicy(Qt::TabFocus);
    std::vector<QWidget*> order{ui.cmdPlay, ui.cmdRec, ui.cmdStop, ui.picFileInfo, ui.picTrackInfo};
    // The mode lists go in backwards, from track 4 to track 1.
    order.insert(order.end(), ui.cmbTrackMode.rbegin(), ui.cmbTrackMode.rend());
    order.insert(order.end(), {ui.Command1, ui.Command2});
    order.insert(order.end(), ui.cmdImportWAV.begin(), ui.cmdImportWAV.end());
    order.insert(order.end(), {ui.cmbQuality, ui.cmdMix, ui.cmdVer, ui.cmdEffect, ui.cmdConfig});
    // setTabOrder links two widgets at a time, so the chain is built pair by pair from the front.
    for (size_t k = 1; k < order.size(); ++k)
        QWidget::setTabOrder(order[k - 1], order[k]);
    ui.cmdPlay->setFocus();
}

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
    const std::string stored = program_.platform.settings->GetSetting(kQualitySettingApp, kQualitySettingSection,
                                                                      kQualitySettingKey, "0");
    // The rows must be in the list before one is selected. A stored "7" picks no row of the table
    // and gives 0.
    ui_->cmbQuality->SetListIndex(QualitySettingIndex(stored));
    RedrawMain();
}

// The warning is modal, so Form_Load fills the lists only after the user has closed it.
void frmMain::InitRecorderState()
{
    recordPath = kNoRecordPath;
    TrackFiles.fill(kEmptyTrack);
    if (InstallFolderNeedsWarning(program_.platform.programFolder))
        ShowReport("警告", {"このフォルダではプログラムは正常に動作しない可能性があります。",
                            "C:\\sonveld\\などのフォルダにプログラムをインストールすることを", "推奨します。"});
}

// Ends a running play or recording while the controls still exist; for a recording the stop also
// saves the takes. The result is always true, so closing is not refused here.
bool frmMain::Form_QueryUnload()
{
    program_.platform.settings->SaveSetting(kQualitySettingApp, kQualitySettingSection, kQualitySettingKey,
                                            std::to_string(ui_->cmbQuality->ListIndex()));
    if (ui_->cmdStop->isEnabled())
        cmdStop_Click();
    return true;
}

// From here on TransportChanged and TimeChanged return at their first test.
void frmMain::Form_Unload() { ui_.reset(); }

// The line break goes in front, so the window must already hold the first line, which ShowReport
// sets.
void frmMain::AppendMessageLine(const std::string& line)
{
    frmMsg& msg = program_.Msg();
    msg.SetText(msg.Text() + "\r\n" + line);
}

// "Mmsys.cpl" gives the command line "rundll32.exe shell32.dll,Control_RunDLL Mmsys.cpl"; the box
// appears when it cannot be started.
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

PanelContents frmMain::Contents() const
{
    const Transport::State& run = transport_->state();
    // Filled by position, so the values must keep the field order of PanelContents.
    return {recordPath, TrackFiles, Modes(), run.TransportLamps, run.elapsedSeconds};
}

// Draws both panels from one snapshot and paints the skin on the form; the refreshes come last,
// when the pictures are finished. It needs the controls, so callers that may run without them test
// ui_ first.
void frmMain::RedrawMain()
{
    const PanelContents contents = Contents();
    sonveld::DrawFileInfo(*ui_->picFileInfo, contents);
    DrawTrackInfo(*ui_->picTrackInfo, contents);
    Surface().PaintPicture(ui_->picSkin->Image(), 0, 0);
    ui_->picFileInfo->Refresh();
    ui_->picTrackInfo->Refresh();
    Surface().Refresh();
}

void frmMain::DrawFileInfo() { sonveld::DrawFileInfo(*ui_->picFileInfo, Contents()); }

// ---- Record files

void frmMain::Command1_Click()
{
    // The s suffix keeps the zero characters inside the filter text; a plain literal would be cut
    // at the first one.
    const std::string path = ShowOpenDialog(*program_.platform.dialogs, 0,
                                            "Sonveld Record Info (*.snv)\0*.snv\0"s, "", "ファイルを開く");
    if (!path.empty()) {
        // A refused file leaves the record that was open as it is.
        const RecordRead read = ReadRecordFile(path);
        if (read.ok)
            TakeRecord(path, read.record);
        else
            ShowError(read.message);
    }
    RedrawMain();
}

void frmMain::TakeRecord(const std::string& snvPath, const RecordInfo& record)
{
    recordOpen = true;
    recordPath = snvPath;
    TrackFiles = record.trackFiles;
    for (auto* mode : ui_->cmbTrackMode)
        mode->SetListIndex(kModePlay);
    // Remembers what the file holds, for UpdateProject to go back to when a write fails.
    recordQuality_ = record.quality;
    ui_->cmbQuality->SetListIndex(record.quality);
}

void frmMain::Command2_Click() { program_.NewProject().Show(Modality::Modal); }

void frmMain::cmbQuality_Click(bool byUser)
{
    // The list tells of every pick, also of the entry it already showed; only a change counts.
    const int picked = ui_->cmbQuality->ListIndex();
    const bool changed = picked != qualityShown_;
    // Updated for selections made by the program as well, so that the next pick is compared with
    // what the list shows. Picking 3 while 3 is shown writes nothing.
    qualityShown_ = picked;
    if (byUser && changed && recordOpen)
        UpdateProject(recordPath, picked);
}

// Rewrites the whole record file to change its quality. If the file holds 2, the user picks 4 and
// the write fails, recordQuality_ is still 2 and the list goes back to it.
void frmMain::UpdateProject(const std::string& snvPath, const int& quality)
{
    recordOpen = true;
    ui_->cmbQuality->SetListIndex(quality);
    std::string message;
    if (WriteRecordFile(snvPath, {TrackFiles, quality}, &message)) {
        recordQuality_ = quality;
    } else {
        ShowError(message);
        ui_->cmbQuality->SetListIndex(recordQuality_);  // the list shows what the file holds
    }
    RedrawMain();
}

void frmMain::MakeNewProject(const std::string& snvPath, const int& quality)
{
    const NewRecord made = MakeRecordFiles(*program_.platform.mci, snvPath, quality);
    if (!made.made) {
        ShowError(made.message);  // the dialog stays
        return;
    }
    // The record counts as open even when some track files failed, because its own file was
    // written; those failures are told just before the report.
    TakeRecord(snvPath, made.record);
    program_.NewProject().Unload();
    if (!made.trackErrors.empty())
        ShowError(made.trackErrors);
    ShowReport("レコードファイルの新規作成", made.report);
    RedrawMain();
}

void frmMain::ShowError(const std::string& message)
{
    program_.platform.dialogs->MessageBox(message, platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

// ---- Track import

void frmMain::cmdImportWAV_Click(int index)
{
    ImportTrack(*program_.platform.dialogs, recordOpen, index, TrackFiles[index]);
    RedrawMain();
}

// ---- Track processing

bool frmMain::ProcessingMayStart()
{
    if (!recordOpen)
        program_.platform.dialogs->MessageBox("レコードが開かれていません", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, platform::kProgramTitle);
    return recordOpen;
}

void frmMain::cmdMix_Click()
{
    // LoadData is asked only with a record open, and the window appears only when LoadData accepts
    // the track files.
    if (ProcessingMayStart() && program_.MixDown().LoadData(TrackFiles))
        program_.MixDown().Show(Modality::Modal);
}

void frmMain::cmdEffect_Click()
{
    if (ProcessingMayStart() && program_.Reverb().LoadData(TrackFiles))
        program_.Reverb().Show(Modality::Modal);
}

// ---- Transport

TrackModes frmMain::Modes() const
{
    TrackModes modes{};
    for (int i = 0; i < kTrackCount; ++i)
        modes[i] = ui_->cmbTrackMode[i]->ListIndex();
    return modes;
}

// Taken at the moment of the click; the transport copies what the run needs into its own state.
TransportInput frmMain::RunInput() const { return {recordOpen, TrackFiles, Modes(), ui_->cmbQuality->ListIndex()}; }

void frmMain::cmdPlay_Click() { transport_->Play(RunInput()); }

void frmMain::cmdRec_Click() { transport_->Record(RunInput()); }

void frmMain::cmdStop_Click() { transport_->Stop(); }

void frmMain::Timer1_Timer() { transport_->Tick(); }

void frmMain::TransportChanged()
{
    if (!ui_)
        return;
    Ui& ui = *ui_;
    const bool running = transport_->Running();
    // The open record and its files must stay the same during a run, because EndRun saves to the
    // paths taken at the start.
    for (QWidget* control : std::initializer_list<QWidget*>{ui.cmdPlay, ui.cmdRec, ui.cmdMix, ui.cmdEffect, ui.Command1,
                                                            ui.Command2})
        control->setEnabled(!running);
    ui.cmdStop->setEnabled(running);
    for (int i = 0; i < kTrackCount; ++i) {
        // The transport may have changed the modes: Play turns record into play when it starts, a
        // recording does so when it ends. The lists must follow, as RunInput reads them for the
        // next run.
        ui.cmbTrackMode[i]->SetListIndex(transport_->state().modes[i]);
        ui.cmbTrackMode[i]->setEnabled(!running);
        ui.cmdImportWAV[i]->setEnabled(!running);
    }
    running ? ui.Timer1->start() : ui.Timer1->stop();
    // Comes last because Contents reads the modes back from the lists set above.
    RedrawMain();
}

void frmMain::TimeChanged()
{
    if (!ui_)
        return;
    // This runs at each tick, so only the file panel, which shows the time, is drawn and
    // refreshed.
    DrawFileInfo();
    ui_->picFileInfo->Refresh();
}

// The message window is shared with earlier reports, so SetText first replaces their text and
// AppendMessageLine then adds to it.
void frmMain::ShowReport(const std::string& firstLine, const std::vector<std::string>& lines)
{
    frmMsg& msg = program_.Msg();
    msg.SetText(firstLine);
    for (const std::string& line : lines)
        AppendMessageLine(line);
    msg.Show(Modality::Modal);
}

}  // namespace sonveld
