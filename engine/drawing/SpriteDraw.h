#pragma once
// How GameEngine::DrawSprite draws a picture: which part, about which point, turned, scaled, tinted.

#include "engine/types/COLOR.h"
#include "engine/types/DOUBLE2.h"
#include "engine/types/RECT2.h"

/// A plain value; the defaults draw the whole picture as DrawBitmap(bitmap, position) does. Give only
/// what differs, for example SpriteDraw{.origin = {16, 16}, .angle = 0.5, .tint = COLOR(255, 80, 80, 255)}.
struct SpriteDraw {
    /// The part of the picture, in its pixels; an empty one (right not past left, or bottom not past top,
    /// as the default all-zero one) means the whole picture.
    RECT2 source{};
    /// The point of the part, in its pixels from the part's top-left corner, that lands on the position
    /// and that the sprite is turned and scaled about.
    DOUBLE2 origin{};
    /// The turn in radians, clockwise on the screen.
    double angle = 0;
    /// The size factors along the picture's x and y; a negative one flips the picture along that axis.
    DOUBLE2 scale{1, 1};
    /// Multiplies every channel, alpha included (opaque white, the default, changes nothing); the
    /// bitmap's opacity applies on top.
    COLOR tint{};
};
