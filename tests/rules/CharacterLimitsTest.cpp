// The limits of a character another machine sends: what creation and the
// levels of its experience can make of it.
#include "rules/CharacterLimits.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"

namespace {

// A second-level fighter of the first race (no adjustments) with
// Constitution 14: at most 2 x 10 + 2 x 2 hit points.
void MakeSoundFighter(CPlayerCharacter& character) {
    character.race = 0;
    character.classCount = 1;
    character.classOrder[0] = 0;
    character.classLevel[0] = 2;
    // Gives exactly 2 levels, so a third one is already refused.
    character.experience = 1000;
    character.abilityScore = {16, 12, 14, 10, 11, 9};
    character.maxHitPoints = 24;
    character.hitPoints = 24;
    // Two bits are two feats, of the four this character may have.
    character.featBits = 0x3;
    // The highest rank allowed here; the case with rank 6 fails by one.
    character.skillRank[0] = 5;
    character.unspentSkillPoints = 4;
}

// Each case changes a sound fighter in one respect and names the exact text of the breach, so the
// wording and the order of the checks are part of what is tested.
TEST(CharacterLimitsTest, EveryLimitRefusesWhatCreationAndLevelsCannotGive) {
    struct Case {
        const char* what;
        std::function<void(CPlayerCharacter&)> change;
        const char* breach;  // null: kept
    };
    // Some changes break two limits, and the text shows which is reported: with all feat bits set
    // it is the unknown bits, not the number of feats, and with most hit points of 0 it is that
    // bound, not the 24 hit points above it.
    const Case cases[] = {
        {"a sound fighter", [](CPlayerCharacter&) {}, nullptr},
        {"the hit points of the hardy feat",
         [](CPlayerCharacter& c) {
             // A third feat, still within four, that raises the most from 24 hit points to at
             // least 27.
             c.featBits |= 0x8000;
             c.maxHitPoints = 27;
         },
         nullptr},
        {"an ability raised at the fourth level",
         [](CPlayerCharacter& c) {
             // The fourth level allows a score of 19 where the second stops at 18. The experience
             // rises too, or the level check would refuse the character.
             c.classLevel[0] = 4;
             c.experience = 6000;
             c.abilityScore[0] = 19;
         },
         nullptr},
        {"ability 255", [](CPlayerCharacter& c) { c.abilityScore[0] = 255; }, "ability 0 is 255, it may be 3 to 18"},
        {"ability 19 at the second level", [](CPlayerCharacter& c) { c.abilityScore[1] = 19; },
         "ability 1 is 19, it may be 3 to 18"},
        {"ability 2", [](CPlayerCharacter& c) { c.abilityScore[5] = 2; }, "ability 5 is 2, it may be 3 to 18"},
        {"the race's adjustment counts",
         [](CPlayerCharacter& c) {
             // Race 1 moves the range of ability 2 from 3 to 18 up to 5 to 20, so 21 is one too
             // many.
             c.race = 1;
             c.abilityScore[2] = 21;
         },
         "ability 2 is 21, it may be 5 to 20"},
        {"class level 100",
         [](CPlayerCharacter& c) { c.classLevel[0] = 100; }, "it has 100 levels, its experience of 1000 gives 2"},
        {"levels beyond the experience",
         [](CPlayerCharacter& c) { c.classLevel[0] = 3; }, "it has 3 levels, its experience of 1000 gives 2"},
        {"experience 0xFFFFFFFF", [](CPlayerCharacter& c) { c.experience = 0xFFFFFFFFu; },
         "experience is 4294967295, the most is 496000"},
        {"no class", [](CPlayerCharacter& c) { c.classCount = 0; }, "it has 0 classes"},
        {"a class of no level",
         [](CPlayerCharacter& c) {
             // Class 3 joins the order while its classLevel stays unset, so it counts as level 0.
             c.classCount = 2;
             c.classOrder[1] = 3;
         },
         "class 3 has level 0"},
        {"a class beyond the table",
         [](CPlayerCharacter& c) {
             // An index outside the table gets its own text instead of passing for a class without
             // levels.
             c.classCount = 2;
             c.classOrder[1] = 50;
         },
         "class 50 is no class"},
        {"hit points INT_MAX",
         [](CPlayerCharacter& c) {
             // Both values rise together, so the hit points do not exceed their most and it is the
             // bound of the rules that refuses.
             c.maxHitPoints = INT_MAX;
             c.hitPoints = INT_MAX;
         },
         "its most hit points are 2147483647, the rules give 1 to 24"},
        {"more hit points than the most", [](CPlayerCharacter& c) { c.hitPoints = 25; }, "it has 25 hit points of 24"},
        {"no most hit points", [](CPlayerCharacter& c) { c.maxHitPoints = 0; },
         "its most hit points are 0, the rules give 1 to 24"},
        {"65,535 skill points", [](CPlayerCharacter& c) { c.unspentSkillPoints = 65535; },
         "it has 65535 skill points to spend, the most is 15"},
        {"a rank beyond the level's", [](CPlayerCharacter& c) { c.skillRank[4] = 6; },
         "skill 4 has rank 6, the most is 5"},
        {"every feat bit", [](CPlayerCharacter& c) { c.featBits = 0xFFFFFFFFu; }, "feat bits fffc0000 are no feats"},
        {"every known feat", [](CPlayerCharacter& c) { c.featBits = 0x3FFFF; }, "it has 18 feats, the most is 4"},
        {"a race beyond the table", [](CPlayerCharacter& c) { c.race = RACE_COUNT; }, "race 6 is no race"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new character for each case keeps one change from leaking into the next.
        CPlayerCharacter character;
        MakeSoundFighter(character);
        c.change(character);
        std::string breach;
        EXPECT_EQ(KeepsCharacterLimits(character, breach), c.breach == nullptr) << breach;
        if (c.breach != nullptr) {
            EXPECT_EQ(breach, c.breach);
        }
    }
}

TEST(CharacterLimitsTest, ACharacterCarriesAtMostItsShareOfItems) {
    CPlayerCharacter character;
    MakeSoundFighter(character);
    // Points at the empty link at the end of the list, so each new entry is hung on without
    // walking the list again.
    std::unique_ptr<sInventory>* tail = &character.inventory;
    for (size_t n = 0; n < MAX_CARRIED_ITEMS; ++n) {
        *tail = std::make_unique<sInventory>();
        tail = &(*tail)->next;
    }
    std::string breach;
    // Exactly 800 entries are still allowed. They hold no item, so it is the entries of the list
    // that are counted.
    EXPECT_TRUE(KeepsCharacterLimits(character, breach)) << breach;
    *tail = std::make_unique<sInventory>();
    // The loop left tail at the last empty link, so one more entry makes 801, the smallest number
    // that is refused.
    EXPECT_FALSE(KeepsCharacterLimits(character, breach));
    EXPECT_EQ(breach, "it carries 801 items, the most is 800");
}

}  // namespace
