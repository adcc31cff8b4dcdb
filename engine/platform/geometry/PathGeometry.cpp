/*
 * Holds the figures that a single sink writes into, and hands out copies of them.
 */
#include "engine/platform/geometry/PathGeometry.h"

#include "engine/platform/geometry/PathGeometrySink.h"

namespace platform {

PathGeometry::PathGeometry() : data(std::make_unique<FigureSet>()) {}

// The constructor is private, which rules out make_shared; Open needs the shared ownership for
// shared_from_this.
std::shared_ptr<PathGeometry> PathGeometry::Create() { return std::shared_ptr<PathGeometry>(new PathGeometry()); }

std::unique_ptr<GeometrySink> PathGeometry::Open() {
    if (opened) return nullptr;
    opened = true;
    return std::make_unique<PathGeometrySink>(shared_from_this());
}

std::size_t PathGeometry::GetSegmentCount() const {
    std::size_t count = 0;
    for (const Figure& f : data->figures) count += f.segments.size();
    return count;
}

// A copy, so figures already handed out do not change while the sink keeps writing.
FigureSet PathGeometry::BuildFigures() const { return *data; }

} // namespace platform
