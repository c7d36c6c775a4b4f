/*
 * Filters control input by channel and turns accepted amounts into changes of the velocity and
 * acceleration fields that CPointMass::Update later integrates. A force or torque is divided by
 * the mass or the moment of inertia and handed to the matching acceleration method, so the
 * channel's mode is consulted at both steps. Moves and turns skip the modes and act at once on the
 * position or the axes.
 */
#include "core/math/CRPControlObject.h"

#include <cmath>
#include <new>

CRPControlObject::CRPControlObject() {
    SetForwardMode(CONTROL_ANY);
    SetUpMode(CONTROL_ANY);
    SetRightMode(CONTROL_ANY);
    SetPitchMode(CONTROL_ANY);
    SetRollMode(CONTROL_ANY);
    SetYawMode(CONTROL_ANY);
}

std::unique_ptr<CRPControlObject> CRPControlObject::CreateControlObject() {
    return std::unique_ptr<CRPControlObject>(new (std::nothrow) CRPControlObject());
}

int32_t CRPControlObject::GetControlMode(int channel) const {
    if (channel < 0 || channel >= CHANNEL_COUNT) return -1;
    return modes_[channel];
}

// NaN fails both comparisons, so the two signed modes refuse it. The default branch covers
// CONTROL_ANY, unlisted modes and also the -1 that GetControlMode returns for a channel outside 0
// to 5.
bool CRPControlObject::AcceptsAmount(int channel, float amount) const {
    switch (GetControlMode(channel)) {
    case CONTROL_NON_NEGATIVE:
        return amount >= 0.0f;
    case CONTROL_NEGATIVE:
        return amount < 0.0f;
    case CONTROL_NONE:
        return false;
    default:
        return true;
    }
}

void CRPControlObject::ApplyForwardForce(float amount) {
    if (!AcceptsAmount(0, amount)) return;
    // The acceleration method tests the quotient again. A positive mass keeps the sign, so in the
    // non-negative mode an amount of 10 with mass 2 passes both tests and adds 5 times forward.
    AddForwardAcceleration(amount / mass);
}

void CRPControlObject::AddForwardVelocity(float amount) {
    if (AcceptsAmount(0, amount)) velocity += amount * forward;
}

void CRPControlObject::AddForwardAcceleration(float amount) {
    if (AcceptsAmount(0, amount)) acceleration += amount * forward;
}

void CRPControlObject::ApplyUpForce(float amount) {
    if (!AcceptsAmount(1, amount)) return;
    AddUpAcceleration(amount / mass);
}

void CRPControlObject::AddUpVelocity(float amount) {
    if (AcceptsAmount(1, amount)) velocity += amount * up;
}

void CRPControlObject::AddUpAcceleration(float amount) {
    if (AcceptsAmount(1, amount)) acceleration += amount * up;
}

void CRPControlObject::ApplyRightForce(float amount) {
    if (!AcceptsAmount(2, amount)) return;
    AddRightAcceleration(amount / mass);
}

void CRPControlObject::AddRightVelocity(float amount) {
    // The axis is the bare cross product, not the normalised right field: when forward and up are
    // not perpendicular, the push shrinks with the sine of the angle between them.
    if (AcceptsAmount(2, amount)) velocity += amount * RightChannelAxis();
}

void CRPControlObject::AddRightAcceleration(float amount) {
    if (AcceptsAmount(2, amount)) acceleration += amount * RightChannelAxis();
}

void CRPControlObject::ApplyPitchTorque(float amount) {
    if (!AcceptsAmount(3, amount)) return;
    AddPitchAcceleration(amount / GetMomentOfInertia(right));
}

void CRPControlObject::AddPitchVelocity(float amount) {
    if (AcceptsAmount(3, amount)) angularVelocity += amount * right;
}

void CRPControlObject::AddPitchAcceleration(float amount) {
    if (AcceptsAmount(3, amount)) angularAcceleration += amount * right;
}

void CRPControlObject::ApplyRollTorque(float amount) {
    if (!AcceptsAmount(4, amount)) return;
    AddRollAcceleration(amount / GetMomentOfInertia(forward));
}

void CRPControlObject::AddRollVelocity(float amount) {
    if (AcceptsAmount(4, amount)) angularVelocity += amount * forward;
}

void CRPControlObject::AddRollAcceleration(float amount) {
    if (AcceptsAmount(4, amount)) angularAcceleration += amount * forward;
}

void CRPControlObject::ApplyYawTorque(float amount) {
    if (!AcceptsAmount(5, amount)) return;
    AddYawAcceleration(amount / GetMomentOfInertia(up));
}

void CRPControlObject::AddYawVelocity(float amount) {
    if (AcceptsAmount(5, amount)) angularVelocity += amount * up;
}

void CRPControlObject::AddYawAcceleration(float amount) {
    if (AcceptsAmount(5, amount)) angularAcceleration += amount * up;
}

void CRPControlObject::MoveForward(float amount) { SetPosition(position + amount * forward); }

void CRPControlObject::MoveUp(float amount) { SetPosition(position + amount * up); }

void CRPControlObject::MoveRight(float amount) { SetPosition(position + amount * RightChannelAxis()); }

void CRPControlObject::Pitch(float angle) {
    // Clearing the spin first keeps earlier angular motion from adding to this turn at the next
    // Update. Rotate reads the vector's components as angles about world x, y and z, so right (1,
    // 0, 0) and angle 0.5 make a turn of 0.5 about x.
    angularVelocity = Vector3(0.0f);
    angularAcceleration = Vector3(0.0f);
    Rotate(angle * right);
}

void CRPControlObject::Roll(float angle) {
    angularVelocity = Vector3(0.0f);
    angularAcceleration = Vector3(0.0f);
    Rotate(angle * forward);
}

void CRPControlObject::Yaw(float angle) {
    angularVelocity = Vector3(0.0f);
    angularAcceleration = Vector3(0.0f);
    Rotate(angle * up);
}

void CRPControlObject::TurnToward(Vector3 point) {
    Vector3 to = point - position;
    if (to.Length() <= 0.0005f) return;
    to.Normalize();
    if (to == forward) return;
    const float k = forward * to;
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN;
    // the turn is then skipped and the axes stay as they were.
    if (std::fabs(k) > 1.0f) return;
    const float angle = std::acos(k);
    // Facing (0, 1, 0) with the point toward (1, 0, 0), k is 0, the angle a quarter turn and the
    // axis (0, 0, -1), which carries forward onto the wanted direction.
    Vector3 axis = CrossProduct(forward, to);
    // Straight behind, forward x to vanishes and names no axis; a half turn
    // about up reaches the point without tilting the body.
    if (axis.Length() == 0.0f) axis = up;
    axis.Normalize();
    const Matrix4 rotation = Rotation3D(axis, angle);
    Vector3 newForward = rotation * forward;
    newForward.Normalize();
    Vector3 newUp = rotation * up;
    newUp.Normalize();
    SetAxes(newUp, newForward);
}
