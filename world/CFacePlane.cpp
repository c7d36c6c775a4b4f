/*
 * Keeps a triangle and its plane; d comes from p0 alone, and p1 and p2 are not checked.
 */
#include "world/CFacePlane.h"

CFacePlane::CFacePlane() : p0(0.0f, 0.0f, 0.0f), p1(0.0f, 0.0f, 0.0f), p2(0.0f, 0.0f, 0.0f), n(0.0f, 0.0f, 0.0f) {}

void CFacePlane::Set(const Vector3& point0, const Vector3& point1, const Vector3& point2, const Vector3& normal) {
    p0 = point0;
    p1 = point1;
    p2 = point2;
    n = normal;
    d = -(n.x * p0.x + n.y * p0.y + n.z * p0.z);
}
