/*
 * Checks the rules that decide whether a monster is immune to what is being resolved against it
 * and whether a spell can reach a target. The immunity cases start from bare bit masks and then
 * move to a monster, whose mask comes from the installed record its recordIndex selects. The range
 * cases start from plain positions and then let the rule find the caster by id, which needs a
 * world in the game state.
 */
#include "gamemaster/GameMasterRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "tests/support/GameStateScope.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

TEST(GameMasterRulesTest, ImmunityPairs) {
    // Moves a pattern into the upper half of the 64-bit descriptor, so 0x020 * HIGH is bit 37. The
    // pairs use both halves, and a low bit where a high one belongs must not match.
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
    // Row 0 has no immunity and row 1 carries 0x0200, which pairs with the poison bit. The index 7
    // used further down lies past these two rows and must give false.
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
    // The type number alone is not enough: this actor says it is a monster but is no CMonster, so
    // it has no record to ask.
    CBrelActor stranger;
    stranger.thingType = THING_TYPE_MONSTER;
    EXPECT_FALSE(IsMonsterImmune(&stranger));
    EXPECT_FALSE(IsMonsterImmune(nullptr));
    // The installed tables outlive the test body, so they are released by hand.
    ReleaseMonsterTables();
}

TEST(GameMasterRulesTest, SpellRangeTests) {
    // Arcane 57: range 0x08, 60 feet at level 7, so 720 units.
    const Vector3 caster(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(IsDistanceInSpellRange(caster, Vector3(720.0f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsDistanceInSpellRange(caster, Vector3(720.5f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 57, 7));
    // 432 squared plus 576 squared is 720 squared, so this point lies exactly on the limit and
    // shows that height counts.
    EXPECT_TRUE(IsDistanceInSpellRange(caster, Vector3(0.0f, 432.0f, 576.0f), CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsDistanceInSpellRange(caster, Vector3(1.0f, 0.0f, 0.0f), CASTER_KIND_ARCANE, 99, 7));
    // A thing's radius lengthens the reach to a point.
    testsupport::GameStateScope scope;
    CWorld world;
    // The rule below gets only an id, so it has to find the world through the game state.
    scope.state.world = &world;
    auto thing = std::make_unique<cRenderedThing>();
    thing->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    thing->modelRadius = 20.0f;
    // The list takes ownership in the next step, so a plain pointer is kept for reading the id.
    cRenderedThing* added = thing.get();
    ASSERT_TRUE(world.GetActorList().Add(std::move(thing)));
    const int32_t id = static_cast<int32_t>(added->id);
    EXPECT_TRUE(IsPointInSpellRange(Vector3(740.0f, 0.0f, 0.0f), id, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsPointInSpellRange(Vector3(740.5f, 0.0f, 0.0f), id, CASTER_KIND_ARCANE, 57, 7));
    // No thing has this id, so even a distance of zero is out of range.
    EXPECT_FALSE(IsPointInSpellRange(Vector3(0.0f, 0.0f, 0.0f), id + 1, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_TRUE(IsPointInSpellRangeOf(Vector3(740.0f, 0.0f, 0.0f), caster, 20.0f, CASTER_KIND_ARCANE, 57, 7));
    EXPECT_FALSE(IsPointInSpellRangeOf(Vector3(740.5f, 0.0f, 0.0f), caster, 20.0f, CASTER_KIND_ARCANE, 57, 7));
}

}  // namespace
