/*
 * Builds, combines and applies 2D transforms held as 3 x 3 homogeneous matrices. The builder
 * functions return matrices for column points, the matrix product chains them with the right-hand
 * one acting first, and the product with a Vector2 carries a point through the result.
 */
#include "core/math/Matrix33.h"

#include <cmath>

Matrix33& Matrix33::operator+=(const Matrix33& m) {
    for (int i = 0; i < 3; ++i) rows_[i] += m.rows_[i];
    return *this;
}

Matrix33& Matrix33::operator-=(const Matrix33& m) {
    for (int i = 0; i < 3; ++i) rows_[i] -= m.rows_[i];
    return *this;
}

Matrix33& Matrix33::operator*=(float d) {
    for (Vector3& row : rows_) row *= d;
    return *this;
}

// One division, then nine multiplications, so the last bit can differ from dividing each element.
// With d 0 the reciprocal is infinite, and elements that are 0 become NaN.
Matrix33& Matrix33::operator/=(float d) { return *this *= 1.0f / d; }

Matrix33& Matrix33::Apply(float (*fn)(float)) {
    for (Vector3& row : rows_) row.Apply(fn);
    return *this;
}

Matrix33 Matrix33::Transpose() const {
    return Matrix33(Vector3(rows_[0].x, rows_[1].x, rows_[2].x), Vector3(rows_[0].y, rows_[1].y, rows_[2].y),
                    Vector3(rows_[0].z, rows_[1].z, rows_[2].z));
}

void Matrix33::SetIdentity() { *this = Identity2D(); }

Matrix33 operator-(const Matrix33& a) { return Matrix33(-a[0], -a[1], -a[2]); }

Matrix33 operator+(const Matrix33& a, const Matrix33& b) { return Matrix33(a[0] + b[0], a[1] + b[1], a[2] + b[2]); }

Matrix33 operator-(const Matrix33& a, const Matrix33& b) { return Matrix33(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

Matrix33 operator*(const Matrix33& a, float d) { return Matrix33(a[0] * d, a[1] * d, a[2] * d); }

Matrix33 operator*(float d, const Matrix33& a) { return a * d; }

Matrix33 operator/(const Matrix33& a, float d) { return a * (1.0f / d); }

bool operator==(const Matrix33& a, const Matrix33& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool operator!=(const Matrix33& a, const Matrix33& b) { return !(a == b); }

void Swap(Matrix33& a, Matrix33& b) {
    const Matrix33 held = a;
    a = b;
    b = held;
}

// Order matters: Translation2D((5, 0)) * Scaling2D((2, 2)) sends (1, 1) to (7, 2), while the
// reverse order sends it to (12, 2).
Matrix33 operator*(const Matrix33& a, const Matrix33& b) {
    Matrix33 result;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            result[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
    return result;
}

Vector2 operator*(const Matrix33& m, const Vector2& p) {
    // The bare z terms stand for a third coordinate of 1, which is what lets a translation act on
    // the point. For a bottom row of (0, 0, 1) the third component stays 1.
    const Vector3 q(m[0].x * p.x + m[0].y * p.y + m[0].z, m[1].x * p.x + m[1].y * p.y + m[1].z,
                    m[2].x * p.x + m[2].y * p.y + m[2].z);
    return Vector2(q);
}

Vector2 operator*(const Vector2& p, const Matrix33& m) { return m.Transpose() * p; }

Matrix33 Identity2D() {
    return Matrix33(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
}

Matrix33 Translation2D(const Vector2& t) {
    return Matrix33(Vector3(1.0f, 0.0f, t.x), Vector3(0.0f, 1.0f, t.y), Vector3(0.0f, 0.0f, 1.0f));
}

Matrix33 Rotation2D(const Vector2& centre, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The third column folds in moving centre to the origin and back. For centre (1, 0) and a
    // quarter turn it is (1, -1), so the centre maps to itself and the origin goes to (1, -1).
    return Matrix33(Vector3(c, -s, (1.0f - c) * centre.x + s * centre.y),
                    Vector3(s, c, (1.0f - c) * centre.y - s * centre.x), Vector3(0.0f, 0.0f, 1.0f));
}

Matrix33 Scaling2D(const Vector2& s) {
    return Matrix33(Vector3(s.x, 0.0f, 0.0f), Vector3(0.0f, s.y, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
}
