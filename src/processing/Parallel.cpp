#include "processing/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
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
// How often the calling thread looks up from waiting for the others.
constexpr std::chrono::milliseconds kBetweenWaits{1};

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

    // part(p) for every p in [0, parts); returns when all have run. With between this thread works
    // none of them: it runs between whenever one is done and now and then while it waits.
    void Run(int64_t parts, const std::function<void(int64_t)>& part, const std::function<void()>& between)
    {
        const std::lock_guard<std::mutex> oneAtATime(running_);
        Call call{&part, parts};
        {
            const std::lock_guard<std::mutex> hold(lock_);
            current_ = &call;
            ++calls_;
        }
        wake_.notify_all();
        if (!between)
            Take(call);
        std::unique_lock<std::mutex> hold(lock_);
        if (between) {
            for (int64_t told = 0; told < parts;) {
                done_.wait_for(hold, kBetweenWaits, [&] { return call.worked != told; });
                told = call.worked;
                hold.unlock();
                between();
                hold.lock();
            }
        }
        current_ = nullptr;
        done_.wait(hold, [&call] { return call.helpers == 0; });
    }

private:
    struct Call {
        const std::function<void(int64_t)>* part;
        int64_t parts;
        std::atomic<int64_t> next{0};
        int64_t worked = 0;  // parts done, under lock_
        int helpers = 0;     // threads inside this call, under lock_
    };

    void Take(Call& call)
    {
        for (int64_t p = call.next++; p < call.parts; p = call.next++) {
            insidePart = true;
            (*call.part)(p);
            insidePart = false;
            {
                const std::lock_guard<std::mutex> hold(lock_);
                ++call.worked;
            }
            done_.notify_all();
        }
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
    ForEachPart(count, work, nullptr);
}

void ForEachPart(int64_t count, const std::function<void(int64_t from, int64_t to)>& work,
                 const std::function<void(int64_t done)>& between)
{
    const int64_t parts = std::clamp<int64_t>(count / kSmallestPart, 1, kPartsPerThread * Threads());
    const int64_t size = std::max<int64_t>(1, (count + parts - 1) / parts);
    const int64_t taken = (count + size - 1) / size;
    std::vector<std::atomic<bool>> worked(static_cast<size_t>(taken));
    auto part = [&](int64_t p) {
        work(p * size, std::min(count, (p + 1) * size));
        worked[p].store(true, std::memory_order_release);
    };
    int64_t firstUnworked = 0;
    const std::function<void()> tell = [&] {
        while (firstUnworked < taken && worked[firstUnworked].load(std::memory_order_acquire))
            ++firstUnworked;
        between(std::min(count, firstUnworked * size));
    };
    // A part that asks for parts of its own works them itself, as a thread without helpers does.
    if (parts == 1 || insidePart || Threads() == 1) {
        for (int64_t p = 0; p < taken; ++p) {
            part(p);
            if (between)
                tell();
        }
    } else {
        Pool().Run(taken, part, between ? tell : nullptr);
    }
    if (between)
        tell();
}

}  // namespace sonveld
