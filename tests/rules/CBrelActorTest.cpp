#include "rules/CBrelActor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/sEffectType.h"

namespace {

void GiveEffects(CBrelActor& actor, std::initializer_list<int16_t> types) {
    size_t slot = 0;
    for (int16_t type : types) actor.gameEffects[slot++] = std::make_unique<CGameEffect>(type);
}

TEST(CBrelActorTest, EffectQueriesFollowTheEffectTypeTable) {
    struct Case {
        std::initializer_list<int16_t> effects;
        int32_t askedType;
        bool hasType;
        bool changedSides;
        bool disabled;
    };
    const Case cases[] = {
        {{}, 26, false, false, false},
        // Type 26 leaves its holder helpless (category 2); it does not
        // change sides itself.
        {{26}, 26, true, false, true},
        // Types 51 and 53 change sides.
        {{51}, 26, false, true, false},
        {{5, 53}, 53, true, true, false},
        // Types 3, 16 and 40 (categories 3, 3 and 4) disable as well.
        {{45, 40}, 40, true, false, true},
        {{3}, 0x103, true, false, true},  // only the low byte of the type counts
        // An ended effect (type -1) and a type outside the table count for
        // nothing.
        {{-1, 200}, 0xFF, false, false, false},
    };
    for (const Case& c : cases) {
        CBrelActor actor;
        GiveEffects(actor, c.effects);
        EXPECT_EQ(actor.HasGameEffect(c.askedType), c.hasType) << c.askedType;
        EXPECT_EQ(actor.HasEffectOfCategory(EFFECT_CATEGORY_CHANGED_SIDES), c.changedSides) << c.askedType;
        EXPECT_EQ(actor.IsDisabled(), c.disabled) << c.askedType;
    }
}

TEST(CBrelActorTest, EffectTypeTableRowsAndBounds) {
    ASSERT_NE(GetEffectType(0), nullptr);
    EXPECT_EQ(GetEffectType(0)->category, EFFECT_CATEGORY_DYING);
    EXPECT_EQ(GetEffectType(15)->name, -1);
    EXPECT_EQ(GetEffectType(26)->name, 902);
    EXPECT_EQ(GetEffectType(45)->category, EFFECT_CATEGORY_NONE);
    EXPECT_EQ(GetEffectType(83)->category, 31);
    EXPECT_EQ(GetEffectType(84), nullptr);
    EXPECT_EQ(GetEffectType(-1), nullptr);
}

TEST(CBrelActorTest, InventoryKeepsItemsInTheOrderAdded) {
    CBrelActor actor;
    CEquipment sword;
    CEquipment shield;
    EXPECT_FALSE(actor.AddToInventory(nullptr));
    EXPECT_TRUE(actor.AddToInventory(&sword));
    EXPECT_TRUE(actor.AddToInventory(&shield));
    ASSERT_NE(actor.inventory, nullptr);
    EXPECT_EQ(actor.inventory->item, &sword);
    ASSERT_NE(actor.inventory->next, nullptr);
    EXPECT_EQ(actor.inventory->next->item, &shield);
    EXPECT_EQ(actor.inventory->next->next, nullptr);
    EXPECT_EQ(sword.thingType, 6);
    actor.tempHitPoints = 3;
    actor.hitPoints = -2;
    EXPECT_EQ(actor.GetHitPoints(), 1);
}

}  // namespace
