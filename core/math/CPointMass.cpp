/*
 * Steps a body through time: Update turns the stored accelerations into velocities and the
 * velocities into motion, moving the body through Translate and SetPosition and turning it through
 * Rotate. Forces and torques only add to the stored accelerations, so they take effect at the next
 * Update, which leaves those sums standing for the caller to reset.
 */
#include "core/math/CPointMass.h"

CPointMass::CPointMass() {
    SetReferenceAxes(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
    SetAxes(referenceUp, referenceForward);
}

void CPointMass::Update(float dt) {
    ApplyControl(dt);
    Vector3 stepAcceleration = acceleration;
    if (!gravityOff) stepAcceleration += gravity;
    if (!flagA) stepAcceleration += extraAccelerationA;
    if (!flagB && flagD) stepAcceleration += extraAccelerationB;
    // Velocity changes before the move, so the move uses the new value: from rest, with dt 0.1 and
    // only gravity, velocity z becomes -98 and the body drops 9.8 in this same step.
    velocity = velocity + dt * stepAcceleration;
    Translate(dt * velocity);
    angularVelocity = angularVelocity + dt * angularAcceleration;
    Rotate(dt * angularVelocity);
}

void CPointMass::ApplyControl(float) {}

int32_t CPointMass::QueryControl(int32_t) { return 0; }

CPointMass& CPointMass::operator=(const CPointMass& other) {
    if (this == &other) return *this;
    mass = other.mass;
    radius = other.radius;
    position = other.position;
    // The direct assignment above keeps previousPosition. An override called here sees the new
    // mass, radius and position but still the old velocities.
    PositionChanged();
    velocity = other.velocity;
    acceleration = other.acceleration;
    angularVelocity = other.angularVelocity;
    angularAcceleration = other.angularAcceleration;
    word1 = 0;
    word2 = 0;
    word3 = 0;
    return *this;
}

float CPointMass::GetMomentOfInertia(Vector3) { return 0.4f * mass * radius * radius; }

void CPointMass::SetPosition(const Vector3& p) {
    previousPosition = position;
    position = p;
    PositionChanged();
}

void CPointMass::PositionChanged() {}

void CPointMass::SetPosition(float x, float y, float z) { SetPosition(Vector3(x, y, z)); }

void CPointMass::Translate(Vector3 v) { SetPosition(position + v); }

void CPointMass::SetAxes(const Vector3& newUp, const Vector3& newForward) {
    up = newUp;
    up.Normalize();
    forward = newForward;
    forward.Normalize();
    UpdateRight();
    ResetOrientationMatrix();
}

void CPointMass::SetReferenceAxes(Vector3 newUp, Vector3 newForward) {
    referenceUp = newUp.Normalize();
    referenceForward = newForward.Normalize();
    referenceRight = CrossProduct(referenceForward, referenceUp).Normalize();
}

void CPointMass::UpdateRight() { right = CrossProduct(forward, up).Normalize(); }

void CPointMass::ResetOrientationMatrix() { orientation = Identity3D(); }

void CPointMass::Rotate(Vector3 angles) {
    orientation.RotateX(angles.x);
    orientation.RotateY(angles.y);
    orientation.RotateZ(angles.z);
    up = orientation * up;
    up.Normalize();
    forward = orientation * forward;
    forward.Normalize();
    UpdateRight();
    // up and forward already carry the turn; a matrix left in place would turn them by it again at
    // the next call.
    ResetOrientationMatrix();
}

void CPointMass::ApplyForce(Vector3 f) { acceleration += f / mass; }

void CPointMass::ApplyTorque(Vector3 t) { angularAcceleration += t / GetMomentOfInertia(t); }

void CPointMass::ApplyForceAt(Vector3 r, Vector3 f) {
    if (f.Length() == 0.0f) return;
    if (r.Length() == 0.0f) {
        ApplyForce(f);
        return;
    }
    // With r (2, 0, 0) and f (3, 4, 0), the dot product 6 over 4 gives 1.5, so (3, 0, 0) pushes
    // the body and the moment (0, 0, 8) turns it.
    ApplyForce(((r * f) / r.LengthSquared()) * r);
    ApplyTorque(CrossProduct(r, f));
}
