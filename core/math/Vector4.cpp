/*
 * Builds homogeneous vectors from Vector3 and supplies the length and component-wise helpers over
 * all four components.
 */
#include "core/math/Vector4.h"

#include <cmath>

#include "core/math/Vector3.h"

// With w at 1, a matrix with its translation in the last column moves the point.
Vector4::Vector4(const Vector3& p) : x(p.x), y(p.y), z(p.z), w(1.0f) {}

Vector4::Vector4(const Vector3& p, float wValue) : x(p.x), y(p.y), z(p.z), w(wValue) {}

// w counts too: (1, 2, 2, 4) has length 5.
float Vector4::Length() const { return std::sqrt(LengthSquared()); }

void Swap(Vector4& a, Vector4& b) {
    const Vector4 held = a;
    a = b;
    b = held;
}

Vector4 Min(const Vector4& a, const Vector4& b) {
    return Vector4(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w);
}

Vector4 Max(const Vector4& a, const Vector4& b) {
    return Vector4(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w);
}

Vector4 Prod(const Vector4& a, const Vector4& b) { return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
