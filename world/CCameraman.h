#pragma once

#include <cstdint>

#include "core/math/CFacePlane.h"
#include "core/math/Vector3.h"

class CCamera;
class CWorld;

// The controller of the level's camera. The camera looks along a fixed
// direction over the painted backdrop and only slides within its view plane.
// The controller keeps a focus (the point the camera looks at) and a goal;
// every update the focus glides toward the goal at 0.5 world units per
// millisecond and the camera is aimed at the focus. Both points are kept
// within the level's camera limits and, in the two framing modes, within a
// band around the party (mode 1) or the players' actors (mode 2) worked out
// anew every update. Game thread only.
class CCameraman {
public:
    enum Mode : int32_t { MODE_FREE = 0, MODE_PARTY = 1, MODE_COMBAT = 2 };
    // World units per millisecond of the glide toward the goal.
    static constexpr float GLIDE_SPEED = 0.5f;
    // Camera moves shorter than this are not made.
    static constexpr float AIM_THRESHOLD = 1.0f;

    // No camera, mode 0, every vector, point and framing value zero.
    CCameraman();
    ~CCameraman();
    CCameraman(const CCameraman&) = delete;
    CCameraman& operator=(const CCameraman&) = delete;

    // The world whose level supplies the camera limits (not owned).
    void SetWorld(CWorld* world) { world_ = world; }
    // Stores the camera node (not owned; null drops it). With a node, half
    // the view window's width and height and the display's aspect are taken.
    void SetCamera(CCamera* camera);
    CCamera* GetCamera() const { return camera_; }
    const Vector3* GetUp() const { return &up; }
    const Vector3* GetForward() const { return &forward; }
    // The translation row of the camera node's world matrix; a camera must
    // be set.
    void GetCameraPosition(Vector3& out) const;

    // One frame (dt in milliseconds): the debug mode toggle (render debug
    // keys on, Alt+F down), the messages of the camera's address, the
    // framing of the mode, the glide and the aim. Always true.
    bool Update(float dt);
    // Clamps the point in place, then takes it as the goal (or the focus).
    void SetGoal(Vector3& point);
    void SetFocus(Vector3& point);
    // Focus and goal at once: the camera follows at the next update without
    // gliding.
    void JumpTo(Vector3& point);
    // Moves the goal by factor x dt along the screen direction (x along the
    // right vector, y along the ground-forward vector), clamped.
    void Scroll(float dt, const Vector3& direction, float factor);
    // In the framing modes the framing first, then in every mode the level's
    // limits.
    void Clamp(Vector3& point) const;
    void ClampToLimits(Vector3& point) const;
    void ClampToFraming(Vector3& point) const;
    // Slides the camera within its view plane so that it looks at the
    // target; moves shorter than AIM_THRESHOLD are not made. Nothing without
    // a camera.
    void AimAt(const Vector3& target);
    // The framing band around the party's members (mode 1) or the players'
    // actors (mode 2). Kept as it was when no member is found or one of them
    // attacks.
    void calculatePartyBounds();
    void calculatePlayerSlotBounds();
    // Takes every message of the camera's address; the camera mode message
    // sets the mode, others are dropped.
    void ProcessMessages();

    // The camera frame, set by the world's view set-up: right and up unit
    // axes, the viewing axis (not normalised) and the horizontal direction
    // in which scrolling up moves (-right.y, right.x, 0), unit length; the
    // sound listener faces along it.
    Vector3 right;
    Vector3 up;
    Vector3 forward;
    Vector3 groundForward;
    // The last aim point, in the camera parent's space and in the world.
    Vector3 localFocus;
    Vector3 worldFocus;
    // Through the camera position at set-up, normal the forward vector.
    CFacePlane viewPlane;
    Vector3 homePosition;
    float unitsPerPixelX = 0.0f;
    float unitsPerPixelY = 0.0f;
    Vector3 focus;
    Vector3 goal;
    // A Mode; the conversation engine writes it directly.
    int32_t mode = MODE_FREE;
    CFacePlane upperFramingPlane;
    CFacePlane lowerFramingPlane;
    float framingMinX = 0.0f;
    float framingMaxX = 0.0f;
    float halfViewWidth = 0.0f;
    float halfViewHeight = 0.0f;
    float screenAspect = 0.0f;

private:
    // The framing of the members' positions; false (framing kept) when none
    // is found or one of them attacks. slotMode selects the players' framing
    // (no margin, planes one up vector inside the members).
    template <typename MemberAt>
    bool Frame(int32_t count, MemberAt memberAt, bool slotMode);
    void PostDebugToggle() const;

    CCamera* camera_ = nullptr;
    CWorld* world_ = nullptr;
};
