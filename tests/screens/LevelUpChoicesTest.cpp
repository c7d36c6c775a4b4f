// The level-up's choices that stand alone: the spell levels the new-spells
// step asks for at each class level, the pop-up that can always be left,
// and the multiclass warning of the class pop-up.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/CClassPopInterface.h"
#include "screens/frontend/CNewSpellsInterface.h"
#include "screens/frontend/CSpellsPopInterface.h"

namespace {

class LevelUpChoicesTest : public testing::Test {
protected:
    void SetUp() override { SetMessageManager(&queue); }
    void TearDown() override { SetMessageManager(nullptr); }

    // Runs the step for the class level, accepting each pop-up with its
    // first candidates; the spell levels asked for, and the spells the step
    // reported.
    std::vector<int32_t> Run(CPlayerCharacter& pc, int32_t classLevel, std::vector<int32_t>& reported) {
        CNewSpellsInterface step;
        std::vector<int32_t> levels;
        if (!step.Start(&pc, classLevel)) return levels;
        for (int guard = 0; guard < 10 && step.IsActive(); ++guard) {
            CSpellsPopInterface* list = step.GetPopup();
            if (list == nullptr || !list->IsActive()) break;
            levels.push_back(list->spellLevel);
            int32_t values[6] = {-1, -1, -1, -1, -1, -1};
            for (int32_t k = 0; k < list->requiredCount && k < 6; ++k) values[k] = list->lines[static_cast<size_t>(k)].spell;
            queue.PostMessage(ADDRESS_LEVEL_UP, CSpellsPopInterface::ADDRESS_ID, ADDRESS_LEVEL_UP,
                              CNewSpellsInterface::ADDRESS_ID, GAMEMESSAGE_ACCEPT, values[0], values[1], values[2],
                              values[3], values[4], values[5], 0, false, 0, 0, 0, 0, -1);
            step.Update();
            sGameMessage result;
            if (queue.GetMessage(result, ADDRESS_LEVEL_UP, -1) != GAMEMESSAGE_NONE) {
                for (int32_t v : {result.p1, result.p2, result.p3, result.p4, result.p5, result.p6}) {
                    if (v != -1) reported.push_back(v);
                }
                break;
            }
        }
        return levels;
    }
    cMessageManager queue;
};

TEST_F(LevelUpChoicesTest, EachClassLevelAsksForTheSpellLevelsThatGrew) {
    const struct {
        int32_t classLevel;
        std::vector<int32_t> levels;
        size_t spells;
    } cases[] = {{1, {1}, 2}, {2, {}, 0}, {3, {1}, 1}, {7, {1, 2, 3}, 3}, {11, {2, 3, 4, 5}, 4}};
    for (const auto& c : cases) {
        CPlayerCharacter pc;
        std::vector<int32_t> reported;
        EXPECT_EQ(Run(pc, c.classLevel, reported), c.levels) << c.classLevel;
        EXPECT_EQ(reported.size(), c.spells) << c.classLevel;
    }
}

TEST_F(LevelUpChoicesTest, SpellsNeverOfferedOrKnownAreLeftOutAndTooFewCandidatesStillLetThePopUpClose) {
    CPlayerCharacter pc;
    // Level 1 runs from 5 to 15; 9 is never offered. Knowing all but 15
    // leaves one candidate for a growth of two.
    for (int32_t spell = 5; spell <= 14; ++spell) pc.AddUniqueId(spell);
    CSpellsPopInterface list;
    list.Activate(&pc, 1, 2);
    EXPECT_EQ(list.lineCount, 1);
    EXPECT_EQ(list.lines[0].spell, 15);
    EXPECT_EQ(list.requiredCount, 1);
    // Spell 9 is never listed even when unknown.
    CPlayerCharacter fresh;
    CSpellsPopInterface all;
    all.Activate(&fresh, 1, 2);
    EXPECT_EQ(all.lineCount, 10);
    for (int32_t k = 0; k < all.lineCount; ++k) EXPECT_NE(all.lines[static_cast<size_t>(k)].spell, 9);
}

TEST_F(LevelUpChoicesTest, TheMulticlassWarningFollowsTheFavouredClass) {
    // Race 0 favours any class: the highest class counts as favoured.
    CPlayerCharacter pc;
    pc.race = 0;
    ASSERT_EQ(GetRaceRecord(0)->favouredClass, ANY_CLASS);
    pc.classCount = 3;
    pc.classOrder[0] = 0;
    pc.classOrder[1] = 5;
    pc.classOrder[2] = 2;
    pc.classLevel[0] = 5;
    pc.classLevel[5] = 2;
    pc.classLevel[2] = 1;
    EXPECT_TRUE(BreaksMulticlassBalance(pc, 5));
    EXPECT_FALSE(BreaksMulticlassBalance(pc, 2));
    EXPECT_FALSE(BreaksMulticlassBalance(pc, 0));
    // A race that favours class 0: classes 0 (6) and 2 (4).
    CPlayerCharacter dwarf;
    dwarf.race = 1;
    ASSERT_EQ(GetRaceRecord(1)->favouredClass, 0);
    dwarf.classCount = 2;
    dwarf.classOrder[0] = 0;
    dwarf.classOrder[1] = 2;
    dwarf.classLevel[0] = 6;
    dwarf.classLevel[2] = 4;
    EXPECT_TRUE(BreaksMulticlassBalance(dwarf, 5));
    EXPECT_FALSE(BreaksMulticlassBalance(dwarf, 2));
    EXPECT_FALSE(BreaksMulticlassBalance(dwarf, 0));
}

}  // namespace
