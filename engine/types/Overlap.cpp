/*
 * Compares squared distances, which needs no square root; the strict comparison leaves out shapes
 * that only touch.
 */
#include "engine/types/Overlap.h"

#include <algorithm>

bool CirclesOverlap(DOUBLE2 centerA, double radiusA, DOUBLE2 centerB, double radiusB) {
    // Squaring below would lose the sign of a negative sum.
    if (radiusA < 0 || radiusB < 0) return false;
    const double reach = radiusA + radiusB;
    const DOUBLE2 apart = centerB - centerA;
    return apart.x * apart.x + apart.y * apart.y < reach * reach;
}

bool CircleOverlapsRect(DOUBLE2 center, double radius, RECT2 rect) {
    if (radius < 0 || !(rect.left < rect.right) || !(rect.top < rect.bottom)) return false;
    // With edges 0 and 10, a centre at 12 gives dx 2 and one at 7 gives 0.
    const double dx = center.x - std::clamp(center.x, rect.left, rect.right);
    const double dy = center.y - std::clamp(center.y, rect.top, rect.bottom);
    return dx * dx + dy * dy < radius * radius;
}
