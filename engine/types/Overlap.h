#pragma once
// Quick overlap tests of circles and rectangles, for collisions that need no HitRegion.

#include "engine/types/DOUBLE2.h"
#include "engine/types/RECT2.h"

/// Whether the two circles (centre, radius) share some area: the centres are closer than the sum of
/// the radii. Circles that only touch do not overlap; a negative radius counts as no circle.
bool CirclesOverlap(DOUBLE2 centerA, double radiusA, DOUBLE2 centerB, double radiusB);

/// Whether the circle and the rectangle share some area: the rectangle's nearest point to the centre is
/// closer than the radius. A circle that only touches an edge does not overlap; an empty rectangle
/// (right not past left, or bottom not past top) overlaps nothing.
bool CircleOverlapsRect(DOUBLE2 center, double radius, RECT2 rect);
