#include "engine/events/Timer.h"

#include "engine/platform/timer/TimerQueue.h"

Timer::Timer(int msec, Callable* listener) : interval(msec) {
    // Made now so that the queue outlives every timer, even one with static storage.
    platform::TimerQueue::Instance();
    AddListener(listener);
}

Timer::~Timer() {
    Stop();
    platform::TimerQueue::Instance().WaitForCallbacks(this);
}

void Timer::Start() {
    if (running.load()) return;
    // Marked first so that a first callback firing at once is not skipped.
    running.store(true);
    platform::TimerQueue::Instance().CreateTimer(&timerHandle, &Timer::TimerCallback, this, interval, interval);
}

void Timer::Stop() {
    if (!running.load()) return;
    // Cleared first so that a callback starting meanwhile no longer notifies.
    running.store(false);
    platform::TimerQueue::Instance().DeleteTimer(timerHandle);
}

void Timer::SetInterval(int msec) {
    interval = msec < 1 ? 1 : msec;
    if (running.load()) {
        Stop();
        Start();
    }
}

void Timer::TimerCallback(void* parameter) {
    auto* const timer = static_cast<Timer*>(parameter);
    if (timer->running.load()) timer->NotifyListeners();
}
