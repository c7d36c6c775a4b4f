#include "engine/display/RenderMatrix.h"

#include <cmath>

#include "core/math/Matrix4.h"

Matrix4 SharedViewMatrix;
Matrix4 SharedInverseViewMatrix;
uint32_t VertexStamps[VERTEX_STAMP_COUNT];
uint32_t VertexStampCounter = 0;

void CopyMatrix4(Matrix4& destination, const Matrix4& source) {
    destination = source;
}

void MultiplyMatrix4(Matrix4& destination, const Matrix4& second, const Matrix4& first) {
    first.Multiply(destination, second);
}

void MakeRotationZ(Matrix4& destination, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    destination = Matrix4(Vector4(c, s, 0.0f, 0.0f), Vector4(-s, c, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f, 0.0f),
                          Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}
