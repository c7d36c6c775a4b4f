#pragma once

#include <cstdint>

class CCamera;
class Matrix4;

// Matrix helpers of the renderer, on 16-float matrices used with row vectors
// (the translation in row 3), as the 3D device takes them.

// destination = source.
void CopyMatrix4(Matrix4& destination, const Matrix4& source);
// destination = first x second (first applied first to a row vector);
// destination may be either operand.
void MultiplyMatrix4(Matrix4& destination, const Matrix4& second, const Matrix4& first);
// The matrix of 16 floats given row after row.
Matrix4 MatrixFromFloats(const float m[16]);
// The projection of the camera onto a display of width x height pixels. A
// camera of projection kind 0 takes the perspective of its field of view
// and clip distances (the identity when the clip distances lie less than
// 0.01 apart or sin(fov / 2) is below 0.01 in size); any other kind the
// view-window projection: 2 / (window width - x origin), 2 / (window height
// x height / width - y origin), 1 / far clip and 1 on the diagonal.
Matrix4 CameraProjection(const CCamera& camera, float width, float height);
// The viewport of the rectangle (x0, y0, width, height) in pixels: the
// identity with half the width and minus half the height on the diagonal
// and the rectangle's centre in row 3.
Matrix4 ViewportMatrix(float x0, float y0, float width, float height);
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
