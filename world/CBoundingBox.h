#pragma once

#include "core/math/Vector3.h"
#include "world/CFacePlane.h"

// A box of eight corners and six inward-facing planes, axis-aligned or
// turned. Corner numbering for an axis-aligned box with minimum (x, y, z) and
// maximum (X, Y, Z): 0 (X,Y,Z), 1 (x,Y,Z), 2 (x,y,Z), 3 (X,y,Z), then 4-7 the
// same on the bottom face. Stored in files as 408 bytes: the corners (12
// bytes each), then the six faces (52 bytes each).
class CBoundingBox {
public:
    static constexpr int CORNER_COUNT = 8;
    static constexpr int FACE_COUNT = 6;

    CBoundingBox();

    // Orders each axis, fills the eight corners and the six faces with their
    // fixed inward normals.
    void SetExtents(float x1, float y1, float z1, float x2, float y2, float z2);
    // The axis-aligned extremes of the eight corners: largest x, y, z into
    // maximum, smallest into minimum.
    void GetExtents(Vector3& maximum, Vector3& minimum) const;

    Vector3 corners[CORNER_COUNT];
    CFacePlane faces[FACE_COUNT];
};
