#pragma once

#include "core/math/Vector3.h"

// A plane given by three points, with its unit normal and constant d such
// that n . x + d is the signed distance of x. A box face's normal points
// into the box. Stored as 13 floats: p0, p1, p2, n, d.
class CFacePlane {
public:
    CFacePlane();

    // Stores the points and normal as given and recomputes d = -(n . p0).
    void Set(const Vector3& point0, const Vector3& point1, const Vector3& point2, const Vector3& normal);

    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    Vector3 n;
    float d = 0.0f;
};
