#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/CSceneNode.h"

class CBoundingBox;

// A camera node: field of view, viewing distance, the view window derived
// from them, and near and far planes. The view matrix comes from the node's
// world matrix.
class CCamera : public CSceneNode {
public:
    CCamera();
    ~CCamera() override;

    uint32_t GetKind() const override;

    // View window: origin (0, 0), width = height = 2 tan(fov / 2) x distance.
    void UpdateProjection();
    void GetViewWindow(float& xOrigin, float& width, float& yOrigin, float& height) const;
    // The view matrix: translation by minus the world position, then the
    // transposed rotation of the world matrix.
    void BuildMatrices(float viewMatrix[16]);
    // Turns the local axes so the forward axis (row 2) points at the target;
    // the position stays and the changed flag is not set.
    void LookAt(float targetX, float targetY, float targetZ);

    // The word the scene file gives the camera. The renderer reads it as the
    // projection kind: 0 perspective, anything else the view-window
    // projection.
    uint32_t GetProjectionKind() const { return cameraWord; }

    // The world fills it with the camera's limit planes.
    CBoundingBox& GetLimitBox() { return *limitBox_; }

    uint32_t cameraWord = 0;
    float fieldOfView = 1.0471967f;  // radians
    float distance = 1000.0f;
    float viewX = 0.0f;
    float viewWidth = 0.0f;
    float viewY = 0.0f;
    float viewHeight = 0.0f;
    float nearPlane = 10.0f;
    float farPlane = 1000.0f;

private:
    std::unique_ptr<CBoundingBox> limitBox_;
};

// The rotation by angle (radians) about the axis, for row vectors; the axis
// is normalised first when longer than 1e-10.
void MakeAxisAngleMatrix(float out[16], float axisX, float axisY, float axisZ, float angle);
