#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gamemaster/SpellAreaRules.h"
#include "rules/SpellTables.h"
#include "tests/support/ScriptedDice.h"

namespace {

using testsupport::ScriptedDice;

// A creature standing at the point: a box 20 wide and 72 tall around it,
// model radius 10.
sSpellAreaTest Creature(uint32_t shape, float s1, float s2, float s3, const Vector3& at) {
    sSpellAreaTest test;
    test.shape = shape;
    test.size1 = s1;
    test.size2 = s2;
    test.size3 = s3;
    test.target = at;
    test.targetRadius = 10.0f;
    test.targetBox.SetExtents(at.x - 10, at.y - 10, at.z, at.x + 10, at.y + 10, at.z + 72);
    return test;
}

TEST(SpellAreaRulesTest, EveryShapeHoldsWhatLiesInsideIt) {
    struct Case {
        const char* name;
        uint32_t shape;
        float s1, s2, s3;
        float factor;
        int32_t effect;
        Vector3 point;
        Vector3 target;
        bool inside;
    };
    const Vector3 east(1000, 0, 0);
    const Case cases[] = {
        // Sphere: 10 feet (120 units) plus the creature's radius; the level
        // factor does not grow it.
        {"sphere edge", SPELL_AREA_SPHERE, 10, -1, -1, 3, 0, Vector3(500, 0, 0), Vector3(630, 0, 0), true},
        {"sphere past", SPELL_AREA_SPHERE, 10, -1, -1, 3, 0, Vector3(500, 0, 0), Vector3(631, 0, 0), false},
        // Half-sphere around the caster on the point's side, grown by the
        // factor: 2 x 120 + 10.
        {"half-sphere edge", SPELL_AREA_HALF_SPHERE, 10, -1, -1, 2, 0, east, Vector3(250, 0, 0), true},
        {"half-sphere past", SPELL_AREA_HALF_SPHERE, 10, -1, -1, 2, 0, east, Vector3(251, 0, 0), false},
        {"half-sphere behind", SPELL_AREA_HALF_SPHERE, 10, -1, -1, 2, 0, east, Vector3(-50, 0, 0), false},
        // Capsule of radius 60 rising 120 from the point.
        {"capsule touched", SPELL_AREA_CAPSULE, 5, 10, -1, 1, 0, Vector3(0, 0, 0), Vector3(65, 0, 0), true},
        {"capsule missed", SPELL_AREA_CAPSULE, 5, 10, -1, 1, 0, Vector3(0, 0, 0), Vector3(100, 0, 0), false},
        {"capsule too high", SPELL_AREA_CAPSULE, 5, 10, -1, 1, 0, Vector3(0, 0, 0), Vector3(0, 0, 200), false},
        // Cube of 10 feet: half-edge 60.
        {"cube overlapped", SPELL_AREA_CUBE, 10, 10, 10, 1, 0, Vector3(0, 0, 0), Vector3(65, 0, 0), true},
        {"cube missed", SPELL_AREA_CUBE, 10, 10, 10, 1, 0, Vector3(0, 0, 0), Vector3(75, 0, 0), false},
        // Effect 51 doubles the volume: half-edge 75.6.
        {"doubled cube", SPELL_AREA_CUBE, 10, 10, 10, 1, 51, Vector3(0, 0, 0), Vector3(75, 0, 0), true},
        // Pyramid 360 deep, 240 wide, 120 high toward the east.
        {"pyramid ahead", SPELL_AREA_PYRAMID, 20, 10, 30, 1, 0, east, Vector3(300, 0, 0), true},
        {"pyramid aside", SPELL_AREA_PYRAMID, 20, 10, 30, 1, 0, east, Vector3(300, 200, 0), false},
        {"pyramid behind", SPELL_AREA_PYRAMID, 20, 10, 30, 1, 0, east, Vector3(-100, 0, 0), false},
        {"pyramid too deep", SPELL_AREA_PYRAMID, 20, 10, 30, 1, 0, east, Vector3(380, 0, 0), false},
        // Effects 54 and 70: (2.5 x 2 + 25) x 12 = 360 deep whatever the
        // sizes.
        {"cone by level", SPELL_AREA_PYRAMID, 1, 1, 1, 2, 54, east, Vector3(340, 0, 0), true},
        {"cone by level past", SPELL_AREA_PYRAMID, 1, 1, 1, 2, 70, east, Vector3(380, 0, 0), false},
        // Line 1200 long and 40 wide toward the south.
        {"line along", SPELL_AREA_LINE, -1, -1, -1, 1, 0, Vector3(0, -500, 0), Vector3(0, -1000, 0), true},
        {"line beyond", SPELL_AREA_LINE, -1, -1, -1, 1, 0, Vector3(0, -500, 0), Vector3(0, -1300, 0), false},
        {"line aside", SPELL_AREA_LINE, -1, -1, -1, 1, 0, Vector3(0, -500, 0), Vector3(50, -300, 0), false},
        {"unknown shape", 9, 100, 100, 100, 1, 0, Vector3(0, 0, 0), Vector3(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        sSpellAreaTest test = Creature(c.shape, c.s1, c.s2, c.s3, c.target);
        test.levelFactor = c.factor;
        test.effectIndex = c.effect;
        test.point = c.point;
        test.caster = Vector3(0, 0, 0);
        test.casterRadius = 30.0f;
        EXPECT_EQ(IsInsideSpellShape(test), c.inside) << c.name;
    }
}

TEST(SpellAreaRulesTest, TheDoubledCubeAtLevelTwenty) {
    EXPECT_FLOAT_EQ(GetSpellCubeEdgeFeet(10, 10, 10, 51, 20), std::cbrt(40000.0f));
    EXPECT_FLOAT_EQ(GetSpellCubeEdgeFeet(10, 10, 10, 50, 20), std::cbrt(20000.0f));
}

TEST(SpellAreaRulesTest, AHitDiceBudgetReachesTheWeakestFirst) {
    struct Case {
        const char* name;
        std::vector<sBudgetCandidate> candidates;
        int32_t budget;
        int32_t limit;
        std::vector<int32_t> unaffected;  // resolved but not affected
        std::vector<int32_t> resolved;
        std::vector<int32_t> refused;
    };
    const Case cases[] = {
        // 4 + 4 is not below 8: the four-dice creature stays untouched.
        {"budget 8 vs 2, 2, 4", {{1, 4, false}, {2, 2, false}, {3, 2, false}}, 8, 9, {}, {2, 3}, {}},
        {"too strong and undead are refused", {{1, 5, false}, {2, 1, true}, {3, 2, false}}, 8, 5, {}, {3}, {1, 2}},
        // An unaffected pick uses nothing, so the next one still fits.
        {"unaffected picks are free", {{1, 2, false}, {2, 3, false}, {3, 4, false}}, 8, 9, {1}, {1, 2, 3}, {}},
        {"nothing fits", {{1, 6, false}}, 6, 9, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> resolved;
        std::vector<int32_t> refused;
        SpendHitDiceBudget(
            c.candidates, c.budget, c.limit, [&](int32_t id) { refused.push_back(id); },
            [&](int32_t id) {
                resolved.push_back(id);
                return std::find(c.unaffected.begin(), c.unaffected.end(), id) == c.unaffected.end();
            });
        EXPECT_EQ(resolved, c.resolved) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

TEST(SpellAreaRulesTest, SpreadLimits) {
    sSpellSpread perLevel{};
    perLevel.perLevel = 1;
    perLevel.countBonus = 1;
    perLevel.levelCap = 9;
    perLevel.levelDivisor = 2;
    struct Case {
        int32_t level;
        int32_t kind;
        int32_t spell;
        int32_t expected;
    };
    // min(L, 9) / 2; arcane spell 10 counts one level more.
    for (const Case& c : {Case{5, 3, 1, 2}, Case{9, 3, 1, 4}, Case{20, 4, 1, 4}, Case{9, 3, 10, 5}, Case{9, 4, 10, 4}}) {
        EXPECT_EQ(RollSpreadTargetLimit(perLevel, c.level, c.kind, c.spell, 30), c.expected) << c.level;
    }
    // A rolled limit never passes the room of the selection.
    sSpellSpread wide = perLevel;
    wide.levelCap = -1;
    wide.levelDivisor = -1;
    wide.countBonus = 2;
    EXPECT_EQ(RollSpreadTargetLimit(wide, 20, 3, 1, 30), 30);
    // Dice plus the bonus once.
    sSpellSpread dice{};
    dice.countDieSides = 4;
    dice.countDiceCount = 2;
    dice.countBonus = 1;
    ScriptedDice draws{ScriptedDice::Face(3), ScriptedDice::Face(4)};
    EXPECT_EQ(RollSpreadTargetLimit(dice, 12, 3, 1, 30), 8);
    EXPECT_EQ(draws.Remaining(), 0);
}

}  // namespace
