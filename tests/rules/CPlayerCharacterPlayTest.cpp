/*
 * Drives a CPlayerCharacter with messages, direct calls and frame updates, then checks its fields
 * and the messages it posts. The fixture owns a rules world holding one character with 20 hit
 * points. Send delivers a message and moves whatever was posted from the world's transcript into
 * posted_, which Texts and ToMaster then filter. Posted lines pile up until Forget, so a test with
 * several rounds clears them between rounds. Direct calls such as Update bypass Send and need a
 * Collect before anything they posted can be seen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/math/CBoundingBox.h"
#include "core/sGameMessage.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/SpellTables.h"
#include "rules/cItem.h"
#include "things/cGroup.h"
#include "tests/rules/RulesTestWorld.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"

namespace {

using rulestest::RulesWorld;
using rulestest::TestActor;
using testsupport::TranscriptLine;

// Pending action kinds and the spells the tests pick: a divine touch spell
// on a thing, and the divine spell that needs a fallen target.
constexpr int32_t PENDING_SPECIAL = 0;
constexpr int32_t PENDING_SKILL = 1;
constexpr int32_t PENDING_ARCANE = 4;
constexpr int32_t PENDING_DIVINE = 5;
constexpr int32_t TOUCH_SPELL = 10;
constexpr int32_t RAISING_SPELL = 45;
constexpr int32_t KEY_COMMAND = 13;

// The game object's floating texts, recorded.
class FloatingTexts : public cThingRelations {
public:
    // The previous object is read in the initializer list, before the body installs this one. The
    // destructor puts it back, so instances that overlap must end in the reverse order of their
    // creation, as locals do.
    FloatingTexts() : previous_(GetThingRelations()) { SetThingRelations(this); }
    ~FloatingTexts() override { SetThingRelations(previous_); }
    bool AreEnemies(int32_t, int32_t) const override { return false; }
    void ShowFloatingText(int32_t textNumber, int32_t) override { shown.push_back(textNumber); }

    std::vector<int32_t> shown;

private:
    cThingRelations* previous_;
};

// An interactive item whose box is 100 by 40 around the origin.
class BoxedItem : public cItem {
public:
    // The box below is the same wherever the item stands, so a test that uses it has to leave the
    // item where it was made and move the character instead.
    BoxedItem() { thingType = THING_TYPE_INTERACTIVE_ITEM; }
    void GetBoundsCopy(CBoundingBox& out) override { out.SetExtents(-50, -20, 0, 50, 20, 80); }
};

class PlayerCharacterPlay : public testing::Test {
protected:
    // pc_ is bound by calling AddCharacter, which already uses rules_. Members are built in
    // declaration order, so rules_ must stay declared above pc_.
    PlayerCharacterPlay() : pc_(AddCharacter(Vector3(0, 0, 0), 20)) {}

    CPlayerCharacter& AddCharacter(const Vector3& at, int32_t hitPoints) {
        auto made = std::make_unique<CPlayerCharacter>();
        // The reference is taken before the pointer is moved into the world's list, because made
        // is null afterwards. The object itself does not move, so the reference stays good for as
        // long as the list keeps the character.
        CPlayerCharacter& pc = *made;
        pc.world = &rules_.world;
        pc.SetPosition(at);
        // Every ability starts at 10, the base for later expectations, such as 11 after one raise.
        pc.abilityScore.fill(10);
        pc.SetMaxHitPoints(hitPoints);
        pc.SetHitPoints(hitPoints);
        pc.activeFlag = 1;
        rules_.Things().Add(std::move(made));
        return pc;
    }
    int32_t Id() const { return static_cast<int32_t>(pc_.id); }
    static int32_t IdOf(const cRenderedThing& thing) { return static_cast<int32_t>(thing.id); }

    // Hands the character a message from the sender (the game master unless
    // stated) and keeps what it posted.
    void Send(int32_t code, const std::array<int32_t, 9>& params, int32_t senderType = ADDRESS_GAME_MASTER,
              int32_t senderId = 0) {
        // Callers may list fewer than nine parameters; aggregate initialization fills the rest
        // with zero. A call with {IdOf(ally)} therefore sends p1 as the id and p2 to p9 as 0.
        sGameMessage message;
        message.senderType = senderType;
        message.senderId = senderId;
        message.recipientType = ADDRESS_THING;
        message.recipientId = Id();
        message.code = code;
        message.p1 = params[0];
        message.p2 = params[1];
        message.p3 = params[2];
        message.p4 = params[3];
        message.p5 = params[4];
        message.p6 = params[5];
        message.p7 = params[6];
        message.p8 = params[7];
        message.p9 = params[8];
        // The message goes straight to the handler instead of through a queue, so its effects on
        // the character are complete when Send returns.
        pc_.HandleMessage(message);
        Collect();
    }
    void Collect() {
        // Lines are appended, not replaced, so several sends in a row can be checked together.
        // Take hands over each line once, and counting tests rely on that.
        for (const TranscriptLine& line : rules_.transcript.Take()) posted_.push_back(line);
    }
    // The texts shown and the messages to the game master since the last
    // look, as code and parameters.
    std::vector<int32_t> Texts() {
        std::vector<int32_t> texts;
        for (const TranscriptLine& line : posted_) {
            // Both the code and the recipient must match, so a text message addressed elsewhere is
            // not counted.
            if (line.code == GAMEMESSAGE_SHOW_TEXT && line.recipientType == ADDRESS_GAME) texts.push_back(line.params[0]);
        }
        return texts;
    }
    std::vector<std::array<int32_t, 10>> ToMaster() const {
        std::vector<std::array<int32_t, 10>> sent;
        for (const TranscriptLine& line : posted_) {
            if (line.recipientType != ADDRESS_GAME_MASTER) continue;
            // Naming one element sets the code and zeroes the other nine, which the copy then
            // fills with the parameters. Expected rows may be written short for the same reason,
            // but the comparison still covers the zeros: a row of five values also demands that
            // the last five parameters are 0.
            std::array<int32_t, 10> row{line.code};
            std::copy(line.params.begin(), line.params.end(), row.begin() + 1);
            sent.push_back(row);
        }
        return sent;
    }
    void Forget() { posted_.clear(); }
    void Pending(int32_t kind, int32_t argument) {
        // Sets the fields directly, standing in for the command that would normally arm the
        // action. Passing -1 for both disarms it.
        pc_.pendingAction = kind;
        pc_.pendingActionArg = argument;
    }

    RulesWorld rules_;
    CPlayerCharacter& pc_;
    std::vector<TranscriptLine> posted_;
};

// The limit depends on the type: a player character is refused at -9 and accepted at -10, while a
// monster is refused at 1 and accepted at 0. The last two rows show that the check concerns the
// divine kind with particular spell numbers, since arcane 45 and divine 44 pass on a target with 5
// hit points.
TEST_F(PlayerCharacterPlay, RaisingSpellsNeedAFallenTarget) {
    const struct {
        int32_t type;
        int32_t hitPoints;
        int32_t casterKind;
        int32_t spell;
        bool accepted;
    } cases[] = {
        {THING_TYPE_PLAYER_CHARACTER, 5, CASTER_KIND_DIVINE, 45, false},
        {THING_TYPE_PLAYER_CHARACTER, -9, CASTER_KIND_DIVINE, 51, false},
        {THING_TYPE_PLAYER_CHARACTER, -10, CASTER_KIND_DIVINE, 45, true},
        {THING_TYPE_MONSTER, 0, CASTER_KIND_DIVINE, 51, true},
        {THING_TYPE_MONSTER, 1, CASTER_KIND_DIVINE, 45, false},
        {THING_TYPE_PLAYER_CHARACTER, 5, CASTER_KIND_ARCANE, 45, true},
        {THING_TYPE_PLAYER_CHARACTER, 5, CASTER_KIND_DIVINE, 44, true},
    };
    for (const auto& c : cases) {
        TestActor& target = rules_.Add(c.type, Vector3(40, 0, 0), 10);
        target.SetHitPoints(c.hitPoints);
        EXPECT_EQ(pc_.CheckSpellTarget(c.casterKind, c.spell, IdOf(target)), c.accepted) << c.hitPoints;
        // CheckSpellTarget was called directly, so the refusal text is still in the transcript and
        // has to be fetched here.
        Collect();
        EXPECT_EQ(Texts(), c.accepted ? std::vector<int32_t>{} : std::vector<int32_t>{341}) << c.hitPoints;
        Forget();
    }
}

TEST_F(PlayerCharacterPlay, ADivineRaisingOnALivingAllyPostsNothing) {
    TestActor& ally = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(40, 0, 0), 10);
    Pending(PENDING_DIVINE, RAISING_SPELL);
    Send(GAMEMESSAGE_TARGET, {IdOf(ally)});
    EXPECT_EQ(Texts(), std::vector<int32_t>{341});
    EXPECT_TRUE(ToMaster().empty());
    // A refused target still uses up the pending action, so the player has to choose the spell
    // again.
    EXPECT_EQ(pc_.pendingAction, -1);
}

TEST_F(PlayerCharacterPlay, ATouchSpellWalksUpThenAsksTheGameMaster) {
    // Far away: the character sets out to arrive within 96 and asks nothing
    // yet.
    TestActor& far = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(500, 0, 0), 10);
    Pending(PENDING_DIVINE, TOUCH_SPELL);
    Send(GAMEMESSAGE_TARGET, {IdOf(far), 1});
    EXPECT_TRUE(ToMaster().empty());
    EXPECT_FLOAT_EQ(pc_.arrivalRadius, 96.0f);
    EXPECT_EQ(pc_.arrivalActionKind, PENDING_DIVINE);
    EXPECT_EQ(pc_.targetId, IdOf(far));
    EXPECT_EQ(pc_.pendingAction, -1);

    // Close by: once it stands, it picks the target for itself and the game
    // master is asked for the cast.
    TestActor& near = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0), 10);
    Pending(PENDING_DIVINE, TOUCH_SPELL);
    Send(GAMEMESSAGE_TARGET, {IdOf(near), 1});
    // Even for a target close by, the message only records the arrival. The request to the game
    // master comes from the next Update.
    EXPECT_TRUE(ToMaster().empty());
    pc_.Update(16.0f);
    Collect();
    // The row holds the kind, the spell, a 4 and the target's id. Actions aimed at a point carry 8
    // in the third parameter and coordinates after it.
    const std::vector<std::array<int32_t, 10>> cast = {
        {GAMEMESSAGE_ACTION, PENDING_DIVINE, TOUCH_SPELL, 4, IdOf(near)}};
    EXPECT_EQ(ToMaster(), cast);
    // The arrival must be cleared along with the request, or a later update could ask for the same
    // cast again.
    EXPECT_EQ(pc_.arrivalActionKind, -1);
    EXPECT_EQ(pc_.pendingAction, -1);
}

TEST_F(PlayerCharacterPlay, ASpellWithSeveralTargetsKeepsItsPendingAction) {
    TestActor& first = rules_.Add(THING_TYPE_MONSTER, Vector3(60, 0, 0), 10);
    // The same number as TOUCH_SPELL, here used with the arcane kind. A spell is identified by
    // kind and number together, and this pair is sent at once without waiting for an update.
    constexpr int32_t SEVERAL_TARGETS_SPELL = 10;
    Pending(PENDING_ARCANE, SEVERAL_TARGETS_SPELL);
    Send(GAMEMESSAGE_TARGET, {IdOf(first)});
    const std::vector<std::array<int32_t, 10>> cast = {
        {GAMEMESSAGE_ACTION, PENDING_ARCANE, SEVERAL_TARGETS_SPELL, 4, IdOf(first)}};
    EXPECT_EQ(ToMaster(), cast);
    // The action stays armed so that further targets can be picked, and multiTargetCount tells how
    // many have been taken so far.
    EXPECT_EQ(pc_.pendingAction, PENDING_ARCANE);
    EXPECT_EQ(pc_.multiTargetCount, 1);
}

TEST_F(PlayerCharacterPlay, PickedPointsAskForTheActionOrExplain) {
    const struct {
        int32_t kind;
        int32_t argument;
        uint32_t commandFlags;
        int32_t x;
        std::vector<int32_t> texts;
        std::vector<std::array<int32_t, 10>> master;
    } cases[] = {
        {PENDING_SPECIAL, 3, 0x08, 50, {}, {{GAMEMESSAGE_ACTION, 0, 3, 8, 50, 0, 0}}},
        {PENDING_SPECIAL, 3, 0x04, 50, {316}, {}},
        {PENDING_SKILL, 7, 0, 200, {279}, {}},
        {PENDING_SKILL, 7, 0, 50, {271}, {}},
        {PENDING_SKILL, 8, 0, 50, {316}, {}},
    };
    for (const auto& c : cases) {
        // For the special kind the flags of the last command decide whether a point is acceptable:
        // the same point at x 50 is passed on with 0x08 and answered with text 316 with 0x04. The
        // skill rows leave the flags at 0 and vary the distance and the skill number.
        pc_.lastCommand.flags = c.commandFlags;
        Pending(c.kind, c.argument);
        Send(GAMEMESSAGE_MOVE_TO, {c.x, 0, 0});
        EXPECT_EQ(Texts(), c.texts) << c.kind << " " << c.argument << " " << c.x;
        EXPECT_EQ(ToMaster(), c.master) << c.kind << " " << c.argument << " " << c.x;
        // The pending action ends whether the point was accepted or refused.
        EXPECT_EQ(pc_.pendingAction, -1);
        Forget();
    }
}

TEST_F(PlayerCharacterPlay, SpellAndSkillNumbersFromMessagesAreChecked) {
    TestActor& target = rules_.Add(THING_TYPE_MONSTER, Vector3(60, 0, 0), 10);
    const struct {
        int32_t kind;
        int32_t argument;
        int32_t code;
    } cases[] = {
        {PENDING_ARCANE, 5000, GAMEMESSAGE_TARGET},
        {PENDING_DIVINE, -3, GAMEMESSAGE_MOVE_TO},
        {PENDING_SKILL, 13, GAMEMESSAGE_TARGET},
        {PENDING_SKILL, -1, GAMEMESSAGE_MOVE_TO},
    };
    for (const auto& c : cases) {
        // Cleared each round; otherwise the warning from an earlier case would satisfy the check
        // for this one.
        rules_.log.Clear();
        Pending(c.kind, c.argument);
        // The id is sent for both codes. In a move message it merely lands in the x parameter,
        // which does not matter because the spell or skill number is rejected.
        Send(c.code, {IdOf(target)});
        EXPECT_TRUE(rules_.log.Contains("WARNING:")) << c.kind << " " << c.argument;
        EXPECT_TRUE(ToMaster().empty());
        EXPECT_TRUE(Texts().empty());
        EXPECT_EQ(pc_.pendingAction, -1);
        Forget();
    }

    // Learnt spells: the one outside the table is left out.
    rules_.log.Clear();
    // A number outside the table is skipped without ending the list, while -1 does end it: 2 is
    // learnt, 9999 is logged, 3 is learnt, and 6 is not reached. That leaves a count of 2.
    Send(GAMEMESSAGE_LEVEL_UP_CHOICES, {2, 9999, 3, -1, 6});
    EXPECT_TRUE(rules_.log.Contains("WARNING:"));
    EXPECT_TRUE(pc_.HasUniqueId(2));
    EXPECT_TRUE(pc_.HasUniqueId(3));
    EXPECT_FALSE(pc_.HasUniqueId(6)) << "the list ends at -1";
    EXPECT_EQ(pc_.knownSpellCount, 2);

    // A level in a class or raising an ability that does not exist.
    for (const auto& [classId, ability] : {std::pair{8, -1}, std::pair{-1, -1}, std::pair{2, 6}}) {
        rules_.log.Clear();
        Send(GAMEMESSAGE_LEVEL_UP_CLASS, {classId, ability, 6});
        EXPECT_TRUE(rules_.log.Contains("WARNING:")) << classId << " " << ability;
        // A bad level is refused as a whole. In the last case class 2 is valid and only ability 6
        // is not, yet no class is added and the 6 hit points are not granted either.
        EXPECT_EQ(pc_.classCount, 0);
        EXPECT_EQ(pc_.maxHitPoints, 20);
    }
}

TEST_F(PlayerCharacterPlay, QuickSlotsStoreAndReplayCommands) {
    const struct {
        sQuickCommand command;
        int32_t pendingKind;
        std::vector<std::array<int32_t, 10>> master;
    } cases[] = {
        {{GAMEMESSAGE_ACTION, PENDING_ARCANE, 10, 0x04}, PENDING_ARCANE, {}},
        {{GAMEMESSAGE_ACTION, 2, 11, 0}, -1, {{GAMEMESSAGE_ACTION, 2, 11, 0, -1}}},
        {{GAMEMESSAGE_FIGHT_COMMAND, 0, 7, 1}, -1, {{GAMEMESSAGE_FIGHT_COMMAND, 7, 1}}},
    };
    for (const auto& c : cases) {
        pc_.lastCommand = c.command;
        // The first parameter is 12 plus the slot. A second parameter of 1 stores the last command
        // there and 0 replays it. Each round overwrites slot 4.
        Send(KEY_COMMAND, {12 + 4, 1});
        EXPECT_EQ(Texts(), std::vector<int32_t>{466});
        Forget();
        // Wiping the last command proves that the replay reads the slot and not this field.
        pc_.lastCommand = sQuickCommand{};
        Send(KEY_COMMAND, {12 + 4, 0});
        // A replayed arcane action only becomes pending again, as it still needs a target. The
        // other two commands go to the game master at once.
        EXPECT_EQ(pc_.pendingAction, c.pendingKind);
        EXPECT_EQ(ToMaster(), c.master) << c.command.code << " " << c.command.parameter;
        Forget();
        // The arcane case leaves its action armed, which would break the next case's expectation
        // of -1.
        Pending(-1, -1);
    }
    // An empty slot does nothing.
    Send(KEY_COMMAND, {12 + 9, 0});
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(pc_.pendingAction, -1);
}

TEST_F(PlayerCharacterPlay, RestHealsAndRenewsTheDay) {
    const struct {
        int32_t hitPoints;
        int32_t temporary;
        int32_t lost;
        int32_t expected;
    } cases[] = {{10, 3, 5, 18}, {20, 0, 5, 20}, {4, 0, 0, 20}};
    // Rest brings hit points up to the maximum less the lost amount, but does not lower them. In
    // the first case 20 - 5 = 15, and the 3 temporary points make GetHitPoints 18. In the second,
    // 15 is below the current 20, so 20 stays.
    for (const auto& c : cases) {
        pc_.SetHitPoints(c.hitPoints);
        pc_.tempHitPoints = c.temporary;
        pc_.featureUsesSpent.fill(2);
        pc_.arcaneSpellsCast.fill(1);
        pc_.abilityDamage[0] = 2;
        Send(GAMEMESSAGE_REST, {c.lost});
        EXPECT_EQ(pc_.GetHitPoints(), c.expected) << c.hitPoints << " " << c.temporary;
        EXPECT_EQ(pc_.arcaneSpellsCast[0], 0);
        // Ability damage heals one point per rest, from 2 to 1, while spells cast and the first
        // nine feature counts go straight to 0.
        EXPECT_EQ(pc_.abilityDamage[0], 1);
        for (size_t feature = 0; feature < 9; ++feature) EXPECT_EQ(pc_.featureUsesSpent[feature], 0) << feature;
        pc_.tempHitPoints = 0;
    }

    // The once-a-week feature comes back with the seventh rest after its use.
    pc_.featureUsesSpent[9] = 0;
    Send(GAMEMESSAGE_FIGHT_COMMAND, {14});
    EXPECT_EQ(pc_.featureUsesSpent[9], 1);
    for (int rest = 1; rest <= 6; ++rest) {
        Send(GAMEMESSAGE_REST, {5});
        // Compared with 0 and not with 1, because the entry may change from rest to rest while the
        // feature is still unavailable.
        EXPECT_NE(pc_.featureUsesSpent[9], 0) << rest;
    }
    Send(GAMEMESSAGE_REST, {5});
    EXPECT_EQ(pc_.featureUsesSpent[9], 0);
    // One rest more checks that an unused feature at 0 is left alone and does not start a new
    // count.
    Send(GAMEMESSAGE_REST, {5});
    EXPECT_EQ(pc_.featureUsesSpent[9], 0) << "unused, it stays available";
}

TEST_F(PlayerCharacterPlay, RestEndsTimedEffectsButNotTheDyingOfOneWhoGetsUp) {
    pc_.SetHitPoints(-3);
    pc_.AddGameEffect(-1, 0, 0, -1, -1, 0, -1, 0, 0, 0);
    pc_.AddGameEffect(-1, 2, 3, -1, -1, 0, 1, 0, 0, 0);
    // The second argument of AddGameEffect is the kind asked for here. Without these checks, the
    // later test that kind 2 is gone could pass because it had never been added.
    ASSERT_TRUE(pc_.HasGameEffect(0));
    ASSERT_TRUE(pc_.HasGameEffect(2));
    pc_.visible = 0;
    Send(GAMEMESSAGE_REST, {5});
    EXPECT_EQ(pc_.GetHitPoints(), 15);
    EXPECT_EQ(pc_.visible, 1);
    EXPECT_NE(pc_.states[STATE_IDLE], 0);
    EXPECT_FALSE(pc_.HasGameEffect(2)) << "a timed effect ends";
    EXPECT_TRUE(pc_.HasGameEffect(0)) << "the dying of a character that gets up stays";
}

TEST_F(PlayerCharacterPlay, ALevelBringsClassFeatsAndAbilities) {
    const struct {
        std::vector<std::pair<uint8_t, uint8_t>> classes;
        int32_t strength;
        int32_t newClass;
        uint32_t feats;
        uint32_t abilities;
    } cases[] = {
        // A new class 0 at a total level of 3: the feat of the third level and
        // the class-0 bonus feat; 0x800 needs Strength above 12.
        {{{1, 2}}, 10, 0, 0x2000 | 0x40, 0},
        {{{1, 2}}, 14, 0, 0x800 | 0x2000, 0},
        // Class 0's bonus feat on its even levels only.
        {{{0, 2}}, 10, 0, 0x2000, 0},
        {{{0, 3}}, 10, 0, 0x2000, 0},
        {{}, 10, 1, 0, 0x410},
        {{{2, 4}}, 10, 2, 0, 0x40000 | 0x80000},
        {{{5, 2}}, 10, 5, 0x10000, 0x20 | 0x100 | 0x20000},
        {{{6, 1}}, 10, 6, 0, 0x3 | 0x400004},
        {{{7, 6}}, 10, 7, 0, 0x1C0 | 0x200 | 0x800 | 0x1000},
    };
    // Each row gives the classes held so far, Strength, the class gaining a level, and the
    // expected bits. For {0, 2} the new level is 3, so the total brings a feat but the odd class
    // level brings no bonus. For {0, 3} it is 4, so only the class bonus applies. Both end with
    // 0x2000 alone.
    for (const auto& c : cases) {
        // A new character for each row, since feat and ability bits add up and would carry over.
        CPlayerCharacter& pc = AddCharacter(Vector3(), 20);
        pc.abilityScore[0] = static_cast<uint8_t>(c.strength);
        for (const auto& [classId, level] : c.classes) {
            pc.classOrder[pc.classCount++] = classId;
            pc.classLevel[classId] = level;
        }
        const uint8_t before = pc.classLevel[static_cast<size_t>(c.newClass)];
        // The -1 means that no ability is raised, and the 6 is added to both current and maximum
        // hit points: 20 + 6 = 26.
        pc.ApplyLevel(c.newClass, -1, 6);
        EXPECT_EQ(pc.featBits, c.feats) << c.newClass << " at " << static_cast<int>(before);
        EXPECT_EQ(pc.classAbilityBits, c.abilities) << c.newClass << " at " << static_cast<int>(before);
        EXPECT_EQ(pc.classLevel[static_cast<size_t>(c.newClass)], before + 1);
        EXPECT_EQ(pc.maxHitPoints, 26);
        EXPECT_EQ(pc.hitPoints, 26);
        // A class appears once in the order however many levels it has. The rows for class 0 also
        // need unused entries to hold something other than 0, as zero filler would be counted as
        // that class.
        EXPECT_EQ(std::count(pc.classOrder.begin(), pc.classOrder.end(), c.newClass), 1);
    }
}

TEST_F(PlayerCharacterPlay, AFirstArcaneLevelTeachesTheFirstSpellsAndRaisesTheAbility) {
    Send(GAMEMESSAGE_LEVEL_UP_CLASS, {3, 4, 4});
    EXPECT_EQ(pc_.knownSpellCount, 5);
    for (int32_t spell = 0; spell < 5; ++spell) EXPECT_TRUE(pc_.HasUniqueId(spell)) << spell;
    // The second parameter of the message picks ability 4, which rises from 10 to 11.
    EXPECT_EQ(pc_.abilityScore[4], 11);
    EXPECT_EQ(pc_.classCount, 1);
    EXPECT_EQ(pc_.classOrder[0], 3);
    // Points may be spent on skills straight away or kept, so the sum is tested and the split is
    // left open.
    EXPECT_GT(pc_.unspentSkillPoints + pc_.skillRank[5] + pc_.skillRank[6], 0) << "skill points were spent or kept";
}

TEST_F(PlayerCharacterPlay, ALevelGetsAFallenCharacterUp) {
    pc_.SetHitPoints(-3);
    pc_.visible = 0;
    pc_.fadeActive = 1;
    Send(GAMEMESSAGE_LEVEL_UP_CLASS, {4, -1, 6});
    // The 6 hit points of the level are added to -3, giving 3. Being above zero again, the
    // character is shown and its running fade is stopped.
    EXPECT_EQ(pc_.hitPoints, 3);
    EXPECT_EQ(pc_.visible, 1);
    EXPECT_EQ(pc_.fadeActive, 0);
}

TEST_F(PlayerCharacterPlay, TheLevelUpScreensChoicesGoToTheGameMaster) {
    // The sender decides what happens: from the level-up screen the choice is passed on and not
    // applied, whereas the same code from the game master applies it. The third parameter, 9, is
    // not forwarded, as the short expected row demands a 0 there.
    Send(GAMEMESSAGE_LEVEL_UP_CLASS, {2, 3, 9}, ADDRESS_LEVEL_UP);
    Send(GAMEMESSAGE_LEVEL_UP_CHOICES, {1, 2, 3, 4, 5, 6}, ADDRESS_LEVEL_UP);
    const std::vector<std::array<int32_t, 10>> forwarded = {{GAMEMESSAGE_LEVEL_UP_CLASS, 2, 3},
                                                            {GAMEMESSAGE_LEVEL_UP_CHOICES, 1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(ToMaster(), forwarded);
    EXPECT_EQ(pc_.classCount, 0);
    EXPECT_EQ(pc_.knownSpellCount, 0);
    // A joining machine's own character sends its choices to the host's
    // game master; the copy of another machine's character sends none.
    pc_.authority = 0;
    Send(GAMEMESSAGE_LEVEL_UP_CLASS, {2, 3, 9}, ADDRESS_LEVEL_UP);
    // Nothing was forgotten in between, so the count is the two earlier rows plus this one. It
    // must still be 3 after the next send, which posts nothing.
    EXPECT_EQ(ToMaster().size(), 3u);
    pc_.localControl = 0;
    Send(GAMEMESSAGE_LEVEL_UP_CLASS, {2, 3, 9}, ADDRESS_LEVEL_UP);
    EXPECT_EQ(ToMaster().size(), 3u);
}

TEST_F(PlayerCharacterPlay, FightCommandsSpendClassFeatures) {
    const struct {
        int32_t sub;
        size_t feature;
        std::vector<int32_t> texts;
    } cases[] = {
        {9, 1, {328}}, {12, 5, {}}, {13, 7, {}}, {14, 9, {}}, {8, 4, {}},
    };
    pc_.classOrder[pc_.classCount++] = 1;
    pc_.classLevel[1] = 1;
    for (const auto& c : cases) {
        // Armed anew each round, but checked only after the loop. Sub-command 8 is the one that
        // clears it, so that case has to stay last.
        Pending(PENDING_SPECIAL, 1);
        Send(GAMEMESSAGE_FIGHT_COMMAND, {c.sub});
        EXPECT_EQ(pc_.featureUsesSpent[c.feature], 1) << c.sub;
        EXPECT_EQ(Texts(), c.texts) << c.sub;
        Forget();
    }
    EXPECT_TRUE(pc_.HasGameEffect(1)) << "rage";
    EXPECT_EQ(pc_.specialAttackActive, 1);
    EXPECT_EQ(pc_.unarmedStrikeActive, 1);
    EXPECT_EQ(pc_.pendingAction, -1) << "turning cleared the pending action";
    EXPECT_TRUE(pc_.IsInState(STATE_CAST_TWO_HANDED));

    Send(GAMEMESSAGE_FIGHT_COMMAND, {10});
    Send(GAMEMESSAGE_FIGHT_COMMAND, {11});
    EXPECT_EQ(Texts(), (std::vector<int32_t>{327, 324}));
    EXPECT_EQ(pc_.tradeEffectActive, 1);
    Forget();

    // Turning beyond the Charisma allowance shows the extra-turning text.
    pc_.SetFlags(0x20000);
    // Starts with three uses already spent and Charisma at 10, so the next turning goes past the
    // allowance.
    pc_.featureUsesSpent[4] = 3;
    Send(GAMEMESSAGE_FIGHT_COMMAND, {8});
    EXPECT_EQ(Texts(), std::vector<int32_t>{384});

    // The turn start clears the special attacks.
    Send(GAMEMESSAGE_ACTOR_STATUS, {1});
    EXPECT_EQ(pc_.tradeEffectActive, 0);
    EXPECT_EQ(pc_.specialAttackActive, 0);
    EXPECT_EQ(pc_.unarmedStrikeActive, 0);
}

TEST_F(PlayerCharacterPlay, GoldAndExperience) {
    Send(GAMEMESSAGE_GM_NOTIFY, {500});
    // A first parameter of -2 marks the amount as gold: 500 + 25 = 525. The next message has 1
    // there, and its 25 is not added.
    Send(GAMEMESSAGE_TREASURE, {-2, 25});
    Send(GAMEMESSAGE_TREASURE, {1, 25});
    EXPECT_EQ(pc_.gold, 525u);
    Send(GAMEMESSAGE_AWARD_EXPERIENCE, {300});
    EXPECT_EQ(pc_.experience, 300u);
    // A joining machine's own character: the award is its machine's.
    pc_.authority = 0;
    Send(GAMEMESSAGE_AWARD_EXPERIENCE, {300});
    EXPECT_EQ(pc_.experience, 600u);
    // The copy of a character another machine plays, on the host too.
    pc_.authority = 1;
    pc_.localControl = 0;
    Send(GAMEMESSAGE_AWARD_EXPERIENCE, {300});
    EXPECT_EQ(pc_.experience, 600u) << "only the machine that plays it";
}

TEST_F(PlayerCharacterPlay, AnInteractionWaitsForAPointOrForTheArrival) {
    TestActor& thing = rules_.Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(300, 0, 0), 10);
    // The thing itself is the sender, which is how the character learns its id. Here the id ends
    // up in pendingActionArg; in the combat case below it goes to targetId, and the parameter 3 is
    // kept as the arrival's argument.
    Send(GAMEMESSAGE_INTERACT, {8}, ADDRESS_THING, IdOf(thing));
    EXPECT_EQ(pc_.pendingAction, 7);
    EXPECT_EQ(pc_.pendingActionArg, IdOf(thing));

    rules_.game.state.combatState = COMBAT_STATE_COMBAT;
    Send(GAMEMESSAGE_INTERACT, {3}, ADDRESS_THING, IdOf(thing));
    EXPECT_EQ(pc_.arrivalActionKind, 7);
    EXPECT_EQ(pc_.arrivalActionArg, 3);
    EXPECT_EQ(pc_.targetId, IdOf(thing));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(PlayerCharacterPlay, AnInteractionOutsideCombatActsWalksOrExplains) {
    FloatingTexts floating;
    auto owned = std::make_unique<BoxedItem>();
    BoxedItem& item = *owned;
    item.world = &rules_.world;
    rules_.Things().Add(std::move(owned));
    const struct {
        Vector3 at;
        bool leaderFarAway;
        std::vector<std::array<int32_t, 10>> master;
        std::vector<int32_t> floatingTexts;
    } cases[] = {
        // Within reach of the box: asked of the game master at once.
        {Vector3(0, 100, 0), false, {{GAMEMESSAGE_ACTION, 7, 3, IdOf(item)}}, {}},
        // Out of reach with no way there.
        {Vector3(0, 400, 0), false, {}, {830}},
        // Out of the group's range.
        {Vector3(0, 100, 0), true, {}, {983}},
    };
    TestActor& leader = rules_.Add(THING_TYPE_PLAYER_CHARACTER, Vector3(3000, 0, 0), 10);
    for (const auto& c : cases) {
        // The box reaches to y 20, so at y 100 the character is 80 from its face and within reach,
        // while at y 400 it is 380 away.
        pc_.SetPosition(c.at);
        // Making the character its own leader removes any distance to the leader. The third case
        // stands where the first did, so the leader alone accounts for the refusal.
        rules_.world.GetGroup().SetLeader(c.leaderFarAway ? IdOf(leader) : Id());
        floating.shown.clear();
        Send(GAMEMESSAGE_INTERACT, {3}, ADDRESS_THING, IdOf(item));
        EXPECT_EQ(ToMaster(), c.master) << c.at.y << " " << c.leaderFarAway;
        EXPECT_EQ(floating.shown, c.floatingTexts) << c.at.y << " " << c.leaderFarAway;
        // Neither a granted nor a refused request may leave an arrival waiting that a later update
        // would carry out.
        EXPECT_EQ(pc_.arrivalActionKind, -1);
        Forget();
    }
}

TEST_F(PlayerCharacterPlay, DamageBlowsColoursAndSwapsFromOtherMachines) {
    TestActor& foe = rules_.Add(THING_TYPE_MONSTER, Vector3(0, 100, 0), 10);
    // With a 0 in the seventh parameter, the third is the damage: 20 - 5 = 15. With a 1 there, as
    // in the next message, the second parameter replaces the hit points, so 15 becomes 9 and not
    // 6.
    Send(GAMEMESSAGE_FIGHT_COMMAND, {17, 0, 5, IdOf(foe)});
    EXPECT_EQ(pc_.GetHitPoints(), 15);
    Send(GAMEMESSAGE_FIGHT_COMMAND, {17, 9, 0, 0, 0, 0, 1});
    EXPECT_EQ(pc_.GetHitPoints(), 9) << "a dying round sets the hit points";

    Send(GAMEMESSAGE_FIGHT_COMMAND, {19, IdOf(foe)});
    EXPECT_NE(pc_.states[STATE_ATTACK], 0);
    EXPECT_LE(pc_.attackVariant, 2);
    // The absolute value is compared because 180 and -180 are the same direction.
    EXPECT_NEAR(std::abs(pc_.facing), 180.0f, 1.0f) << "faces the foe at +y";

    // The colour travels in a signed parameter, and this value is above the largest int32_t, hence
    // the cast.
    Send(72, {0, static_cast<int32_t>(0xFF00FF00u)});
    EXPECT_FLOAT_EQ(pc_.tint.g, 1.0f);
    EXPECT_FLOAT_EQ(pc_.tint.r, 0.0f);
}

TEST_F(PlayerCharacterPlay, TheActionWaitingForTheArrival) {
    FloatingTexts floating;
    TestActor& near = rules_.Add(THING_TYPE_CREATURE, Vector3(50, 0, 0), 10);
    TestActor& far = rules_.Add(THING_TYPE_CREATURE, Vector3(500, 0, 0), 10);

    // An interaction within reach is asked of the game master.
    pc_.arrivalActionKind = 7;
    pc_.arrivalActionArg = 3;
    pc_.targetId = IdOf(near);
    pc_.Update(16.0f);
    Collect();
    EXPECT_EQ(ToMaster(), (std::vector<std::array<int32_t, 10>>{{GAMEMESSAGE_ACTION, 7, 3, IdOf(near)}}));
    EXPECT_EQ(pc_.targetId, -1);
    EXPECT_EQ(pc_.arrivalActionKind, -1);
    Forget();

    // A click on arrival goes to the target.
    pc_.arrivalActionKind = 10;
    pc_.targetId = IdOf(near);
    pc_.Update(16.0f);
    Collect();
    // Stops the test here if the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].code, GAMEMESSAGE_LBUTTON_UP);
    EXPECT_EQ(posted_[0].recipientId, IdOf(near));
    EXPECT_EQ(posted_[0].params[0], Id());
    Forget();

    // Stopped out of range once its walk has ended: the walk and act is
    // given up.
    pc_.arrivalActionKind = 7;
    pc_.targetId = IdOf(far);
    // While the walk state is set, being out of range is no reason to give up. Once the character
    // is idle again, the very next update aborts.
    pc_.SetState(STATE_WALK, true);
    pc_.Update(16.0f);
    EXPECT_EQ(pc_.arrivalActionKind, 7) << "on its way";
    pc_.SetState(STATE_IDLE, true);
    pc_.Update(16.0f);
    Collect();
    EXPECT_TRUE(rules_.log.Contains("WARNING: move-and-act aborted"));
    EXPECT_EQ(floating.shown, std::vector<int32_t>{279});
    EXPECT_EQ(pc_.arrivalActionKind, -1);
    EXPECT_TRUE(ToMaster().empty());
    Forget();
    // The texts and the log are emptied so that the part below can first show that there is no
    // abort and then that there is one.
    floating.shown.clear();
    rules_.log.Clear();

    // The walk is ordered through the game master and begins a frame or more
    // later: until then the action waits; a walk that never begins is given
    // up after a while.
    pc_.arrivalActionKind = 7;
    pc_.targetId = IdOf(far);
    pc_.Update(16.0f);
    Collect();
    EXPECT_FALSE(rules_.log.Contains("WARNING: move-and-act aborted"));
    EXPECT_TRUE(floating.shown.empty());
    EXPECT_EQ(pc_.arrivalActionKind, 7);
    // Waiting time adds up over updates: after 16 the action still waits, and after 1516 it has
    // been given up. The walk state was not set at any point in this part.
    pc_.Update(1500.0f);
    Collect();
    EXPECT_TRUE(rules_.log.Contains("WARNING: move-and-act aborted"));
    EXPECT_EQ(floating.shown, std::vector<int32_t>{279});
    EXPECT_EQ(pc_.arrivalActionKind, -1);

    // A target that is gone ends the arrival.
    pc_.arrivalActionKind = 4;
    // An id that no thing here has. The lookup must fail cleanly and reset both fields, so the
    // character does not keep waiting for it.
    pc_.targetId = 987654;
    pc_.Update(16.0f);
    EXPECT_EQ(pc_.targetId, -1);
    EXPECT_EQ(pc_.arrivalActionKind, -1);
}

TEST_F(PlayerCharacterPlay, AFallenPartyMemberFadesBackIn) {
    rules_.master.ready = 1;
    ASSERT_TRUE(rules_.master.GetParty().AddPartyMember(Id()));
    pc_.SetHitPoints(-2);
    pc_.visible = 0;
    pc_.Update(16.0f);
    EXPECT_EQ(pc_.visible, 1);
    EXPECT_EQ(pc_.fadeActive, 1);
    // The fade towards full opacity runs with a negative rate, so the sign of fadeRate must not be
    // read as fading out.
    EXPECT_FLOAT_EQ(pc_.fadeRate, -1.0f);
    EXPECT_FLOAT_EQ(pc_.fadeTarget, 1.0f);

    // Someone outside the party is hidden while a fight runs.
    CPlayerCharacter& stranger = AddCharacter(Vector3(90, 0, 0), 10);
    // The stranger was not added to the party, and the combat state alone switches it between
    // hidden and shown, one update after each change.
    rules_.game.state.combatState = COMBAT_STATE_COMBAT;
    stranger.Update(16.0f);
    EXPECT_EQ(stranger.visible, 0);
    rules_.game.state.combatState = COMBAT_STATE_NONE;
    stranger.Update(16.0f);
    EXPECT_EQ(stranger.visible, 1);
}

TEST_F(PlayerCharacterPlay, PosesUnderAScreen) {
    const struct {
        int32_t hitPoints;
        bool network;
        float opacity;
        uint8_t drawnAfter;
    } cases[] = {{-12, false, 0.4f, 1}, {-4, false, 0.7f, 1}, {8, false, 1.0f, 1}, {-12, true, 0.4f, 0}};
    for (const auto& c : cases) {
        rules_.game.state.networkGame = c.network ? 1 : 0;
        pc_.SetHitPoints(c.hitPoints);
        // Set before every case, because HideForScreen changes the opacity and RestoreAfterScreen
        // is expected to bring it back to 1. The same -12 hit points leave the character drawn in
        // a single game and not drawn in a network game.
        pc_.alpha = 1.0f;
        pc_.visible = 1;
        pc_.HideForScreen();
        EXPECT_FLOAT_EQ(pc_.alpha, c.opacity) << c.hitPoints;
        pc_.RestoreAfterScreen();
        EXPECT_FLOAT_EQ(pc_.alpha, 1.0f);
        EXPECT_EQ(pc_.visible, c.drawnAfter) << c.hitPoints << " " << c.network;
    }
}

}  // namespace
