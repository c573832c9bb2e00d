#include "platform/mci/PulseAudioDevice.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <numeric>
#include <string>
#include <thread>

#include "platform/mci/AudioEngine.h"

namespace platform::mci {

namespace {

// Buffer sizes asked of the server; it may give others, and the engine works with what it gives.
// Requests come less often than the server's cycles: with one every cycle (5 ms against a 5.3-ms
// cycle) pipewire-pulse 0.3.65 handed the record stream of the same client nothing for seconds.
constexpr pa_usec_t kTargetLatencyUs = 20000;
constexpr pa_usec_t kRequestUs = 7500;
constexpr pa_usec_t kFragmentUs = 5000;
// Starts are placed this far past what is rendered: the starts of one handler, sent one after
// another, take 1-2 ms. A request that falls between two of them cuts the start of the later one,
// which stays in time: pipewire-pulse asks for up to 512 frames at once, and cut some 6 ms in about
// one four-track start of five there. A margin as large as its requests would add that to every play.
constexpr pa_usec_t kStartMarginUs = 5000;
// The longest pause between two Service calls; Stop cuts it short.
constexpr std::chrono::milliseconds kServicePeriod{5};

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Holds the main loop's lock for a scope. It is for threads other than the loop's own, since
// callbacks already run with the lock held.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(loop_); }

private:
    pa_threaded_mainloop* loop_;
};

class PulseAudioDevice final : public AudioDevice {
public:
    explicit PulseAudioDevice(std::string server) : server_(std::move(server)) {}
    ~PulseAudioDevice() override { Stop(); }

    bool Start(AudioEngine& engine, bool capture) override;
    void Release() override;
    bool Keep() override;
    void Stop() override;
    bool Running() const override { return running_.load(std::memory_order_acquire); }
    bool Capturing() const override { return Running() && record_ != nullptr; }
    int Rate() const override { return rate_; }
    int64_t OutputLatency() override;
    bool CaptureOffset(int64_t* frames) override;
    int64_t StartMargin() const override { return static_cast<int64_t>(rate_) * kStartMarginUs / 1000000; }
    int64_t JoinWindow() const override { return rate_ / 2; }
    bool Concurrent() const override { return Running(); }
    int64_t Underflows() const override { return underflows_.load(std::memory_order_relaxed); }

private:
    bool Connect();
    void CloseStream(pa_stream** stream);
    void Disconnect();
    pa_stream* OpenStream(bool playback);
    bool WaitFor(pa_operation* operation);
    void Lost();
    void RunWorker();

    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWrite(pa_stream* stream, size_t bytes, void* self);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnSuccess(pa_stream* stream, int success, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    static void OnLatencyUpdate(pa_stream* stream, void* self);
    void NoteLatency(pa_stream* playback);
    int64_t Cycle(const pa_timing_info& play, const pa_timing_info* rec);

    const std::string server_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* playback_ = nullptr;
    pa_stream* record_ = nullptr;
    AudioEngine* engine_ = nullptr;
    int rate_ = 44100;
    std::atomic<bool> running_{false};
    std::atomic<int64_t> underflows_{0};
    // The output latency in frames as last reported, and when (steady clock, ns): read without the
    // main loop's lock, so that asking for positions never holds up the server's requests.
    std::atomic<int64_t> latency_{0};
    std::atomic<int64_t> latencyAt_{0};
    uint64_t indexStep_ = 0;  // bytes; the largest step every index reported so far is a multiple of

    std::thread worker_;
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    bool workerStop_ = false;
    // Released: the output runs on in silence until then, and ends if nothing asks for sound.
    std::optional<std::chrono::steady_clock::time_point> idleUntil_;
};

void PulseAudioDevice::OnContextState(pa_context* context, void* self)
{
    auto* d = static_cast<PulseAudioDevice*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        d->Lost();
    // Signalled on good states too, because Connect sleeps until a change and then reads the state
    // again.
    pa_threaded_mainloop_signal(d->loop_, 0);
}

void PulseAudioDevice::OnStreamState(pa_stream* stream, void* self)
{
    auto* d = static_cast<PulseAudioDevice*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        d->Lost();
    pa_threaded_mainloop_signal(d->loop_, 0);
}

void PulseAudioDevice::Lost()
{
    // The exchange lets only the first failure through, so a context and its streams failing
    // together give one DeviceLost call. Failures before running_ is set, or after Stop has
    // cleared it, are not reported. Nothing is torn down here: this is the loop's own thread,
    // which Stop has to join. The remains wait for the next Stop, or for Start, which calls it.
    if (running_.exchange(false, std::memory_order_acq_rel) && engine_)
        engine_->DeviceLost();
}

// The real-time side: straight into the engine, in the server's own buffers.
void PulseAudioDevice::OnWrite(pa_stream* stream, size_t bytes, void* self)
{
    auto* d = static_cast<PulseAudioDevice*>(self);
    while (bytes >= sizeof(StereoFrame)) {
        void* data = nullptr;
        size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data)
            return;
        const size_t frames = std::min(size, bytes) / sizeof(StereoFrame);
        if (frames == 0) {
            pa_stream_cancel_write(stream);
            return;
        }
        d->engine_->Render(static_cast<StereoFrame*>(data), frames);
        pa_stream_write(stream, data, frames * sizeof(StereoFrame), nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= frames * sizeof(StereoFrame);
    }
    d->NoteLatency(stream);
}

void PulseAudioDevice::OnRead(pa_stream* stream, size_t, void* self)
{
    auto* d = static_cast<PulseAudioDevice*>(self);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t size = 0;
        if (pa_stream_peek(stream, &data, &size) < 0 || size == 0)
            return;
        // No data with a size: a hole the server reports, taken as silence to keep the count.
        d->engine_->Capture(static_cast<const StereoFrame*>(data), size / sizeof(StereoFrame));
        pa_stream_drop(stream);
    }
}

void PulseAudioDevice::OnServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto* d = static_cast<PulseAudioDevice*>(self);
    if (info && pa_sample_rate_valid(info->sample_spec.rate))
        d->rate_ = static_cast<int>(info->sample_spec.rate);
    pa_threaded_mainloop_signal(d->loop_, 0);
}

void PulseAudioDevice::OnSuccess(pa_stream*, int, void* self)
{
    // The success flag is ignored: this only wakes WaitFor, which looks at the operation's own
    // state.
    pa_threaded_mainloop_signal(static_cast<PulseAudioDevice*>(self)->loop_, 0);
}

void PulseAudioDevice::OnUnderflow(pa_stream*, void* self)
{
    static_cast<PulseAudioDevice*>(self)->underflows_.fetch_add(1, std::memory_order_relaxed);
}

void PulseAudioDevice::OnLatencyUpdate(pa_stream* stream, void* self)
{
    static_cast<PulseAudioDevice*>(self)->NoteLatency(stream);
}

// Needs the main loop locked, and must not run on the loop's thread, which has to deliver the
// reply. It takes over the caller's reference to the operation. A null operation counts as failed,
// and so does one that is cancelled.
bool PulseAudioDevice::WaitFor(pa_operation* operation)
{
    if (!operation)
        return false;
    // The wait gives up the lock while it sleeps, and signals for other events wake it too, so the
    // state is tested again each time.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop_);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

// Called with the main loop locked.
bool PulseAudioDevice::Connect()
{
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Sonveld");
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, OnContextState, this);
    // With no autospawn, a missing server makes the connection fail and does not start one.
    // Failure returns leave context_ set, for Stop to free.
    if (pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        pa_threaded_mainloop_wait(loop_);
    }
    // The rate must be known before OpenStream builds its sample spec, so the reply is awaited
    // here.
    return WaitFor(pa_context_get_server_info(context_, OnServerInfo, this));
}

// Called with the main loop locked.
pa_stream* PulseAudioDevice::OpenStream(bool playback)
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate_), 2};
    pa_channel_map stereo;
    pa_channel_map_init_stereo(&stereo);
    pa_stream* stream = pa_stream_new(context_, playback ? "Sonveld playback" : "Sonveld recording", &spec, &stereo);
    if (!stream)
        return nullptr;
    pa_stream_set_state_callback(stream, OnStreamState, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &spec));
    // Never wait for a buffer to fill and never pause on an underrun: the stream's frame count
    // stays the server's clock, which the engine's start frames and take offsets are counted in.
    attr.prebuf = 0;
    attr.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestUs, &spec));
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUs, &spec));
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                      PA_STREAM_ADJUST_LATENCY);
    int result;
    if (playback) {
        pa_stream_set_write_callback(stream, OnWrite, this);
        pa_stream_set_underflow_callback(stream, OnUnderflow, this);
        pa_stream_set_latency_update_callback(stream, OnLatencyUpdate, this);
        result = pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr);
    } else {
        pa_stream_set_read_callback(stream, OnRead, this);
        result = pa_stream_connect_record(stream, nullptr, &attr, flags);
    }
    if (result == 0) {
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY)
                return stream;
            if (!PA_STREAM_IS_GOOD(state))
                break;
            pa_threaded_mainloop_wait(loop_);
        }
    }
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    return nullptr;
}

bool PulseAudioDevice::Start(AudioEngine& engine, bool capture)
{
    if (!Running()) {
        Stop();
        engine_ = &engine;
        indexStep_ = 0;
        latency_.store(0);
        latencyAt_.store(NowNs());
        loop_ = pa_threaded_mainloop_new();
        if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
            Stop();
            return false;
        }
        {
            MainloopLock lock(loop_);
            if (Connect())
                playback_ = OpenStream(true);
            if (playback_)
                running_.store(true, std::memory_order_release);
        }
        if (!Running()) {
            Stop();
            return false;
        }
        workerStop_ = false;
        worker_ = std::thread(&PulseAudioDevice::RunWorker, this);
    }
    if (capture && !record_) {
        MainloopLock lock(loop_);
        record_ = OpenStream(false);
        if (!record_)
            return false;
    }
    return Running();
}

void PulseAudioDevice::Release()
{
    if (!Running()) {
        Stop();
        return;
    }
    {
        MainloopLock lock(loop_);
        CloseStream(&record_);
    }
    std::lock_guard lock(workerMutex_);
    // A stream that has only just begun can sound late (on the null sink of the PulseAudio rig
    // often some 30 ms later than its latency, as the sink plays out what it had prepared before);
    // one that runs sounds within its latency.
    idleUntil_ = std::chrono::steady_clock::now() + kOutputLinger;
}

bool PulseAudioDevice::Keep()
{
    // The worker ends a released output only while it holds this lock.
    std::lock_guard lock(workerMutex_);
    idleUntil_.reset();
    return Running();
}

void PulseAudioDevice::RunWorker()
{
    std::unique_lock lock(workerMutex_);
    while (!workerStop_) {
        if (idleUntil_ && std::chrono::steady_clock::now() >= *idleUntil_) {
            // Released long enough: the streams end; the next Start begins anew.
            MainloopLock loopLock(loop_);
            running_.store(false, std::memory_order_release);
            Disconnect();
            return;
        }
        lock.unlock();
        engine_->Service();
        lock.lock();
        workerWake_.wait_for(lock, kServicePeriod, [this] { return workerStop_; });
    }
}

// Called with the main loop locked.
void PulseAudioDevice::CloseStream(pa_stream** stream)
{
    if (!*stream)
        return;
    pa_stream_set_state_callback(*stream, nullptr, nullptr);
    pa_stream_set_write_callback(*stream, nullptr, nullptr);
    pa_stream_set_read_callback(*stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(*stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(*stream, nullptr, nullptr);
    pa_stream_disconnect(*stream);
    pa_stream_unref(*stream);
    *stream = nullptr;
}

// Called with the main loop locked.
void PulseAudioDevice::Disconnect()
{
    CloseStream(&playback_);
    CloseStream(&record_);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

void PulseAudioDevice::Stop()
{
    if (worker_.joinable()) {
        {
            std::lock_guard lock(workerMutex_);
            workerStop_ = true;
        }
        workerWake_.notify_all();
        worker_.join();
    }
    running_.store(false, std::memory_order_release);
    idleUntil_.reset();
    if (loop_) {
        pa_threaded_mainloop_lock(loop_);
        Disconnect();
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

// Called with the main loop locked. A server that reports no latency for the sink it plays to
// (pipewire-pulse) moves its streams a cycle at a time: at the start of each cycle the sink takes a
// cycle's frames, heard over that cycle, and the monitor hands on the frames heard in the cycle
// before. That cycle is then the latency its reports leave out; its length is the step that every
// index it reports is a multiple of. A server that reports its sink's latency has counted it there.
int64_t PulseAudioDevice::Cycle(const pa_timing_info& play, const pa_timing_info* rec)
{
    for (const int64_t index : {play.read_index, rec ? rec->write_index : 0})
        if (index > 0)
            indexStep_ = std::gcd(indexStep_, static_cast<uint64_t>(index));
    if (play.sink_usec > 0)
        return 0;
    return static_cast<int64_t>(indexStep_ / sizeof(StereoFrame));
}

// In the main loop's thread, after each write and each timing report (from the first, while
// playback_ may not be set yet).
void PulseAudioDevice::NoteLatency(pa_stream* playback)
{
    pa_usec_t usec = 0;
    int negative = 0;
    const pa_timing_info* play = pa_stream_get_timing_info(playback);
    if (!play || pa_stream_get_latency(playback, &usec, &negative) < 0)
        return;
    const int64_t frames = static_cast<int64_t>(usec) * rate_ / 1000000;
    latency_.store((negative ? -frames : frames) + Cycle(*play, nullptr), std::memory_order_relaxed);
    latencyAt_.store(NowNs(), std::memory_order_release);
}

// What was last reported, less what has been heard since.
int64_t PulseAudioDevice::OutputLatency()
{
    if (!Running())
        return 0;
    const int64_t since = (NowNs() - latencyAt_.load(std::memory_order_acquire)) * rate_ / 1000000000;
    return std::max<int64_t>(0, latency_.load(std::memory_order_relaxed) - since);
}

// From the server's fresh timing reports of both streams at one moment: the input frame being
// captured (for a monitor source: the frame being heard) minus the output frame being heard.
bool PulseAudioDevice::CaptureOffset(int64_t* frames)
{
    *frames = 0;
    if (!Running() || !record_)
        return false;
    MainloopLock lock(loop_);
    pa_operation* p = pa_stream_update_timing_info(playback_, OnSuccess, this);
    pa_operation* r = pa_stream_update_timing_info(record_, OnSuccess, this);
    const bool updated = WaitFor(p) & WaitFor(r);
    const pa_timing_info* play = pa_stream_get_timing_info(playback_);
    const pa_timing_info* rec = pa_stream_get_timing_info(record_);
    if (!updated || !play || !rec)
        return false;
    const pa_sample_spec* spec = pa_stream_get_sample_spec(playback_);
    const auto bytesUs = [spec](int64_t bytes) {
        return static_cast<double>(pa_bytes_to_usec(bytes < 0 ? 0 : static_cast<uint64_t>(bytes), spec));
    };
    const double heardUs = bytesUs(play->read_index) - static_cast<double>(play->sink_usec) +
                           static_cast<double>(play->playing ? pa_timeval_age(&play->timestamp) : 0);
    const double capturedUs = bytesUs(rec->write_index) + static_cast<double>(rec->source_usec) -
                              static_cast<double>(rec->sink_usec) + static_cast<double>(pa_timeval_age(&rec->timestamp));
    *frames = std::llround((capturedUs - heardUs) * rate_ / 1e6) + Cycle(*play, rec);
    // Settled once the output is being played and both streams have moved.
    return play->playing && play->read_index > 0 && rec->write_index > 0;
}

}  // namespace

// Makes the object only; the server is first contacted in Start.
std::unique_ptr<AudioDevice> CreatePulseAudioDevice(const std::string& server)
{
    return std::make_unique<PulseAudioDevice>(server);
}

}  // namespace platform::mci
