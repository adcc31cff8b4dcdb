#pragma once
// Value types of the geometry kernel: the vocabulary of its sinks and queries, in single precision like
// the drawing layer that consumes them. Enumerator values match the documented Direct2D values.

#include "engine/platform/FloatTypes.h"

namespace platform {

enum class FigureBegin { Filled = 0, Hollow = 1 };
enum class FigureEnd { Open = 0, Closed = 1 };
enum class FillMode { Alternate = 0, Winding = 1 };
enum class SweepDirection { CounterClockwise = 0, Clockwise = 1 };
enum class ArcSize { Small = 0, Large = 1 };
enum class SimplificationOption { CubicsAndLines = 0, Lines = 1 };
enum class CombineMode { Union = 0, Intersect = 1, Xor = 2, Exclude = 3 };
enum class GeometryRelation { Unknown = 0, Disjoint = 1, IsContained = 2, Contains = 3, Overlap = 4 };

// Used when a caller passes a tolerance that is not a positive finite number.
constexpr float kDefaultFlatteningTolerance = 0.25f;

struct RectF {
    float left;
    float top;
    float right;
    float bottom;
};

struct EllipseF {
    Point2F center;
    float radiusX;
    float radiusY;
};

struct BezierSegment {
    Point2F point1;
    Point2F point2;
    Point2F point3;
};

struct QuadraticBezierSegment {
    Point2F point1;
    Point2F point2;
};

// An elliptical arc from the current point to `point`, in the SVG end-point parameterisation:
// `size` holds the radii, `rotationAngle` the x-axis rotation in degrees.
struct ArcSegment {
    Point2F point;
    Point2F size;
    float rotationAngle;
    SweepDirection sweepDirection;
    ArcSize arcSize;
};

} // namespace platform
