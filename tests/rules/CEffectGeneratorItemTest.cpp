/*
 * Exercises an item that casts a spell or plays a visual effect when its state changes or its
 * timer runs out. Tests set the spell, charge time, charges and activeStateOffset, then trigger
 * the generator through Activate, Deactivate, TickEffects or TakeDamage. A firing shows up as a
 * queued message, addressed to the game master for spells and to the generator itself for visual
 * effects.
 */
#include "rules/CEffectGeneratorItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"

namespace {

constexpr int32_t FOUNTAIN = 124;
// Powers 1 (at a creature) and 2 (at a point).
constexpr uint16_t CREATURE_POWER = 1;
constexpr uint16_t POINT_POWER = 2;

class CEffectGeneratorItemTest : public testing::Test {
protected:
    // activeStateOffset picks the change that fires the generator: in these tests 2 goes with
    // activation, 5 with deactivation and 1 with breaking. Charges of -1 mean unlimited.
    CEffectGeneratorItem* PlaceGenerator(uint8_t activeStateOffset, uint16_t chargeTime, int8_t charges,
                                         uint8_t automatic = 0, uint16_t spell = CREATURE_POWER) {
        auto generator = std::make_unique<CEffectGeneratorItem>();
        generator->spellList = 2;
        generator->spellIndex = spell;
        generator->casterLevel = 7;
        generator->chargeTime = chargeTime;
        generator->charges = charges;
        generator->automatic = automatic;
        generator->activeStateOffset = activeStateOffset;
        generator->breakable = 0;
        generator->state = cItem::STATE_INACTIVE;
        return world_.Place(std::move(generator), FOUNTAIN, Vector3(0, 0, 0));
    }
    // The casts the generator asked the game master for.
    std::vector<sGameMessage> Casts() { return world_.Take(ADDRESS_GAME_MASTER, 0); }
    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

    testsupport::ItemWorld world_;
};

TEST_F(CEffectGeneratorItemTest, ReadinessFollowsTimerChargesAndState) {
    struct Case {
        const char* name;
        uint16_t chargeTime;
        float elapsedSinceFiring;
        int8_t charges;
        uint8_t state;
        bool ready;
    };
    // Charge time counts in steps of 2500 timer units: 2 * 2500 = 5000, so 5000 is ready and 4999
    // is not. Time alone is not enough; charges must not be 0 and the state must match the offset.
    const Case cases[] = {
        {"charge time 0 is ready at once", 0, 0.0f, -1, cItem::STATE_ACTIVE, true},
        {"2.5 units of charge time", 2, 5000.0f, -1, cItem::STATE_ACTIVE, true},
        {"just short", 2, 4999.0f, -1, cItem::STATE_ACTIVE, false},
        {"no charges left", 0, 0.0f, 0, cItem::STATE_ACTIVE, false},
        {"the wrong state", 0, 0.0f, 3, cItem::STATE_INACTIVE, false},
    };
    for (const Case& c : cases) {
        CEffectGeneratorItem generator;
        generator.chargeTime = c.chargeTime;
        generator.timer = c.elapsedSinceFiring;
        generator.charges = c.charges;
        generator.activeStateOffset = 2;
        generator.state = c.state;
        EXPECT_EQ(generator.IsReady(), c.ready) << c.name;
    }
}

TEST_F(CEffectGeneratorItemTest, AUsedGeneratorFiresAtItsUserAndCountsItsCharges) {
    // With one charge the count goes from 1 to 0 on the first use, and the second use finds
    // nothing to spend.
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, 1);
    EXPECT_EQ(generator->GetMenuCount(), 1);
    EXPECT_EQ(generator->GetMenuEntry(0), "T990");
    generator->interactingActor = 33;
    generator->Activate();
    std::vector<sGameMessage> casts = Casts();
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].code, GAMEMESSAGE_ACTION);
    EXPECT_EQ(casts[0].senderId, IdOf(generator));
    // For a spell p1 is 6; p3 is 4 for a creature target, and p4 holds the target's id, here the
    // user 33.
    EXPECT_EQ((std::vector<int32_t>{casts[0].p1, casts[0].p2, casts[0].p3, casts[0].p4}),
              (std::vector<int32_t>{6, CREATURE_POWER, 4, 33}));
    EXPECT_EQ(generator->charges, 0);
    EXPECT_FLOAT_EQ(generator->timer, 0.0f);
    // The generator counts as inactive again at once, and is spent.
    EXPECT_EQ(generator->state, cItem::STATE_INACTIVE);
    generator->Activate();
    EXPECT_TRUE(Casts().empty());
}

TEST_F(CEffectGeneratorItemTest, UnlimitedChargesNeverRunOut) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, -1);
    // Charge time 0 lets each use fire without a tick in between, and -1 is left as it is rather
    // than counted down.
    for (int use = 0; use < 3; ++use) generator->Activate();
    EXPECT_EQ(Casts().size(), 3u);
    EXPECT_EQ(generator->charges, -1);
}

TEST_F(CEffectGeneratorItemTest, ASpellAimedAtAPointFallsBeforeTheGenerator) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, -1, 0, POINT_POWER);
    generator->Activate();
    const std::vector<sGameMessage> casts = Casts();
    ASSERT_EQ(casts.size(), 1u);
    Vector3 forward;
    generator->GetForwardVector(forward);
    // A point target changes p3 to 8 and turns p4 and p5 into coordinates 50 units along the
    // forward vector, cut to whole numbers. The generator stands at the origin, so the offset
    // alone is the point.
    EXPECT_EQ(casts[0].p3, 8);
    EXPECT_EQ(casts[0].p4, static_cast<int32_t>(forward.x * 50.0f));
    EXPECT_EQ(casts[0].p5, static_cast<int32_t>(forward.y * 50.0f));
}

TEST_F(CEffectGeneratorItemTest, AGeneratorWithoutATargetCastsAtItself) {
    // No interactingActor is set, so the cast falls back to the generator's own id. It was placed
    // inactive, yet Deactivate still fires it.
    CEffectGeneratorItem* generator = PlaceGenerator(5, 0, -1);
    generator->Deactivate();
    const std::vector<sGameMessage> casts = Casts();
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].p4, IdOf(generator));
}

TEST_F(CEffectGeneratorItemTest, AVisualEffectIsAskedOfTheGeneratorItself) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, -1);
    generator->spellList = CEffectGeneratorItem::LIST_VISUAL_EFFECT;
    generator->spellIndex = 215;
    generator->Activate();
    const std::vector<sGameMessage> own = world_.Take(ADDRESS_THING, IdOf(generator));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].code, GAMEMESSAGE_ACTION);
    // A visual effect has p1 7 where a spell has 6, and p2 carries spellIndex.
    EXPECT_EQ(own[0].p1, 7);
    EXPECT_EQ(own[0].p2, 215);
    EXPECT_TRUE(Casts().empty());
}

TEST_F(CEffectGeneratorItemTest, AnAutomaticGeneratorFiresOnItsTimerOnly) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 1, -1, 1);
    EXPECT_EQ(generator->GetMenuCount(), 0);
    // Placing it primes the timer at 10000, well past the 2500 that charge time 1 needs, so the
    // first tick fires.
    EXPECT_FLOAT_EQ(generator->timer, 10000.0f);
    generator->Activate();
    EXPECT_TRUE(Casts().empty());
    // Not set back to inactive: it stays active and fires on its timer.
    EXPECT_EQ(generator->state, cItem::STATE_ACTIVE);
    generator->TickEffects(16.0f, false);
    EXPECT_EQ(Casts().size(), 1u);
    // Firing put the timer back to 0 with nothing carried over: 2499 is one short, and the next
    // 1.0 makes 2500.
    generator->TickEffects(2499.0f, false);
    EXPECT_TRUE(Casts().empty());
    generator->TickEffects(1.0f, false);
    EXPECT_EQ(Casts().size(), 1u);
}

TEST_F(CEffectGeneratorItemTest, AGeneratorThatFiresOnBreakOffersOnlyTheBreak) {
    // Built by hand because PlaceGenerator clears breakable, which has to stay set for the break
    // entry.
    auto made = std::make_unique<CEffectGeneratorItem>();
    made->spellList = 2;
    made->spellIndex = CREATURE_POWER;
    made->activeStateOffset = 1;
    made->SetMaxHitPoints(5);
    made->SetHitPoints(5);
    CEffectGeneratorItem* generator = world_.Place(std::move(made), FOUNTAIN);
    EXPECT_EQ(generator->GetMenuCount(), 1);
    EXPECT_EQ(generator->GetMenuEntry(0), "T8");
    generator->interactingActor = 12;
    generator->Activate();
    EXPECT_TRUE(Casts().empty());
    // It remembers who used it last.
    generator->TakeDamage(0, 5, -1, 0);
    const std::vector<sGameMessage> casts = Casts();
    ASSERT_EQ(casts.size(), 1u);
    // Damage of 5 uses up all 5 hit points, and the break casts at actor 12 from the earlier use,
    // an id the damage call does not contain.
    EXPECT_EQ(casts[0].p4, 12);
}

TEST_F(CEffectGeneratorItemTest, ItCastsAtItsOwnLevelAndGlowsBlue) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, -1);
    EXPECT_EQ(generator->GetCharacterLevel(), 7);
    EXPECT_EQ(generator->GetClassLevel(8), 7);
    EXPECT_EQ(generator->GetClassLevel(3), 0);
    generator->SetHighlight(0, true);
    EXPECT_FLOAT_EQ(generator->tint.b, 1.0f);
    EXPECT_FLOAT_EQ(generator->tint.r, 0.0f);
    generator->SetHighlight(0, false);
    EXPECT_FLOAT_EQ(generator->tint.r, 1.0f);
}

TEST_F(CEffectGeneratorItemTest, AnEmptyStoryGeneratorSaysSo) {
    CEffectGeneratorItem* generator = PlaceGenerator(2, 0, 0);
    generator->SetUniqueId("eadsword");
    generator->CheckActivation();
    const std::vector<sGameMessage> told = world_.Take(ADDRESS_GAME, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].p1, 953);
    // Charges are still 0, so the silence comes from the id alone: the match is case-sensitive.
    generator->SetUniqueId("EADSWORD");
    generator->CheckActivation();
    EXPECT_TRUE(world_.Take(ADDRESS_GAME, 0).empty());
}

}  // namespace
