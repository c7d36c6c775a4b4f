#pragma once

#include "core/math/Matrix4.h"

// A 4 x 4 float matrix of the figure code, stored row after row: element
// (r, c) is m[4r + c]. Points are column vectors, transformed as M * (p, 1),
// so the translation lies in m[3], m[7] and m[11]. Every matrix the figure
// code builds keeps the bottom row (0, 0, 0, 1), and the operations below only
// touch rows 0-2. Angles are radians; "post-multiply by X" means M = M * X.
class NmMatrix {
public:
    float m[16];

    void SetIdentity();
    // M = M * b over rows 0-2 (b's bottom row taken as (0, 0, 0, 1)); row 3 of
    // M is left as it was. Returns b.
    const NmMatrix& MultiplyAffine(const NmMatrix& b);
    // Post-multiplies by a translation.
    void Translate(float x, float y, float z);
    // Post-multiply by the right-handed rotation about an axis.
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    void TransformPoint(float x, float y, float z, float out[3]) const;
    void TransformPoint(const float in[3], float out[3]) const;
    // As TransformPoint without the translation.
    void TransformVector(const float in[3], float out[3]) const;
    void CopyTo(NmMatrix& destination) const;
    void CopyFrom(const NmMatrix& source);
    // Inverts in place by Gauss-Jordan elimination with full pivoting. A
    // singular matrix is left unchanged; false then (callers may ignore it).
    bool Invert();
    // True when all 16 floats compare equal.
    bool Equals(const NmMatrix& other) const;
    // The transpose: the same transform for row vectors, the layout of the
    // world objects' placements (translation in the fourth row).
    Matrix4 Transposed() const;
};
