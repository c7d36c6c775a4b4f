/*
 * Pins down CPointMass as a small rigid-body integrator: stored acceleration feeds velocity,
 * velocity feeds position, and the angular pair follows the same order to turn the axes. Tests set
 * state through setters, forces or a control hook, usually step with Update, and read back through
 * getters or the UpOf, ForwardOf, RightOf and PositionOf helpers. Results that come out exact in
 * float are compared with EXPECT_EQ; those that pass through sines or inexact divisions go through
 * mathexpect::ExpectNear.
 */
#include "core/math/CPointMass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/core/math/MathExpect.h"
#include "tests/core/math/PointMassProbe.h"

namespace {

// These defaults carry the tests below: mass and radius 1, gravity on, and right equal to forward
// x up, here y x z = x.
TEST(CPointMassTest, StartsAsAUnitBodyFacingYWithZUp) {
    const CPointMass body;
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetRadius(), 1.0f);
    EXPECT_EQ(UpOf(body), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ForwardOf(body), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(RightOf(body), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetReferenceRight(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetOrientation(), Identity3D());
    EXPECT_EQ(PositionOf(body), Vector3(0.0f));
    EXPECT_EQ(body.GetPreviousPosition(), Vector3(0.0f));
    EXPECT_FALSE(body.GetGravityOff());
    EXPECT_TRUE(body.GetFlagA());
    EXPECT_TRUE(body.GetFlagB());
    EXPECT_FALSE(body.GetFlagD());
}

// Gravity is 980 along -z. With dt 0.5 the velocity first becomes -980 x 0.5 = -490, then the
// position moves by -490 x 0.5 = -245. Moving with the old velocity would leave the body at 0.
TEST(CPointMassTest, ANewBodyFallsIntegratingVelocityFirst) {
    CPointMass body;
    body.Update(0.5f);
    EXPECT_EQ(body.GetVelocity(), Vector3(0.0f, 0.0f, -490.0f));
    EXPECT_EQ(PositionOf(body), Vector3(0.0f, 0.0f, -245.0f));
    EXPECT_EQ(body.GetPreviousPosition(), Vector3(0.0f));
}

// Two steps of 1 give velocities -980 and -1960, hence positions -980 and -980 - 1960 = -2940.
// Were gravity added to the stored acceleration, the second step would pull with 1960 and end at a
// velocity of -2940.
TEST(CPointMassTest, GravityDoesNotPileUpInTheStoredAcceleration) {
    CPointMass body;
    body.Update(1.0f);
    body.Update(1.0f);
    EXPECT_EQ(body.GetVelocity(), Vector3(0.0f, 0.0f, -1960.0f));
    EXPECT_EQ(PositionOf(body), Vector3(0.0f, 0.0f, -2940.0f));
    // The previous position is where the last step began, not where the body first stood.
    EXPECT_EQ(body.GetPreviousPosition(), Vector3(0.0f, 0.0f, -980.0f));
    EXPECT_EQ(body.GetAcceleration(), Vector3(0.0f));
}

// Update does not clear what SetAcceleration stored: velocity goes 2, 4 and position 2, 2 + 4 = 6.
// If a step used the value up, the end would be velocity 2 and position 4. A caller that wants a
// single push has to reset the acceleration itself.
TEST(CPointMassTest, StoredAccelerationPersistsAcrossSteps) {
    CPointMass body;
    body.SetGravityOff(true);
    body.SetAcceleration(Vector3(2.0f, 0.0f, 0.0f));
    body.Update(1.0f);
    body.Update(1.0f);
    EXPECT_EQ(body.GetVelocity(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(PositionOf(body), Vector3(6.0f, 0.0f, 0.0f));
}

TEST(CPointMassTest, WithoutGravityOrForcesNothingMoves) {
    CPointMass body;
    body.SetGravityOff(true);
    body.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    body.Update(0.25f);
    EXPECT_EQ(PositionOf(body), Vector3(1.0f, 2.0f, 3.0f));
    // Even a step without motion records the previous position, so it ends equal to the current
    // one and not at the origin.
    EXPECT_EQ(body.GetPreviousPosition(), PositionOf(body));
    EXPECT_EQ(body.GetVelocity(), Vector3(0.0f));
}

// One setting of the three flags, with the velocity a resting body has after one step of 1. That
// velocity equals the sum of the extra accelerations let through.
struct ExtraCase {
    bool flagA;
    bool flagB;
    bool flagD;
    Vector3 expectedVelocity;
};

// Extra acceleration A counts while flag A is false. B needs flag B false and flag D true
// together: {true, false, false} and {true, true, true} both give zero, {true, false, true} gives
// y. The two vectors lie along different axes, so the {false, false, true} row shows both at once
// as (1, 1, 0).
TEST(CPointMassTest, ExtraAccelerationsFollowTheirFlags) {
    const ExtraCase cases[] = {
        {true, true, false, Vector3(0.0f, 0.0f, 0.0f)},  {false, true, false, Vector3(1.0f, 0.0f, 0.0f)},
        {true, false, false, Vector3(0.0f, 0.0f, 0.0f)}, {true, false, true, Vector3(0.0f, 1.0f, 0.0f)},
        {true, true, true, Vector3(0.0f, 0.0f, 0.0f)},   {false, false, true, Vector3(1.0f, 1.0f, 0.0f)},
    };
    for (const ExtraCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.flagA << " B " << c.flagB << " D " << c.flagD);
        CPointMass body;
        body.SetGravityOff(true);
        body.SetExtraAccelerationA(Vector3(1.0f, 0.0f, 0.0f));
        body.SetExtraAccelerationB(Vector3(0.0f, 1.0f, 0.0f));
        body.SetFlagA(c.flagA);
        body.SetFlagB(c.flagB);
        body.SetFlagD(c.flagD);
        body.Update(1.0f);
        EXPECT_EQ(body.GetVelocity(), c.expectedVelocity);
    }
}

// A force and the offset from the centre at which it acts, with the linear and angular
// accelerations it must leave on a body that had none.
struct ForceAtCase {
    const char* name;
    Vector3 offset;
    Vector3 force;
    Vector3 expectedAcceleration;
    Vector3 expectedAngularAcceleration;
};

// The part of the force along the offset is divided by the mass, and offset x force by the moment
// of inertia. In the oblique row the part along y is (0, 1, 0), giving 1 / 2 = 0.5, and (0, 2, 0)
// x (1, 1, 0) = (0, 0, -2) gives -2 / 0.2 = -10. A zero offset has no direction to split along, so
// the whole force pushes: 6 / 2 = 3.
TEST(CPointMassTest, ForceAtAnOffsetSplitsIntoPushAndTurn) {
    // Mass 2 and radius 0.5: moment of inertia 0.4 x 2 x 0.25 = 0.2.
    const ForceAtCase cases[] = {
        {"parallel only pushes", Vector3(2.0f, 0.0f, 0.0f), Vector3(4.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f),
         Vector3(0.0f)},
        {"perpendicular only turns", Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f),
         Vector3(0.0f, 0.0f, 15.0f)},
        {"oblique does both", Vector3(0.0f, 2.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 0.5f, 0.0f),
         Vector3(0.0f, 0.0f, -10.0f)},
        {"zero force does nothing", Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f), Vector3(0.0f), Vector3(0.0f)},
        {"at the centre pushes", Vector3(0.0f), Vector3(0.0f, 0.0f, 6.0f), Vector3(0.0f, 0.0f, 3.0f), Vector3(0.0f)},
    };
    for (const ForceAtCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPointMass body;
        body.SetMass(2.0f);
        body.SetRadius(0.5f);
        body.ApplyForceAt(c.offset, c.force);
        mathexpect::ExpectNear(body.GetAcceleration(), c.expectedAcceleration);
        mathexpect::ExpectNear(body.GetAngularAcceleration(), c.expectedAngularAcceleration);
    }
}

// Solid sphere: 0.4 x mass x radius squared = 0.4 x 5 x 4 = 8. The second axis is neither of unit
// length nor parallel to the first, and the result stays 8.
TEST(CPointMassTest, MomentOfInertiaIsASolidSphereIgnoringTheAxis) {
    CPointMass body;
    // SetMass returns the new mass, not the 1 it replaces.
    EXPECT_EQ(body.SetMass(5.0f), 5.0f);
    body.SetRadius(2.0f);
    EXPECT_FLOAT_EQ(body.GetMomentOfInertia(Vector3(1.0f, 0.0f, 0.0f)), 8.0f);
    EXPECT_FLOAT_EQ(body.GetMomentOfInertia(Vector3(0.0f, 7.0f, 3.0f)), 8.0f);
}

// Angles in radians about x, y and z, and what the starting axes, up z, forward y and right x,
// must become.
struct RotateCase {
    const char* name;
    Vector3 angles;
    Vector3 up;
    Vector3 forward;
    Vector3 right;
};

// A positive angle turns counterclockwise seen from the tip of its axis: a quarter yaw takes
// forward from y to -x and right from x to y.
TEST(CPointMassTest, RotateTurnsTheAxesZFirst) {
    const RotateCase cases[] = {
        {"yaw a quarter", Vector3(0.0f, 0.0f, HALF_PI), Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f),
         Vector3(0.0f, 1.0f, 0.0f)},
        {"pitch a quarter", Vector3(HALF_PI, 0.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f),
         Vector3(1.0f, 0.0f, 0.0f)},
        // z first: forward goes to -x, which x then leaves alone; up goes
        // from z to -y. Acting x first would leave forward on +z.
        {"z then x", Vector3(HALF_PI, 0.0f, HALF_PI), Vector3(0.0f, -1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
         Vector3(0.0f, 0.0f, 1.0f)},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPointMass body;
        body.Rotate(c.angles);
        mathexpect::ExpectNear(UpOf(body), c.up);
        mathexpect::ExpectNear(ForwardOf(body), c.forward);
        mathexpect::ExpectNear(RightOf(body), c.right);
        // Rotate turns the three axis vectors but leaves this matrix at identity, so code that
        // needs the facing has to read the axes.
        EXPECT_EQ(body.GetOrientation(), Identity3D());
    }
}

TEST(CPointMassTest, AngularMotionIntegratesVelocityFirst) {
    CPointMass body;
    body.SetGravityOff(true);
    body.SetAngularAcceleration(Vector3(0.0f, 0.0f, HALF_PI / 2.0f));
    body.Update(1.0f);
    mathexpect::ExpectNear(body.GetAngularVelocity(), Vector3(0.0f, 0.0f, HALF_PI / 2.0f));
    // The turn uses the velocity just updated: an eighth of a turn already.
    const float diagonal = std::sqrt(0.5f);
    mathexpect::ExpectNear(ForwardOf(body), Vector3(-diagonal, diagonal, 0.0f));

    // Two steps of an eighth of a turn add up to a quarter, taking forward from y to -x. Any
    // damping of the angular velocity would stop it short.
    CPointMass spinning;
    spinning.SetGravityOff(true);
    spinning.SetAngularVelocity(Vector3(0.0f, 0.0f, HALF_PI / 2.0f));
    spinning.Update(1.0f);
    spinning.Update(1.0f);
    mathexpect::ExpectNear(ForwardOf(spinning), Vector3(-1.0f, 0.0f, 0.0f));
    mathexpect::ExpectNear(UpOf(spinning), Vector3(0.0f, 0.0f, 1.0f));
}

// Lengths 2 and 3 are scaled to 1, and right follows as forward x up: x x z = -y. The reference
// axes keep the same rule: -y x z = -x.
TEST(CPointMassTest, SetAxesNormalisesAndRecomputesRight) {
    CPointMass body;
    body.SetAxes(Vector3(0.0f, 0.0f, 2.0f), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(UpOf(body), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ForwardOf(body), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(RightOf(body), Vector3(0.0f, -1.0f, 0.0f));
    body.SetReferenceAxes(Vector3(0.0f, 0.0f, 4.0f), Vector3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(body.GetReferenceForward(), Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(body.GetReferenceRight(), Vector3(-1.0f, 0.0f, 0.0f));
}

// Translate saves the position it starts from, so (1, 2, 3) becomes the previous position.
TEST(CPointMassTest, SetPositionAndTranslateKeepThePreviousPosition) {
    CPointMass body;
    body.SetPosition(1.0f, 2.0f, 3.0f);
    body.Translate(Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(PositionOf(body), Vector3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(body.GetPreviousPosition(), Vector3(1.0f, 2.0f, 3.0f));
}

// The source's mass, radius, position and motion all differ from the defaults and from the
// target's values, so a member that the assignment skipped would show.
TEST(CPointMassTest, StateCopyTakesMotionButKeepsFacingAndClearsWords) {
    CPointMass source;
    source.SetMass(3.0f);
    source.SetRadius(2.0f);
    source.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    source.SetVelocity(Vector3(4.0f, 0.0f, 0.0f));
    source.SetAcceleration(Vector3(0.0f, 5.0f, 0.0f));
    source.SetAngularVelocity(Vector3(0.0f, 0.0f, 6.0f));
    source.SetAngularAcceleration(Vector3(7.0f, 0.0f, 0.0f));
    source.Rotate(Vector3(0.0f, 0.0f, HALF_PI));
    source.SetGravityOff(true);

    CPointMass target;
    target.SetPosition(Vector3(9.0f, 9.0f, 9.0f));
    // Non-zero beforehand, so that the zeros expected for these two words show the assignment
    // clearing them.
    target.SetWord2(11);
    target.SetWord3(12);
    CPointMass& asBase = target;
    asBase = source;

    EXPECT_EQ(target.GetMass(), 3.0f);
    EXPECT_EQ(target.GetRadius(), 2.0f);
    EXPECT_EQ(PositionOf(target), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(target.GetVelocity(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(target.GetAcceleration(), Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(target.GetAngularVelocity(), Vector3(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(target.GetAngularAcceleration(), Vector3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(target.GetWord1(), 0);
    EXPECT_EQ(target.GetWord2(), 0);
    EXPECT_EQ(target.GetWord3(), 0);
    // The source was yawed to face -x, yet the target still faces y.
    EXPECT_EQ(ForwardOf(target), Vector3(0.0f, 1.0f, 0.0f));
    // The assignment does not file the overwritten (9, 9, 9) as the previous position.
    EXPECT_EQ(target.GetPreviousPosition(), Vector3(0.0f));
    EXPECT_FALSE(target.GetGravityOff());
}

// A body whose control hook pushes it along x at every step.
class PushedBody : public CPointMass {
public:
    // Update passes in its own step length; lastDt keeps it so that a test can read it afterwards.
    void ApplyControl(float dt) override {
        lastDt = dt;
        SetAcceleration(Vector3(10.0f, 0.0f, 0.0f));
    }
    float lastDt = 0.0f;
};

// Stepping through a CPointMass reference shows that Update reaches the override. The velocity 10
// x 0.5 = 5 appears within the same step, which needs the hook to run before the integration; run
// after it, the velocity would still be 0.
TEST(CPointMassTest, UpdateCallsTheControlHookFirst) {
    PushedBody body;
    body.SetGravityOff(true);
    CPointMass& asBase = body;
    asBase.Update(0.5f);
    EXPECT_EQ(body.lastDt, 0.5f);
    EXPECT_EQ(body.GetVelocity(), Vector3(5.0f, 0.0f, 0.0f));
    // PushedBody does not override QueryControl, and the inherited one answers 0.
    EXPECT_EQ(asBase.QueryControl(7), 0);
}

}  // namespace
