/*
 * Does the matrix arithmetic that places bones and figures. A new matrix holds no defined values,
 * so building starts with SetIdentity or a copy. The building steps post-multiply in place: each
 * acts in the axes the earlier ones left, and the last one called is the first to reach a point.
 * They leave the bottom row alone, whereas Invert and Equals work on all 16 values.
 */
#include "engine/figure/NmMatrix.h"

#include <cmath>
#include <cstring>

namespace {

// Post-multiplies the rotation part by the rotation that turns axis a toward
// axis b: columns a and b mix, the third column and the translation stay.
void RotateColumns(float* m, int a, int b, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int r = 0; r < 3; ++r) {
        float* row = m + 4 * r;
        // Both old values are read first, since each new column needs the two of them.
        const float ca = row[a];
        const float cb = row[b];
        row[a] = ca * c + cb * s;
        row[b] = cb * c - ca * s;
    }
}

}  // namespace

void NmMatrix::SetIdentity() {
    // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

const NmMatrix& NmMatrix::MultiplyAffine(const NmMatrix& b) {
    // Rows are gathered aside because each one needs its old values for all four columns; this
    // also lets b be this same matrix.
    float result[12];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = m[4 * r] * b.m[c] + m[4 * r + 1] * b.m[4 + c] + m[4 * r + 2] * b.m[8 + c];
            // Only the translation column meets the 1 in b's bottom row, so only there is the old
            // translation added.
            if (c == 3) sum += m[4 * r + 3];
            result[4 * r + c] = sum;
        }
    }
    std::memcpy(m, result, sizeof result);
    return b;
}

void NmMatrix::Translate(float x, float y, float z) {
    for (int r = 0; r < 3; ++r) {
        float* row = m + 4 * r;
        // The offset runs along the matrix's own axes: after RotateZ by 90 degrees on an identity,
        // Translate(1, 0, 0) adds 1 to the y translation.
        row[3] += x * row[0] + y * row[1] + z * row[2];
    }
}

void NmMatrix::RotateX(float angle) {
    RotateColumns(m, 1, 2, angle);
}

void NmMatrix::RotateY(float angle) {
    // Z turns toward x, hence 2 before 0; swapping the two would reverse the direction of the
    // turn.
    RotateColumns(m, 2, 0, angle);
}

void NmMatrix::RotateZ(float angle) {
    RotateColumns(m, 0, 1, angle);
}

void NmMatrix::TransformPoint(float x, float y, float z, float out[3]) const {
    const float ox = m[0] * x + m[1] * y + m[2] * z + m[3];
    const float oy = m[4] * x + m[5] * y + m[6] * z + m[7];
    const float oz = m[8] * x + m[9] * y + m[10] * z + m[11];
    out[0] = ox;
    out[1] = oy;
    out[2] = oz;
}

void NmMatrix::TransformPoint(const float in[3], float out[3]) const { TransformPoint(in[0], in[1], in[2], out); }

void NmMatrix::TransformVector(const float in[3], float out[3]) const {
    // The input is copied first, so in and out may be the same array.
    const float x = in[0], y = in[1], z = in[2];
    out[0] = m[0] * x + m[1] * y + m[2] * z;
    out[1] = m[4] * x + m[5] * y + m[6] * z;
    out[2] = m[8] * x + m[9] * y + m[10] * z;
}

void NmMatrix::CopyTo(NmMatrix& destination) const { std::memcpy(destination.m, m, sizeof m); }

void NmMatrix::CopyFrom(const NmMatrix& source) { std::memcpy(m, source.m, sizeof m); }

bool NmMatrix::Invert() {
    // Work on a copy so that a singular matrix leaves this one untouched.
    float a[4][4];
    std::memcpy(a, m, sizeof a);
    int pivotCount[4] = {0, 0, 0, 0};
    int pivotRowOfPass[4] = {0, 0, 0, 0};
    int pivotColumnOfPass[4] = {0, 0, 0, 0};

    for (int pass = 0; pass < 4; ++pass) {
        float largest = 0.0f;
        int row = 0;
        int column = 0;
        for (int j = 0; j < 4; ++j) {
            // Each pass looks for the largest remaining value in rows and columns not yet used as
            // a pivot, which keeps the division below as accurate as possible.
            if (pivotCount[j] == 1) continue;
            for (int k = 0; k < 4; ++k) {
                if (pivotCount[k] == 0) {
                    // With >= a remainder of nothing but zeros still selects an unused cell, and
                    // the zero test below then reports the matrix as singular.
                    if (std::fabs(a[j][k]) >= largest) {
                        largest = std::fabs(a[j][k]);
                        row = j;
                        column = k;
                    }
                } else if (pivotCount[k] > 1) {
                    return false;  // singular
                }
            }
        }
        ++pivotCount[column];
        // Swapping rows brings the pivot onto the diagonal. The pair is recorded, as the swap has
        // to be undone in the result.
        if (row != column) {
            for (int c = 0; c < 4; ++c) {
                const float t = a[row][c];
                a[row][c] = a[column][c];
                a[column][c] = t;
            }
        }
        pivotRowOfPass[pass] = row;
        pivotColumnOfPass[pass] = column;
        if (a[column][column] == 0.0f) return false;  // singular
        const float p = 1.0f / a[column][column];
        // The inverse grows in the same array: the pivot cell is set to 1 before its row is
        // scaled, so a pivot of 4 ends as 0.25. The column cells below are set to 0 for the same
        // reason.
        a[column][column] = 1.0f;
        for (int c = 0; c < 4; ++c) a[column][c] *= p;
        for (int r = 0; r < 4; ++r) {
            if (r == column) continue;
            const float d = a[r][column];
            a[r][column] = 0.0f;
            for (int c = 0; c < 4; ++c) a[r][c] -= d * a[column][c];
        }
    }
    // Swapped rows of the input show up as swapped columns of the inverse, so columns are
    // exchanged back, last swap first.
    for (int pass = 3; pass >= 0; --pass) {
        const int r = pivotRowOfPass[pass];
        const int c = pivotColumnOfPass[pass];
        if (r == c) continue;
        for (int k = 0; k < 4; ++k) {
            const float t = a[k][r];
            a[k][r] = a[k][c];
            a[k][c] = t;
        }
    }
    std::memcpy(m, a, sizeof a);
    return true;
}

bool NmMatrix::Equals(const NmMatrix& other) const {
    for (int i = 0; i < 16; ++i) {
        // Exact comparison without tolerance: 0.0 equals -0.0, and a NaN makes matrices unequal,
        // even a matrix and itself.
        if (m[i] != other.m[i]) return false;
    }
    return true;
}

Matrix4 NmMatrix::Transposed() const {
    // Each vector takes one column of m: an identity moved by (5, 6, 7) gives (5, 6, 7, 1) as the
    // fourth.
    return Matrix4(Vector4(m[0], m[4], m[8], m[12]), Vector4(m[1], m[5], m[9], m[13]),
                   Vector4(m[2], m[6], m[10], m[14]), Vector4(m[3], m[7], m[11], m[15]));
}
