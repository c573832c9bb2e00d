// Overdub offset on the real sound server: a click file plays on f0 while f1 records, five runs at
// each quality; per run the offset of the take's clicks behind the file's and the time from "play"
// to the first sound heard. Needs a loopback server (the test rig: a null sink whose monitor is the
// default source).
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ClickLoopback.h"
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

}  // namespace

int main()
{
    QTemporaryDir dir;
    platform::mci::MciSystem mci(platform::mci::CreatePulseAudioDevice());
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
            if (r.error) {
                std::printf("%s\n", platform::mci::MciErrorText(r.error).c_str());
                return 1;
            }
            if (r.offsets.size() != r.played.size()) {
                std::printf("%2d-bit %5d Hz run %d: %zu of %zu clicks found\n", q.bits, q.rate, run, r.offsets.size(),
                            r.played.size());
                return 1;
            }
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
    std::printf("offset_samples_median=%ld play_to_sound_ms_median=%.1f\n", worstMedian, Median(playToSound));
    return 0;
}
