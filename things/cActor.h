#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math/Vector3.h"
#include "things/cAnimatingThing.h"

class ByteReader;
class ByteWriter;
class CPath;
struct sGameMessage;

// An actor's part of a saved game (132 bytes, little-endian): the kind name
// (80 bytes, zero-terminated), thing type, thing id, the figure's model id,
// position and heading in degrees, its base texture variant and two overlay
// variants (-1 none), the ring colour packed as ARGB, the general value word
// and flag byte, and three unused bytes.
struct cActorSaveData {
    static constexpr uint32_t SIZE = 132;
    static constexpr size_t KIND_NAME_SIZE = 80;

    std::string kindName;
    int32_t thingType = 0;
    int32_t id = 0;
    int32_t modelId = 0;
    Vector3 position;
    float heading = 0.0f;
    int32_t baseVariant = 0;
    int32_t firstOverlay = -1;
    int32_t secondOverlay = -1;
    uint32_t ringColour = 0;
    float generalValue = 0.0f;
    uint8_t generalFlag = 0;

    // The record's 132 bytes; a kind name of 80 characters or more is cut to
    // 79 so that it ends inside its field.
    void Write(ByteWriter& out) const;
    // Reads 132 bytes; false (the record untouched) when fewer are left. The
    // kind name ends at its first zero byte and never runs past 79
    // characters.
    bool Read(ByteReader& in);
};

// The movable thing: an animating thing that walks to goals over planned
// paths, is pushed out of other things and kept out of walls and off steep
// steps, takes its game messages (move orders and the positions other
// machines report), saves itself, and every 3000 ms reports its position to
// the other machines of a network game. Rules actors derive from it.
//
// A move: a move order (GAMEMESSAGE_MOVE_TO) or RequestPath plans a path;
// every update the actor follows it (Traverse), each step validated against
// the level and the other things. An actor that stops making progress is
// stuck and plans again: at once in combat, otherwise on its turn of the
// planning scheduler; after 10 re-plans it gives up.
class cActor : public cAnimatingThing {
public:
    static constexpr float DEFAULT_STOP_RADIUS = 200.0f;
    static constexpr float ARRIVED_STOP_RADIUS = 60.0f;
    static constexpr float DEFAULT_ARRIVAL_RADIUS = 24.0f;
    static constexpr float START_BEST_DISTANCE = 10000.0f;
    static constexpr int8_t MAX_REPATHS = 10;
    // Milliseconds between the periodic checks (and network reports).
    static constexpr int32_t CHECK_INTERVAL = 3000;
    // The packet kind of a position report.
    static constexpr int32_t NETPACKET_ACTOR_STATE = 29;

    // Why the last validation refused a step.
    enum BlockReason : uint8_t {
        BLOCK_NONE = 0,
        // A steep step, or no ground under the step.
        BLOCK_STEEP = 1,
        // The level's walls, or things pushing back.
        BLOCK_WALLED = 2,
        // Another thing stands on the way.
        BLOCK_THINGS = 3,
    };

    cActor();
    // Release, then the animating thing's destruction.
    ~cActor() override;

    // The animation update, the actor's messages, the move driver, then the
    // validation of the step and, every 3000 ms, the network report.
    void Update(float dt) override;
    // Collision from the figure-type record, the actor's movement state at
    // the spawn point, then the animating thing's spawn; its result.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Frees the path and drains the actor's messages.
    void Release() override;
    // Hands every due message of the actor's address to HandleMessage.
    void ProcessMessages() override;
    bool LoadFile(cFileHandle* file, CWorld* owner) override;
    bool SaveFile(cFileHandle* file) override;
    // Frees the path, leaves the planning scheduler, walks no more.
    void StopMoving() override;
    // A move order (code 33) or a position another machine reported
    // (code 36); other codes are ignored.
    virtual void HandleMessage(const sGameMessage& message);
    // The arrival radius back to 24.
    virtual void ResetArrivalRadius();

    // Plans a path from the planning start to the goal (the thing the walk
    // leads to, -1 for none). False, without a path, for a dead actor, while
    // the front end runs, or when no path is found.
    bool RequestPath(const Vector3& goal, int32_t targetThingId, float radius);
    // One step toward a waypoint; true when it is reached.
    bool MoveTo(float x, float y, float z, bool precise, float radius);
    // One step of following the path (Actor::Traverse).
    void Traverse();
    // The per-frame move driver.
    void FollowPath(float dt);
    // The walk's goal and the last good position become the point (the party
    // placed at a start point).
    void SetStartPosition(const Vector3& point);
    // Where the next validation and planning start.
    Vector3 GetPlanningStart() const;
    // Drops every message of the actor's address unhandled, due or not.
    void ClearMessages();
    // The thing the walk leads to; 0 takes the rules actor's current target.
    void SetTargetId(int32_t id);
    bool PassedWaypoint(float x, float y, float z, float radius, bool noProgress) const;
    void FaceWaypoint(const Vector3& point);
    // Player characters, creatures, and everyone during combat.
    bool MaySkipWaypoints() const;
    // Whether waypoint n can be walked to straight from the planning start.
    bool CanSkipToWaypoint(int32_t n);
    // The heights differ by more than 24 and by at least 1.7 times the
    // horizontal distance.
    static bool IsSteepStep(const Vector3& a, const Vector3& b);
    // Whether a reported position lies in the current level: inside the
    // collision map's ground plan and the level's height bounds (either
    // check is skipped when the level has no such data).
    bool IsOnMap(const Vector3& point) const;
    // Writes the position report of a check frame (kind 29) into text; its
    // length.
    size_t FormatPositionReport(char* text, size_t size) const;

    // Where the actor is going: the requested goal, then the path's last
    // waypoint.
    Vector3 pathGoal;
    // Distance to pathGoal at which a walk without a path stops.
    float stopRadius = DEFAULT_STOP_RADIUS;
    // The path being followed (owned), null when none.
    std::unique_ptr<CPath> path;
    // System time of the next periodic check.
    int32_t nextCheckTime = 0;
    // The last position the validation accepted.
    Vector3 lastGoodPosition;
    int8_t repathCount = 0;
    // Waiting for its turn in the planning scheduler.
    uint8_t awaitingPlan = 0;
    int32_t schedulerSlot = -1;
    // 1 when the last validation pushed the actor out of things, else -1.
    int32_t bumped = -1;
    // The goal of the last RequestPath, for re-planning.
    Vector3 requestedGoal;
    uint8_t blockReason = BLOCK_NONE;
    // The planner found a turn of more than 100 degrees to the first
    // waypoint: the actor faces its way at once.
    uint8_t instantTurn = 0;
    // The next validation starts from the last good position.
    uint8_t planFromLastGood = 0;
    // Within this radius the last waypoint counts as reached.
    float arrivalRadius = DEFAULT_ARRIVAL_RADIUS;
    // Steps without progress toward the current waypoint.
    int32_t stallCount = 0;
    float bestDistance = START_BEST_DISTANCE;
    // The actor makes no progress: it plans again.
    uint8_t stuck = 0;
    // The thing the walk is meant to reach, -1 for none. (The rules actor's
    // own current target is a different field.)
    int32_t walkTargetId = -1;
    // This update is the periodic check.
    uint8_t checkFrame = 0;
    // Set and cleared by the game master while the actor stands in a
    // gathering marker; reported to the other machines.
    uint8_t inGatheringMarker = 0;
    // Set when the actor joined the party.
    uint8_t inParty = 0;

private:
    // The validation of the step the update made, from where it stood
    // after the move driver.
    void ValidateStep(const Vector3& moved);
    void ReportPosition();
    // The figure's heading brought into -180..180 by one correction.
    float GetFigureHeading() const;
    void SetFigureHeading(float degrees);
    void SetFigureTurnRate(float degreesPerSecond);
    void LeaveScheduler();
};
