/*
 * Sets up a small world in play for tests of walking actors. The constructor writes one figure and
 * a bank of four clips to disk, SpawnWalker puts actors of that figure into the world's actor
 * list, OrderMove posts them a move message, and Frame advances clock and world together. The
 * clock, the stamped system time and the message queue are shared by everything in the world.
 */
#include "tests/support/ActorWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "things/cActor.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace testsupport {

namespace {

// A clip of one second whose root starts at the figure's origin and moves
// dy along the figure's y axis.
forge::NatAnimationDesc RootClip(float dy) {
    forge::NatAnimationDesc clip = figuretest::MovingClip(1000.0f, 0.0f, dy);
    // Zeroing component 0 of each key drops any x offset MovingClip gave the root, so the clip
    // does not shift the figure sideways.
    for (forge::NatKeyDesc& key : clip.rootTrack.keys) key.translation[0] = 0.0f;
    return clip;
}

}  // namespace

ActorWorld::ActorWorld() {
    path.State().gameMode = GAME_MODE_PLAY;
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    // The clips carry the figure along its local -y, which its heading turns
    // into its forward direction; standing still moves nothing.
    const std::vector<uint8_t> walk = forge::WriteNabClip(RootClip(-WALK_SPEED));
    const std::vector<uint8_t> stand = forge::WriteNabClip(RootClip(0.0f));
    // Run shares the walk clip and ready shares the idle one, so a running actor covers the same
    // 100 units a second as a walking one.
    EXPECT_TRUE(forge::WriteFile("Data/Anims/6mm/6mm.cnb",
                                 forge::WriteAnimBank({{"6mmidle.nab", stand}, {"6mmwalk.nab", walk},
                                                       {"6mmrun.nab", walk}, {"6mmready.nab", stand}})));
    StampSystemTime();
}

// The destructor body runs before the members are destroyed, so the actors go while the world,
// clock and queue still exist.
ActorWorld::~ActorWorld() { path.World().GetActorList().Clear(); }

cActor* ActorWorld::SpawnWalker(const Vector3& at, int32_t type) {
    return SpawnWalker(std::make_unique<cActor>(), at, type);
}

cActor* ActorWorld::SpawnWalker(std::unique_ptr<cActor> actor, const Vector3& at, int32_t type) {
    // Taken before the move below, which leaves the unique_ptr empty.
    cActor* raw = actor.get();
    EXPECT_TRUE(actor->Spawn("walker", type, CHARACTER_FIGURE, &path.World(), at));
    if (!path.World().GetActorList().Add(std::move(actor))) return nullptr;
    return raw;
}

void ActorWorld::Frame(float dt) {
    // The clock takes whole milliseconds: a dt of 16.7 advances it by 16, while the world still
    // receives 16.7.
    clock->Advance(static_cast<uint32_t>(dt));
    StampSystemTime();
    path.World().Update(dt);
}

// The message carries integers, so the goal's fractions are cut toward zero: 12.9 becomes 12 and
// -12.9 becomes -12.
void ActorWorld::OrderMove(const cActor& actor, const Vector3& goal, int32_t runFlag, int32_t target) {
    messages.queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, static_cast<int32_t>(actor.id), GAMEMESSAGE_MOVE_TO,
                               static_cast<int32_t>(goal.x), static_cast<int32_t>(goal.y),
                               static_cast<int32_t>(goal.z), runFlag, target, 0, 0, false, 0, 0, 0, 0, 0);
}

}  // namespace testsupport
