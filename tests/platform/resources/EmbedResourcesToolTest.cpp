// The embedder refuses wrong arguments and unreadable files, and then leaves no source behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::filesystem::path kDataDir = ZUMVO_RESOURCE_TEST_DATA_DIR;

// Runs the tool through the shell and returns its exit code. Each argument is put in single
// quotes, so an empty one or one with a double quote arrives unchanged; an argument must not
// contain a single quote itself.
int RunEmbedder(const std::vector<std::string>& arguments) {
    std::string command = "\"" ZUMVO_EMBED_RESOURCES_TOOL "\"";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    // The status packs more than the exit code, so it has to be taken apart. A run that ended
    // without a normal exit gives -1, which no exit code can equal, and a tool the shell cannot
    // find gives 127, so neither passes for the expected 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The process id keeps test processes that run side by side from sharing a file. Within one
// process the path stays the same, so each user removes the file first.
std::filesystem::path Output() {
    return std::filesystem::path(testing::TempDir()) / ("embed_" + std::to_string(::getpid()) + ".cpp");
}

TEST(EmbedResourcesTool, RejectsWrongArgumentsWithoutWritingTheOutput) {
    const std::string file = (kDataDir / "bytes.bin").string();
    // The output path is added later, so these lists start at the first id. The last one repeats
    // the type in lower case, which must still count as the same resource.
    const std::vector<std::vector<std::string>> cases = {
        {},                                                  // nothing to embed
        {"1", "IMAGE"},                                      // incomplete triple
        {"1", "IMAGE", file, "2"},                           // trailing id
        {"65536", "IMAGE", file},                            // id beyond 16 bits
        {"-1", "IMAGE", file},                               // negative id
        {"1x", "IMAGE", file},                               // not a number
        {"", "IMAGE", file},                                 // empty id
        {"1", "", file},                                     // empty type
        {"1", "IM\"AGE", file},                              // type that needs escaping
        {"1", "IMAGE", (kDataDir / "missing.bin").string()}, // unreadable file
        {"1", "IMAGE", file, "1", "image", file},            // same resource twice
    };
    const std::filesystem::path output = Output();
    for (const auto& arguments : cases) {
        // Without this, a file left by an earlier case would be blamed on the current one.
        std::filesystem::remove(output);
        std::vector<std::string> all{output.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(RunEmbedder(all), 1) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

TEST(EmbedResourcesTool, WritesOneSourceForValidTriples) {
    const std::filesystem::path output = Output();
    std::filesystem::remove(output);
    EXPECT_EQ(RunEmbedder({output.string(), "7", "IMAGE", (kDataDir / "text.txt").string(), "0", "ICON",
                           (kDataDir / "empty.bin").string()}),
              0);
    std::ifstream in(output);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The data arrays are numbered in the order of the triples. The search text for the first
    // stops before its size, while the empty file's row must end in a size of 0.
    EXPECT_NE(source.find("{7, L\"IMAGE\", data0, "), std::string::npos);
    EXPECT_NE(source.find("{0, L\"ICON\", data1, 0u}"), std::string::npos);
    std::filesystem::remove(output);
}

} // namespace
