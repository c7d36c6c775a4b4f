/*
 * Converts between quaternions and 4x4 rotation matrices and interpolates between two rotations.
 * Both conversions use the same element order, so a rotation survives the round trip, though
 * possibly with all four signs flipped. Interpolated results are not normalized here; the matrix
 * conversion divides the length out.
 */
#include "engine/figure/Quaternion.h"

#include <cmath>

#include "engine/figure/NmMatrix.h"

void Quaternion::SetIdentity() {
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    w = 1.0f;
}

void Quaternion::ToMatrix(NmMatrix& out) const {
    // A zero vector part means no rotation whatever w is; this also keeps an all-zero quaternion
    // away from the division below.
    if (x == 0.0f && y == 0.0f && z == 0.0f) {
        out.SetIdentity();
        return;
    }
    // Dividing by the squared length makes non-unit input give a pure rotation. For 90 degrees
    // about z, z and w are about 0.7071, s is 2, m[1] is 1 and m[4] is -1.
    const float s = 2.0f / (x * x + y * y + z * z + w * w);
    float* m = out.m;
    m[0] = 1.0f - s * (y * y + z * z);
    m[1] = s * (x * y + z * w);
    m[2] = s * (x * z - y * w);
    m[4] = s * (x * y - z * w);
    m[5] = 1.0f - s * (z * z + x * x);
    m[6] = s * (y * z + x * w);
    m[8] = s * (x * z + y * w);
    m[9] = s * (y * z - x * w);
    m[10] = 1.0f - s * (y * y + x * x);
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void Quaternion::FromMatrix(const NmMatrix& matrix) {
    const float* m = matrix.m;
    const float trace = m[0] + m[5] + m[10];
    if (trace > 0.0f) {
        const float r = std::sqrt(trace + 1.0f);
        w = r / 2.0f;
        const float rr = 0.5f / r;
        x = (m[6] - m[9]) * rr;
        y = (m[8] - m[2]) * rr;
        z = (m[1] - m[4]) * rr;
        return;
    }
    auto at = [m](int r, int c) { return m[4 * r + c]; };
    // With a trace of zero or less w may be near 0, so the largest diagonal element picks the
    // component to divide by. For 180 degrees about x the diagonal is 1, -1, -1, giving r 2, x 1
    // and w 0.
    int i = 0;
    if (m[5] > m[0]) i = 1;
    if (m[10] > at(i, i)) i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float r = std::sqrt(at(i, i) - (at(j, j) + at(k, k)) + 1.0f);
    float component[3];
    component[i] = r / 2.0f;
    const float rr = (r != 0.0f) ? 0.5f / r : 0.0f;
    w = (at(j, k) - at(k, j)) * rr;
    component[j] = (at(i, j) + at(j, i)) * rr;
    component[k] = (at(i, k) + at(k, i)) * rr;
    x = component[0];
    y = component[1];
    z = component[2];
}

void QuatLerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& out) {
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b on a negative dot product takes the shorter way.
    const float sign = (d < 0.0f) ? -1.0f : 1.0f;
    const float ka = 1.0f - t;
    const float kb = t * sign;
    out.x = ka * a.x + kb * b.x;
    out.y = ka * a.y + kb * b.y;
    out.z = ka * a.z + kb * b.z;
    out.w = ka * a.w + kb * b.w;
}

void QuatSlerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& out) {
    float c = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float sign = 1.0f;
    if (c < 0.0f) {
        c = -c;
        sign = -1.0f;
    }
    float k0;
    float k1;
    // Near-equal inputs would divide by a sine close to 0, so they get linear weights. A dot
    // product rounded above 1 also lands there and does not reach acos.
    if (1.0f - c > 0.000001f) {
        const float angle = std::acos(c);
        const float s = std::sin(angle);
        k0 = std::sin((1.0f - t) * angle) / s;
        k1 = std::sin(t * angle) / s;
    } else {
        k0 = 1.0f - t;
        k1 = t;
    }
    k1 *= sign;
    out.x = k0 * a.x + k1 * b.x;
    out.y = k0 * a.y + k1 * b.y;
    out.z = k0 * a.z + k1 * b.z;
    out.w = k0 * a.w + k1 * b.w;
}

// Clamps to 0..1 and flattens both ends; 0.25 gives 0.15625.
float SmoothStep(float t) {
    if (t < 0.0f) return 0.0f;
    if (t > 1.0f) return 1.0f;
    return (3.0f - 2.0f * t) * t * t;
}
