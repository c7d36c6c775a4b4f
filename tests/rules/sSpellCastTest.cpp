#include "rules/sSpellCast.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CBrelActor.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/MessageQueueScope.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

struct CastScene {
    CastScene() {
        game.state.world = &world;
        caster.id = 200000004;
        cast.caster = &caster;
        cast.casterKind = 4;
        cast.spellId = 17;
        cast.casterLevelOverride = 6;
        cast.state = sSpellCast::STATE_LAUNCHED;
    }
    ~CastScene() { game.state.world = nullptr; }

    testsupport::GameStateScope game;
    testsupport::MessageQueueScope messages;
    CWorld world;
    CBrelActor caster;
    sSpellCast cast;
};

TEST(sSpellCastTest, AReleaseAtAPointSendsTheSpellToTheGameMasterThere) {
    CastScene scene;
    scene.cast.targetKind = 1;
    scene.cast.targetPoint = Vector3(120.7f, -33.2f, 250.0f);
    scene.cast.Release();
    EXPECT_EQ(scene.cast.state, sSpellCast::STATE_RELEASED);
    const std::vector<sGameMessage> sent = scene.messages.Drain(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(sent.size(), 1u);
    const sGameMessage& m = sent[0];
    EXPECT_EQ(m.code, GAMEMESSAGE_SPELL);
    EXPECT_EQ(m.senderType, ADDRESS_THING);
    EXPECT_EQ(m.senderId, 200000004);
    EXPECT_EQ(m.p1, 4);
    EXPECT_EQ(m.p2, 17);
    EXPECT_EQ(m.p3, 1);
    EXPECT_EQ(m.p4, 120);
    EXPECT_EQ(m.p5, -33);
    EXPECT_EQ(m.p6, 200) << "the target point lowered back by 50";
    EXPECT_EQ(m.p7, 6);
}

TEST(sSpellCastTest, AReleaseOnAThingNamesTheThingAndTakesItsMissileOut) {
    CastScene scene;
    auto owned = std::make_unique<CMissile>();
    ASSERT_TRUE(owned->Create("missile", THING_TYPE_MISSILE, "arrow.wsm", &scene.world, Vector3(0, 0, 0)));
    CMissile* missile = owned.get();
    ASSERT_TRUE(scene.world.GetActorList().Add(std::move(owned)));
    scene.cast.missile = missile;
    missile->spellCast = &scene.cast;
    scene.cast.targetKind = sSpellCast::TARGET_THING;
    scene.cast.targetId = 400000002;
    scene.cast.Release();
    EXPECT_EQ(scene.world.GetActorList().GetCount(), 0);
    EXPECT_EQ(scene.cast.missile, nullptr);
    const std::vector<sGameMessage> sent = scene.messages.Drain(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].p4, 400000002);
    EXPECT_EQ(sent[0].p5, 0);
    EXPECT_EQ(sent[0].p6, 0);
}

TEST(sSpellCastTest, OnlyTheFirstReleaseOfALaunchedCastActsAndOnlyForTheDrivingMachine) {
    CastScene scene;
    scene.cast.state = sSpellCast::STATE_READY;
    scene.cast.Release();
    EXPECT_EQ(scene.cast.state, sSpellCast::STATE_READY);
    scene.cast.state = sSpellCast::STATE_LAUNCHED;
    scene.cast.Release();
    scene.cast.Release();
    EXPECT_EQ(scene.messages.Drain(ADDRESS_GAME_MASTER, 0).size(), 1u);

    scene.caster.authority = 0;
    scene.cast.state = sSpellCast::STATE_LAUNCHED;
    scene.cast.Release();
    EXPECT_EQ(scene.cast.state, sSpellCast::STATE_RELEASED);
    EXPECT_TRUE(scene.messages.Drain(ADDRESS_GAME_MASTER, 0).empty());
}

}  // namespace
