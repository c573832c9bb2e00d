#include <gtest/gtest.h>

#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include <sys/stat.h>

#include "Program.h"
#include "processing/Mixdown.h"
#include "processing/frmMixDown.h"
#include "support/Fakes.h"
#include "WaveFiles.h"

namespace {

using namespace testing_support;
using sonveld::MixPlan;
using sonveld::MixTracks;
using sonveld::Tracks;

// Tracks in memory from their sample bytes, planned as a load plans them.
Tracks Loaded(const std::vector<std::vector<uint8_t>>& samples)
{
    Tracks tracks;
    for (int i = 0; i < 4; ++i) {
        tracks[i].fileBytes = AsBytes(Wave(samples[i]));
        std::string why;
        EXPECT_TRUE(sonveld::ExamineTrack(tracks[i], why));
    }
    return tracks;
}

// Mixes into plan.mixBuffer and returns the percentages in the order they were reported. Left out,
// the faders are all 0, which is full volume.
std::vector<int32_t> Mix(const Tracks& tracks, MixPlan& plan, std::array<int32_t, 4> faders = {})
{
    std::vector<int32_t> percents;
    MixTracks(tracks, faders, plan, [&](int32_t p) { percents.push_back(p); });
    return percents;
}

// A fader takes volume away: at 0 a track is mixed in full, at 50 by half, at 100 not at all.
TEST(MixArithmetic, SumsAreRoundedToEvenAndClampedSoNoByteIsZero)
{
    struct Case {
        std::array<uint8_t, 4> samples;
        std::array<int32_t, 4> faders;
        uint8_t mixed;
    };
    // Samples count from 128 as silence, and a sum r is stored as r + 128. So 2 becomes 130, and
    // the limits 127 and -127 become 255 and 1, which is why 0 cannot come out.
    const Case cases[] = {
        {{255, 255, 255, 255}, {0, 0, 0, 0}, 255},      // 508 clamped to 127
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 1},                // -512 clamped to -127
        {{131, 128, 128, 128}, {50, 0, 0, 0}, 130},     // 3 x 0.5 = 1.5 gives 2
        {{133, 128, 128, 128}, {50, 0, 0, 0}, 130},     // 2.5 gives 2
        {{125, 128, 128, 128}, {50, 0, 0, 0}, 126},     // -1.5 gives -2
        {{255, 128, 128, 128}, {50, 0, 0, 0}, 192},     // 63.5 gives 64
        {{255, 255, 255, 0}, {100, 100, 100, 0}, 1},      // silent faders add nothing
        {{131, 133, 125, 255}, {50, 50, 50, 50}, 194},  // 2 + 2 - 2 + 64
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint8_t>> samples;
        for (uint8_t s : c.samples)
            samples.push_back(Silence(30, s));
        const Tracks tracks = Loaded(samples);
        MixPlan plan = sonveld::PlanMix(tracks);
        Mix(tracks, plan, c.faders);
        for (int k = 0; k < 30; ++k)
            ASSERT_EQ(plan.mixBuffer[44 + k], c.mixed) << int(c.samples[0]) << " at " << k;
        // The buffer is one byte longer than the file. The plan leaves that byte 0, and a mix sets
        // it to 128, the value of silence.
        EXPECT_EQ(plan.mixBuffer[44 + 30], 128);
    }
}

// Mixed sample k the long way: each centred sample times its gain in double precision, rounded
// to even, added up and clamped.
uint8_t ReferenceMix(const std::vector<std::vector<uint8_t>>& samples, const std::array<int32_t, 4>& faders, size_t k)
{
    int sum = 0;
    for (int j = 0; j < 4; ++j)
        if (k < samples[j].size())
            sum += static_cast<int>(std::nearbyint((samples[j][k] - 128) * ((100 - faders[j]) * 0.01)));
    return static_cast<uint8_t>(std::clamp(sum, -127, 127) + 128);
}

// The whole output image the long way: the template's header, every sample mixed, zeros after.
std::vector<uint8_t> ReferenceImage(const Tracks& tracks, const std::vector<std::vector<uint8_t>>& samples,
                                    const std::array<int32_t, 4>& faders, int templateTrack)
{
    const auto& file = tracks[templateTrack].fileBytes;
    const size_t d = tracks[templateTrack].dataOffset;
    std::vector<uint8_t> image(file.begin(), file.begin() + d);
    for (size_t k = 0; k <= samples[templateTrack].size(); ++k)
        image.push_back(ReferenceMix(samples, faders, k));
    image.resize(file.size() + 1, 0);
    return image;
}

// Products near a half are where double and exact arithmetic part (30 % of 15 is 10.500000000000002
// in double and rounds to 11): every byte of every track goes through every fader value.
TEST(MixArithmetic, EveryByteAtEveryFaderValueIsRoundedAsDoubleArithmeticGivesIt)
{
    const size_t lengths[] = {256 * 5 + 13, 256 * 5, 256 * 3 + 7, 256};
    std::vector<std::vector<uint8_t>> samples(4);
    for (int j = 0; j < 4; ++j)
        for (size_t k = 0; k < lengths[j]; ++k)
            samples[j].push_back(static_cast<uint8_t>(k * (2 * j + 1) + 61 * j));
    const Tracks tracks = Loaded(samples);
    MixPlan plan = sonveld::PlanMix(tracks);
    for (int32_t f = 0; f <= 100; ++f) {
        const std::array<int32_t, 4> faders{f, (f + 37) % 101, (f + 74) % 101, 100 - f};
        Mix(tracks, plan, faders);
        ASSERT_EQ(Plain(plan.mixBuffer), ReferenceImage(tracks, samples, faders, 0)) << "faders from " << f;
    }
}

// Long enough to be mixed in many parts and blocks; mixed again with other faders in the same buffer.
TEST(MixArithmetic, LongTracksComeOutByteForByte)
{
    const auto samples = RandomSamples(17, {700001, 1000003, 262144, 99999});
    Tracks tracks = Loaded(samples);
    const std::vector<uint8_t> trailer{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
    tracks[1].fileBytes.insert(tracks[1].fileBytes.end(), trailer.begin(), trailer.end());
    MixPlan plan = sonveld::PlanMix(tracks);
    ASSERT_EQ(plan.templateTrack, 1);
    for (const std::array<int32_t, 4>& faders : {std::array<int32_t, 4>{30, 5, 18, 43}, {0, 0, 0, 0}, {45, 100, 30, 5}}) {
        Mix(tracks, plan, faders);
        ASSERT_EQ(Plain(plan.mixBuffer), ReferenceImage(tracks, samples, faders, 1)) << faders[0];
    }
}

// The output is written while it is mixed: a byte told final is mixed already, also over an older
// mix in the same buffer, and the last tell covers every sample.
TEST(MixArithmetic, BytesToldFinalAreMixedAlready)
{
    const auto samples = RandomSamples(23, {900001, 400000, 1000003, 65537});
    const Tracks tracks = Loaded(samples);
    MixPlan plan = sonveld::PlanMix(tracks);
    Mix(tracks, plan, {0, 0, 0, 0});
    const std::array<int32_t, 4> faders{20, 65, 3, 0};
    const std::vector<uint8_t> expected = ReferenceImage(tracks, samples, faders, 2);
    FinalTells tells{expected, plan.mixBuffer};
    MixTracks(tracks, faders, plan, [](int32_t) {}, tells.Check());
    ASSERT_GT(tells.told.size(), 1u);
    EXPECT_EQ(tells.told.back(), 44 + samples[2].size() + 1);
    EXPECT_EQ(Plain(plan.mixBuffer), expected);
}

TEST(MixArithmetic, ShorterTracksEndAndTheTemplateFramesTheOutput)
{
    // Counted from 128 the tracks are 10, 10, -128 and 10. All four give -98, stored as 30;
    // without track 4 the sum is -108, stored as 20; without track 1 as well it is -118, stored as
    // 10.
    const Tracks tracks = Loaded({Silence(4, 138), Silence(8, 138), Silence(8, 0), Silence(2, 138)});
    MixPlan plan = sonveld::PlanMix(tracks);
    // Tracks 2 and 3 are equally long, and the first of them becomes the template. The output
    // starts with its 44 header bytes.
    ASSERT_EQ(plan.templateTrack, 1);
    Mix(tracks, plan);
    const std::vector<uint8_t> data(plan.mixBuffer.begin() + 44, plan.mixBuffer.end());
    // Sample 0 is mixed like the rest; then tracks 4 and 1 end; the last byte is past every track.
    EXPECT_EQ(data, (std::vector<uint8_t>{30, 30, 20, 20, 10, 10, 10, 10, 128}));
    EXPECT_EQ(plan.mixBuffer.size(), tracks[1].fileBytes.size() + 1);
    EXPECT_TRUE(std::equal(plan.mixBuffer.begin(), plan.mixBuffer.begin() + 44, tracks[1].fileBytes.begin()));
}

TEST(MixArithmetic, ProgressComesAtEveryTwentiethPart)
{
    struct Case {
        int32_t length;
        std::vector<int32_t> percents;
    };
    std::vector<int32_t> twenty;
    for (int p = 5; p <= 100; p += 5)
        twenty.push_back(p);
    const Case cases[] = {
        {44100, twenty},
        {3000007, twenty},  // mixed in parts side by side, drawn in order all the same
        {10, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {0, {}},
    };
    for (const Case& c : cases) {
        const Tracks tracks = Loaded({Silence(c.length, 200), {}, {}, {}});
        MixPlan plan = sonveld::PlanMix(tracks);
        EXPECT_EQ(Mix(tracks, plan), c.percents) << c.length;
    }
}

TEST(MixArithmetic, EmptyDataIsNotMixed)
{
    const Tracks tracks = Loaded({{}, {}, {}, {}});
    MixPlan plan = sonveld::PlanMix(tracks);
    Mix(tracks, plan);
    std::vector<uint8_t> expected = Plain(tracks[0].fileBytes);
    expected.push_back(0);
    EXPECT_EQ(Plain(plan.mixBuffer), expected);
}

// Just ".wav" and ".WAV" count as wave names. A mixed spelling such as ".Wav" has its ending
// replaced like ".ogg" does.
TEST(MixNames, OnlyDotWavInEitherCaseIsWrittenAsItIs)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/m/a.wav", "/m/a.wav"}, {"/m/a.WAV", "/m/a.WAV"}, {"/m/a.Wav", "/m/a.wav"},
        {"/m/a.ogg", "/m/a.wav"}, {"/m/a.mp3", "/m/a.wav"}, {"/m/a b.OGG", "/m/a b.wav"},
    };
    for (const auto& [chosen, wave] : cases) {
        EXPECT_EQ(sonveld::WaveNameFor(chosen), wave) << chosen;
        // The two functions have to agree: a name is a wave name exactly when WaveNameFor leaves
        // it alone.
        EXPECT_EQ(sonveld::IsWaveName(chosen), chosen == wave) << chosen;
    }
    // The root folder already ends in a slash and must not get a second one.
    EXPECT_EQ(sonveld::InFolder("/", "tmp00.wav"), "/tmp00.wav");
    EXPECT_EQ(sonveld::InFolder("/opt/sonveld", "tmp00.wav"), "/opt/sonveld/tmp00.wav");
}

// The mixdown window's button, with the dialogs and the shell answered by the test.
struct MixdownRun : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    WaveFolder folder;
    // Holds the temporary file tmp00.wav. It is kept apart from the folder of the tracks and
    // targets, so a test can tell whether the mix was moved.
    WaveFolder programFolder;
    sonveld::frmMixDown& window = program.MixDown();

    void SetUp() override
    {
        fakes.platform.programFolder = programFolder.dir.path().toStdString();
        // The lengths and levels differ, so the output shows where each track ends. The longest
        // tracks have 500 samples.
        auto paths = folder.Tracks(
            {Wave(Silence(500, 140)), Wave(Silence(300, 100)), Wave(Silence(500, 128)), Wave(Silence(10, 255))});
        ASSERT_TRUE(window.LoadData(paths));
    }
    std::string Temp() const { return programFolder.Path("tmp00.wav"); }
    // The answer has to be queued before the click, since the dialog is asked while click() runs.
    // An empty answer is a cancel. Whatever the outcome, both buttons must be usable again
    // afterwards.
    void Click(const std::string& answer)
    {
        fakes.dialogs.fileAnswers.push_back(answer);
        window.Controls().cmdConv->click();
        EXPECT_TRUE(window.Controls().cmdConv->isEnabled());
        EXPECT_TRUE(window.Controls().cmdExit->isEnabled());
    }
};

TEST_F(MixdownRun, TheDialogAsksForWaveOrOggAndCancelWritesNothing)
{
    Click("");
    ASSERT_EQ(fakes.dialogs.fileRequests.size(), 1u);
    const auto& request = fakes.dialogs.fileRequests[0];
    EXPECT_EQ(request.kind, platform::FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, "ファイルを名前を付けて保存する");
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(request.filters,
              (Filters{{"Wave形式(*.wav)", "*.wav;*.WAV"}, {"OggVorbis形式(*.ogg)", "*.ogg;*.OGG"}}));
    EXPECT_EQ(request.initialDir, std::filesystem::current_path().string());
    EXPECT_FALSE(std::filesystem::exists(Temp()));
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(MixdownRun, AWaveNameGetsTheMixAndAnOggNameTheEncoder)
{
    const std::string existing = folder.Write("out.WAV", {1, 2, 3});
    window.faderValue = {50, 0, 0, 0};
    Click(existing);
    const auto mixed = ReadAll(existing);
    EXPECT_EQ(mixed, Plain(window.mix.mixBuffer));
    ASSERT_EQ(mixed.size(), 545u);
    EXPECT_EQ(mixed[44], 233);        // 12 x 0.5 - 28 + 127: sample 0 is mixed as well
    EXPECT_EQ(mixed[44 + 10], 106);   // track 4 has ended
    EXPECT_EQ(mixed[44 + 300], 134);  // track 2 too
    EXPECT_FALSE(std::filesystem::exists(Temp()));
    EXPECT_TRUE(fakes.shell.started.empty());

    const std::string ogg = folder.Path("with blank.Wav");
    Click(ogg);
    const std::string wave = folder.Path("with blank.wav");
    EXPECT_EQ(ReadAll(wave), Plain(window.mix.mixBuffer));
    ASSERT_EQ(fakes.shell.started.size(), 1u);
    EXPECT_EQ(fakes.shell.started[0].second, std::vector<std::string>{wave});
    EXPECT_EQ(fakes.shell.started[0].first, "oggenc");  // none beside the program: the one on the PATH
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// Long enough to be written in parts while it is mixed; mixed again with other faders over the
// first mix, the file still gets the new one whole.
TEST_F(MixdownRun, ALongMixReachesItsFileWhole)
{
    const auto samples = RandomSamples(29, {1200000, 1200000, 1200000, 1200000});
    auto paths = folder.Tracks({Wave(samples[0]), Wave(samples[1]), Wave(samples[2]), Wave(samples[3])});
    ASSERT_TRUE(window.LoadData(paths));
    const std::string target = folder.Path("long.wav");
    for (const std::array<int32_t, 4>& faders : {std::array<int32_t, 4>{0, 10, 20, 30}, {70, 0, 45, 5}}) {
        window.faderValue = faders;
        Click(target);
        EXPECT_EQ(ReadAll(target), ReferenceImage(window.tracks, samples, faders, 0)) << faders[0];
    }
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// The wave file an Ogg output goes through replaces nothing unasked: No writes nothing, Yes
// replaces it; over a track of the record (also reached through a link) the question names it.
TEST_F(MixdownRun, AnOggNameAsksBeforeItsWaveFileReplacesAnother)
{
    const std::vector<uint8_t> old{1, 2, 3};
    folder.Write("other.wav", old);
    std::filesystem::create_symlink(folder.Path("track3.wav"), folder.Path("bounce.wav"));
    const std::string head = "Ogg Vorbis形式にするため、ミックスはいったん次のWAVEファイルに保存されます。\r\n";
    const struct {
        std::string chosen;
        std::string question;
    } cases[] = {
        {"track1.ogg", head + folder.Path("track1.wav") +
                           " は既に存在します。\r\nこれは開いているレコードのトラック1のファイルです。置き換えると、"
                           "トラック1の録音は失われます。\r\n置き換えますか？"},
        {"bounce.OGG", head + folder.Path("bounce.wav") +
                           " は既に存在します。\r\nこれは開いているレコードのトラック3のファイルです。置き換えると、"
                           "トラック3の録音は失われます。\r\n置き換えますか？"},
        {"other.ogg", head + folder.Path("other.wav") + " は既に存在します。\r\n置き換えますか？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const std::string wave = sonveld::WaveNameFor(folder.Path(c.chosen));
        const auto before = ReadAll(wave);
        fakes.dialogs.boxes.clear();
        fakes.shell.started.clear();
        fakes.dialogs.boxAnswers = {platform::MsgResult::No};
        Click(folder.Path(c.chosen));
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        EXPECT_EQ(fakes.dialogs.boxes[0].text, c.question);
        EXPECT_EQ(fakes.dialogs.boxes[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(fakes.dialogs.boxes[0].title, "");  // the program's title
        EXPECT_EQ(ReadAll(wave), before);
        EXPECT_FALSE(std::filesystem::exists(Temp()));
        EXPECT_TRUE(fakes.shell.started.empty());

        fakes.dialogs.boxAnswers = {platform::MsgResult::Yes};
        Click(folder.Path(c.chosen));
        EXPECT_EQ(fakes.dialogs.boxes.size(), 2u);
        EXPECT_EQ(ReadAll(wave), Plain(window.mix.mixBuffer));
        EXPECT_EQ(fakes.shell.started.size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("bounce.wav")));
    EXPECT_EQ(ReadAll(folder.Path("track3.wav")), Plain(window.mix.mixBuffer));

    // A wave name is asked about by the save dialog alone; an Ogg name with no wave file beside it too.
    fakes.dialogs.boxes.clear();
    Click(folder.Path("track2.wav"));
    Click(folder.Path("new.ogg"));
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

// A template whose sizes claim 10^8 bytes in a 20 kB file: the output's RIFF and data sizes are those
// of what is written, as a template that told the truth would give them; every other byte of its
// header is the template's. A shorter track that claims too much changes nothing of the header.
TEST_F(MixdownRun, ATemplateThatClaimsMoreThanItsFileHoldsGetsTheSizesOfWhatIsWritten)
{
    auto truthful = Wave(Silence(20000, 140));
    const std::vector<uint8_t> list{'L', 'I', 'S', 'T', 4, 0, 0, 0, 'a', 'b', 'c', 'd'};
    truthful.insert(truthful.begin() + 36, list.begin(), list.end());
    truthful[4] += list.size();
    auto claims = truthful;
    for (const size_t at : {4, 52})
        for (int i = 0; i < 4; ++i)
            claims[at + i] = static_cast<uint8_t>(100000000u >> (8 * i));
    auto shortClaim = Wave(Silence(100, 100));
    shortClaim[41] = 0x7f;
    auto paths = folder.Tracks({Wave(Silence(500, 140)), claims, Wave(Silence(300, 128)), shortClaim});
    ASSERT_TRUE(window.LoadData(paths));
    ASSERT_EQ(window.mix.templateTrack, 1);
    Click(folder.Path("claims.wav"));
    const auto mixed = ReadAll(folder.Path("claims.wav"));
    ASSERT_EQ(mixed.size(), truthful.size() + 1);
    EXPECT_EQ(std::vector<uint8_t>(mixed.begin(), mixed.begin() + 56), std::vector<uint8_t>(truthful.begin(), truthful.begin() + 56));

    paths = folder.Tracks({Wave(Silence(500, 140)), truthful, Wave(Silence(300, 128)), shortClaim});
    ASSERT_TRUE(window.LoadData(paths));
    Click(folder.Path("truthful.wav"));
    EXPECT_EQ(ReadAll(folder.Path("truthful.wav")), mixed);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
}

TEST_F(MixdownRun, FailuresAreToldAndNothingStaleIsDelivered)
{
    // The temporary file cannot be written: no move, no encoder, an older mix is not delivered.
    const std::string target = folder.Path("mix.ogg");
    fakes.platform.programFolder = programFolder.Path("gone");
    Click(target);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_NE(fakes.dialogs.boxes[0].text.find("一時ファイルを書き込めませんでした"), std::string::npos);
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, platform::MsgIcon::Critical);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("mix.wav")));
    EXPECT_TRUE(fakes.shell.started.empty());

    // The move fails: the mix stays in the temporary file, which the message names.
    fakes.platform.programFolder = programFolder.dir.path().toStdString();
    Click(folder.Path("no folder/mix.wav"));
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_NE(fakes.dialogs.boxes[1].text.find(Temp()), std::string::npos);
    EXPECT_EQ(ReadAll(Temp()), Plain(window.mix.mixBuffer));

    // The encoder cannot start: the wave stays and the user hears of it.
    fakes.shell.startSucceeds = false;
    Click(target);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 3u);
    EXPECT_NE(fakes.dialogs.boxes[2].text.find("oggenc"), std::string::npos);
    EXPECT_EQ(ReadAll(folder.Path("mix.wav")), Plain(window.mix.mixBuffer));
}

TEST_F(MixdownRun, TheMoveCrossesFileSystems)
{
    // /dev/shm is a memory file system on every Linux machine: the temporary file lies there,
    // the target on the disk of the test's folder.
    QTemporaryDir shm("/dev/shm/sonveld-test-XXXXXX");
    ASSERT_TRUE(shm.isValid());
    struct stat there {}, here {};
    ASSERT_EQ(stat(shm.path().toLocal8Bit().constData(), &there), 0);
    ASSERT_EQ(stat(folder.dir.path().toLocal8Bit().constData(), &here), 0);
    ASSERT_NE(there.st_dev, here.st_dev) << "the two folders must lie on different file systems";
    fakes.platform.programFolder = shm.path().toStdString();
    const std::string target = folder.Path("across.wav");
    Click(target);
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    EXPECT_EQ(ReadAll(target), Plain(window.mix.mixBuffer));
    EXPECT_FALSE(std::filesystem::exists(shm.filePath("tmp00.wav").toStdString()));
}

// The real encoder makes a real Ogg Vorbis file from a short mix.
TEST_F(MixdownRun, TheRealEncoderMakesAnOggFile)
{
    // Replaces the fake shell, so the click starts a real process.
    platform::DesktopShell desktop;
    fakes.platform.shell = &desktop;
    auto tone = Silence(44100);
    // One second of a 440 Hz tone that swings by 60 about the silent 128.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<uint8_t>(128 + 60 * std::sin(i * 2 * M_PI * 440 / 44100));
    auto paths = folder.Tracks({Wave(tone), Wave(Silence(22050)), Wave(Silence(100)), Wave(Silence(100))});
    ASSERT_TRUE(window.LoadData(paths));
    Click(folder.Path("song.ogg"));
    ASSERT_TRUE(fakes.dialogs.boxes.empty());
    // The encoder runs on its own: wait until its file stops growing.
    const std::string ogg = folder.Path("song.ogg");
    std::vector<uint8_t> head;
    // Looks every 100 ms and gives up after 100 looks, about ten seconds. Two looks in a row with
    // the same size, not empty, count as finished.
    for (int waited = 0; waited < 100; ++waited) {
        QThread::msleep(100);
        const auto now = ReadAll(ogg);
        if (!now.empty() && now.size() == head.size())
            break;
        head = now;
    }
    ASSERT_GT(head.size(), 1000u);
    // An Ogg page starts with "OggS", and the first page of a Vorbis stream holds the header with
    // the codec's name, so both are found near the start.
    EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "OggS");
    EXPECT_NE(std::string(head.begin(), head.begin() + 100).find("vorbis"), std::string::npos);
}

}  // namespace
