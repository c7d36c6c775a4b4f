/*
 * Builds, combines, inverts and applies 4 x 4 transforms for 3D points. Two conventions live side
 * by side: Translation3D, the products with a vector on the right, and the members Scale,
 * Translate and RotateX to RotateZ treat points as columns, with a translation in the last column.
 * PreTranslate, PreRotate and TransformPoint treat points as rows, with the translation in row 3.
 * A matrix built for one convention must be transposed before it is used with the other.
 */
#include "core/math/Matrix4.h"

#include <cmath>

namespace {

// Determinant of the 3 x 3 minor of m that omits the given row and column.
float MinorDeterminant(const Matrix4& m, int row, int column) {
    // r and c advance only past kept rows and columns, which closes the gap: omitting row 1 and
    // column 2 gathers rows 0, 2, 3 and columns 0, 1, 3.
    float e[3][3];
    int r = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == row) continue;
        int c = 0;
        for (int j = 0; j < 4; ++j) {
            if (j == column) continue;
            e[r][c] = m[i][j];
            ++c;
        }
        ++r;
    }
    return e[0][0] * (e[1][1] * e[2][2] - e[1][2] * e[2][1]) - e[0][1] * (e[1][0] * e[2][2] - e[1][2] * e[2][0]) +
           e[0][2] * (e[1][0] * e[2][1] - e[1][1] * e[2][0]);
}

}  // namespace

Matrix4& Matrix4::operator+=(const Matrix4& m) {
    for (int i = 0; i < 4; ++i) rows_[i] += m.rows_[i];
    return *this;
}

Matrix4& Matrix4::operator-=(const Matrix4& m) {
    for (int i = 0; i < 4; ++i) rows_[i] -= m.rows_[i];
    return *this;
}

Matrix4& Matrix4::operator*=(float d) {
    for (Vector4& row : rows_) row *= d;
    return *this;
}

Matrix4& Matrix4::operator/=(float d) { return *this *= 1.0f / d; }

Matrix4& Matrix4::Apply(float (*fn)(float)) {
    for (Vector4& row : rows_) row.Apply(fn);
    return *this;
}

Matrix4 Matrix4::Transpose() const {
    Matrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) result[i][j] = (*this)[j][i];
    }
    return result;
}

// The inverse is the transposed cofactor matrix over the determinant, which is summed along row 0
// from cofactors already at hand. For Scaling3D((2, 4, 5)) the first cofactor is 20 and the
// determinant 40, giving 0.5. The matrix must be invertible: a determinant of 0 makes the
// reciprocal infinite.
Matrix4 Matrix4::Inverse() const {
    Matrix4 cofactors;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float minor = MinorDeterminant(*this, i, j);
            cofactors[i][j] = ((i + j) % 2 == 0) ? minor : -minor;
        }
    }
    float determinant = 0.0f;
    for (int j = 0; j < 4; ++j) determinant += rows_[0][j] * cofactors[0][j];
    return cofactors.Transpose() * (1.0f / determinant);
}

void Matrix4::SetIdentity() { *this = Identity3D(); }

// Multiplying on the right makes the newest step act first on a column point. From identity,
// Translate(5, 0, 0) followed by Scale(2, 2, 2) sends (1, 0, 0) to (7, 0, 0).
void Matrix4::Scale(float x, float y, float z) { *this = *this * Scaling3D(Vector3(x, y, z)); }

void Matrix4::Translate(float x, float y, float z) { *this = *this * Translation3D(Vector3(x, y, z)); }

void Matrix4::RotateX(float angle) {
    // Rotation3D normalises its axis in place through a non-const reference, so it needs a named
    // variable here, not a temporary.
    Vector3 axis(1.0f, 0.0f, 0.0f);
    *this = *this * Rotation3D(axis, angle);
}

void Matrix4::RotateY(float angle) {
    Vector3 axis(0.0f, 1.0f, 0.0f);
    *this = *this * Rotation3D(axis, angle);
}

void Matrix4::RotateZ(float angle) {
    Vector3 axis(0.0f, 0.0f, 1.0f);
    *this = *this * Rotation3D(axis, angle);
}

// The three vectors become the columns of the basis, so on column points it sends (1, 0, 0) to a,
// (0, 1, 0) to b and (0, 0, 1) to c before the existing transform acts.
void Matrix4::ApplyBasis(Vector3 a, Vector3 b, Vector3 c) {
    const Matrix4 basis(Vector4(a.x, b.x, c.x, 0.0f), Vector4(a.y, b.y, c.y, 0.0f), Vector4(a.z, b.z, c.z, 0.0f),
                        Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    *this = *this * basis;
}

void Matrix4::Identity() { *this = Identity3D(); }

void Matrix4::PreTranslate(float x, float y, float z) {
    // Equals multiplying on the left by a row-style translation, so the shift acts before the rest
    // of the matrix in TransformPoint. From identity, (1, 2, 3) makes row 3 (1, 2, 3, 1).
    rows_[3] = rows_[3] + x * rows_[0] + y * rows_[1] + z * rows_[2];
}

void Matrix4::PreRotate(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both rows are copied because each new row needs both old ones. From identity, a quarter turn
    // makes TransformPoint send (1, 0, 0) to (0, 1, 0), up to rounding.
    const Vector4 row0 = rows_[0];
    const Vector4 row1 = rows_[1];
    rows_[0] = c * row0 + s * row1;
    rows_[1] = -s * row0 + c * row1;
}

Matrix4& Matrix4::Multiply(Matrix4& out, Matrix4 b) const {
    // The product is finished before out is written, and b is a copy, so out may be this matrix or
    // the one passed as b.
    const Matrix4 product = *this * b;
    out = product;
    return out;
}

Vector3& Matrix4::TransformPoint(Vector3& out, float x, float y, float z) const {
    const Vector4 point = x * rows_[0] + y * rows_[1] + z * rows_[2] + rows_[3];
    // The fourth component is dropped without a division, so the result is the true point only
    // when that component is 1, as with a fourth column of (0, 0, 0, 1).
    out.Set(point.x, point.y, point.z);
    return out;
}

Matrix4 operator-(const Matrix4& a) { return Matrix4(-a[0], -a[1], -a[2], -a[3]); }

Matrix4 operator+(const Matrix4& a, const Matrix4& b) {
    return Matrix4(a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]);
}

Matrix4 operator-(const Matrix4& a, const Matrix4& b) {
    return Matrix4(a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]);
}

Matrix4 operator*(const Matrix4& a, float d) { return Matrix4(a[0] * d, a[1] * d, a[2] * d, a[3] * d); }

Matrix4 operator*(float d, const Matrix4& a) { return a * d; }

Matrix4 operator/(const Matrix4& a, float d) { return a * (1.0f / d); }

bool operator==(const Matrix4& a, const Matrix4& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

bool operator!=(const Matrix4& a, const Matrix4& b) { return !(a == b); }

void Swap(Matrix4& a, Matrix4& b) {
    const Matrix4 held = a;
    a = b;
    b = held;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
        }
    }
    return result;
}

Vector4 operator*(const Matrix4& m, const Vector4& p) { return Vector4(m[0] * p, m[1] * p, m[2] * p, m[3] * p); }

// A row vector times m equals the transpose of m times the same vector as a column.
Vector4 operator*(const Vector4& p, const Matrix4& m) { return m.Transpose() * p; }

Vector3 operator*(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p)); }

Vector3 operator*(const Vector3& p, const Matrix4& m) { return m.Transpose() * p; }

Matrix4 Identity3D() {
    return Matrix4(Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f, 0.0f),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

Matrix4 Translation3D(const Vector3& t) {
    return Matrix4(Vector4(1.0f, 0.0f, 0.0f, t.x), Vector4(0.0f, 1.0f, 0.0f, t.y), Vector4(0.0f, 0.0f, 1.0f, t.z),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// The caller's axis comes back normalised. Positive angles follow the right-hand rule: about (0,
// 0, 1) a quarter turn gives c 0, s 1 and t 1, so column point (1, 0, 0) goes to (0, 1, 0).
Matrix4 Rotation3D(Vector3& axis, float angle) {
    axis.Normalize();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    return Matrix4(Vector4(t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0.0f),
                   Vector4(t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0.0f),
                   Vector4(t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0.0f),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

Matrix4 Scaling3D(const Vector3& s) {
    return Matrix4(Vector4(s.x, 0.0f, 0.0f, 0.0f), Vector4(0.0f, s.y, 0.0f, 0.0f), Vector4(0.0f, 0.0f, s.z, 0.0f),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

// The last row makes the fourth component z / d, so dividing by it projects onto the plane z = d:
// with d 5, (4, 2, 10) gets 2 there and lands on (2, 1, 5). d must not be 0.
Matrix4 Perspective3D(float d) {
    return Matrix4(Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f, 0.0f),
                   Vector4(0.0f, 0.0f, 1.0f / d, 0.0f));
}

Matrix4 PerspectiveFov(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    // The short single-precision pi 3.14159 is kept on purpose: the game's
    // projection, and what it shows, depend on the exact result.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159f / 180.0f / 2.0f);
    // The view looks down -z, and the fourth component becomes -z. After the division, depth runs
    // from -1 at the near plane to 1 at the far one: for planes 1 and 3 the third row holds -2 and
    // -3, so z = -1 gives -1 and z = -3 gives 3 / 3. The angle spans the height; aspect narrows x
    // only. The two planes must differ.
    return Matrix4(Vector4(f / aspect, 0.0f, 0.0f, 0.0f), Vector4(0.0f, f, 0.0f, 0.0f),
                   Vector4(0.0f, 0.0f, (farPlane + nearPlane) / (nearPlane - farPlane),
                           2.0f * farPlane * nearPlane / (nearPlane - farPlane)),
                   Vector4(0.0f, 0.0f, -1.0f, 0.0f));
}

// Maps x and y from [-1, 1] onto the rectangle and depth from [-1, 1] onto [0, 1]. The negative y
// scale puts +1 at the top: for 640 by 480 at (0, 0), (-1, 1) goes to (0, 0) and (1, -1) to (640,
// 480).
Matrix4 Viewport3D(float x0, float y0, float width, float height) {
    return Matrix4(Vector4(width / 2.0f, 0.0f, 0.0f, width / 2.0f + x0),
                   Vector4(0.0f, -height / 2.0f, 0.0f, height / 2.0f + y0), Vector4(0.0f, 0.0f, 0.5f, 0.5f),
                   Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}
