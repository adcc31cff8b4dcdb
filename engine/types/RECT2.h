#pragma once
// A rectangle of doubles given by its edges.

/// A plain value; right and bottom are coordinates of the far edges, not sizes. Nothing is normalised.
struct RECT2 {
    /// All four edges 0.
    constexpr RECT2() = default;
    /// The rectangle of these edges.
    constexpr RECT2(double left, double top, double right, double bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    double left = 0;   ///< Left edge.
    double top = 0;    ///< Top edge.
    double right = 0;  ///< Right edge.
    double bottom = 0; ///< Bottom edge.
};
