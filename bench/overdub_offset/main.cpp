// Overdub offset on the real sound server: a click file plays on f0 while f1 records, five runs at
// each quality; per run the offset of the take's clicks behind the file's and the time from "play"
// to the first sound heard. Then five runs each on streams just begun (after the output of the run
// before has ended). With --busy, then one 60-s play of three tracks while the fourth
// records, with every core kept busy. The server's underflow reports are counted throughout. Needs
// a loopback server (a test rig: a null sink whose monitor is the default source).
#include <QTemporaryDir>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ClickLoopback.h"
#include "WaveFiles.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/PulseAudioDevice.h"

namespace {

template <typename T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? T() : values[values.size() / 2];
}

// A run whose commands all worked and whose take holds every click; else it says what went wrong.
bool Complete(const mci_test::ClickRun& r, const std::string& run)
{
    if (r.error)
        std::printf("%s: %s\n", run.c_str(), platform::mci::MciErrorText(r.error).c_str());
    else if (r.offsets.size() != r.played.size())
        std::printf("%s: %zu of %zu clicks found\n", run.c_str(), r.offsets.size(), r.played.size());
    return !r.error && r.offsets.size() == r.played.size();
}

// Four tracks at quality 0 as the transport runs them: f0 to f2 play 60-s files, f3 records, the
// positions asked for at every tick, while a spinning thread runs on every core. The take's length
// in ms; -1 when a command failed.
long BusyRun(platform::Mci& mci, const std::string& folder)
{
    constexpr int kSeconds = 60;
    for (int i = 0; i < 3; ++i) {
        std::vector<float> tone(44100 * kSeconds);
        for (size_t k = 0; k < tone.size(); ++k)
            tone[k] = 0.2f * static_cast<float>(std::sin(k * 2 * M_PI * 220 * (i + 1) / 44100));
        const std::string path = folder + "/busy" + std::to_string(i) + ".wav";
        mci_test::WriteWave(path, tone, 44100, 1, SF_FORMAT_PCM_U8);
        if (mci.SendString("open \"" + path + "\" alias f" + std::to_string(i), nullptr, 0))
            return -1;
    }
    if (mci.SendString("open new type waveaudio alias f3", nullptr, 0) ||
        mci.SendString("set f3 TIME FORMAT MS BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100", nullptr, 0))
        return -1;
    std::atomic<bool> done{false};
    std::vector<std::thread> spinners;
    for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        spinners.emplace_back([&done] {
            volatile unsigned long n = 0;
            while (!done.load(std::memory_order_relaxed))
                n = n + 1;
        });
    bool ok = true;
    for (const char* command : {"play f0", "play f1", "play f2", "record f3"})
        ok = mci.SendString(command, nullptr, 0) == 0 && ok;
    const auto start = std::chrono::steady_clock::now();
    char reply[255];
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(kSeconds)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(166));
        for (const char* command : {"status f0 position", "status f1 position", "status f2 position", "status f3 position"})
            mci.SendString(command, reply, sizeof reply);
    }
    done = true;
    for (std::thread& t : spinners)
        t.join();
    for (const char* command : {"stop f0", "stop f1", "stop f2", "stop f3"})
        mci.SendString(command, nullptr, 0);
    ok = mci.SendString("save f3 \"" + folder + "/busy-take.wav\"", nullptr, 0) == 0 && ok;
    ok = mci.SendString("status f3 length", reply, sizeof reply) == 0 && ok;
    for (const char* command : {"close f0", "close f1", "close f2", "close f3"})
        mci.SendString(command, nullptr, 0);
    return ok ? std::atol(reply) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;
    QTemporaryDir dir;
    auto device = platform::mci::CreatePulseAudioDevice();
    const platform::mci::AudioDevice& server = *device;
    platform::mci::MciSystem mci(std::move(device));
    struct Quality {
        int bits, rate;
    };
    const Quality qualities[] = {{8, 44100}, {8, 22050}, {8, 11025}, {16, 44100}, {16, 22050}, {16, 11025}};
    long worstMedian = 0;  // in samples at 44100 Hz, the worst quality's median
    std::vector<double> playToSound;
    for (const Quality& q : qualities) {
        std::vector<long> offsets;
        for (int run = 1; run <= 5; ++run) {
            const mci_test::ClickRun r = mci_test::RunClickLoopback(mci, dir.path().toStdString(), q.bits, q.rate);
            if (!Complete(r, std::to_string(q.bits) + "-bit " + std::to_string(q.rate) + " Hz run " + std::to_string(run)))
                return 1;
            const long offset = static_cast<long>(Median(r.offsets));
            offsets.push_back(offset);
            playToSound.push_back(r.playToSoundMs);
            std::printf("%2d-bit %5d Hz run %d: offset_samples=%ld (%.3f ms, spread %lld) play_to_sound_ms=%.1f\n",
                        q.bits, q.rate, run, offset, offset * 1000.0 / q.rate,
                        static_cast<long long>(*std::max_element(r.offsets.begin(), r.offsets.end()) -
                                               *std::min_element(r.offsets.begin(), r.offsets.end())),
                        r.playToSoundMs);
        }
        const long median = Median(offsets);
        const long at44100 = std::lround(std::abs(median) * 44100.0 / q.rate);
        std::printf("%2d-bit %5d Hz: median offset %ld samples = %ld samples at 44100 Hz\n", q.bits, q.rate, median,
                    at44100);
        worstMedian = std::max(worstMedian, at44100);
    }
    std::vector<double> newStream;
    for (int run = 1; run <= 5; ++run) {
        std::this_thread::sleep_for(platform::mci::kOutputLinger + std::chrono::seconds(1));
        const mci_test::ClickRun r = mci_test::RunClickLoopback(mci, dir.path().toStdString(), 16, 44100);
        if (!Complete(r, "new streams run " + std::to_string(run)))
            return 1;
        newStream.push_back(r.playToSoundMs);
        std::printf("new streams run %d: offset_samples=%ld play_to_sound_ms=%.1f\n", run,
                    static_cast<long>(Median(r.offsets)), r.playToSoundMs);
    }
    int64_t underruns = server.Underflows();
    std::printf("underruns in the offset runs: %lld\n", static_cast<long long>(underruns));
    if (busy) {
        const long takeMs = BusyRun(mci, dir.path().toStdString());
        if (takeMs < 0) {
            std::printf("the 60-s play with every core busy could not run\n");
            return 1;
        }
        std::printf("underruns in the 60-s play with every core busy: %lld (its take: %.3f s)\n",
                    static_cast<long long>(server.Underflows() - underruns), takeMs / 1000.0);
        underruns = server.Underflows();
    }
    std::printf("offset_samples_median=%ld play_to_sound_ms_median=%.1f new_streams_play_to_sound_ms_median=%.1f "
                "underruns=%lld\n",
                worstMedian, Median(playToSound), Median(newStream), static_cast<long long>(underruns));
    return 0;
}
