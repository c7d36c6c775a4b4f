#pragma once

#include "core/math/Vector3.h"

class ByteReader;
class ByteWriter;
class CBoundingBox;

// Counts of segment ends on either side of the planes a segment was tested
// against (CFacePlane::SegmentCrosses). A box test starts them at zero and
// reads them when no face was crossed: a count of six means the segment lies
// wholly inside the box or wholly outside it on every side.
struct sPlaneSideCounts {
    int startsInFront = 0;
    int endsInFront = 0;
    int startsBehind = 0;
    int endsBehind = 0;
};

// A plane given by three points (a face of a box, or a triangle of the
// level's collision map), with its unit normal and constant d such that
// n . x + d is the signed distance of x; a point is in front when that is not
// negative. A box face's normal points into the box. Every setter keeps d
// consistent with n and p0. Stored as 13 floats: p0, p1, p2, n, d.
class CFacePlane {
public:
    // Points and normal zero.
    CFacePlane();
    // As SetNormalAndPoint.
    CFacePlane(const Vector3& normal, const Vector3& point);

    // p0 = p1 = p2 = point; the normal is divided by its length when that
    // exceeds 1e-10 (else kept as given).
    void SetNormalAndPoint(const Vector3& normal, const Vector3& point);
    // Stores the points; when any coordinate changed the normal is computed
    // again from them (setting the same points keeps the normal).
    void SetPoints(const Vector3& point0, const Vector3& point1, const Vector3& point2);
    // Stores the points and keeps the normal.
    void SetPointsKeepNormal(const Vector3& point0, const Vector3& point1, const Vector3& point2);
    // Stores the points and normal as given (no normalisation).
    void Set(const Vector3& point0, const Vector3& point1, const Vector3& point2, const Vector3& normal);
    // n = (p1 - p0) x (p2 - p1), divided by its length when that exceeds
    // 1e-10; collinear points leave a near-zero normal.
    void ComputeNormal();
    // d = -(n . p0).
    void ComputeD();

    float SignedDistance(const Vector3& x) const;
    // Signed distance not negative. A plane whose normal components are all
    // below 0.00001 in size has no front: always false.
    bool IsInFront(const Vector3& x) const;
    bool IsInFrontXYZ(float x, float y, float z) const;
    // True when a corner of the box's axis-aligned extents is in front.
    bool IsBoxInFront(const CBoundingBox& box) const;

    // Where the line origin + t direction meets the plane (t may be
    // negative); false when the direction is parallel to the plane.
    bool IntersectLine(const Vector3& direction, const Vector3& origin, Vector3& point) const;
    // The parameter t along a -> b where the line meets the plane; false when
    // a -> b is (nearly) parallel to it, and with forward set when t < 0.
    bool SegmentParameter(const Vector3& a, const Vector3& b, float& t, bool forward) const;
    // As SegmentParameter, but false at once when a and b lie strictly on the
    // same side. The sides of a and b are counted into counts when given.
    bool SegmentCrosses(const Vector3& a, const Vector3& b, float& t, bool forward,
                        sPlaneSideCounts* counts = nullptr) const;
    // p0, p1, p2 and the fourth corner p0 - p1 + p2.
    void GetQuad(Vector3 quad[4]) const;
    // Where segment a -> b crosses the triangle p0, p1, p2.
    bool IntersectTriangle(const Vector3& a, const Vector3& b, Vector3& hit) const;

    // The 52-byte stored form. A read with fewer bytes left fails (sticky, on
    // the reader), returns false and leaves the plane unchanged.
    bool Read(ByteReader& in);
    void Write(ByteWriter& out) const;

    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    Vector3 n;
    float d = 0.0f;
};

// False when, for some edge i of the quad, (point - q[i]) . (q[i+1] - q[i])
// is negative (indices modulo 4); else true.
bool PointInQuad(const Vector3& point, const Vector3 quad[4]);
