/*
 * Derives a camera's view window from its field of view and distance and its view matrix from the
 * world matrix, and turns the camera toward a point. Matrices are 16 floats for row vectors: rows
 * 0 to 2 hold the axes and elements 12 to 14 the position. The window is stored, so
 * UpdateProjection has to run again after fieldOfView or distance changes, before GetViewWindow is
 * read.
 */
#include "engine/scene/CCamera.h"

#include <cmath>

#include "core/math/CBoundingBox.h"
#include "engine/scene/WsdLayout.h"
#include "engine/scene/detail/SceneMatrix.h"

namespace {

struct Axis {
    float x, y, z;
};

float Dot(const Axis& a, const Axis& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Axis Cross(const Axis& a, const Axis& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void NormaliseIfLong(Axis& a) {
    const float length = std::sqrt(Dot(a, a));
    if (length > 1e-10f) {
        a.x /= length;
        a.y /= length;
        a.z /= length;
    }
}

// Row vector times the upper 3 x 3 part of a matrix.
Axis TimesRotation(const Axis& a, const float m[16]) {
    return {a.x * m[0] + a.y * m[4] + a.z * m[8], a.x * m[1] + a.y * m[5] + a.z * m[9],
            a.x * m[2] + a.y * m[6] + a.z * m[10]};
}

}  // namespace

CCamera::CCamera() : limitBox_(std::make_unique<CBoundingBox>()) {}

CCamera::~CCamera() = default;

uint32_t CCamera::GetKind() const {
    return SCENE_NODE_CAMERA;
}

void CCamera::UpdateProjection() {
    viewX = 0.0f;
    viewY = 0.0f;
    // The default field of view, about 60 degrees, at distance 1000 gives 2 x tan(30 degrees) x
    // 1000, about 1155.
    viewWidth = 2.0f * std::tan(fieldOfView / 2.0f) * distance;
    viewHeight = viewWidth;
}

void CCamera::GetViewWindow(float& xOrigin, float& width, float& yOrigin, float& height) const {
    xOrigin = viewX;
    width = viewWidth;
    yOrigin = viewY;
    height = viewHeight;
}

void CCamera::BuildMatrices(float viewMatrix[16]) {
    float world[16];
    GetWorldMatrix(world);
    float translation[16];
    SetIdentityMatrix(translation);
    translation[12] = -world[12];
    translation[13] = -world[13];
    translation[14] = -world[14];
    // The transpose undoes the rotation only while the world axes are unit length and
    // perpendicular. The translation comes first in the product, so the camera's position reaches
    // the origin before anything turns.
    const float rotation[16] = {world[0], world[4], world[8],  0.0f, world[1], world[5], world[9],  0.0f,
                                world[2], world[6], world[10], 0.0f, world[3], world[7], world[11], world[15]};
    MultiplySceneMatrix(viewMatrix, translation, rotation);
}

void CCamera::LookAt(float targetX, float targetY, float targetZ) {
    // The local matrix is used, so the target must be given in the parent's space.
    const float* local = GetLocalMatrix();
    Axis d{targetX - local[12], targetY - local[13], targetZ - local[14]};
    if (std::sqrt(Dot(d, d)) <= 0.0005f) return;
    NormaliseIfLong(d);
    const Axis forward{local[8], local[9], local[10]};
    if (d.x == forward.x && d.y == forward.y && d.z == forward.z) return;
    const float cosine = Dot(forward, d);
    // Rounding can carry the cosine just past 1, where acos would give NaN; the camera then keeps
    // its direction.
    if (std::fabs(cosine) > 1.0f) return;
    const float angle = std::acos(cosine);
    // The order d x forward matches the signs in MakeAxisAngleMatrix: forward (0, 0, 1) and d (1,
    // 0, 0) give axis (0, -1, 0) and 90 degrees, which turns forward onto d. Swapped, it would
    // turn away from the target.
    Axis axis = Cross(d, forward);
    NormaliseIfLong(axis);

    float rotation[16];
    MakeAxisAngleMatrix(rotation, axis.x, axis.y, axis.z, angle);
    Axis newForward = TimesRotation(forward, rotation);
    Axis newUp = TimesRotation(Axis{local[4], local[5], local[6]}, rotation);
    NormaliseIfLong(newForward);
    NormaliseIfLong(newUp);
    const Axis side = Cross(newForward, newUp);

    float matrix[16];
    // Copying first keeps the position and the fourth column.
    for (int i = 0; i < 16; ++i) matrix[i] = local[i];
    matrix[0] = side.x;
    matrix[1] = side.y;
    matrix[2] = side.z;
    matrix[4] = newUp.x;
    matrix[5] = newUp.y;
    matrix[6] = newUp.z;
    matrix[8] = newForward.x;
    matrix[9] = newForward.y;
    matrix[10] = newForward.z;
    OverwriteLocalMatrix(matrix);
}

void MakeAxisAngleMatrix(float out[16], float axisX, float axisY, float axisZ, float angle) {
    Axis a{axisX, axisY, axisZ};
    NormaliseIfLong(a);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float values[16] = {a.x * a.x * t + c,       a.x * a.y * t - a.z * s, a.x * a.z * t + a.y * s, 0.0f,
                              a.x * a.y * t + a.z * s, a.y * a.y * t + c,       a.y * a.z * t - a.x * s, 0.0f,
                              a.x * a.z * t - a.y * s, a.y * a.z * t + a.x * s, a.z * a.z * t + c,       0.0f,
                              0.0f,                    0.0f,                    0.0f,                    1.0f};
    for (int i = 0; i < 16; ++i) out[i] = values[i];
}
