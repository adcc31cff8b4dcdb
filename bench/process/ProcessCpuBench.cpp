// Whole-process processor time of real programs in their own X server (Xvfb), side by side: each case
// runs alone, the cases take turns round after round, and each case's median is printed in CPU
// seconds per second of wall time.
//
//   zumvo_process_cpu_bench [--seconds S] [--rounds R] [--warmup W] [--size WxH] [CASE...]
//
// A CASE is one argument "label|NAME=VALUE ...|program argument ...": the environment changes and the
// command are split at spaces. Without cases it measures the puzzle waiting for a key, one tile moving
// and a picture that changes whole on every frame, each drawn only where it changed and drawn whole
// (ZUMVO_FULL_REDRAW=1).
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

using Clock = std::chrono::steady_clock;

struct Case {
    std::string label;
    e2e::Environment environment;
    std::vector<std::string> command;
    std::vector<double> samples; // CPU seconds per second, one per round
};

struct Settings {
    double seconds = 10;
    int rounds = 3;
    double warmup = 2;
    int width = 500;
    int height = 700;
};

// Processor time the whole process has used, from the scheduler's nanosecond counts of its threads.
double CpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr) return 0.0;
    double seconds = 0.0;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long nanoseconds = 0;
        if (stat >> nanoseconds) seconds += static_cast<double>(nanoseconds) / 1e9;
    }
    closedir(folder);
    return seconds;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool ParseCase(const std::string& text, Case& parsed) {
    const std::size_t first = text.find('|');
    const std::size_t second = first == std::string::npos ? first : text.find('|', first + 1);
    if (second == std::string::npos) return false;
    parsed.label = text.substr(0, first);
    for (const std::string& assignment : Words(text.substr(first + 1, second - first - 1))) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) return false;
        parsed.environment[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    parsed.command = Words(text.substr(second + 1));
    return !parsed.command.empty();
}

std::vector<Case> DefaultCases() {
    std::vector<Case> cases;
    for (const char* full : {"", "ZUMVO_FULL_REDRAW=1"}) {
        const std::string suffix = *full ? ", whole redraw" : "";
        for (const auto& [label, command] : {std::pair<std::string, std::string>{"idle puzzle", ZUMVO_BINARY},
                                             {"one tile moving", std::string(SCENES_BINARY) + " tile"},
                                             {"whole picture changing", std::string(SCENES_BINARY) + " whole"}}) {
            Case c;
            ParseCase(label + suffix + "|" + full + "|" + command, c);
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// One run of the case in a fresh server; false when the program or the server would not start.
bool Measure(Case& c, const Settings& settings) {
    std::string error;
    auto session = e2e::XvfbSession::Start(settings.width, settings.height, false, error);
    if (!session) {
        std::fprintf(stderr, "%s: %s\n", c.label.c_str(), error.c_str());
        return false;
    }
    e2e::Environment environment = session->ClientEnvironment();
    for (const auto& [name, value] : c.environment) environment[name] = value;
    auto process = e2e::Process::Start(c.command, environment);
    if (!process) {
        std::fprintf(stderr, "%s: cannot start %s\n", c.label.c_str(), c.command.front().c_str());
        return false;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.warmup));
    const double before = CpuSeconds(process->Id());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
    const double cpu = CpuSeconds(process->Id()) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    process->Signal(SIGTERM);
    process->Wait(std::chrono::seconds(5));
    c.samples.push_back(cpu / wall);
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (!e2e::XvfbSession::ToolsInstalled()) {
        std::fprintf(stderr, "Xvfb and the X tools are not installed\n");
        return 1;
    }
    Settings settings;
    std::vector<Case> cases;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--seconds" && hasValue) {
            settings.seconds = std::atof(argv[++i]);
        } else if (argument == "--rounds" && hasValue) {
            settings.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "--warmup" && hasValue) {
            settings.warmup = std::atof(argv[++i]);
        } else if (argument == "--size" && hasValue &&
                   std::sscanf(argv[i + 1], "%dx%d", &settings.width, &settings.height) == 2) {
            ++i;
        } else {
            Case c;
            if (!ParseCase(argument, c)) {
                std::fprintf(stderr, "not a case (label|NAME=VALUE ...|program argument ...): %s\n", argv[i]);
                return 2;
            }
            cases.push_back(std::move(c));
        }
    }
    if (cases.empty()) cases = DefaultCases();
    for (int round = 0; round < settings.rounds; ++round) {
        for (Case& c : cases) {
            if (!Measure(c, settings)) return 1;
        }
    }
    std::printf("whole-process CPU over %.0f s, median of %d rounds, %dx%d under Xvfb:\n", settings.seconds,
                settings.rounds, settings.width, settings.height);
    for (const Case& c : cases) {
        std::printf("  %-40s %.4f CPU-s/s  (", c.label.c_str(), Median(c.samples));
        for (std::size_t i = 0; i < c.samples.size(); ++i) std::printf("%s%.4f", i ? " " : "", c.samples[i]);
        std::printf(")\n");
    }
    return 0;
}
