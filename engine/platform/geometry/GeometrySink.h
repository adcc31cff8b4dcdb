#pragma once
// Receiver of a path's figures as they are described, with every segment kind a path can hold.

#include "engine/platform/geometry/SimplifiedSink.h"

namespace platform {

class GeometrySink : public SimplifiedSink {
public:
    virtual void AddLine(Point2F point) = 0;
    virtual void AddBezier(const BezierSegment& bezier) = 0;
    virtual void AddQuadraticBezier(const QuadraticBezierSegment& bezier) = 0;
    virtual void AddArc(const ArcSegment& arc) = 0;
};

} // namespace platform
