// Our MCI on the virtual audio device: what the transport and the new record rely on.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <fstream>
#include <tuple>
#include <sys/stat.h>

#include "WaveFiles.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/VirtualAudio.h"

namespace platform::mci {
namespace {

using mci_test::ReadBytes;
using mci_test::WriteWave;

// One mono recording format in both spellings the tests need: bits and rate for the set command,
// the libsndfile subtype for files written to disk.
struct Quality {
    int bits;
    int rate;
    int subtype;
};
// Some tests pick a row by its index: 3 is 16 bits at 44100 Hz and 4 is 16 bits at 22050 Hz, so
// new rows belong at the end.
const Quality kQualities[] = {
    {8, 44100, SF_FORMAT_PCM_U8}, {8, 22050, SF_FORMAT_PCM_U8}, {8, 11025, SF_FORMAT_PCM_U8},
    {16, 44100, SF_FORMAT_PCM_16}, {16, 22050, SF_FORMAT_PCM_16}, {16, 11025, SF_FORMAT_PCM_16},
};

// The byte rate has to agree with the other values or set answers kMciBadFormat: 16 bits at 22050
// Hz in mono gives 22050 * 16 / 8 = 44100.
std::string FormatOf(const Quality& q)
{
    return "BITSPERSAMPLE " + std::to_string(q.bits) + " CHANNELS 1 SAMPLESPERSEC " + std::to_string(q.rate) +
           " BYTESPERSEC " + std::to_string(q.rate * q.bits / 8);
}

// Drives MciSystem through command strings alone. Sound time moves by audio->Advance, counted in
// frames of the engine's rate, so a test can state the position it expects. Make has to come first
// in each test, since mci and audio are null until then.
class MciSystemTest : public ::testing::Test {
protected:
    // The system owns the device; audio is a plain pointer to it, taken before the move. Another
    // call replaces the system and its device, so references into the old device's output must not
    // be kept across it.
    void Make(VirtualAudio::Options options = {})
    {
        auto device = std::make_unique<VirtualAudio>(options);
        audio = device.get();
        mci = std::make_unique<MciSystem>(std::move(device));
    }
    uint32_t Send(const std::string& command) { return mci->SendString(command, nullptr, 0); }
    // A failed command is reported but does not end the test; the caller then gets whatever is in
    // the buffer, which starts out zeroed.
    std::string Reply(const std::string& command)
    {
        char reply[255] = {};
        EXPECT_EQ(mci->SendString(command, reply, sizeof reply), kMciOk) << command;
        return reply;
    }
    // stol throws on an empty reply, so a status that gives no number cannot pass as 0.
    long Ms(const std::string& command) { return std::stol(Reply(command)); }
    std::string Path(const std::string& name) { return folder.filePath(QString::fromStdString(name)).toStdString(); }
    std::string Quoted(const std::string& name) { return "\"" + Path(name) + "\""; }

    QTemporaryDir folder;
    VirtualAudio* audio = nullptr;
    std::unique_ptr<MciSystem> mci;
};

TEST_F(MciSystemTest, LengthAndPositionOfEachQualityAndAnImport)
{
    struct File {
        int rate, channels, subtype;
    };
    std::vector<File> files;
    for (const Quality& q : kQualities)
        files.push_back({q.rate, 1, q.subtype});
    files.push_back({48000, 2, SF_FORMAT_FLOAT});  // an import at a rate no quality has
    files.push_back({44100, 1, SF_FORMAT_PCM_24});
    for (const File& f : files) {
        SCOPED_TRACE(std::to_string(f.rate) + " Hz, subtype " + std::to_string(f.subtype));
        Make();
        // The 7 extra frames come to less than a millisecond and check that the length is rounded
        // down: at 11025 Hz there are 16544 frames, or 1500.59 ms, and 1500 is expected.
        const size_t frames = static_cast<size_t>(f.rate) * 3 / 2 + 7;  // 1507 ms
        WriteWave(Path("t.wav"), std::vector<float>(frames * f.channels, 0.25f), f.rate, f.channels, f.subtype);
        ASSERT_EQ(Send("open " + Quoted("t.wav") + " alias f0"), kMciOk);
        EXPECT_EQ(Send("set f0 time format milliseconds"), kMciOk);
        EXPECT_EQ(Ms("Status f0 length"), 1500);
        EXPECT_EQ(Ms("status f0 position"), 0);
        ASSERT_EQ(Send("play f0 from 0"), kMciOk);
        // Half a second on the engine's clock, whatever the rate of the file; the tolerance of 1
        // ms leaves room for resampling.
        audio->Advance(44100 / 2);
        EXPECT_NEAR(Ms("status f0 position"), 500, 1);
        // This runs to 2.5 s, well past the end, where the position must stay at the length.
        audio->Advance(44100 * 2);
        EXPECT_EQ(Ms("status f0 position"), 1500);
        // It sounded at its own rate: 1.5 s of output at 0.25.
        const std::vector<float>& out = audio->Output();
        // Output frames at 1 s, shortly before the end and shortly after it. A file played at the
        // engine's rate instead of its own would fail here: at 11025 Hz it would fall silent after
        // 16544 frames, and at 48000 Hz it would still sound at frame 66550.
        EXPECT_NEAR(out[44100], 0.25f, 1e-3);
        EXPECT_NEAR(out[44100 * 3 / 2 - 200], 0.25f, 1e-2);
        EXPECT_NEAR(out[44100 * 3 / 2 + 400], 0.0f, 1e-3);
        EXPECT_EQ(Send("stop f0"), kMciOk);
        EXPECT_EQ(Ms("status f0 position"), 1500);
        EXPECT_EQ(Send("close f0"), kMciOk);
    }
}

// A track sounds with its own channels, and a take of what is heard (a loopback) holds their mean.
TEST_F(MciSystemTest, ATrackPlaysWithItsOwnChannelsAndATakeHoldsTheirMean)
{
    struct Case {
        int rate;
        std::vector<float> frame;  // one frame of the file, repeated
        float left, right;
    };
    // One and two channels reach the speakers as they are; with four, both sides get the mean,
    // (0.1 + 0.2 + 0.3 + 0.4) / 4 = 0.25. The mono take of the stereo cases holds (0.5 - 0.25) / 2
    // = 0.125.
    const Case cases[] = {
        {44100, {0.25f}, 0.25f, 0.25f},
        {44100, {0.5f, -0.25f}, 0.5f, -0.25f},
        {22050, {0.5f, -0.25f}, 0.5f, -0.25f},  // resampled to the engine's rate
        {44100, {0.1f, 0.2f, 0.3f, 0.4f}, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.size()) + " channels at " + std::to_string(c.rate));
        VirtualAudio::Options options;
        options.loopback = true;
        Make(options);
        std::vector<float> samples;
        // One second of sound, so the half second run below never reaches the end of the file.
        for (int k = 0; k < c.rate; ++k)
            samples.insert(samples.end(), c.frame.begin(), c.frame.end());
        WriteWave(Path("t.wav"), samples, c.rate, static_cast<int>(c.frame.size()), SF_FORMAT_FLOAT);
        ASSERT_EQ(Send("open " + Quoted("t.wav") + " alias f0"), kMciOk);
        ASSERT_EQ(Send("open new type waveaudio alias f1"), kMciOk);
        ASSERT_EQ(Send("set f1 TIME FORMAT MS " + FormatOf(kQualities[3])), kMciOk);
        ASSERT_EQ(Send("play f0"), kMciOk);
        ASSERT_EQ(Send("record f1"), kMciOk);
        audio->Advance(44100 / 2);
        ASSERT_EQ(Send("stop f1"), kMciOk);
        // Frame 11025 lies in the middle of the run, away from the start and the stop.
        const StereoFrame heard = audio->Frames().at(44100 / 4);
        EXPECT_NEAR(heard.left, c.left, 1e-4);
        EXPECT_NEAR(heard.right, c.right, 1e-4);
        ASSERT_EQ(Send("save f1 " + Quoted("take.wav")), kMciOk);
        const std::vector<float> take = mci_test::ReadSamples(Path("take.wav"));
        // Guards the index in the next check. The tolerance there is one step of a 16 bit sample.
        ASSERT_GT(take.size(), 44100u / 4);
        EXPECT_NEAR(take[44100 / 4], (c.left + c.right) / 2, 1.0 / 32768);
        EXPECT_EQ(Send("close f0"), kMciOk);
        EXPECT_EQ(Send("close f1"), kMciOk);
    }
}

TEST_F(MciSystemTest, ARecordingOfAKnownSignalIsSavedByteForByteInEachFormat)
{
    for (const Quality& q : kQualities) {
        SCOPED_TRACE(FormatOf(q));
        // The engine runs at the take's rate, so the bytes are exactly the input's.
        VirtualAudio::Options options;
        options.rate = q.rate;
        Make(options);
        const size_t frames = 3000;
        // The input is 500 frames longer than the run, so the take must end because of stop and
        // not because the input ran out.
        std::vector<float> input(frames + 500);
        std::vector<uint8_t> expected;
        for (size_t k = 0; k < input.size(); ++k) {
            if (q.bits == 8) {
                // 7 and 256 share no factor, so the ramp visits each of the 256 byte values. 8 bit
                // samples are unsigned with silence at 128: 0 becomes -1.0 and 128 becomes 0.0,
                // both exact as floats.
                const int v = static_cast<int>((k * 7) % 256);
                input[k] = (v - 128) / 128.0f;
                if (k < frames)
                    expected.push_back(static_cast<uint8_t>(v));
            } else {
                // 997 is odd, so no value repeats within the 3000 frames, and they spread over the
                // whole signed range: frame 0 is -32768, frame 1 is -31771. Division by 32768 is
                // exact in a float.
                const int v = static_cast<int>((k * 997) % 65536) - 32768;
                input[k] = v / 32768.0f;
                if (k < frames) {
                    // Low byte first, as WAVE files store it: -32768 becomes 00 80.
                    expected.push_back(static_cast<uint8_t>(v & 0xff));
                    expected.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
                }
            }
        }
        audio->SetInput(input);
        ASSERT_EQ(Send("open new type waveaudio alias f1"), kMciOk);
        ASSERT_EQ(Send("SET f1 TIME FORMAT MS " + FormatOf(q)), kMciOk);
        ASSERT_EQ(Send("record f1"), kMciOk);
        audio->Advance(frames);
        ASSERT_EQ(Send("stop f1"), kMciOk);
        // Integer division rounds down as the status reply must: 3000 frames at 44100 Hz are 68.03
        // ms and give 68.
        EXPECT_EQ(Ms("status f1 length"), static_cast<long>(frames * 1000 / q.rate));
        ASSERT_EQ(Send("save f1 " + Quoted("take.wav")), kMciOk);
        const std::vector<uint8_t> file = ReadBytes(Path("take.wav"));
        ASSERT_GE(file.size(), 44u);
        const uint32_t data = static_cast<uint32_t>(expected.size());
        // The top byte is widened to unsigned before the shift, because a value of 128 or more
        // shifted by 24 would not fit an int.
        const auto u32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24; };
        const auto u16 = [&](size_t at) { return file[at] | file[at + 1] << 8; };
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes, hence 36 of the 44 header bytes, and
        // counts a pad byte after odd data. The data here is 3000 or 6000 bytes, so the pad term
        // is 0.
        EXPECT_EQ(u32(4), 36 + data + (data & 1));
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(16), 16u);
        EXPECT_EQ(u16(20), 1);
        EXPECT_EQ(u16(22), 1);
        EXPECT_EQ(u32(24), static_cast<uint32_t>(q.rate));
        EXPECT_EQ(u32(28), static_cast<uint32_t>(q.rate * q.bits / 8));
        EXPECT_EQ(u16(32), q.bits / 8);
        EXPECT_EQ(u16(34), q.bits);
        EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
        EXPECT_EQ(u32(40), data);
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 44, file.begin() + 44 + data), expected);
        EXPECT_EQ(Send("close f1"), kMciOk);
    }
}

// Unsettled frames; whether the output runs on after everything is closed.
class BackToBackTest : public MciSystemTest, public ::testing::WithParamInterface<std::tuple<int64_t, bool>> {};

TEST_P(BackToBackTest, PlayAndRecordSentBackToBackStartOnTheSameFrame)
{
    // A microphone by the speaker, with latency on both sides that the take must be corrected for,
    // reported right at once or only after a while. The second run comes after everything was
    // closed: on a new output, or on the one that ran on with a new input.
    VirtualAudio::Options options;
    options.loopback = true;
    // Together 1801 frames, about 41 ms at 44100 Hz: an uncorrected take would hold the clicks
    // that much late.
    options.outputLatency = 1234;
    options.inputLatency = 567;
    std::tie(options.unsettledFrames, options.lingers) = GetParam();
    Make(options);
    const std::vector<float> clicks = mci_test::Clicks(44100, 100, 4410, 10, 0.5f);
    WriteWave(Path("clicks.wav"), clicks, 44100, 1, SF_FORMAT_PCM_16);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Send("open " + Quoted("clicks.wav") + " alias f0"), kMciOk);
        ASSERT_EQ(Send("open new type waveaudio alias f1"), kMciOk);
        ASSERT_EQ(Send("set f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200"), kMciOk);
        audio->Advance(3333);  // the run starts at no particular frame
        ASSERT_EQ(Send("play f0"), kMciOk);
        ASSERT_EQ(Send("record f1"), kMciOk);
        // The 4000 frames beyond the file's length exceed the 1801 frames of latency, so the
        // corrected take can still cover the whole file.
        audio->Advance(44100 + 4000);
        ASSERT_EQ(Send("stop f0"), kMciOk);
        ASSERT_EQ(Send("stop f1"), kMciOk);
        ASSERT_EQ(Send("save f1 " + Quoted("take.wav")), kMciOk);
        ASSERT_EQ(Send("close f0"), kMciOk);
        ASSERT_EQ(Send("close f1"), kMciOk);
        const std::vector<float> take = mci_test::ReadSamples(Path("take.wav"));
        ASSERT_GE(take.size(), clicks.size());
        // Compared from index 0 with no search for the best match, so a take shifted by a single
        // frame fails at the first click.
        for (size_t i = 0; i < clicks.size(); ++i)
            ASSERT_FLOAT_EQ(take[i], clicks[i]) << "sample " << i;
        audio->Advance(5000);  // a lingering output runs on
    }
    // An output that lingers is started once and serves both runs; otherwise each run starts its
    // own.
    EXPECT_EQ(audio->Starts(), options.lingers ? 1 : 2);
}

// Four combinations: offset settled at once or after 10000 frames, with and without a lingering
// output. 10000 frames pass well within a run of 48100.
INSTANTIATE_TEST_SUITE_P(OffsetSettled, BackToBackTest,
                         ::testing::Combine(::testing::Values(0, 10000), ::testing::Bool()));

TEST_F(MciSystemTest, ATakeAtAnotherRateThanTheEngineIsResampledInTime)
{
    Make();  // the engine at 44100 Hz
    audio->SetInput(mci_test::Clicks(44100 * 2, 441, 8820, 40, 0.8f));
    ASSERT_EQ(Send("open new type waveaudio alias f0"), kMciOk);
    ASSERT_EQ(Send("set f0 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 11025 BYTESPERSEC 22050"), kMciOk);
    ASSERT_EQ(Send("record f0"), kMciOk);
    audio->Advance(44100);
    ASSERT_EQ(Send("stop f0"), kMciOk);
    // 44100 engine frames become 11025 frames in the take, which is again one second.
    EXPECT_NEAR(Ms("status f0 length"), 1000, 1);
    ASSERT_EQ(Send("save f0 " + Quoted("take.wav")), kMciOk);
    const std::vector<int64_t> onsets = mci_test::Onsets(mci_test::ReadSamples(Path("take.wav")), 0.3f, 100);
    // Clicks start at 441 and repeat every 8820 frames: 441, 9261, 18081, 26901 and 35721 fall
    // within the recorded second, the next at 44541 does not.
    ASSERT_EQ(onsets.size(), 5u);
    // Engine frames shrink to a quarter in the take: 441 / 4 = 110.25 and 8820 / 4 = 2205. A drift
    // in the resampler would show in the later clicks.
    for (size_t i = 0; i < onsets.size(); ++i)
        EXPECT_NEAR(onsets[i], 110 + 2205 * static_cast<int64_t>(i), 1);
}

TEST_F(MciSystemTest, CommandErrors)
{
    Make();
    WriteWave(Path("t.wav"), std::vector<float>(100), 22050, 1, SF_FORMAT_PCM_16);
    std::ofstream(Path("text.wav")) << "not a wave file at all";
    ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0644), 0);
    struct Case {
        std::string command;
        uint32_t error;
    };
    // The rows run in order on one system and lean on each other. From its successful open until
    // its close, f0 is a file, which plays but cannot record, save or change format; f1 is a new
    // take, for which play is refused. F0 collides with f0 because aliases ignore case. A byte
    // rate of 44100 is refused since 16 bits at 44100 Hz in mono need 88200. Moving a row changes
    // what the later ones should answer.
    const Case cases[] = {
        {"status f0 length", kMciUnknownAlias},
        {"open " + Quoted("missing.wav") + " alias f0", kMciFileNotFound},
        {"open \"" + folder.path().toStdString() + "\" alias f0", kMciFileNotFound},
        {"open \"/dev/zero\" alias f0", kMciFileNotFound},
        {"open " + Quoted("pipe.wav") + " alias f0", kMciFileNotFound},  // opened without waiting for a writer
        {"open " + Quoted("text.wav") + " alias f0", kMciNotWave},
        {"open " + Quoted("t.wav") + " alias f0", kMciOk},
        {"open " + Quoted("t.wav") + " alias F0", kMciAliasInUse},
        {"open new type waveaudio alias f0", kMciAliasInUse},
        {"record f0", kMciNotSupported},
        {"save f0 " + Quoted("x.wav"), kMciNotSupported},
        {"set f0 bitspersample 8", kMciNotSupported},
        {"open new type waveaudio alias f1", kMciOk},
        {"play f1", kMciNotSupported},
        {"set f1 bitspersample 24", kMciBadFormat},
        {"set f1 channels 2", kMciBadFormat},
        {"set f1 samplespersec 48000", kMciBadFormat},
        {"set f1 BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100", kMciBadFormat},
        {"set f1 bitspersample 16 samplespersec 22050", kMciOk},
        {"save f1 " + Quoted("no such folder/x.wav"), kMciSaveFailed},
        {"close f0", kMciOk},
        {"close f0", kMciUnknownAlias},
        {"play f0", kMciUnknownAlias},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.command), c.error) << c.command;
    // A take with sound in it keeps its format.
    ASSERT_EQ(Send("record f1"), kMciOk);
    audio->Advance(1000);
    EXPECT_EQ(Send("stop f1"), kMciOk);
    EXPECT_EQ(Send("set f1 bitspersample 8"), kMciNotNow);
}

TEST_F(MciSystemTest, APathHoldingADoubleQuoteNeverOpensAnotherFile)
{
    Make();
    WriteWave(Path("a.wav"), std::vector<float>(100), 22050, 1, SF_FORMAT_PCM_16);
    // A parser that stopped at the second quote would take the first tail as a.wav under the alias
    // f1 and drop the rest. The whole command must be refused, so neither f0 nor f1 may exist
    // afterwards.
    for (const std::string tail : {"\" alias f1", "\" alias f1 \"", "\"", "\"b.wav"}) {
        const std::string path = Path("a.wav") + tail;
        SCOPED_TRACE(path);
        EXPECT_EQ(Send("open \"" + path + "\" alias f0"), kMciBadQuoting);
        EXPECT_EQ(Send("status f0 length"), kMciUnknownAlias);
        EXPECT_EQ(Send("status f1 length"), kMciUnknownAlias);
    }
    ASSERT_EQ(Send("open new type waveaudio alias f2"), kMciOk);
    // The same rule for save, where a misread path would overwrite a file: first two quoted paths,
    // then a quote at the end of one.
    EXPECT_EQ(Send("save f2 \"" + Path("a.wav") + "\" \"" + Path("b.wav") + "\""), kMciBadQuoting);
    EXPECT_EQ(Send("save f2 \"" + Path("a.wav\"") + "\""), kMciBadQuoting);
    // 100 samples of 2 bytes after the 44 byte header, as WriteWave left it.
    EXPECT_EQ(ReadBytes(Path("a.wav")).size(), 44u + 200u);  // untouched
}

TEST_F(MciSystemTest, ReplyIsCutToTheBufferAndEmptyForOtherCommands)
{
    Make();
    // Twelve seconds give a length of 12000, long enough to be cut.
    WriteWave(Path("t.wav"), std::vector<float>(22050 * 12), 22050, 1, SF_FORMAT_PCM_16);
    char reply[8];
    // Filled with x so that the empty reply below proves that open wrote a NUL itself.
    std::memset(reply, 'x', sizeof reply);
    ASSERT_EQ(mci->SendString("open " + Quoted("t.wav") + " alias f0", reply, sizeof reply), kMciOk);
    EXPECT_STREQ(reply, "");
    ASSERT_EQ(mci->SendString("status f0 length", reply, 3), kMciOk);
    EXPECT_STREQ(reply, "12");  // "12000" cut to two characters and a NUL
    // Five bytes and a NUL: the first character takes three bytes in UTF-8, and the second no
    // longer fits whole, so it must be left out rather than split.
    char text[6];
    mci->GetErrorString(kMciNoDevice, text, sizeof text);
    EXPECT_EQ(std::string(text), MciErrorText(kMciNoDevice).substr(0, 3));  // one whole character
}

TEST_F(MciSystemTest, WithoutASoundServerANewRecordStillGetsItsEmptyTrackFiles)
{
    Make();
    audio->SetServerPresent(false);
    WriteWave(Path("t.wav"), std::vector<float>(11025), 11025, 1, SF_FORMAT_PCM_16);
    // The same command sequence for each of four tracks. Only record fails; the take stays open
    // and can still be stopped, saved and closed.
    for (int i = 0; i < 4; ++i) {
        const std::string alias = "f" + std::to_string(i);
        EXPECT_EQ(Send("open new type waveaudio alias " + alias), kMciOk);
        EXPECT_EQ(Send("SET " + alias + " TIME FORMAT MS " + FormatOf(kQualities[4])), kMciOk);
        EXPECT_EQ(Send("record " + alias), kMciNoDevice);
        EXPECT_EQ(Send("stop " + alias), kMciOk);
        EXPECT_EQ(Send("save " + alias + " " + Quoted("song" + std::to_string(i) + ".wav")), kMciOk);
        EXPECT_EQ(Send("close " + alias), kMciOk);
        const std::vector<uint8_t> file = ReadBytes(Path("song" + std::to_string(i) + ".wav"));
        // A bare header with no samples. It must still carry the format that was set: the rate at
        // byte 24, whose low two bytes suffice for 22050, and the bits at byte 34.
        ASSERT_EQ(file.size(), 44u);
        EXPECT_EQ(file[24] | file[25] << 8, 22050);
        EXPECT_EQ(file[34], 16);
    }
    // A file still opens and tells its length; it cannot sound.
    ASSERT_EQ(Send("open " + Quoted("t.wav") + " alias f0"), kMciOk);
    EXPECT_EQ(Ms("status f0 length"), 1000);
    EXPECT_EQ(Send("play f0 from 0"), kMciNoDevice);
    // Neither the failed record commands nor the failed play may have started the device.
    EXPECT_EQ(audio->Starts(), 0);
}

TEST_F(MciSystemTest, WhenTheServerGoesAwayTheTakeIsKeptAndSoundGivesNoDevice)
{
    Make();
    // A constant input makes a lost or silent ending visible: the last sample of the take must
    // still be 0.5.
    audio->SetInput(std::vector<float>(44100, 0.5f));
    WriteWave(Path("t.wav"), std::vector<float>(44100 * 4, 0.1f), 44100, 1, SF_FORMAT_PCM_16);
    ASSERT_EQ(Send("open " + Quoted("t.wav") + " alias f0"), kMciOk);
    ASSERT_EQ(Send("open new type waveaudio alias f1"), kMciOk);
    ASSERT_EQ(Send("set f1 TIME FORMAT MS " + FormatOf(kQualities[3])), kMciOk);
    ASSERT_EQ(Send("play f0"), kMciOk);
    ASSERT_EQ(Send("record f1"), kMciOk);
    // Half a second with the server present. Both the take and the playing file must stand at 500
    // ms after it has gone, although the clock is asked for another 22050 frames.
    audio->Advance(22050);
    audio->SetServerPresent(false);
    audio->Advance(22050);  // the clock is gone: nothing more comes
    EXPECT_EQ(Ms("status f1 length"), 500);
    EXPECT_EQ(Ms("status f0 position"), 500);
    EXPECT_EQ(Send("stop f0"), kMciOk);
    EXPECT_EQ(Send("stop f1"), kMciOk);
    ASSERT_EQ(Send("save f1 " + Quoted("take.wav")), kMciOk);
    const std::vector<float> take = mci_test::ReadSamples(Path("take.wav"));
    // The 22050 frames heard before the loss, with nothing added for the time after it.
    ASSERT_EQ(take.size(), 22050u);
    EXPECT_FLOAT_EQ(take.back(), 0.5f);
    EXPECT_EQ(Send("play f0 from 0"), kMciNoDevice);
    EXPECT_EQ(Send("record f1"), kMciNoDevice);
    // The server is back: the next run sounds again.
    audio->SetServerPresent(true);
    EXPECT_EQ(Send("play f0 from 0"), kMciOk);
}

TEST_F(MciSystemTest, PlayWithoutFromGoesOnWhereItStopped)
{
    Make();
    WriteWave(Path("t.wav"), std::vector<float>(22050 * 2, 0.1f), 22050, 1, SF_FORMAT_PCM_16);
    ASSERT_EQ(Send("open " + Quoted("t.wav") + " alias f0"), kMciOk);
    ASSERT_EQ(Send("play f0"), kMciOk);
    // 11025 engine frames are 250 ms, though the file itself runs at 22050 Hz.
    audio->Advance(44100 / 4);
    ASSERT_EQ(Send("stop f0"), kMciOk);
    EXPECT_EQ(Ms("status f0 position"), 250);
    // A whole second passes while stopped and must not move the position.
    audio->Advance(44100);
    EXPECT_EQ(Ms("status f0 position"), 250);
    ASSERT_EQ(Send("play f0"), kMciOk);
    audio->Advance(44100 / 2);
    // 250 ms from the first run and 500 ms from the second.
    EXPECT_EQ(Ms("status f0 position"), 750);
    // Sent while f0 is still playing: it goes back to the start without a stop, and the position
    // reads 0 before any time has passed.
    ASSERT_EQ(Send("play f0 from 0"), kMciOk);
    EXPECT_EQ(Ms("status f0 position"), 0);
}

}  // namespace
}  // namespace platform::mci
