#pragma once

#include "core/math/detail/IllegalIndex.h"

class Vector3;

// Two floats x, y. The default constructor zeroes the components.
class Vector2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
    explicit Vector2(float d) : x(d), y(d) {}
    // The homogeneous point p projected: (p.x / p.z, p.y / p.z).
    explicit Vector2(const Vector3& p);
    // p with one axis dropped: 0 gives (p.y, p.z), 1 gives (p.x, p.z), any
    // other value (p.x, p.y).
    Vector2(const Vector3& p, int dropAxis);

    Vector2& operator+=(const Vector2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    // Multiplies by the float reciprocal of d.
    Vector2& operator/=(float d) { return *this *= 1.0f / d; }

    // Index 0 is x, 1 is y; any other index ends the program (status 1).
    float& operator[](int index) {
        if (index < 0 || index > 1) ExitOnIllegalIndex("Vector2 [] operator: illegal access; index = ", index);
        return index == 0 ? x : y;
    }
    const float& operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    // Replaces every component with fn(component).
    Vector2& Apply(float (*fn)(float)) {
        x = fn(x);
        y = fn(y);
        return *this;
    }

    float LengthSquared() const { return x * x + y * y; }
    float Length() const;
    float Norm() const { return Length(); }
    // Divides by the length (a zero vector becomes NaN).
    Vector2& Normalize() { return *this /= Length(); }
};

inline Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
inline Vector2 operator+(const Vector2& a, const Vector2& b) { return Vector2(a.x + b.x, a.y + b.y); }
inline Vector2 operator-(const Vector2& a, const Vector2& b) { return Vector2(a.x - b.x, a.y - b.y); }
inline Vector2 operator*(const Vector2& a, float d) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator*(float d, const Vector2& a) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator/(const Vector2& a, float d) { return a * (1.0f / d); }
inline bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
// Dot product.
inline float operator*(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

void Swap(Vector2& a, Vector2& b);
// Per component the smaller (larger) value; on a tie the component of b.
Vector2 Min(const Vector2& a, const Vector2& b);
Vector2 Max(const Vector2& a, const Vector2& b);
// Component-wise product.
Vector2 Prod(const Vector2& a, const Vector2& b);
// The z-only Vector3 (0, 0, a.x b.y - b.x a.y).
Vector3 CrossProduct(const Vector2& a, const Vector2& b);
