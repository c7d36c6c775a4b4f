/*
 * Checks the camera's view window, its world-to-camera matrix, LookAt and the free function
 * MakeAxisAngleMatrix. Matrices are 16 floats for row vectors: the three axes start at elements 0,
 * 4 and 8, with the forward axis at 8, and the position sits at 12 to 14. Every test builds its
 * own camera, so none depends on another.
 */
#include "engine/scene/CCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void Place(CCamera& camera, float x, float y, float z) {
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    camera.SetLocalMatrix(matrix);
}

// Row vector times matrix.
void Transform(const float m[16], const float p[3], float out[3]) {
    for (int c = 0; c < 3; ++c) out[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
}

}  // namespace

TEST(CCameraTest, ViewWindowComesFromFieldOfViewAndDistance) {
    CCamera camera;
    camera.UpdateProjection();
    float x, width, y, height;
    camera.GetViewWindow(x, width, y, height);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // 2 * 1000 * tan(pi / 6) is 1154.70, the span that a 60 degree field of view covers at
    // distance 1000.
    EXPECT_NEAR(width, 1154.70f, 0.01f);
    EXPECT_NEAR(height, 1154.70f, 0.01f);
    EXPECT_EQ(camera.GetKind(), 1u);
}

TEST(CCameraTest, ViewMatrixTakesWorldPointsIntoCameraSpace) {
    CCamera camera;
    // Axes: x stays, y and z swapped (a camera looking along +y), at (10, 20, 30).
    const float matrix[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 10, 20, 30, 1};
    camera.SetLocalMatrix(matrix);
    float view[16];
    camera.BuildMatrices(view);
    const float position[3] = {10, 20, 30};
    float out[3];
    Transform(view, position, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    // A point 5 ahead along the camera's forward axis (world +y) lands at z 5.
    const float ahead[3] = {10, 25, 30};
    Transform(view, ahead, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
}

TEST(CCameraTest, LookAtLeavesTheCameraWhenTheTargetIsTooCloseOrStraightAhead) {
    const float targets[][3] = {{0.0004f, 0.0f, 0.0f}, {0.0f, 0.0f, 50.0f}};
    for (const auto& target : targets) {
        CCamera camera;
        // A fresh camera for each target. The first target is only 0.0004 away, too near to give a
        // direction; the second lies on the +z axis that the identity matrix already faces.
        Place(camera, 0, 0, 0);
        float before[16];
        for (int i = 0; i < 16; ++i) before[i] = camera.GetLocalMatrix()[i];
        camera.LookAt(target[0], target[1], target[2]);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.GetLocalMatrix()[i], before[i]) << i;
    }
}

TEST(CCameraTest, LookAtTurnsTheForwardAxisTowardTheTarget) {
    CCamera camera;
    Place(camera, 5, 5, 5);
    float world[16];
    camera.GetWorldMatrix(world);  // the changed flag is clear from here on
    // The offset (0, 100, 0) has to come out as the unit row (0, 1, 0) at m[8], with the position
    // left at (5, 5, 5).
    camera.LookAt(5, 105, 5);
    const float* m = camera.GetLocalMatrix();
    EXPECT_NEAR(m[8], 0.0f, 1e-5f);
    EXPECT_NEAR(m[9], 1.0f, 1e-5f);
    EXPECT_NEAR(m[10], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m[12], 5.0f);
    EXPECT_FLOAT_EQ(m[14], 5.0f);
    // Rows stay an orthonormal set.
    const float upDotForward = m[4] * m[8] + m[5] * m[9] + m[6] * m[10];
    EXPECT_NEAR(upDotForward, 0.0f, 1e-5f);
    // LookAt turns the local matrix without raising the changed flag that GetWorldMatrix cleared.
    EXPECT_FALSE(camera.IsChanged());
}

TEST(CCameraTest, AxisAngleMatrixRotatesRowVectors) {
    float m[16];
    // The axis has length 2, yet the result is a pure rotation, so its length must not matter. A
    // quarter turn about +z takes +x to -y in this row-vector form.
    MakeAxisAngleMatrix(m, 0, 0, 2, static_cast<float>(M_PI / 2));
    // Row vector (1, 0, 0) times m is row 0.
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], -1.0f, 1e-6f);
    EXPECT_NEAR(m[15], 1.0f, 1e-6f);
}
