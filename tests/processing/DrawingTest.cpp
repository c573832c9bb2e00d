/*
 * Checks drawing code down to single pixels. The first two tests run ColumnRuns and ForEachColumn
 * against slow loops that spell out the same result. The others set up the mixdown or reverb
 * window on fake platform services, make it draw by a direct call, a mouse signal, showing it or a
 * choice in a list, and read colours back from its picture boxes. The mixdown tests share a
 * fixture that is built anew for each, so no fader value carries over.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <random>

#include "Program.h"
#include "platform/toolkit/ChoiceList.h"
#include "platform/toolkit/PictureBox.h"
#include "processing/ColumnRuns.h"
#include "processing/frmMixDown.h"
#include "processing/frmReverb.h"
#include "support/Fakes.h"
#include "WaveFiles.h"

namespace {

using namespace testing_support;
using platform::toolkit::PictureBox;

const QColor kGreen(143, 176, 143);
const QColor kInk(70, 90, 70);

QColor At(const PictureBox& box, int x, int y) { return box.Image().pixelColor(x, y); }

// Lines drawn one by one over each other, against the runs that stand for them.
TEST(ColumnRunsTest, RunsShowWhatTheLinesLeftInTheirColumn)
{
    std::mt19937 random(5);
    for (int x = 0; x < 200; ++x) {
        // Columns of few lines, of many, and of many short ones that never fill every row.
        const int count = x < 50 ? static_cast<int>(random() % 5) + 1 : static_cast<int>(random() % 400);
        const int reach = x < 150 ? 64 : 20;
        std::vector<int> lengths;
        for (int n = 0; n < count; ++n)
            lengths.push_back(static_cast<int>(random() % reach) - reach / 2);
        // Plain overdrawing as the reference: lengths 5 and then -2 leave 5 on rows 41 to 45 and 2
        // on rows 38 to 40, since the middle row belongs to both lines and the later one wins.
        std::map<int, int> drawn;  // row -> |length| of the last line there
        for (int length : lengths)
            for (int row = std::min(40, 40 + length); row <= std::max(40, 40 + length); ++row)
                drawn[row] = std::abs(length);
        std::map<int, int> runs;
        const sonveld::ColumnRuns::Sink sink = [&](int at, int top, int bottom, int length) {
            EXPECT_EQ(at, x);
            for (int row = top; row <= bottom; ++row)
                EXPECT_TRUE(runs.emplace(row, length).second) << "row twice";
        };
        // Lengths run from -32 to 31 about row 40, so rows 8 to 71 can be reached: the 64 rows
        // counted below.
        sonveld::ColumnRuns column(x, 40, 31, 32, sink);
        size_t given = 0;
        // The lines go in last first. The first to claim a row is then the one seen on top, and
        // the column can stop once no row is free.
        for (auto it = lengths.rbegin(); it != lengths.rend(); ++it) {
            ++given;
            if (!column.Add(*it))
                break;
        }
        EXPECT_EQ(runs, drawn) << x;
        if (given < lengths.size()) {  // stopped early only with every row taken
            EXPECT_EQ(runs.size(), 64u);
        }
    }
}

TEST(ColumnRunsTest, EachColumnGetsItsLinesWhateverTheScale)
{
    for (const float scale : {0.0001f, 0.0137f, 0.5f, 1.0f, 3.7f, 549.0f / 7}) {
        for (const int64_t step : {1, 20}) {
            std::map<int, std::pair<int64_t, int64_t>> expected;
            const int64_t last = 10007;
            for (int64_t n = 1; n <= last; n += step) {
                const int x = sonveld::PixelColumn(static_cast<float>(n) * scale);
                // try_emplace keeps an existing entry, so first stays at the column's first line
                // while second moves on to its last, both inclusive. With step 20 the final line
                // is 10001, not 10007.
                auto [place, fresh] = expected.try_emplace(x, n, n);
                place->second.second = n;
            }
            std::map<int, std::pair<int64_t, int64_t>> given;
            int asked = 0;
            auto columnOf = [&](int64_t n) {
                ++asked;
                return sonveld::PixelColumn(static_cast<float>(n) * scale);
            };
            sonveld::ForEachColumn(1, last, step, columnOf, [&](int x, int64_t first, int64_t end) {
                EXPECT_TRUE(given.emplace(x, std::make_pair(first, end)).second) << "column twice " << x;
            });
            EXPECT_EQ(given, expected) << scale << " " << step;
            // Of these scales only 0.0001 gives so few columns, as 10007 x 0.0137 is already about
            // 137. With step 1 there are 10007 lines, so asking for each would go far over 2000.
            if (expected.size() < 100) {
                EXPECT_LT(asked, 2000) << "asked per column, not per line";
            }
        }
    }
}

// The order of the members matters: program is built on fakes.platform and window refers into
// program. They are destroyed in reverse, so program goes before the fakes it uses.
struct MixDownWindow : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    WaveFolder folder;
    sonveld::frmMixDown& window = program.MixDown();
};

TEST_F(MixDownWindow, FadersShowTheirKnobAtTheirValue)
{
    auto& ui = window.Controls();
    PictureBox& fader = *ui.picVol[1];
    EXPECT_EQ(fader.ScaleWidth(), 32);
    EXPECT_EQ(fader.ScaleHeight(), 52);
    struct Case {
        int value;
        int knobTop;
    };
    // The knob's top is value x 38 / 100, so 50 gives row 19; 38 is the box's 52 rows less 14.
    for (const Case c : {Case{0, 0}, Case{50, 19}, Case{100, 38}}) {
        window.faderValue[1] = c.value;
        window.DrawFader(1);
        const int pos = c.knobTop;
        for (int y = 0; y < pos; ++y)
            ASSERT_EQ(At(fader, 20, y), QColor(Qt::black)) << c.value << " row " << y;
        EXPECT_EQ(At(fader, 10, pos), QColor(Qt::white));
        EXPECT_EQ(At(fader, 0, pos + 5), QColor(Qt::white));
        EXPECT_EQ(At(fader, 31, pos + 5), QColor(128, 128, 128));
        EXPECT_EQ(At(fader, 2, pos + 2), QColor(220, 220, 250));
        EXPECT_EQ(At(fader, 2, pos + 12), QColor(170, 170, 200));
        // At value 100 the top is row 38 and the lower edge would be row 52, just outside the box,
        // whose last row is 51.
        if (pos + 14 < 52) {
            EXPECT_EQ(At(fader, 10, pos + 14), QColor(128, 128, 128));
        }
        for (int y = pos + 15; y < 52; ++y)
            ASSERT_EQ(At(fader, 20, y), QColor(128, 32, 32)) << c.value << " row " << y;
        // The value shown is 100 less the fader's, written on the knob's face.
        int inked = 0;
        // The knob's face has a red of 170 or more and its edges 128 or more, so a limit of 120
        // counts the dark digits and not the knob.
        for (int y = pos + 2; y < std::min(52, pos + 13); ++y)
            for (int x = 3; x < 29; ++x)
                inked += At(fader, x, y).red() < 120;
        EXPECT_GT(inked, 5) << c.value;
    }
}

TEST_F(MixDownWindow, AnyButtonDragsTheKnobAndTheValueIsKept)
{
    PictureBox& fader = *window.Controls().picVol[2];
    emit fader.MouseDown(Qt::RightButton, 5, 19);
    EXPECT_EQ(window.faderValue[2], 50);
    emit fader.MouseMove(Qt::RightButton, 5, -30);
    EXPECT_EQ(window.faderValue[2], 0);
    // Row 1 is 100 / 38 = 2.6, rounded to 3. The -30 before and the 200 after lie outside the box,
    // as a drag may, and are held to 0 and 100.
    emit fader.MouseMove(Qt::RightButton, 5, 1);
    EXPECT_EQ(window.faderValue[2], 3);
    emit fader.MouseUp(Qt::RightButton, 5, 200);
    EXPECT_EQ(window.faderValue[2], 100);
    emit fader.MouseMove(Qt::NoButton, 5, 10);  // no press: nothing changes
    EXPECT_EQ(window.faderValue[2], 100);
    emit fader.MouseDown(Qt::MiddleButton, 5, 40);  // the lowest 14 rows mean silence
    EXPECT_EQ(window.faderValue[2], 100);

    // Closed and opened again, the fader is where it was left.
    window.Unload();
    window.DrawFader(2);
    // At value 100 the knob's top is row 38, so row 37 is the last black one above it.
    EXPECT_EQ(At(*window.Controls().picVol[2], 20, 37), QColor(Qt::black));
    EXPECT_EQ(window.faderValue[2], 100);
}

TEST_F(MixDownWindow, TheProgressBoxFillsOnePixelPerPercent)
{
    window.DrawProgress("ミキシングが終了しました", 100);
    PictureBox& main = *window.Controls().picMain;
    EXPECT_EQ(At(main, 98, 78), kInk);
    EXPECT_EQ(At(main, 297, 177), kInk);
    EXPECT_EQ(At(main, 100, 80), kGreen);
    EXPECT_EQ(At(main, 143, 136), kInk);
    EXPECT_EQ(At(main, 253, 136), kInk);
    // 100 percent covers 101 columns, 148 to 248, as both ends are filled. Green columns must
    // remain between the bar and its frame at 143 and 253.
    for (int x = 148; x <= 248; ++x)
        ASSERT_EQ(At(main, x, 136), kInk) << x;
    EXPECT_EQ(At(main, 249, 136), kGreen);
    EXPECT_EQ(At(main, 147, 136), kGreen);
}

TEST_F(MixDownWindow, WaveformsAreDarkWhenLoudAndFadeWhenQuiet)
{
    // A byte gives a = (byte - 128) / 4: 0 gives -32, 192 gives 16, 128 gives 0. The colour is the
    // green times (32 - |a|) / 32, so 16 turns 176 into 88 and 0 leaves the green as it is.
    auto paths = folder.Tracks({Wave(Silence(3000, 0)), Wave(Silence(1500, 192)), Wave(Silence(3000, 128)), Wave({1})});
    ASSERT_TRUE(window.LoadData(paths));
    window.DrawTrackWaves();
    PictureBox& main = *window.Controls().picMain;
    // Track 1 all 0: a = -32, black, 32 rows up from the band's middle, across 300 pixels.
    EXPECT_EQ(At(main, 100, 0), QColor(Qt::black));
    EXPECT_EQ(At(main, 394, 32), QColor(Qt::black));  // the last line, at sample 2981
    EXPECT_EQ(At(main, 100, 33), kGreen);
    // Track 2 all 192: a = 16, half dark, downwards, over half the width.
    EXPECT_EQ(At(main, 200, 64 + 48), QColor(72, 88, 72));
    EXPECT_EQ(At(main, 200, 64 + 49), kGreen);
    EXPECT_EQ(At(main, 250, 64 + 40), kGreen);  // past its end at 96 + 150
    EXPECT_EQ(At(main, 300, 64), QColor(Qt::black));  // the line above the band
    // Track 3 silent: the middle row only, in the background's own green; track 4 has no line.
    EXPECT_EQ(At(main, 200, 128 + 32), kGreen);
    EXPECT_EQ(At(main, 200, 192 + 32), kGreen);
    EXPECT_EQ(At(main, 300, 0), QColor(Qt::black));
}

TEST_F(MixDownWindow, ConvAndExitAreDisabledWhileTheViewsAreDrawn)
{
    auto paths = folder.Tracks({Wave(Silence(300)), Wave(Silence(300)), Wave(Silence(300)), Wave(Silence(300))});
    ASSERT_TRUE(window.LoadData(paths));
    auto& ui = window.Controls();
    // While the views are drawn, the events that come in find both buttons disabled.
    std::vector<bool> enabledWhileDrawing;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.IsLoaded() && !window.tracksAnalysed && ui.picMain->Image().pixelColor(1, 1) != kGreen)
            enabledWhileDrawing.push_back(ui.cmdConv->isEnabled() || ui.cmdExit->isEnabled());
    });
    // An interval of 0 fires on each pass of the event loop. Started before Show, the timer also
    // sees events handled inside that call.
    watch.start(0);
    window.Show();
    for (int i = 0; i < 50 && !window.tracksAnalysed; ++i)
        QCoreApplication::processEvents();
    watch.stop();
    EXPECT_EQ(enabledWhileDrawing, std::vector<bool>(enabledWhileDrawing.size(), false));
    EXPECT_TRUE(window.tracksAnalysed);
    EXPECT_TRUE(ui.cmdConv->isEnabled());
    EXPECT_TRUE(ui.cmdExit->isEnabled());
    ui.cmdExit->click();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(window.tracksAnalysed);
}

TEST(ReverbWindow, TheTargetsWaveIsDrawnAboutTheCentreLine)
{
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    WaveFolder folder;
    auto& window = program.Reverb();
    auto paths = folder.Tracks({Wave(Silence(2000, 123)), Wave(Silence(2000, 125)), Wave({}), Wave(Silence(10))});
    ASSERT_TRUE(window.LoadData(paths));
    auto& ui = window.Controls();
    PictureBox& view = *ui.picWaveView;
    ASSERT_EQ(view.ScaleHeight(), 117);
    const int mid = 58;
    // Sample 123: two pixels up at each twentieth sample (n = 1 is at x 0.27, drawn at 0).
    EXPECT_EQ(At(view, 0, mid - 2), QColor(Qt::black));
    EXPECT_EQ(At(view, 0, mid - 3), QColor(Qt::white));
    EXPECT_EQ(At(view, 6, mid - 2), QColor(Qt::black));  // n = 21 at 5.8
    EXPECT_EQ(At(view, 3, mid - 2), QColor(Qt::white));
    ui.cmbTarget->SetListIndex(1);  // 125: no length
    EXPECT_EQ(At(view, 0, mid - 1), QColor(Qt::white));
    EXPECT_EQ(At(view, 300, mid), QColor(Qt::black));
    ui.cmbTarget->SetListIndex(2);  // empty: the centre line alone
    // With no samples to scale by, the view must still be wiped of the previous wave and get its
    // centre line.
    for (int y = 0; y < 117; ++y)
        ASSERT_EQ(At(view, 200, y), y == mid ? QColor(Qt::black) : QColor(Qt::white)) << y;
}

}  // namespace
