#pragma once

#include "core/math/detail/IllegalIndex.h"

class Vector3;

// Four floats x, y, z, w: a homogeneous point or a plane. The default
// constructor zeroes the components.
class Vector4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4() = default;
    // A point: w is 1.
    Vector4(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue), w(1.0f) {}
    Vector4(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue) {}
    explicit Vector4(float d) : x(d), y(d), z(d), w(d) {}
    // (p.x, p.y, p.z, 1.0).
    explicit Vector4(const Vector3& p);
    Vector4(const Vector3& p, float wValue);

    Vector4& operator+=(const Vector4& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    Vector4& operator-=(const Vector4& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        w -= v.w;
        return *this;
    }
    Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    // Multiplies by the float reciprocal of d.
    Vector4& operator/=(float d) { return *this *= 1.0f / d; }

    // Index 0 is x, 1 y, 2 z, 3 w; any other index ends the program (status 1).
    float& operator[](int index) {
        if (index < 0 || index > 3) ExitOnIllegalIndex("Vector4 [] operator: illegal access; index = ", index);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    const float& operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    // Replaces every component with fn(component).
    Vector4& Apply(float (*fn)(float)) {
        x = fn(x);
        y = fn(y);
        z = fn(z);
        w = fn(w);
        return *this;
    }

    float LengthSquared() const { return x * x + y * y + z * z + w * w; }
    float Length() const;
    float Norm() const { return Length(); }
    // Divides by the length (a zero vector becomes NaN).
    Vector4& Normalize() { return *this /= Length(); }

    void Set(float xValue, float yValue, float zValue, float wValue) {
        x = xValue;
        y = yValue;
        z = zValue;
        w = wValue;
    }
    void SetW(float value) { w = value; }
};

inline Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
inline Vector4 operator+(const Vector4& a, const Vector4& b) {
    return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Vector4 operator*(const Vector4& a, float d) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
inline Vector4 operator*(float d, const Vector4& a) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
inline Vector4 operator/(const Vector4& a, float d) { return a * (1.0f / d); }
inline bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
// Dot product.
inline float operator*(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

void Swap(Vector4& a, Vector4& b);
// Per component the smaller (larger) value; on a tie the component of b.
Vector4 Min(const Vector4& a, const Vector4& b);
Vector4 Max(const Vector4& a, const Vector4& b);
// Component-wise product.
Vector4 Prod(const Vector4& a, const Vector4& b);
