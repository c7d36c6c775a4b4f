#pragma once

#include <cstdint>

class Matrix4;

// Matrix helpers of the renderer, on 16-float matrices used with row vectors
// (the translation in row 3), as the 3D device takes them.

// destination = source.
void CopyMatrix4(Matrix4& destination, const Matrix4& source);
// destination = first x second (first applied first to a row vector);
// destination may be either operand.
void MultiplyMatrix4(Matrix4& destination, const Matrix4& second, const Matrix4& first);
// Rows (cos, sin, 0, 0), (-sin, cos, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
void MakeRotationZ(Matrix4& destination, float angle);

// The last rendered frame's view matrix and its inverse; the particle
// drawing reads them.
extern Matrix4 SharedViewMatrix;
extern Matrix4 SharedInverseViewMatrix;

// The vertex stamp table of the skinned-mesh drawing: a shared vertex whose
// stamp equals the counter was already transformed in the current draw.
constexpr uint32_t VERTEX_STAMP_COUNT = 2000;
extern uint32_t VertexStamps[VERTEX_STAMP_COUNT];
extern uint32_t VertexStampCounter;
