/*
 * Maps a clip's running clock onto its keys: time is folded into one loop, the key pair around it
 * is found, and the fraction between those keys can then weight the vector blend. The functions
 * keep no state of their own.
 */
#include "engine/figure/detail/ClipTime.h"

#include <cmath>

#include "engine/figure/Quaternion.h"
#include "engine/figure/NmMatrix.h"

void WrapLoopTime(float& t, float& startTime, float duration, float rate) {
    // The comparisons are negated so that a NaN also returns here, and an infinite t is turned
    // away before floor.
    if (!(duration > 0.0f) || !(rate > 0.0f) || !(t >= duration) || !std::isfinite(t)) {
        return;
    }
    const double loops = std::floor(static_cast<double>(t) / duration);
    double rest = static_cast<double>(t) - loops * duration;
    // With t 7.5, duration 2 and rate 0.5, loops is 3, rest is 1.5 and the start moves on by 3 x 4
    // = 12.
    double start = static_cast<double>(startTime) + loops * (static_cast<double>(duration) / rate);
    if (rest >= duration) {
        rest -= duration;
        start += static_cast<double>(duration) / rate;
    }
    if (rest < 0.0) {
        rest = 0.0;
    }
    t = static_cast<float>(rest);
    startTime = static_cast<float>(start);
}

int FindKeyAt(const float* times, int count, float t) {
    for (int i = 1; i < count; ++i) {
        if (times[i] > t) {
            return i - 1;
        }
    }
    return count - 1;
}

float KeyFraction(float t, float time0, float time1) {
    const float span = time1 - time0;
    if (!(span > 0.0f)) {
        return 0.0f;
    }
    return (t - time0) / span;
}

void BlendVectorByMode(int mode, const NmVector3& a, const NmVector3& b, float f, NmVector3& out) {
    if (mode == 0) {
        out = f == 1.0f ? b : a;
        return;
    }
    const float w = mode == 3 ? SmoothStep(f) : f;
    const float v = 1.0f - w;
    out.x = v * a.x + w * b.x;
    out.y = v * a.y + w * b.y;
    out.z = v * a.z + w * b.z;
}

NmVector3 TransformByMatrix(const NmMatrix& m, const NmVector3& p) {
    float out[3] = {0.0f, 0.0f, 0.0f};
    m.TransformPoint(p.x, p.y, p.z, out);
    return NmVector3{out[0], out[1], out[2]};
}
