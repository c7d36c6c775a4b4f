#pragma once

#include <numbers>

#include "core/math/CPointMass.h"
#include "core/math/Vector3.h"

// Read-outs of a point mass's position and axes as values, for assertions.
namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

inline Vector3 PositionOf(const CPointMass& body) {
    Vector3 out;
    body.GetPosition(out);
    return out;
}

inline Vector3 UpOf(const CPointMass& body) {
    Vector3 out;
    body.GetUp(out);
    return out;
}

inline Vector3 ForwardOf(const CPointMass& body) {
    Vector3 out;
    body.GetForward(out);
    return out;
}

inline Vector3 RightOf(const CPointMass& body) {
    Vector3 out;
    body.GetRight(out);
    return out;
}

}  // namespace
