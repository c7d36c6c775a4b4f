#pragma once

#include "core/math/CFacePlane.h"
#include "core/math/Vector3.h"

class ByteReader;
class ByteWriter;
class Matrix4;

// A box of eight corners and six inward-facing planes, axis-aligned or
// turned. Corner numbering for an axis-aligned box with minimum (x, y, z) and
// maximum (X, Y, Z): 0 (X,Y,Z), 1 (x,Y,Z), 2 (x,y,Z), 3 (X,y,Z), then 4-7 the
// same on the bottom face. Faces: 0 top (corners 0, 3, 2), 1 bottom (4, 5, 6),
// 2 maximum y (0, 1, 5), 3 minimum y (3, 7, 6), 4 minimum x (2, 6, 5),
// 5 maximum x (3, 0, 4); each face's p0, p1, p2 are those corners. Stored in
// level files as 408 bytes: the corners (12 bytes each), then the six faces
// (52 bytes each).
class CBoundingBox {
public:
    static constexpr int CORNER_COUNT = 8;
    static constexpr int FACE_COUNT = 6;

    // Corners and faces zero until a setter runs.
    CBoundingBox();

    // Orders each axis (either corner may come first), fills the eight
    // corners and gives every face its three corners and fixed inward normal.
    void SetExtents(float x1, float y1, float z1, float x2, float y2, float z2);
    // Copies the corners; each face's normal is computed from its corners
    // (inward for corners laid out as the numbering says).
    void SetCorners(const Vector3 newCorners[CORNER_COUNT]);
    void GetCorners(Vector3 out[CORNER_COUNT]) const;
    // Midpoint of corners 0 and 6.
    void GetCentre(Vector3& out) const;
    // The axis-aligned extremes of the eight corners.
    void ComputeExtents(float& maxX, float& maxY, float& maxZ, float& minX, float& minY, float& minZ) const;
    void GetExtents(Vector3& maximum, Vector3& minimum) const;
    // Replaces the box by the axis-aligned box of its corners.
    void MakeAxisAligned();
    // Moves every corner by the row-vector transform (x, y, z, 1) m and turns
    // every face normal by the upper-left 3 x 3 of m (not renormalised); the
    // face points follow the corners.
    void Transform(const Matrix4& m);
    // Moves every face outward along its normal by the amount (a negative
    // amount shrinks the box); the normals do not change.
    void Inflate(float amount);
    // In front of all six faces (a point on a face is inside).
    bool ContainsPoint(float x, float y, float z) const;
    // False when some face of this box has none of the given points in front
    // of it; only this box's faces are tried.
    bool OverlapsCorners(const Vector3 otherCorners[CORNER_COUNT]) const;
    // Cuts segment a -> b against the box. True with crossed set when a face
    // is crossed: hit and normal are then the crossing and that face's normal
    // (the first face in face order, or with nearest the crossing nearest a).
    // True with crossed clear when the segment lies wholly inside; hit and
    // normal then mean nothing. False when the segment misses the box; a
    // segment whose bounds miss the box's leaves every output untouched. With
    // slopedOnly the exact corner test is made only for sloped faces (normal z
    // between 0.1 and 0.9 in size); walls, floors and ceilings are decided by
    // their bounds alone.
    bool IntersectSegment(const Vector3& a, const Vector3& b, Vector3& hit, Vector3& normal, bool& crossed,
                          bool slopedOnly, bool nearest) const;
    // IntersectSegment, first face in order, outputs dropped.
    bool SegmentHits(const Vector3& a, const Vector3& b, bool slopedOnly) const;
    // IntersectSegment, first face in order, keeping the hit point.
    bool SegmentHitPoint(const Vector3& a, const Vector3& b, Vector3& hit, bool slopedOnly) const;

    // The 408-byte stored form. A read with fewer bytes left fails (sticky,
    // on the reader), returns false and leaves the box unchanged.
    bool Read(ByteReader& in);
    void Write(ByteWriter& out) const;

    Vector3 corners[CORNER_COUNT];
    CFacePlane faces[FACE_COUNT];

private:
    void SetAxisFaces();
    void SetFacesFromCorners();
    void RebuildFacePoints();
};
