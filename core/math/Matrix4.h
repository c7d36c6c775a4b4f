#pragma once

#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

// A 4 x 4 float matrix of four Vector4 rows: its 16 floats lie row after row
// and element (i, j) is component j of row i. The default constructor zeroes
// every element.
//
// Two conventions share this storage and must never be mixed in one
// computation:
// - The algebra (operators, Inverse, Scale, Translate, RotateX/Y/Z,
//   ApplyBasis and the builders Identity3D ... Viewport3D) uses column
//   vectors multiplied on the right (M * p) with the translation in the last
//   column; in a * b the transform b acts first.
// - The renderer operations (Identity, PreTranslate, PreRotate, Multiply,
//   TransformPoint) use row vectors: a point is the row (x, y, z, 1) times
//   the matrix and the translation sits in row 3, as the 3D device takes it.
class Matrix4 {
public:
    Matrix4() = default;
    Matrix4(const Vector4& row0, const Vector4& row1, const Vector4& row2, const Vector4& row3)
        : rows_{row0, row1, row2, row3} {}
    // All sixteen elements d.
    explicit Matrix4(float d) : rows_{Vector4(d), Vector4(d), Vector4(d), Vector4(d)} {}

    Matrix4& operator+=(const Matrix4& m);
    Matrix4& operator-=(const Matrix4& m);
    Matrix4& operator*=(float d);
    // Multiplies by the float reciprocal of d.
    Matrix4& operator/=(float d);

    // Row 0 to 3; any other index ends the program (status 1).
    Vector4& operator[](int index) {
        if (index < 0 || index > 3) ExitOnIllegalIndex("Matrix4 [] operator: illegal access; index = ", index);
        return rows_[index];
    }
    const Vector4& operator[](int index) const { return const_cast<Matrix4&>(*this)[index]; }

    // Replaces every element with fn(element), row by row.
    Matrix4& Apply(float (*fn)(float));
    // The transposed matrix; this one is unchanged.
    Matrix4 Transpose() const;
    // The inverse by cofactors over the determinant; this one is unchanged. A
    // singular matrix gives infinite or NaN elements.
    Matrix4 Inverse() const;
    // Becomes Identity3D().
    void SetIdentity();

    // Column-vector algebra: each replaces this with this * the named matrix.
    void Scale(float x, float y, float z);
    void Translate(float x, float y, float z);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // this * B, B having the columns a, b and c in its upper-left 3 x 3 block.
    void ApplyBasis(Vector3 a, Vector3 b, Vector3 c);

    // Row-vector renderer operations.
    // Sets the identity.
    void Identity();
    // Translation times this: row 3 += x row 0 + y row 1 + z row 2.
    void PreTranslate(float x, float y, float z);
    // Rotation about z (radians) times this: row 0 = c row 0 + s row 1,
    // row 1 = -s row 0 + c row 1.
    void PreRotate(float angle);
    // out = this * b; out may be this or b.
    Matrix4& Multiply(Matrix4& out, Matrix4 b) const;
    // out = x row 0 + y row 1 + z row 2 + row 3, first three columns.
    Vector3& TransformPoint(Vector3& out, float x, float y, float z) const;

private:
    Vector4 rows_[4];
};

Matrix4 operator-(const Matrix4& a);
Matrix4 operator+(const Matrix4& a, const Matrix4& b);
Matrix4 operator-(const Matrix4& a, const Matrix4& b);
Matrix4 operator*(const Matrix4& a, float d);
Matrix4 operator*(float d, const Matrix4& a);
Matrix4 operator/(const Matrix4& a, float d);
bool operator==(const Matrix4& a, const Matrix4& b);
bool operator!=(const Matrix4& a, const Matrix4& b);
void Swap(Matrix4& a, Matrix4& b);
// Matrix product: element (i, j) = sum over k of a(i, k) b(k, j); b acts first.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);
// Component i = row i dot p.
Vector4 operator*(const Matrix4& m, const Vector4& p);
// Transpose(m) * p.
Vector4 operator*(const Vector4& p, const Matrix4& m);
// The point (p, 1) transformed and divided by its w.
Vector3 operator*(const Matrix4& m, const Vector3& p);
// Transpose(m) * p.
Vector3 operator*(const Vector3& p, const Matrix4& m);

Matrix4 Identity3D();
Matrix4 Translation3D(const Vector3& t);
// Rotation by angle (radians) about axis, counter-clockwise seen from the tip
// of the axis. Normalises the caller's axis in place.
Matrix4 Rotation3D(Vector3& axis, float angle);
Matrix4 Scaling3D(const Vector3& s);
Matrix4 Perspective3D(float d);
Matrix4 PerspectiveFov(float fovDegrees, float aspect, float nearPlane, float farPlane);
Matrix4 Viewport3D(float x0, float y0, float width, float height);
