/*
 * Builds boxes as eight corners plus six inward planes and answers containment, overlap and
 * segment queries on them. The setters fill the corners first, then copy three per face through
 * FACE_CORNER_TABLE, after which each plane works out its constant d. Containment and overlap read
 * the planes alone, extents the corners alone, and segment tests both, so a change to the corners
 * must reach the faces before the next query. Transform turns the planes along with the corners,
 * while MakeAxisAligned swaps a turned box for the upright one around it.
 */
#include "core/math/CBoundingBox.h"

#include <algorithm>
#include <cmath>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/math/GeometryLayout.h"
#include "core/math/Matrix4.h"

namespace {

// Per face: p0, p1, p2, then the fourth corner (p0 - p1 + p2).
constexpr int FACE_CORNER_TABLE[CBoundingBox::FACE_COUNT][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                                {3, 7, 6, 2}, {2, 6, 5, 1}, {3, 0, 4, 7}};
// Per face: its inward normal for an axis-aligned box.
constexpr float FACE_NORMALS[CBoundingBox::FACE_COUNT][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0},
                                                             {0, 1, 0},  {1, 0, 0}, {-1, 0, 0}};
// A face stores the first three corners of its table row; the fourth is derived from them when a
// quad is needed.
constexpr int DEFINING_POINTS = 3;

// Extremes of a box's corners when the search starts from fixed far values.
constexpr float ALIGN_SEARCH_LIMIT = 1e31f;
constexpr float SEGMENT_SEARCH_LIMIT = 5e7f;
// How far a face's bounds are widened before a crossing is tested exactly.
constexpr float FACE_BOUNDS_SLACK = 0.01f;
// A face counts as sloped when the size of its normal's z lies strictly
// between these.
constexpr float SLOPE_LOW = 0.1f;
constexpr float SLOPE_HIGH = 0.9f;
// One end strictly on the same side of all six faces: the segment is inside.
constexpr int ALL_FACES = CBoundingBox::FACE_COUNT;

Vector3& DefiningPoint(CFacePlane& face, int which) {
    return which == 0 ? face.p0 : (which == 1 ? face.p1 : face.p2);
}

// The size of z tells a ramp from a wall (0) or a floor (1): a 45 degree face has about 0.71 and
// counts as sloped.
bool IsSloped(const Vector3& normal) {
    const float z = std::fabs(normal.z);
    return z > SLOPE_LOW && z < SLOPE_HIGH;
}

// Whether the point lies within the per-axis bounds of the face's three
// points, widened by the slack.
bool WithinFaceBounds(const CFacePlane& face, const Vector3& point) {
    // An upright face has no thickness along its normal, so without the slack a rounding error in
    // the crossing would reject it. For a face at z = 2, a crossing at z = 2.005 passes and one at
    // 2.02 does not.
    for (int axis = 0; axis < 3; ++axis) {
        const float low = std::min({face.p0[axis], face.p1[axis], face.p2[axis]}) - FACE_BOUNDS_SLACK;
        const float high = std::max({face.p0[axis], face.p1[axis], face.p2[axis]}) + FACE_BOUNDS_SLACK;
        if (point[axis] < low || point[axis] > high) return false;
    }
    return true;
}

}  // namespace

CBoundingBox::CBoundingBox() = default;

void CBoundingBox::SetExtents(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const float minY = std::min(y1, y2), maxY = std::max(y1, y2);
    const float minZ = std::min(z1, z2), maxZ = std::max(z1, z2);
    corners[0] = Vector3(maxX, maxY, maxZ);
    corners[1] = Vector3(minX, maxY, maxZ);
    corners[2] = Vector3(minX, minY, maxZ);
    corners[3] = Vector3(maxX, minY, maxZ);
    corners[4] = Vector3(maxX, maxY, minZ);
    corners[5] = Vector3(minX, maxY, minZ);
    corners[6] = Vector3(minX, minY, minZ);
    corners[7] = Vector3(maxX, minY, minZ);
    SetAxisFaces();
}

// The normals are fixed rather than computed because a box with no height has side faces whose
// three corners are collinear, and their cross product would be zero.
void CBoundingBox::SetAxisFaces() {
    for (int face = 0; face < FACE_COUNT; ++face) {
        const int* table = FACE_CORNER_TABLE[face];
        faces[face].Set(corners[table[0]], corners[table[1]], corners[table[2]],
                        Vector3(FACE_NORMALS[face][0], FACE_NORMALS[face][1], FACE_NORMALS[face][2]));
    }
}

void CBoundingBox::SetCorners(const Vector3 newCorners[CORNER_COUNT]) {
    std::copy(newCorners, newCorners + CORNER_COUNT, corners);
    SetFacesFromCorners();
}

// The normals follow from the order of the corners, so a mirrored corner layout turns them
// outward.
void CBoundingBox::SetFacesFromCorners() {
    for (int face = 0; face < FACE_COUNT; ++face) {
        const int* table = FACE_CORNER_TABLE[face];
        faces[face].SetPoints(corners[table[0]], corners[table[1]], corners[table[2]]);
    }
}

// Used by Transform, which has already turned the normals; only the points and d are renewed here.
void CBoundingBox::RebuildFacePoints() {
    for (int face = 0; face < FACE_COUNT; ++face) {
        const int* table = FACE_CORNER_TABLE[face];
        faces[face].SetPointsKeepNormal(corners[table[0]], corners[table[1]], corners[table[2]]);
    }
}

void CBoundingBox::GetCorners(Vector3 out[CORNER_COUNT]) const { std::copy(corners, corners + CORNER_COUNT, out); }

// Corners 0 and 6 are opposite ends of a diagonal, so this holds for a turned box too.
void CBoundingBox::GetCentre(Vector3& out) const { out = (corners[0] + corners[6]) * 0.5f; }

void CBoundingBox::ComputeExtents(float& maxX, float& maxY, float& maxZ, float& minX, float& minY,
                                  float& minZ) const {
    maxX = minX = corners[0].x;
    maxY = minY = corners[0].y;
    maxZ = minZ = corners[0].z;
    float* maxima[3] = {&maxX, &maxY, &maxZ};
    float* minima[3] = {&minX, &minY, &minZ};
    // Both extremes start at corner 0, so a value above the maximum cannot also be below the
    // minimum and the else loses nothing.
    for (const Vector3& corner : corners) {
        for (int axis = 0; axis < 3; ++axis) {
            if (corner[axis] > *maxima[axis]) {
                *maxima[axis] = corner[axis];
            } else if (corner[axis] < *minima[axis]) {
                *minima[axis] = corner[axis];
            }
        }
    }
}

void CBoundingBox::GetExtents(Vector3& maximum, Vector3& minimum) const {
    ComputeExtents(maximum.x, maximum.y, maximum.z, minimum.x, minimum.y, minimum.z);
}

void CBoundingBox::MakeAxisAligned() {
    Vector3 minimum(ALIGN_SEARCH_LIMIT);
    Vector3 maximum(-ALIGN_SEARCH_LIMIT);
    for (const Vector3& corner : corners) {
        minimum = Min(minimum, corner);
        maximum = Max(maximum, corner);
    }
    // Runs only after all corners are read, since SetExtents overwrites them.
    SetExtents(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z);
}

void CBoundingBox::Transform(const Matrix4& m) {
    for (Vector3& corner : corners) {
        const Vector3 point = corner;
        m.TransformPoint(corner, point.x, point.y, point.z);
    }
    // Normals are directions, so the translation row of m is left out. A matrix that scales by 2
    // leaves normals of length 2, and Inflate then moves faces twice the amount.
    for (CFacePlane& face : faces) {
        const Vector3 normal = face.n;
        face.n = Vector3(normal.x * m[0].x + normal.y * m[1].x + normal.z * m[2].x,
                         normal.x * m[0].y + normal.y * m[1].y + normal.z * m[2].y,
                         normal.x * m[0].z + normal.y * m[1].z + normal.z * m[2].z);
    }
    // Must come last, as d depends on both the new normal and the new p0. Moving a box by 5 along
    // x takes the d of a minimum x face at 0 from 0 to -5.
    RebuildFacePoints();
}

// Normals point inward, so subtracting the step moves a face outward. Each corner is listed in
// three rows of the table and so collects three steps: for a box from 0 to 2 inflated by 1, corner
// 0 goes from (2, 2, 2) to (3, 3, 3).
void CBoundingBox::Inflate(float amount) {
    for (int face = 0; face < FACE_COUNT; ++face) {
        const Vector3 step = amount * faces[face].n;
        for (int corner : FACE_CORNER_TABLE[face]) {
            corners[corner] -= step;
            // The same corner stands as a defining point of up to three faces.
            for (int other = 0; other < FACE_COUNT; ++other) {
                for (int which = 0; which < DEFINING_POINTS; ++which) {
                    if (FACE_CORNER_TABLE[other][which] == corner) DefiningPoint(faces[other], which) -= step;
                }
            }
        }
    }
    // Waits until every step is applied, because p0 of a face also moves with its neighbours.
    for (CFacePlane& face : faces) face.ComputeD();
}

// A face with a near-zero normal has nothing in front of it, so a box still in its zero state
// contains no point, while a flat box from SetExtents contains the points on it.
bool CBoundingBox::ContainsPoint(float x, float y, float z) const {
    for (const CFacePlane& face : faces) {
        if (!face.IsInFrontXYZ(x, y, z)) return false;
    }
    return true;
}

// A single face with all the given points behind it separates the two. True is not proof of
// contact: a turned box passing near an edge can have a point in front of every face without
// touching.
bool CBoundingBox::OverlapsCorners(const Vector3 otherCorners[CORNER_COUNT]) const {
    for (const CFacePlane& face : faces) {
        bool anyInFront = false;
        for (int i = 0; i < CORNER_COUNT && !anyInFront; ++i) anyInFront = face.IsInFront(otherCorners[i]);
        if (!anyInFront) return false;
    }
    return true;
}

bool CBoundingBox::IntersectSegment(const Vector3& a, const Vector3& b, Vector3& hit, Vector3& normal,
                                    bool& crossed, bool slopedOnly, bool nearest) const {
    Vector3 boxMinimum(SEGMENT_SEARCH_LIMIT);
    Vector3 boxMaximum(-SEGMENT_SEARCH_LIMIT);
    for (const Vector3& corner : corners) {
        boxMinimum = Min(boxMinimum, corner);
        boxMaximum = Max(boxMaximum, corner);
    }
    // Cheap rejection on each axis before any plane is tried; it comes before crossed is cleared,
    // so the caller must set crossed beforehand to rely on it.
    for (int axis = 0; axis < 3; ++axis) {
        if (std::max(a[axis], b[axis]) < boxMinimum[axis] || std::min(a[axis], b[axis]) > boxMaximum[axis])
            return false;
    }

    sPlaneSideCounts counts;
    // Crossings have t from 0 to 1, so the first one found replaces this start value.
    float bestT = 2.0f;
    Vector3 bestHit;
    crossed = false;
    for (const CFacePlane& face : faces) {
        float t = 0.0f;
        if (!face.SegmentCrosses(a, b, t, false, &counts)) continue;
        // Written for each candidate, even one rejected below, so nearest mode keeps its choice in
        // bestHit and restores it at the end.
        hit = a + t * (b - a);
        if (!WithinFaceBounds(face, hit)) continue;
        if (!slopedOnly || IsSloped(face.n)) {
            Vector3 quad[4];
            face.GetQuad(quad);
            if (!PointInQuad(hit, quad)) continue;
        }
        crossed = true;
        // Face order is not distance order. For a box from 0 to 2 and a segment from (3, 1, 1) to
        // (-1, 1, 1), face 4 is met first in the loop with t = 0.75 at x = 0; nearest goes on to
        // face 5 with t = 0.25 at x = 2.
        if (!nearest) {
            normal = face.n;
            return true;
        }
        if (t < bestT) {
            bestHit = hit;
            normal = face.n;
            bestT = t;
        }
    }
    if (crossed) {
        hit = bestHit;
        return true;
    }
    // Reached only after all six faces have counted both ends. Six in front means that end is
    // strictly inside; six behind means the same for a box whose normals face outward. An end
    // lying on a face is counted on neither side.
    return counts.startsInFront == ALL_FACES || counts.endsInFront == ALL_FACES || counts.startsBehind == ALL_FACES ||
           counts.endsBehind == ALL_FACES;
}

bool CBoundingBox::SegmentHits(const Vector3& a, const Vector3& b, bool slopedOnly) const {
    Vector3 hit;
    return SegmentHitPoint(a, b, hit, slopedOnly);
}

// Also true for a segment wholly inside, when hit holds no crossing; crossed is dropped here, so
// the caller cannot tell the two cases apart.
bool CBoundingBox::SegmentHitPoint(const Vector3& a, const Vector3& b, Vector3& hit, bool slopedOnly) const {
    Vector3 normal;
    bool crossed = false;
    return IntersectSegment(a, b, hit, normal, crossed, slopedOnly, false);
}

// The size is checked for the whole record up front, so the face reads below cannot run short and
// leave a half-filled box. Normals and d are taken as stored, not computed from the corners.
bool CBoundingBox::Read(ByteReader& in) {
    if (!in.Has(BOX_RECORD_SIZE)) {
        in.Fail();
        return false;
    }
    for (Vector3& corner : corners) {
        corner.x = in.F32();
        corner.y = in.F32();
        corner.z = in.F32();
    }
    for (CFacePlane& face : faces) face.Read(in);
    return true;
}

void CBoundingBox::Write(ByteWriter& out) const {
    for (const Vector3& corner : corners) {
        out.F32(corner.x);
        out.F32(corner.y);
        out.F32(corner.z);
    }
    for (const CFacePlane& face : faces) face.Write(out);
}
