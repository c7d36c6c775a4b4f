/*
 * Converts between the vector sizes and supplies the length, scaling and component-wise helpers of
 * Vector3. The conversions live here because the header only forward-declares Vector2 and Vector4.
 */
#include "core/math/Vector3.h"

#include <cmath>

#include "core/math/Vector2.h"
#include "core/math/Vector4.h"

namespace {

constexpr float UNIT_SCALE_MINIMUM = 1e-10f;

}  // namespace

Vector3::Vector3(const Vector2& p) : x(p.x), y(p.y), z(1.0f) {}

Vector3::Vector3(const Vector2& p, float zValue) : x(p.x), y(p.y), z(zValue) {}

// A zero p.w gives infinite or NaN components.
Vector3::Vector3(const Vector4& p) : x(p.x / p.w), y(p.y / p.w), z(p.z / p.w) {}

Vector3::Vector3(const Vector4& p, int dropAxis) {
    switch (dropAxis) {
    case 0:
        Set(p.y, p.z, p.w);
        break;
    case 1:
        Set(p.x, p.z, p.w);
        break;
    case 2:
        Set(p.x, p.y, p.w);
        break;
    default:
        Set(p.x, p.y, p.z);
        break;
    }
}

float Vector3::Length() const { return std::sqrt(LengthSquared()); }

// Divides each component by the length itself, where Normalize multiplies by a rounded reciprocal,
// so the last bits may differ. (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A NaN length
// fails the test and leaves v unchanged.
void ScaleToUnitLength(Vector3& v) {
    const float length = v.Length();
    if (length > UNIT_SCALE_MINIMUM) v = Vector3(v.x / length, v.y / length, v.z / length);
}

void Swap(Vector3& a, Vector3& b) {
    const Vector3 held = a;
    a = b;
    b = held;
}

Vector3 Min(const Vector3& a, const Vector3& b) {
    return Vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

Vector3 Max(const Vector3& a, const Vector3& b) {
    return Vector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

Vector3 Prod(const Vector3& a, const Vector3& b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
