#pragma once
// A geometry described figure by figure through the sink that Open returns. It becomes usable, and
// never changes again, once that sink is closed; queries before that see what was described so far.

#include <atomic>
#include <memory>

#include "engine/platform/geometry/Geometry.h"
#include "engine/platform/geometry/GeometrySink.h"

namespace platform {

class PathGeometrySink;

class PathGeometry final : public Geometry, public std::enable_shared_from_this<PathGeometry> {
public:
    // A new, empty path (alternate fill mode).
    static std::shared_ptr<PathGeometry> Create();

    // The sink that describes this path. Returns null when the path was opened before: a path is
    // described exactly once.
    std::unique_ptr<GeometrySink> Open();
    bool IsComplete() const override { return closed.load(); }
    // Number of segments described (arcs and curves count once per cubic piece).
    std::size_t GetSegmentCount() const;

protected:
    FigureSet BuildFigures() const override;

private:
    friend class PathGeometrySink;
    PathGeometry();

    std::unique_ptr<FigureSet> data;
    bool opened = false;
    std::atomic<bool> closed = false;
};

} // namespace platform
