#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace platform::mci {

// A ring of T with one writer thread and one reader thread, allocated once. Neither side waits or
// allocates, so the real-time thread may be either end.
template <typename T>
class SpscRing {
public:
    // capacity is rounded up to a power of two.
    explicit SpscRing(size_t capacity)
    {
        size_t size = 1;
        while (size < capacity)
            size <<= 1;
        buffer_.resize(size);
        mask_ = size - 1;
    }

    size_t Capacity() const { return buffer_.size(); }

    // Writer side.
    size_t WriteSpace() const { return buffer_.size() - (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire)); }

    size_t Write(const T* data, size_t count)
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        count = std::min(count, WriteSpace());
        for (size_t i = 0; i < count; ++i)
            buffer_[(head + i) & mask_] = data[i];
        head_.store(head + count, std::memory_order_release);
        return count;
    }

    // Reader side.
    size_t ReadAvailable() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed); }

    // Hands up to count items to consume(const T* items, size_t n), in at most two runs, then
    // frees them; gives how many.
    template <typename Consume>
    size_t Read(size_t count, Consume&& consume)
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        count = std::min(count, ReadAvailable());
        const size_t start = tail & mask_;
        const size_t first = std::min(count, buffer_.size() - start);
        if (first > 0)
            consume(&buffer_[start], first);
        if (count > first)
            consume(&buffer_[0], count - first);
        tail_.store(tail + count, std::memory_order_release);
        return count;
    }

    size_t Discard(size_t count)
    {
        return Read(count, [](const T*, size_t) {});
    }

    // Empties the ring; only while neither side uses it.
    void Clear()
    {
        tail_.store(0, std::memory_order_relaxed);
        head_.store(0, std::memory_order_release);
    }

private:
    std::vector<T> buffer_;
    size_t mask_ = 0;
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
};

}  // namespace platform::mci
