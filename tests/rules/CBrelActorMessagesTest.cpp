/*
 * Checks how an actor answers the messages it is sent and what it posts in return. Most tests post
 * a message, let the actor process it by Update or ProcessMessages, and compare the actor's fields
 * with the transcript; others call its attack, interaction and turn-ending methods directly. Turn,
 * combat state, game mode and clock are set by hand beforehand, because they decide whether a
 * message is obeyed, dropped or delayed. The push test builds a world with open ground instead of
 * using the fixture, since its actor has to find a path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/CTreasure.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/sEffectType.h"
#include "rules/sSpellCast.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/SteppingClock.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CPath.h"

namespace {

using rulestest::RulesWorld;
using rulestest::TestActor;
using testsupport::TranscriptLine;

// First parameter of the inventory message with which the actor answers an offer.
constexpr int32_t ITEM_ADD_OK = 1;
constexpr int32_t ITEM_ADD_FAILED = 2;

// An actor that carries what it is offered on its pages.
class Carrier : public TestActor {
public:
    Carrier() : TestActor(THING_TYPE_PLAYER_CHARACTER) {}
    // Forwards to the page inventory, the same one that other tests here fill directly through
    // AddToInventoryPages.
    bool AddToInventory(CEquipment* item) override { return AddToInventoryPages(item); }
};

class CBrelActorMessagesTest : public ::testing::Test {
protected:
    CBrelActorMessagesTest() : actor_(rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0))) {}

    int32_t Id() const { return static_cast<int32_t>(actor_.id); }
    // Posts a message to the actor from the game master, runs one update and
    // returns what the update posted.
    std::vector<TranscriptLine> Deliver(int32_t code, const std::array<int32_t, 9>& params) {
        // The message under test is consumed by the update and does not show up in the result.
        // Anything posted earlier and not yet taken would, so take the transcript first when the
        // setup posts messages.
        rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, Id(), code, params);
        actor_.Update(16.0f);
        return rules_.transcript.Take();
    }
    // A line the actor posts.
    TranscriptLine FromActor(int32_t code, int32_t recipientType, int32_t recipientId,
                             const std::array<int32_t, 9>& params, bool network) const {
        // Fields not set here keep the defaults of TranscriptLine, so a posted message has to
        // carry the defaults there too in order to compare equal.
        TranscriptLine line;
        line.code = code;
        line.senderType = ADDRESS_THING;
        line.senderId = Id();
        line.recipientType = recipientType;
        line.recipientId = recipientId;
        line.params = params;
        line.network = network;
        return line;
    }
    // Messages to the game master are expected without the network mark, unlike most lines built
    // with FromActor directly.
    TranscriptLine ToMaster(int32_t code, const std::array<int32_t, 9>& params) const {
        return FromActor(code, ADDRESS_GAME_MASTER, 0, params, false);
    }
    // Makes a fight run in which the thing with the id has the turn.
    void FightWithTurnOf(int32_t activeId) {
        // The combat state of the game and the game master's own combat record are both set. With
        // a single combatant at the current index 0, that id has the turn.
        rules_.game.state.combatState = COMBAT_STATE_COMBAT;
        rules_.master.combat.active = 1;
        rules_.master.combat.combatantCount = 1;
        rules_.master.combat.ids[0] = activeId;
        rules_.master.combat.current = 0;
    }

    // Must stay declared before actor_: members are initialized in the order of declaration, and
    // actor_ refers to an actor that rules_ creates and owns.
    RulesWorld rules_;
    TestActor& actor_;
};

// Posted directly, because Deliver sends from the game master and here the sender matters: the
// request carries kind 5 and the sender's id 77 as the thing to interact with.
TEST_F(CBrelActorMessagesTest, AnInteractionIsAskedOfTheGameMaster) {
    rules_.transcript.Post(ADDRESS_THING, 77, ADDRESS_THING, Id(), GAMEMESSAGE_INTERACT, {5});
    actor_.Update(16.0f);
    const std::vector<TranscriptLine> expected = {ToMaster(GAMEMESSAGE_ACTION, {7, 5, 77})};
    EXPECT_EQ(rules_.transcript.Take(), expected);
}

TEST_F(CBrelActorMessagesTest, AnOfferedItemIsTakenOrRefused) {
    // One blank item record, so that the plain item made below has a record to refer to.
    testsupport::ItemTableScope tables({}, {sItemRecord{}});
    auto carrier = std::make_unique<Carrier>();
    Carrier& taker = *carrier;
    taker.world = &rules_.world;
    rules_.Things().Add(std::move(carrier));
    auto owned = std::make_unique<CEquipment>();
    CEquipment& item = *owned;
    rules_.Things().Add(std::move(owned));
    const int32_t itemId = static_cast<int32_t>(item.id);
    const int32_t takerId = static_cast<int32_t>(taker.id);
    // The second offer names an id that no thing has, so the answer is a refusal with -1 in place
    // of the item. Both answers repeat the offered id and the third parameter, 31, which lets the
    // game master match them to the offer.
    const struct {
        int32_t offered;
        int32_t answer;
        int32_t named;
    } cases[] = {{itemId, ITEM_ADD_OK, itemId}, {4242, ITEM_ADD_FAILED, -1}};
    for (const auto& c : cases) {
        rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, takerId, GAMEMESSAGE_INVENTORY,
                               {0, c.offered, 31});
        taker.Update(16.0f);
        TranscriptLine answer = ToMaster(GAMEMESSAGE_INVENTORY, {c.answer, c.named, takerId, c.offered, 31});
        // ToMaster fills in the fixture's actor as the sender, but here the taker answers.
        answer.senderId = takerId;
        EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{answer}) << c.offered;
    }
    EXPECT_NE(taker.FindItem(itemId), nullptr);
    // Removing takes the entry out; the item stays in the world.
    rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, takerId, GAMEMESSAGE_INVENTORY, {3, itemId});
    taker.Update(16.0f);
    EXPECT_EQ(taker.FindItem(itemId), nullptr);
    EXPECT_EQ(rules_.Things().FindById(item.id), &item);
}

TEST_F(CBrelActorMessagesTest, TheTurnStartsForAnAIActorOrEndsAtOnceWhenItIsHelpless) {
    // The clock stands at 5000 when the system time is stamped, which is the start time the turn
    // has to record. The three fields set next hold leftovers of an earlier turn that must be
    // reset.
    testsupport::SteppingClock clock(0, 5000);
    StampSystemTime();
    actor_.aiStep = 0;
    actor_.endTurnPending = 1;
    actor_.turnTimeElapsed = 900.0f;
    EXPECT_TRUE(Deliver(GAMEMESSAGE_ACTOR_STATUS, {1}).empty());
    EXPECT_EQ(actor_.turnActive, 1);
    EXPECT_EQ(actor_.aiStep, 1);
    EXPECT_EQ(actor_.turnStartTime, 5000);
    EXPECT_FLOAT_EQ(actor_.turnTimeElapsed, 0.0f);
    EXPECT_EQ(actor_.endTurnPending, 0);
    EXPECT_EQ(rules_.Things().GetSelectedId(), Id());
    EXPECT_EQ(actor_.pulseOn, 1);

    // The first type of category 3 is looked up in the effect table, so the test does not depend
    // on its number.
    int16_t helpless = 0;
    while (GetEffectType(helpless)->category != 3) ++helpless;
    ASSERT_TRUE(actor_.AddGameEffect(-1, helpless, 2, -1, -1, 0, 1, 0, 0, 0));
    Deliver(GAMEMESSAGE_ACTOR_STATUS, {1});
    // With the effect active the same message leads to step 15 instead of 1. EndAction leaves the
    // same step when an AI actor's turn cannot end yet, as tested further down.
    EXPECT_EQ(actor_.aiStep, 15) << "its turn ends at once";
}

// Pending action 7 with thing 555 is an interaction that waits for a destination. The move then is
// not walked but sent to the game master as interaction kind 8, the push, with 555 and the three
// coordinates.
TEST_F(CBrelActorMessagesTest, AMoveInAnotherActorsTurnIsDroppedAndAWaitingInteractionMakesItAPush) {
    actor_.pendingAction = 7;
    actor_.pendingActionArg = 555;
    FightWithTurnOf(Id() + 1);
    // The dropped move must also leave the pending action in place, since the next message still
    // finds it.
    EXPECT_TRUE(Deliver(GAMEMESSAGE_MOVE_TO, {100, 200, 0}).empty());
    FightWithTurnOf(Id());
    const std::vector<TranscriptLine> expected = {ToMaster(GAMEMESSAGE_ACTION, {7, 8, 555, 100, 200, 0})};
    EXPECT_EQ(Deliver(GAMEMESSAGE_MOVE_TO, {100, 200, 0}), expected);
}

TEST_F(CBrelActorMessagesTest, TheLeadersMoveTakesTheGroupAlong) {
    rules_.world.GetGroup().SetLeader(Id());
    const TranscriptLine formation =
        FromActor(GAMEMESSAGE_FORMATION, ADDRESS_GROUP_MANAGER, 0, {100, 200, 0, 1}, true);
    const std::vector<TranscriptLine> sent = Deliver(GAMEMESSAGE_MOVE_TO, {100, 200, 0, 1});
    // Searched for rather than compared as a whole, because the move may post other messages as
    // well.
    EXPECT_NE(std::find(sent.begin(), sent.end(), formation), sent.end());
    // With another id as leader the same actor is a follower, and its next move must not move the
    // formation.
    rules_.world.GetGroup().SetLeader(Id() + 1);
    const std::vector<TranscriptLine> followed = Deliver(GAMEMESSAGE_MOVE_TO, {300, 200, 0, 1});
    EXPECT_EQ(std::count_if(followed.begin(), followed.end(),
                            [](const TranscriptLine& line) { return line.code == GAMEMESSAGE_FORMATION; }),
              0)
        << "a follower's move is its own";
}

TEST_F(CBrelActorMessagesTest, FightCommandsTickEffectsSetHitPointsAndEndSideChanges) {
    ASSERT_TRUE(actor_.AddGameEffect(-1, 43, 1, -1, -1, 0, 1, 0, 0, 0));
    // Read back from the effect, so the tick lengths below fit the duration it really got.
    const int32_t rounds = actor_.gameEffects[0]->duration;
    rules_.game.state.combatState = COMBAT_STATE_COMBAT;
    // Command 16 adds time to the effects, with 10000 units to a round. One unit short of the full
    // duration the effect must still be there; the last unit ends it.
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {16, rounds * 10000 - 1, 1});
    EXPECT_TRUE(actor_.HasGameEffect(43));
    // A tick of a time that runs backward is dropped.
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {16, -2000000000, 1});
    EXPECT_TRUE(actor_.HasGameEffect(43));
    // The negative tick changed nothing: elapsed still has the value of the first tick, so time
    // can neither be won back nor wrap.
    EXPECT_FLOAT_EQ(actor_.gameEffects[0]->elapsed, static_cast<float>(rounds * 10000 - 1));
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {16, 1, 1});
    EXPECT_FALSE(actor_.HasGameEffect(43)) << "one round ran out";

    actor_.SetMaxHitPoints(10);
    // Command 17 sets the hit points to its parameter instead of subtracting it, and values below
    // 0 are accepted.
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {17, -3});
    EXPECT_EQ(actor_.GetHitPoints(), -3);

    int16_t sideChange = 0;
    while (GetEffectType(sideChange)->category != EFFECT_CATEGORY_CHANGED_SIDES) ++sideChange;
    // Placed directly into slot 3, so command 21 has to look beyond the first slot. The target has
    // to be set by hand because AddGameEffect is bypassed.
    actor_.gameEffects[3] = std::make_unique<CGameEffect>(sideChange);
    actor_.gameEffects[3]->target = &actor_;
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {21});
    EXPECT_EQ(actor_.gameEffects[3], nullptr);
}

// Target, damage, interaction and turn are given values first, so the cleared fields are real
// changes. Ending the interaction is the one thing others must learn: the thing 98 is sent the
// interaction kind 4 and nothing else is posted.
TEST_F(CBrelActorMessagesTest, TheEndOfCombatClearsTheTurn) {
    FightWithTurnOf(Id());
    actor_.turnActive = 1;
    actor_.targetId = 99;
    actor_.interactionTarget = 98;
    actor_.interactionKind = 4;
    actor_.ongoingDamage = 6;
    const std::vector<TranscriptLine> sent = Deliver(GAMEMESSAGE_FIGHT_COMMAND, {15, 0});
    EXPECT_EQ(actor_.turnActive, 0);
    EXPECT_EQ(actor_.targetId, -1);
    EXPECT_EQ(actor_.ongoingDamage, 0);
    EXPECT_EQ(actor_.firstAttackerId, -1);
    ASSERT_EQ(sent.size(), 1u) << "the thing interacted with hears that it ended";
    EXPECT_EQ(sent[0].code, GAMEMESSAGE_ITEM_REQUEST);
    EXPECT_EQ(sent[0].recipientId, 98);
    EXPECT_EQ(sent[0].params[0], 4);
}

TEST_F(CBrelActorMessagesTest, SpellActionsAreCountedAndCastAndBadNumbersAreDropped) {
    // The first arcane spell with a level above 0 is taken from the table. Its level is also the
    // index of the counter checked below.
    int32_t spell = 0;
    while (GetSpellRecord(CASTER_KIND_ARCANE, spell)->level == 0) ++spell;
    const uint8_t level = GetSpellRecord(CASTER_KIND_ARCANE, spell)->level;
    // With the seventh parameter at 1 the spell is added to the count of its level and no cast
    // starts; with 0, as in the second message, it is counted and cast.
    Deliver(GAMEMESSAGE_ACTION, {4, spell, 1, 10, 20, 0, 1});
    EXPECT_EQ(actor_.arcaneSpellsCast[level], 1);
    EXPECT_EQ(actor_.spellCasts[0], nullptr) << "p7 1 only counts";

    actor_.pendingAction = 4;
    Deliver(GAMEMESSAGE_ACTION, {4, spell, 1, 10, 20, 0, 0});
    EXPECT_EQ(actor_.arcaneSpellsCast[level], 2);
    EXPECT_EQ(actor_.pendingAction, -1);
    bool casting = false;
    for (const auto& cast : actor_.spellCasts) casting = casting || cast != nullptr;
    const std::vector<TranscriptLine> later = rules_.transcript.Take();
    EXPECT_TRUE(casting || !later.empty()) << "the cast began";

    // The numbers lie just outside or far outside their tables; the first row uses the spell count
    // itself, one past the last valid index. The second column is the text that the warning has to
    // contain.
    const struct {
        std::array<int32_t, 9> params;
        const char* warning;
    } dropped[] = {
        {{4, GetSpellCount(CASTER_KIND_ARCANE), 1}, "spell"},
        {{5, -1, 1}, "spell -1"},
        {{6, 100000, 1}, "spell 100000"},
        {{9, 84}, "effect type 84"},
        {{9, -2}, "effect type -2"},
    };
    for (const auto& c : dropped) {
        // A new capture per case, so a warning from an earlier row cannot satisfy this one.
        testsupport::LogCapture log;
        // A copy taken before the message; a number that is dropped must not change a counter on
        // the way.
        const auto before = actor_.arcaneSpellsCast;
        Deliver(GAMEMESSAGE_ACTION, c.params);
        EXPECT_TRUE(log.Contains("WARNING:")) << c.warning;
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
        EXPECT_EQ(actor_.arcaneSpellsCast, before);
    }
    testsupport::LogCapture log;
    Deliver(GAMEMESSAGE_SPELL, {100000, 1});
    EXPECT_TRUE(log.Contains("WARNING: spell effect 100000"));
}

TEST_F(CBrelActorMessagesTest, SpellWordsOutOfRangeAreDroppedWithAWarning) {
    int32_t spell = 0;
    while (GetSpellRecord(CASTER_KIND_ARCANE, spell)->level == 0) ++spell;
    // Extreme values are dropped before they are used in arithmetic. The lowest integer has no
    // positive counterpart, so negating it would overflow, and the highest minus 3 overflows as
    // soon as 4 is added.
    constexpr int32_t LOWEST = INT32_MIN;
    constexpr int32_t HIGHEST = INT32_MAX;
    const struct {
        int32_t code;
        std::array<int32_t, 9> params;
        const char* what;
    } cases[] = {
        {GAMEMESSAGE_SPELL, {2, 3, LOWEST, -1}, "damage of the lowest integer"},
        {GAMEMESSAGE_SPELL, {2, 3, 1000001, -1}, "an amount beyond any rule"},
        {GAMEMESSAGE_SPELL, {2, 3, 5, -1, HIGHEST - 3}, "a duration bonus near the highest integer"},
        {GAMEMESSAGE_ACTION, {4, spell, 1, HIGHEST - 63, 20, 0, 0}, "a cast at a point near the highest integer"},
        {GAMEMESSAGE_ACTION, {4, spell, 1, 10, LOWEST, 0, 0}, "a cast at a point near the lowest integer"},
    };
    // A dropped message must leave no partial result: hit points, spell counters and cast slots
    // are checked after each case, whichever of the two message codes it used.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        const int32_t hitPoints = actor_.GetHitPoints();
        const auto counted = actor_.arcaneSpellsCast;
        Deliver(c.code, c.params);
        EXPECT_TRUE(log.Contains("WARNING: CBrelActor::HandleMessage : spell"));
        EXPECT_TRUE(log.Contains("out of range, dropped"));
        EXPECT_EQ(actor_.GetHitPoints(), hitPoints);
        EXPECT_EQ(actor_.arcaneSpellsCast, counted);
        for (const auto& cast : actor_.spellCasts) EXPECT_EQ(cast, nullptr);
    }
}

TEST_F(CBrelActorMessagesTest, AnInteractiveItemCountsNoCastsOfItsOwn) {
    int32_t spell = 0;
    while (GetSpellRecord(CASTER_KIND_ARCANE, spell)->level == 0) ++spell;
    const uint8_t level = GetSpellRecord(CASTER_KIND_ARCANE, spell)->level;
    TestActor& generator = rules_.Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(50, 0, 0));
    // Both things get the same count-only message twice. The counter of the interactive item stays
    // at 0 while the character's reaches 2, so the thing type makes the difference and not the
    // message.
    for (int cast = 0; cast < 2; ++cast) {
        // Deliver addresses the fixture's actor, so the message to the other thing is posted by
        // hand.
        rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(generator.id),
                               GAMEMESSAGE_ACTION, {4, spell, 1, 10, 20, 0, 1});
        generator.ProcessMessages();
        Deliver(GAMEMESSAGE_ACTION, {4, spell, 1, 10, 20, 0, 1});
    }
    EXPECT_EQ(generator.arcaneSpellsCast[level], 0);
    EXPECT_EQ(actor_.arcaneSpellsCast[level], 2) << "a character counts its own";
}

TEST_F(CBrelActorMessagesTest, ActionNineEndsTheFirstEffectOfItsType) {
    ASSERT_TRUE(actor_.AddGameEffect(-1, 43, 3, -1, -1, 0, 1, 0, 0, 0));
    // The second parameter is the effect type to end, not a slot number.
    Deliver(GAMEMESSAGE_ACTION, {9, 43});
    EXPECT_FALSE(actor_.HasGameEffect(43));
}

// EndAction either ends the turn with a single status message or leaves it active. An AI actor
// must have had its turn for 1000 units: started 500 ago it is held and put to step 15, started
// 1000 ago it ends. A running wait timer, an attack and a casting pose hold a player's turn as
// well, and outside combat nothing is ended.
TEST_F(CBrelActorMessagesTest, EndingTheTurnWaitsForTheActorAndTheFight) {
    testsupport::SteppingClock clock(0, 10000);
    StampSystemTime();
    const struct {
        const char* what;
        uint8_t playerControlled;
        int32_t startedAgo;
        float waitTimer;
        int32_t state;
        bool fighting;
        bool ends;
        uint8_t aiStep;
    } cases[] = {
        {"an AI actor in its first second", 0, 500, 0.0f, STATE_IDLE, true, false, 15},
        {"an AI actor after a second", 0, 1000, 0.0f, STATE_IDLE, true, true, 0},
        {"a missile still flies", 1, 0, 300.0f, STATE_IDLE, true, false, 0},
        {"an attack still plays", 1, 0, 0.0f, STATE_ATTACK, true, false, 0},
        {"a special gesture does not count", 1, 0, 0.0f, STATE_SPECIAL, true, true, 0},
        {"outside the fight", 1, 0, 0.0f, STATE_IDLE, false, false, 0},
        {"a casting pose", 1, 0, 0.0f, STATE_CAST_READY, true, false, 0},
    };
    for (const auto& c : cases) {
        // Drops what the previous case left behind, so the count below belongs to this case.
        rules_.transcript.Take();
        rules_.game.state.combatState = c.fighting ? COMBAT_STATE_COMBAT : COMBAT_STATE_NONE;
        actor_.playerControlled = c.playerControlled;
        actor_.turnStartTime = 10000 - c.startedAgo;
        actor_.waitTimer = c.waitTimer;
        actor_.SetState(c.state, true);
        actor_.turnActive = 1;
        // A value that none of the cases expects, so both 15 and 0 show that EndAction has set the
        // step.
        actor_.aiStep = 7;
        actor_.EndAction();
        const std::vector<TranscriptLine> sent = rules_.transcript.Take();
        EXPECT_EQ(sent.size(), c.ends ? 1u : 0u) << c.what;
        if (c.ends) {
            EXPECT_EQ(sent[0], ToMaster(GAMEMESSAGE_ACTOR_STATUS, {})) << c.what;
            EXPECT_EQ(actor_.turnActive, 0) << c.what;
            EXPECT_EQ(actor_.endTurnPending, 0) << c.what;
        } else {
            EXPECT_EQ(actor_.turnActive, 1) << c.what;
        }
        EXPECT_EQ(actor_.aiStep, c.aiStep) << c.what;
    }

    // A cast that takes rounds does not hold the turn by its pose; one that
    // takes none holds it until it is over.
    rules_.game.state.combatState = COMBAT_STATE_COMBAT;
    actor_.SetState(STATE_IDLE, true);
    ASSERT_TRUE(actor_.StartSpellCast(1, CASTER_KIND_ARCANE, 1, -1, Vector3(50, 0, 0), -1, 0));
    // The same cast is used twice with a different casting time. With 0 rounds the pose holds the
    // turn; with 2 the cast goes on beyond the turn, so the turn may end. The order matters: the
    // turn is still active after the first pass.
    for (uint8_t rounds : {0, 2}) {
        rules_.transcript.Take();
        actor_.spellCasts[0]->castingTime = rounds;
        actor_.SetState(STATE_CAST_READY, true);
        actor_.turnActive = 1;
        actor_.EndAction();
        EXPECT_EQ(actor_.turnActive, rounds == 0 ? 1 : 0) << static_cast<int>(rounds);
    }
}

TEST_F(CBrelActorMessagesTest, ARangedAttackUsesAShotAndTheSlingNeedsNone) {
    sItemRecord bow{};
    bow.kind = ITEM_KIND_LAUNCHER;
    bow.missileSpeed = 0.5f;
    bow.missileKind = 1;
    // Copied from the bow, so the two launchers differ in nothing but icon and missile kind.
    sItemRecord sling = bow;
    sling.iconIndex = SLING_ICON;
    sling.missileKind = 2;
    sItemRecord arrows{};
    arrows.kind = ITEM_KIND_CHARGED;
    arrows.missileSpeed = 0.8f;
    // Indexes 0, 1 and 2 are the bow, the sling and the arrows; equip uses these numbers. The
    // scope ends before the fixture's actor is destroyed, so the inventory is emptied at the end
    // of the test while the records still exist.
    testsupport::ItemTableScope tables({}, {bow, sling, arrows});
    TestActor& victim = rules_.Add(THING_TYPE_MONSTER, Vector3(0, 400, 0));
    // Creates the item in the world, which owns it, and makes the inventory entry count as worn in
    // the given slots. The returned pointer is valid as long as the item stays in the world.
    const auto equip = [&](int32_t record, uint16_t slots, uint16_t charges) {
        auto owned = std::make_unique<CEquipment>();
        CEquipment& item = *owned;
        item.itemIndex = static_cast<uint16_t>(record);
        item.charges = charges;
        rules_.Things().Add(std::move(owned));
        sInventory* entry = actor_.AppendInventoryEntry(&item);
        entry->equipped = 1;
        entry->slotMask = slots;
        return &item;
    };
    // Counts by walking the whole list of things, so missiles from earlier attacks are included
    // and the expected numbers below add up.
    const auto missiles = [&] {
        int count = 0;
        for (cRenderedThing* thing = rules_.Things().GetFirst(); thing != nullptr; thing = thing->next) {
            count += thing->thingType == THING_TYPE_MISSILE ? 1 : 0;
        }
        return count;
    };
    CEquipment* launcher = equip(0, 0x20, 0);
    // Only the id is kept: the quiver has a single charge and is removed from the world with the
    // first shot, after which a pointer to it would dangle.
    const int32_t quiverId = static_cast<int32_t>(equip(2, 0x08, 1)->id);
    const int32_t victimId = static_cast<int32_t>(victim.id);
    // Attack kind 1 shoots with the equipped launcher, 2 sends a natural missile and 0 is melee.
    actor_.BeginAttack(1, victimId, -1, 0.0f);
    EXPECT_EQ(missiles(), 1);
    EXPECT_EQ(actor_.FindItem(quiverId), nullptr) << "the last shot is used up";
    EXPECT_EQ(rules_.Things().FindById(static_cast<ThingId>(quiverId)), nullptr);
    // The wait timer is also what keeps the turn from ending while the missile flies.
    EXPECT_GT(actor_.waitTimer, 5000.0f) << "a character waits for its missile";
    actor_.BeginAttack(1, victimId, -1, 0.0f);
    EXPECT_EQ(missiles(), 1) << "no shot, no missile";

    actor_.RemoveInventoryItem(static_cast<int32_t>(launcher->id));
    equip(1, 0x20, 0);
    actor_.BeginAttack(1, victimId, -1, 0.0f);
    EXPECT_EQ(missiles(), 2) << "the sling shoots without ammunition";

    // For a natural attack the third argument is the missile kind. Kind 3 launches nothing, kind 2
    // does, although the equipped sling is the same in both calls.
    actor_.BeginAttack(2, victimId, 3, 0.5f);
    EXPECT_EQ(missiles(), 2) << "a natural missile of another kind launches none";
    actor_.BeginAttack(2, victimId, 2, 0.5f);
    EXPECT_EQ(missiles(), 3);
    actor_.BeginAttack(0, victimId, -1, 0.0f);
    EXPECT_EQ(missiles(), 3) << "melee";
    EXPECT_EQ(actor_.states[STATE_ATTACK], 1);
    while (actor_.inventory) actor_.RemoveInventoryItem(static_cast<int32_t>(actor_.inventory->item->id));
}

// In modal mode the resolved spell still causes a refresh of the character sheet, and that is the
// only message posted. The second half returns to play and checks the knockdown.
TEST_F(CBrelActorMessagesTest, AResolvedSpellReachesTheSheetWhilePlayIsHeldAndKnocksDown) {
    rules_.game.state.gameMode = GAME_MODE_MODAL;
    const TranscriptLine refresh = FromActor(GAMEMESSAGE_INVENTORY, ADDRESS_CHARACTER_SHEET, 0, {}, true);
    EXPECT_EQ(Deliver(GAMEMESSAGE_SPELL, {2, 3}), std::vector<TranscriptLine>{refresh});

    rules_.game.state.gameMode = GAME_MODE_PLAY;
    // An effect that is already active when the actor is knocked down. It is put straight into
    // slot 5 with its flag unset, and the spell has to mark it.
    actor_.gameEffects[5] = std::make_unique<CGameEffect>(40);
    actor_.gameEffects[5]->target = &actor_;
    Deliver(GAMEMESSAGE_SPELL, {69, 3, 0, -1, 0, 0, 0, 0, 1});
    EXPECT_TRUE(actor_.IsInState(STATE_LYING));
    EXPECT_EQ(actor_.gameEffects[5]->beganInCombat, 1) << "it ends with the fight";
}

TEST_F(CBrelActorMessagesTest, AnInteractionTellsTheThingAndAPushWithoutAWayIsRefused) {
    TestActor& chest = rules_.Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(100, 0, 0));
    const int32_t chestId = static_cast<int32_t>(chest.id);
    actor_.pendingAction = 7;
    // The thing is told at once, without a walk, and the actor turns to it: a thing at positive x
    // means a facing of 90. Afterwards neither an interaction nor a pending action is left.
    actor_.BeginInteraction(3, chestId, Vector3());
    const TranscriptLine request = FromActor(GAMEMESSAGE_ITEM_REQUEST, ADDRESS_THING, chestId, {3}, true);
    EXPECT_EQ(rules_.transcript.Take(), std::vector<TranscriptLine>{request});
    EXPECT_FLOAT_EQ(actor_.facing, 90.0f) << "faces the thing";
    EXPECT_EQ(actor_.interactionTarget, -1);
    EXPECT_EQ(actor_.pendingAction, -1);

    // An unfinished push of the chest, set up by hand. The next call names a thing that does not
    // exist, so the chest is told first, then text 825 reports the refusal, and the interaction
    // fields return to -1.
    actor_.interactionTarget = chestId;
    actor_.interactionKind = 8;
    actor_.BeginInteraction(8, chestId + 1000, Vector3(300, 0, 0));
    const std::vector<TranscriptLine> expected = {
        FromActor(GAMEMESSAGE_ITEM_REQUEST, ADDRESS_THING, chestId, {8}, true),
        FromActor(GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME, 0, {825, Id()}, true)};
    EXPECT_EQ(rules_.transcript.Take(), expected) << "the thing left hears it; no way to a thing that is gone";
    EXPECT_EQ(actor_.interactionKind, -1);
    EXPECT_EQ(actor_.targetId, -1);
}

TEST_F(CBrelActorMessagesTest, AnItemPowerCastsAtTheItemsLevelAndASpentItemIsDiscarded) {
    constexpr int32_t spell = 1;
    sItemProperty power{};
    power.spellList = ITEM_SPELL_ARCANE;
    power.spellIndex = static_cast<uint16_t>(spell);
    power.casterLevel = 4;
    sItemRecord wand = testsupport::MakeItemRecord(ITEM_KIND_CHARGED);
    // Property 0 is the only one installed, so this entry links the wand to the arcane power of
    // caster level 4.
    wand.propertyIds[1] = 0;
    testsupport::ItemTableScope tables({power}, {wand});
    auto owned = std::make_unique<CEquipment>();
    CEquipment& item = *owned;
    item.charges = 1;
    rules_.Things().Add(std::move(owned));
    ASSERT_TRUE(actor_.AddToInventoryPages(&item));
    // Copied now, because the item is destroyed with its last charge; after the message is
    // processed the reference must not be used.
    const int32_t itemId = static_cast<int32_t>(item.id);
    rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, Id(), GAMEMESSAGE_ACTION,
                           {3, itemId, 1, 40, 50, 0, 1, 1, 1});
    // Handles the message without the rest of an update, so the new cast can be inspected just as
    // it was started.
    actor_.ProcessMessages();
    ASSERT_NE(actor_.spellCasts[0], nullptr);
    // The level comes from the item's property and not from the actor that uses it.
    EXPECT_EQ(actor_.spellCasts[0]->casterLevel, 4);
    EXPECT_EQ(actor_.spellCasts[0]->spellId, spell);
    EXPECT_EQ(actor_.FindItem(itemId), nullptr) << "its last charge was used";
    EXPECT_EQ(rules_.Things().FindById(static_cast<ThingId>(itemId)), nullptr);
    EXPECT_EQ(actor_.pendingAction, -1);
}

TEST(CBrelActorPushTest, APushWalksToAStandingPointByTheThingFirst) {
    testsupport::PathWorld world;
    world.State().gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    CBrelActor* pusher = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), 16.0f);
    CBrelActor* crate = world.AddActor(THING_TYPE_INTERACTIVE_ITEM, Vector3(100, 0, 0), 16.0f);
    const int32_t crateId = static_cast<int32_t>(crate->id);
    // The thing is 100 away and both radii are 16, so the standing point lies 100 + 32 = 132 from
    // it on the pusher's side: 100 - 132 = -32. The destination at 300 is kept for later; for now
    // the pusher walks.
    pusher->BeginInteraction(8, crateId, Vector3(300, 0, 0));
    EXPECT_EQ(pusher->targetId, crateId);
    EXPECT_EQ(pusher->interactionKind, 8);
    EXPECT_EQ(pusher->pushDestination, Vector3(300, 0, 0));
    EXPECT_TRUE(pusher->IsInState(STATE_WALK));
    ASSERT_NE(pusher->path, nullptr);
    ASSERT_GT(pusher->path->GetWaypointCount(), 0);
    // The thing's distance and both radii from the thing, on the pusher's side.
    EXPECT_NEAR(pusher->path->GetLastWaypoint()->position.x, -32.0f, 0.01f);

    // Arrived there facing away, the pusher turns to the thing first.
    testsupport::MessageTranscript transcript;
    // Puts the pusher at the end of its path and stops the walk, in place of playing it frame by
    // frame. The facing of 270 is opposite to the 90 at which the thing lies.
    pusher->SetPosition(pusher->pathGoal);
    pusher->SetState(STATE_WALK, false);
    pusher->facing = 270.0f;
    pusher->UpdatePush();
    EXPECT_TRUE(pusher->IsInState(STATE_TURN));
    EXPECT_TRUE(transcript.Take().empty());
    // Facing it, the pusher sends the thing on and follows at its offset.
    pusher->SetState(STATE_TURN, false);
    // Copied before the call, because the offset checked at the end is measured from the place
    // where the push began.
    const Vector3 at = pusher->pathGoal;
    pusher->UpdatePush();
    EXPECT_TRUE(pusher->IsInState(STATE_PUSH));
    const std::vector<TranscriptLine> sent = transcript.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, GAMEMESSAGE_MOVE_TO);
    EXPECT_EQ(sent[0].recipientId, crateId);
    EXPECT_EQ(sent[0].params[0], 300);
    // The pusher keeps its distance to the thing: 300 + (-32) - 100 = 168 is where it ends when
    // the thing arrives at 300.
    EXPECT_NEAR(pusher->pushDestination.x, 300.0f + at.x - 100.0f, 0.01f);
}

TEST_F(CBrelActorMessagesTest, ADroppedItemGoesIntoTheLastPileNearbyOrANewOne) {
    testsupport::ItemTableScope tables({}, {sItemRecord{}});
    // The world owns the pile; the pointer returned serves to look into it afterwards.
    const auto pileAt = [&](float x) {
        auto pile = std::make_unique<CTreasure>();
        pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", &rules_.world, Vector3(x, 0, 0));
        CTreasure& placed = *pile;
        rules_.Things().Add(std::move(pile));
        return &placed;
    };
    const auto carried = [&] {
        auto owned = std::make_unique<CEquipment>();
        CEquipment& item = *owned;
        rules_.Things().Add(std::move(owned));
        EXPECT_TRUE(actor_.AddToInventoryPages(&item));
        return static_cast<int32_t>(item.id);
    };
    // The order of creation matters. The piles at 50 and -100 are both within reach of the dropper
    // at the origin, the one at 130 is not, and the item goes to the later of the two although the
    // other is nearer.
    CTreasure* near = pileAt(50.0f);
    CTreasure* later = pileAt(-100.0f);
    CTreasure* far = pileAt(130.0f);
    const int32_t first = carried();
    Deliver(GAMEMESSAGE_INVENTORY, {4, first});
    EXPECT_EQ(actor_.FindItem(first), nullptr);
    EXPECT_EQ(near->FindItem(first), nullptr);
    EXPECT_NE(later->FindItem(first), nullptr) << "the later of the two piles within 120";
    EXPECT_EQ(far->FindItem(first), nullptr);

    // With both near piles gone only the one at 130 is left. It is out of reach, so the second
    // drop has to make a new pile.
    rules_.Things().Remove(near->id, true);
    rules_.Things().Remove(later->id, true);
    const int32_t second = carried();
    Deliver(GAMEMESSAGE_INVENTORY, {4, second});
    int piles = 0;
    // Relies on things of one type standing together in the list: the walk starts at the first
    // treasure and stops at the first thing of another type.
    for (cRenderedThing* thing = rules_.Things().GetFirstOfType(THING_TYPE_TREASURE);
         thing != nullptr && thing->thingType == THING_TYPE_TREASURE; thing = thing->next) {
        auto* pile = static_cast<CTreasure*>(thing);
        ++piles;
        if (pile == far) continue;
        EXPECT_NE(pile->FindItem(second), nullptr);
        Vector3 at;
        pile->GetPosition(at);
        EXPECT_EQ(at, Vector3(0, -50, 0)) << "at the dropper's feet";
    }
    // The far pile and the new one; a drop must not create more than one.
    EXPECT_EQ(piles, 2);
}

TEST_F(CBrelActorMessagesTest, AMultiTargetSpellIsCountedOnceAndAMonsterPowerRestarts) {
    int32_t spell = 0;
    while (GetSpellRecord(CASTER_KIND_ARCANE, spell)->level == 0) ++spell;
    const uint8_t level = GetSpellRecord(CASTER_KIND_ARCANE, spell)->level;
    actor_.multiTargetCast = 1;
    // The message comes once for each target of the same cast, yet the counter rises by 1 in total
    // and not by 3.
    for (int32_t count : {1, 2, 3}) {
        actor_.multiTargetCount = count;
        Deliver(GAMEMESSAGE_ACTION, {4, spell, 1, 10, 20, 0, 1});
    }
    EXPECT_EQ(actor_.arcaneSpellsCast[level], 1);

    sMonsterRecord record{};
    // Power 5 stands in slot 2, and the message below names the power by its number 5. The monster
    // has to find the slot and reset that slot's round count to 0, while the others keep the 4
    // they are filled with.
    record.powers[2] = 5;
    InstallMonsterTables({record}, {{}}, {});
    auto owned = std::make_unique<CMonster>();
    CMonster& monster = *owned;
    monster.world = &rules_.world;
    rules_.Things().Add(std::move(owned));
    monster.powerRounds.fill(4);
    rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(monster.id),
                           GAMEMESSAGE_ACTION, {6, 5, 1, 0, 0, 0, 1});
    monster.ProcessMessages();
    EXPECT_EQ(monster.powerRounds[2], 0);
    EXPECT_EQ(monster.powerRounds[0], 4);
    ReleaseMonsterTables();
}

TEST_F(CBrelActorMessagesTest, TheReadyMarkShowsUntilTheNextFrameOutsideAnAttack) {
    // Processed without an update at first, so the mark can be seen before the next frame takes it
    // away. Its fourth parameter asks for the mark; the same command with 0 there shows none.
    rules_.transcript.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, Id(), GAMEMESSAGE_FIGHT_COMMAND, {1, 0, 0, 1});
    actor_.ProcessMessages();
    EXPECT_EQ(actor_.readyEffectShown, 1);
    ASSERT_NE(actor_.readyEffect, nullptr);
    actor_.Update(16.0f);
    EXPECT_EQ(actor_.readyEffectShown, 0);
    EXPECT_EQ(actor_.readyEffect, nullptr);
    Deliver(GAMEMESSAGE_FIGHT_COMMAND, {1, 0, 0, 0});
    EXPECT_EQ(actor_.readyEffectShown, 0) << "only with p4 set";
}

TEST_F(CBrelActorMessagesTest, AFadeOutStopsAtItsTargetAndMayTakeTheActorOut) {
    testsupport::ItemTableScope tables({}, {sItemRecord{}});
    // A local item, not one owned by the world. The actor's inventory refers to it, which is why
    // the inventory is reset at the end of the test, before the ring goes out of scope.
    CEquipment ring;
    ASSERT_TRUE(actor_.AddToInventoryPages(&ring));
    actor_.fadeActive = 1;
    actor_.fadeOpacity = 1.0f;
    // Opacity falls by this much per 1000 units of time: 1.0 becomes 0.5 after the first update.
    // The second would reach 0.0 but stops at the target of 0.2, which ends the fade and posts the
    // message.
    actor_.fadeRate = 0.5f;
    actor_.fadeTarget = 0.2f;
    actor_.removeWhenFaded = 1;
    actor_.Update(1000.0f);
    EXPECT_FLOAT_EQ(actor_.alpha, 0.5f);
    EXPECT_FLOAT_EQ(ring.alpha, 0.5f) << "carried items fade along";
    EXPECT_EQ(actor_.transparent, 1) << "drawn with the see-through things";
    EXPECT_EQ(ring.transparent, 1);
    EXPECT_TRUE(rules_.transcript.Take().empty());
    actor_.Update(1000.0f);
    EXPECT_FLOAT_EQ(actor_.alpha, 0.2f);
    EXPECT_EQ(actor_.fadeActive, 0);
    EXPECT_EQ(actor_.fadedOut, 1);
    const std::vector<TranscriptLine> expected = {FromActor(GAMEMESSAGE_SHOW_TEXT, ADDRESS_GAME, 0, {296, Id()}, true)};
    EXPECT_EQ(rules_.transcript.Take(), expected) << "the game takes the actor out";

    // A fade-in ends opaque only when the shadow detail option is set.
    for (const int32_t shadowDetail : {0, 2}) {
        SCOPED_TRACE(shadowDetail);
        rules_.game.state.shadowDetail = shadowDetail;
        actor_.fadeOpacity = 0.2f;
        actor_.fadeActive = 1;
        // A negative rate fades in. From 0.2 one update would lead to 1.2, so the value has to be
        // cut to the target here as well.
        actor_.fadeRate = -1.0f;
        actor_.fadeTarget = 1.0f;
        actor_.Update(1000.0f);
        EXPECT_FLOAT_EQ(actor_.alpha, 1.0f) << "a fade-in stops at its target";
        EXPECT_EQ(actor_.fadeActive, 0);
        // With shadow detail 0 the actor remains among the transparent things even at full
        // opacity, and its carried item follows it.
        EXPECT_EQ(actor_.transparent, shadowDetail == 0 ? 1 : 0);
        EXPECT_EQ(ring.transparent, shadowDetail == 0 ? 1 : 0);
    }
    actor_.inventory.reset();
}

}  // namespace
