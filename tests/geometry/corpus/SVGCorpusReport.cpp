// Runs the whole simple-icons set through the comparison and reports the share of icons that match
// the reference renderer (IoU >= 0.97) and the worst cases.
// Usage: zumvo_svg_corpus_report [cache folder] [worst cases to list] [icon name to draw]

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "engine/core/GameEngine.h"
#include "engine/platform/MessageBox.h"
#include "tests/geometry/corpus/IconComparison.h"

// Exit code 2 means that the comparison could not be run; a finished run returns 0 however low the
// scores are.
int main(int argc, char** argv) {
    using testing_support::IconComparison;
    // An empty first argument selects the built-in cache folder, so the later arguments can be
    // given without naming one.
    const std::string cache = argc > 1 && argv[1][0] != 0 ? argv[1] : ZUMVO_SVG_CORPUS_CACHE;
    const std::size_t listed = argc > 2 ? std::stoul(argv[2]) : 25;
    platform::SetMessageHandler([](const std::wstring&, const std::wstring&, platform::MessageKind) {});
    // The loader's arc warning goes to the debug output on every arc.
    const int quiet = open("/dev/null", O_WRONLY);
    // Keeps the real standard error so that it can be put back before the results are printed. The
    // redirection acts on the descriptor, so child processes inherit it as well.
    const int saved = dup(STDERR_FILENO);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    GameEngine::Instance();
    if (!IconComparison::HaveReferenceRenderer()) {
        std::printf("rsvg-convert is not installed\n");
        return 2;
    }
    const auto folder = IconComparison::FetchIconSet(cache);
    if (!folder) {
        std::printf("the icon set could not be fetched\n");
        return 2;
    }
    IconComparison comparison(cache + "/work");
    // Draws a single icon, named without its .svg ending, and leaves out the summary. The
    // arguments go by position, so a cache folder and a count have to stand before the name.
    if (argc > 3) {
        std::string picture;
        const auto score = comparison.Compare(*folder / (std::string(argv[3]) + ".svg"), &picture);
        if (saved >= 0) dup2(saved, STDERR_FILENO);
        std::printf("%s IoU %.4f strict %.4f loaded %d messages %d %s\n%s", score.name.c_str(), score.iou,
                    score.strictIou, score.loaded ? 1 : 0, score.messages, score.problem.c_str(), picture.c_str());
        return 0;
    }
    std::vector<testing_support::IconScore> scores;
    // An icon that could not be compared stays in the list with its IoU of 0, so it counts against
    // the share and its problem text is printed with the worst cases.
    for (const auto& icon : IconComparison::ListIcons(*folder)) scores.push_back(comparison.Compare(icon));
    if (saved >= 0) dup2(saved, STDERR_FILENO);
    const auto matched = std::count_if(scores.begin(), scores.end(), [](const auto& s) { return s.iou >= 0.97; });
    const auto strict = std::count_if(scores.begin(), scores.end(), [](const auto& s) { return s.strictIou >= 0.97; });
    const auto loaded = std::count_if(scores.begin(), scores.end(), [](const auto& s) { return s.loaded; });
    // Lowest IoU first, so the listing below can take its cases from the front.
    std::sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.iou < b.iou; });
    // At least 1, so that an empty folder gives 0% and not a division of zero by zero. With 3000
    // icons and 2985 matches the line shows 99.50%.
    const double total = static_cast<double>(std::max<std::size_t>(scores.size(), 1));
    std::printf("icons %zu, loaded %ld, IoU >= 0.97: %ld (%.2f%%); strict, no tolerance allowance: %ld (%.2f%%)\n",
                scores.size(), static_cast<long>(loaded), static_cast<long>(matched), 100.0 * matched / total,
                static_cast<long>(strict), 100.0 * strict / total);
    for (std::size_t i = 0; i < std::min(listed, scores.size()); ++i) {
        const auto& s = scores[i];
        std::printf("%-32s IoU %.4f strict %.4f loaded %d messages %d %s\n", s.name.c_str(), s.iou, s.strictIou,
                    s.loaded ? 1 : 0, s.messages, s.problem.c_str());
    }
    return 0;
}
