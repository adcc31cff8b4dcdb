// Runs that the engine drives frame by frame: headless, from an input script, on a fixed step, with
// captured frames. Without a ZUMVO_* run setting none of this runs.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/GameEngine.h"
#include "engine/events/StopWatch.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/KeyFrames.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/SyntheticInput.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/headless/DrivenRun.h"
#include "engine/platform/images/PngEncoder.h"
#include "engine/platform/media/MediaCommands.h"
#include "engine/platform/sound/EffectMixer.h"
#include "engine/platform/timer/TimerQueue.h"

namespace {
// In seconds. A game update on real time never gets more than this: after a pause of 2 seconds it
// still receives 0.05.
constexpr double kLongestFrame = 0.05;
// The exit code of a run that ended because a captured frame could not be written: a stale picture
// left from an earlier run must never pass for this run's.
constexpr int kCaptureFailed = 3;
} // namespace

// Returns false only when the settings cannot be read, and then nothing has been started. An
// ordinary run also passes through here, for the seed and the backend.
bool GameEngine::PrepareRun() {
    platform::RunSettings settings;
    std::string error;
    if (!platform::RunSettings::Read(settings, error)) {
        platform::Diagnostics::Report(error);
        return false;
    }
    // Seeds the C library generator, so std::rand gives the same sequence in each run with the
    // same seed.
    if (settings.seed) std::srand(*settings.seed);
    backend = platform::Backend::Start(settings.headless ? platform::Backend::Kind::Headless
                                                         : platform::Backend::Kind::Desktop);
    // An ordinary run leaves drivenRun empty and stays on real time.
    if (!settings.IsDriven()) return true;
    drivenRun = std::make_unique<platform::DrivenRun>(std::move(settings));
    if (drivenRun->HasFixedStep()) {
        // From here on time is the frames' time: stopwatches, tick counts, timers, sounds, key polls.
        platform::FrameClock::Start();
        // The services switched over from here on are switched back in EndDrivenServices; a new
        // one has to be added in both places.
        platform::TimerQueue::Instance().FollowFrameClock(true);
        platform::SetMediaFrameClocked(true);
        platform::EffectMixer::Instance().SetOutput(platform::EffectMixer::Output::Frames);
        keyboardStepped.store(true);
        NudgeKeyboard();
    }
    return true;
}

void GameEngine::EndDrivenServices() {
    // Everything that follows the frame clock returns to real time before the clock itself is
    // stopped.
    platform::SetMediaFrameClocked(false);
    platform::EffectMixer::Instance().SetOutput(platform::EffectMixer::Output::Device);
    platform::TimerQueue::Instance().FollowFrameClock(false);
    platform::FrameClock::Stop();
}

void GameEngine::PrepareDrivenWindow() {
    // Needs the event source, the window and drivenRun to exist already.
    syntheticInput = eventSource->MakeSyntheticInput();
    // Frames on a fixed step run back to back.
    if (drivenRun->HasFixedStep()) window->SetPresentPacing(false);
}

// One pass is: hook, script events, messages, clock, messages, frame, capture. Frames count from
// 1, and the return value is the exit code of the run.
int GameEngine::RunDrivenLoop() {
    int exitCode = 0;
    long long frame = 0;
    for (;;) {
        const long long next = frame + 1;
        if (betweenFrames) betweenFrames(next);
        ApplyScriptEvents(next);
        // Script input is handled before the clock moves, so it takes effect in the frame it was
        // written for.
        if (!DrainMessages(exitCode)) break;
        if (drivenRun->HasFixedStep()) {
            AdvanceFrameClock(next);
            // A second pass, so that messages posted while the clock moved are handled before this
            // frame is painted.
            if (!DrainMessages(exitCode)) break;
        }
        RunDrivenFrame();
        // Counts finished frames only. If a quit arrives while messages are drained, the number
        // stays at the frame before, and that is what Unreached is given.
        frame = next;
        const bool captured = CaptureFrame(frame);
        if (!captured || drivenRun->IsLastFrame(frame)) {
            // As if the window were closed.
            HandleMessage(windowHandle, WM_DESTROY, 0, 0);
            // Ends only when WM_QUIT arrives, because DrainMessages returns true for an empty
            // queue. Handling WM_DESTROY therefore has to lead to a WM_QUIT.
            while (DrainMessages(exitCode)) {
            }
            // Set after draining, since WM_QUIT writes its own code into exitCode.
            if (!captured) exitCode = kCaptureFailed;
            break;
        }
    }
    for (const std::string& line : drivenRun->Unreached(frame)) platform::Diagnostics::Report(line);
    return exitCode;
}

void GameEngine::ApplyScriptEvents(long long frame) {
    for (const platform::ScriptEvent& event : drivenRun->TakeEvents(frame)) {
        switch (event.kind) {
        case platform::ScriptEvent::Kind::KeyDown:
        case platform::ScriptEvent::Kind::KeyUp:
            // Key down and key up share one call; the kind of event gives the flag.
            syntheticInput->Key(event.key, event.kind == platform::ScriptEvent::Kind::KeyDown);
            break;
        case platform::ScriptEvent::Kind::Text:
            syntheticInput->Text(event.text);
            break;
        case platform::ScriptEvent::Kind::MouseMove:
            syntheticInput->MouseMove(event.x, event.y);
            break;
        case platform::ScriptEvent::Kind::MouseDown:
        case platform::ScriptEvent::Kind::MouseUp:
            syntheticInput->MouseButton(event.left, event.kind == platform::ScriptEvent::Kind::MouseDown);
            break;
        case platform::ScriptEvent::Kind::Wheel:
            // The script holds the raw distance, and WHEEL_DELTA is 120: a distance of 240 is
            // passed on as 2.
            syntheticInput->Wheel(event.distance / WHEEL_DELTA);
            break;
        case platform::ScriptEvent::Kind::Quit:
            syntheticInput->Close();
            break;
        }
    }
}

// Returns true once the queue is empty and false on WM_QUIT, whose wParam becomes the exit code.
// Messages behind the quit are not taken.
bool GameEngine::DrainMessages(int& exitCode) {
    platform::PostedMessage message{};
    while (eventSource->Poll(message)) {
        if (message.message == WM_QUIT) {
            exitCode = static_cast<int>(message.wParam);
            return false;
        }
        // The engine window's own paint requests are dropped, as RunDrivenFrame paints each frame
        // anyway and a dispatched one could add a second paint. Those for other windows go
        // through.
        const bool ownPaint =
            message.message == WM_PAINT && (message.target == nullptr || message.target == windowHandle);
        if (!ownPaint) DispatchPosted(message);
    }
    return true;
}

void GameEngine::AdvanceFrameClock(long long frame) {
    const std::int64_t end = drivenRun->FrameEndTime(frame);
    // The clock moves first, so that timers and media ends falling due already see the new time.
    auto passTo = [](std::int64_t time) {
        platform::FrameClock::AdvanceTo(time);
        platform::TimerQueue::Instance().RunUntil(std::chrono::nanoseconds(time));
        platform::DeliverMediaEndsDue();
    };
    // Stops at each key poll on the way to the end of the frame. With polls due at 10 and 20 and
    // the end at 16, time goes to 10, the keys are polled, and time goes on to 16; the poll at 20
    // waits for the next frame. CountPoll has to move the next poll on, or the loop would not end.
    while (drivenRun->NextPollTime() <= end) {
        passTo(drivenRun->NextPollTime());
        StepKeyboard();
        drivenRun->CountPoll();
    }
    passTo(end);
}

void GameEngine::RunDrivenFrame() {
    if (frameLoop) {
        double elapsed = drivenRun->Step();
        // On a fixed step the game always gets that step. Otherwise the time since the last frame
        // is measured, and the watch restarts for the next one.
        if (!drivenRun->HasFixedStep()) {
            elapsed = frameWatch->GetElapsedTime();
            frameWatch->Reset();
            if (elapsed > kLongestFrame) elapsed = kLongestFrame;
        }
        keyFrames->NextFrame();
        {
            // Polling and updating take the lock separately, so another thread waiting for the
            // game can get in between.
            auto lock = LockGame();
            if (game) game->PollKeyboard();
        }
        {
            auto lock = LockGame();
            if (game) game->GameUpdate(elapsed);
        }
    }
    // Without the frame loop a frame is one paint, as a repaint request would make it.
    PaintFrame();
}

bool GameEngine::CaptureFrame(long long frame) {
    const platform::Canvas* renderTarget = GetRenderTarget();
    // A frame that is not to be captured, or has no canvas, counts as success; false would end the
    // run.
    if (!drivenRun->CapturesFrame(frame) || renderTarget == nullptr) return true;
    const std::string path = drivenRun->CaptureFileName(frame);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A folder that could not be made is not reported here, since writing the file then fails with
    // its own message.
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    std::string problem;
    // A capture pattern can name the script itself (frame-%d.txt with frame 1 the script): never write over it.
    if (!drivenRun->ScriptPath().empty() && platform::FileGuard::IsSameFile(path, drivenRun->ScriptPath()))
        problem = "it is the input script (ZUMVO_INPUT), which a capture never overwrites";
    else if (platform::WritePngFile(path, renderTarget->GetPixels(), renderTarget->GetWidth(),
                                    renderTarget->GetHeight(), renderTarget->GetStride(), problem)) {
        return true;
    }
    platform::Diagnostics::Report("ZUMVO_CAPTURE: frame " + std::to_string(frame) + " could not be written to " + path);
    platform::WriteNotice(platform::FileGuard::Describe(path, problem) + L"; the run ends with exit code " +
                          std::to_wstring(kCaptureFailed));
    return false;
}

// Asks the keyboard thread for one poll and waits until it is done, so its key strokes reach the
// game before time goes on. The caller must not hold the game lock, because the keyboard thread
// needs it to deliver them.
void GameEngine::StepKeyboard() {
    std::unique_lock lock(keyboardWakeMutex);
    const long long ticket = ++pollsRequested;
    keyboardWake.notify_all();
    // The wait also ends when the keyboard stops, as no poll would come any more.
    keyboardWake.wait(lock, [&] { return pollsDone >= ticket || !keyboardRunning.load(); });
}

DWORD GameEngine::SteppedKeyboardLoop() {
    std::unique_lock lock(keyboardWakeMutex);
    while (keyboardRunning.load()) {
        // The counters are compared, not just the wake-up awaited, so a request made before this
        // thread began to wait is not lost.
        keyboardWake.wait(lock, [this] { return !keyboardRunning.load() || pollsDone < pollsRequested; });
        if (!keyboardRunning.load()) break;
        // The mutex is free while keys are polled and the game's code runs; only the counters need
        // it.
        lock.unlock();
        wchar_t released[kPolledKeyLimit];
        const int count = PollWatchedKeys(released);
        for (int i = 0; i < count && keyboardRunning.load(); ++i) {
            // Locked for each key, so the game is not held between strokes.
            auto gameLock = LockGame();
            if (game) game->KeyStroke(released[i]);
        }
        lock.lock();
        // Counted only after the strokes are delivered, since this is what releases StepKeyboard.
        ++pollsDone;
        keyboardWake.notify_all();
    }
    return 0;
}
