#include "world/CCapsule.h"

#include <cmath>
#include <initializer_list>

#include "core/math/CBoundingBox.h"
#include "core/math/CFacePlane.h"
#include "world/VectorHelpers.h"

namespace {

// Whether x lies over the triangle of the face: on no edge plane (through an
// edge and along the normal) is it strictly on the other side from the
// triangle's opposite corner.
bool LiesWithinFace(const CFacePlane& face, const Vector3& x) {
    const Vector3 corners[3] = {face.p0, face.p1, face.p2};
    for (int edge = 0; edge < 3; ++edge) {
        const Vector3& from = corners[edge];
        const Vector3& to = corners[(edge + 1) % 3];
        const Vector3& opposite = corners[(edge + 2) % 3];
        CFacePlane side;
        side.SetPoints(from, to, from + face.n);
        const float xSide = side.SignedDistance(x);
        const float oppositeSide = side.SignedDistance(opposite);
        if ((xSide > 0.0f && oppositeSide < 0.0f) || (xSide < 0.0f && oppositeSide > 0.0f)) return false;
    }
    return true;
}

// Whether some edge of the triangle a, b, c passes within the radius of x.
bool EdgeWithin(const Vector3& x, const Vector3& a, const Vector3& b, const Vector3& c, float radius) {
    const Vector3 corners[3] = {a, b, c};
    for (int edge = 0; edge < 3; ++edge) {
        Vector3 nearest;
        ClosestPointOnSegment(nearest, x, corners[edge], corners[(edge + 1) % 3]);
        if (Distance3D(x, nearest) <= radius) return true;
    }
    return false;
}

// x moved along u onto the plane through the origin at right angles to u.
Vector3 Project(const Vector3& x, const Vector3& u) { return x - (x * u) * u; }

}  // namespace

CCapsule::CCapsule() = default;

CCapsule::CCapsule(const Vector3& startPoint, const Vector3& endPoint, float capsuleRadius)
    : start(startPoint), end(endPoint), radius(capsuleRadius) {}

bool CCapsule::IntersectsBox(const CBoundingBox& box) const {
    for (const CFacePlane& face : box.faces) {
        if (IntersectsFace(face)) return true;
    }
    return false;
}

bool CCapsule::IntersectsFace(const CFacePlane& face) const { return SweepAgainstFace(face) || TouchesFaceAtEnd(face); }

bool CCapsule::TouchesFaceAtEnd(const CFacePlane& face) const {
    if (std::fabs(face.SignedDistance(end)) >= radius) return false;
    if (LiesWithinFace(face, end)) return true;
    return EdgeWithin(end, face.p0, face.p1, face.p2, radius);
}

bool CCapsule::SweepAgainstFace(const CFacePlane& face) const {
    const float startSide = face.SignedDistance(start);
    const float endSide = face.SignedDistance(end);
    if ((startSide > 0.0f && endSide > 0.0f) || (startSide < 0.0f && endSide < 0.0f)) return false;
    Vector3 u = end - start;
    ScaleToUnitLength(u);
    if (!LiesWithinFace(face, end) &&
        !EdgeWithin(Project(start, u), Project(face.p0, u), Project(face.p1, u), Project(face.p2, u), radius))
        return false;
    // All three corners on one side of both ends along the sweep: the face
    // lies wholly before the start or wholly past the end.
    int ahead = 0;
    for (const Vector3* x : {&start, &end}) {
        for (const Vector3* corner : {&face.p0, &face.p1, &face.p2}) {
            if (u * (*corner - *x) > 0.0f) ++ahead;
        }
    }
    return ahead != 0 && ahead != 6;
}
