#pragma once

#include "core/math/Vector3.h"

class CBoundingBox;
class CFacePlane;

// A segment with a radius: the volume a sphere sweeps from start to end. The
// spell-area test fills start and end and tests the capsule against a
// target's box. Faces are taken as the triangle of their three defining
// points (for a box face, the half of the rectangle on the p0-p2 diagonal).
class CCapsule {
public:
    // Radius 1.0; start and end zero until the caller sets them.
    CCapsule();
    CCapsule(const Vector3& startPoint, const Vector3& endPoint, float capsuleRadius);

    // True as soon as one of the box's faces, 0 to 5 in order, is met.
    bool IntersectsBox(const CBoundingBox& box) const;
    // The sweep meets the face, or else the sphere at the end touches it.
    bool IntersectsFace(const CFacePlane& face) const;
    // The sphere at the end lies within the radius of the face's triangle.
    bool TouchesFaceAtEnd(const CFacePlane& face) const;
    // The swept segment crosses the face's plane close enough to the triangle.
    bool SweepAgainstFace(const CFacePlane& face) const;

    Vector3 start;
    Vector3 end;
    float radius = 1.0f;
};
