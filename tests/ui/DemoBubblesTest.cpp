// The demo folder's pop-up menu and bubble caps: each pair opens a menu as
// wide as its caps with its body drawn, so a member's action menu, an item's
// or a pile's menu and a creature's bubble show in the demo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"
#include "tools/forge/demo/DemoWindows.h"
#include "ui/cInterfaceMenu.h"

namespace {

class DemoBubblesTest : public uitest::InterfaceTest {};

TEST_F(DemoBubblesTest, EachPairOfTheDemosBubbleCapsOpensAMenu) {
    ASSERT_TRUE(forge::WriteDemoWindows("."));
    const std::vector<const char*> items = {"Detail", "Equipment", "Arcane spells"};
    const char* title[] = {"Lys"};
    for (const char* stem : {"Bubblue", "Bubgreen", "Bubred"}) {
        const std::string top = std::string("./Data/Interface/") + stem + "1.bmp";
        const std::string bottom = std::string("./Data/Interface/") + stem + "2.bmp";
        const int32_t id = Manager().AddMenu(6, top.c_str(), bottom.c_str(), items.data(),
                                             static_cast<int32_t>(items.size()), 300, 200, 3, 300, 200, 200, 0, 0, 800,
                                             600, GAMEMESSAGE_MENU_CHOICE, ADDRESS_THING, 1, 1, title, 1);
        ASSERT_NE(id, -1) << stem;
        const cInterfaceMenu* menu = Menu(id);
        ASSERT_NE(menu, nullptr) << stem;
        EXPECT_GT(menu->GetWidth(), cInterfaceMenu::ITEM_FIT_WIDTH) << stem;
        EXPECT_GT(menu->GetHeight(), 0) << stem;
        FillScreen(0);
        Show(id);
        Frame(250);
        Manager().Draw();
        // The body behind the lines shows the caps' face.
        const int32_t middle = menu->GetY() + menu->GetHeight() / 2;
        EXPECT_NE(Pixel(menu->GetX() + menu->GetWidth() - 8, middle), 0) << stem;
        Manager().RemoveObject(id);
    }
}

}  // namespace
