// The choices of a computer-played party member in the AI turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/detail/TurnPlanning.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SpellTableScope.h"
#include "tests/support/TwoSides.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"

using testsupport::MakeSpellEffect;
using testsupport::MakeSpellRecord;
using testsupport::TranscriptLine;
using namespace turn_planning;

namespace {

// Puts computer-played characters into a small world, calls one step of their turn by hand and
// compares the action they settle on. A test sets aiStep, the target and the carried items, then
// calls ChooseAction, ComputeActionRange, ChooseAttack or MoveAndAttack on the character. Results
// are read from the character's fields, from out parameters and from the fight commands the
// transcript recorded for the game master. World, transcript, item table and sides belong to the
// fixture, so a test that loops over cases empties the world after each one. The last part runs
// the same choice on the built-in spell tables.
constexpr uint16_t SWORD = 0;
constexpr uint16_t BOW = 1;
constexpr uint16_t HANDS = 0x60;
constexpr int32_t EFFECT_HASTE = 60;
constexpr int32_t EFFECT_NO_MOVE = 61;

// Floating texts shown by the code under test.
class FloatingTexts : public cInterfaceManager {
public:
    // Registering here makes the object receive the texts for as long as it lives, and the
    // destructor takes the pointer back. A test therefore holds it as a local variable that
    // outlasts the calls it watches.
    FloatingTexts() { SetInterfaceManager(this); }
    ~FloatingTexts() override { SetInterfaceManager(nullptr); }
    int32_t ShowMessage(const char* text, int32_t, int32_t, float, float red, float green, float blue, bool,
                        bool) override {
        // A line joins the text and its colour cut to whole numbers: text 760 in (0, 150, 255) is
        // kept as "760 0,150,255". The unnamed arguments are dropped.
        lines.push_back(std::string(text) + " " + std::to_string(static_cast<int>(red)) + "," +
                        std::to_string(static_cast<int>(green)) + "," + std::to_string(static_cast<int>(blue)));
        return -1;
    }
    std::vector<std::string> lines;
};

sItemRecord Weapon(uint16_t kind, uint8_t sides, uint16_t reach) {
    sItemRecord record = testsupport::MakeItemRecord(kind);
    record.slotMask = HANDS;
    record.size = 4;
    record.damageDiceCount = 1;
    record.damageDieSides = sides;
    record.reach = reach;
    // The launcher's 2.0 comes back in the wait after a shot: a target 1000 units away gives 1000
    // / 2 + 1000 = 1500.
    record.missileSpeed = kind == ITEM_KIND_LAUNCHER ? 2.0f : 0.0f;
    return record;
}

// Party members (of race 0, ability scores 10) and monsters in a rules
// world where the two sides are enemies; a sword (1d8, reach 0) and a bow
// (1d10, reach 100 feet) to carry.
class AutoTurnTest : public testing::Test {
protected:
    // The order of the records fixes the item numbers: the melee weapon is record 0, SWORD, and
    // the launcher record 1, BOW. Swapping them would silently swap the weapons in the tests.
    AutoTurnTest() : items_({}, {Weapon(ITEM_KIND_MELEE, 8, 0), Weapon(ITEM_KIND_LAUNCHER, 10, 100)}) {
        rules_.master.world = &rules_.world;
    }

    // Each pair is a class and its level, and classOrder takes them in list order. The world owns
    // the character, so the returned reference is good only until the world's things are cleared.
    CPlayerCharacter& AddCharacter(const Vector3& at, const std::vector<std::pair<uint8_t, uint8_t>>& classes,
                                   int32_t hitPoints = 20) {
        auto owned = std::make_unique<CPlayerCharacter>();
        CPlayerCharacter& pc = *owned;
        pc.thingType = THING_TYPE_PLAYER_CHARACTER;
        pc.world = &rules_.world;
        pc.abilityScore.fill(10);
        for (const auto& [classId, level] : classes) {
            pc.classOrder[pc.classCount++] = classId;
            pc.classLevel[classId] = level;
        }
        pc.SetPosition(at);
        pc.SetMaxHitPoints(hitPoints);
        pc.SetHitPoints(hitPoints);
        pc.activeFlag = 1;
        rules_.Things().Add(std::move(owned));
        return pc;
    }
    CEquipment& Carry(CPlayerCharacter& pc, uint16_t index) {
        carried_.push_back(std::make_unique<CEquipment>());
        CEquipment& item = *carried_.back();
        item.itemIndex = index;
        // The size is read after the push, so the first item gets 600000002. The list is not
        // emptied between the cases of a test, which keeps the ids distinct across them.
        item.id = static_cast<ThingId>(600000001 + carried_.size());
        EXPECT_TRUE(pc.AddToInventory(&item));
        return item;
    }
    static bool Equipped(const CPlayerCharacter& pc, const CEquipment& item) {
        // An item the character does not carry has no inventory entry and counts as not equipped.
        const sInventory* entry = pc.FindItem(static_cast<int32_t>(item.id));
        return entry != nullptr && entry->equipped != 0;
    }
    // Takes the first empty slot, so effects from several calls add up. When no slot is empty the
    // actor stays as it was.
    static void AddEffect(CBrelActor& actor, int16_t type) {
        for (auto& slot : actor.gameEffects) {
            if (slot) continue;
            slot = std::make_unique<CGameEffect>(type);
            slot->target = &actor;
            return;
        }
    }
    std::vector<TranscriptLine> ToGameMaster() {
        std::vector<TranscriptLine> kept;
        // Take empties the transcript, so a second call sees only what was posted in between.
        // Lines to other recipients are dropped with it.
        for (const TranscriptLine& line : rules_.transcript.Take()) {
            if (line.recipientType == ADDRESS_GAME_MASTER) kept.push_back(line);
        }
        return kept;
    }
    // Parameters left out of the braces are zero: {4} stands for 4 followed by eight zeros, and
    // the comparison covers all nine.
    static TranscriptLine Fight(const CBrelActor& from, std::array<int32_t, 9> params) {
        TranscriptLine line;
        line.code = GAMEMESSAGE_FIGHT_COMMAND;
        line.senderType = ADDRESS_THING;
        line.senderId = static_cast<int32_t>(from.id);
        line.recipientType = ADDRESS_GAME_MASTER;
        line.params = params;
        line.network = true;
        return line;
    }

    // Declared before the world so that it is destroyed after it: inventories are given plain
    // pointers to these items. The item table, also declared ahead of the world, outlasts the
    // characters in the same way.
    std::vector<std::unique_ptr<CEquipment>> carried_;
    testsupport::ItemTableScope items_;
    rulestest::RulesWorld rules_;
    testsupport::TwoSides sides_{true};
};

// In these cases the highest range bit that is set decides. At level 4, 0x0A gives 25 + 5 x 4 = 45
// although 0x02 is set too, and 0x18 gives 100 + 10 x 4 = 140. The dice flag 0x08 halves the level
// for the range, 25 + 5 x 2 = 35, while the score stays at 80.
TEST_F(AutoTurnTest, TheBestSpellNeedsCastsLeftAndTakesItsRangeFromTheRangeBits) {
    struct Case {
        const char* name;
        uint8_t rangeBits;
        uint8_t diceFlags;
        bool castsLeft;
        bool found;
        int32_t range;
    };
    // A level-4 caster of class 3: the score is weight 10 x 2 x 4.
    const Case cases[] = {
        {"no range bit gives 10 feet", 0x00, 0, true, true, 10},
        {"0x02 gives 9", 0x02, 0, true, true, 9},
        {"0x04 after 0x02 gives 10", 0x06, 0, true, true, 10},
        {"0x08 gives 25 + 5 per level", 0x0A, 0, true, true, 45},
        {"0x08 on half-level dice counts half the level", 0x08, 0x08, true, true, 35},
        {"0x10 gives 100 + 10 per level", 0x18, 0, true, true, 140},
        {"0x20 wins over the others", 0x3E, 0, true, true, 560},
        {"no casts left at any level gives nothing", 0x08, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSpellEffect effect = MakeSpellEffect();
        effect.diceFlags = c.diceFlags;
        sSpellRecord spell = MakeSpellRecord(1, 0, 0, 10);
        spell.rangeBits = c.rangeBits;
        testsupport::SpellTableScope spells({spell}, {}, {effect});
        CPlayerCharacter& pc = AddCharacter(Vector3(), {{3, 4}});
        // One count per spell level; 255 in every entry leaves no cast at any level, whatever the
        // character's allowance is.
        if (!c.castsLeft) pc.arcaneSpellsCast.fill(255);
        // The outputs start at values no expected result has, so a value that ChooseAction fails
        // to write shows up. The score starts at -1 and must be 0 even when nothing is found.
        int32_t kind = -1, number = -1, score = -1, range = 0, effectIndex = -1;
        float speed = -1.0f;
        EXPECT_EQ(pc.ChooseAction(0, kind, number, score, range, speed, effectIndex), c.found);
        if (c.found) {
            EXPECT_EQ(kind, 0);
            EXPECT_EQ(number, 0);
            EXPECT_EQ(score, 80);
            EXPECT_EQ(range, c.range);
            EXPECT_EQ(speed, 0.0f);
        } else {
            EXPECT_EQ(score, 0);
        }
        rules_.Things().Clear();
    }
}

// The spell scores 100 x 2 x 4 = 800 and wins while casts are left. With them used up, the same
// character in the same place falls back to the sword.
TEST_F(AutoTurnTest, WithoutCastsLeftTheAttackChoiceComparesOnlyWeapons) {
    testsupport::SpellTableScope spells({MakeSpellRecord(1, 0, 0, 100)}, {}, {MakeSpellEffect()});
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{3, 4}});
    CBrelActor& orc = rules_.Add(THING_TYPE_MONSTER, Vector3(50, 0, 0));
    const CEquipment& sword = Carry(pc, SWORD);
    pc.aiStep = STEP_ATTACK_CHOICE;
    pc.targetId = static_cast<int32_t>(orc.id);
    pc.targetPosition = Vector3(50, 0, 0);

    pc.ChooseAttack();
    EXPECT_EQ(pc.pendingAction, ACTION_FIRST_SPELL) << "a spell with casts left beats the sword";
    EXPECT_EQ(pc.aiStep, STEP_APPROACH);

    pc.arcaneSpellsCast.fill(255);
    // The first choice moved the step on to STEP_APPROACH, so it is set back before choosing
    // again.
    pc.aiStep = STEP_ATTACK_CHOICE;
    pc.ChooseAttack();
    EXPECT_EQ(pc.pendingAction, ACTION_WEAPON);
    EXPECT_EQ(pc.pendingActionArg, 0);
    EXPECT_EQ(pc.plannedActionRange, 9) << "the sword's reach, at least 9 feet";
    EXPECT_TRUE(Equipped(pc, sword));
    EXPECT_EQ(pc.aiStep, STEP_APPROACH);
}

// Seen from the target at (200, 0), the allies stand 40 and about 57 units away, the second enemy
// 60 and the caster 200, and all of them are caught. The target itself adds nothing: 800 - 550 is
// exactly 250 in the first case.
TEST_F(AutoTurnTest, AnAreaSpellCountsTheLivingThingsItCatches) {
    struct Case {
        const char* name;
        int32_t ownHitPoints;
        bool enemyBeside;
        bool allyFallen;
        int32_t score;
    };
    // Weight 100 x 2 x level 4 = 800; two living allies and the caster in
    // the area cost 150 + 150 + 250.
    const Case cases[] = {
        {"two allies and the caster cost 550", 20, false, false, 250},
        {"an enemy beside the target brings 50", 20, true, false, 300},
        {"a fallen ally costs nothing", 20, false, true, 400},
        {"a caster at a tenth of its health ignores its friends", 2, false, false, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSpellEffect burst = MakeSpellEffect();
        // Giving the effect an area index turns the spell into an area spell; without one the
        // things around the target would not be weighed.
        burst.areaIndex = 0;
        testsupport::SpellTableScope spells({MakeSpellRecord(1, 0, 0, 100)}, {}, {burst});
        CPlayerCharacter& pc = AddCharacter(Vector3(), {{3, 4}});
        // The maximum stays at 20, so 2 hit points are the tenth of its health at which the caster
        // stops sparing its friends and itself.
        pc.SetHitPoints(c.ownHitPoints);
        AddCharacter(Vector3(240, 0, 0), {{2, 1}});
        CPlayerCharacter& second = AddCharacter(Vector3(160, 40, 0), {{2, 1}});
        if (c.allyFallen) second.SetHitPoints(0);
        CBrelActor& orc = rules_.Add(THING_TYPE_MONSTER, Vector3(200, 0, 0));
        if (c.enemyBeside) rules_.Add(THING_TYPE_MONSTER, Vector3(200, 60, 0));
        pc.aiStep = STEP_ATTACK_CHOICE;
        pc.targetId = static_cast<int32_t>(orc.id);
        int32_t kind = -1, number = -1, score = 0, range = 0, effectIndex = -1;
        float speed = 0.0f;
        pc.ChooseAction(0, kind, number, score, range, speed, effectIndex);
        EXPECT_EQ(score, c.score);

        // targetId still names the monster. It is the step that switches the counting off, leaving
        // the plain 100 x 2 x 4 = 800.
        pc.aiStep = STEP_RANGE;
        pc.ChooseAction(0, kind, number, score, range, speed, effectIndex);
        EXPECT_EQ(score, 800) << "without a target nothing is counted";
        rules_.Things().Clear();
    }
}

// Mode 1 reads the weight in the fifth argument of MakeSpellRecord, where mode 0 reads the fourth.
// The friend aimed at brings nothing extra, as with the enemy target of an attack spell; only the
// caster adds its 50.
TEST_F(AutoTurnTest, AHelpingAreaSpellCountsStandingFriendsOnly) {
    sSpellEffect blessing = MakeSpellEffect();
    blessing.areaIndex = 0;
    testsupport::SpellTableScope spells({MakeSpellRecord(1, 0, 0, 0, 100)}, {}, {blessing});
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{3, 4}});
    CPlayerCharacter& ally = AddCharacter(Vector3(240, 0, 0), {{2, 1}});
    rules_.Add(THING_TYPE_MONSTER, Vector3(200, 60, 0));
    pc.aiStep = STEP_ATTACK_CHOICE;
    pc.targetId = static_cast<int32_t>(ally.id);
    int32_t kind = -1, number = -1, score = 0, range = 0, effectIndex = -1;
    float speed = 0.0f;
    EXPECT_TRUE(pc.ChooseAction(1, kind, number, score, range, speed, effectIndex));
    EXPECT_EQ(score, 850) << "800, and 50 for the caster; the enemy is ignored";
}

// Two divine classes at levels 2 and 3 tell the possible levels apart: 7 x 2 x 3 = 42 is the
// highest level, while the class listed first would give 28 and the sum of both 70. Kind 1 marks
// the divine table, kind 0 the arcane one.
TEST_F(AutoTurnTest, DivineCastersWeighTheDivineTableAtTheirHighestDivineLevel) {
    testsupport::SpellTableScope spells({}, {MakeSpellRecord(0, 0, 0, 0, 0, 7)}, {MakeSpellEffect()});
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{6, 2}, {4, 3}});
    int32_t kind = -1, number = -1, score = 0, range = 0, effectIndex = -1;
    float speed = 0.0f;
    EXPECT_TRUE(pc.ChooseAction(2, kind, number, score, range, speed, effectIndex));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(score, 42);
}

TEST_F(AutoTurnTest, TheActionRangeIsTheLongestReachPlusTheMoveOfTheTurn) {
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
    Carry(pc, SWORD);
    const int32_t rate = pc.GetMovementRate();
    // With a rate of 0 the sums with and without the move would be equal and the comparisons below
    // would prove nothing.
    ASSERT_GT(rate, 0);
    pc.ComputeActionRange();
    EXPECT_EQ(pc.actionRange, 9 + rate / 2);
    Carry(pc, BOW);
    pc.ComputeActionRange();
    EXPECT_EQ(pc.actionRange, 100 + rate / 2);
    AddEffect(pc, EFFECT_NO_MOVE);
    pc.ComputeActionRange();
    EXPECT_EQ(pc.actionRange, 100);
    // The effect against moving is still on the character when haste is added. The rate is read
    // again here because the value taken at the start dates from before both effects.
    AddEffect(pc, EFFECT_HASTE);
    pc.ComputeActionRange();
    EXPECT_EQ(pc.actionRange, 100 + pc.GetMovementRate());
}

TEST_F(AutoTurnTest, AFarTargetIsShotAtWithTheBow) {
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
    const CEquipment& sword = Carry(pc, SWORD);
    const CEquipment& bow = Carry(pc, BOW);
    pc.aiStep = STEP_ATTACK_CHOICE;
    // Positions are finer than feet: 1000 units lie within the bow's 100 feet but far beyond the
    // sword's 9. Argument 1 stands for a shot and 0 for a melee attack.
    pc.targetPosition = Vector3(1000, 0, 0);
    pc.ChooseAttack();
    EXPECT_EQ(pc.pendingAction, ACTION_WEAPON);
    EXPECT_EQ(pc.pendingActionArg, 1);
    EXPECT_EQ(pc.plannedActionRange, 100);
    EXPECT_TRUE(Equipped(pc, bow));
    EXPECT_FALSE(Equipped(pc, sword));
}

// The weapons are scored first and the winner is taken in hand; the enemy is weighed after that.
// In the second case the plan is therefore a melee attack with range 9 while the bow is still
// equipped.
TEST_F(AutoTurnTest, AnArmedEnemyWithinReachSpoilsTheShot) {
    struct Case {
        const char* name;
        bool enemyBeside;
        int32_t chosen;
    };
    const Case cases[] = {
        {"the bow's 10 beats the sword's 8", false, 1},
        {"an unarmed fighter within reach spoils the shot", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
        const CEquipment& sword = Carry(pc, SWORD);
        const CEquipment& bow = Carry(pc, BOW);
        // A level in class 7 makes the monster count as armed although it carries nothing. It
        // stands on the target position, 60 units away.
        if (c.enemyBeside) rules_.Add(THING_TYPE_MONSTER, Vector3(60, 0, 0)).classLevels[7] = 1;
        pc.aiStep = STEP_ATTACK_CHOICE;
        pc.targetPosition = Vector3(60, 0, 0);
        pc.ChooseAttack();
        EXPECT_EQ(pc.pendingActionArg, c.chosen);
        EXPECT_EQ(pc.plannedActionRange, c.chosen == 1 ? 100 : 9);
        EXPECT_TRUE(Equipped(pc, bow)) << "the bow beat the sword, and the spell, when it was scored";
        EXPECT_FALSE(Equipped(pc, sword));
        rules_.Things().Clear();
    }
}

TEST_F(AutoTurnTest, WithNothingToDoTheCharacterDefends) {
    FloatingTexts texts;
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
    pc.aiStep = STEP_ATTACK_CHOICE;
    pc.targetPosition = Vector3(60, 0, 0);
    pc.ChooseAttack();
    EXPECT_EQ(texts.lines, (std::vector<std::string>{"760 0,150,255"}));
    EXPECT_EQ(ToGameMaster(), (std::vector<TranscriptLine>{Fight(pc, {4})}));
    EXPECT_EQ(pc.aiStep, STEP_WAIT);

    texts.lines.clear();
    // Defending left the step at STEP_WAIT. With one action already done the same empty choice
    // posts no command and goes on to STEP_APPROACH.
    pc.aiStep = STEP_ATTACK_CHOICE;
    pc.actionsDone = 1;
    pc.ChooseAttack();
    EXPECT_TRUE(texts.lines.empty()) << "after an action of the turn nothing is shown";
    EXPECT_TRUE(ToGameMaster().empty());
    EXPECT_EQ(pc.aiStep, STEP_APPROACH);
}

// The first value of a posted command tells the attacks apart: 0 opens a melee, 2 is a shot and 1
// a further attack after one has ended. A case either posts a command and keeps its step, or posts
// nothing and advances.
TEST_F(AutoTurnTest, WeaponAttacksReachOrAdvanceTheStep) {
    struct Case {
        const char* name;
        int32_t arg;
        float distance;
        bool bow;
        bool attackEnded;
        uint8_t actionsDone;
        bool hasted;
        std::vector<std::array<int32_t, 9>> posted;
        bool advances;
    };
    const Case cases[] = {
        {"melee within 9 feet", 0, 100.0f, false, false, 0, false, {{0, 77, 0}}, false},
        {"melee beyond 9 feet", 0, 120.0f, false, false, 0, false, {}, true},
        {"melee after the first attack", 0, 100.0f, false, false, 1, false, {}, true},
        {"a shot within the bow's reach", 1, 1000.0f, true, false, 0, false, {{2, 77}}, false},
        {"a shot without a launcher", 1, 10.0f, false, false, 0, false, {}, true},
        {"no weapon action", 3, 10.0f, false, false, 0, false, {}, true},
        {"attack ended, attacks used up", 0, 100.0f, false, true, 1, false, {}, true},
        {"attack ended, a second attack left", 1, 1000.0f, true, true, 1, true, {{1, 77, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
        if (c.bow) {
            // SwapEquipment puts the bow into the hands, since carrying it is not enough for a
            // shot. This is what separates the fourth case from the fifth.
            const CEquipment& bow = Carry(pc, BOW);
            ASSERT_TRUE(pc.SwapEquipment(static_cast<int32_t>(bow.id), HANDS, true, false));
        }
        if (c.hasted) AddEffect(pc, EFFECT_HASTE);
        pc.aiStep = STEP_WEAPON;
        pc.pendingAction = ACTION_WEAPON;
        pc.pendingActionArg = c.arg;
        pc.targetId = 77;
        pc.targetPosition = Vector3(c.distance, 0, 0);
        pc.actionsDone = c.actionsDone;
        pc.waitTimer = 500.0f;
        // A started flag without the state itself running is how MoveAndAttack recognises an
        // attack that has just ended.
        pc.startedStates[STATE_ATTACK] = c.attackEnded ? 1 : 0;
        // Drops whatever the set-up posted, so that only the commands of MoveAndAttack are
        // compared.
        rules_.transcript.Take();
        pc.MoveAndAttack(40.0f);
        std::vector<TranscriptLine> expected;
        for (const auto& params : c.posted) expected.push_back(Fight(pc, params));
        EXPECT_EQ(ToGameMaster(), expected);
        EXPECT_EQ(pc.aiStep, c.advances ? STEP_INTERACT : STEP_WEAPON);
        // Every posted attack counts as one action, and a step that only advances leaves the count
        // alone.
        EXPECT_EQ(pc.actionsDone, c.actionsDone + c.posted.size());
        if (c.attackEnded && c.advances) {
            // The 40 handed to MoveAndAttack is taken off the wait: 500 - 40 = 460.
            EXPECT_EQ(pc.waitTimer, 460.0f);
        }
        if (!c.attackEnded && c.arg == 1 && !c.posted.empty()) {
            // A new shot replaces the old wait of 500 instead of adding to it.
            EXPECT_EQ(pc.waitTimer, 1000.0f / 2.0f + 1000.0f);
        }
        rules_.Things().Clear();
    }
}

TEST_F(AutoTurnTest, NothingHappensWhileTheAttackPlays) {
    CPlayerCharacter& pc = AddCharacter(Vector3(), {{2, 1}});
    pc.aiStep = STEP_WEAPON;
    pc.pendingActionArg = 0;
    pc.targetPosition = Vector3(10, 0, 0);
    // The target is well within reach, so only the running state holds the character back: no
    // command, and no change of step either.
    pc.SetState(STATE_ATTACK, true);
    rules_.transcript.Take();
    pc.MoveAndAttack(40.0f);
    EXPECT_TRUE(ToGameMaster().empty());
    EXPECT_EQ(pc.aiStep, STEP_WEAPON);
}

}  // namespace

namespace {

// The spells a computer-played character finds in the built-in tables.
class BuiltInSpellsTest : public AutoTurnTest {
protected:
    struct Choice {
        bool found = false;
        int32_t kind = -1;
        int32_t number = -1;
        int32_t score = 0;
        int32_t range = 0;
        int32_t effect = -1;
    };
    // Mode 0 looks for an attack, 1 for help and 2 for healing. The speed is needed for the call
    // but is not handed back.
    static Choice Choose(CPlayerCharacter& pc, int32_t mode) {
        Choice choice;
        float speed = -1.0f;
        choice.found = pc.ChooseAction(mode, choice.kind, choice.number, choice.score, choice.range, speed,
                                       choice.effect);
        return choice;
    }
};

TEST_F(BuiltInSpellsTest, APriestHealsHelpsAndWoundsAndAMageStrikesWithItsStrongestSpell) {
    CPlayerCharacter& priest = AddCharacter(Vector3(), {{4, 3}});
    // Heal: the healing touch, weight 6 x 2 x 3, at touch range.
    Choice heal = Choose(priest, 2);
    ASSERT_TRUE(heal.found);
    EXPECT_EQ(heal.kind, 1);
    EXPECT_EQ(heal.number, 11);
    EXPECT_EQ(heal.effect, 1);
    EXPECT_EQ(heal.score, 36);
    EXPECT_EQ(heal.range, 9);
    // Help: the blessing, weight 5 x 2 x 3.
    Choice help = Choose(priest, 1);
    ASSERT_TRUE(help.found);
    EXPECT_EQ(help.number, 12);
    EXPECT_EQ(help.effect, 11);
    EXPECT_EQ(help.score, 30);
    // Attack: the moderate wounding touch of level 2 (weight 5) over the
    // light one of level 1 (weight 4).
    Choice attack = Choose(priest, 0);
    ASSERT_TRUE(attack.found);
    EXPECT_EQ(attack.number, 20);
    EXPECT_EQ(attack.effect, 27);
    EXPECT_EQ(attack.score, 30);
    // Its level-2 casts used up, the light touch is next.
    priest.divineSpellsCast[2] = 255;
    attack = Choose(priest, 0);
    EXPECT_EQ(attack.number, 10);
    EXPECT_EQ(attack.score, 24);
    // With no casts left at all nothing is chosen.
    priest.divineSpellsCast.fill(255);
    EXPECT_FALSE(Choose(priest, 0).found);
    EXPECT_FALSE(Choose(priest, 2).found);

    // A level-6 mage: the bolt of level 3 (weight 7) at medium range.
    CPlayerCharacter& mage = AddCharacter(Vector3(100, 0, 0), {{3, 6}});
    // The score is 7 x 2 x 6 = 84, and the range 100 + 10 x 6 = 160 follows the rule of range bit
    // 0x10.
    const Choice bolt = Choose(mage, 0);
    ASSERT_TRUE(bolt.found);
    EXPECT_EQ(bolt.kind, 0);
    EXPECT_EQ(bolt.number, 32);
    EXPECT_EQ(bolt.effect, 56);
    EXPECT_EQ(bolt.score, 84);
    EXPECT_EQ(bolt.range, 160);
    // A mage has nothing to heal or help with.
    EXPECT_FALSE(Choose(mage, 2).found);
    EXPECT_FALSE(Choose(mage, 1).found);
    // A fighter casts nothing.
    CPlayerCharacter& fighter = AddCharacter(Vector3(200, 0, 0), {{0, 5}});
    EXPECT_FALSE(Choose(fighter, 0).found);
}

}  // namespace
