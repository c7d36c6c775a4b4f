#pragma once

class NmMatrix;

// The rotation of an animation key: x, y, z, w in that order; the identity is
// (0, 0, 0, 1). Keys hold unit quaternions; the blends below do not
// renormalise. The matrix conversions follow the figure code's own
// convention: ToMatrix writes the transpose of the usual rotation matrix, and
// FromMatrix reads it back the same way, so the two are each other's inverse.
class Quaternion {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    void SetIdentity();
    // A rotation matrix with translation 0 and bottom row (0, 0, 0, 1); the
    // identity when x, y and z are all exactly 0 (w is then ignored).
    void ToMatrix(NmMatrix& out) const;
    // The quaternion of the rotation part of m (m0..m10 are read).
    void FromMatrix(const NmMatrix& m);
};

// Shortest-arc linear blend from a (t = 0) to b (t = 1), not renormalised.
void QuatLerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& out);
// Shortest-arc spherical blend; falls back to the linear weights when the two
// are (nearly) equal.
void QuatSlerp(const Quaternion& a, const Quaternion& b, float t, Quaternion& out);
// The easing curve of key and cross-fade blends: 0 below 0, 1 above 1, else
// (3 - 2t) t t.
float SmoothStep(float t);
