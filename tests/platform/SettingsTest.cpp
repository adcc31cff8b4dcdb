/*
 * Checks how the engine reads its environment variables. A table of SettingInfo gives each
 * variable its kind, its accepted values and what happens on a bad one, and the tests walk that
 * table so that it, the readers and the guide stay in step. The Read methods hand back a problem
 * text, while Choice and Whole report the problem as a line and fall back. Most checks use a map
 * in place of the environment; the thread count test sets the real variable.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/platform/headless/RunSettings.h"
#include "engine/platform/record/BandWorkers.h"

namespace platform {
namespace {

// Settings over a map of variables, with the reported lines kept in a vector. The two lambdas hold
// this object's address, so a Harness must stay where it was made and not be copied or moved.
struct Harness {
    std::map<std::string, std::string> variables;
    std::vector<std::string> lines;
    Settings settings{[this](const char* name) -> const char* {
                          // An absent variable is a null pointer, which differs from one set to an
                          // empty value. The pointer stays valid only as long as the map's entry
                          // is left unchanged.
                          const auto found = variables.find(name);
                          return found == variables.end() ? nullptr : found->second.c_str();
                      },
                      [this](const std::string& line) { lines.push_back(line); }};
};

// What a reader of the variable's kind makes of its value: the value as read, or "refused".
std::string ReadAs(const Settings& settings, Setting setting, std::string& problem) {
    switch (Settings::Info(setting).kind) {
    case SettingKind::Choice: {
        std::optional<std::size_t> chosen;
        if (!settings.ReadChoice(setting, chosen, problem)) return "refused";
        // A choice is read as an index into the setting's list of choices, and turned back into
        // its word here.
        return chosen ? Settings::Info(setting).choices[*chosen] : "unset";
    }
    case SettingKind::Whole: {
        std::optional<long long> number;
        if (!settings.ReadWhole(setting, number, problem)) return "refused";
        return number ? std::to_string(*number) : "unset";
    }
    case SettingKind::Seconds: {
        std::optional<double> seconds;
        if (!settings.ReadSeconds(setting, seconds, problem)) return "refused";
        if (!seconds) return "unset";
        std::ostringstream text;
        // The stream's default six significant digits decide the expected texts in the table: .5
        // comes out as 0.5 and 0.000001 as 1e-06.
        text << *seconds;
        return text.str();
    }
    case SettingKind::Text:
        break;
    }
    // Text has no reader that could refuse it, so its value is passed on as it stands.
    return settings.Value(setting).value_or("unset");
}

TEST(Settings, TheTableHoldsEveryVariableOnceInOrder) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < Settings::Known().size(); ++i) {
        const SettingInfo& info = Settings::Known()[i];
        // A setting's number is its place in the table, so the order of the enum and of the table
        // must change together.
        EXPECT_EQ(static_cast<std::size_t>(info.setting), i) << info.name;
        EXPECT_EQ(&Settings::Info(info.setting), &info) << info.name;
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_EQ(std::string(info.name).rfind("ZUMVO_", 0), 0u) << info.name;
        EXPECT_EQ(info.kind == SettingKind::Choice, !info.choices.empty()) << info.name;
    }
    // Takes Messages as the last of the enum. A setting added behind it makes the table longer
    // than this count, and this line has to name the new last one.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Setting::Messages) + 1);
}

// Every variable with values it takes and values it does not; a value not understood gets the one line
// naming the variable and what it accepts, and a setting that falls back says what it uses instead.
TEST(Settings, EveryVariableReadsGoodValuesAndNamesTheAcceptedOnesForBadValues) {
    // Numbers are tried at their limits and just beyond: 4294967295 is read as a seed and
    // 4294967296 refused, 64 threads are read and 0 refused. An empty value counts as unset and
    // not as a bad one. Words must match in case, and a trailing space spoils a number.
    const struct {
        Setting setting;
        const char* value;
        const char* read; // what the reader makes of it
    } cases[] = {
        {Setting::Headless, "1", "1"},
        {Setting::Headless, "0", "0"},
        {Setting::Headless, "", "unset"},
        {Setting::Headless, "yes", "refused"},
        {Setting::FixedStep, "0.016667", "0.016667"},
        {Setting::FixedStep, ".5", "0.5"},
        {Setting::FixedStep, "1", "1"},
        {Setting::FixedStep, "0.000001", "1e-06"},
        {Setting::FixedStep, "1000", "refused"},
        {Setting::FixedStep, "1e9", "refused"},
        {Setting::FixedStep, "1e10", "refused"},
        {Setting::FixedStep, "1.5", "refused"},
        {Setting::FixedStep, "1e-7", "refused"},
        {Setting::FixedStep, "0", "refused"},
        {Setting::FixedStep, "nan", "refused"},
        {Setting::FixedStep, "-0.1", "refused"},
        {Setting::Seed, "0", "0"},
        {Setting::Seed, "4294967295", "4294967295"},
        {Setting::Seed, "4294967296", "refused"},
        {Setting::Seed, "-1", "refused"},
        {Setting::Seed, "+7", "refused"},
        {Setting::Input, "moves.txt", "moves.txt"},
        {Setting::Capture, "out/frame-%04d.png", "out/frame-%04d.png"},
        {Setting::CaptureFrames, "all", "all"},
        {Setting::Frames, "1", "1"},
        {Setting::Frames, "1000000000000", "1000000000000"},
        {Setting::Frames, "1000000000001", "refused"},
        {Setting::Frames, "0", "refused"},
        {Setting::Frames, "99999999999999999999", "refused"},
        {Setting::FullRedraw, "1", "1"},
        {Setting::FullRedraw, "0", "0"},
        {Setting::FullRedraw, "yes", "refused"},
        {Setting::FullRedraw, "2", "refused"},
        {Setting::Threads, "1", "1"},
        {Setting::Threads, "64", "64"},
        {Setting::Threads, "0", "refused"},
        {Setting::Threads, "-1", "refused"},
        {Setting::Threads, "1000000", "refused"},
        {Setting::Threads, "abc", "refused"},
        {Setting::Threads, "4 ", "refused"},
        {Setting::Present, "renderer", "renderer"},
        {Setting::Present, "surface", "surface"},
        {Setting::Present, "opengl", "refused"},
        {Setting::Present, "Surface", "refused"},
        {Setting::Messages, "box", "box"},
        {Setting::Messages, "stderr", "stderr"},
        {Setting::Messages, "stdout", "refused"},
    };
    // Gathers the settings that have at least one row, for the check after the loop.
    std::set<Setting> covered;
    for (const auto& test : cases) {
        const SettingInfo& info = Settings::Info(test.setting);
        covered.insert(test.setting);
        Harness harness;
        harness.variables[info.name] = test.value;
        std::string problem;
        const std::string context = std::string(info.name) + "=" + test.value;
        EXPECT_EQ(ReadAs(harness.settings, test.setting, problem), test.read) << context;
        const bool refused = std::string(test.read) == "refused";
        // The whole text is compared, for example "ZUMVO_THREADS=0: expected a whole number from 1
        // to 64". For a value that is taken, the problem must stay empty.
        EXPECT_EQ(problem, refused ? context + ": expected " + info.accepted : "") << context;

        // The settings that refuse the run refuse it; the others report one line, once, and fall back.
        RunSettings run;
        std::string error;
        // Only the variable under test has a value here; every other one reads as null, so a
        // refusal can come from this one alone.
        const bool started = RunSettings::Read(
            [&](const char* name) { return std::string(name) == info.name ? test.value : nullptr; }, run, error);
        if (info.refusesRun && refused) {
            EXPECT_FALSE(started) << context;
            EXPECT_EQ(error, problem) << context;
        }
        if (!info.refusesRun) {
            EXPECT_TRUE(started) << context << ": " << error;
            // Settings that fall back are read here as a choice or else as a whole number. One of
            // another kind would need a branch of its own.
            if (info.kind == SettingKind::Choice) {
                harness.settings.Choice(test.setting);
                // The second read must not add a second line for the same bad value.
                harness.settings.Choice(test.setting);
            } else {
                harness.settings.Whole(test.setting);
                harness.settings.Whole(test.setting);
            }
            const std::vector<std::string> expected =
                refused ? std::vector<std::string>{problem + "; " + info.otherwise} : std::vector<std::string>{};
            EXPECT_EQ(harness.lines, expected) << context;
        }
    }
    // A variable added to the table without a row above fails here.
    EXPECT_EQ(covered.size(), Settings::Known().size());
}

// A thread count that is not understood is said once on standard error, and the default count is used.
TEST(Settings, AThreadCountNotUnderstoodIsSaidAndTheDefaultUsed) {
    // Cleared first, so that the default is not taken from a value the test was started with.
    unsetenv("ZUMVO_THREADS");
    const int byDefault = BandWorkers::DefaultCount();
    for (const char* bad : {"0", "-1", "1000000", "abc"}) {
        setenv("ZUMVO_THREADS", bad, 1);
        // Captures around the one call only, so that each bad value is matched against its own
        // output.
        testing::internal::CaptureStderr();
        const int count = BandWorkers::DefaultCount();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count, byDefault) << bad;
        // Searches for the line and does not compare the whole output, so other text on standard
        // error does no harm.
        EXPECT_NE(said.find(std::string("[zumvo] ZUMVO_THREADS=") + bad +
                            ": expected a whole number from 1 to 64; using the default count\n"),
                  std::string::npos)
            << bad << ": " << said;
    }
    // A good value shows that the variable is read again on each call and not kept from the first.
    setenv("ZUMVO_THREADS", "3", 1);
    EXPECT_EQ(BandWorkers::DefaultCount(), 3);
    // Later tests in this process would otherwise run with three workers.
    unsetenv("ZUMVO_THREADS");
}

// The guide's table of settings lists every variable the engine reads.
TEST(Settings, TheGuideListsEveryVariable) {
    std::ifstream guide(ZUMVO_SOURCE_DIR "/docs/guide/troubleshooting.md");
    // Without the file the text would be empty and every variable would be reported as missing.
    ASSERT_TRUE(guide) << "troubleshooting.md";
    std::stringstream text;
    text << guide.rdbuf();
    // The table's bars and backticks are part of the search, so neither a mention in running text
    // nor a longer name that starts with this one counts as a row.
    for (const SettingInfo& info : Settings::Known())
        EXPECT_NE(text.str().find(std::string("| `") + info.name + "` |"), std::string::npos) << info.name;
}

} // namespace
} // namespace platform
