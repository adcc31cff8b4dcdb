/*
 * Scores how closely the engine reads an SVG icon by asking the engine and rsvg-convert the same
 * question at the same grid points and dividing the points they share by the points either covers.
 * Compare writes two altered copies of the icon into the work folder, a scaled one for the engine
 * and one with the fill rule for the renderer, samples both in one loop and removes its files at
 * the end. The static helpers prepare for it: one finds out whether the renderer runs, one fills
 * the icon cache and one lists it.
 */
#include "tests/geometry/corpus/IconComparison.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/geometry/HitRegion.h"
#include "engine/platform/images/ImageDecoder.h"
#include "tests/support/MessageCapture.h"

namespace testing_support {

namespace {

// Both the cache folder's name and the stem of the archive that tar unpacks, so it must agree with
// the version given to npm pack.
constexpr const char* kPackage = "simple-icons-16.37.0";

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the icon with `attribute` added to its first path element.
bool WriteWithAttribute(const std::string& svg, const std::string& attribute, const std::filesystem::path& out) {
    const std::size_t path = svg.find("<path");
    if (path == std::string::npos) return false;
    std::string copy = svg;
    // The 5 is the length of "<path", so the attribute goes in ahead of the element's own ones.
    copy.insert(path + 5, " " + attribute);
    std::ofstream(out, std::ios::binary) << copy;
    return true;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

} // namespace

IconComparison::IconComparison(std::filesystem::path folder) : workDir(std::move(folder)) {
    std::filesystem::create_directories(this->workDir);
}

std::optional<std::filesystem::path> IconComparison::FetchIconSet(const std::filesystem::path& cache) {
    const std::filesystem::path icons = cache / kPackage / "package" / "icons";
    // An unpacked folder counts as a filled cache, so later runs need neither npm nor the network.
    if (std::filesystem::is_directory(icons)) return icons;
    std::filesystem::create_directories(cache / kPackage);
    const std::string pack = "cd " + Quoted(cache / kPackage) +
                             " && npm pack simple-icons@16.37.0 --silent >/dev/null 2>&1 && tar xzf " + kPackage +
                             ".tgz package/icons";
    // The folder is checked as well as the exit status, so the caller gets a path that exists or
    // nothing.
    if (Run(pack) != 0 || !std::filesystem::is_directory(icons)) return std::nullopt;
    return icons;
}

// The shell itself returns a non-zero status for a command it cannot find, so a missing program
// reads as false.
bool IconComparison::HaveReferenceRenderer() { return Run("rsvg-convert --version >/dev/null 2>&1") == 0; }

std::vector<std::filesystem::path> IconComparison::ListIcons(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> icons;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".svg") icons.push_back(entry.path());
    }
    // A directory is read in no particular order; sorting lets a caller that takes icons at a
    // fixed stride get the same ones in every run.
    std::sort(icons.begin(), icons.end());
    return icons;
}

IconScore IconComparison::Compare(const std::filesystem::path& svg, std::string* picture) const {
    IconScore score;
    score.name = svg.stem().string();
    const std::string text = ReadText(svg);
    const std::filesystem::path scaled = workDir / (score.name + ".scaled.svg");
    const std::filesystem::path reference = workDir / (score.name + ".reference.svg");
    const std::filesystem::path rendered = workDir / (score.name + ".png");
    // A file that could not be read gives empty text and so ends here too. The scale is for the
    // engine's copy alone; the renderer gets its size from -w and -h.
    if (!WriteWithAttribute(text, "transform=\"scale(" + std::to_string(kScale) + ")\"", scaled) ||
        !WriteWithAttribute(text, "fill-rule=\"evenodd\"", reference)) {
        score.problem = "no path element";
        return score;
    }
    // Rendered finely enough that one pixel, centred on a sample point, stands for that point: a pixel
    // as large as the sample spacing would weigh the area around the point instead.
    const int side = kIconSize * kScale;
    // 96 samples of 19 pixels make a picture 1824 pixels wide and high.
    const int fine = kGrid * kSupersampling;
    if (Run("rsvg-convert -w " + std::to_string(fine) + " -h " + std::to_string(fine) + " " + Quoted(reference) +
            " -o " + Quoted(rendered) + " 2>/dev/null") != 0) {
        score.problem = "reference renderer failed";
        return score;
    }
    const auto image = platform::DecodeImageFile(rendered.wstring());
    // The sampling below computes pixel positions from `fine`, so a picture of another size would
    // be read in the wrong places.
    if (!image || image->GetWidth() != fine || image->GetHeight() != fine) {
        score.problem = "reference picture unreadable";
        return score;
    }
    MessageCapture capture;
    HitRegion region;
    score.loaded = region.Create(String(scaled.string().c_str()));
    score.messages = static_cast<int>(capture.Count());
    // The top byte is the pixel's alpha; from half coverage on, the pixel counts as inside.
    auto covered = [&](int x, int y) { return (image->GetPixel(x, y) >> 24) >= 128; };
    int both = 0, either = 0, strictBoth = 0, strictEither = 0;
    // 240 units over 96 samples is 2.5 units. Sample 0 lies at 1.25, and so does the centre of its
    // pixel 9: 9.5 x 240 / 1824 = 1.25.
    const double step = static_cast<double>(side) / kGrid;
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            const double x = (i + 0.5) * step, y = (j + 0.5) * step;
            const bool ours = score.loaded && region.HitTest(x, y);
            const int px = i * kSupersampling + kSupersampling / 2, py = j * kSupersampling + kSupersampling / 2;
            const bool theirs = covered(px, py);
            bool near = theirs;
            // Looks for a covered pixel in a disc of radius 2, about 0.26 units. Sample pixels run
            // from 9 to 1814, so the disc stays within 7 to 1816 and inside the picture.
            for (int dy = -kBand; dy <= kBand && !near; ++dy) {
                for (int dx = -kBand; dx <= kBand && !near; ++dx) {
                    near = dx * dx + dy * dy <= kBand * kBand && covered(px + dx, py + dy);
                }
            }
            // The allowance adds to the shared count and leaves the union alone. With 1000 '#', 10
            // '+' and 5 'x' the union is 1015, so the score is 1010 / 1015 = 0.995 and the strict
            // one 1000 / 1015 = 0.985.
            both += ours && near;
            either += ours || theirs;
            strictBoth += ours && theirs;
            strictEither += ours || theirs;
            if (picture != nullptr) *picture += ours ? (theirs ? '#' : near ? '+' : 'o') : (theirs ? 'x' : '.');
        }
        if (picture != nullptr) *picture += '\n';
    }
    // Two empty samplings agree, hence 1.0. An icon that did not load covers nothing, so it scores
    // 0 as soon as the reference covers one sample.
    score.iou = either == 0 ? 1.0 : static_cast<double>(both) / either;
    score.strictIou = strictEither == 0 ? 1.0 : static_cast<double>(strictBoth) / strictEither;
    for (const auto& file : {scaled, reference, rendered}) std::filesystem::remove(file);
    return score;
}

} // namespace testing_support
