/*
 * Tests CRPControlObject, which puts six control channels on top of CPointMass: forward, up,
 * right, pitch, roll and yaw, numbered 0 to 5. Force, torque, velocity and acceleration calls
 * first pass the channel's mode, which may refuse an amount by its sign, and then change the
 * linear or angular state along the body's own axis. Moves and turns bypass the modes and change
 * the position or the axes at once. Tables of member-function pointers let one test drive many
 * operations, with Read and SetMode mapping a row to the matching getter or setter.
 */
#include "core/math/CRPControlObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/core/math/MathExpect.h"
#include "tests/core/math/PointMassProbe.h"

namespace {

// Names the state that an operation is expected to change, so that a table row can pick its getter
// through Read.
enum class Quantity { VELOCITY, ACCELERATION, ANGULAR_VELOCITY, ANGULAR_ACCELERATION };

// The channel is the one whose mode guards the operation; the member pointer is called on a body
// with .* and the amount.
struct ChannelOperationCase {
    const char* name;
    int channel;
    void (CRPControlObject::*operation)(float);
    Quantity quantity;
    // The change for an amount of 2 on a body of mass 2 and radius 1
    // (moment of inertia 0.8) facing y with z up and x right.
    Vector3 expected;
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added Quantity. The return after it gives a defined result for a value outside the
// enumerators.
Vector3 Read(const CRPControlObject& body, Quantity quantity) {
    switch (quantity) {
    case Quantity::VELOCITY:
        return body.GetVelocity();
    case Quantity::ACCELERATION:
        return body.GetAcceleration();
    case Quantity::ANGULAR_VELOCITY:
        return body.GetAngularVelocity();
    case Quantity::ANGULAR_ACCELERATION:
        return body.GetAngularAcceleration();
    }
    return Vector3(0.0f);
}

// The numbers match the channel arguments of GetControlMode and AcceptsAmount. Anything outside 0
// to 4 lands on yaw, so a bad channel number is not reported here.
void SetMode(CRPControlObject& body, int channel, int32_t mode) {
    switch (channel) {
    case 0:
        body.SetForwardMode(mode);
        break;
    case 1:
        body.SetUpMode(mode);
        break;
    case 2:
        body.SetRightMode(mode);
        break;
    case 3:
        body.SetPitchMode(mode);
        break;
    case 4:
        body.SetRollMode(mode);
        break;
    default:
        body.SetYawMode(mode);
        break;
    }
}

// Forces are divided by the mass, 2 / 2 = 1, and torques by the moment of inertia, 2 / 0.8 = 2.5;
// velocity and acceleration changes go in as given. Pitch turns about right (x), roll about
// forward (y) and yaw about up (z).
const ChannelOperationCase CHANNEL_OPERATIONS[] = {
    {"forward force", 0, &CRPControlObject::ApplyForwardForce, Quantity::ACCELERATION, Vector3(0.0f, 1.0f, 0.0f)},
    {"forward velocity", 0, &CRPControlObject::AddForwardVelocity, Quantity::VELOCITY, Vector3(0.0f, 2.0f, 0.0f)},
    {"forward acceleration", 0, &CRPControlObject::AddForwardAcceleration, Quantity::ACCELERATION,
     Vector3(0.0f, 2.0f, 0.0f)},
    {"up force", 1, &CRPControlObject::ApplyUpForce, Quantity::ACCELERATION, Vector3(0.0f, 0.0f, 1.0f)},
    {"up velocity", 1, &CRPControlObject::AddUpVelocity, Quantity::VELOCITY, Vector3(0.0f, 0.0f, 2.0f)},
    {"up acceleration", 1, &CRPControlObject::AddUpAcceleration, Quantity::ACCELERATION, Vector3(0.0f, 0.0f, 2.0f)},
    {"right force", 2, &CRPControlObject::ApplyRightForce, Quantity::ACCELERATION, Vector3(1.0f, 0.0f, 0.0f)},
    {"right velocity", 2, &CRPControlObject::AddRightVelocity, Quantity::VELOCITY, Vector3(2.0f, 0.0f, 0.0f)},
    {"right acceleration", 2, &CRPControlObject::AddRightAcceleration, Quantity::ACCELERATION,
     Vector3(2.0f, 0.0f, 0.0f)},
    {"pitch torque", 3, &CRPControlObject::ApplyPitchTorque, Quantity::ANGULAR_ACCELERATION,
     Vector3(2.5f, 0.0f, 0.0f)},
    {"pitch velocity", 3, &CRPControlObject::AddPitchVelocity, Quantity::ANGULAR_VELOCITY, Vector3(2.0f, 0.0f, 0.0f)},
    {"pitch acceleration", 3, &CRPControlObject::AddPitchAcceleration, Quantity::ANGULAR_ACCELERATION,
     Vector3(2.0f, 0.0f, 0.0f)},
    {"roll torque", 4, &CRPControlObject::ApplyRollTorque, Quantity::ANGULAR_ACCELERATION,
     Vector3(0.0f, 2.5f, 0.0f)},
    {"roll velocity", 4, &CRPControlObject::AddRollVelocity, Quantity::ANGULAR_VELOCITY, Vector3(0.0f, 2.0f, 0.0f)},
    {"roll acceleration", 4, &CRPControlObject::AddRollAcceleration, Quantity::ANGULAR_ACCELERATION,
     Vector3(0.0f, 2.0f, 0.0f)},
    {"yaw torque", 5, &CRPControlObject::ApplyYawTorque, Quantity::ANGULAR_ACCELERATION, Vector3(0.0f, 0.0f, 2.5f)},
    {"yaw velocity", 5, &CRPControlObject::AddYawVelocity, Quantity::ANGULAR_VELOCITY, Vector3(0.0f, 0.0f, 2.0f)},
    {"yaw acceleration", 5, &CRPControlObject::AddYawAcceleration, Quantity::ANGULAR_ACCELERATION,
     Vector3(0.0f, 0.0f, 2.0f)},
};

// Three bodies per row: one with default modes, one whose own channel refuses and one whose
// neighbouring channel refuses. The second must stay at exactly zero, while the other two must
// show the expected change.
TEST(CRPControlObjectTest, EachOperationActsOnItsChannelsAxisUnlessItsModeRefuses) {
    for (const ChannelOperationCase& c : CHANNEL_OPERATIONS) {
        SCOPED_TRACE(c.name);
        CRPControlObject body;
        body.SetMass(2.0f);
        (body.*c.operation)(2.0f);
        mathexpect::ExpectNear(Read(body, c.quantity), c.expected);

        CRPControlObject refusing;
        refusing.SetMass(2.0f);
        SetMode(refusing, c.channel, CRPControlObject::CONTROL_NONE);
        (refusing.*c.operation)(2.0f);
        EXPECT_EQ(Read(refusing, c.quantity), Vector3(0.0f));

        // Only the named channel's mode counts.
        CRPControlObject otherRefusing;
        otherRefusing.SetMass(2.0f);
        // The remainder wraps the last channel round to 0, so the mode set here belongs to a valid
        // channel other than the operation's own.
        SetMode(otherRefusing, (c.channel + 1) % CRPControlObject::CHANNEL_COUNT, CRPControlObject::CONTROL_NONE);
        (otherRefusing.*c.operation)(2.0f);
        mathexpect::ExpectNear(Read(otherRefusing, c.quantity), c.expected);
    }
}

struct ModeCase {
    int32_t mode;
    float amount;
    bool accepted;
};

// Mode 0 takes zero and above, mode 1 only strictly negative amounts, mode 2 either sign and mode
// 3 nothing, not even zero. Numbers outside 0 to 3, here 7 and -4, do not block the amount.
TEST(CRPControlObjectTest, ModesAcceptAmountsBySign) {
    const ModeCase cases[] = {
        {0, -1.0f, false}, {0, 0.0f, true},  {0, 3.0f, true},  {1, -1.0f, true},  {1, 0.0f, false},
        {1, 2.0f, false},  {2, -1.0f, true}, {2, 0.0f, true},  {3, -1.0f, false}, {3, 0.0f, false},
        {3, 1.0f, false},  {7, -1.0f, true}, {-4, 1.0f, true},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " amount " << c.amount);
        CRPControlObject body;
        body.SetForwardMode(c.mode);
        EXPECT_EQ(body.AcceptsAmount(0, c.amount), c.accepted);
        body.AddForwardVelocity(c.amount);
        // For an amount of 0 the velocity is zero whether it was accepted or not, so those rows
        // rest on the AcceptsAmount check alone.
        EXPECT_EQ(body.GetVelocity(), c.accepted ? Vector3(0.0f, c.amount, 0.0f) : Vector3(0.0f));
    }
}

TEST(CRPControlObjectTest, AllChannelsStartAcceptingEverything) {
    const CRPControlObject body;
    for (int channel = 0; channel < CRPControlObject::CHANNEL_COUNT; ++channel) {
        EXPECT_EQ(body.GetControlMode(channel), CRPControlObject::CONTROL_ANY);
    }
    // On either side of the valid range the answer is -1, which is none of the modes 0 to 3.
    EXPECT_EQ(body.GetControlMode(6), -1);
    EXPECT_EQ(body.GetControlMode(-1), -1);
}

TEST(CRPControlObjectTest, RightChannelTakesForwardCrossUpAtTheCall) {
    CRPControlObject body;
    // Forward tilted 45 degrees toward up: the stored right is normalised,
    // the channel's axis forward x up is not.
    body.SetAxes(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 1.0f));
    mathexpect::ExpectNear(RightOf(body), Vector3(1.0f, 0.0f, 0.0f));
    body.AddRightVelocity(1.0f);
    // The length of forward x up is the sine of the 45 degrees between them, sqrt(0.5) or about
    // 0.707, so an amount of 1 adds less than 1 to the velocity.
    mathexpect::ExpectNear(body.GetVelocity(), Vector3(std::sqrt(0.5f), 0.0f, 0.0f));
}

// With each channel set to refuse, the moves still add 5 along y, -2 along z and 3 along x.
TEST(CRPControlObjectTest, MovesIgnoreTheModes) {
    CRPControlObject body;
    for (int channel = 0; channel < CRPControlObject::CHANNEL_COUNT; ++channel) {
        SetMode(body, channel, CRPControlObject::CONTROL_NONE);
    }
    body.MoveForward(5.0f);
    body.MoveUp(-2.0f);
    body.MoveRight(3.0f);
    EXPECT_EQ(PositionOf(body), Vector3(3.0f, 5.0f, -2.0f));
    // Each move saves the position it starts from, so the last one, MoveRight, is the one not yet
    // seen in the previous position.
    EXPECT_EQ(body.GetPreviousPosition(), Vector3(0.0f, 5.0f, -2.0f));
}

// The axes expected after a quarter turn. Right is not listed, since it follows from these two as
// forward x up.
struct TurnCase {
    const char* name;
    void (CRPControlObject::*turn)(float);
    Vector3 up;
    Vector3 forward;
};

// A quarter pitch lifts forward from y to z, a roll leans up from z to x, and a yaw swings forward
// from y to -x.
TEST(CRPControlObjectTest, TurnsIgnoreTheModesAndStopAngularMotion) {
    const TurnCase cases[] = {
        {"pitch", &CRPControlObject::Pitch, Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)},
        {"roll", &CRPControlObject::Roll, Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)},
        {"yaw", &CRPControlObject::Yaw, Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f)},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRPControlObject body;
        // Non-zero to start with, so that the zeros checked after the turn show that it stopped
        // the spin.
        body.SetAngularVelocity(Vector3(1.0f, 2.0f, 3.0f));
        body.SetAngularAcceleration(Vector3(4.0f, 5.0f, 6.0f));
        for (int channel = 0; channel < CRPControlObject::CHANNEL_COUNT; ++channel) {
            SetMode(body, channel, CRPControlObject::CONTROL_NONE);
        }
        (body.*c.turn)(HALF_PI);
        mathexpect::ExpectNear(UpOf(body), c.up);
        mathexpect::ExpectNear(ForwardOf(body), c.forward);
        mathexpect::ExpectNear(RightOf(body), CrossProduct(c.forward, c.up));
        EXPECT_EQ(body.GetAngularVelocity(), Vector3(0.0f));
        EXPECT_EQ(body.GetAngularAcceleration(), Vector3(0.0f));
    }
}

// The point is in the same coordinates as the body's position; up and forward are the axes
// expected after the turn.
struct TurnTowardCase {
    const char* name;
    Vector3 point;
    Vector3 up;
    Vector3 forward;
};

// The turn depends on the offset from the body to the point. For (1, 11, 10) that is (0, 10, 10),
// 45 degrees above forward, so forward becomes (0, 0.707, 0.707) and up tilts by the same angle to
// (0, -0.707, 0.707). A zero offset has no direction, and one as short as 0.0003 also leaves the
// axes alone. Straight behind, forward x offset is zero and names no axis to turn about, so the
// half turn goes about up.
TEST(CRPControlObjectTest, TurnTowardTurnsForwardOntoThePoint) {
    const float diagonal = std::sqrt(0.5f);
    // The body stands at (1, 1, 0) facing y with z up.
    const TurnTowardCase cases[] = {
        {"own position", Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f)},
        {"within the dead zone", Vector3(1.0003f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f)},
        {"straight ahead", Vector3(1.0f, 9.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f)},
        {"to the right", Vector3(11.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 0.0f)},
        {"above: up tilts along", Vector3(1.0f, 11.0f, 10.0f), Vector3(0.0f, -diagonal, diagonal),
         Vector3(0.0f, diagonal, diagonal)},
        {"straight behind: half turn about up", Vector3(1.0f, -4.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f),
         Vector3(0.0f, -1.0f, 0.0f)},
    };
    for (const TurnTowardCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRPControlObject body;
        body.SetPosition(Vector3(1.0f, 1.0f, 0.0f));
        body.TurnToward(c.point);
        mathexpect::ExpectNear(UpOf(body), c.up);
        mathexpect::ExpectNear(ForwardOf(body), c.forward);
        mathexpect::ExpectNear(RightOf(body), CrossProduct(c.forward, c.up));
        // As with Rotate, the turn shows in the axes and not in the orientation matrix.
        EXPECT_EQ(body.GetOrientation(), Identity3D());
    }
}

// CreateControlObject is a factory, not a clone: the refusing mode and the position of the body it
// is called on do not carry over. The returned unique_ptr gives ownership to the caller.
TEST(CRPControlObjectTest, CreateControlObjectMakesAFreshDefaultBody) {
    CRPControlObject body;
    body.SetForwardMode(CRPControlObject::CONTROL_NONE);
    body.SetPosition(Vector3(5.0f));
    const std::unique_ptr<CRPControlObject> created = body.CreateControlObject();
    // ASSERT ends the test here on null, because the lines below dereference the pointer.
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created.get(), &body);
    EXPECT_EQ(created->GetControlMode(0), CRPControlObject::CONTROL_ANY);
    EXPECT_EQ(PositionOf(*created), Vector3(0.0f));
    EXPECT_EQ(created->GetMass(), 1.0f);
}

// Assigning through CPointMass& brings the position over, while channel 1 still accepts anything
// although the source has CONTROL_NEGATIVE there. The target also goes on facing y, although the
// source had yawed to -x.
TEST(CRPControlObjectTest, StateCopyThroughTheBaseKeepsFacingAndModes) {
    CRPControlObject source;
    source.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    source.Yaw(HALF_PI);
    source.SetUpMode(CRPControlObject::CONTROL_NEGATIVE);
    CRPControlObject target;
    CPointMass& asBase = target;
    asBase = source;
    EXPECT_EQ(PositionOf(target), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ForwardOf(target), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(target.GetControlMode(1), CRPControlObject::CONTROL_ANY);
}

}  // namespace
