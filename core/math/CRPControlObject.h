#pragma once

#include <cstdint>
#include <memory>

#include "core/math/CPointMass.h"

// A point mass with six control channels, each pushing the body along or
// about one of its own axes:
//   0 along forward, 1 along up, 2 along right (forward x up at the call),
//   3 about right (pitch), 4 about forward (roll), 5 about up (yaw).
// Each channel has a mode deciding which amounts its force, velocity and
// acceleration operations accept (see the CONTROL_ constants); a refused
// amount leaves the body unchanged. The move and turn operations ignore the
// modes.
class CRPControlObject : public CPointMass {
public:
    // Amounts of 0 or more only.
    static constexpr int32_t CONTROL_NON_NEGATIVE = 0;
    // Negative amounts only.
    static constexpr int32_t CONTROL_NEGATIVE = 1;
    // Every amount (also any mode value not listed here).
    static constexpr int32_t CONTROL_ANY = 2;
    // No amount.
    static constexpr int32_t CONTROL_NONE = 3;
    static constexpr int CHANNEL_COUNT = 6;

    CRPControlObject();
    CRPControlObject& operator=(const CRPControlObject&) = default;

    // A new default control object (null when it cannot be allocated).
    virtual std::unique_ptr<CRPControlObject> CreateControlObject();

    void SetForwardMode(int32_t mode) { modes_[0] = mode; }
    void SetUpMode(int32_t mode) { modes_[1] = mode; }
    void SetRightMode(int32_t mode) { modes_[2] = mode; }
    void SetPitchMode(int32_t mode) { modes_[3] = mode; }
    void SetRollMode(int32_t mode) { modes_[4] = mode; }
    void SetYawMode(int32_t mode) { modes_[5] = mode; }
    // The mode of channel 0 to 5; -1 for any other channel.
    int32_t GetControlMode(int channel) const;
    // True when the channel's mode accepts the amount.
    bool AcceptsAmount(int channel, float amount) const;

    // Along the axes: force (divided by the mass), velocity, acceleration.
    void ApplyForwardForce(float amount);
    void AddForwardVelocity(float amount);
    void AddForwardAcceleration(float amount);
    void ApplyUpForce(float amount);
    void AddUpVelocity(float amount);
    void AddUpAcceleration(float amount);
    void ApplyRightForce(float amount);
    void AddRightVelocity(float amount);
    void AddRightAcceleration(float amount);

    // About the axes: torque (divided by the moment of inertia), angular
    // velocity, angular acceleration.
    void ApplyPitchTorque(float amount);
    void AddPitchVelocity(float amount);
    void AddPitchAcceleration(float amount);
    void ApplyRollTorque(float amount);
    void AddRollVelocity(float amount);
    void AddRollAcceleration(float amount);
    void ApplyYawTorque(float amount);
    void AddYawVelocity(float amount);
    void AddYawAcceleration(float amount);

    // SetPosition(position + amount x axis).
    void MoveForward(float amount);
    void MoveUp(float amount);
    void MoveRight(float amount);
    // Stops all angular motion, then Rotate(angle x axis).
    void Pitch(float angle);
    void Roll(float angle);
    void Yaw(float angle);

    // Turns forward (and up with it) toward the point by the smallest
    // rotation. Nothing happens when the point is within 0.0005 of the
    // position or already straight ahead; a point straight behind is reached
    // by a half turn about up.
    void TurnToward(Vector3 point);

private:
    Vector3 RightChannelAxis() const { return CrossProduct(forward, up); }

    int32_t modes_[CHANNEL_COUNT] = {CONTROL_ANY, CONTROL_ANY, CONTROL_ANY, CONTROL_ANY, CONTROL_ANY, CONTROL_ANY};
};
