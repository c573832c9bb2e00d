#include "processing/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sonveld {

namespace {

// Below this a part is not worth a thread.
constexpr int64_t kSmallestPart = 1 << 16;
constexpr int64_t kMostThreads = 8;
// Parts per thread: a thread that the system holds back leaves its later parts to the others.
constexpr int64_t kPartsPerThread = 4;

thread_local bool insidePart = false;

// Threads that take the parts of one call at a time, beside the thread that made the call.
class Workers {
public:
    explicit Workers(int count)
    {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this] { Serve(); });
    }
    ~Workers()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_)
            thread.join();
    }

    // part(p) for every p in [0, parts); returns when all have run.
    void Run(int64_t parts, const std::function<void(int64_t)>& part)
    {
        const std::lock_guard<std::mutex> oneAtATime(running_);
        Call call{&part, parts};
        {
            const std::lock_guard<std::mutex> hold(lock_);
            current_ = &call;
            ++calls_;
        }
        wake_.notify_all();
        Take(call);
        std::unique_lock<std::mutex> hold(lock_);
        current_ = nullptr;
        done_.wait(hold, [&call] { return call.helpers == 0; });
    }

private:
    struct Call {
        const std::function<void(int64_t)>* part;
        int64_t parts;
        std::atomic<int64_t> next{0};
        int helpers = 0;  // threads inside this call, under lock_
    };

    static void Take(Call& call)
    {
        insidePart = true;
        for (int64_t p = call.next++; p < call.parts; p = call.next++)
            (*call.part)(p);
        insidePart = false;
    }

    void Serve()
    {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            wake_.wait(hold, [&] { return stopping_ || (current_ && calls_ != seen); });
            if (stopping_)
                return;
            seen = calls_;
            Call& call = *current_;
            ++call.helpers;
            hold.unlock();
            Take(call);
            hold.lock();
            if (--call.helpers == 0)
                done_.notify_all();
        }
    }

    std::mutex running_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Call* current_ = nullptr;
    uint64_t calls_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

int64_t Threads() { return std::clamp<int64_t>(std::thread::hardware_concurrency(), 1, kMostThreads); }

Workers& Pool()
{
    static Workers workers(static_cast<int>(Threads() - 1));
    return workers;
}

}  // namespace

void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work)
{
    const int64_t parts = std::clamp<int64_t>(count / kSmallestPart, 1, kPartsPerThread * Threads());
    if (count <= 0)
        return;
    const int64_t size = (count + parts - 1) / parts;
    auto part = [&](int64_t p) { work(p * size, std::min(count, (p + 1) * size)); };
    // A part that asks for parts of its own works them itself.
    if (parts == 1 || insidePart) {
        for (int64_t p = 0; p * size < count; ++p)
            part(p);
        return;
    }
    Pool().Run((count + size - 1) / size, part);
}

}  // namespace sonveld
