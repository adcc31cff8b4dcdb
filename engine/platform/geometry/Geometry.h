#pragma once
// A shape in the plane: the kernel's replacement for a Direct2D geometry. Geometries are immutable once
// built and shared through std::shared_ptr; every query may be called from any thread.

#include <memory>
#include <mutex>

#include "engine/platform/geometry/GeometryTypes.h"
#include "engine/platform/geometry/SimplifiedSink.h"

namespace platform {

class FigureSet;
class FlatShape;

class Geometry {
public:
    virtual ~Geometry();
    Geometry(const Geometry&) = delete;
    Geometry& operator=(const Geometry&) = delete;

    // Delivers the outline to `sink`: SetFillMode, then each figure as lines and cubic Béziers
    // (quadratics and arcs as cubics), or as lines within `tolerance` of the curves. The sink is not
    // closed.
    void Simplify(SimplificationOption option, float tolerance, SimplifiedSink& sink) const;
    // True when the point lies in the filled area under the fill mode, or within `tolerance` of its
    // boundary. Hollow figures fill nothing.
    bool FillContainsPoint(Point2F point, float tolerance) const;
    // Tight axis-aligned bounds of all figures; left > right when the geometry has no point.
    RectF GetBounds() const;
    // How this geometry's filled area relates to `other`'s, curves flattened within `tolerance`.
    // Areas that only touch (within the tolerance) overlap.
    GeometryRelation CompareWithGeometry(const Geometry& other, float tolerance) const;
    // Writes the combination of the two filled areas to `sink` as closed line figures (even-odd fill),
    // without closing it. Returns false, writing nothing, when the computation fails.
    bool CombineWithGeometry(const Geometry& other, CombineMode mode, float tolerance, SimplifiedSink& sink) const;
    FillMode GetFillMode() const;

    // The figures this geometry is made of. Kernel use.
    std::shared_ptr<const FigureSet> Figures() const;
    // False while the description can still change (an open path): nothing is cached then.
    virtual bool IsComplete() const { return true; }

protected:
    Geometry();
    virtual FigureSet BuildFigures() const = 0;

private:
    // A flattening kept for reuse, with its filled area once that is known (negative before).
    struct Flattening {
        double tolerance = 0.0;
        std::shared_ptr<const FlatShape> shape;
        double area = -1.0;
    };

    std::shared_ptr<const FlatShape> Flattened(double tolerance) const;
    double FilledArea(double tolerance) const;
    Flattening* Cached(double tolerance) const;

    mutable std::mutex cacheMutex;
    mutable std::shared_ptr<const FigureSet> figures;
    // Hit tests and combinations flatten at different tolerances; two entries serve both.
    mutable Flattening flattenings[2];
    mutable int nextSlot = 0;
};

} // namespace platform
