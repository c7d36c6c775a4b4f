/*
 * Feeds lists of bonuses and penalties from effects and items into a fresh cBonusTally and
 * compares its total, one stacking rule per case. A Contribution describes one call, and its item
 * flag chooses between AddItem and AddEffect.
 */
#include "rules/cBonusTally.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Contribution {
    bool item;
    int32_t type;
    int32_t value;
    // Passed on for items alone; the branch for effects ignores it.
    bool armourOnTop;
};

constexpr Contribution Effect(int32_t type, int32_t value) { return {false, type, value, false}; }
constexpr Contribution Item(int32_t type, int32_t value, bool armourOnTop = false) {
    return {true, type, value, armourOnTop};
}

TEST(cBonusTallyTest, StackingRules) {
    struct Case {
        const char* name;
        std::vector<Contribution> contributions;
        int8_t total;
    };
    // Type 0 is untyped. Within a type the best bonus and the worst penalty both count: 4, -3 and
    // 1 give 4 - 3 = 1. Armour on top matters for type 2, where it is added to the best other
    // bonus, 4 + 2 = 6; a later one replaces an earlier one, so 5 is dropped and 1 + 3 = 4
    // remains. In the last case 200 - 256 = -56.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"typed bonuses: the best counts", {Effect(5, 2), Effect(5, 3)}, 3},
        {"untyped bonuses stack", {Effect(0, 2), Effect(0, 2)}, 4},
        {"typed effect penalties: the worst counts", {Effect(5, -1), Effect(5, -2)}, -2},
        {"untyped effect penalties stack", {Effect(0, -1), Effect(0, -2)}, -3},
        {"item penalties stack", {Item(5, -1), Item(5, -1)}, -2},
        {"an effect's worst penalty and an item's penalty add up", {Effect(5, -2), Effect(5, -1), Item(5, -1)}, -3},
        {"types apart add up", {Effect(5, 3), Effect(6, 2), Item(7, 1)}, 6},
        {"best bonus and worst penalty of a type add up", {Effect(3, 4), Effect(3, -3), Effect(3, 1)}, 1},
        {"typed items compete with effects", {Effect(2, 4), Item(2, 3)}, 4},
        {"armour on top of the best other armour bonus", {Effect(2, 4), Item(2, 2, true)}, 6},
        {"the last armour set aside replaces an earlier one", {Item(2, 5, true), Item(2, 1, true), Item(2, 3)}, 4},
        {"armour of another type competes as usual", {Item(3, 2, true), Item(3, 1)}, 2},
        {"types outside 0-13 count for nothing", {Effect(14, 5), Item(-1, 3)}, 0},
        {"the total wraps as a signed byte", {Effect(0, 100), Effect(0, 100)}, -56},
    };
    for (const Case& c : cases) {
        cBonusTally tally;
        for (const Contribution& part : c.contributions) {
            if (part.item) {
                tally.AddItem(part.type, part.value, part.armourOnTop);
            } else {
                tally.AddEffect(part.type, part.value);
            }
        }
        EXPECT_EQ(tally.Total(), c.total) << c.name;
    }
}

}  // namespace
