/*
 * Keeps a plane as three points, a normal and a constant d, and tests points, lines, segments and
 * boxes against it. The setters store points and normal first and derive d last, since the
 * distance tests rely on d while the segment parameter works from p0 directly. Segment tests first
 * compare the sides of the two ends and only then compute a crossing. Nothing refreshes d when a
 * member is written directly, so such code must call ComputeD afterwards.
 */
#include "core/math/CFacePlane.h"

#include <cmath>
#include <initializer_list>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/math/CBoundingBox.h"
#include "core/math/GeometryLayout.h"

namespace {

constexpr float DEGENERATE_NORMAL = 0.00001f;
// Compared with n . (b - a), which grows with the segment's length, so a very short segment is
// refused like a parallel one.
constexpr float PARALLEL_LIMIT = 0.0001f;

Vector3 ReadPoint(ByteReader& in) {
    const float x = in.F32();
    const float y = in.F32();
    const float z = in.F32();
    return Vector3(x, y, z);
}

void WritePoint(ByteWriter& out, const Vector3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

}  // namespace

CFacePlane::CFacePlane() = default;

CFacePlane::CFacePlane(const Vector3& normal, const Vector3& point) { SetNormalAndPoint(normal, point); }

// The normal is scaled before d is derived, or distances would be off by its length. Normal (0, 0,
// 2) through (0, 0, 3) gives n = (0, 0, 1) and d = -3, so a point at z = 5 has distance 2.
void CFacePlane::SetNormalAndPoint(const Vector3& normal, const Vector3& point) {
    p0 = p1 = p2 = point;
    n = normal;
    ScaleToUnitLength(n);
    ComputeD();
}

void CFacePlane::SetPoints(const Vector3& point0, const Vector3& point1, const Vector3& point2) {
    // Compared before the points are overwritten.
    const bool changed = point0 != p0 || point1 != p1 || point2 != p2;
    p0 = point0;
    p1 = point1;
    p2 = point2;
    if (changed) ComputeNormal();
    ComputeD();
}

void CFacePlane::SetPointsKeepNormal(const Vector3& point0, const Vector3& point1, const Vector3& point2) {
    p0 = point0;
    p1 = point1;
    p2 = point2;
    ComputeD();
}

void CFacePlane::Set(const Vector3& point0, const Vector3& point1, const Vector3& point2, const Vector3& normal) {
    p0 = point0;
    p1 = point1;
    p2 = point2;
    n = normal;
    ComputeD();
}

void CFacePlane::ComputeNormal() {
    // The order of the points decides the facing: (2, 2, 2), (2, 0, 2), (0, 0, 2) gives (0, 0,
    // -4), scaled to (0, 0, -1).
    n = CrossProduct(p1 - p0, p2 - p1);
    ScaleToUnitLength(n);
}

void CFacePlane::ComputeD() { d = -(n * p0); }

float CFacePlane::SignedDistance(const Vector3& x) const { return n * x + d; }

bool CFacePlane::IsInFront(const Vector3& x) const {
    // With a zero normal and d = 0 the distance is 0 everywhere, and without this test every point
    // would count as in front.
    if (std::fabs(n.x) < DEGENERATE_NORMAL && std::fabs(n.y) < DEGENERATE_NORMAL && std::fabs(n.z) < DEGENERATE_NORMAL)
        return false;
    return SignedDistance(x) >= 0.0f;
}

bool CFacePlane::IsInFrontXYZ(float x, float y, float z) const { return IsInFront(Vector3(x, y, z)); }

// Tries the corners of the upright extents, which reach beyond a turned box, so the answer can be
// true when none of its own corners is in front.
bool CFacePlane::IsBoxInFront(const CBoundingBox& box) const {
    float maxX, maxY, maxZ, minX, minY, minZ;
    box.ComputeExtents(maxX, maxY, maxZ, minX, minY, minZ);
    for (float x : {minX, maxX}) {
        for (float y : {minY, maxY}) {
            for (float z : {minZ, maxZ}) {
                if (IsInFrontXYZ(x, y, z)) return true;
            }
        }
    }
    return false;
}

bool CFacePlane::IntersectLine(const Vector3& direction, const Vector3& origin, Vector3& point) const {
    const float denominator = n * direction;
    // Only an exact zero is refused, so a nearly parallel line can give a very distant point.
    if (denominator == 0.0f) return false;
    const float t = -(n * origin + d) / denominator;
    point = origin + t * direction;
    return true;
}

bool CFacePlane::SegmentParameter(const Vector3& a, const Vector3& b, float& t, bool forward) const {
    const float denominator = n * (b - a);
    if (std::fabs(denominator) < PARALLEL_LIMIT) return false;
    // Set before the forward test, so t changes even when a negative value makes the answer false.
    // It is not limited to 0 to 1.
    t = (n * (p0 - a)) / denominator;
    return !(forward && t < 0.0f);
}

bool CFacePlane::SegmentCrosses(const Vector3& a, const Vector3& b, float& t, bool forward,
                                sPlaneSideCounts* counts) const {
    const float startSide = n * (a - p0);
    const float endSide = n * (b - p0);
    // Counted before the early return, so planes that are not crossed are included, as the box
    // test needs.
    if (counts != nullptr) {
        if (startSide > 0.0f) ++counts->startsInFront;
        if (endSide > 0.0f) ++counts->endsInFront;
        if (startSide < 0.0f) ++counts->startsBehind;
        if (endSide < 0.0f) ++counts->endsBehind;
    }
    if ((startSide > 0.0f && endSide > 0.0f) || (startSide < 0.0f && endSide < 0.0f)) return false;
    return SegmentParameter(a, b, t, forward);
}

void CFacePlane::GetQuad(Vector3 quad[4]) const {
    quad[0] = p0;
    quad[1] = p1;
    // Corners run around the outline, as PointInQuad needs to form its edges.
    quad[2] = p2;
    quad[3] = p0 - p1 + p2;
}

bool CFacePlane::IntersectTriangle(const Vector3& a, const Vector3& b, Vector3& hit) const {
    const float startSide = SignedDistance(a);
    const float endSide = SignedDistance(b);
    if ((startSide < 0.0f && endSide < 0.0f) || (startSide > 0.0f && endSide > 0.0f)) return false;
    Vector3 u = b - a;
    ScaleToUnitLength(u);
    const float denominator = n * u;
    if (denominator == 0.0f) return false;
    // With u of unit length the factor is a distance along it. hit is written before the triangle
    // test and so changes even when the answer is false.
    hit = a + (-startSide / denominator) * u;
    const Vector3 n1 = CrossProduct(p0 - hit, p1 - hit);
    const Vector3 n2 = CrossProduct(p1 - hit, p2 - hit);
    const Vector3 n3 = CrossProduct(p2 - hit, p0 - hit);
    // Seen from a point inside, the three edge normals all point the same way; a hit on an edge
    // gives a zero product and passes.
    if (n1 * n2 < 0.0f) return false;
    return n1 * n3 >= 0.0f;
}

bool CFacePlane::Read(ByteReader& in) {
    if (!in.Has(PLANE_RECORD_SIZE)) {
        in.Fail();
        return false;
    }
    p0 = ReadPoint(in);
    p1 = ReadPoint(in);
    p2 = ReadPoint(in);
    n = ReadPoint(in);
    d = in.F32();
    return true;
}

void CFacePlane::Write(ByteWriter& out) const {
    WritePoint(out, p0);
    WritePoint(out, p1);
    WritePoint(out, p2);
    WritePoint(out, n);
    out.F32(d);
}

// Each edge rejects points behind its start, which together bounds a rectangle. For corners (0,
// 0), (2, 0), (2, 2), (0, 2), the point (3, 1) fails at the third edge with -2. Distance off the
// plane is not noticed, so the point must already lie on it.
bool PointInQuad(const Vector3& point, const Vector3 quad[4]) {
    for (int i = 0; i < 4; ++i) {
        const Vector3& corner = quad[i];
        const Vector3& next = quad[(i + 1) % 4];
        if ((point - corner) * (next - corner) < 0.0f) return false;
    }
    return true;
}
