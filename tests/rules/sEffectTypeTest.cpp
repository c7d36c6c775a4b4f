#include "rules/sEffectType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(sEffectTypeTest, EveryTypeHasARowAndOnlyThose) {
    for (int32_t type = 0; type < EFFECT_TYPE_COUNT; ++type) EXPECT_NE(GetEffectType(type), nullptr) << type;
    EXPECT_EQ(GetEffectType(-1), nullptr);
    EXPECT_EQ(GetEffectType(84), nullptr);
}

TEST(sEffectTypeTest, SpotRows) {
    // Type 2 lasts one round less than its creator gives.
    const sEffectType& weakened = *GetEffectType(2);
    EXPECT_EQ(weakened.baseRounds, -1);
    EXPECT_EQ(weakened.period, 10);
    // Types 1 and 77 last three rounds more and end with combat.
    EXPECT_EQ(GetEffectType(1)->baseRounds, 3);
    EXPECT_EQ(GetEffectType(77)->baseRounds, 3);
    EXPECT_EQ(GetEffectType(77)->bonusValue[0], 6);
    EXPECT_EQ(GetEffectType(77)->combatEnd, 1);
    // Type 20: +2 armour class of type 3 and +2 to all saves of type 5, only
    // against creature-type bit 33; type 21 the same against bit 35.
    const sEffectType& ward = *GetEffectType(20);
    EXPECT_EQ(ward.opponentRestriction, 33u);
    EXPECT_EQ(ward.bonusKind[0], 12);
    EXPECT_EQ(ward.bonusValue[0], 2);
    EXPECT_EQ(ward.bonusType[0], 3);
    EXPECT_EQ(ward.bonusKind[1], 17);
    EXPECT_EQ(ward.bonusType[1], 5);
    EXPECT_EQ(GetEffectType(21)->opponentRestriction, 35u);
    // A parameter entry: kind from the creator, bonus type 2.
    EXPECT_EQ(GetEffectType(6)->bonusKind[0], -1);
    EXPECT_EQ(GetEffectType(6)->bonusType[0], 2);
    // Area effects and what they spread.
    EXPECT_EQ(GetEffectType(15)->category, EFFECT_CATEGORY_AREA);
    EXPECT_EQ(GetEffectType(15)->areaSpellEffect, 5);
    EXPECT_EQ(GetEffectType(73)->areaSpellEffect, 65);
    EXPECT_EQ(GetEffectType(73)->period, 10);
    EXPECT_EQ(GetEffectType(81)->period, 1000);
    EXPECT_EQ(GetEffectType(29)->endingSpellEffects[2], 48);
    EXPECT_EQ(GetEffectType(61)->bonusKind[2], 12);
    EXPECT_EQ(GetEffectType(61)->bonusType[2], 7);
    EXPECT_EQ(GetEffectType(35)->visual, 42);
    EXPECT_EQ(GetEffectType(83)->bonusValue[0], -1);
}

// The types among 0-83 that a new effect of newType ends.
std::vector<int32_t> EndedBy(int32_t newType) {
    std::vector<int32_t> ended;
    for (int32_t active = 0; active < EFFECT_TYPE_COUNT; ++active) {
        if (EffectTypeEndedBy(active, newType)) ended.push_back(active);
    }
    return ended;
}

TEST(sEffectTypeTest, ExclusionEndsTheActiveEffectsThatListTheNewType) {
    EXPECT_EQ(EndedBy(30), (std::vector<int32_t>{26, 27, 57, 64, 66, 68, 82}));
    // A new 47 ends every effect that lists 45 or 47; a new 45 those that
    // list 45.
    const std::vector<int32_t> by47 = EndedBy(47);
    const std::vector<int32_t> by45 = EndedBy(45);
    EXPECT_GT(by45.size(), 40u);
    for (int32_t type : by45) EXPECT_TRUE(EffectTypeEndedBy(type, 47)) << type;
    for (int32_t type : {15, 18, 29, 30, 38, 53, 75, 79}) {
        EXPECT_TRUE(EffectTypeEndedBy(type, 47)) << type;
        EXPECT_FALSE(EffectTypeEndedBy(type, 45)) << type;
    }
    EXPECT_EQ(by47.size(), by45.size() + 8);
    EXPECT_TRUE(EndedBy(-1).empty());
}

TEST(sEffectTypeTest, ANewEffectIsRefusedWhileAnExcludedOneIsActive) {
    // 26 lists 30 and 45; 72 lists 32.
    EXPECT_TRUE(EffectTypeRefuses(26, 30));
    EXPECT_TRUE(EffectTypeRefuses(26, 45));
    EXPECT_FALSE(EffectTypeRefuses(26, 47));
    EXPECT_TRUE(EffectTypeRefuses(72, 32));
    EXPECT_FALSE(EffectTypeRefuses(32, 72));
    EXPECT_FALSE(EffectTypeRefuses(0, -1));
    EXPECT_FALSE(EffectTypeRefuses(84, 45));
}

TEST(sEffectTypeTest, SpellEffectsThatEndAnEffect) {
    EXPECT_TRUE(EffectTypeEndedBySpellEffect(8, 12));
    EXPECT_TRUE(EffectTypeEndedBySpellEffect(8, 97));
    EXPECT_FALSE(EffectTypeEndedBySpellEffect(8, 11));
    EXPECT_TRUE(EffectTypeEndedBySpellEffect(76, 75));
    // A row without ending spell effects is ended by none of them.
    EXPECT_FALSE(EffectTypeEndedBySpellEffect(0, -1));
    EXPECT_FALSE(EffectTypeEndedBySpellEffect(1, 97));
}

}  // namespace
