#pragma once
// The drawing modes the engine keeps for a game and hands to the drawing target.

namespace platform {

/// Edge treatment of shapes; text is always smoothed.
enum class AntialiasMode {
    PerPrimitive = 0, ///< Smoothed edges.
    Aliased = 1,      ///< Hard edges on whole pixels.
};
/// Sampling of pictures drawn scaled or between pixels.
enum class InterpolationMode {
    NearestNeighbor = 0, ///< The nearest pixel: crisp pixel art.
    Linear = 1,          ///< Bilinear blending: smooth scaling.
};

} // namespace platform
