#include "recorder/frmMain.h"

#include <QPushButton>
#include <QTimer>

#include "Program.h"
#include "common/Site.h"
#include "common/modExecute.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/Shell.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/Artwork.h"
#include "recorder/ElapsedTime.h"
#include "recorder/InstallFolder.h"
#include "recorder/QualityTable.h"
#include "recorder/frmMsg.h"

namespace sonveld {

using namespace platform::toolkit;

namespace {

const QColor kPanelColour(143, 176, 143);
const QColor kButtonColour(224, 224, 224);
const QColor kDarkLamp(105, 132, 105);
const QColor kLampCaption(142, 176, 143);

const char* const kNoRecordPath = "ファイルが開かれていません";
const char* const kEmptyTrack = "-Empty-";
const char* const kTrackModeTexts[] = {"再生", "録音", "消音"};

// The stored quality choice.
const char* const kQualityApp = "Sonveld";
const char* const kQualitySection = "sound";
const char* const kQualityKey = "quality";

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

// The stored index, when it is one the quality list can show; 0 otherwise.
int StoredQualityIndex(const std::string& text)
{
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

frmMain::frmMain(Program& program) : Form({"Sonveld", {408, 316}}), program_(program)
{
    recordPath = kNoRecordPath;
    TrackFiles.fill(kEmptyTrack);
    TransportLamps = {false, false, true};
}

frmMain::~frmMain() = default;

frmMain::Ui& frmMain::Controls()
{
    Load();
    return *ui_;
}

void frmMain::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setFont(FontOf("MS UI Gothic", 9));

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
        mode->setGeometry(272, 10 + 40 * i, 61, 20);
        mode->setFont(pGothic);
        SetBackground(*mode, kPanelColour);
        ui.cmbTrackMode[i] = mode;
        ui.cmdImportWAV[i] = GraphicalButton(*ui.picTrackInfo, "Import", 332, 10 + 40 * i, 57, 20);
        ui.cmdImportWAV[i]->setFont(pGothic);
        QObject::connect(ui.cmdImportWAV[i], &QPushButton::clicked, [this, i] { cmdImportWAV_Click(i); });
    }
    // The file panel's buttons lie over its right end.
    ui.Command2->raise();
    ui.Command1->raise();

    ui.Timer1 = new QTimer(&window);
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

void frmMain::Form_Load()
{
    // The survey check runs here, first of all.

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
        frmMsg& msg = program_.Msg();
        msg.SetText("警告");
        AppendMessageLine("このフォルダではプログラムは正常に動作しない可能性があります。");
        AppendMessageLine("C:\\sonveld\\などのフォルダにプログラムをインストールすることを");
        AppendMessageLine("推奨します。");
        msg.Show(Modality::Modal);
    }
}

bool frmMain::Form_QueryUnload()
{
    program_.platform.settings->SaveSetting(kQualityApp, kQualitySection, kQualityKey,
                                            std::to_string(ui_->cmbQuality->ListIndex()));
    if (ui_->cmdStop->isEnabled())
        cmdStop_Click();
    return true;
}

void frmMain::Form_Unload() { ui_.reset(); }

void frmMain::AppendMessageLine(const std::string& line)
{
    frmMsg& msg = program_.Msg();
    msg.SetText(msg.Text() + "\r\n" + line);
}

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
        const int w1 = panel.TextWidth("Track 1");
        int linesFrom = w1 + 4;
        if (ui_->cmbTrackMode[i]->ListIndex() == kModeRecord) {
            const int w2 = panel.TextWidth("Track 1(REC)");
            panel.FillBox(0, b + 2, w2 + 4, b + 16, panel.BackColor);
            panel.CurrentX = 2;
            panel.CurrentY = b + 2;
            panel.Print(title + "(REC)");
            linesFrom = w2 + 4;
        }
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

    Surface().PaintPicture(ui_->picSkin->Image(), 0, 0);
    ui_->picFileInfo->Refresh();
    panel.Refresh();
    Surface().Refresh();
}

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
    panel.ForeColor = Qt::black;
    panel.CurrentX = 32;
    panel.CurrentY = 48;
    panel.Print(QString::fromStdString(ElapsedTimeText(elapsedSeconds)));
}

void frmMain::DrawLamp(int x, int y, const QString& caption, int lamp)
{
    PictureBox& panel = *ui_->picFileInfo;
    panel.FillBox(x, y, x + 128, y + 14, TransportLamps[lamp] ? QColor(Qt::black) : kDarkLamp);
    panel.ForeColor = kLampCaption;
    panel.SetFontSize(9);
    const int w = panel.TextWidth(caption);
    panel.CurrentX = x + 64 - w / 2;
    panel.CurrentY = y;
    panel.Print(caption);
}

// ---- Record files

void frmMain::Command1_Click() {}
void frmMain::Command2_Click() {}
void frmMain::cmbQuality_Click(bool) {}
void frmMain::UpdateProject(const std::string&, const int&) {}
void frmMain::MakeNewProject(const std::string&, const int&) {}

// ---- Track import

void frmMain::cmdImportWAV_Click(int) {}

// ---- Track processing

void frmMain::cmdMix_Click() {}
void frmMain::cmdEffect_Click() {}

// ---- Transport

void frmMain::cmdPlay_Click() {}
void frmMain::cmdRec_Click() {}
void frmMain::cmdStop_Click() {}
void frmMain::Timer1_Timer() {}

}  // namespace sonveld
