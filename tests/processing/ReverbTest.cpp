/*
 * Checks the reverb effect on tracks built in memory and through its window on files in a test
 * folder. A slow model, worked sample by sample from the input bytes, gives the expected output,
 * and the trace columns are worked out again from the output bytes. In memory, a track is built
 * and examined before the effect runs, as the trace scale divides by its data length. The window
 * tests load four tracks, pick the second as target, apply the effect and read the files back.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include <cmath>
#include <map>
#include <random>

#include "Program.h"
#include "platform/toolkit/ChoiceList.h"
#include "processing/Reverb.h"
#include "processing/frmReverb.h"
#include "support/Fakes.h"
#include "WaveFiles.h"

namespace {

using namespace testing_support;
using sonveld::TrackBuffer;

// The bytes go in before ExamineTrack, which reads the header in them and fills in fields such as
// dataLength that the tests use afterwards.
TrackBuffer Track(const std::vector<uint8_t>& samples)
{
    TrackBuffer track;
    track.fileBytes = AsBytes(Wave(samples));
    std::string why;
    EXPECT_TRUE(sonveld::ExamineTrack(track, why));
    return track;
}

// Output byte i, as the effect defines it, computed the long way.
int Reference(const std::vector<uint8_t>& s, int i)
{
    // The sum is rounded after each of the two far taps, halves to even, so their order matters.
    // With 132 at the far tap and 129 at the middle one, 1 + 0.5 = 1.5 becomes 2; rounding each
    // tap alone would give 1 + 0 = 1.
    double sum = 0;
    // The test is "> 0", not ">= 0", so sample 0 never feeds a tap. For the nearest one, i = 10
    // still takes nothing and i = 11 takes sample 1.
    if (i - 2000 > 0)
        sum = std::nearbyint(sum + (s[i - 2000] - 128) * 0.25);
    if (i - 1000 > 0)
        sum = std::nearbyint(sum + (s[i - 1000] - 128) * 0.5);
    if (i - 10 > 0)
        sum = sum + (s[i - 10] - 128);
    // The result always fits a byte: the lowest sum is -32 - 64 - 128 = -224, which gives 0, and
    // the highest is 96 + 127 = 223, which gives 127 + 128 = 255.
    return static_cast<int>(std::nearbyint(sum / 1.75)) + 128;
}

// The track's file after the effect, the long way: samples 1 to N - 1 replaced, all else kept.
std::vector<uint8_t> ReferenceFile(const std::vector<uint8_t>& file, const std::vector<uint8_t>& samples)
{
    // Outputs go into a copy while Reference reads the untouched samples, so no output feeds a
    // later one. The header, sample 0 and whatever follows the samples stay as in the file.
    std::vector<uint8_t> expected = file;
    for (int i = 1; i < static_cast<int>(samples.size()); ++i)
        expected[44 + i] = static_cast<uint8_t>(Reference(samples, i));
    return expected;
}

// The effect with the trace of a view 549 pixels wide and 117 high.
std::vector<sonveld::TraceColumn> ApplyWithTrace(TrackBuffer& track)
{
    return sonveld::ApplyReverb(track, 549.0f / track.dataLength, 58);
}

TEST(ReverbArithmetic, TheTapsComeInAsTheyReachBack)
{
    struct Case {
        uint8_t level;
        int32_t length;
        std::vector<std::pair<int32_t, uint8_t>> fromSample;  // output from that sample on
    };
    // At level 255 the stretches are 127 / 1.75 = 72.6, so 201; then (64 + 127) / 1.75 = 109.1, so
    // 237; then (96 + 127) / 1.75 = 127.4, so 255. Samples 1 to 10 have no tap yet and come out as
    // 128, the middle level. The lengths 1500 and 900 end before the later taps begin.
    const Case cases[] = {
        {255, 3000, {{1, 128}, {11, 201}, {1001, 237}, {2001, 255}}},
        {0, 3000, {{1, 128}, {11, 55}, {1001, 18}, {2001, 0}}},
        {128, 3000, {{1, 128}}},
        {255, 1500, {{1, 128}, {11, 201}, {1001, 237}}},
        {255, 900, {{1, 128}, {11, 201}}},
    };
    for (const Case& c : cases) {
        TrackBuffer track = Track(Silence(c.length, c.level));
        ApplyWithTrace(track);
        ASSERT_EQ(track.fileBytes.size(), 44u + c.length);
        EXPECT_EQ(track.fileBytes[44], c.level);  // sample 0 keeps its value
        for (size_t part = 0; part < c.fromSample.size(); ++part) {
            // A stretch runs up to the start of the next one, and the last runs to the end of the
            // track.
            const int32_t end = part + 1 < c.fromSample.size() ? c.fromSample[part + 1].first : c.length;
            for (int32_t i = c.fromSample[part].first; i < end; ++i)
                ASSERT_EQ(track.fileBytes[44 + i], c.fromSample[part].second) << int(c.level) << " at " << i;
        }
    }
}

// Long enough for every pair of far and middle bytes to meet, and to be worked in many parts.
TEST(ReverbArithmetic, AnySoundComesOutAsTheRoundingsInTheirOrderGiveIt)
{
    std::mt19937 random(7);
    for (const size_t n : {9000, 700001}) {
        std::vector<uint8_t> samples(n);
        for (auto& s : samples)
            s = static_cast<uint8_t>(random());
        const std::vector<uint8_t> file = Wave(samples);
        TrackBuffer track = Track(samples);
        ApplyWithTrace(track);
        const std::vector<uint8_t> expected = ReferenceFile(file, samples);
        const std::vector<uint8_t> got = Plain(track.fileBytes);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "byte " << i << " of " << n;
    }
}

// The file is written while the effect runs: a byte told final holds the effect already, and the
// last tell covers every sample.
TEST(ReverbArithmetic, BytesToldFinalHoldTheEffectAlready)
{
    const std::vector<uint8_t> samples = RandomSamples(5, {800001})[0];
    const std::vector<uint8_t> expected = ReferenceFile(Wave(samples), samples);
    TrackBuffer track = Track(samples);
    FinalTells tells{expected, track.fileBytes};
    sonveld::ApplyReverb(track, 549.0f / track.dataLength, 58, tells.Check());
    // More than one tell shows that the bytes were given out in parts; a single tell at the end
    // would prove nothing about the bytes before it. The last tell counts the whole file, header
    // included.
    ASSERT_GT(tells.told.size(), 1u);
    EXPECT_EQ(tells.told.back(), expected.size());
    EXPECT_EQ(Plain(track.fileBytes), expected);
}

TEST(ReverbArithmetic, TheTraceGivesEachColumnTheSpanItsLinesCover)
{
    std::mt19937 random(3);
    // Short tracks leave gaps: n = 7 gives about 78.4 pixels a sample, so six columns, the first
    // at 78. Long ones put many samples in one column, whose span must cover them all.
    for (const int n : {2, 7, 549, 5000, 123457, 700001}) {
        std::vector<uint8_t> samples(n);
        for (auto& b : samples)
            b = static_cast<uint8_t>(random());
        TrackBuffer track = Track(samples);
        const auto traced = ApplyWithTrace(track);
        const float scale = 549.0f / n;
        const int mid = 58;
        // Every line on its own, halves of coordinates to the even pixel.
        std::map<int, std::pair<int, int>> expected;
        for (int i = 1; i <= n - 1; ++i) {
            const int x = static_cast<int>(std::nearbyint(i * scale));
            // The height comes from the byte after the effect. A byte of 129 gives 58.5, which
            // goes to 58, while 131 gives 59.5, which goes to 60.
            const int end = static_cast<int>(std::nearbyint(mid + (track.fileBytes[44 + i] - 128) / 2.0));
            // A new column starts as the middle line alone, so its span always includes 58, even
            // when all its samples lie on one side.
            auto [place, fresh] = expected.try_emplace(x, mid, mid);
            place->second = {std::min({place->second.first, end}), std::max({place->second.second, end})};
        }
        std::map<int, std::pair<int, int>> columns;
        int lastX = -1;
        for (const auto& column : traced) {
            // Checked here because the map below sorts its keys and drops repeats, which would
            // hide columns given out of order or twice.
            EXPECT_GT(column.x, lastX) << "columns from the left, each once";
            lastX = column.x;
            columns.emplace(column.x, std::make_pair(column.top, column.bottom));
        }
        EXPECT_EQ(columns, expected) << n;
    }
}

struct ReverbRun : ::testing::Test {
    // Members are built in this order and destroyed in reverse: program is built on
    // fakes.platform, and window refers to an object that program gives out.
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    WaveFolder folder;
    sonveld::frmReverb& window = program.Reverb();
    sonveld::TrackFiles paths;

    void Load(const std::vector<uint8_t>& file)
    {
        paths = folder.Tracks({Wave(Silence(50)), file, Wave(Silence(50)), Wave(Silence(50))});
        ASSERT_TRUE(window.LoadData(paths));
        window.Show();
        window.Controls().cmbTarget->SetListIndex(1);
    }
    // The window is no longer loaded after the click, whether the effect was written, failed or
    // was refused, so another Apply needs a new load first.
    void Apply()
    {
        window.Controls().cmdFX->click();
        EXPECT_FALSE(window.IsLoaded());
    }
};

// Also a track long enough to be written in parts while the effect runs.
TEST_F(ReverbRun, TheTargetsFileIsRewrittenWithOnlyItsSamplesChanged)
{
    std::mt19937 random(11);
    for (const size_t n : {2500, 600001}) {
        std::vector<uint8_t> samples(n);
        for (auto& s : samples)
            s = static_cast<uint8_t>(random());
        std::vector<uint8_t> file = Wave(samples);
        const std::vector<uint8_t> trailer{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
        file.insert(file.end(), trailer.begin(), trailer.end());
        Load(file);
        Apply();
        EXPECT_TRUE(fakes.dialogs.boxes.empty());
        auto expected = ReferenceFile(file, samples);
        EXPECT_EQ(ReadAll(paths[1]), expected);
        EXPECT_EQ(ReadAll(paths[0]), Wave(Silence(50)));

        // Opened again, the effect works on what the first one left.
        ASSERT_TRUE(window.LoadData(paths));
        window.Controls().cmbTarget->SetListIndex(1);
        Apply();
        // Only the sample bytes of the first result, without header and trailer, are the input of
        // the second run.
        const std::vector<uint8_t> once(expected.begin() + 44, expected.begin() + 44 + samples.size());
        EXPECT_EQ(ReadAll(paths[1]), ReferenceFile(expected, once)) << n;
    }
}

// The effect replaces samples 1 to N - 1, a range that is empty for both lengths.
TEST_F(ReverbRun, EmptyAndSingleSampleTracksAreLeftAsTheyWere)
{
    Load(Wave({}));
    Apply();
    EXPECT_EQ(ReadAll(paths[1]), Wave({}));
    Load(Wave({77}));
    Apply();
    EXPECT_EQ(ReadAll(paths[1]), Wave({77}));
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(ReverbRun, AFailedWriteIsToldAndARefusedTargetChangesNothing)
{
    // Level 200 makes a change visible, as it would come out as 169 from sample 11 on; level 128
    // would come out as it went in.
    Load(Wave(Silence(3000, 200)));
    // Changed after the load has passed, so that the failure comes from the write.
    window.trackPaths[1] = folder.Path("gone/track2.wav");
    Apply();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find("保存できませんでした"), std::string::npos);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find(folder.Path("gone/track2.wav")), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Critical);

    Load(Wave(Silence(3000, 200)));
    // The file on disk still has the right format; only the loaded track is altered, so the
    // refusal comes when the effect is applied, not from LoadData.
    window.tracks[1].sampleRate = 22050;
    Apply();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_EQ(fakes.dialogs.boxes[1].text, sonveld::kRefusalMessage);
    EXPECT_EQ(ReadAll(paths[1]), Wave(Silence(3000, 200)));
}

}  // namespace
