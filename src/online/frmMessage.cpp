/*
 * Decides whether the survey notice is due, shows it as a modal form and takes the keyword that
 * silences it. SurveyCheck is the way in: it looks at the clock and the stored keyword before it
 * asks for the form. CreateControls lays out the texts and fills ui_, Form_Load paints the surface
 * behind them, and the close button leads to cmdClose_Click, which may store a keyword and then
 * unloads the form.
 */
#include "online/frmMessage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Program.h"
#include "online/Survey.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/Artwork.h"

namespace sonveld {

using namespace platform::toolkit;

namespace {

const QColor kDarkRed(128, 0, 0);
const char* const kPGothic = "ＭＳ Ｐゴシック";

// The label belongs to parent, which deletes it; callers keep a plain pointer. The plain text
// format keeps Qt from reading the text as markup.
QLabel* CentredLabel(QWidget& parent, const char* text, const QRect& place, const QColor& colour, const QFont& font)
{
    auto* label = new QLabel(QString::fromUtf8(text), &parent);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

frmMessage::frmMessage(Program& program)
    : Form({"INFORMATION", {600, 400}, FormStyle::Frame::Fixed, Qt::white}), program_(program)
{
}

frmMessage::~frmMessage() = default;

// ui_ is empty before CreateControls and after Form_Unload, so the form is loaded before the
// pointer is followed.
frmMessage::Ui& frmMessage::Controls()
{
    Load();
    return *ui_;
}

void frmMessage::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    Ui& ui = *ui_;
    window.setWindowIcon(InformationIcon());
    window.setFont(FontOf("MS UI Gothic", 9));
    const QFont pGothic = FontOf(kPGothic, 9);

    ui.lblTitle = CentredLabel(window, "アンケートご協力のお願い", {0, 60, 601, 29}, kDarkRed, FontOf("MS UI Gothic", 18));
    ui.lblComment1 = CentredLabel(window, "(実施期間　第三回：4/26～5/31)", {0, 92, 601, 17}, kDarkRed,
                                  FontOf("MS UI Gothic", 11.25));
    ui.Label1[0] = CentredLabel(window, "Qelvar6 Softwareのソフトをご利用いただき、ありがとうございます。",
                                {104, 128, 429, 13}, kDarkRed, pGothic);
    ui.Label1[1] = CentredLabel(window, "現在Qelvar6 Softwareでは、アンケートを行っております。", {104, 144, 429, 13},
                                kDarkRed, pGothic);
    ui.Label1[2] = CentredLabel(window, "まことにお手数ではありますが、ご協力いただける方は", {104, 160, 429, 13},
                                kDarkRed, pGothic);
    // An edit field rather than a label lets the user select and copy the address.
    ui.Text1 = new QLineEdit(SurveyPageUrl, &window);
    ui.Text1->setGeometry(104, 176, 429, 21);
    ui.Text1->setAlignment(Qt::AlignHCenter);
    ui.Text1->setFont(pGothic);
    ui.Label1[3] = CentredLabel(window, "より、アンケートに答えていただけると幸いです。", {104, 200, 429, 13}, kDarkRed,
                                pGothic);
    ui.Label2 = CentredLabel(window,
                             "勿論アンケートに答えなくてもソフトを無料で使用することはできますが、アンケートに一度お答えい"
                             "ただくと、実施期間中にこちらのメッセージは表示されなくなります。",
                             {104, 232, 429, 25}, kDarkRed, pGothic);
    // The text is too long for one row of 429 pixels, so it wraps into a height of 25, where the
    // one-row labels have 13.
    ui.Label2->setWordWrap(true);
    ui.Label3 = CentredLabel(window, "なお、このメッセージはアンケート実施期間の間だけ表示されます。", {104, 288, 429, 13},
                             Qt::white, pGothic);
    // White text on the white form would not be seen without this red ground.
    SetBackground(*ui.Label3, QColor(255, 0, 0));
    ui.Label1[4] = CentredLabel(window,
                                "利用者の方の個人情報をインターネットを通じて送信したりすることは一切ありませんのでご安心くだ"
                                "さい。",
                                {4, 308, 601, 13}, QColor(0, 0, 255), pGothic);

    ui.chkKey = new QCheckBox("今後この画面を表示しない", &window);
    ui.chkKey->setGeometry(332, 344, 153, 17);
    SetBackground(*ui.chkKey, Qt::white);

    ui.cmdClose = new QPushButton("閉じる", &window);
    ui.cmdClose->setGeometry(496, 340, 97, 25);
    ui.cmdClose->setFont(pGothic);
    SetDefaultButton(*ui.cmdClose);
    QObject::connect(ui.cmdClose, &QPushButton::clicked, [this] { cmdClose_Click(); });

    // chkKey was created before cmdClose, so without these calls Tab would reach the check box
    // first.
    QWidget::setTabOrder(ui.Text1, ui.cmdClose);
    QWidget::setTabOrder(ui.cmdClose, ui.chkKey);
    ui.Text1->setFocus();
}

void frmMessage::Form_Load()
{
    // The strokes come first, or they would run across the title.
    DrawNoiseBackground();
    DrawInformationTitle();
}

void frmMessage::Form_Unload() { ui_.reset(); }

void frmMessage::DrawNoiseBackground()
{
    // Seeded from the clock and from the last pattern, so that every showing draws a new one.
    const platform::LocalDateTime now = program_.platform.clock->Now();
    // random_() is called on the old state before seed() replaces it. In a new process that state
    // is the generator's fixed default, so on the first showing only the clock makes the pattern
    // differ.
    std::seed_seq seed{static_cast<unsigned>(now.year),   static_cast<unsigned>(now.month),
                       static_cast<unsigned>(now.day),    static_cast<unsigned>(now.hour),
                       static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second),
                       static_cast<unsigned>(now.millisecond), static_cast<unsigned>(random_())};
    random_.seed(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    PictureBox& surface = Surface();
    for (const NoiseStroke& s : NoiseStrokes([&] { return unit(random_); }))
        surface.Line(s.x0, s.y, s.x1, s.y, QColor(s.red, s.green, s.blue));
}

void frmMessage::DrawInformationTitle()
{
    // Drawn twice for a shadow: black at (8, 2), then white at (6, 0). The white copy must come
    // second to lie on top.
    PictureBox& surface = Surface();
    surface.SetFont("Times New Roman", 20, true, true);
    const QString title = "Qelvar6 Information";
    surface.ForeColor = Qt::black;
    surface.CurrentX = 8;
    surface.CurrentY = 2;
    surface.Print(title);
    surface.ForeColor = Qt::white;
    surface.CurrentX = 6;
    surface.CurrentY = 0;
    surface.Print(title);
}

void frmMessage::cmdClose_Click()
{
    platform::Platform& p = program_.platform;
    // Without the tick the form just closes and stores nothing, so the notice returns at the next
    // SurveyCheck in the period.
    if (ui_->chkKey->isChecked()) {
        const std::string text =
            p.dialogs->InputBox("アンケート終了後に表示されたキーワードを入力してください。", platform::kProgramTitle, "");
        if (SurveyKeyAccepted(text, p.clock->Now())) {
            p.settings->SaveSetting(kSurveyKeyApp, kSurveyKeySection, kSurveyKeyKey, text);
            p.dialogs->MessageBox("正常に入力されました。\r\n次回のアンケート実施時までメッセージは表示されません。\r\n"
                                  "ご協力ありがとうございました！",
                                  platform::MsgButtons::OK, platform::MsgIcon::None, platform::kProgramTitle);
        } else {
            p.dialogs->MessageBox("キーワードがあっていないようです。\r\nもう一度お確かめ下さい。", platform::MsgButtons::OK,
                                  platform::MsgIcon::Critical, platform::kProgramTitle);
        }
    }
    // Reached after a wrong keyword too: there is no second try in this showing. Form_Unload drops
    // ui_, so no control may be used after this call.
    Unload();
}

void SurveyCheck(Program& program)
{
    platform::Platform& p = program.platform;
    if (!InSurveyPeriod(p.clock->Now()))
        return;
    // The match is exact: any stored text other than the present SurveyKeyword leaves the notice
    // on.
    if (p.settings->GetSetting(kSurveyKeyApp, kSurveyKeySection, kSurveyKeyKey, "") != SurveyKeyword)
        program.Message().Show(Form::Modality::Modal);
}

}  // namespace sonveld
