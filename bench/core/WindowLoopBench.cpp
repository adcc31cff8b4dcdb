// The real loop in a real X server (Xvfb): frame rate and processor time per frame with vertical sync,
// processor time of an idle (event-driven) and of a paused window, and the delay from a key's release
// to KeyStroke. Prints one line per measurement.
#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/XvfbSession.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Processor time one thread has used, from the scheduler's nanosecond count.
double ThreadCpuSeconds(pid_t pid, pid_t thread) {
    // The first number in schedstat is the time spent on the processor, and only that one is read.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/schedstat");
    unsigned long long nanoseconds = 0;
    // A thread that ended after its folder was listed has no file to read, so it counts as 0
    // instead of failing the sum.
    return stat >> nanoseconds ? static_cast<double>(nanoseconds) / 1e9 : 0.0;
}

// Processor time the whole process has used, from the scheduler's nanosecond counts of its threads.
double CpuSeconds(pid_t pid) {
    // Each folder under task is one live thread, so the sum leaves out threads that have already
    // ended. Callers take two readings and use the difference.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return 0.0;
    double seconds = 0.0;
    while (const dirent* entry = readdir(folder)) {
        // Skips "." and ".."; the other entries are named by thread id, which atoi turns into a
        // number.
        if (entry->d_name[0] == '.') continue;
        seconds += ThreadCpuSeconds(pid, static_cast<pid_t>(std::atoi(entry->d_name)));
    }
    closedir(folder);
    return seconds;
}

double Seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

long long Number(const std::string& output, const std::string& label) {
    // Finds the first place the label occurs and reads the digits right after it: "updates 180"
    // with the label "updates " gives 180. A missing label gives -1, but a label with no number
    // after it makes stoll throw.
    const std::size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::stoll(output.substr(at + label.size()));
}

void FrameRate(const e2e::XvfbSession& session) {
    auto recorder = session.Launch({RECORDER_BINARY, "--frame-loop", "--size", "500x700"});
    if (!recorder || !recorder->WaitForLine("begin", 10s)) return;
    // Half a second of running first keeps the start-up work out of the processor reading.
    std::this_thread::sleep_for(500ms);
    const double cpuBefore = CpuSeconds(recorder->Id());
    const auto start = Clock::now();
    std::this_thread::sleep_for(3s);
    const double cpu = CpuSeconds(recorder->Id()) - cpuBefore;
    const double wall = Seconds(Clock::now() - start);
    // The totals are looked up only after the recorder has been told to stop and waited for, since
    // they are taken from its collected output.
    recorder->Signal(SIGTERM);
    recorder->Wait(5s);
    const std::string& output = recorder->Output();
    const double updates = static_cast<double>(Number(output, "updates "));
    // The stamps are in microseconds, hence the division by 1e6 to get seconds.
    const double span = static_cast<double>(Number(output, "finish at ") - Number(output, " at ")) / 1e6;
    const double rate = updates / span;
    // The processor time covers only the sampled stretch, while the rate comes from the recorder's
    // own stamps, so rate * wall estimates the frames in that stretch. At 60 frames/s over 3 s,
    // 0.36 CPU-s is spread over 180 frames and gives 2 ms each.
    std::printf("frame loop, vsync on, 500x700: %.1f frames/s, %.2f ms CPU per frame (whole process, %.3f CPU-s "
                "in %.2f s)\n",
                rate, 1000.0 * cpu / (rate * wall), cpu, wall);
}

void IdleCpu(const e2e::XvfbSession& session, const std::vector<std::string>& program, const char* what,
             bool pauseByFocus) {
    auto process = session.Launch(program);
    if (!process) return;
    std::this_thread::sleep_for(1s);
    // Declared outside the if so that the second window lives until the function returns; it has
    // to keep the focus through the whole measurement.
    std::optional<e2e::Process> other;
    if (pauseByFocus) {
        // A second window takes the focus, which pauses the first.
        other = session.Launch({RECORDER_BINARY, "--title", "Other"});
        // Gives the focus change time to take effect, so the sample starts with the first window
        // already paused.
        std::this_thread::sleep_for(1s);
    }
    const double before = CpuSeconds(process->Id());
    // On Linux the main thread's id equals the process id, so passing it twice picks out the main
    // thread.
    const double mainBefore = ThreadCpuSeconds(process->Id(), process->Id());
    std::this_thread::sleep_for(5s);
    const double used = CpuSeconds(process->Id()) - before;
    const double mainUsed = ThreadCpuSeconds(process->Id(), process->Id()) - mainBefore;
    std::printf("%s: %.4f CPU-s over 5 s of wall time, of which the main thread %.4f (goal: under 0.01)\n", what, used,
                mainUsed);
}

void KeyLatency(const e2e::XvfbSession& session) {
    auto recorder = session.Launch({RECORDER_BINARY});
    if (!recorder || !recorder->WaitForLine("begin", 10s)) return;
    std::this_thread::sleep_for(500ms);
    std::vector<double> upper, lower;
    // Where the next search begins, just past the last marker found, so that an earlier stroke's
    // line is not matched again.
    std::size_t seen = 0;
    for (int stroke = 0; stroke < 100; ++stroke) {
        session.Tool({"xdotool", "keydown", "Left"});
        std::this_thread::sleep_for(40ms);
        const auto beforeRelease = Clock::now();
        session.Tool({"xdotool", "keyup", "Left"});
        const auto afterRelease = Clock::now();
        const std::string marker = "key 37 at ";
        // The stroke carries its own time, so how soon this loop notices it does not matter.
        const auto deadline = Clock::now() + 2s;
        // ReadAvailable adds new output between searches. The deadline keeps a stroke that is not
        // reported from hanging the run.
        while (recorder->Output().find(marker, seen) == std::string::npos && Clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            recorder->ReadAvailable();
        }
        const std::size_t at = recorder->Output().find(marker, seen);
        // A stroke that did not arrive within two seconds ends the series; the ones gathered so
        // far are still reported.
        if (at == std::string::npos) break;
        seen = at + marker.size();
        const long long strokeMicros = std::stoll(recorder->Output().substr(seen));
        using std::chrono::microseconds;
        // Subtracts this process's clock from a stamp printed by another, which works because
        // steady_clock on Linux counts from one system-wide start. A stamp of 5,012,000 against a
        // release begun at 5,000,000 gives 12.0 ms.
        const auto since = [&](Clock::time_point t) {
            return static_cast<double>(strokeMicros -
                                       std::chrono::duration_cast<microseconds>(t.time_since_epoch()).count()) /
                   1000.0;
        };
        upper.push_back(since(beforeRelease));
        // This can be negative, when the stroke is handled before xdotool has exited.
        lower.push_back(since(afterRelease));
    }
    recorder->Signal(SIGTERM);
    recorder->Wait(5s);
    // Without a single stroke there is no median, and indexing the empty vectors below would be
    // undefined.
    if (upper.empty()) return;
    // The two lists are sorted separately, so the medians may come from different strokes. With
    // 100 strokes, index 50 is the upper of the two middle values.
    std::sort(upper.begin(), upper.end());
    std::sort(lower.begin(), lower.end());
    // The release happens somewhere inside the xdotool run: its start bounds the delay from above.
    std::printf("key release to KeyStroke over %zu strokes: median at most %.1f ms from the start of the "
                "releasing xdotool run, %.1f ms from its end (goal: at most 18 ms)\n",
                upper.size(), upper[upper.size() / 2], lower[lower.size() / 2]);
}

} // namespace

int main() {
    if (!e2e::XvfbSession::ToolsInstalled()) {
        std::printf("skipped: Xvfb or the X tools are not installed\n");
        // Missing tools count as a skip and return 0, while a server that fails to start returns
        // 1.
        return 0;
    }
    std::string error;
    const auto session = e2e::XvfbSession::Start(1024, 768, true, error);
    if (!session) {
        std::printf("no X server: %s\n", error.c_str());
        return 1;
    }
    FrameRate(*session);
    IdleCpu(*session, {RECORDER_BINARY}, "event-driven window (frame loop off)", false);
    IdleCpu(*session, {ZUMVO_BINARY}, "zumvo paused (another window has the focus)", true);
    KeyLatency(*session);
    return 0;
}
