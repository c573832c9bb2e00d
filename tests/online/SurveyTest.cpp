/*
 * Checks the survey notice in two parts. The SurveyRules tests call plain functions with fixed
 * dates, texts and numbers and need no window. The SurveyNotice tests run a Program on fake
 * settings, dialogs and clock: a test sets the date and the stored keyword, shows a form and reads
 * the result back from the same fakes. A timer in the fixture closes a modal notice, since the
 * call that shows it does not return while the notice is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <deque>

#include "Program.h"
#include "online/Survey.h"
#include "online/frmMessage.h"
#include "platform/toolkit/PictureBox.h"
#include "recorder/frmMain.h"
#include "support/Fakes.h"

namespace {

using platform::LocalDateTime;
using platform::MsgIcon;
using sonveld::frmMessage;
using testing_support::TestPlatform;

LocalDateTime Day(int year, int month, int day) { return LocalDateTime{year, month, day, 10, 0, 0, 0}; }

// The dates sit on both sides of each edge, such as 31 March against 1 April and 31 May against 1
// June. The last two rows fall in April and May of other years, so the period depends on the year,
// while the key below does not.
TEST(SurveyRules, ThePeriodIsAprilAndMay2005AndTheKeyCountsInMayAndJune)
{
    const std::pair<LocalDateTime, bool> period[] = {
        {Day(2005, 3, 31), false}, {Day(2005, 4, 1), true},  {Day(2005, 5, 31), true},
        {Day(2005, 6, 1), false},  {Day(2006, 4, 15), false}, {Day(2004, 5, 10), false},
    };
    for (const auto& [when, shown] : period)
        EXPECT_EQ(sonveld::InSurveyPeriod(when), shown) << when.year << "-" << when.month << "-" << when.day;

    EXPECT_FALSE(sonveld::SurveyKeyAccepted("vum", Day(2005, 4, 30)));
    EXPECT_TRUE(sonveld::SurveyKeyAccepted("vum", Day(2005, 5, 1)));
    EXPECT_TRUE(sonveld::SurveyKeyAccepted("vum", Day(2009, 6, 30)));  // the year is not looked at
    EXPECT_FALSE(sonveld::SurveyKeyAccepted("vum", Day(2005, 7, 1)));
    // The keyword must match whole and in lower case: one capital or a trailing blank is refused
    // on a day when "vum" itself is accepted.
    for (const char* other : {"VUM", "Vum", "vum ", ""})
        EXPECT_FALSE(sonveld::SurveyKeyAccepted(other, Day(2005, 5, 10))) << "'" << other << "'";
}

TEST(SurveyRules, StrokesCoverEveryRowOfTheBandsInTheirShades)
{
    // A fixed stream: stroke lengths 0.25, 0.5 and 0.4 of the width (the last reaches the end),
    // shades from 0.9 and 0.7 that hit the halves c = 131 (h 65.5) and c = 133 (h 66.5).
    std::deque<double> script;
    // Each stroke takes two numbers, first its length as a part of the width and then its shade.
    // Three strokes fill a row, so the six numbers run out exactly at the row's end and every row
    // gets the same pattern. Drawing one number more or fewer would shift all later rows.
    const auto random = [&script] {
        if (script.empty())
            script = {0.25, 0.9, 0.5, 0.7, 0.4, 0.0};
        const double value = script.front();
        script.pop_front();
        return value;
    };
    const auto strokes = sonveld::NoiseStrokes(random);

    // Strokes are grouped by y and stay in drawing order, so a row drawn twice holds both passes
    // one after the other.
    std::map<int, std::vector<sonveld::NoiseStroke>> rows;
    for (const auto& s : strokes)
        rows[s.y].push_back(s);
    ASSERT_EQ(rows.size(), 401u);  // rows 0 to 400
    EXPECT_EQ(rows.begin()->first, 0);
    EXPECT_EQ(rows.rbegin()->first, 400);
    EXPECT_EQ(rows[368].size(), 6u) << "drawn by the middle band and again by the bottom band";
    EXPECT_EQ(rows[368].back().red, 240);

    const auto& top = rows[0];
    ASSERT_EQ(top.size(), 3u);
    // The width is 600: the first stroke ends at 0.25 * 600 = 150, the second at 150 + 300 = 450,
    // and the third would end at 690 and is cut to 600. Red is 240 - 10 * 0.9 = 231, then 240 - 7
    // = 233. Green is 65.5 and then 66.5, and both come to 66, so halves go to the even number.
    EXPECT_EQ(std::make_tuple(top[0].x0, top[0].x1, top[0].red, top[0].green, top[0].blue), std::make_tuple(0, 150, 231, 66, 66));
    EXPECT_EQ(std::make_tuple(top[1].x0, top[1].x1, top[1].red, top[1].green, top[1].blue), std::make_tuple(150, 450, 233, 66, 66));
    EXPECT_EQ(std::make_tuple(top[2].x0, top[2].x1, top[2].red, top[2].green), std::make_tuple(450, 600, 240, 70));
    const auto& middle = rows[100];
    // Shade 0.9 in the grey band gives 231 for all three colours.
    EXPECT_EQ(std::make_tuple(middle[0].red, middle[0].green, middle[0].blue), std::make_tuple(231, 231, 231));
    for (const auto& [y, row] : rows) {
        EXPECT_EQ(row.front().x0, 0) << y;
        EXPECT_EQ(row.back().x1, 600) << y;
        for (size_t k = 1; k < row.size(); ++k) {
            // A later stroke that starts at 0 opens the second pass over row 368 and has no left
            // neighbour. Every other stroke must begin where the one before it ended, with no gap
            // and no overlap.
            if (row[k].x0 != 0) {
                EXPECT_EQ(row[k].x0, row[k - 1].x1) << y;
            }
        }
    }
}

// Builds the program on the fakes and watches for modal windows. The order of the members matters:
// program is built from fakes, and watch stands last so that it is destroyed before the program
// and the list its handler uses.
struct SurveyNotice : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    std::vector<QString> modalTitles;  // each modal window that showed, closed at once
    QTimer watch;

    void SetUp() override
    {
        fakes.clock.now = Day(2005, 5, 10);
        watch.setInterval(10);
        // Fires every 10 ms, also inside the modal window's own event loop. Without the close
        // here, Show() in StartMain would wait for a user.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                modalTitles.push_back(modal->windowTitle());
                EXPECT_FALSE(program.Main().Window().isVisible()) << "the notice comes before the main window";
                modal->close();
            }
        });
        watch.start();
    }
    void StoreKey(const std::string& text) { fakes.settings->SaveSetting("QV6", "ENQ", "7", text); }
    // The default "(none)" tells a key that was never written from one stored as an empty text.
    std::string StoredKey() { return fakes.settings->GetSetting("QV6", "ENQ", "7", "(none)"); }
    // Goes through one start of the main window and unloads it again, so that the next call begins
    // afresh. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void StartMain()
    {
        modalTitles.clear();
        program.Main().Show();
        ASSERT_TRUE(program.Main().Window().isVisible());
        program.Main().UnloadAtOnce();
    }
};

TEST_F(SurveyNotice, ShowsBeforeTheMainWindowUntilTheKeywordIsStored)
{
    StartMain();
    EXPECT_EQ(modalTitles, std::vector<QString>{"INFORMATION"});
    StoreKey("VUM");
    StartMain();
    EXPECT_EQ(modalTitles, std::vector<QString>{"INFORMATION"}) << "letter case counts";
    StoreKey("vum");
    StartMain();
    EXPECT_TRUE(modalTitles.empty());
    // The key is emptied as well, so the date alone must keep the notice away; "vum" would still
    // count in June.
    fakes.clock.now = Day(2005, 6, 1);
    StoreKey("");
    StartMain();
    EXPECT_TRUE(modalTitles.empty()) << "outside the period";
}

TEST_F(SurveyNotice, TheWindowLooksAsDesigned)
{
    auto& ui = program.Message().Controls();
    QWidget& window = program.Message().Window();
    EXPECT_EQ(window.windowTitle(), "INFORMATION");
    EXPECT_EQ(window.size(), QSize(600, 400));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(ui.lblTitle->text(), "アンケートご協力のお願い");
    EXPECT_EQ(ui.lblTitle->geometry(), QRect(0, 60, 601, 29));
    EXPECT_EQ(ui.lblTitle->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(ui.lblTitle->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(ui.Label1[4]->geometry(), QRect(4, 308, 601, 13));
    EXPECT_EQ(ui.Label1[4]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(ui.Label3->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(ui.Label3->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(ui.Label3->autoFillBackground());
    EXPECT_FALSE(ui.Label2->autoFillBackground()) << "the strokes show through";
    EXPECT_EQ(ui.Text1->text().toStdString(), sonveld::SurveyPageUrl);
    EXPECT_EQ(ui.chkKey->text(), "今後この画面を表示しない");
    EXPECT_FALSE(ui.chkKey->isChecked());
    EXPECT_EQ(ui.cmdClose->geometry(), QRect(496, 340, 97, 25));
    EXPECT_TRUE(ui.cmdClose->isDefault());
    // Follows Qt's focus chain, which is a ring, and skips widgets that the Tab key does not stop
    // at, such as labels. The three checks below close the circle from the text to the button, the
    // check box and back.
    const auto nextTabStop = [](QWidget* from) {
        QWidget* next = from->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    };
    EXPECT_EQ(nextTabStop(ui.Text1), ui.cmdClose);
    EXPECT_EQ(nextTabStop(ui.cmdClose), ui.chkKey);
    EXPECT_EQ(nextTabStop(ui.chkKey), ui.Text1);
}

TEST_F(SurveyNotice, EachShowingDrawsNewStrokesUnderTheShadowedTitle)
{
    // The fake clock stands still between the two pictures, so a pattern seeded from the time
    // alone would come out the same twice. The unload makes the second picture a newly drawn one.
    const QImage first = program.Message().Surface().Image();
    program.Message().UnloadAtOnce();
    const QImage second = program.Message().Surface().Image();
    EXPECT_NE(first, second) << "the same clock, yet a new pattern";

    for (const QImage& image : {first, second}) {
        // This point lies to the right of the title, in the reddish band. Shades between 0 and 1
        // keep red within 230 to 240 and green and blue within 65 to 70.
        const QColor topRight = image.pixelColor(590, 10);
        EXPECT_GE(topRight.red(), 230);
        EXPECT_LE(topRight.red(), 240);
        EXPECT_GE(topRight.green(), 65);
        EXPECT_LE(topRight.green(), 70);
        EXPECT_EQ(topRight.green(), topRight.blue());
        const QColor middle = image.pixelColor(20, 200);
        EXPECT_GE(middle.red(), 230);
        EXPECT_EQ(middle.red(), middle.green());
        EXPECT_EQ(image.pixelColor(20, 368).green(), image.pixelColor(20, 368).blue());
        EXPECT_LT(image.pixelColor(20, 368).green(), 71) << "row 368 ends reddish";

        // The white title and its black shadow: white occurs nowhere in the strokes.
        int white = 0, black = 0, whiteOverBlack = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 320; ++x) {
                const QColor c = image.pixelColor(x, y);
                white += c == Qt::white;
                black += c == Qt::black;
                // Counts white points with a black one two pixels to the right and below, which is
                // where the shadow shows. The bound on x keeps the second point inside the scanned
                // area.
                whiteOverBlack += c == Qt::white && x + 2 < 320 && image.pixelColor(x + 2, y + 2) == Qt::black;
            }
        EXPECT_GT(white, 100);
        EXPECT_GT(black, 20);
        EXPECT_GT(whiteOverBlack, 0);
    }
}

TEST_F(SurveyNotice, TheCloseButtonTakesTheKeywordOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        bool ticked;
        std::string typed;
        LocalDateTime clickedOn;
        bool stored;
    };
    // The date of the click decides, not the date of the showing: the right keyword is refused on
    // 20 April, though the notice already appears then, and still taken on 1 June, when it no
    // longer does.
    const Case cases[] = {
        {"not ticked", false, "vum", Day(2005, 5, 10), false},
        {"right keyword in April", true, "vum", Day(2005, 4, 20), false},
        {"right keyword in May", true, "vum", Day(2005, 5, 10), true},
        {"closed after midnight of 31 May", true, "vum", Day(2005, 6, 1), true},
        {"other letter case", true, "Vum", Day(2005, 5, 10), false},
        {"cancelled", true, "", Day(2005, 5, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty key and empty records, so a refused keyword must leave ""
        // behind and the box counts belong to this case alone.
        StoreKey("");
        fakes.dialogs.boxes.clear();
        fakes.dialogs.inputPrompts.clear();
        fakes.dialogs.inputAnswers = {c.typed};
        fakes.clock.now = c.clickedOn;
        program.Message().Show();
        program.Message().Controls().chkKey->setChecked(c.ticked);
        program.Message().Controls().cmdClose->click();
        // The window closes whatever the answer was, also after a wrong or cancelled keyword.
        EXPECT_FALSE(program.Message().IsLoaded());
        EXPECT_EQ(StoredKey(), c.stored ? "vum" : "");
        if (!c.ticked) {
            EXPECT_TRUE(fakes.dialogs.inputPrompts.empty());
            EXPECT_TRUE(fakes.dialogs.boxes.empty());
            continue;
        }
        EXPECT_EQ(fakes.dialogs.inputPrompts,
                  std::vector<std::string>{"アンケート終了後に表示されたキーワードを入力してください。"});
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        const auto& box = fakes.dialogs.boxes[0];
        EXPECT_EQ(box.title, "Sonveld");
        if (c.stored) {
            EXPECT_EQ(box.text, "正常に入力されました。\r\n次回のアンケート実施時までメッセージは表示されません。\r\n"
                                "ご協力ありがとうございました！");
            EXPECT_EQ(box.icon, MsgIcon::None);
        } else {
            EXPECT_EQ(box.text, "キーワードがあっていないようです。\r\nもう一度お確かめ下さい。");
            EXPECT_EQ(box.icon, MsgIcon::Critical);
        }
    }
}

TEST_F(SurveyNotice, TheCloseBoxClosesWithoutAsking)
{
    // This answer would be accepted on the fixture's date, 10 May, so if closing the window asked
    // for it, the key would be stored and the last check would fail.
    fakes.dialogs.inputAnswers = {"vum"};
    program.Message().Show();
    program.Message().Controls().chkKey->setChecked(true);
    program.Message().Window().close();
    EXPECT_FALSE(program.Message().IsLoaded());
    EXPECT_TRUE(fakes.dialogs.inputPrompts.empty());
    EXPECT_EQ(StoredKey(), "(none)");
}

}  // namespace
