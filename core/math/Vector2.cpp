/*
 * Holds the Vector2 functions that need the complete Vector3 type or the square root, plus the
 * component-wise helpers.
 */
#include "core/math/Vector2.h"

#include <cmath>

#include "core/math/Vector3.h"

// (6, 4, 2) gives (3, 2); a zero p.z gives infinite or NaN components.
Vector2::Vector2(const Vector3& p) : x(p.x / p.z), y(p.y / p.z) {}

Vector2::Vector2(const Vector3& p, int dropAxis) {
    switch (dropAxis) {
    case 0:
        x = p.y;
        y = p.z;
        break;
    case 1:
        x = p.x;
        y = p.z;
        break;
    default:
        x = p.x;
        y = p.y;
        break;
    }
}

float Vector2::Length() const { return std::sqrt(LengthSquared()); }

void Swap(Vector2& a, Vector2& b) {
    const Vector2 held = a;
    a = b;
    b = held;
}

// A NaN on either side makes the comparison false, so b's component is taken.
Vector2 Min(const Vector2& a, const Vector2& b) { return Vector2(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y); }

Vector2 Max(const Vector2& a, const Vector2& b) { return Vector2(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }

Vector2 Prod(const Vector2& a, const Vector2& b) { return Vector2(a.x * b.x, a.y * b.y); }

Vector3 CrossProduct(const Vector2& a, const Vector2& b) { return Vector3(0.0f, 0.0f, a.x * b.y - b.x * a.y); }
