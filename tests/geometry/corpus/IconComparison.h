#pragma once
// Compares the engine's reading of an SVG icon with an independent renderer (librsvg's rsvg-convert):
// the icon is loaded with HitRegion::Create at ten times its size and sampled on a 96 x 96 grid against
// the reference picture rendered with the even-odd rule, the engine's fill rule. HitTest counts points
// within its 0.25 tolerance of the boundary as inside, so a sample that close to the reference's
// boundary counts as inside there too (the strict figure, without that allowance, is reported as well).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct IconScore {
    std::string name;
    bool loaded = false;
    int messages = 0;
    double iou = 0.0;       // with the tolerance allowance
    double strictIou = 0.0; // reference points only
    std::string problem;    // why no score could be computed
};

class IconComparison {
public:
    static constexpr int kGrid = 96;
    static constexpr int kScale = 10;
    static constexpr int kIconSize = 24;
    // Reference pixels per sample along each axis; odd, so that a pixel centre falls on each sample.
    // A pixel is then 0.13 units of the scaled icon.
    static constexpr int kSupersampling = 19;
    // HitTest's 0.25 tolerance in reference pixels: the reference pixels within this radius of a sample.
    static constexpr int kBand = 2;

    /// Work files go below `workDir`, which is created.
    explicit IconComparison(std::filesystem::path workDir);

    /// Loads, renders and samples one icon. With `picture`, draws the two samplings as text: '#' both,
    /// '+' the engine within the tolerance of the reference's boundary,
    /// 'o' only the engine, 'x' only the reference.
    IconScore Compare(const std::filesystem::path& svg, std::string* picture = nullptr) const;

    /// The icons/ folder of simple-icons 16.37.0, fetched with npm pack into `cache` on first use.
    /// Nothing when npm or the registry is unavailable.
    static std::optional<std::filesystem::path> FetchIconSet(const std::filesystem::path& cache);
    /// Whether rsvg-convert can be run.
    static bool HaveReferenceRenderer();
    /// The icons of the folder in name order.
    static std::vector<std::filesystem::path> ListIcons(const std::filesystem::path& folder);

private:
    std::filesystem::path workDir;
};

} // namespace testing_support
