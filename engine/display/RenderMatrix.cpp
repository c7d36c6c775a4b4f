/*
 * Defines the matrix helpers and the shared matrices and vertex stamps that other drawing code
 * reads and writes. The helpers keep no state and do not touch those globals; whoever renders has
 * to fill them. Projection and viewport matrices are built from the identity or from zero, so
 * entries not assigned keep that value.
 */
#include "engine/display/RenderMatrix.h"

#include <cmath>

#include "core/math/Matrix4.h"
#include "engine/scene/CCamera.h"

Matrix4 SharedViewMatrix;
Matrix4 SharedInverseViewMatrix;
uint32_t VertexStamps[VERTEX_STAMP_COUNT];
uint32_t VertexStampCounter = 0;

void CopyMatrix4(Matrix4& destination, const Matrix4& source) {
    destination = source;
}

void MultiplyMatrix4(Matrix4& destination, const Matrix4& second, const Matrix4& first) {
    // The parameters stand in reverse order of application: the matrix applied first is the last
    // argument.
    first.Multiply(destination, second);
}

void MakeRotationZ(Matrix4& destination, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    destination = Matrix4(Vector4(c, s, 0.0f, 0.0f), Vector4(-s, c, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f, 0.0f),
                          Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

Matrix4 MatrixFromFloats(const float m[16]) {
    return Matrix4(Vector4(m[0], m[1], m[2], m[3]), Vector4(m[4], m[5], m[6], m[7]),
                   Vector4(m[8], m[9], m[10], m[11]), Vector4(m[12], m[13], m[14], m[15]));
}

Matrix4 CameraProjection(const CCamera& camera, float width, float height) {
    Matrix4 projection;
    projection.Identity();
    if (camera.GetProjectionKind() == 0) {
        const float f = camera.fieldOfView;
        const float n = camera.nearPlane;
        const float r = camera.farPlane;
        if (std::fabs(r - n) >= 0.01f && std::fabs(std::sin(f / 2.0f)) >= 0.01f) {
            const float cotangent = std::cos(f / 2.0f) / std::sin(f / 2.0f);
            // Depth runs from 0 at the near plane to 1 at the far one: with n = 1 and r = 101, q
            // is 1.01, so z = 1 gives 0 and z = 101 gives 101, divided by w = 101.
            const float q = r / (r - n);
            projection[0].x = (width / height) * cotangent;
            projection[1].y = cotangent;
            projection[2].z = q;
            projection[2].w = 1.0f;
            projection[3].z = -q * n;
        }
        return projection;
    }
    float x0 = 0.0f;
    float w = 0.0f;
    float y0 = 0.0f;
    float h = 0.0f;
    camera.GetViewWindow(x0, w, y0, h);
    projection = Matrix4(0.0f);
    projection[0].x = 2.0f / (w - x0);
    projection[1].y = 2.0f / (h * height / width - y0);
    projection[2].z = 1.0f / camera.farPlane;
    projection[3].w = 1.0f;
    return projection;
}

Matrix4 ViewportMatrix(float x0, float y0, float width, float height) {
    Matrix4 viewport;
    viewport.Identity();
    viewport[0].x = width * 0.5f;
    // The minus sign turns y downwards: for 640 x 480 at the origin, (-1, 1) lands on pixel (0, 0)
    // and (1, -1) on (640, 480).
    viewport[1].y = -0.5f * height;
    viewport[3].x = x0 + width * 0.5f;
    viewport[3].y = y0 + height * 0.5f;
    return viewport;
}
