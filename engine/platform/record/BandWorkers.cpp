#include "engine/platform/record/BandWorkers.h"

#include <algorithm>
#include <string>

#include "engine/platform/Settings.h"

namespace platform {

namespace {
constexpr int kFewestByDefault = 3;
constexpr int kMostByDefault = 8;
} // namespace

namespace {
// ZUMVO_THREADS (1 to 64); 0 when unset or not understood, which the settings report.
int AskedCount() { return static_cast<int>(Settings::Process().Whole(Setting::Threads).value_or(0)); }
} // namespace

bool BandWorkers::IsAsked() { return AskedCount() > 1; }

int BandWorkers::DefaultCount() {
    if (const int asked = AskedCount()) return asked;
    // Two bands on two processors gained nothing in measurements (the frame's recording stays on one
    // thread, and the bands' copies cost), so such a machine draws on one.
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors < kFewestByDefault ? 1 : std::min(processors, kMostByDefault);
}

BandWorkers::BandWorkers(int requested) : count(requested > 0 ? requested : DefaultCount()) {
    for (int share = 1; share < count; ++share) threads.emplace_back([this, share] { Work(share); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
}

void BandWorkers::Run(const std::function<void(int)>& job) {
    {
        std::lock_guard lock(mutex);
        current = &job;
        pending = count - 1;
        ++generation;
    }
    wake.notify_all();
    job(0);
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return pending == 0; });
    current = nullptr;
}

void BandWorkers::Work(int share) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        const std::function<void(int)>* job = current;
        lock.unlock();
        (*job)(share);
        lock.lock();
        if (--pending == 0) done.notify_one();
    }
}

} // namespace platform
