#pragma once
// A rectangle of doubles given by its edges.

#include "engine/types/DOUBLE2.h"

/// A plain value; right and bottom are coordinates of the far edges, not sizes. Nothing is normalised.
/// The geometry helpers treat it as the half-open area left <= x < right, top <= y < bottom, so a
/// rectangle whose right is not past its left (or bottom past its top) holds no point, and rectangles
/// that only touch along an edge do not intersect.
struct RECT2 {
    /// All four edges 0.
    constexpr RECT2() = default;
    /// The rectangle of these edges.
    constexpr RECT2(double leftEdge, double topEdge, double rightEdge, double bottomEdge)
        : left(leftEdge), top(topEdge), right(rightEdge), bottom(bottomEdge) {}

    /// Whether the point lies inside: on the left or top edge counts, on the right or bottom edge not.
    constexpr bool Contains(DOUBLE2 point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    /// Whether the two share some area; rectangles that only touch along an edge or at a corner do not.
    constexpr bool Intersects(const RECT2& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom && left < right &&
               top < bottom && other.left < other.right && other.top < other.bottom;
    }
    /// The area both share; RECT2() (all zero) when they do not intersect.
    constexpr RECT2 Intersection(const RECT2& other) const {
        if (!Intersects(other)) return RECT2();
        return RECT2(left > other.left ? left : other.left, top > other.top ? top : other.top,
                     right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom);
    }

    double left = 0;   ///< Left edge.
    double top = 0;    ///< Top edge.
    double right = 0;  ///< Right edge.
    double bottom = 0; ///< Bottom edge.
};
