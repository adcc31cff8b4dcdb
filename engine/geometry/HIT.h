#pragma once
// One intersection of a ray with a region's outline.

#include "engine/types/DOUBLE2.h"

/// A plain record. The hit point is start + lambda * vector of the ray that found it.
struct HIT {
    /// Position along the ray, from 0 at its start to 1 at its end.
    double lambda = 0;
    /// The hit point.
    DOUBLE2 point;
    /// The outline's tangent turned a quarter turn (-dy, dx), of length 1, or (0, 0) for a degenerate
    /// tangent. A region's transform applies to it, so scaling changes its length.
    DOUBLE2 normal;
};
