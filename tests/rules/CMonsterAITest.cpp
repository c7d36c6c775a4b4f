/*
 * Drives monsters through single steps of their combat turn and through their behaviour outside a
 * fight, and checks the decisions and the messages they send. A turn is a walk through the numbers
 * in aiStep: each method under test reads the step, the target and the planned action from the
 * monster's fields and leaves the next step behind. Tests therefore set those fields by hand, call
 * one method or one Update, and read them again. Monsters act by posting requests, mostly to the
 * game master, and the transcript records them without carrying them out. Distances in the world
 * are in units, while ranges and reaches are in feet, with 12 units to the foot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/sSpellCast.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageTranscript.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/SpellTableScope.h"
#include "tests/support/TwoSides.h"
#include "things/ThingTypes.h"
#include "things/cAnimatingThing.h"
#include "things/cActorList.h"

using rulestest::TestActor;
using testsupport::TwoSides;
using testsupport::TranscriptLine;

namespace {

// A natural attack: kind (0 melee, 1 ranged, 2 carried weapon), dice and
// reach in feet.
sNaturalAttack Attack(uint8_t kind, uint8_t dice, uint8_t sides, uint16_t reach, uint8_t next = 0) {
    // Fields not named here, such as the recharge, keep the defaults of the struct; a test that
    // needs one sets it afterwards.
    sNaturalAttack attack;
    attack.kind = kind;
    attack.damageDiceCount = dice;
    attack.damageDieSides = sides;
    attack.reach = reach;
    attack.nextAttack = next;
    return attack;
}

// A monster whose spell choice a test sets, so that the attack choice can be
// weighed against any spell score.
class ScriptedSpellMonster : public CMonster {
public:
    // The first argument, the purpose, is ignored, so the answer is the same for each. The outputs
    // are written even when the result is false, and a score of 0 stands for having no spell.
    bool ChooseAction(int32_t, int32_t& kind, int32_t& number, int32_t& score, int32_t& range, float& speed,
                      int32_t& effect) override {
        kind = spellKind;
        number = spellNumber;
        score = spellScore;
        range = spellRange;
        speed = 0.0f;
        effect = -1;
        return score > 0;
    }

    int32_t spellKind = 0;
    int32_t spellNumber = 0;
    int32_t spellScore = 0;
    int32_t spellRange = 0;
};

// An open level with a game master whose party holds the characters a test
// adds; one monster record (level 3, speed 30: a movement rate of 24 feet)
// with the natural attacks and powers a test gives.
class MonsterAITest : public testing::Test {
protected:
    // The state keeps a plain pointer to the master that the fixture owns, which is why the
    // destructor has to clear it.
    MonsterAITest() {
        world_.State().gameMode = GAME_MODE_PLAY;
        world_.State().gameMaster = &master_;
        EXPECT_TRUE(world_.BuildLevel(testsupport::OpenGroundUnit()));
    }
    ~MonsterAITest() override {
        // The order matters. The actors go first, while the master and the monster tables still
        // exist; then the state lets go of the master; the tables are released last.
        world_.World().GetActorList().Clear();
        world_.State().gameMaster = nullptr;
        ReleaseMonsterTables();
    }

    void Install(const std::vector<sNaturalAttack>& attacks, std::vector<int8_t> powers = {}) {
        sMonsterRecord record;
        // Each call builds a fresh record and installs it in place of the last, so a test may call
        // this again to change the attacks of a monster that already stands in the world.
        record.hitDice = 3;
        record.speed = 30;
        record.naturalAttackCount = static_cast<uint8_t>(attacks.size());
        for (uint8_t& score : record.abilityScore) score = 10;
        // The powers given must fit the record's fixed array, since the copy does not check its
        // length. Slots beyond them keep their default.
        for (size_t n = 0; n < powers.size(); ++n) record.powers[n] = powers[n];
        InstallMonsterTables({record}, {attacks}, {"beast"});
    }
    template <class Monster = CMonster>
    Monster* AddMonster(const Vector3& at) {
        // The world owns the monster and the pointer is borrowed; it dangles once the actor list
        // is cleared.
        Monster* monster = world_.Add(std::make_unique<Monster>(), THING_TYPE_MONSTER, at, 16.0f);
        monster->SetMaxHitPoints(10);
        monster->SetHitPoints(10);
        return monster;
    }
    TestActor* AddCharacter(const Vector3& at) {
        TestActor* character = world_.Add(std::make_unique<TestActor>(THING_TYPE_PLAYER_CHARACTER),
                                          THING_TYPE_PLAYER_CHARACTER, at, 16.0f);
        character->SetMaxHitPoints(10);
        character->SetHitPoints(10);
        // The party stores the id, not the character. A test that clears the actor list and goes
        // on must empty the party as well.
        EXPECT_TRUE(master_.GetParty().AddPartyMember(static_cast<int32_t>(character->id)));
        return character;
    }
    // The monster is at the attack choice of its turn against the target.
    static void Aim(CMonster& monster, const cRenderedThing& target) {
        // Also copies the target's position as it is now. When the target moves afterwards, call
        // this again. It sets the step to 8, so a test that wants another step sets it after this
        // call.
        monster.aiStep = 8;
        monster.targetId = static_cast<int32_t>(target.id);
        target.GetPosition(monster.targetPosition);
    }
    std::vector<TranscriptLine> Sent(int32_t code) {
        std::vector<TranscriptLine> kept;
        // Take empties the transcript, so messages with other codes are lost with this call. A
        // second call for another code sees only what was posted in between.
        for (const TranscriptLine& line : transcript_.Take()) {
            if (line.code == code) kept.push_back(line);
        }
        return kept;
    }

    // Members are destroyed in reverse order, so the master goes before the world whose state
    // points to it.
    testsupport::PathWorld world_;
    CGameMaster master_;
    testsupport::MessageTranscript transcript_;
};

}  // namespace

TEST_F(MonsterAITest, TheAttackChoiceTiesFavourTheSpellThenRangedAndFloorsLowScores) {
    // action is 0 for a weapon attack and 4 plus the spell kind for a spell or power. For a
    // weapon, argument tells melee (0) from ranged (1) and is not an attack index; for a spell it
    // is the spell's number. range is in feet.
    struct Case {
        const char* name;
        std::vector<sNaturalAttack> attacks;
        std::vector<int8_t> powers;
        int32_t spellKind;
        int32_t spellNumber;
        int32_t spellScore;
        bool threatened;
        bool targetIsItem;
        int32_t action;
        int32_t argument;
        int32_t range;
    };
    // The tie rows rest on the highest roll of the dice: 2d6 counts 12, 2d3 and 1d6 both count 6,
    // and 1d4 counts 4. A spell score of 6 therefore equals the spit, and the claw of 4 beats a
    // disturbed power.
    const sNaturalAttack claw2d6 = Attack(0, 2, 6, 5);
    const sNaturalAttack claw2d3 = Attack(0, 2, 3, 5);
    const sNaturalAttack claw1d4 = Attack(0, 1, 4, 5);
    const sNaturalAttack spit1d6 = Attack(1, 1, 6, 30);
    // In the row with power 4 the claws come to 3 x 4 + 3 x 30 = 102 against 100 for the 10d10
    // missile, so melee wins by 2. Without the power the 12 loses, and the argument is 1 although
    // the missile is attack 3.
    const Case cases[] = {
        {"melee above both wins", {claw2d6, spit1d6}, {}, 0, 0, 0, false, false, 0, 0, 9},
        {"equal melee and ranged choose ranged", {claw2d3, spit1d6}, {}, 0, 0, 0, false, false, 0, 1, 30},
        {"equal ranged and spell choose the spell", {spit1d6}, {}, 0, 3, 6, false, false, 4, 3, 40},
        {"a threatened ranged score floors at 2.0 and still wins", {spit1d6}, {}, 0, 0, 0, true, false, 0, 1, 30},
        {"a threatened spell floors at 3.0 above the ranged floor", {spit1d6}, {}, 1, 5, 6, true, false, 5, 5, 40},
        {"a power other than 8 keeps its score against a threat", {claw1d4, spit1d6}, {}, 2, 4, 6, true, false, 6, 4,
         40},
        {"power 8 is disturbed by a threat", {claw1d4, spit1d6}, {}, 2, 8, 6, true, false, 0, 0, 9},
        {"a door is struck, not shot or spelled", {claw1d4, spit1d6}, {}, 0, 3, 40, false, true, 0, 0, 9},
        // Power 4 has no amount: 30 for each of the three claws.
        {"three claws with a melee power", {claw1d4, claw1d4, claw1d4, Attack(1, 10, 10, 30)}, {4}, 0, 0, 0, false,
         false, 0, 0, 9},
        {"three claws without it", {claw1d4, claw1d4, claw1d4, Attack(1, 10, 10, 30)}, {}, 0, 0, 0, false, false, 0,
         1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.attacks, c.powers);
        TwoSides sides(true);
        auto* monster = AddMonster<ScriptedSpellMonster>(Vector3(0, 0, 0));
        monster->spellKind = c.spellKind;
        monster->spellNumber = c.spellNumber;
        monster->spellScore = c.spellScore;
        monster->spellRange = 40;
        // An unarmed fighter within reach threatens the monster.
        TestActor* character = AddCharacter(Vector3(50, 0, 0));
        // An unarmed character does not threaten anyone by standing near; the level in class 7
        // makes the difference between the rows.
        if (c.threatened) character->classLevels[7] = 1;
        const cRenderedThing* target = character;
        if (c.targetIsItem) {
            // The door stands in for the character as target, but the character stays in the
            // world, so only the kind of target differs.
            target = world_.Add(std::make_unique<CObstructionItem>(), THING_TYPE_INTERACTIVE_ITEM, Vector3(40, 0, 0),
                                16.0f);
        }
        Aim(*monster, *target);
        monster->ChooseAttack();
        EXPECT_EQ(monster->aiStep, 9);
        EXPECT_EQ(monster->pendingAction, c.action);
        EXPECT_EQ(monster->pendingActionArg, c.argument);
        EXPECT_EQ(monster->plannedActionRange, c.range);
        // The choice only fills in the plan and moves to step 9. The fight command is sent by a
        // later step.
        EXPECT_TRUE(Sent(GAMEMESSAGE_FIGHT_COMMAND).empty());
        // The party would otherwise hold the id of a character destroyed by the next call, and the
        // next row would begin with a stale member.
        master_.GetParty().memberCount = 0;
        world_.World().GetActorList().Clear();
        ReleaseMonsterTables();
    }
}

TEST_F(MonsterAITest, AMonsterWithoutAnyAttackAsksToDefendInItsFirstAction) {
    Install({});
    TwoSides sides(true);
    auto* monster = AddMonster<ScriptedSpellMonster>(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(50, 0, 0));
    Aim(*monster, *character);
    monster->ChooseAttack();
    // With nothing to strike with, the turn skips the approach and the attack, goes to step 14 and
    // leaves no pending action.
    EXPECT_EQ(monster->aiStep, 14);
    EXPECT_EQ(monster->pendingAction, -1);
    const std::vector<TranscriptLine> sent = Sent(GAMEMESSAGE_FIGHT_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].senderType, ADDRESS_THING);
    EXPECT_EQ(sent[0].senderId, static_cast<int32_t>(monster->id));
    EXPECT_EQ(sent[0].recipientType, ADDRESS_GAME_MASTER);
    // Command 4 is the request to defend. It goes to the game master and does not change the
    // monster's own stance; the same number sent back to the monster gives it the defensive
    // effect, as the test of the new round shows.
    EXPECT_EQ(sent[0].params[0], 4);
    EXPECT_TRUE(sent[0].network);

    // After an action of the turn it asks nothing and goes on.
    Aim(*monster, *character);
    // One action already taken is enough to lose the defence: the step goes on to 9 as if an
    // attack had been chosen.
    monster->actionsDone = 1;
    monster->ChooseAttack();
    EXPECT_EQ(monster->aiStep, 9);
    EXPECT_TRUE(Sent(GAMEMESSAGE_FIGHT_COMMAND).empty());
}

TEST_F(MonsterAITest, SpellAndPowerRangesFollowTheirRangeBits) {
    // Range in feet grows with the level that counts for the kind: at level 3 close is 25 + 5 x 3
    // = 40, medium 100 + 10 x 3 = 130 and long 400 + 40 x 3 = 520. An arcane spell uses the class
    // level of 5, so close is 25 + 5 x 5 = 50.
    struct Case {
        const char* name;
        int32_t kind;
        int32_t number;
        uint8_t rangeBits;
        int32_t range;
    };
    // Level 3 by its hit dice, arcane caster level 5.
    const Case cases[] = {
        {"no bit", CMonster::KIND_POWER, 0, 0x00, 10},
        {"touch", CMonster::KIND_POWER, 0, 0x02, 9},
        {"short", CMonster::KIND_POWER, 0, 0x04, 10},
        {"close: 25 + 5 per level", CMonster::KIND_POWER, 0, 0x08, 40},
        {"close overrides touch", CMonster::KIND_POWER, 0, 0x0A, 40},
        {"medium", CMonster::KIND_POWER, 0, 0x10, 130},
        {"long wins over medium", CMonster::KIND_POWER, 0, 0x30, 520},
        {"power row 2 always reaches 30", CMonster::KIND_POWER, 2, 0x20, 30},
        {"an arcane spell counts its class level", CMonster::KIND_ARCANE, 2, 0x08, 50},
    };
    // Built by hand because Install gives no class levels. The hit dice and the caster level
    // differ, so that a mix-up of the two shows in the range.
    sMonsterRecord record;
    record.hitDice = 3;
    record.classId[0] = 3;
    record.classLevel[0] = 5;
    InstallMonsterTables({record}, {{}}, {"caster"});
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of a real row, so that fields not under test hold plausible values. Each case
        // then overwrites the range bits and the weight in the copy, and the table itself stays as
        // it was.
        sSpellRecord row = *GetSpellRecord(CASTER_KIND_POWER, 0);
        row.effectIndex = 2;
        row.rangeBits = c.rangeBits;
        row.planWeights[0] = 2;
        int32_t range = 0;
        const int32_t level = c.kind == CMonster::KIND_POWER ? 3 : 5;
        // The score is weight x 2 x level: 2 x 2 x 3 = 12 for a power and 2 x 2 x 5 = 20 for the
        // arcane spell. With no target given, distance plays no part.
        EXPECT_EQ(monster->ScoreSpellRow(row, c.number, c.kind, 0, nullptr, range), 2 * 2 * level);
        EXPECT_EQ(range, c.range);
        row.planWeights[0] = 0;
        EXPECT_EQ(monster->ScoreSpellRow(row, c.number, c.kind, 0, nullptr, range), 0) << "weight 0 skips the row";
    }
}

TEST_F(MonsterAITest, ARowOutOfReachOfThePlannedMoveKeepsAScoreOfThree) {
    Install({});
    TwoSides sides(true);
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(500, 0, 0));
    sSpellRecord row = *GetSpellRecord(CASTER_KIND_POWER, 0);
    row.effectIndex = 2;
    row.rangeBits = 0x08;
    row.planWeights[0] = 2;
    // walk goes into targetDistance, the length of the way to the target, and not the straight
    // line. The first row is in range at 470 although the character stands 500 units off.
    struct Case {
        const char* name;
        float walk;
        bool planned;
        Vector3 plannedAt;
        int32_t score;
    };
    // Close range at level 3 is 40 feet (480 units); the move allowance is
    // 12 feet (144 units).
    const Case cases[] = {
        {"a walk within the range", 470.0f, false, Vector3(), 12},
        {"a walk beyond it", 490.0f, false, Vector3(), 3},
        {"a planned point in range, a walk within the allowance", 140.0f, true, Vector3(100, 0, 0), 12},
        {"a planned point in range, a walk beyond the allowance", 150.0f, true, Vector3(100, 0, 0), 3},
        {"a planned point out of range", 100.0f, true, Vector3(10, 0, 0), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Aim(*monster, *character);
        // Set after Aim and on every row, as all rows share one monster and would otherwise
        // inherit the plan of the row before.
        monster->targetDistance = c.walk;
        monster->hasPlannedPosition = c.planned ? 1 : 0;
        monster->plannedPosition = c.plannedAt;
        int32_t range = 0;
        EXPECT_EQ(monster->ScoreSpellRow(row, 0, CMonster::KIND_POWER, 0, character, range), c.score);
    }
}

TEST_F(MonsterAITest, TheActionRangeIsTheLongestReachPlusTheMoveAllowance) {
    Install({Attack(0, 1, 4, 5), Attack(1, 1, 6, 30), Attack(0, 1, 4, 60)});
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    monster->ComputeActionRange();
    // Which attack is longest does not depend on its kind: the melee attack of 60 feet outranges
    // the missile of 30.
    EXPECT_EQ(monster->actionRange, 60 + 12);
    // The 60-foot attack recharges over 3 rounds and was just used.
    monster->attackRounds[2] = 0;
    sNaturalAttack slow = Attack(0, 1, 4, 60);
    slow.recharge = 3;
    Install({Attack(0, 1, 4, 5), Attack(1, 1, 6, 30), slow});
    monster->ComputeActionRange();
    EXPECT_EQ(monster->actionRange, 30 + 12);
}

TEST_F(MonsterAITest, GrantedAttacksFollowTheChainAndIgnoreIndicesBeyondTheAttacks) {
    // current is the attack in use before the grant, argument the planned kind (0 melee, 1 ranged)
    // and messageIndex the attack named by the game master. rechargeReset says whether the counter
    // of the attack in use before the grant went back to 0.
    struct Case {
        const char* name;
        int8_t current;
        int32_t argument;
        int32_t messageIndex;
        int8_t expected;
        bool rechargeReset;
    };
    // Two attacks: 0 leads to 1, 1 names attack 9, which the monster lacks.
    const Case cases[] = {
        {"the melee chain follows the record", 0, 0, 0, 1, true},
        {"a chain to a missing attack keeps the current one", 1, 0, 0, 1, true},
        {"a ranged grant takes the message's index", 0, 1, 1, 1, true},
        {"a message index beyond the attacks is ignored", 0, 1, 10, 0, true},
        {"a current index beyond the attacks resets nothing", 12, 1, 1, 1, false},
    };
    Install({Attack(0, 1, 4, 5, 1), Attack(0, 1, 4, 5, 9)});
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(50, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every counter starts at 9, so a 0 afterwards can only come from the grant.
        monster->attackRounds.fill(9);
        monster->currentAttack = c.current;
        monster->pendingActionArg = c.argument;
        // Command 1 from the game master grants a further attack. In melee the monster follows its
        // own chain and ignores the index; for a ranged attack it takes the index if it has such
        // an attack.
        transcript_.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(monster->id),
                         GAMEMESSAGE_FIGHT_COMMAND, {1, static_cast<int32_t>(character->id), c.messageIndex});
        monster->ProcessMessages();
        EXPECT_EQ(monster->currentAttack, c.expected);
        // The range test comes first because one row starts with index 12, which must not be used
        // to read the counters. The counter looked at is that of the old attack, not of the one
        // chosen by the grant.
        const bool reset = c.current >= 0 && c.current < 2 && monster->attackRounds[static_cast<size_t>(c.current)] == 0;
        EXPECT_EQ(reset, c.rechargeReset);
        // A grant can leave the monster in the state of an attack. Clearing the states lets the
        // next row start from the same condition.
        std::fill(std::begin(monster->states), std::end(monster->states), uint8_t{0});
    }
}

TEST_F(MonsterAITest, ANewRoundRechargesAndAllowsAnotherApproach) {
    Install({Attack(0, 1, 4, 5)});
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    monster->attackRounds[0] = 0;
    monster->powerRounds[3] = 2;
    monster->approaching = 1;
    // Status 1 does two jobs at once: it counts every recharge up by one and clears the approach
    // flag, and it starts the monster's turn at step 1.
    transcript_.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(monster->id),
                     GAMEMESSAGE_ACTOR_STATUS, {1});
    monster->ProcessMessages();
    EXPECT_EQ(monster->attackRounds[0], 1);
    EXPECT_EQ(monster->attackRounds[1], 10);
    EXPECT_EQ(monster->powerRounds[3], 3);
    EXPECT_EQ(monster->approaching, 0);
    EXPECT_EQ(monster->aiStep, 1) << "the turn starts as well";

    transcript_.Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(monster->id),
                     GAMEMESSAGE_FIGHT_COMMAND, {4});
    monster->ProcessMessages();
    // This is the game master's answer to the request to defend; only now does the monster hold
    // the effect of the stance.
    EXPECT_TRUE(monster->HasGameEffect(80)) << "a defensive stance";
}

TEST_F(MonsterAITest, WeaponAttacksOfTheTurn) {
    Install({Attack(0, 1, 4, 5), Attack(1, 1, 6, 30)});
    TwoSides sides(true);
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(100, 0, 0));
    const auto targetId = static_cast<int32_t>(character->id);

    // Melee within 9 feet (108 units).
    Aim(*monster, *character);
    // Set after Aim, which puts the step at 8. Step 12 is where the planned attack is carried out.
    monster->aiStep = 12;
    monster->pendingAction = 0;
    monster->pendingActionArg = 0;
    monster->MoveAndAttack(16.0f);
    std::vector<TranscriptLine> sent = Sent(GAMEMESSAGE_FIGHT_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    // The first parameter tells the kind of attack: 0 is the opening melee attack, 1 a further one
    // and 2 a missile. The last one checked is the index of the natural attack.
    EXPECT_EQ(sent[0].params[0], 0);
    EXPECT_EQ(sent[0].params[1], targetId);
    EXPECT_EQ(sent[0].params[2], 0);
    EXPECT_EQ(monster->actionsDone, 1);
    // The step stays at 12 so that the next call can add the second attack. Until the swing is
    // marked as ended nothing more is sent.
    EXPECT_EQ(monster->aiStep, 12);

    // The swing ended: the second of two attacks may follow.
    monster->startedStates[3] = 1;
    monster->MoveAndAttack(16.0f);
    sent = Sent(GAMEMESSAGE_FIGHT_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params[0], 1);
    EXPECT_EQ(monster->actionsDone, 2);
    // With both attacks made, the call goes on to the next step and already counts the frame off
    // the wait: 100 - 16 = 84.
    monster->waitTimer = 100.0f;
    monster->MoveAndAttack(16.0f);
    EXPECT_EQ(monster->aiStep, 13) << "all attacks made";
    EXPECT_FLOAT_EQ(monster->waitTimer, 84.0f);
    // Cleared by hand, or the calls below would take the old swing for one that has just ended.
    monster->startedStates[3] = 0;

    // Out of melee reach the step moves on without an attack.
    character->SetPosition(Vector3(200, 0, 0));
    Aim(*monster, *character);
    monster->aiStep = 12;
    monster->actionsDone = 0;
    monster->MoveAndAttack(16.0f);
    EXPECT_EQ(monster->aiStep, 13);
    EXPECT_TRUE(Sent(GAMEMESSAGE_FIGHT_COMMAND).empty());

    // A natural missile at 200 units waits for its flight.
    monster->aiStep = 12;
    // Argument 1 switches to the missile, which reaches 30 feet or 360 units, so the same target
    // at 200 units can be hit.
    monster->pendingActionArg = 1;
    monster->MoveAndAttack(16.0f);
    sent = Sent(GAMEMESSAGE_FIGHT_COMMAND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params[0], 2);
    EXPECT_EQ(sent[0].params[2], 1);
    EXPECT_EQ(monster->currentAttack, 1);
    // The wait covers the flight at 0.3 units per millisecond and one second more: 200 / 0.3 +
    // 1000 is about 1666.7 ms.
    EXPECT_NEAR(monster->waitTimer, 200.0f / 0.3f + 1000.0f, 0.01f);

    // A door is struck once and no further attack follows.
    CObstructionItem* door = world_.Add(std::make_unique<CObstructionItem>(), THING_TYPE_INTERACTIVE_ITEM,
                                        Vector3(0, 60, 0), 16.0f);
    Aim(*monster, *door);
    monster->aiStep = 12;
    monster->pendingActionArg = 0;
    monster->actionsDone = 0;
    monster->MoveAndAttack(16.0f);
    // A door is struck through an action message and not a fight command. Both actions are marked
    // as used at once, so no second strike can follow.
    sent = Sent(GAMEMESSAGE_ACTION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].params[0], 7);
    EXPECT_EQ(sent[0].params[1], 7);
    EXPECT_EQ(sent[0].params[2], static_cast<int32_t>(door->id));
    EXPECT_EQ(monster->actionsDone, 2);
}

TEST_F(MonsterAITest, TheApproachWalksTowardThePartyOrBackToThePost) {
    Install({Attack(0, 1, 4, 5)});
    testsupport::LogCapture log;
    {
        TwoSides sides(true);
        CMonster* hunter = AddMonster(Vector3(0, 0, 0));
        hunter->behaviourMode = CMonster::MODE_HUNT;
        AddCharacter(Vector3(400, 0, 0));
        // Added second, so the test tells the nearest member, at 300 units, from the first one in
        // the party, at 400.
        TestActor* near = AddCharacter(Vector3(0, 300, 0));
        hunter->aiStep = 16;
        hunter->Approach();
        EXPECT_EQ(hunter->aiStep, 9);
        EXPECT_EQ(hunter->targetId, static_cast<int32_t>(near->id));
        EXPECT_EQ(hunter->plannedActionRange, 18);
        // The approach plans a walk without an attack: a target and a range to stop at, but no
        // pending action.
        EXPECT_EQ(hunter->pendingAction, -1);
        EXPECT_EQ(hunter->approaching, 1);
        EXPECT_TRUE(log.Contains("AI approaches party."));
        // Only the step is put back. The approach flag is still set from the first call, so the
        // second ends the turn at 15; a new round clears the flag.
        hunter->aiStep = 16;
        hunter->Approach();
        EXPECT_EQ(hunter->aiStep, 15) << "one approach per round";
    }
    {
        // The characters added above still stand in the world and in the party. With this setting
        // none of them becomes the target, so the hunter ends its turn.
        TwoSides sides(false);
        CMonster* hunter = AddMonster(Vector3(0, 0, 0));
        hunter->behaviourMode = CMonster::MODE_GUARD_THEN_HUNT;
        hunter->aiStep = 16;
        hunter->Approach();
        EXPECT_EQ(hunter->aiStep, 15);
        EXPECT_EQ(hunter->targetId, -1);
        EXPECT_TRUE(log.Contains("AI has no target."));
    }
    // Clears the messages of the two hunters, so that the move counted below is the guard's own.
    transcript_.Take();
    CMonster* guard = AddMonster(Vector3(0, 0, 0));
    guard->behaviourMode = CMonster::MODE_GUARD;
    guard->homePosition = Vector3(-100.5f, 20.0f, 0.0f);
    guard->aiStep = 16;
    guard->Approach();
    EXPECT_EQ(guard->aiStep, 15);
    const std::vector<TranscriptLine> moves = Sent(GAMEMESSAGE_MOVE_TO);
    ASSERT_EQ(moves.size(), 1u);
    // The message carries whole units: -100.5 goes out as -100 and not as -101.
    EXPECT_EQ(moves[0].params[0], -100);
    EXPECT_EQ(moves[0].params[1], 20);
    EXPECT_EQ(moves[0].recipientType, ADDRESS_GAME_MASTER);

    CMonster* patrol = AddMonster(Vector3(0, 0, 0));
    patrol->behaviourMode = CMonster::MODE_PATROL;
    patrol->aiStep = 16;
    patrol->Approach();
    EXPECT_EQ(patrol->aiStep, 15) << "a patrol without points ends its turn";
}

TEST_F(MonsterAITest, NoticingThePartyAtCloseRangeOrOnCrossingTheAwarenessRadius) {
    // from and to are the character's distances in the last frame and in this one. kind is the
    // second parameter of the event: 1 goes with a monster that has noticed the party, while 0
    // leaves its noticed flag as it was.
    struct Case {
        const char* name;
        float from;
        float to;
        uint8_t noticedBefore;
        int32_t events;
        int32_t kind;
        uint8_t noticedAfter;
    };
    // Awareness radius 400.
    const Case cases[] = {
        {"from 0.3 r to 0.2 r: noticed at close range", 120.0f, 80.0f, 0, 1, 1, 1},
        {"crossing r from outside", 440.0f, 360.0f, 0, 1, 0, 0},
        {"crossing r / 2", 220.0f, 180.0f, 0, 1, 0, 0},
        {"staying inside", 300.0f, 290.0f, 0, 0, 0, 0},
        {"staying outside", 500.0f, 450.0f, 0, 0, 0, 0},
        {"a monster that noticed someone tests no more", 120.0f, 80.0f, 1, 0, 0, 1},
    };
    Install({Attack(0, 1, 4, 5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMonster* monster = AddMonster(Vector3(0, 0, 0));
        monster->awarenessRadius = 400.0f;
        monster->behaviourMode = -1;
        monster->noticed = c.noticedBefore;
        TestActor* character = AddCharacter(Vector3(c.to, 0, 0));
        // The frame position is where the character was a frame ago. Set apart from the current
        // position, it makes a single Update see a step from one distance to the other.
        character->framePosition = Vector3(c.from, 0, 0);
        monster->Update(16.0f);
        const std::vector<TranscriptLine> events = Sent(GAMEMESSAGE_ENCOUNTER_EVENT);
        ASSERT_EQ(static_cast<int32_t>(events.size()), c.events);
        if (c.events == 1) {
            EXPECT_EQ(events[0].params[0], static_cast<int32_t>(character->id));
            EXPECT_EQ(events[0].params[1], c.kind);
            EXPECT_EQ(events[0].recipientType, ADDRESS_GAME_MASTER);
            EXPECT_TRUE(events[0].network);
        }
        EXPECT_EQ(monster->noticed, c.noticedAfter);
        master_.GetParty().memberCount = 0;
        world_.World().GetActorList().Clear();
    }
}

TEST_F(MonsterAITest, PatrolsWaitUntilTheirWaitFallsBelowZeroAndGuardsWalkHome) {
    Install({Attack(0, 1, 4, 5)});
    CMonster* patrol = AddMonster(Vector3(0, 0, 0));
    patrol->behaviourMode = CMonster::MODE_PATROL;
    patrol->patrolPointCount = 2;
    patrol->patrolPoints[0] = Vector3(100, 0, 0);
    patrol->patrolPoints[1] = Vector3(0, 100, 0);
    // Equal to one frame, so the first update brings the wait to exactly 0 and the second to -16,
    // which is below zero and lets the patrol move.
    patrol->patrolWait = 16.0f;
    patrol->Update(16.0f);
    EXPECT_FLOAT_EQ(patrol->patrolWait, 0.0f);
    EXPECT_TRUE(Sent(GAMEMESSAGE_MOVE_TO).empty()) << "a wait of exactly 0 waits one more frame";
    patrol->Update(16.0f);
    const std::vector<TranscriptLine> moves = Sent(GAMEMESSAGE_MOVE_TO);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].params[0], 100);
    // The index already names the next point, while the message sends the monster to point 0.
    EXPECT_EQ(patrol->patrolIndex, 1);
    // The new wait is drawn at random from one, two or three seconds, so the test accepts each of
    // them.
    EXPECT_TRUE(patrol->patrolWait == 1000.0f || patrol->patrolWait == 2000.0f || patrol->patrolWait == 3000.0f);

    CMonster* guard = AddMonster(Vector3(0, 300, 0));
    guard->behaviourMode = CMonster::MODE_GUARD;
    guard->homePosition = Vector3(30, 300, 0);
    int32_t walks = 0;
    // The guard looks once in six frames, so six updates contain exactly one look wherever its
    // counter starts. The post is 30 units away, more than the 24 it tolerates. The move is only
    // recorded, so the guard does not get nearer.
    for (int frame = 0; frame < 6; ++frame) {
        guard->Update(16.0f);
        walks += static_cast<int32_t>(Sent(GAMEMESSAGE_MOVE_TO).size());
    }
    EXPECT_EQ(walks, 1) << "a guard looks at its post once in six frames";
    guard->homePosition = Vector3(20, 300, 0);
    for (int frame = 0; frame < 6; ++frame) guard->Update(16.0f);
    EXPECT_TRUE(Sent(GAMEMESSAGE_MOVE_TO).empty()) << "within 24 units of its post";
}

TEST_F(MonsterAITest, TheUpdatePlansTheTurnOnlyOnTheMachineThatDrivesTheMonster) {
    Install({Attack(0, 1, 4, 5)});
    world_.State().combatState = COMBAT_STATE_COMBAT;
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    monster->aiStep = 5;
    monster->Update(16.0f);
    EXPECT_EQ(monster->aiStep, 6);
    // A 5-foot claw reaches 9 feet; the move allowance adds 12.
    EXPECT_EQ(monster->actionRange, 21);
    // Without authority another machine plans for this monster, so the update must leave the step
    // as it is. With it, the same update went from 5 to 6.
    monster->authority = 0;
    monster->aiStep = 5;
    monster->Update(16.0f);
    EXPECT_EQ(monster->aiStep, 5);
    // The state is shared by the whole fixture, so combat is switched off again before the
    // teardown.
    world_.State().combatState = COMBAT_STATE_NONE;
}

TEST_F(MonsterAITest, TheSpellChoiceTakesTheDivineSpellOfASlotFirstAndNeedsTheAbilityToCast) {
    struct Case {
        const char* name;
        uint8_t divineWeight;
        uint8_t arcaneWeight;
        uint8_t intelligence;
        bool found;
        int32_t kind;
        int32_t number;
        int32_t score;
    };
    // Slot 0 holds divine spell 1 and arcane spell 2; both classes at level
    // 5 score weight x 2 x 5.
    const Case cases[] = {
        {"equal scores: the divine spell comes first", 2, 2, 10, true, CMonster::KIND_DIVINE, 1, 20},
        {"a higher arcane score wins", 2, 3, 10, true, CMonster::KIND_ARCANE, 2, 30},
        {"no weight for the purpose: nothing", 0, 0, 10, false, 0, 0, 0},
        {"a monster that cannot cast finds nothing", 2, 3, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two rows differ in the weight alone. At level 5 a weight of 2 scores 2 x 2 x 5 = 20
        // and a weight of 3 scores 30, so the second case reverses the choice that the tie gives
        // to the divine spell.
        const sSpellRecord divine = testsupport::MakeSpellRecord(1, 0, 0, c.divineWeight);
        const sSpellRecord arcane = testsupport::MakeSpellRecord(1, 0, 0, c.arcaneWeight);
        // Spell numbers are indices into these tables: arcane spell 2 needs three rows and divine
        // spell 1 needs two.
        testsupport::SpellTableScope spells({arcane, arcane, arcane}, {divine, divine},
                                            {testsupport::MakeSpellEffect()});
        sMonsterRecord record;
        record.hitDice = 3;
        for (uint8_t& score : record.abilityScore) score = 16;
        // Set after the loop, which would otherwise overwrite it. A score of 1 here stops the
        // casting although the other scores are 16.
        record.abilityScore[3] = c.intelligence;
        record.classId[0] = 3;
        record.classLevel[0] = 5;
        record.classId[1] = 4;
        record.classLevel[1] = 5;
        record.divineSpells[0] = 1;
        record.arcaneSpells[0] = 2;
        InstallMonsterTables({record}, {{}}, {"caster"});
        CMonster* monster = AddMonster(Vector3(0, 0, 0));
        // The outputs start with values that no successful choice gives, so the checks also prove
        // that they were written. When nothing is found, only the score is checked, and it is 0.
        int32_t kind = -1;
        int32_t number = -1;
        int32_t score = -1;
        int32_t range = 0;
        float speed = 1.0f;
        int32_t effect = -1;
        EXPECT_EQ(monster->ChooseAction(0, kind, number, score, range, speed, effect), c.found);
        EXPECT_EQ(score, c.score);
        if (c.found) {
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(number, c.number);
            EXPECT_EQ(range, 50) << "close range at level 5";
            EXPECT_EQ(speed, 0.0f);
        }
        world_.World().GetActorList().Clear();
        ReleaseMonsterTables();
    }
}

TEST_F(MonsterAITest, HuntersFollowTheirQuarryOpenDoorsAndDullOnesGiveUp) {
    Install({Attack(0, 1, 4, 5)});
    TestActor* quarry = AddCharacter(Vector3(0, 400, 0));
    const auto quarryId = static_cast<int32_t>(quarry->id);
    // Quarry and target are two things: the quarry is whom the hunter is after in the end, the
    // target what it deals with now, which may be a door on the way.
    const auto hunt = [&](CMonster& hunter, int32_t target) {
        hunter.behaviourMode = CMonster::MODE_HUNT;
        hunter.quarryId = quarryId;
        hunter.targetId = target;
    };

    // Without a target the quarry becomes it, and nothing else happens.
    CMonster* hunter = AddMonster(Vector3(0, 0, 0));
    hunt(*hunter, -1);
    // The first update only takes over the target. Walking starts in a later one, so no move is
    // sent yet.
    hunter->Update(16.0f);
    EXPECT_EQ(hunter->targetId, quarryId);
    EXPECT_TRUE(Sent(GAMEMESSAGE_MOVE_TO).empty());

    // A closed door within reach is opened, then the nearest party member
    // is hunted again.
    CObstructionItem* door = world_.Add(std::make_unique<CObstructionItem>(), THING_TYPE_INTERACTIVE_ITEM,
                                        Vector3(60, 0, 0), 16.0f);
    hunt(*hunter, static_cast<int32_t>(door->id));
    std::vector<TranscriptLine> opened;
    // The hunter does not act in every frame, so the loop gives it up to 24 and stops at the first
    // action message. Calling Sent each time also drops the moves made on the way.
    for (int frame = 0; frame < 24 && opened.empty(); ++frame) {
        hunter->Update(16.0f);
        opened = Sent(GAMEMESSAGE_ACTION);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].params[0], 7);
    // The second parameter is 1 to open the door; a monster striking a door in a fight sends 7 in
    // the same place.
    EXPECT_EQ(opened[0].params[1], 1);
    EXPECT_EQ(opened[0].params[2], static_cast<int32_t>(door->id));
    EXPECT_EQ(hunter->targetId, quarryId);

    // A quarry no path leads to: a dull hunter gives it up, a clever one
    // keeps it and makes for the closed door on its way.
    quarry->SetPosition(Vector3(5000, 0, 0));
    for (const uint8_t intelligence : {7, 8}) {
        SCOPED_TRACE(static_cast<int>(intelligence));
        sMonsterRecord record;
        record.hitDice = 3;
        record.speed = 30;
        for (uint8_t& score : record.abilityScore) score = intelligence;
        // The hunter is already in the world and takes its scores from the newly installed record,
        // so the same monster is dull in the first pass and clever in the second.
        InstallMonsterTables({record}, {{}}, {"hunter"});
        // Sets quarry and target again, because the dull pass ends with both at -1.
        hunt(*hunter, quarryId);
        for (int frame = 0; frame < 24; ++frame) hunter->Update(16.0f);
        // The line runs between 7 and 8. At 7 both ids are dropped; at 8 the quarry is kept and
        // only the target changes to the door.
        EXPECT_EQ(hunter->targetId, intelligence <= 7 ? -1 : static_cast<int32_t>(door->id));
        EXPECT_EQ(hunter->quarryId, intelligence <= 7 ? -1 : quarryId);
    }
}

TEST_F(MonsterAITest, ABuiltInBreathOutweighsTheBite) {
    // A bite of 1d6 and power 2 (the cone of 16d10).
    Install({Attack(0, 1, 6, 5)}, {2});
    TwoSides sides(true);
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(200, 0, 0));
    Aim(*monster, *character);
    int32_t kind = -1, number = -1, score = 0, range = 0, effect = -1;
    float speed = -1.0f;
    ASSERT_TRUE(monster->ChooseAction(0, kind, number, score, range, speed, effect));
    EXPECT_EQ(kind, CMonster::KIND_POWER);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(effect, 111);
    // 48 against the 6 that a bite of 1d6 can roll at best. The range of 30 feet is 360 units, so
    // the character at 200 is within it.
    EXPECT_EQ(score, 8 * 2 * 3) << "weight 8 x 2 x the monster's level";
    EXPECT_EQ(range, 30);
    monster->ChooseAttack();
    EXPECT_EQ(monster->pendingAction, 4 + CMonster::KIND_POWER);
    EXPECT_EQ(monster->pendingActionArg, 2);
    // Neither helping nor healing: the breath weighs only in an attack.
    EXPECT_FALSE(monster->ChooseAction(1, kind, number, score, range, speed, effect));
    // The first argument is the purpose: 0 attacks, 1 helps and 2 heals. The power has no weight
    // for the last two, so they find nothing.
    EXPECT_FALSE(monster->ChooseAction(2, kind, number, score, range, speed, effect));
}

TEST_F(MonsterAITest, InAFightTheMonsterWalksOnlyInItsTurnAndKeepsACastOnlyOnAStandingTargetInRange) {
    Install({Attack(0, 1, 6, 5)});
    TwoSides sides(true);
    CMonster* monster = AddMonster(Vector3(0, 0, 0));
    TestActor* character = AddCharacter(Vector3(200, 0, 0));
    world_.State().combatState = COMBAT_STATE_COMBAT;
    // Out of its turn a walking monster stops; in its turn it walks on
    // toward its far goal.
    for (const bool ownTurn : {false, true}) {
        SCOPED_TRACE(ownTurn);
        monster->SetState(STATE_WALK, true);
        // The goal is far enough that 10 ms of walking cannot reach it, so a monster that stands
        // still afterwards was stopped and did not arrive.
        monster->pathGoal = Vector3(1000, 0, 0);
        monster->turnActive = ownTurn ? 1 : 0;
        monster->aiStep = 0;
        monster->Update(10.0f);
        EXPECT_EQ(monster->IsInState(STATE_WALK), ownTurn);
    }
    // The last pass leaves the monster walking; it must stand still before the casts are tried.
    monster->StopMoving();
    monster->turnActive = 0;

    // The monster has the turn: a cast it is still preparing counts as its
    // action while its target stands within the planned range.
    master_.combat.active = 1;
    // The master's list holds the monster alone and points at it, which makes the turn its own.
    master_.combat.combatantCount = 1;
    master_.combat.ids[0] = static_cast<int32_t>(monster->id);
    master_.combat.current = 0;
    // At 240 units, the target at 200 is in range and the one at 300 is out of it.
    monster->plannedActionRange = 20;  // 240 units
    struct Case {
        const char* name;
        Vector3 targetAt;
        int32_t targetHitPoints;
        bool atThing;
        bool kept;
        int32_t actionsDone;
    };
    const Case cases[] = {
        {"a standing target in range", Vector3(200, 0, 0), 10, true, true, 1},
        {"a fallen target ends the cast", Vector3(200, 0, 0), 0, true, false, 0},
        {"a target beyond the range ends the cast", Vector3(300, 0, 0), 10, true, false, 0},
        {"a cast at a point counts", Vector3(300, 0, 0), 10, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character->SetPosition(c.targetAt);
        character->SetHitPoints(c.targetHitPoints);
        monster->actionsDone = 0;
        monster->aiStep = 0;
        testsupport::LogCapture log;
        // Target type 4 aims at the character and 8 at a point. For a point the id is -1 and
        // neither the range nor the character's condition ends the cast, so the last row is kept
        // at 300 units.
        ASSERT_TRUE(monster->StartSpellCast(15, CASTER_KIND_ARCANE, c.atThing ? 4 : 8,
                                            c.atThing ? static_cast<int32_t>(character->id) : -1, c.targetAt, -1, 0));
        ASSERT_NE(monster->spellCasts[0], nullptr);
        monster->Update(10.0f);
        // A cast that is kept counts as the action of the turn; one that is cancelled leaves the
        // count at 0.
        EXPECT_EQ(monster->actionsDone, c.actionsDone);
        // An ended cast is freed by the same frame.
        EXPECT_EQ(monster->spellCasts[0] != nullptr, c.kept);
        // The message belongs to the range check alone. The fallen target ends the cast as well,
        // but without this line in the log.
        EXPECT_EQ(log.Contains("AI cancels spell due to target moving out of range."),
                  c.targetAt.x > 240.0f && c.atThing);
        // Frees the kept cast, so that the next row finds slot 0 empty and its own cast lands
        // there.
        for (auto& slot : monster->spellCasts) slot.reset();
    }
    master_.combat.active = 0;
    world_.State().combatState = COMBAT_STATE_NONE;
}
