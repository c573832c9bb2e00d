/*
 * Checks how four track files are loaded for the mixdown and reverb windows: which headers are
 * accepted, what is read from them, and which message refuses the rest. Most tests write small
 * wave files to a folder, change single bytes at known offsets, call LoadData on a window and then
 * look at its tracks or at the recorded dialog boxes. The last test goes through the main window's
 * buttons, where a window may open only after its load has passed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

#include "Program.h"
#include "platform/files/FileErrors.h"
#include "processing/frmMixDown.h"
#include "processing/frmReverb.h"
#include "recorder/frmMain.h"
#include "support/Fakes.h"
#include "WaveFiles.h"

namespace {

using namespace testing_support;
using sonveld::kRefusalMessage;
using sonveld::ReadDword;

// The mixdown window's buttons come back once its views are drawn.
void ClickOnceEnabled(QPushButton& button)
{
    // The timer is a child of the button and the button is also the connection's context, so the
    // captured reference is not used after the button is gone.
    auto* timer = new QTimer(&button);
    QObject::connect(timer, &QTimer::timeout, &button, [&button, timer] {
        if (button.isEnabled()) {
            // Stopped before the click, so that a click that runs an event loop of its own cannot
            // be followed by a second one.
            timer->stop();
            button.click();
        }
    });
    timer->start(10);
}

// Windows asked of program stay the same objects within a test, so a test can load through
// program.MixDown() and read the result through another call.
struct TrackLoading : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    WaveFolder folder;
};

TEST(ReadDwordTest, LittleEndianInsideTheArrayBelowTwoToThe31)
{
    // Twelve bytes hold three values, the lowest byte first. The second is the largest value
    // accepted; a read at offset 9 would need byte 12, one past the last.
    const sonveld::Bytes bytes{0x01, 0x02, 0x03, 0x04, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(ReadDword(bytes, 0), 0x04030201);
    EXPECT_EQ(ReadDword(bytes, 4), 0x7fffffff);
    EXPECT_EQ(ReadDword(bytes, 8), std::nullopt);  // 2^31
    EXPECT_EQ(ReadDword(bytes, 9), std::nullopt);  // runs past the end
    EXPECT_EQ(ReadDword(bytes, -1), std::nullopt);
}

TEST_F(TrackLoading, CanonicalTracksOfDifferentLengthsPlanTheMixOnTheFirstLongest)
{
    auto paths = folder.Tracks({Wave(Silence(600)), Wave(Silence(900, 1)), Wave(Silence(900, 2)), Wave(Silence(300))});
    auto& mixDown = program.MixDown();
    ASSERT_TRUE(mixDown.LoadData(paths));
    // LoadData fills the tracks and the mix plan without loading the window itself.
    EXPECT_FALSE(mixDown.IsLoaded());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    const int lengths[] = {600, 900, 900, 300};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mixDown.tracks[i].dataOffset, 44);
        EXPECT_EQ(mixDown.tracks[i].dataLength, lengths[i]);
        EXPECT_EQ(mixDown.tracks[i].sampleRate, 44100);
    }
    EXPECT_EQ(mixDown.mix.maxDataLength, 900);
    // Tracks 1 and 2 are equally long, and the earlier one is taken.
    EXPECT_EQ(mixDown.mix.templateTrack, 1);
    EXPECT_FLOAT_EQ(mixDown.mix.samplesPerPixel, 3);
    const auto& buffer = mixDown.mix.mixBuffer;
    // 44 header bytes, 900 samples and one byte more. The size is asserted first because the
    // checks below step 44 bytes into the buffer.
    ASSERT_EQ(buffer.size(), 945u);
    const auto& templ = mixDown.tracks[1].fileBytes;
    EXPECT_TRUE(std::equal(templ.begin(), templ.begin() + 44, buffer.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + 44, buffer.end(), [](uint8_t b) { return b == 0; }));

    // A shorter record loaded next is planned on its own.
    auto shorter = folder.Tracks({Wave({}), Wave({}), Wave({}), Wave({})});
    ASSERT_TRUE(mixDown.LoadData(shorter));
    EXPECT_EQ(mixDown.mix.maxDataLength, 0);
    EXPECT_EQ(mixDown.mix.templateTrack, 0);
    EXPECT_EQ(mixDown.mix.samplesPerPixel, 0);
    EXPECT_EQ(mixDown.mix.mixBuffer.size(), 45u);
    EXPECT_EQ(mixDown.mix.mixBuffer[44], 0);
}

TEST_F(TrackLoading, AnotherFormatIsRefusedOnceAtTheFirstSuchTrack)
{
    // Each format differs from the accepted 44100, 1, 8 in one value only, so each of the three
    // checks is met on its own.
    const WaveFormat other[] = {{22050, 1, 8}, {44100, 2, 8}, {44100, 1, 16}};
    for (const WaveFormat& format : other) {
        // A new window each round, so that the 0 in track 2 below means it was not reached, not
        // that an earlier round left it.
        sonveld::frmMixDown fresh(program);
        fakes.dialogs.boxes.clear();
        auto paths = folder.Tracks({Wave(Silence(10)), Wave(Silence(10), format), Wave(Silence(10)), Wave(Silence(10))});
        EXPECT_FALSE(fresh.LoadData(paths));
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, kRefusalMessage);
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(fakes.dialogs.boxes[0].title, "Sonveld");
        EXPECT_EQ(fresh.tracks[0].sampleRate, 44100);
        EXPECT_EQ(fresh.tracks[2].sampleRate, 0);  // not examined
        EXPECT_FALSE(fresh.IsLoaded());
    }
}

TEST_F(TrackLoading, HeaderValuesComeFromFixedPlacesAndTheFirstLowerCaseData)
{
    auto tagged = Wave(Silence(5), {44100, 1, 8, 3});

    // A chunk ahead of the format chunk: offsets 22, 24 and 34 then hold whatever lies there.
    std::vector<uint8_t> listFirst = Wave(Silence(5));
    // Put in at offset 12, these 20 bytes lay a 1 at offset 22 and 0x44 0xac at 24, which read as
    // one channel and 44100. The real samples move from 44 to 64.
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 12, 0, 0, 0, 0, 0, 1, 0, 0x44, 0xac, 0, 0, 0, 0, 0, 0};
    listFirst.insert(listFirst.begin() + 12, list.begin(), list.end());
    // Offset 34 now falls on the third letter of the format chunk's own name; with an 8 there the
    // track still loads, so that name is not checked.
    listFirst[34] = 8;

    // "data" inside an earlier chunk ends the scan there; "DATA" does not.
    std::vector<uint8_t> early = Wave(Silence(5));
    // Put in at offset 36, the lower-case word lies at 48 and the 3 after it at 52 is taken as the
    // size, so the samples start at 56, where the real data chunk's name begins.
    const std::vector<uint8_t> note{'n', 'o', 't', 'e', 12, 0, 0, 0, 'D', 'A', 'T', 'A', 'd', 'a', 't', 'a', 3, 0, 0, 0};
    early.insert(early.begin() + 36, note.begin(), note.end());

    auto paths = folder.Tracks({tagged, listFirst, early, tagged});
    paths[3] = paths[0];  // two tracks on one file
    auto& reverb = program.Reverb();
    ASSERT_TRUE(reverb.LoadData(paths)) << (fakes.dialogs.boxes.empty() ? "" : fakes.dialogs.boxes[0].text);
    EXPECT_EQ(reverb.trackPaths, paths);
    EXPECT_EQ(reverb.tracks[1].channelCount, 1);
    EXPECT_EQ(reverb.tracks[1].dataOffset, 64);
    EXPECT_EQ(reverb.tracks[2].dataOffset, 36 + 20);
    EXPECT_EQ(reverb.tracks[2].dataLength, 3);
    // Tracks 0 and 3 come from the same file but hold their own bytes: a change in one must not
    // show in the other.
    reverb.tracks[3].fileBytes[44] = 7;
    EXPECT_EQ(reverb.tracks[0].fileBytes[44], 128);
}

TEST_F(TrackLoading, FilesThatCannotBeLoadedAreRefusedWithTheirTrackAndName)
{
    const auto good = Wave(Silence(10));
    auto huge = good;
    // Byte 43 is the highest of the four size bytes at 40, so setting its top bit makes the size
    // 2^31 or more, beyond what ReadDword returns. Byte 27 does the same for the sample rate at
    // 24.
    huge[43] = 0x80;  // data size 2^31 and more
    auto fast = good;
    fast[27] = 0x80;  // sample rate 2^31 and more
    std::vector<uint8_t> noData = good;
    noData[36] = 'D';
    // The name is whole but only three of its four size bytes follow, which is told as a missing
    // data chunk, not as a bad size.
    std::vector<uint8_t> sizeCut(good.begin(), good.begin() + 36);
    sizeCut.insert(sizeCut.end(), {'d', 'a', 't', 'a', 1, 0, 0});
    const std::pair<std::string, std::vector<uint8_t>> cases[] = {
        {"空です", {}},
        {"途中で切れています", std::vector<uint8_t>(good.begin(), good.begin() + 34)},
        {"dataチャンクがありません", noData},
        {"dataチャンクがありません", sizeCut},
        {"dataチャンクのサイズ", huge},
        {"サンプリング周波数", fast},
    };
    for (const auto& [why, bytes] : cases) {
        fakes.dialogs.boxes.clear();
        auto paths = folder.Tracks({good, good, bytes, good});
        EXPECT_FALSE(program.MixDown().LoadData(paths)) << why;
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u) << why;
        const std::string& text = fakes.dialogs.boxes[0].text;
        // Messages count tracks from one, so index 2 is told as track 3.
        EXPECT_NE(text.find("トラック3"), std::string::npos) << text;
        EXPECT_NE(text.find(paths[2]), std::string::npos) << text;
        EXPECT_NE(text.find(why), std::string::npos) << text;
    }
}

// What is not a regular file is refused at once with its reason, by both windows' loads; a pipe
// with no writer used to hold the program for ever.
TEST_F(TrackLoading, FilesThatAreNotRegularFilesAreRefusedWithoutWaiting)
{
    const auto good = Wave(Silence(10));
    const std::string fifo = folder.Path("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A missing file and a directory are told with the system's own error, while a device and a
    // pipe share the platform's code. Reading /dev/zero would never come to an end.
    const std::pair<std::string, int> cases[] = {
        {folder.Path("missing.wav"), ENOENT},
        {folder.dir.path().toStdString(), EISDIR},
        {"/dev/zero", platform::kNotRegularFile},
        {fifo, platform::kNotRegularFile},
    };
    for (const auto& [path, error] : cases) {
        auto paths = folder.Tracks({good, good, good, good});
        paths[1] = path;
        const std::function<bool()> loads[] = {[&] { return program.MixDown().LoadData(paths); },
                                               [&] { return program.Reverb().LoadData(paths); }};
        for (const auto& load : loads) {
            fakes.dialogs.boxes.clear();
            EXPECT_FALSE(load()) << path;
            ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
            // The whole text is compared, so the track, the path and the reason must stand in this
            // order, each on its own line.
            EXPECT_EQ(fakes.dialogs.boxes[0].text, "トラック2のファイルを読み込めません。\r\n" + path + "\r\n" +
                                                       platform::FileErrorReason(error));
        }
    }
}

TEST_F(TrackLoading, DataThatClaimsMoreThanTheFileHoldsIsCutToWhatItHolds)
{
    auto claims = Wave(Silence(100));
    // Only the lowest size byte changes; 100 fits in one byte, so the other three are already
    // zero.
    claims[40] = 200;  // says 200 samples, holds 100
    auto paths = folder.Tracks({claims, claims, claims, claims});
    ASSERT_TRUE(program.MixDown().LoadData(paths));
    EXPECT_EQ(program.MixDown().tracks[0].dataLength, 100);
    EXPECT_EQ(program.MixDown().mix.maxDataLength, 100);
}

// The main window's buttons: a message without a record; the window only after a load that passed.
TEST_F(TrackLoading, MixAndEffectButtonsOpenTheirWindowOnlyWhenTheTracksPassed)
{
    auto& main = program.Main();
    main.Show();
    auto& ui = main.Controls();
    for (QPushButton* button : {ui.cmdMix, ui.cmdEffect}) {
        fakes.dialogs.boxes.clear();
        button->click();
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, "レコードが開かれていません");
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(fakes.dialogs.boxes[0].buttons, platform::MsgButtons::OK);
    }
    // Set by hand in place of opening a record. The second track's sample rate then makes both
    // buttons stop at the refusal.
    main.recordOpen = true;
    main.TrackFiles = folder.Tracks({Wave(Silence(10)), Wave(Silence(10), {22050}), Wave(Silence(10)), Wave(Silence(10))});
    for (QPushButton* button : {ui.cmdMix, ui.cmdEffect}) {
        fakes.dialogs.boxes.clear();
        button->click();
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, kRefusalMessage);
    }
    EXPECT_FALSE(program.MixDown().IsLoaded());
    EXPECT_FALSE(program.Reverb().IsLoaded());

    main.TrackFiles = folder.Tracks({Wave(Silence(10)), Wave(Silence(10)), Wave(Silence(10)), Wave(Silence(10))});
    bool mixShown = false;
    // Set up before the click, because the window has opened and closed again by the time click()
    // returns. If no window came, mixShown would stay false.
    WhenModalShows([&](QWidget& window) {
        mixShown = window.windowTitle() == "MixDown";
        ClickOnceEnabled(*program.MixDown().Controls().cmdExit);
    });
    ui.cmdMix->click();
    EXPECT_TRUE(mixShown);
    EXPECT_FALSE(program.MixDown().IsLoaded());
    bool reverbShown = false;
    WhenModalShows([&](QWidget& window) {
        reverbShown = window.windowTitle() == "Sonveld Reverb Beta";
        window.close();
    });
    ui.cmdEffect->click();
    EXPECT_TRUE(reverbShown);
    EXPECT_FALSE(program.Reverb().IsLoaded());
}

}  // namespace
