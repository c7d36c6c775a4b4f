/*
 * Checks what a combat session does with the requests of the combatant whose turn it is: a walk to
 * a point, or an action. The first fixture uses a plain fight to show the refusals, which return
 * false and mostly cost nothing. The second builds a level with open ground and fills the session
 * by hand, so that a walk can be planned and the foes it passes can strike. HandleCombatMove is
 * the single entry point; tests read its result from the return value, the turn counters and the
 * messages posted. Scripted dice also prove where no roll takes place.
 */
#include "gamemaster/CCombatSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageObserver.h"
#include "platform/time/TestClock.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "tests/gamemaster/AttackFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/ScriptedDice.h"
#include "things/ThingTypes.h"

namespace {

using gmtest::AttackFixture;
using gmtest::Fighter;
using testsupport::ScriptedDice;

constexpr int32_t Face(int32_t face) { return ScriptedDice::Face(face); }

// Messages and session tables hold ids as signed 32-bit numbers, with -1 for none, hence the cast.
int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

// The requests the current combatant sends: a move to a point, an action.
sGameMessage MoveRequest(int32_t from, const Vector3& to) {
    // The point travels as whole units in p1 to p3; fractions are cut off by the casts.
    sGameMessage message;
    message.Set(ADDRESS_THING, from, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO, static_cast<int32_t>(to.x),
                static_cast<int32_t>(to.y), static_cast<int32_t>(to.z), 0, 0, 0, 0, 0, 0, 0);
    return message;
}
// The kind of action goes in p1 and the thing acted on in p2.
sGameMessage ActionRequest(int32_t from, int32_t kind, int32_t target) {
    sGameMessage message;
    message.Set(ADDRESS_THING, from, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_FIGHT_COMMAND, kind, target, 0, 0, 0, 0, 0, 0,
                0, 0);
    return message;
}

// The mover has slot 0 and the first turn. The foe stands 300 units along x, so a step to larger x
// leads toward it.
class MoveRefusalTest : public AttackFixture {
protected:
    MoveRefusalTest() {
        mover = AddFighter(THING_TYPE_PLAYER_CHARACTER, Vector3(0.0f, 0.0f, 0.0f));
        foe = AddFighter(THING_TYPE_MONSTER, Vector3(300.0f, 0.0f, 0.0f));
        mover->playerControlled = 1;
        StartFight({mover, foe}, {mover}, {foe});
        // Moves are refused just after a fight starts; this second lets that time pass so the
        // tests reach the later checks.
        Advance(1000);
    }

    Fighter* mover = nullptr;
    Fighter* foe = nullptr;
};

TEST_F(MoveRefusalTest, RefusedMovesChangeNothingButWhatTheySay) {
    ScriptedDice dice;
    // Another actor's request is not handled.
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(foe), Vector3(0.0f, 100.0f, 0.0f))));
    // Beyond the fight's area (100 feet).
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(mover), Vector3(0.0f, 1300.0f, 0.0f))));
    EXPECT_EQ(Texts(), std::vector<int32_t>{1010});
    // Afraid of the foe: no step toward it.
    posted_.clear();
    GiveEffect(*mover, 64);
    // The fear is tied to whoever cast it, so the foe must be named as the caster for the
    // direction of the step to matter.
    mover->gameEffects[0]->casterId = Id(foe);
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(mover), Vector3(100.0f, 10.0f, 0.0f))));
    EXPECT_EQ(Texts(), std::vector<int32_t>{1055});
    EXPECT_EQ(Combat().actionsUsed, 0);
    EXPECT_EQ(Combat().distanceMoved, 0.0f);
    // No actions left: the turn ends.
    posted_.clear();
    // Equal to the turn's budget, so no action remains for the walk.
    Combat().actionsUsed = 2;
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(mover), Vector3(0.0f, 100.0f, 0.0f))));
    const std::vector<sGameMessage> status = To(Id(mover), GAMEMESSAGE_ACTOR_STATUS);
    ASSERT_EQ(status.size(), 1u);
    // A status with p1 0 tells the actor that its turn is over.
    EXPECT_EQ(status[0].p1, 0);
    // None of the four refusals may roll.
    EXPECT_EQ(dice.Drawn(), 0);
}

TEST_F(MoveRefusalTest, AHeldActorThatFailsToBreakFreeLosesAnAction) {
    GiveEffect(*mover, 66);
    // Even a 19 does not break the hold.
    ScriptedDice dice{Face(19)};
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(mover), Vector3(0.0f, 100.0f, 0.0f))));
    // The failed attempt costs an action although the actor has not moved.
    EXPECT_EQ(Combat().actionsUsed, 1);
    EXPECT_EQ(To(Id(mover), GAMEMESSAGE_SHOW_TEXT, 280).size(), 1u);
    EXPECT_EQ(To(Id(mover), GAMEMESSAGE_ACTOR_STATUS).size(), 1u);
}

TEST_F(MoveRefusalTest, MovesWaitForTheFightToSettle) {
    Combat().combatStartTime = GetSystemTime() - 100;
    ScriptedDice dice;
    // The hold would roll a die, post text 280 and take an action if it were looked at; the empty
    // record shows that the waiting time is checked first.
    GiveEffect(*mover, 66);
    EXPECT_FALSE(Combat().HandleCombatMove(MoveRequest(Id(mover), Vector3(0.0f, 100.0f, 0.0f))));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(MoveRefusalTest, SpentActionsAdmitOnlyFurtherAttacksAndRage) {
    Combat().actionsUsed = 2;
    ScriptedDice dice;
    EXPECT_FALSE(Combat().HandleCombatMove(ActionRequest(Id(mover), 4, Id(foe))));
    EXPECT_EQ(Texts(), std::vector<int32_t>{259});
    // Besides the text, the actor is sent an action message, so that it hears of the refusal too.
    const std::vector<sGameMessage> drop = To(Id(mover), GAMEMESSAGE_ACTION, 8);
    EXPECT_EQ(drop.size(), 1u);
    EXPECT_EQ(Combat().actionsUsed, 2);
    // The rage is admitted (and has no use left: text 360).
    posted_.clear();
    // This also returns false, but for another reason: the request passed the spent-action check,
    // as the flag set on the mover shows.
    EXPECT_FALSE(Combat().HandleCombatMove(ActionRequest(Id(mover), 9, Id(foe))));
    EXPECT_NE(Combat().flags[0] & COMBATANT_RAGED, 0);
    EXPECT_EQ(Texts(), std::vector<int32_t>{360});
}

// A walk on open ground past two armed foes.
class MoveWalkTest : public testing::Test {
protected:
    MoveWalkTest() {
        // Stamps the time from the test clock before the session is set up.
        StampSystemTime();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the setup goes on.
        EXPECT_TRUE(world_.BuildLevel(testsupport::OpenGroundUnit()));
        queue_.queue.SetObserver(&recorder_);
        mover = Add(Vector3(0.0f, 0.0f, 0.0f));
        left = Add(Vector3(80.0f, 0.0f, 0.0f));
        right = Add(Vector3(-80.0f, 0.0f, 0.0f));
        for (Fighter* foe : {left, right}) {
            items_.push_back(std::make_unique<CEquipment>());
            foe->AppendInventoryEntry(items_.back().get())->equipped = 1;
        }
        // Low enough for the scripted 10 to hit.
        mover->armourClass = 5;
        session.active = 1;
        session.world = &world_.World();
        session.round = 1;
        session.combatantCount = 3;
        // Gives the mover slot 0, left 1 and right 2. The enemy rows below use the same order, and
        // so do the opportunity counts in the tests.
        const Fighter* order[] = {mover, left, right};
        for (uint32_t k = 0; k < 3; ++k) {
            session.ids[k] = IdOf(order[k]);
            session.flags[k] = COMBATANT_AWARE;
        }
        session.enemies[0][0] = IdOf(left);
        session.enemies[0][1] = IdOf(right);
        session.enemies[1][0] = IdOf(mover);
        session.enemies[2][0] = IdOf(mover);
        session.current = 0;
        session.actionBudget = 2;
        // Wide enough for the walks of 150 units to stay inside the fight's area.
        session.radiusFeet = 200;
    }
    // The recorder is declared after the queue and therefore destroyed first; the queue must let
    // go of it before that.
    ~MoveWalkTest() override { queue_.queue.SetObserver(nullptr); }

    // The world takes over the fighter; the returned pointer is for access and stays valid as long
    // as the world keeps it.
    Fighter* Add(const Vector3& at) {
        Fighter* fighter = world_.Add(std::make_unique<Fighter>(), THING_TYPE_PLAYER_CHARACTER, at, 16.0f);
        fighter->maxHitPoints = 20;
        fighter->hitPoints = 20;
        return fighter;
    }

    // The attacks of opportunity: the swings the foes were told to play.
    size_t Swings() const {
        size_t swings = 0;
        for (const sGameMessage& message : recorder_.posted) {
            // p1 0 marks the swing and p2 names its victim; requiring the mover there leaves out
            // fight commands about others.
            if (message.code == GAMEMESSAGE_FIGHT_COMMAND && message.p1 == 0 &&
                message.recipientType == ADDRESS_THING && message.p2 == IdOf(mover)) {
                ++swings;
            }
        }
        return swings;
    }
    const sGameMessage* WalkOrder() const {
        for (const sGameMessage& message : recorder_.posted) {
            if (message.code == GAMEMESSAGE_MOVE_TO && message.recipientId == IdOf(mover)) return &message;
        }
        return nullptr;
    }

    struct Recorder : cMessageObserver {
        void OnMessagePosted(const sGameMessage& message, bool) override { posted.push_back(message); }
        std::vector<sGameMessage> posted;
    };

    // Declared first, so the test time is in force before the world, the queue and the session are
    // built.
    platform::ScopedTestClock clock_{100000};
    testsupport::PathWorld world_;
    testsupport::MessageQueueScope queue_;
    Recorder recorder_;
    // With a threat on 20 alone, a 10 needs no confirmation: a swing takes two draws, the d20 and
    // the d4.
    testsupport::ItemTableScope tables_{{}, {[] {
                                            sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
                                            sword.damageDieSides = 4;
                                            sword.damageDiceCount = 1;
                                            sword.criticalThreat = 20;
                                            return sword;
                                        }()}};
    std::vector<std::unique_ptr<CEquipment>> items_;
    CCombatSession session;
    Fighter* mover = nullptr;
    Fighter* left = nullptr;
    Fighter* right = nullptr;
};

TEST_F(MoveWalkTest, LeavingTwoThreatsProvokesTwoAttacks) {
    // Two draws for either foe.
    ScriptedDice dice{Face(10), Face(2), Face(10), Face(2)};
    EXPECT_TRUE(session.HandleCombatMove(MoveRequest(IdOf(mover), Vector3(0.0f, 150.0f, 0.0f))));
    EXPECT_EQ(Swings(), 2u);
    EXPECT_EQ(session.actionsUsed, 1);
    // The length comes from a planned path, so it is compared with a tolerance of one unit.
    EXPECT_NEAR(session.distanceMoved, 150.0f, 1.0f);
    const sGameMessage* walk = WalkOrder();
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->p2, 150);
    // The mover stands where it started; its walk carries it on.
    Vector3 at;
    mover->GetPosition(at);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(session.opportunityCount[1], 1);
    EXPECT_EQ(session.opportunityCount[2], 1);
}

TEST_F(MoveWalkTest, AFreeStepProvokesNothing) {
    ScriptedDice dice;
    // 50 units lie within the free step, so neither foe strikes and no action is booked; an empty
    // script is enough.
    EXPECT_TRUE(session.HandleCombatMove(MoveRequest(IdOf(mover), Vector3(0.0f, 50.0f, 0.0f))));
    EXPECT_EQ(Swings(), 0u);
    EXPECT_EQ(session.actionsUsed, 0);
}

TEST_F(MoveWalkTest, FlatFootedFoesAndUnseenMoversProvokeNothing) {
    ScriptedDice dice{Face(10), Face(2)};
    // Round 0, the right foe's turn still to come and it was not aware.
    session.round = 0;
    // Without the aware flag the right foe is flat-footed. The left one keeps its flag and makes
    // the single swing the dice allow for.
    session.flags[2] = 0;
    EXPECT_TRUE(session.HandleCombatMove(MoveRequest(IdOf(mover), Vector3(0.0f, 150.0f, 0.0f))));
    EXPECT_EQ(Swings(), 1u);

    recorder_.posted.clear();
    // The left foe has used its attack on this mover. Unless the counts and the lists are cleared,
    // that alone would stop a second swing and hide the effect being tested.
    session.opportunityCount.fill(0);
    for (auto& row : session.opportunityTargets) row.fill(-1);
    session.distanceMoved = 0.0f;
    session.actionsUsed = 0;
    session.round = 1;
    mover->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    // Effect 37 makes the mover unseen, so even aware foes let it pass.
    mover->gameEffects[0] = std::make_unique<CGameEffect>(static_cast<int16_t>(37));
    EXPECT_TRUE(session.HandleCombatMove(MoveRequest(IdOf(mover), Vector3(0.0f, 150.0f, 0.0f))));
    EXPECT_EQ(Swings(), 0u);
}

}  // namespace
