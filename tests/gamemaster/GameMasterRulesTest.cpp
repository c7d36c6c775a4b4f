#include "gamemaster/GameMasterRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/rand/Random.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ScriptedDice.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

using testsupport::ScriptedDice;

TEST(GameMasterRulesTest, RollDiceSumsOneDrawPerDie) {
    ScriptedDice dice{0, 5, 32767, 11, 6, 7};
    // (r mod sides) + 1 for each draw.
    EXPECT_EQ(RollDice(6, 3), 1 + 6 + (32767 % 6 + 1));
    EXPECT_EQ(RollDice(12, 1), 12);
    EXPECT_EQ(RollDice(1, 2), 2);
    EXPECT_EQ(dice.Drawn(), 6);
    EXPECT_EQ(dice.Overruns(), 0);
}

TEST(GameMasterRulesTest, RollDiceWithoutDiceDrawsNothing) {
    ScriptedDice dice{4};
    EXPECT_EQ(RollDice(6, 0), 0);
    EXPECT_EQ(RollDice(6, -2), 0);
    // A die without faces (a row with 0 sides) rolls 0 instead of dividing
    // by zero.
    EXPECT_EQ(RollDice(0, 3), 0);
    EXPECT_EQ(RollDice(-4, 1), 0);
    EXPECT_EQ(dice.Drawn(), 0);
}

TEST(GameMasterRulesTest, WithoutAScriptTheDiceFollowTheSharedGenerator) {
    platform::SeedRandom(77);
    const int first = platform::Random();
    const int second = platform::Random();
    platform::SeedRandom(77);
    EXPECT_EQ(RollDice(20, 1), first % 20 + 1);
    EXPECT_EQ(RollDice(8, 1), second % 8 + 1);
    {
        ScriptedDice dice{9};
        EXPECT_EQ(RollDice(20, 1), 10);
    }
    // The script's removal hands the draws back to the generator.
    const int third = platform::Random();
    platform::SeedRandom(77);
    platform::Random();
    platform::Random();
    EXPECT_EQ(platform::Random(), third);
}

// A point at the given angle from a facing (degrees), 100 units away.
Vector3 PointAt(const Vector3& observer, float facing, float offset) {
    const double radians = (facing + offset) * std::numbers::pi / 180.0;
    return Vector3(observer.x + static_cast<float>(100.0 * std::sin(radians)),
                   observer.y - static_cast<float>(100.0 * std::cos(radians)), observer.z + 30.0f);
}

TEST(GameMasterRulesTest, RelativeFacing) {
    const Vector3 observer(50.0f, -20.0f, 0.0f);
    // Heading 0 faces -y and 90 faces +x.
    EXPECT_EQ(GetRelativeFacing(Vector3(50.0f, -120.0f, 0.0f), observer, 0.0f), 0);
    EXPECT_EQ(GetRelativeFacing(Vector3(150.0f, -20.0f, 0.0f), observer, 90.0f), 0);
    EXPECT_EQ(GetRelativeFacing(Vector3(50.0f, 80.0f, 0.0f), observer, 0.0f), 3);
    struct Case {
        float facing;
        float offset;
        int32_t expected;
    };
    for (const Case& c : {Case{0.0f, 89.0f, 0}, Case{0.0f, -89.0f, 0}, Case{30.0f, 149.0f, -1}, Case{30.0f, 150.0f, 3},
                          Case{30.0f, -150.0f, 3}, Case{200.0f, 180.0f, 3}, Case{-45.0f, 0.0f, 0}}) {
        const int32_t result = GetRelativeFacing(PointAt(observer, c.facing, c.offset), observer, c.facing);
        if (c.expected >= 0) {
            EXPECT_EQ(result, c.expected) << c.facing << " " << c.offset;
        } else {
            EXPECT_TRUE(result == 1 || result == 2) << c.facing << " " << c.offset;
        }
    }
    // At exactly 90 degrees a target is at a side, and the two sides differ.
    for (float facing : {0.0f, 90.0f, 33.0f}) {
        const int32_t right = GetRelativeFacing(PointAt(observer, facing, 90.0f), observer, facing);
        const int32_t left = GetRelativeFacing(PointAt(observer, facing, -90.0f), observer, facing);
        EXPECT_TRUE(right == 1 || right == 2) << facing;
        EXPECT_TRUE(left == 1 || left == 2) << facing;
        EXPECT_NE(right, left) << facing;
    }
    // A target on the observer's own spot counts as in front.
    EXPECT_EQ(GetRelativeFacing(observer, observer, 120.0f), 0);
}

TEST(GameMasterRulesTest, ImmunityPairs) {
    constexpr uint64_t HIGH = uint64_t{1} << 32;
    struct Case {
        uint32_t quality;
        uint64_t descriptor;
        bool immune;
    };
    const Case cases[] = {
        {0x0001, 0x020 * HIGH, true},  {0x0002, 0x040 * HIGH, true},  {0x0004, 0x100 * HIGH, true},
        {0x0010, 0x40000000, true},    {0x0020, 0x001 * HIGH, true},  {0x0040, 0x200 * HIGH, true},
        {0x0080, 0x400 * HIGH, true},  {0x0200, 0x80000000, true},    {0x0400, 0x800 * HIGH, true},
        {0x2000, 0x400, true},         {0x4000, 0x080 * HIGH, true},  {0x8000, 0x8000, true},
        // Bits that pair with nothing, and pairs crossed.
        {0x0008, ~uint64_t{0}, false}, {0x0100, ~uint64_t{0}, false}, {0x1000, ~uint64_t{0}, false},
        {0x0001, 0x020, false},        {0x8000, 0x8000 * HIGH, false}, {0xFFFF, 0, false},
        {0, ~uint64_t{0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsImmuneToDescriptor(c.quality, c.descriptor), c.immune) << std::hex << c.quality << " " << c.descriptor;
    }
}

TEST(GameMasterRulesTest, MonsterImmunity) {
    sMonsterRecord poisonProof;
    poisonProof.qualityMask = 0x0200;
    InstallMonsterTables({sMonsterRecord(), poisonProof}, {{}, {}}, {});
    const uint64_t poison = 0x80000000;
    CMonster monster;
    monster.thingType = THING_TYPE_MONSTER;
    monster.recordIndex = 1;
    // Nothing is being resolved against it: all ones shares every bit.
    EXPECT_TRUE(IsMonsterImmune(&monster));
    monster.opponentTypeMask = poison;
    EXPECT_TRUE(IsMonsterImmune(&monster));
    monster.opponentTypeMask = 0x8000;
    EXPECT_FALSE(IsMonsterImmune(&monster));
    // Only monsters are immune this way.
    monster.opponentTypeMask = poison;
    monster.thingType = THING_TYPE_CREATURE;
    EXPECT_FALSE(IsMonsterImmune(&monster));
    monster.thingType = THING_TYPE_MONSTER;
    monster.recordIndex = 0;
    EXPECT_FALSE(IsMonsterImmune(&monster));
    monster.recordIndex = 7;
    EXPECT_FALSE(IsMonsterImmune(&monster));
    CBrelActor stranger;
    stranger.thingType = THING_TYPE_MONSTER;
    EXPECT_FALSE(IsMonsterImmune(&stranger));
    EXPECT_FALSE(IsMonsterImmune(nullptr));
    ReleaseMonsterTables();
}

TEST(GameMasterRulesTest, SpellRangeTests) {
    // Arcane 57: range 0x08, 60 feet at level 7, so 720 units.
    const Vector3 caster(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(IsDistanceInSpellRange(caster, Vector3(720.0f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsDistanceInSpellRange(caster, Vector3(720.5f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 57, 7));
    EXPECT_TRUE(IsDistanceInSpellRange(caster, Vector3(0.0f, 432.0f, 576.0f), CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsDistanceInSpellRange(caster, Vector3(1.0f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 99, 7));
    // A thing's radius lengthens the reach to a point.
    testsupport::GameStateScope scope;
    CWorld world;
    scope.state.world = &world;
    auto thing = std::make_unique<cRenderedThing>();
    thing->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    thing->modelRadius = 20.0f;
    cRenderedThing* added = thing.get();
    ASSERT_TRUE(world.GetActorList().Add(std::move(thing)));
    const int32_t id = static_cast<int32_t>(added->id);
    EXPECT_TRUE(IsPointInSpellRange(Vector3(740.0f, 0.0f, 0.0f), id, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsPointInSpellRange(Vector3(740.5f, 0.0f, 0.0f), id, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsPointInSpellRange(Vector3(0.0f, 0.0f, 0.0f), id + 1, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_TRUE(IsPointInSpellRangeOf(Vector3(740.0f, 0.0f, 0.0f), caster, 20.0f, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsPointInSpellRangeOf(Vector3(740.5f, 0.0f, 0.0f), caster, 20.0f, CASTER_KIND_ARCANE, 57, 7));
}

}  // namespace
