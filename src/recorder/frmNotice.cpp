/*
 * Builds the start-up window and leads from it to the recorder. Loading it also runs the update
 * schedule; the agreeing button then unloads the notice and shows the main window. The GO button
 * hands a fixed address to the shell and leaves the notice open.
 */
#include "recorder/frmNotice.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "Program.h"
#include "common/Site.h"
#include "common/modExecute.h"
#include "online/frmUpdate.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Frame.h"
#include "recorder/Artwork.h"
#include "recorder/frmMain.h"

namespace sonveld {

using namespace platform::toolkit;

namespace {

// The last words lead up to an address: CreateControls appends CodecSiteUrl in brackets to finish
// the sentence.
const char* const kDisclaimer =
    "SonveldはPC上で動作するMTRです。プログラムの特性上、使い方を誤ると、折角録音したデータを上書きしてしまったり"
    "消してしまう場合があります。そのため、必ずMTRの原理を理解した上でご利用ください。あらゆる理由で録音したデータが"
    "消えてしまっても、こちら側は一切責任をとれません。音声圧縮技術にはOggVorbisの技術を利用しています。詳しくは";

// The label takes the image's own size, so the picture is neither scaled nor cut; the parent owns
// the label.
QLabel* Picture(QWidget& parent, const QImage& image, int x, int y)
{
    auto* label = new QLabel(&parent);
    label->setPixmap(QPixmap::fromImage(image));
    label->setGeometry(x, y, image.width(), image.height());
    return label;
}

}  // namespace

frmNotice::frmNotice(Program& program) : Form({"Sonveld", {618, 359}, FormStyle::Frame::Fixed, Qt::white}), program_(program) {}

void frmNotice::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    const QFont gothic = FontOf("MS UI Gothic", 9);

    ui_->Image1 = Picture(window, LogoPicture(), 8, 8);
    ui_->Image2 = Picture(window, ConsolePicture(), 56, 112);

    ui_->Label2 = new QLabel(QString::fromUtf8(kDisclaimer) + "(" + CodecSiteUrl + ")", &window);
    ui_->Label2->setGeometry(248, 8, 357, 229);
    ui_->Label2->setFrameShape(QFrame::Box);
    ui_->Label2->setTextFormat(Qt::PlainText);
    ui_->Label2->setWordWrap(true);
    ui_->Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui_->Label2->setFont(gothic);
    SetBackground(*ui_->Label2, Qt::white);

    ui_->Command1 = new QPushButton("上記内容に同意して、Sonveldを起動する", &window);
    ui_->Command1->setGeometry(244, 248, 365, 29);
    ui_->Command1->setFont(gothic);
    SetDefaultButton(*ui_->Command1);
    QObject::connect(ui_->Command1, &QPushButton::clicked, [this] { Command1_Click(); });

    auto* line1 = new QFrame(&window);
    // A frame one pixel high serves as the dividing line; at 621 it spans the whole 618 wide
    // window.
    line1->setGeometry(0, 284, 621, 1);
    SetBackground(*line1, Qt::black);

    ui_->Label1 = new QLabel("ユーザー交流掲示板・ユーザーマニュアル・最新版ダウンロードはこちらから！", &window);
    ui_->Label1->setGeometry(8, 288, 493, 17);

    auto* frame1 = new Frame(SiteName, &window);
    frame1->setGeometry(8, 308, 601, 45);
    SetBackground(*frame1, Qt::white);

    // Coordinates inside frame1 count from its corner: (8, 16) here is (16, 324) in the window.
    ui_->Text1 = new QLineEdit(HomePageUrl, frame1);
    ui_->Text1->setGeometry(8, 16, 513, 21);

    ui_->cmdGO = new QPushButton("GO", frame1);
    ui_->cmdGO->setGeometry(528, 16, 57, 21);
    QObject::connect(ui_->cmdGO, &QPushButton::clicked, [this] { cmdGO_Click(); });

    QWidget::setTabOrder(ui_->Command1, ui_->Text1);
    QWidget::setTabOrder(ui_->Text1, ui_->cmdGO);
    ui_->Command1->setFocus();
}

void frmNotice::Form_Load()
{
    // The update schedule runs here, before the notice is first shown.
    UpdateSchedule(program_);
}

// Only the pointers go; the widgets belong to their Qt parents.
void frmNotice::Form_Unload() { ui_.reset(); }

frmNotice::Ui& frmNotice::Controls()
{
    Load();
    return *ui_;
}

void frmNotice::Command1_Click()
{
    // Unloading runs Form_Unload, which empties ui_, so nothing after this line may touch the
    // controls.
    Unload();
    program_.Main().Show();
}

// The built-in address, whatever the user typed into the text box.
void frmNotice::cmdGO_Click() { ShellOpen(*program_.platform.shell, HomePageUrl); }

}  // namespace sonveld
