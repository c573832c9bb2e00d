/*
 * Lets the user pick a file and a sound quality for a new record and passes both to the main
 * window. Controls loads the window, which builds the widgets and then fills the quality list. The
 * chosen path lives only in the text of lblPath: cmdRef_Click writes it after its checks and
 * cmdOK_Click reads it back. The row number in the list is the quality handed on, so the list must
 * keep the order of QualityTable.
 */
#include "recorder/frmNewProject.h"

#include <QLabel>
#include <QPushButton>

#include "Program.h"
#include "common/modCMSave.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Frame.h"
#include "recorder/QualityTable.h"
#include "recorder/frmMain.h"

namespace sonveld {

using namespace platform::toolkit;
using namespace std::string_literals;

namespace {
// Counted in QString units (UTF-16), not in UTF-8 bytes: 255 passes, 256 is refused, and a kana
// counts as one.
constexpr int kLongestPath = 255;
}

frmNewProject::frmNewProject(Program& program) : Form(FormStyle{"新しいレコード", {480, 206}}.NotInTaskbar()), program_(program) {}

frmNewProject::~frmNewProject() = default;

frmNewProject::Ui& frmNewProject::Controls()
{
    // ui_ exists from CreateControls until Form_Unload, so the window has to be loaded before it
    // is dereferenced.
    Load();
    return *ui_;
}

void frmNewProject::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    ui.Label1 = new QLabel("レコード名", &window);
    ui.Label1->setGeometry(8, 8, 213, 17);
    ui.lblPath = new QLabel(&window);
    ui.lblPath->setGeometry(8, 24, 429, 21);
    ui.lblPath->setFrameShape(QFrame::Box);
    ui.lblPath->setTextFormat(Qt::PlainText);
    ui.cmdRef = new QPushButton("...", &window);
    ui.cmdRef->setGeometry(440, 24, 29, 21);
    ui.Frame1 = new Frame("音質", &window);
    ui.Frame1->setGeometry(8, 56, 465, 97);
    ui.lstQuality = new ListBox(ui.Frame1);
    ui.lstQuality->setGeometry(12, 20, 441, 64);
    ui.cmdOK = new QPushButton("OK", &window);
    ui.cmdOK->setGeometry(143, 168, 93, 25);
    SetDefaultButton(*ui.cmdOK);
    ui.cmdCancel = new QPushButton("キャンセル", &window);
    ui.cmdCancel->setGeometry(244, 168, 93, 25);

    QObject::connect(ui.cmdRef, &QPushButton::clicked, [this] { cmdRef_Click(); });
    QObject::connect(ui.cmdOK, &QPushButton::clicked, [this] { cmdOK_Click(); });
    QObject::connect(ui.cmdCancel, &QPushButton::clicked, [this] { Unload(); });

    QWidget::setTabOrder(ui.cmdRef, ui.cmdCancel);
    QWidget::setTabOrder(ui.cmdCancel, ui.lstQuality);
    QWidget::setTabOrder(ui.lstQuality, ui.cmdOK);
    ui.cmdRef->setFocus();
}

void frmNewProject::Form_Load()
{
    ui_->lstQuality->clear();
    for (const Quality& row : QualityTable)
        ui_->lstQuality->addItem(QString::fromUtf8(row.dialogText));
    ui_->lstQuality->SetListIndex(0);
}

// The widgets belong to their Qt parents; this drops only the pointers to them.
void frmNewProject::Form_Unload() { ui_.reset(); }

void frmNewProject::cmdRef_Click()
{
    platform::Dialogs& dialogs = *program_.platform.dialogs;
    // The s suffix keeps the NUL between description and pattern; as a plain literal the string
    // would end there and lose *.snv.
    const std::string path =
        ShowSaveDialog(dialogs, 0, "レコードファイル(*.snv)\0*.snv"s, "", "ファイルを名前を付けて保存する");
    // An empty path leaves the earlier choice in the label.
    if (path.empty())
        return;
    const QString shown = QString::fromStdString(path);
    if (shown.size() > kLongestPath) {
        dialogs.MessageBox("ファイル名が長すぎます。\r\nファイルパスが長い場合には、違うフォルダを選んでください。",
                           platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
        return;
    }
    ui_->lblPath->setText(shown);
}

void frmNewProject::cmdOK_Click()
{
    const std::string path = ui_->lblPath->text().toStdString();
    if (path.empty()) {
        program_.platform.dialogs->MessageBox("レコードファイル名を選んでください", platform::MsgButtons::OK,
                                              platform::MsgIcon::None, "");
        return;
    }
    program_.Main().MakeNewProject(path, ui_->lstQuality->ListIndex());
}

}  // namespace sonveld
