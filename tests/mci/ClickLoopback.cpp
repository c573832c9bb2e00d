/*
 * Plays a written click track while recording, then measures how far the clicks of the take lie
 * from their places in the file. Both devices are opened and set first, so that only play and
 * record fall into the timed span. A failed command before the waits skips them, but stop, save
 * and close are still sent before the run returns without offsets.
 */
#include "ClickLoopback.h"

#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "WaveFiles.h"
#include "platform/mci/Mci.h"

namespace mci_test {

namespace {

// Gives -1 when the command fails, which is no valid time.
long StatusMs(platform::Mci& mci, const std::string& command)
{
    char reply[255] = {};
    return mci.SendString(command, reply, sizeof reply) == 0 ? std::atol(reply) : -1;
}

}  // namespace

ClickRun RunClickLoopback(platform::Mci& mci, const std::string& folder, int bitsPerSample, int rate)
{
    ClickRun run;
    const std::string file = folder + "/clicks.wav";
    const std::string take = folder + "/take.wav";
    // Ten samples at 44100 Hz and five at 22050; at 11025 the sum gives two, so the floor of three
    // applies.
    const size_t clickLength = std::max<size_t>(3, static_cast<size_t>(10 * rate / 44100));
    const std::vector<float> clicks = Clicks(static_cast<size_t>(rate) * 3 / 2, static_cast<size_t>(rate) / 10,
                                             static_cast<size_t>(rate) / 4, clickLength, 0.8f);
    WriteWave(file, clicks, rate, 1, bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    // 50 ms, well under the 250 ms between clicks, so a take click can match at most one file
    // click.
    const size_t gap = static_cast<size_t>(rate) / 20;
    run.played = Onsets(clicks, 0.3f, gap);

    const std::string format = "BITSPERSAMPLE " + std::to_string(bitsPerSample) + " CHANNELS 1 SAMPLESPERSEC " +
                               std::to_string(rate) + " BYTESPERSEC " + std::to_string(rate * bitsPerSample / 8);
    const auto send = [&](const std::string& command) {
        const uint32_t error = mci.SendString(command, nullptr, 0);
        // Keeps the first error, as later ones may only follow from it.
        if (error && !run.error)
            run.error = error;
    };
    send("open \"" + file + "\" alias f0");
    send("set f0 time format milliseconds");
    const long length = StatusMs(mci, "Status f0 length");
    send("open new type waveaudio alias f1");
    send("set f1 TIME FORMAT MS " + format);
    const auto start = std::chrono::steady_clock::now();
    send("play f0");
    send("record f1");
    if (!run.error) {
        for (;;) {
            const long position = StatusMs(mci, "status f0 position");
            // Zero means no sound yet; a negative reply ends the wait too.
            if (position > 0 || position < 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        run.playToSoundMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        while (StatusMs(mci, "status f0 position") < length)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Lets the last sound travel through the input before the take is stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    send("stop f0");
    send("stop f1");
    send("save f1 \"" + take + "\"");
    send("close f0");
    send("close f1");
    if (run.error)
        return run;
    run.found = Onsets(ReadSamples(take), 0.3f, gap);
    for (int64_t p : run.played)
        for (int64_t t : run.found)
            if (std::llabs(t - p) < static_cast<int64_t>(gap))
                run.offsets.push_back(t - p);
    return run;
}

}  // namespace mci_test
