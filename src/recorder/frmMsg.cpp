/*
 * Keeps a label and its OK button alive between load and unload. Reading or setting the text goes
 * through Controls, which loads the window first, so callers can set a message before they show
 * it. OK unloads the window, which drops the pointers in ui_.
 */
#include "recorder/frmMsg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/toolkit/Controls.h"

namespace sonveld {

using namespace platform::toolkit;

frmMsg::frmMsg(Program&) : Form({"Sonveld", {313, 162}, FormStyle::Frame::ToolWindow}) {}

void frmMsg::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    const QFont font = FontOf("MS UI Gothic", 9);

    ui_->lblMsg = new QLabel("Label1", &window);
    ui_->lblMsg->setGeometry(4, 4, 305, 121);
    ui_->lblMsg->setFrameShape(QFrame::Box);
    ui_->lblMsg->setLineWidth(1);
    ui_->lblMsg->setFont(font);
    ui_->lblMsg->setTextFormat(Qt::PlainText);
    ui_->lblMsg->setWordWrap(true);
    ui_->lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ui_->Command1 = new QPushButton("OK", &window);
    ui_->Command1->setGeometry(112, 132, 89, 25);
    ui_->Command1->setFont(font);
    SetDefaultButton(*ui_->Command1);
    ui_->Command1->setFocus();
    QObject::connect(ui_->Command1, &QPushButton::clicked, [this] { Unload(); });
}

void frmMsg::Form_Unload() { ui_.reset(); }

frmMsg::Ui& frmMsg::Controls()
{
    Load();
    return *ui_;
}

// The label holds bare LF, so "a\r\nb" set by a caller is kept as "a\nb" and comes back as
// "a\r\nb".
std::string frmMsg::Text() { return Controls().lblMsg->text().replace("\n", "\r\n").toStdString(); }

void frmMsg::SetText(const std::string& text)
{
    Controls().lblMsg->setText(QString::fromStdString(text).replace("\r\n", "\n"));
}

}  // namespace sonveld
