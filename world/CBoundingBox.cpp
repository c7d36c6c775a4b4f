/*
 * Turns two opposite points into a box of eight corners and six face planes, and reads the
 * extremes back from the corners. SetExtents computes the corners first because every face is
 * built from three of them, so code that changes a corner directly leaves the faces behind.
 * GetExtents uses the corners alone.
 */
#include "world/CBoundingBox.h"

#include <algorithm>

namespace {

// Per face: the three corners that define it, and its inward normal.
const int FACE_CORNERS[CBoundingBox::FACE_COUNT][3] = {{0, 3, 2}, {4, 5, 6}, {0, 1, 5},
                                                       {3, 7, 6}, {2, 6, 5}, {3, 0, 4}};
// Rows match FACE_CORNERS. Face 0 uses corners 0, 3 and 2, all at maxZ, and its normal (0, 0, -1)
// points down into the box.
const float FACE_NORMALS[CBoundingBox::FACE_COUNT][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0},
                                                         {0, 1, 0},  {1, 0, 0}, {-1, 0, 0}};

}  // namespace

CBoundingBox::CBoundingBox() {
    for (Vector3& corner : corners) corner = Vector3(0.0f, 0.0f, 0.0f);
}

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
    for (int face = 0; face < FACE_COUNT; ++face) {
        faces[face].Set(corners[FACE_CORNERS[face][0]], corners[FACE_CORNERS[face][1]],
                        corners[FACE_CORNERS[face][2]],
                        Vector3(FACE_NORMALS[face][0], FACE_NORMALS[face][1], FACE_NORMALS[face][2]));
    }
}

void CBoundingBox::GetExtents(Vector3& maximum, Vector3& minimum) const {
    // Corner 0 is only a start value: in a turned box, another corner may hold the extreme of an
    // axis.
    maximum = corners[0];
    minimum = corners[0];
    for (const Vector3& corner : corners) {
        maximum.x = std::max(maximum.x, corner.x);
        maximum.y = std::max(maximum.y, corner.y);
        maximum.z = std::max(maximum.z, corner.z);
        minimum.x = std::min(minimum.x, corner.x);
        minimum.y = std::min(minimum.y, corner.y);
        minimum.z = std::min(minimum.z, corner.z);
    }
}
