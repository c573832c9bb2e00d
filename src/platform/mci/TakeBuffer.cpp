/*
 * Turns mono float frames into PCM bytes in the take's format, and writes such bytes out as a WAVE
 * file. A recording runs Begin, then Append or AppendSilence, then End; each path ends in
 * Quantise, which adds to bytes_. When the rates differ, a soxr resampler lives from Begin to End,
 * and End must run to get its last frames. TrimRecordingStart moves only the latest recording,
 * found through recordingStart_.
 */
#include "platform/mci/TakeBuffer.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "platform/files/ReplaceFile.h"
#include "platform/mci/MciErrors.h"

namespace platform::mci {

TakeBuffer::~TakeBuffer()
{
    if (resampler_)
        soxr_delete(resampler_);
}

bool TakeBuffer::Begin(int inputRate)
{
    recordingStart_ = Frames();
    if (resampler_)
        soxr_delete(resampler_);
    resampler_ = nullptr;
    // Equal rates leave resampler_ null, which Append and End take to mean that frames go straight
    // to Quantise.
    if (inputRate == format_.samplesPerSec)
        return true;
    soxr_error_t error = nullptr;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    resampler_ = soxr_create(inputRate, format_.samplesPerSec, 1, &error, nullptr, &quality, nullptr);
    return !error && resampler_;
}

void TakeBuffer::TrimRecordingStart(int64_t frames)
{
    const size_t align = static_cast<size_t>(format_.BlockAlign());
    // Frames become bytes here: in 16-bit mono, a recording that began at frame 100 starts at byte
    // 200, and trimming 10 frames erases 20 bytes.
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(recordingStart_ * static_cast<int64_t>(align));
    if (frames >= 0) {
        // Limited to what follows start, so too large a count empties this recording but leaves
        // earlier ones whole.
        const size_t count = std::min(static_cast<size_t>(frames) * align, static_cast<size_t>(bytes_.end() - start));
        bytes_.erase(start, start + static_cast<std::ptrdiff_t>(count));
    } else {
        bytes_.insert(start, static_cast<size_t>(-frames) * align, format_.bitsPerSample == 8 ? 0x80 : 0x00);
    }
}

void TakeBuffer::Quantise(const float* frames, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const float x = frames[i];
        if (format_.bitsPerSample == 8) {
            // Unsigned 8-bit is centred on 128: -1.0 gives 0, 0.0 gives 128, and 1.0 gives 256,
            // which is clamped to 255.
            bytes_.push_back(static_cast<uint8_t>(std::clamp(std::lrint(x * 128.0f) + 128, 0L, 255L)));
        } else {
            // Full scale 1.0 rounds to 32768, one more than 16 bits hold, hence the clamp. The low
            // byte goes first, as WAVE data needs: 0.5 is 0x4000, stored as 00 40.
            const long v = std::clamp(std::lrint(x * 32768.0f), -32768L, 32767L);
            bytes_.push_back(static_cast<uint8_t>(v & 0xff));
            bytes_.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
        }
    }
}

void TakeBuffer::Append(const float* frames, size_t count)
{
    if (!resampler_) {
        Quantise(frames, count);
        return;
    }
    while (count > 0) {
        // When the rate goes up, the output may not fit in one pass; the loop then offers soxr the
        // input it has not yet used.
        resampled_.resize(std::max<size_t>(count, 1024));
        size_t used = 0, made = 0;
        soxr_process(resampler_, frames, count, &used, resampled_.data(), resampled_.size(), &made);
        Quantise(resampled_.data(), made);
        frames += used;
        count -= used;
        // Without progress on either side the loop would never end.
        if (used == 0 && made == 0)
            break;
    }
}

void TakeBuffer::AppendSilence(size_t count)
{
    // One block of zeros serves each pass: 10000 frames go as 4096, 4096 and 1808. Going through
    // Append keeps the silence in step with the resampler.
    silence_.assign(std::min<size_t>(count, 4096), 0.0f);
    while (count > 0) {
        const size_t n = std::min(count, silence_.size());
        Append(silence_.data(), n);
        count -= n;
    }
}

void TakeBuffer::End()
{
    if (!resampler_)
        return;
    resampled_.resize(1024);
    for (;;) {
        size_t made = 0;
        // A null input tells soxr that the signal has ended; it is then called until it gives
        // nothing more.
        soxr_process(resampler_, nullptr, 0, nullptr, resampled_.data(), resampled_.size(), &made);
        if (made == 0)
            break;
        Quantise(resampled_.data(), made);
    }
    soxr_delete(resampler_);
    resampler_ = nullptr;
}

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

uint32_t SaveWave(const std::string& path, const WaveFormat& format, const std::vector<uint8_t>& data)
{
    // The limit keeps the RIFF size below, which adds up to 37 to the data size, within 32 bits.
    if (path.empty() || data.size() > 0xFFFFFF00u)
        return kMciSaveFailed;
    const uint32_t size = static_cast<uint32_t>(data.size());
    const uint32_t pad = size & 1;  // chunks are padded to an even length
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    // Counts what follows the first 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then data and pad. Five data bytes give 42, in a file of 50.
    Put32(header, 36 + size + pad);
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, 16);
    Put16(header, 1);  // PCM
    Put16(header, static_cast<uint16_t>(format.channels));
    Put32(header, static_cast<uint32_t>(format.samplesPerSec));
    Put32(header, static_cast<uint32_t>(format.BytesPerSec()));
    Put16(header, static_cast<uint16_t>(format.BlockAlign()));
    Put16(header, static_cast<uint16_t>(format.bitsPerSample));
    PutTag(header, "data");
    Put32(header, size);
    ReplaceFile file(path);
    const uint8_t zero = 0;
    // The chain stops at the first failure, so Commit is reached only when the whole file has been
    // written.
    const bool ok = file.Write(header.data(), header.size()) && file.Write(data.data(), data.size()) &&
                    (!pad || file.Write(&zero, 1)) && file.Commit();
    return ok ? kMciOk : kMciSaveFailed;
}

}  // namespace platform::mci
