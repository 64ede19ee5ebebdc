// Work on numbered chunks spread over threads, results taken in order.
//
// The caller's thread makes chunk k's input (Produce), worker threads and the
// caller's own thread run Work on the chunks in the order they were made, and
// the caller's thread takes each result in that order (Consume). At most
// `window` chunks are in flight, so memory stays bounded however long the
// run. While it waits for the oldest result, the caller's thread works on
// the next chunk no worker has taken yet: a pipeline whose workers could not
// start (or that was given none) runs everything on the caller's thread, in
// the same order.
//
// A chunk whose Work threw is worked on again on the caller's thread when
// its turn comes, so that a failure reaches the caller (an exception out of
// Run) only where it would have without threads; Work must be repeatable.
// The workers are stopped and joined before the pipeline is gone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform.h"

namespace jwwgaibu {

// The threads a run may use for a setting of TJGdata::SetThreadCount: 0 the
// processors the process may use, at most most; at least 1 (the caller's
// thread).
inline int32_t ResolveThreadCount(int32_t setting, int32_t most)
{
    int32_t n = setting;
    if (n <= 0) {
        const unsigned usable = platform::UsableProcessors();
        n = static_cast<int32_t>(usable < static_cast<unsigned>(most) ? usable : static_cast<unsigned>(most));
    }
    return n < 1 ? 1 : (n > most ? most : n);
}

template <typename Slot>
class TOrderedPipeline {
public:
    // Starts up to threads - 1 workers running work(slot) on the chunks;
    // a worker that cannot start leaves the rest to the others.
    template <typename Work>
    TOrderedPipeline(int32_t threads, size_t window, Work work) : slots_(window < 1 ? 1 : window), work_(work)
    {
        for (int32_t k = 1; k < threads; ++k) {
            try {
                workers_.emplace_back([this] { WorkerLoop(); });
            } catch (const std::exception&) {
                // std::system_error or std::bad_alloc: fewer workers.
                break;
            }
        }
    }

    ~TOrderedPipeline()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : workers_)
            t.join();
        if (!workers_.empty())
            platform::ReturnFreedMemory();
    }

    TOrderedPipeline(const TOrderedPipeline&) = delete;
    TOrderedPipeline& operator=(const TOrderedPipeline&) = delete;

    // The number of workers started, beside the caller's thread.
    size_t Workers() const { return workers_.size(); }

    // Runs the chunks: produce(slot) fills the next chunk's input and returns
    // false when there is none (the slot is then left alone); consume(slot)
    // takes a result and returns false to stop early. Returns false when
    // consume stopped the run.
    template <typename Produce, typename Consume>
    bool Run(Produce&& produce, Consume&& consume)
    {
        bool more = true;
        for (;;) {
            while (more && made_ - taken_ < slots_.size()) {
                TSlot& s = slots_[made_ % slots_.size()];
                if (!produce(s.value)) {
                    more = false;
                    break;
                }
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    s.done = false;
                    s.error = nullptr;
                    ++made_;
                }
                ready_.notify_one();
            }
            if (taken_ == made_)
                return true;
            TSlot& s = slots_[taken_ % slots_.size()];
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // While the oldest chunk is not done, the caller's thread
                // works on the next chunk no worker has taken: with few
                // threads it shares the work instead of waiting.
                while (!s.done && claimed_ < made_) {
                    TSlot& next = slots_[claimed_ % slots_.size()];
                    ++claimed_;
                    lock.unlock();
                    RunWork(next);
                    lock.lock();
                    next.done = true;
                }
                finished_.wait(lock, [&s] { return s.done; });
            }
            if (s.error) {
                // A worker's failure (out of memory): the caller's thread
                // does the chunk again, and fails where it would have.
                s.error = nullptr;
                work_(s.value);
            }
            const bool go_on = consume(s.value);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++taken_;
            }
            if (!go_on)
                return false;
        }
    }

private:
    struct TSlot {
        Slot value{};
        bool done = false;
        std::exception_ptr error;
    };

    void RunWork(TSlot& s)
    {
        try {
            work_(s.value);
        } catch (...) {
            s.error = std::current_exception();
        }
    }

    void WorkerLoop()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return stop_ || claimed_ < made_; });
            if (stop_)
                return;
            TSlot& s = slots_[claimed_ % slots_.size()];
            ++claimed_;
            lock.unlock();
            RunWork(s);
            lock.lock();
            s.done = true;
            finished_.notify_all();
        }
    }

    std::vector<TSlot> slots_;
    std::function<void(Slot&)> work_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable ready_;    // a chunk was made, or stop
    std::condition_variable finished_; // a chunk's work is done
    bool stop_ = false;
    // Chunks made, claimed by a thread, and consumed; taken_ <= claimed_ <= made_.
    uint64_t made_ = 0;
    uint64_t claimed_ = 0;
    uint64_t taken_ = 0;
};

} // namespace jwwgaibu
