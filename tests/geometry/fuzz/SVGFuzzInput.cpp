#include "tests/geometry/fuzz/SVGFuzzInput.h"

#include <memory>
#include <string>

#include "engine/geometry/HitOutline.h"
#include "engine/geometry/SVGLoader.h"
#include "engine/platform/geometry/Geometry.h"
#include "engine/platform/geometry/PathGeometry.h"

namespace testing_support {

int RunSvgFuzzInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text(data, data + size);
    std::wstring pathData, transformText;
    SVGLoader::ExtractTransform(text, transformText);
    // Inputs without an attribute are read as path data themselves, so that the reader sees them all.
    if (!SVGLoader::ExtractPathData(text, pathData)) pathData = text;
    SVGLoader loader;
    std::shared_ptr<platform::Geometry> geometry;
    if (!loader.BuildGeometry(transformText, pathData, geometry)) return 0;
    // What HitRegion does with a loaded shape: simplify it into an outline, test it and cast a ray.
    auto simplified = platform::PathGeometry::Create();
    auto sink = simplified->Open();
    HitOutline outline(*geometry, sink.get(), 2, 5.0);
    sink->Close();
    HIT hits[8];
    outline.Raycast({-1000, 3}, {2000, 1}, 1.0, hits, 8, 0);
    simplified->FillContainsPoint({3, 3}, 0.25f);
    simplified->GetBounds();
    return 0;
}

} // namespace testing_support
