#pragma once

#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

// A 3 x 3 float matrix of three Vector3 rows, for 2D homogeneous transforms.
// Element (i, j) is component j of row i. Points are column vectors
// multiplied on the right (M * p); a translation sits in elements (0, 2) and
// (1, 2). The default constructor zeroes every element.
class Matrix33 {
public:
    Matrix33() = default;
    Matrix33(const Vector3& row0, const Vector3& row1, const Vector3& row2) : rows_{row0, row1, row2} {}
    // All nine elements d.
    explicit Matrix33(float d) : rows_{Vector3(d), Vector3(d), Vector3(d)} {}

    Matrix33& operator+=(const Matrix33& m);
    Matrix33& operator-=(const Matrix33& m);
    Matrix33& operator*=(float d);
    // Multiplies by the float reciprocal of d.
    Matrix33& operator/=(float d);

    // Row 0 to 2; any other index ends the program (status 1).
    Vector3& operator[](int index) {
        if (index < 0 || index > 2) ExitOnIllegalIndex("Matrix33 [] operator: illegal access; index = ", index);
        return rows_[index];
    }
    const Vector3& operator[](int index) const { return const_cast<Matrix33&>(*this)[index]; }

    // Replaces every element with fn(element), row by row.
    Matrix33& Apply(float (*fn)(float));
    // The transposed matrix; this one is unchanged.
    Matrix33 Transpose() const;
    // Becomes Identity2D().
    void SetIdentity();

private:
    Vector3 rows_[3];
};

Matrix33 operator-(const Matrix33& a);
Matrix33 operator+(const Matrix33& a, const Matrix33& b);
Matrix33 operator-(const Matrix33& a, const Matrix33& b);
Matrix33 operator*(const Matrix33& a, float d);
Matrix33 operator*(float d, const Matrix33& a);
Matrix33 operator/(const Matrix33& a, float d);
bool operator==(const Matrix33& a, const Matrix33& b);
bool operator!=(const Matrix33& a, const Matrix33& b);
void Swap(Matrix33& a, Matrix33& b);
// Matrix product: element (i, j) = sum over k of a(i, k) b(k, j); b acts first.
Matrix33 operator*(const Matrix33& a, const Matrix33& b);
// The point (p.x, p.y, 1) transformed and divided by its third component.
Vector2 operator*(const Matrix33& m, const Vector2& p);
// Transpose(m) * p.
Vector2 operator*(const Vector2& p, const Matrix33& m);

Matrix33 Identity2D();
Matrix33 Translation2D(const Vector2& t);
// Rotation by angle (radians) about the point centre.
Matrix33 Rotation2D(const Vector2& centre, float angle);
Matrix33 Scaling2D(const Vector2& s);
