// The information bubbles of monsters and treasure piles on a headless
// interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CTreasure.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "tests/support/ItemTableScope.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceMenu.h"

namespace {

class InfoBubbleTest : public uitest::InterfaceTest {
protected:
    // The base set-up runs first and the tables are released before the base tear-down, so the
    // installed rows live inside the life of the interface.
    void SetUp() override {
        InterfaceTest::SetUp();
        for (const char* picture : {"Data/Interface/Bubred1.bmp", "Data/Interface/Bubred2.bmp",
                                    "Data/Interface/Bubgreen1.bmp", "Data/Interface/Bubgreen2.bmp"}) {
            WritePicture(picture, 120, 8, 0x204020);
        }
        sMonsterRecord wolf;
        wolf.hitDice = 2;
        wolf.hitDieSides = 8;
        InstallMonsterTables({wolf}, {{}}, {"wolf"});
        sTreasureRecord loot;
        // The only row has index 0 but label 3, so the pile test finds it by its label and not by
        // its position.
        loot.label = 3;
        loot.entries[0] = {0, 1, 1};
        InstallTreasureTable({loot});
    }
    void TearDown() override {
        ReleaseTreasureTable();
        ReleaseMonsterTables();
        InterfaceTest::TearDown();
    }
};

TEST_F(InfoBubbleTest, AMonsterShowsItsBubbleOnce) {
    CMonster wolf;
    wolf.thingType = THING_TYPE_MONSTER;
    wolf.InitFromDatabase(0, CMonster::MODE_GUARD, -1, {}, 9, 0);
    wolf.ShowInfoBubble();
    // Stops the test here, since the lines below use the menu behind this id.
    ASSERT_NE(wolf.bubbleId, -1);
    const int32_t bubble = wolf.bubbleId;
    ASSERT_NE(Menu(bubble), nullptr);
    EXPECT_TRUE(Menu(bubble)->IsVisible());
    EXPECT_EQ(MenuItems(bubble), wolf.GetInfoBubbleLines());
    EXPECT_EQ(wolf.bubbleLineCount, 3);
    // A second call while the bubble is open must keep the same id and not open another menu.
    wolf.ShowInfoBubble();
    EXPECT_EQ(wolf.bubbleId, bubble) << "one bubble at a time";
    wolf.HideInfoBubble();
    // Hiding undoes all three parts: the id returns to -1, the menu leaves the manager and the
    // stored lines are emptied.
    EXPECT_EQ(wolf.bubbleId, -1);
    EXPECT_EQ(Manager().GetObject(bubble), nullptr);
    EXPECT_TRUE(wolf.bubbleLines.empty());
}

TEST_F(InfoBubbleTest, APileListsItsContentsAtTheMouse) {
    sItemRecord blade = testsupport::MakeItemRecord(ITEM_KIND_MELEE);
    blade.genericName = 0;
    testsupport::ItemTableScope items({}, {blade}, {"blade"});
    CTreasure pile;
    pile.SetTreasureLabel(3);
    // The mouse has to be placed before ShowContents, because the bubble takes its target from the
    // mouse position at that time.
    MoveMouse(300, 200);
    pile.ShowContents();
    ASSERT_NE(pile.bubbleId, -1);
    EXPECT_EQ(MenuItems(pile.bubbleId), (std::vector<std::string>{"blade"}));
    EXPECT_EQ(Menu(pile.bubbleId)->GetTargetX(), 300);
    // Keeps the id, as the pile resets its own to -1 when it handles the choice.
    const int32_t bubble = pile.bubbleId;
    sGameMessage choice;
    choice.code = GAMEMESSAGE_MENU_CHOICE;
    choice.p1 = 0;
    // The choice goes straight to the pile, without a click on the menu.
    pile.HandleMessage(choice);
    EXPECT_EQ(pile.bubbleId, -1);
    EXPECT_EQ(Manager().GetObject(bubble), nullptr);
}

}  // namespace
