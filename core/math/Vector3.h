#pragma once

#include "core/math/detail/IllegalIndex.h"

class Vector2;
class Vector4;

// Three floats x, y, z (z is up in the world). The default constructor zeroes
// the components.
class Vector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    explicit Vector3(float d) : x(d), y(d), z(d) {}
    // (p.x, p.y, 1.0): the 2D point in homogeneous form.
    explicit Vector3(const Vector2& p);
    Vector3(const Vector2& p, float zValue);
    // The homogeneous point divided by its w: (p.x / p.w, p.y / p.w, p.z / p.w).
    explicit Vector3(const Vector4& p);
    // p with one axis dropped: 0 gives (y, z, w), 1 gives (x, z, w), 2 gives
    // (x, y, w), any other value (x, y, z).
    Vector3(const Vector4& p, int dropAxis);

    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    // Multiplies by the float reciprocal of d.
    Vector3& operator/=(float d) { return *this *= 1.0f / d; }

    // Index 0 is x, 1 y, 2 z; any other index ends the program (status 1).
    float& operator[](int index) {
        if (index < 0 || index > 2) ExitOnIllegalIndex("Vector3 [] operator: illegal access; index = ", index);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    const float& operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    // Replaces every component with fn(component).
    Vector3& Apply(float (*fn)(float)) {
        x = fn(x);
        y = fn(y);
        z = fn(z);
        return *this;
    }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const;
    float Norm() const { return Length(); }
    // Divides by the length (a zero vector becomes NaN).
    Vector3& Normalize() { return *this /= Length(); }

    float GetX() const { return x; }
    float GetY() const { return y; }
    float GetZ() const { return z; }
    void SetX(float value) { x = value; }
    void SetY(float value) { y = value; }
    void SetZ(float value) { z = value; }
    void Set(float xValue, float yValue, float zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    // The same operation as Set, under the name the renderer code uses.
    void SetComponents(float xValue, float yValue, float zValue) { Set(xValue, yValue, zValue); }
};

inline Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator+(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator*(const Vector3& a, float d) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator*(float d, const Vector3& a) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator/(const Vector3& a, float d) { return a * (1.0f / d); }
inline bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
// Dot product.
inline float operator*(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Divides v by its length when that exceeds 1e-10; a shorter vector stays as
// it is (a near-zero vector has no direction to keep).
void ScaleToUnitLength(Vector3& v);
void Swap(Vector3& a, Vector3& b);
// Per component the smaller (larger) value; on a tie the component of b.
Vector3 Min(const Vector3& a, const Vector3& b);
Vector3 Max(const Vector3& a, const Vector3& b);
// Component-wise product.
Vector3 Prod(const Vector3& a, const Vector3& b);
// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x).
inline Vector3 CrossProduct(const Vector3& a, const Vector3& b) {
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
