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

/// A rectangle of floats by its edges.
struct RectF {
    float left;   ///< Left edge.
    float top;    ///< Top edge.
    float right;  ///< Right edge.
    float bottom; ///< Bottom edge.
};

/// An axis-aligned ellipse of floats.
struct EllipseF {
    Point2F center; ///< The centre.
    float radiusX;  ///< Half the width.
    float radiusY;  ///< Half the height.
};

/// A cubic Bézier segment from the current point.
struct BezierSegment {
    Point2F point1; ///< First control point.
    Point2F point2; ///< Second control point.
    Point2F point3; ///< End point.
};

/// A quadratic Bézier segment from the current point.
struct QuadraticBezierSegment {
    Point2F point1; ///< Control point.
    Point2F point2; ///< End point.
};

/// An elliptical arc from the current point to `point`, in the SVG end-point parameterisation.
struct ArcSegment {
    Point2F point;                 ///< End point.
    Point2F size;                  ///< The radii, x and y.
    float rotationAngle;           ///< The x-axis rotation in degrees.
    SweepDirection sweepDirection; ///< Which way round the arc goes.
    ArcSize arcSize;               ///< The small or the large of the two arcs.
};

} // namespace platform
