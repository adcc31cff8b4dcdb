#pragma once
// A rectangle of doubles given by its edges.

/// A plain value; right and bottom are coordinates of the far edges, not sizes. Nothing is normalised.
struct RECT2 {
    /// All four edges 0.
    constexpr RECT2() = default;
    constexpr RECT2(double leftEdge, double topEdge, double rightEdge, double bottomEdge)
        : left(leftEdge), top(topEdge), right(rightEdge), bottom(bottomEdge) {}

    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
