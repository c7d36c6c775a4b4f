#pragma once

#include <cstdint>

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

// The point-mass body at the root of every world object's class chain: mass,
// radius, position and previous position, velocity, acceleration, angular
// motion and an orientation given by three unit axes (up, forward and right =
// forward x up). z is up; gravity is (0, 0, -980) units per time unit
// squared.
//
// Virtual operations, in order: Update, ApplyControl, QueryControl, the state
// copy (operator=) and GetMomentOfInertia. World objects override Update with
// their own and keep their position, previous position and axes in the
// fields here.
class CPointMass {
public:
    CPointMass();
    virtual ~CPointMass() = default;
    CPointMass(const CPointMass&) = delete;

    // One semi-implicit Euler step over dt: ApplyControl(dt); the step's
    // acceleration is the stored acceleration plus gravity (unless gravity is
    // off), extra acceleration A (unless flag A) and extra acceleration B
    // (when flag B is clear and flag D set); velocity += dt x that; then
    // Translate(dt x velocity); angular velocity += dt x angular acceleration;
    // Rotate(dt x angular velocity). The stored acceleration holds only what
    // callers put there: gravity and the extras are applied afresh each step.
    virtual void Update(float dt);
    // Hook called first by Update, for a subclass to turn its control input
    // into forces. Empty here.
    virtual void ApplyControl(float dt);
    // Always 0 here.
    virtual int32_t QueryControl(int32_t query);
    // The state copy: mass, radius, position, velocity, acceleration, angular
    // velocity and angular acceleration; words 1 to 3 become 0. Gravity, the
    // axes, the orientation, the previous position and the flags stay.
    virtual CPointMass& operator=(const CPointMass& other);
    // 0.4 x mass x radius^2, a solid sphere; the axis is ignored.
    virtual float GetMomentOfInertia(Vector3 axis);

    void GetPosition(Vector3& out) const { out = position; }
    void GetUp(Vector3& out) const { out = up; }
    void GetForward(Vector3& out) const { out = forward; }
    void GetRight(Vector3& out) const { out = right; }
    const Vector3& GetPreviousPosition() const { return previousPosition; }
    const Vector3& GetVelocity() const { return velocity; }
    const Vector3& GetAcceleration() const { return acceleration; }
    const Vector3& GetAngularVelocity() const { return angularVelocity; }
    const Vector3& GetAngularAcceleration() const { return angularAcceleration; }
    const Vector3& GetReferenceUp() const { return referenceUp; }
    const Vector3& GetReferenceForward() const { return referenceForward; }
    const Vector3& GetReferenceRight() const { return referenceRight; }
    const Matrix4& GetOrientation() const { return orientation; }

    float GetMass() const { return mass; }
    float SetMass(float value) { return mass = value; }
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value; }

    void SetVelocity(Vector3 value) { velocity = value; }
    void SetAcceleration(Vector3 value) { acceleration = value; }
    void SetAngularVelocity(Vector3 value) { angularVelocity = value; }
    void SetAngularAcceleration(Vector3 value) { angularAcceleration = value; }
    void AddVelocity(Vector3 value) { velocity += value; }
    void AddAcceleration(Vector3 value) { acceleration += value; }
    void AddAngularVelocity(Vector3 value) { angularVelocity += value; }
    void AddAngularAcceleration(Vector3 value) { angularAcceleration += value; }
    void SetExtraAccelerationA(Vector3 value) { extraAccelerationA = value; }
    void SetExtraAccelerationB(Vector3 value) { extraAccelerationB = value; }

    int32_t GetWord1() const { return word1; }
    int32_t GetWord2() const { return word2; }
    int32_t GetWord3() const { return word3; }
    void SetWord2(int32_t value) { word2 = value; }
    void SetWord3(int32_t value) { word3 = value; }

    void SetGravityOff(bool on) { gravityOff = on; }
    bool GetGravityOff() const { return gravityOff; }
    void SetFlagA(bool on) { flagA = on; }
    bool GetFlagA() const { return flagA; }
    void SetFlagB(bool on) { flagB = on; }
    bool GetFlagB() const { return flagB; }
    void SetFlagC(bool on) { flagC = on; }
    void SetFlagD(bool on) { flagD = on; }
    bool GetFlagD() const { return flagD; }

    // previous position = position; position = p.
    void SetPosition(const Vector3& p);
    void SetPosition(float x, float y, float z);
    // SetPosition(position + v).
    void Translate(Vector3 v);
    // up and forward copied and normalised, right = forward x up normalised,
    // the orientation matrix back to identity.
    void SetAxes(const Vector3& newUp, const Vector3& newForward);
    // The reference axes likewise; reference right = reference forward x
    // reference up, normalised.
    void SetReferenceAxes(Vector3 newUp, Vector3 newForward);
    // right = forward x up, normalised.
    void UpdateRight();
    void ResetOrientationMatrix();
    // Turns up and forward by rotations about the world x, y and z axes (z
    // acting first), renormalises them and recomputes right. The orientation
    // matrix holds the rotation only during the call.
    void Rotate(Vector3 angles);
    // acceleration += f / mass.
    void ApplyForce(Vector3 f);
    // angular acceleration += t / GetMomentOfInertia(t).
    void ApplyTorque(Vector3 t);
    // A force f at offset r from the centre: its component along r moves the
    // body, the moment r x f turns it. f of length 0 does nothing.
    void ApplyForceAt(Vector3 r, Vector3 f);

protected:
    // Called after every change of the position. Empty here.
    virtual void PositionChanged();

    Vector3 gravity{0.0f, 0.0f, -980.0f};
    Vector3 extraAccelerationA;
    Vector3 extraAccelerationB;
    float mass = 1.0f;
    float radius = 1.0f;
    Vector3 position;
    Vector3 velocity;
    Vector3 acceleration;
    Vector3 angularVelocity;
    Vector3 angularAcceleration;
    Matrix4 orientation = Identity3D();
    Vector3 up{0.0f, 0.0f, 1.0f};
    Vector3 forward{0.0f, 1.0f, 0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
    Vector3 referenceUp{0.0f, 0.0f, 1.0f};
    Vector3 referenceForward{0.0f, 1.0f, 0.0f};
    Vector3 referenceRight{1.0f, 0.0f, 0.0f};
    Vector3 previousPosition;
    bool gravityOff = false;
    bool flagA = true;
    bool flagB = true;
    // Set by the actors; nothing reads it.
    bool flagC = false;
    bool flagD = false;
    int32_t word1 = 0;
    int32_t word2 = 0;
    int32_t word3 = 0;
};
