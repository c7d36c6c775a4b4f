#pragma once

#include <cstdint>
#include <memory>

#include "core/math/Vector3.h"
#include "platform/time/TestClock.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/PathWorlds.h"

class cActor;

namespace testsupport {

// A path world in play with walking figures: the character figure of type
// 22 ("6mm/6mm.nat") whose walk and run clips carry it forward 100 units a
// second, a test clock that frames move on, and a message queue.
class ActorWorld {
public:
    static constexpr int32_t CHARACTER_FIGURE = 22;
    static constexpr float WALK_SPEED = 100.0f;

    ActorWorld();
    ~ActorWorld();
    ActorWorld(const ActorWorld&) = delete;
    ActorWorld& operator=(const ActorWorld&) = delete;

    // An actor of the type spawned with the character figure at the point
    // and added to the registry; null (a test failure) when it cannot be.
    cActor* SpawnWalker(const Vector3& at, int32_t type = THING_TYPE_PLAYER_CHARACTER);
    // The same for an actor the test made.
    cActor* SpawnWalker(std::unique_ptr<cActor> actor, const Vector3& at, int32_t type);
    // One frame: the clock moves on by dt, the system time is stamped and the
    // world updates (its things, then its group).
    void Frame(float dt);
    // A move order (GAMEMESSAGE_MOVE_TO) from the game to the actor.
    void OrderMove(const cActor& actor, const Vector3& goal, int32_t runFlag = 0, int32_t target = -1);

    PathWorld path;
    figuretest::RecordingTextures textures;
    platform::ScopedTestClock clock{10000};
    MessageQueueScope messages;
};

}  // namespace testsupport
