#pragma once

#include "core/math/Vector3.h"

class CCamera;

// The controller of the level's camera: the point the camera looks at (the
// focus) glides toward a goal point. Both points are clamped to the camera
// limits of the loaded level; before a level's view is set up there are no
// limits and no camera node, so points are kept as given.
class CCameraman {
public:
    CCameraman();
    ~CCameraman();

    // The camera node, null until a level's view is set up.
    CCamera* GetCamera() const { return nullptr; }
    // The goal, and the focus at once; JumpTo sets both.
    void SetGoal(const Vector3& point) { goal = point; }
    void SetFocus(const Vector3& point) { focus = point; }
    void JumpTo(const Vector3& point);

    // The horizontal direction in which scrolling toward the top of the
    // screen moves; the sound listener faces along it.
    Vector3 groundForward{0.0f, 1.0f, 0.0f};
    Vector3 focus{0.0f, 0.0f, 0.0f};
    Vector3 goal{0.0f, 0.0f, 0.0f};
    // 0 free, 1 party framing, 2 combat framing.
    int mode = 0;
};
