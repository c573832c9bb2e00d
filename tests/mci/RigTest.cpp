// The real engine on the test run's own sound server, PulseAudio or PipeWire (a null sink whose
// monitor is the default source), so that what is played is recorded again.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "ClickLoopback.h"
#include "WaveFiles.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/PulseAudioDevice.h"

namespace platform::mci {
namespace {

std::string Folder(const QTemporaryDir& dir) { return dir.path().toStdString(); }

TEST(RigTest, ATakeHoldsThePlayedClicksInTime)
{
    QTemporaryDir dir;
    // The engine is declared after the temporary folder and so destroyed before it, which means
    // the folder is removed only once nothing here can still be using the waves in it. The other
    // tests keep the same order.
    MciSystem mci(CreatePulseAudioDevice());
    // One engine serves the three rates in turn, so each run after the first also depends on the
    // state the run before it left behind.
    for (const int rate : {44100, 22050, 11025}) {
        SCOPED_TRACE(rate);
        const mci_test::ClickRun run = mci_test::RunClickLoopback(mci, Folder(dir), 16, rate);
        ASSERT_EQ(run.error, kMciOk) << "no sound server answers: " << MciErrorText(run.error);
        // Sizes are compared before the spread is taken: with a click missing, the smallest and
        // largest offset would describe only part of the train.
        ASSERT_EQ(run.offsets.size(), run.played.size())
            << "clicks missing from the take: played " << ::testing::PrintToString(run.played) << ", found "
            << ::testing::PrintToString(run.found);
        const auto [low, high] = std::minmax_element(run.offsets.begin(), run.offsets.end());
        std::printf("%d Hz: offset %lld samples (%.2f ms), play to sound %.1f ms\n", rate,
                    static_cast<long long>(*low), *low * 1000.0 / rate, run.playToSoundMs);
        // A constant delay passes here and is limited below. What must not happen is a delay that
        // changes within one take, so the earliest and latest offset may differ by a single
        // sample.
        EXPECT_LE(*high - *low, 1) << "the offset differs from click to click";
        // The limit is in time, not samples: 5 ms allows 220 samples at 44100 Hz but only 55 at
        // 11025 Hz. Checking the smallest offset is enough, as the largest is at most one sample
        // above it.
        EXPECT_LT(std::llabs(*low) * 1000.0 / rate, 5.0);
    }
}

// Three tracks at their own rates start with the recording on one frame: their clicks, each
// train at its own place, all stand in the take where they stand in their files.
TEST(RigTest, TracksAtDifferentRatesStartOnTheSameFrame)
{
    QTemporaryDir dir;
    MciSystem mci(CreatePulseAudioDevice());
    const int rates[] = {44100, 22050, 11025};
    const std::string aliases[] = {"f0", "f2", "f3"};
    for (int i = 0; i < 3; ++i) {
        const int rate = rates[i];
        // Each file lasts one second, and its train is set in tenths of a second of its own rate.
        // Integer division can cut a fraction: at 11025 Hz the third train starts at 3307 instead
        // of 3307.5, which is 13228 in the 44100 Hz take where 13230 is expected. The tolerance at
        // the end covers this.
        const auto clicks = mci_test::Clicks(static_cast<size_t>(rate), static_cast<size_t>(rate) * (i + 1) / 10,
                                             static_cast<size_t>(rate) * 3 / 10, 8, 0.3f);
        const std::string path = Folder(dir) + "/t" + std::to_string(i) + ".wav";
        mci_test::WriteWave(path, clicks, rate, 1, SF_FORMAT_PCM_16);
        ASSERT_EQ(mci.SendString("open \"" + path + "\" alias " + aliases[i], nullptr, 0), kMciOk);
    }
    ASSERT_EQ(mci.SendString("open new type waveaudio alias f1", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("set f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200", nullptr, 0), kMciOk);
    // The four commands go out one after another, yet the onsets are counted from the take's first
    // sample. A track that began when its own command arrived would have its whole train shifted
    // against the others.
    ASSERT_EQ(mci.SendString("play f0", nullptr, 0), kMciOk) << "no sound server answers";
    ASSERT_EQ(mci.SendString("record f1", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("play f2", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("play f3", nullptr, 0), kMciOk);
    // The files last one second, and the last expected click stands at 0.9 s, so the wait leaves
    // room for a slow start.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    for (const char* command : {"stop f0", "stop f1", "stop f2", "stop f3"})
        mci.SendString(command, nullptr, 0);
    ASSERT_EQ(mci.SendString("save f1 \"" + Folder(dir) + "/take.wav\"", nullptr, 0), kMciOk);
    // Clicks of the three files: 0.1 s + 0.3 s k, 0.2 s + 0.3 s k, 0.3 s + 0.3 s k.
    const std::vector<int64_t> onsets = mci_test::Onsets(mci_test::ReadSamples(Folder(dir) + "/take.wav"), 0.15f, 2000);
    std::vector<int64_t> expected;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; (i + 1) * 4410 + k * 13230 < 44100; ++k)
            expected.push_back((i + 1) * 4410 + k * 13230);
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    ASSERT_EQ(onsets.size(), expected.size());
    // The tolerance of 44 samples is just under 1 ms. The size check before the loop keeps the
    // index inside both lists.
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_NEAR(onsets[k], expected[k], 44) << "click " << k;
}

// A stretch at 0.5 comes back at 0.5 through the monitor, whatever the server mixes by itself.
TEST(RigTest, WhatIsPlayedComesBackAtItsLevel)
{
    QTemporaryDir dir;
    MciSystem mci(CreatePulseAudioDevice());
    std::vector<float> file(44100);
    // The stretch runs from 0.2 s to 0.4 s with silence around it, so it is over well before the
    // 700 ms wait ends.
    std::fill(file.begin() + 8820, file.begin() + 17640, 0.5f);
    const std::string path = Folder(dir) + "/level.wav";
    mci_test::WriteWave(path, file, 44100, 1, SF_FORMAT_PCM_16);
    ASSERT_EQ(mci.SendString("open \"" + path + "\" alias f0", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("open new type waveaudio alias f1", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("set f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("play f0", nullptr, 0), kMciOk) << "no sound server answers";
    ASSERT_EQ(mci.SendString("record f1", nullptr, 0), kMciOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    for (const char* command : {"stop f0", "stop f1"})
        mci.SendString(command, nullptr, 0);
    ASSERT_EQ(mci.SendString("save f1 \"" + Folder(dir) + "/take.wav\"", nullptr, 0), kMciOk);
    const std::vector<float> take = mci_test::ReadSamples(Folder(dir) + "/take.wav");
    ASSERT_GE(take.size(), 17640u);
    double sum = 0;
    // Only 0.25 s to 0.35 s is averaged. The 50 ms left out at either end keep the edges of the
    // stretch, and a small shift of the take, out of the mean.
    for (size_t k = 11025; k < 15435; ++k)
        sum += take[k];
    const double level = sum / (15435 - 11025);
    std::printf("0.5 came back at %.4f\n", level);
    // The logarithm below needs a positive level, so a silent take ends the test here.
    ASSERT_GT(level, 0);
    // Half a decibel either way accepts levels from about 0.472 to 0.530. A level of 0.48, for
    // example, is 0.35 dB too low and passes.
    EXPECT_NEAR(20 * std::log10(level / 0.5), 0, 0.5);
}

TEST(RigTest, WithoutAServerANewTakeIsStillSavedAndSoundGivesNoDevice)
{
    QTemporaryDir dir;
    // The address names a socket in the fresh temporary folder, where nothing has created one, so
    // connecting fails whether or not the machine has a sound server running.
    MciSystem mci(CreatePulseAudioDevice("unix:" + Folder(dir) + "/no-server"));
    const std::string take = Folder(dir) + "/song0.wav";
    EXPECT_EQ(mci.SendString("open new type waveaudio alias f0", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("SET f0 TIME FORMAT MS BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100", nullptr, 0), kMciOk);
    // Only the recording itself reports the missing device. Opening and setting up came through
    // before it, and stop, save and close must still work after it.
    EXPECT_EQ(mci.SendString("record f0", nullptr, 0), kMciNoDevice);
    EXPECT_EQ(mci.SendString("stop f0", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("save f0 \"" + take + "\"", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("close f0", nullptr, 0), kMciOk);
    // 44 bytes are the header of a canonical wave alone: the saved take is a valid file with no
    // samples.
    EXPECT_EQ(mci_test::ReadBytes(take).size(), 44u);
    mci_test::WriteWave(Folder(dir) + "/t.wav", std::vector<float>(4410), 44100, 1, SF_FORMAT_PCM_16);
    EXPECT_EQ(mci.SendString("open \"" + Folder(dir) + "/t.wav\" alias f1", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("play f1 from 0", nullptr, 0), kMciNoDevice);
}

// A server of the test's own, of the kind the run tests, stopped in the middle of a recording.
TEST(RigTest, WhenTheServerGoesAwayTheTakeIsKept)
{
    QTemporaryDir dir;
    const std::string runtime = Folder(dir) + "/pulse";
    // The rig script of the test run (scripts/test names it), the PulseAudio one by default.
    const char* script = std::getenv("SONVELD_RIG");
    const std::string rig = "bash " + std::string(script ? script : SONVELD_SOURCE_DIR "/scripts/pulse-rig") + " ";
    // The script has to report success before the engine is given the socket path under this
    // folder.
    ASSERT_EQ(std::system((rig + "start " + runtime + " >/dev/null 2>&1").c_str()), 0) << "cannot start a server";
    MciSystem mci(CreatePulseAudioDevice("unix:" + runtime + "/pulse/native"));
    // Five seconds are far more than the test plays, so the position cannot stand still merely
    // because the file has ended.
    mci_test::WriteWave(Folder(dir) + "/t.wav", std::vector<float>(44100 * 5, 0.5f), 44100, 1, SF_FORMAT_PCM_16);
    ASSERT_EQ(mci.SendString("open \"" + Folder(dir) + "/t.wav\" alias f0", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("open new type waveaudio alias f1", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("set f1 TIME FORMAT MS BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("play f0 from 0", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("record f1", nullptr, 0), kMciOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::system((rig + "stop " + runtime).c_str());
    // The engine gets a moment to notice that the server is gone before it is asked for its state.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char reply[255] = {};
    ASSERT_EQ(mci.SendString("status f1 length", reply, sizeof reply), kMciOk);
    const long recorded = std::atol(reply);
    // The take is measured in milliseconds, as set above. The bounds lie 300 ms either side of the
    // 600 ms wait, for slow starts and late stops.
    EXPECT_GT(recorded, 300);
    EXPECT_LT(recorded, 900);
    ASSERT_EQ(mci.SendString("status f0 position", reply, sizeof reply), kMciOk);
    const long stoppedAt = std::atol(reply);
    // The position is compared only with itself, so its unit does not matter: any step within
    // these 100 ms would mean that the track still runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(mci.SendString("status f0 position", reply, sizeof reply), kMciOk);
    EXPECT_EQ(std::atol(reply), stoppedAt);  // the device stopped with the server
    EXPECT_EQ(mci.SendString("stop f0", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("stop f1", nullptr, 0), kMciOk);
    ASSERT_EQ(mci.SendString("save f1 \"" + Folder(dir) + "/take.wav\"", nullptr, 0), kMciOk);
    const std::vector<float> take = mci_test::ReadSamples(Folder(dir) + "/take.wav");
    // The saved take must have the length reported before the stop, so stopping and saving neither
    // drop nor add sound. The division rounds down to whole milliseconds: 26470 samples give 600.
    EXPECT_EQ(static_cast<long>(take.size() * 1000 / 44100), recorded);
    // More than 8820 samples, 0.2 s, must carry the played 0.5, so a take of the right length
    // filled with silence fails.
    EXPECT_GT(std::count_if(take.begin(), take.end(), [](float x) { return x > 0.4f; }), 44100 / 5);
    EXPECT_EQ(mci.SendString("play f0 from 0", nullptr, 0), kMciNoDevice);
    EXPECT_EQ(mci.SendString("record f1", nullptr, 0), kMciNoDevice);
}

}  // namespace
}  // namespace platform::mci
