// The steps a spell goes through against each target, in their order: who
// it reaches by hit points, the spells undead turn around, concealment,
// immunities, the refusals of single spells, the touch a touch spell needs
// in a fight and when a saving throw is offered; each case a spell of the
// built-in tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "tests/gamemaster/GameMasterFixture.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/TestRulesActor.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace {

using testsupport::ScriptedDice;
using testsupport::TestRulesActor;

constexpr int32_t Face(int32_t face) { return ScriptedDice::Face(face); }

// Spells of the built-in tables.
struct SpellId {
    int32_t kind;
    int32_t number;
};
constexpr SpellId WOUNDING_TOUCH{CASTER_KIND_DIVINE, 10};  // effect 26, damage, touch
constexpr SpellId HEALING_TOUCH{CASTER_KIND_DIVINE, 11};   // effect 1, healing, touch
constexpr SpellId HARM{CASTER_KIND_DIVINE, 43};            // effect 25, brought down
constexpr SpellId HEAL{CASTER_KIND_DIVINE, 44};            // effect 48, restored
constexpr SpellId RAISE{CASTER_KIND_DIVINE, 45};           // effect 57, the dead
constexpr SpellId FEAR{CASTER_KIND_ARCANE, 15};            // effect 20, up to level 5
constexpr SpellId MISSILES{CASTER_KIND_ARCANE, 10};        // effect 3, never concealed
constexpr SpellId DEATH{CASTER_KIND_ARCANE, 56};           // effect 105, death descriptor

// Monster records: 0 a living beast, 1 an undead, 2 a beast immune to death.
constexpr uint16_t BEAST = 0;
constexpr uint16_t UNDEAD = 1;
constexpr uint16_t DEATHLESS = 2;
constexpr uint32_t UNDEAD_TYPE = 1u << 26;
constexpr uint32_t DEATH_IMMUNITY = 0x0080;
constexpr int32_t CONCEALED = 59;
constexpr int32_t CASTER_LEVEL = 5;
constexpr int32_t AMOUNT = 8;

class SpellTargetStepsTest : public gmtest::GameMasterFixture {
protected:
    SpellTargetStepsTest() {
        sMonsterRecord beast;
        beast.hitDice = 4;
        std::fill(std::begin(beast.abilityScore), std::end(beast.abilityScore), uint8_t{10});
        sMonsterRecord undead = beast;
        undead.typeMaskLow = UNDEAD_TYPE;
        sMonsterRecord deathless = beast;
        deathless.qualityMask = DEATH_IMMUNITY;
        InstallMonsterTables({beast, undead, deathless}, {{}, {}, {}}, {"beast", "undead", "deathless"});
    }
    ~SpellTargetStepsTest() override {
        world_.GetActorList().Clear();
        ReleaseMonsterTables();
    }

    CMonster* Monster(uint16_t record, int32_t hitPoints) {
        auto owned = std::make_unique<CMonster>();
        CMonster* monster = owned.get();
        monster->thingType = THING_TYPE_MONSTER;
        monster->recordIndex = record;
        monster->world = &world_;
        monster->SetPosition(Vector3(60, 0, 0));
        monster->maxHitPoints = 20;
        monster->hitPoints = hitPoints;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(owned)));
        return monster;
    }
    static sGameMessage Spell(SpellId spell, int32_t casterId, int32_t targetId) {
        sGameMessage message{};
        message.senderType = ADDRESS_THING;
        message.senderId = casterId;
        message.code = GAMEMESSAGE_SPELL;
        message.p1 = spell.kind;
        message.p2 = spell.number;
        message.p3 = 4;
        message.p4 = targetId;
        return message;
    }
    // Texts floated over the thing and the resolved spells it was sent.
    void Collect(int32_t thingId, std::vector<int32_t>& texts, std::vector<sGameMessage>& spells) {
        for (const sGameMessage& m : Take(ADDRESS_THING, thingId)) {
            if (m.code == GAMEMESSAGE_SHOW_TEXT) texts.push_back(m.p1);
            if (m.code == GAMEMESSAGE_SPELL) spells.push_back(m);
        }
    }
    // The numbered texts of the message panel.
    std::vector<int32_t> PanelTexts() {
        std::vector<int32_t> texts;
        for (const sGameMessage& m : Take(ADDRESS_GAME, 0)) {
            if (m.code == GAMEMESSAGE_SHOW_TEXT) texts.push_back(m.p1);
        }
        return texts;
    }
    // A fight in which the caster has the turn against the target.
    void FightBetween(int32_t casterId, int32_t targetId) {
        master_.combat.active = 1;
        master_.combat.world = &world_;
        master_.combat.round = 1;
        master_.combat.combatantCount = 2;
        master_.combat.ids[0] = casterId;
        master_.combat.ids[1] = targetId;
        for (auto& row : master_.combat.enemies) row.fill(-1);
        master_.combat.enemies[0][0] = targetId;
        master_.combat.enemies[1][0] = casterId;
        master_.combat.current = 0;
        master_.combat.actionBudget = 2;
    }
};

TEST_F(SpellTargetStepsTest, EachStepOfTheTargetResolution) {
    struct Case {
        const char* name;
        SpellId spell;
        // The target: a character of the hit points (record -1) or a monster
        // of the record.
        int32_t record;
        int32_t hitPoints;
        std::function<void(CBrelActor& target, TestRulesActor& caster)> setUp;
        std::vector<int32_t> draws;
        bool reached;
        int32_t effect;  // as sent
        int32_t amount;  // as sent
        std::vector<int32_t> targetTexts;
        std::vector<int32_t> panelTexts;
    };
    const auto none = [](CBrelActor&, TestRulesActor&) {};
    const auto conceal = [](CBrelActor& target, TestRulesActor&) {
        target.gameEffects[0] = std::make_unique<CGameEffect>(static_cast<int16_t>(CONCEALED));
    };
    const auto levelSix = [](CBrelActor& target, TestRulesActor&) {
        static_cast<TestRulesActor&>(target).characterLevel = 6;
    };
    const auto modelOne = [](CBrelActor& target, TestRulesActor&) { target.figureTypeId = 1; };
    const auto fight = [this](CBrelActor& target, TestRulesActor& caster) { FightBetween(Id(&caster), Id(&target)); };
    const Case cases[] = {
        // Life: the downed take only healing and restoring, the dead only
        // raising.
        {"a wound misses a downed character", WOUNDING_TOUCH, -1, 0, none, {}, false, 0, 0, {}, {}},
        // Healing a character sends its new hit points: -5 + 8.
        {"healing reaches a downed character", HEALING_TOUCH, -1, -5, none, {}, true, 1, 3, {}, {}},
        {"healing misses the dead", HEALING_TOUCH, -1, -12, none, {}, false, 0, 0, {}, {}},
        {"raising reaches the dead", RAISE, -1, -12, none, {}, true, 57, AMOUNT, {}, {}},
        {"raising the living is refused", RAISE, -1, 5, none, {}, false, 0, 0, {816}, {}},
        // Undead turn harm and heal around.
        {"harm heals an undead", HARM, UNDEAD, 10, none, {}, true, 48, AMOUNT, {}, {}},
        {"heal harms an undead down to a d4", HEAL, UNDEAD, 10, none, {Face(3)}, true, 25, 3, {}, {}},
        {"heal does nothing to an undead of model 1", HEAL, UNDEAD, 10, modelOne, {}, false, 0, 0, {}, {}},
        {"harm on the living stays harm", HARM, BEAST, 10, none, {}, true, 25, AMOUNT, {}, {}},
        // Concealment turns a one-creature spell aside on a d2 of 1; the
        // missiles always find their mark.
        {"concealed: a d2 of 1 turns it aside", FEAR, BEAST, 10, conceal, {Face(1)}, false, 0, 0, {}, {}},
        {"concealed: a d2 of 2 lets it through to the save", FEAR, BEAST, 10, conceal, {Face(2), Face(1)}, true, 20,
         AMOUNT, {}, {884}},
        {"the missiles ignore concealment", MISSILES, BEAST, 10, conceal, {}, true, 3, AMOUNT, {}, {}},
        // Immunity to a descriptor.
        {"a creature immune to death", DEATH, DEATHLESS, 10, none, {}, false, 0, 0, {816}, {}},
        // Refusals of single spells.
        {"fear spares a character above level 5", FEAR, -1, 10, levelSix, {}, false, 0, 0, {816}, {}},
        {"death spares the undead", DEATH, UNDEAD, 10, none, {}, false, 0, 0, {816}, {}},
        // A touch spell in a fight touches first: a 1 misses silently; a
        // 19 touches (the touch stings for a d3), then the save is rolled
        // (failed: full amount).
        {"a touch that misses", WOUNDING_TOUCH, BEAST, 10, fight, {Face(1)}, false, 0, 0, {}, {}},
        {"a touch that lands, the save failed", WOUNDING_TOUCH, BEAST, 10, fight, {Face(19), Face(2), Face(1)}, true,
         26, AMOUNT, {}, {884}},
        // Saves: healing offers none to the living, even a foe in a fight,
        // and one to an undead foe (saved: half); a negating save stops the
        // spell with text 261.
        {"no save against healing for the living", HEALING_TOUCH, BEAST, 10, fight, {Face(19), Face(2)}, true, 1,
         AMOUNT, {}, {}},
        {"an undead foe saves against healing", HEALING_TOUCH, UNDEAD, 10, fight, {Face(19), Face(2), Face(20)}, true,
         1, AMOUNT / 2, {}, {884}},
        {"a saved fear is negated", FEAR, BEAST, 10, none, {Face(20)}, false, 0, 0, {261}, {884}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRulesActor* caster = AddCharacter(Vector3(0, 0, 0));
        caster->classLevels[3] = CASTER_LEVEL;
        caster->classLevels[4] = CASTER_LEVEL;
        CBrelActor* target = nullptr;
        if (c.record == -1) {
            target = AddCharacter(Vector3(60, 0, 0), 10);
            target->hitPoints = c.hitPoints;
            target->maxHitPoints = 10;
        } else {
            target = Monster(static_cast<uint16_t>(c.record), c.hitPoints);
        }
        c.setUp(*target, *caster);
        ScriptedDice dice;
        for (int32_t draw : c.draws) dice.Add(draw);
        const bool reached = master_.ApplySpellToTarget(Spell(c.spell, Id(caster), Id(target)), Id(target),
                                                        Id(caster), AMOUNT, 0, CASTER_LEVEL);
        EXPECT_EQ(reached, c.reached);
        std::vector<int32_t> texts;
        std::vector<sGameMessage> spells;
        Collect(Id(target), texts, spells);
        EXPECT_EQ(texts, c.targetTexts);
        std::vector<int32_t> panel = PanelTexts();
        // The touch attack's own report lines are not this Part's texts.
        panel.erase(std::remove_if(panel.begin(), panel.end(), [](int32_t t) { return t != 884; }), panel.end());
        EXPECT_EQ(panel, c.panelTexts);
        ASSERT_EQ(spells.size(), c.reached ? 1u : 0u);
        if (c.reached) {
            EXPECT_EQ(spells[0].p1, c.effect);
            EXPECT_EQ(spells[0].p3, c.amount);
            EXPECT_EQ(spells[0].p4, Id(caster));
        }
        EXPECT_EQ(target->opponentTypeMask, ~uint64_t{0});
        EXPECT_EQ(dice.Remaining(), 0);
        EXPECT_EQ(dice.Overruns(), 0);
        master_.combat.active = 0;
        Take(ADDRESS_THING, Id(caster));
        world_.GetActorList().Clear();
    }
}

}  // namespace
