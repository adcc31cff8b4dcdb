// A heavy-frame scene as a whole program: opens its window, runs the frame loop for a fixed time and
// prints what the frames cost, so it can be run beside other programs that draw the same picture.
//
//   zumvo_scene [--scene sprites|shapes|labels] [--count N] [--size WxH] [--seconds S] [--no-vsync]
//               [--smooth]
//
// After one second of warm-up it measures for S seconds (10 by default) and prints one line:
//   scene=sprites count=1000 size=1280x720 smooth=0 cpu_s_per_s=0.30 fps=60.0 cpu_ms_per_frame=5.0
//   wall_ms_per_frame=16.7
// cpu_s_per_s counts every thread of the process; wall_ms_per_frame is the wall time between frames.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/scenes/BenchScene.h"
#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWarmUpSeconds = 1.0;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const char* KindName(SceneKind kind) {
    switch (kind) {
    case SceneKind::Shapes:
        return "shapes";
    case SceneKind::Labels:
        return "labels";
    case SceneKind::Sprites:
        break;
    }
    return "sprites";
}

class TimedScene : public BenchScene {
public:
    TimedScene(const SceneSettings& chosen, double runSeconds, bool paced)
        : BenchScene(chosen), seconds(runSeconds), vsync(paced) {}

    void GameConfigure(HINSTANCE instance) override {
        BenchScene::GameConfigure(instance);
        GameEngine::Instance()->EnableVerticalSync(vsync);
    }

    void GameUpdate(double elapsed) override {
        BenchScene::GameUpdate(elapsed);
        const Clock::time_point now = Clock::now();
        if (!started) {
            started = true;
            begin = now;
            return;
        }
        if (!measuring) {
            if (std::chrono::duration<double>(now - begin).count() < kWarmUpSeconds) return;
            measuring = true;
            begin = now;
            cpuAtBegin = ProcessCpuSeconds();
            return;
        }
        ++frames;
        const double wall = std::chrono::duration<double>(now - begin).count();
        if (wall < seconds) return;
        const double cpu = ProcessCpuSeconds() - cpuAtBegin;
        const SceneSettings& s = Settings();
        std::printf("scene=%s count=%d size=%dx%d smooth=%d cpu_s_per_s=%.3f fps=%.1f cpu_ms_per_frame=%.2f "
                    "wall_ms_per_frame=%.2f\n",
                    KindName(s.kind), s.count, s.width, s.height, s.smooth ? 1 : 0, cpu / wall, frames / wall,
                    1e3 * cpu / frames, 1e3 * wall / frames);
        std::fflush(stdout);
        GameEngine::Instance()->RequestQuit();
    }

private:
    double seconds;
    bool vsync;
    bool started = false;
    bool measuring = false;
    Clock::time_point begin;
    double cpuAtBegin = 0;
    long frames = 0;
};

bool ParseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

} // namespace

int main(int argc, char** argv) {
    SceneSettings settings;
    double seconds = 10;
    bool vsync = true;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--scene") == 0 && hasValue && ParseSceneKind(argv[i + 1], settings.kind)) {
            ++i;
        } else if (std::strcmp(argv[i], "--count") == 0 && hasValue) {
            settings.count = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue &&
                   ParseSize(argv[i + 1], settings.width, settings.height)) {
            ++i;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-vsync") == 0) {
            vsync = false;
        } else if (std::strcmp(argv[i], "--smooth") == 0) {
            settings.smooth = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--scene sprites|shapes|labels] [--count N] [--size WxH] [--seconds S] "
                         "[--no-vsync] [--smooth]\n",
                         argv[0]);
            return 2;
        }
    }
    GameEngine::Instance()->SetGame(new TimedScene(settings, seconds, vsync));
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
