#pragma once
// A small pool of threads that each run one share of a job, for drawing a frame in bands.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

/// Runs a job as `Count()` shares at once: share 0 on the calling thread, the others on threads of
/// the pool, kept between jobs. The count is ZUMVO_THREADS when that is a whole number from 1 to 64,
/// else the processor count, at most 8 (and 1 on fewer than 3 processors). Run is called from one
/// thread at a time.
class BandWorkers {
public:
    /// `count` 0 means from the environment and the processors.
    explicit BandWorkers(int count = 0);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int Count() const { return count; }
    /// Calls job(share) for every share from 0 to Count() - 1, each on its own thread, and returns
    /// when all have returned.
    void Run(const std::function<void(int share)>& job);

    /// The count the environment and the processors give.
    static int DefaultCount();
    /// True when ZUMVO_THREADS asks for more than one thread.
    static bool IsAsked();

private:
    void Work(int share);

    int count;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void(int)>* current = nullptr;
    std::uint64_t generation = 0;
    int pending = 0;
    bool stopping = false;
};

} // namespace platform
