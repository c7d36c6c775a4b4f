#include "ui/cInterfaceMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "platform/gfx/Surface.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/CInterfaceMenuHorizontal.h"
#include "ui/cInterfaceDialogBox.h"

namespace {

namespace gfx = platform::gfx;

constexpr int32_t OWNER_ID = 42;
constexpr int32_t TOP_HEIGHT = 10;
constexpr int32_t BOTTOM_HEIGHT = 8;
constexpr int32_t LINE = 13;
// The colour of the top picture's last row, which fills the text blocks.
constexpr uint32_t FRAME_COLOUR = 0x404040;

class cInterfaceMenuTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        WritePicture("top.bmp", 160, TOP_HEIGHT, FRAME_COLOUR);
        WritePicture("bottom.bmp", 160, BOTTOM_HEIGHT, FRAME_COLOUR);
        std::vector<std::u16string> strings(1000);
        strings[968] = u"More";
        ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(strings)));
    }
    void TearDown() override {
        FreeStringTable();
        InterfaceTest::TearDown();
    }
    // A menu at the point, enabled, activated and shown, then unfolded.
    cInterfaceMenu& OpenMenu(const std::vector<const char*>& items, int32_t x = 100, int32_t y = 100) {
        const int32_t id = Manager().AddMenu(6, "top.bmp", "bottom.bmp", items.data(),
                                             static_cast<int32_t>(items.size()), x, y, 0, x, y, 0, 0, 0, 800, 600,
                                             GAMEMESSAGE_MENU_CHOICE, ADDRESS_THING, OWNER_ID, 1, nullptr, 0);
        EXPECT_NE(id, -1);
        cInterfaceMenu& menu = *dynamic_cast<cInterfaceMenu*>(Manager().GetObject(id));
        menu.ClearDisabledItems();
        Show(id);
        Frame(250);
        return menu;
    }
    cInterfaceMenu& AddChild(cInterfaceMenu& parent, int32_t item, const std::vector<const char*>& entries,
                             uint8_t horizontal = 0) {
        const int32_t id = Manager().AddChildMenu(parent.GetId(), item, 6, entries.data(),
                                                  static_cast<int32_t>(entries.size()), GAMEMESSAGE_MENU_CHOICE,
                                                  horizontal, nullptr, 0);
        EXPECT_NE(id, -1);
        cInterfaceMenu& child = *dynamic_cast<cInterfaceMenu*>(Manager().GetObject(id));
        child.ClearDisabledItems();
        Manager().SetObjectDestSurface(id, Manager().GetDestSurface());
        Manager().ActivateObject(id, Manager().GetDrawSystem());
        return child;
    }
    // The middle of item i's row of an unfolded menu opening downward.
    static int32_t RowY(const cInterfaceMenu& menu, int32_t item) {
        return menu.GetY() + TOP_HEIGHT + item * LINE + LINE / 2;
    }
    void Click(int32_t x, int32_t y) {
        LeftPress(x, y);
        Frame();
        LeftRelease(x, y);
        Frame();
    }
    std::vector<sGameMessage> Choices() { return Drain(ADDRESS_THING, OWNER_ID); }
};

TEST_F(cInterfaceMenuTest, AChosenItemIsReportedByItsIndexAndDisabledOnesAreNot) {
    cInterfaceMenu& menu = OpenMenu({"Attack", "Talk", "Trade"});
    EXPECT_EQ(menu.GetLineHeight(), LINE);
    EXPECT_EQ(menu.GetHeight(), TOP_HEIGHT + 3 * LINE + BOTTOM_HEIGHT);
    EXPECT_EQ(menu.GetWidth(), 160);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_INTERFACE);
    EXPECT_EQ(Manager().FindOpenMenu(), OWNER_ID);
    Click(150, RowY(menu, 1));
    auto choices = Choices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].code, GAMEMESSAGE_MENU_CHOICE);
    EXPECT_EQ(choices[0].p1, 1);
    EXPECT_EQ(choices[0].p4, 0);
    EXPECT_EQ(choices[0].senderId, menu.GetId());
    menu.DisableItem(2);
    Click(150, RowY(menu, 2));
    EXPECT_TRUE(Choices().empty());
    menu.SetOwner(-1, ADDRESS_THING);
    Click(150, RowY(menu, 0));
    EXPECT_TRUE(Drain(ADDRESS_THING, -1).empty());
}

TEST_F(cInterfaceMenuTest, TheItemsAreDrawnOnTheTopPicturesLastRowBetweenThePictures) {
    cInterfaceMenu& menu = OpenMenu({"Attack", "Talk"});
    FillScreen(0);
    ASSERT_TRUE(Manager().Draw());
    constexpr uint16_t FRAME_565 = 0x4208;
    const int32_t margin = menu.GetX() + menu.GetWidth() - 3;
    EXPECT_EQ(Pixel(margin, menu.GetY() + 1), FRAME_565) << "top picture";
    EXPECT_EQ(Pixel(margin, RowY(menu, 0)), FRAME_565) << "behind the first item";
    EXPECT_EQ(Pixel(margin, RowY(menu, 1)), FRAME_565) << "behind the second item";
    EXPECT_EQ(Pixel(margin, menu.GetY() + menu.GetHeight() - 1), FRAME_565) << "bottom picture";
    // The default font's glyphs are white blocks.
    EXPECT_EQ(Pixel(menu.GetX() + 14, RowY(menu, 0)), 0xFFFF) << "the first item's text";
}

TEST_F(cInterfaceMenuTest, AMenuWithoutItemsHasNoRowsAndALeftClickOnItOnlyCancelsIt) {
    cInterfaceMenu& menu = OpenMenu({});
    EXPECT_EQ(menu.GetLineHeight(), 0);
    EXPECT_EQ(menu.GetItemsHeight(), 0);
    EXPECT_EQ(menu.GetHighlightSurface(), nullptr);
    EXPECT_TRUE(menu.Draw());
    // The mouse is over a menu only over its text block, which has no
    // height here: a left click on the menu's pictures is a click beside
    // it. No item is chosen; the one message is the cancel.
    Click(150, menu.GetY() + TOP_HEIGHT);
    const std::vector<sGameMessage> posted = Choices();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_MENU_CHOICE);
    EXPECT_EQ(posted[0].p1, -1);
    EXPECT_EQ(posted[0].senderId, menu.GetId());
}

TEST_F(cInterfaceMenuTest, ALongItemIsCutWithDotsAndShowsItsFullTextWhileHighlighted) {
    cInterfaceMenu& menu = OpenMenu({"Cast the longest spell", "Go"});
    EXPECT_TRUE(menu.IsItemCut(0));
    EXPECT_FALSE(menu.IsItemCut(1));
    // Fourteen glyphs fit in 140 pixels; the last three drawn are dots: the
    // row is lit up to x 5 + 140.
    gfx::Surface* text = menu.GetTextArt()->GetSourceSurface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(testsupport::SurfaceWord(*text, 144, 5), 0xFFFF);
    EXPECT_NE(testsupport::SurfaceWord(*text, 146, 5), 0xFFFF);
    MoveMouse(150, RowY(menu, 0));
    Frame();
    EXPECT_EQ(menu.GetHighlightedItem(), 0);
    EXPECT_EQ(menu.GetFullTextBoxId(), -1);  // not in the first half second
    Frame(300);
    Frame(300);  // the half second is over: from the next frame on the box stays
    EXPECT_EQ(menu.GetFullTextBoxId(), -1);
    Frame();
    ASSERT_NE(menu.GetFullTextBoxId(), -1);
    auto* box = dynamic_cast<cInterfaceDialogBox*>(Manager().GetObject(menu.GetFullTextBoxId()));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetText(), "Cast the longest spell");
    EXPECT_EQ(box->GetTextLabel().GetColour(), 0x94BF);
    EXPECT_FALSE(box->GetTextLabel().HasShadow());
    MoveMouse(150, RowY(menu, 1));
    Frame();
    Frame(600);
    EXPECT_EQ(menu.GetFullTextBoxId(), -1);
}

TEST_F(cInterfaceMenuTest, AnItemOfWhichFewerThanThreeCharactersFitShowsOnlyWhatFits) {
    // 'W' is 100 wide: one fits in 140 pixels, the second passes them.
    UseFont(forge::BuildFont({{'W', 100, 13}, {'i', 10, 13}}, [](char, int32_t, int32_t) -> uint32_t {
        return 0xFFFFFF;
    }));
    cInterfaceMenu& menu = OpenMenu({"WW", "i"});
    EXPECT_TRUE(menu.IsItemCut(0));
    gfx::Surface* text = menu.GetTextArt()->GetSourceSurface();
    ASSERT_NE(text, nullptr);
    // The one character that fitted became a dot, which this font lacks.
    EXPECT_NE(testsupport::SurfaceWord(*text, 10, 5), 0xFFFF);
    EXPECT_EQ(testsupport::SurfaceWord(*text, 8, 13 + 5), 0xFFFF);
}

TEST_F(cInterfaceMenuTest, AMenuNearTheEdgesOpensLeftAndUpward) {
    cInterfaceMenu& menu = OpenMenu({"One", "Two"}, 700, 480);
    EXPECT_EQ(menu.GetX(), 700 - 160);
    EXPECT_EQ(menu.GetTargetX(), 540);
    EXPECT_EQ(menu.GetY(), 480 - menu.GetHeight());
    EXPECT_TRUE(menu.OpensUpward());
    EXPECT_EQ(menu.GetClipRect().left, 540);
    // Opening upward, the bottom picture stays at the point.
    EXPECT_EQ(menu.GetBottomArt()->GetDestRect().bottom, 480);
    EXPECT_EQ(menu.GetTextArt()->GetDestRect().bottom, 480 - BOTTOM_HEIGHT);
}

TEST_F(cInterfaceMenuTest, ARightClickAnywhereOrALeftClickOutsideCancelsOnlyATopLevelMenu) {
    cInterfaceMenu& menu = OpenMenu({"Attack", "Spells"});
    RightPress(150, RowY(menu, 0));
    Frame();
    RightRelease(150, RowY(menu, 0));
    Frame();
    auto cancel = Choices();
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].code, GAMEMESSAGE_MENU_CHOICE);
    EXPECT_EQ(cancel[0].p1, -1);
    Click(600, 500);
    EXPECT_EQ(Choices().size(), 1u);
    // A child menu never cancels.
    cInterfaceMenu& child = AddChild(menu, 1, {"Fire", "Ice"});
    child.SetVisible(true);
    Frame(250);
    RightPress(600, 500);
    Frame();
    RightRelease(600, 500);
    Frame();
    auto messages = Choices();
    ASSERT_EQ(messages.size(), 1u);  // the top menu's cancel only
    EXPECT_EQ(messages[0].senderId, menu.GetId());
}

TEST_F(cInterfaceMenuTest, AChildOpensAfterHalfASecondOnItsItemOrAtOnceOnAClick) {
    cInterfaceMenu& menu = OpenMenu({"Attack", "Spells", "Items"});
    cInterfaceMenu& spells = AddChild(menu, 1, {"Fire", "Ice"});
    cInterfaceMenu& items = AddChild(menu, 2, {"Potion"});
    EXPECT_EQ(menu.GetItemText(1), "Spells>");
    EXPECT_EQ(spells.GetTargetX(), 260);
    EXPECT_EQ(spells.GetX(), 100);
    EXPECT_EQ(spells.GetTargetY(), 100 + LINE);
    MoveMouse(150, RowY(menu, 1));
    Frame(100);
    Frame(300);
    EXPECT_FALSE(spells.IsVisible());
    Frame(300);
    EXPECT_TRUE(spells.IsVisible());
    EXPECT_TRUE(menu.IsChildOpen(1));
    // Another item closes the open child only after half a second.
    MoveMouse(150, RowY(menu, 0));
    Frame(100);
    EXPECT_TRUE(spells.IsVisible());
    Frame(300);
    Frame(300);
    EXPECT_FALSE(spells.IsVisible());
    // A click opens a child at once.
    Click(150, RowY(menu, 2));
    EXPECT_TRUE(items.IsVisible());
    EXPECT_TRUE(Choices().empty());
    // The child slides out from under its parent and reports its own choice.
    Frame(250);
    Frame(250);
    EXPECT_EQ(items.GetX(), 260);
    Click(300, items.GetY() + TOP_HEIGHT + LINE / 2);
    auto choice = Choices();
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].senderId, items.GetId());
    EXPECT_EQ(choice[0].p1, 0);
    // Removing the parent removes its children.
    const int32_t childId = items.GetId();
    Manager().RemoveObject(menu.GetId());
    EXPECT_EQ(Manager().GetObject(childId), nullptr);
}

// A grandchild with no room on the right of its parent opens over the top
// menu. The list under the pointer takes it: the top menu's rows below keep
// their highlight, its open lists stay open and the click chooses the
// grandchild's item.
TEST_F(cInterfaceMenuTest, AListOpenedOverItsGrandparentTakesThePointerAndTheClick) {
    cInterfaceMenu& menu = OpenMenu({"Attack", "Spells", "Items", "Rest", "Talk", "Wait"}, 400, 100);
    cInterfaceMenu& levels = AddChild(menu, 1, {"Cantrips", "First"});
    cInterfaceMenu& spells = AddChild(levels, 1, {"Fire", "Ice", "Light"});
    MoveMouse(450, RowY(menu, 1));
    Frame(100);
    Frame(600);
    Frame(250);
    Frame(250);
    ASSERT_TRUE(levels.IsVisible());
    ASSERT_EQ(levels.GetX(), 560);
    MoveMouse(600, RowY(levels, 1));
    Frame(100);
    Frame(600);
    Frame(250);
    Frame(250);
    ASSERT_TRUE(spells.IsVisible());
    ASSERT_EQ(spells.GetX(), 400) << "no room on the right: the list opens over the top menu";
    const int32_t y = RowY(spells, 0);
    ASSERT_LT(y, RowY(menu, 5)) << "over the top menu's rows";
    MoveMouse(450, y);
    Frame(300);
    Frame(300);
    EXPECT_TRUE(levels.IsVisible());
    EXPECT_TRUE(spells.IsVisible()) << "the list under the pointer stays open";
    Click(450, y);
    auto choice = Choices();
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].senderId, spells.GetId());
    EXPECT_EQ(choice[0].p1, 0);
}

TEST_F(cInterfaceMenuTest, APagedChildCyclesThroughItsEntriesByTheMoreEntry) {
    // Eight entries paged in four rows: the more-entry first and three
    // entries a page.
    const std::vector<const char*> entries = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7"};
    auto made = std::make_unique<cInterfaceMenu>();
    cInterfaceMenu* paged = made.get();
    const int32_t pagedId = Manager().AddObject(std::move(made));
    paged->SetFont(Manager().GetFont(0));
    paged->SetEntries(entries.data(), 8);
    paged->SetItems(entries.data(), 8);
    paged->SetPagingMode(MENU_PAGED_MORE_FIRST);
    paged->TakeFirstEntries(4);
    paged->SetPageSize(4);
    paged->ShiftItemsDown(1);
    paged->SetItemText("More", 0);
    paged->SetItemValue(MENU_MORE_ENTRY, 0);
    paged->SetTopBitmap("top.bmp");
    paged->SetBottomBitmap("bottom.bmp");
    Manager().ActivateObject(pagedId, Manager().GetDrawSystem());
    auto values = [paged]() {
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < paged->GetItemCount(); ++i) seen.push_back(paged->GetItemValue(i));
        return seen;
    };
    EXPECT_EQ(values(), (std::vector<int32_t>{MENU_MORE_ENTRY, 0, 1, 2}));
    EXPECT_EQ(paged->GetItemText(1), "e0");
    paged->NextPage(paged->GetItemCount());
    EXPECT_EQ(values(), (std::vector<int32_t>{MENU_MORE_ENTRY, 3, 4, 5}));
    EXPECT_EQ(paged->GetItemText(3), "e5");
    paged->NextPage(paged->GetItemCount());
    EXPECT_EQ(values(), (std::vector<int32_t>{MENU_MORE_ENTRY, 6, 7}));  // the partial last page
    paged->NextPage(paged->GetItemCount());
    EXPECT_EQ(values(), (std::vector<int32_t>{MENU_MORE_ENTRY, 0, 1, 2}));  // back to the first page
    EXPECT_EQ(paged->GetItemText(1), "e0");
}

TEST_F(cInterfaceMenuTest, AChildBelowTheMiddleOfTheScreenOpensUpwardOrPages) {
    // A menu low on the screen: its child of ten entries cannot hang below.
    cInterfaceMenu& menu = OpenMenu({"A", "B"}, 100, 380);
    const std::vector<const char*> entries = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};
    cInterfaceMenu& child = AddChild(menu, 1, entries);
    EXPECT_TRUE(child.OpensUpward());
    const int32_t height = TOP_HEIGHT + BOTTOM_HEIGHT + 10 * LINE;
    EXPECT_EQ(child.GetTargetY(), 2 * LINE - height + 2 * TOP_HEIGHT + 380);
    // High on the screen, a long child is paged with the more-entry first.
    cInterfaceMenu& high = OpenMenu({"A"}, 400, 40);
    std::vector<const char*> many(60, "x");
    cInterfaceMenu& pagedChild = AddChild(high, 0, many);
    EXPECT_EQ(pagedChild.GetPagingMode(), MENU_PAGED_MORE_FIRST);
    EXPECT_EQ(pagedChild.GetItemValue(0), MENU_MORE_ENTRY);
    EXPECT_EQ(pagedChild.GetItemText(0), "More");
    EXPECT_EQ(pagedChild.GetPageSize(), (510 - 40 - TOP_HEIGHT - BOTTOM_HEIGHT) / LINE);
}

TEST_F(cInterfaceMenuTest, AGrandchildAddedBeforeItsParentIsActivatedOpensWithItsRows) {
    // As the action menu builds its spells: the levels' menu and the lists
    // under it hang at the top menu before the top menu is activated, which
    // activates them in turn.
    const std::vector<const char*> items = {"Detail", "Spells"};
    const int32_t topId = Manager().AddMenu(6, "top.bmp", "bottom.bmp", items.data(), 2, 100, 100, 0, 100, 100, 0,
                                            0, 0, 800, 600, GAMEMESSAGE_MENU_CHOICE, ADDRESS_THING, OWNER_ID, 1,
                                            nullptr, 0);
    ASSERT_NE(topId, -1);
    cInterfaceMenu& top = *Menu(topId);
    top.ClearDisabledItems();
    const std::vector<const char*> levels = {"Cantrips", "First", "Second"};
    const int32_t levelsId =
        Manager().AddChildMenu(topId, 1, 6, levels.data(), 3, GAMEMESSAGE_MENU_CHOICE, 0, nullptr, 0);
    ASSERT_NE(levelsId, -1);
    cInterfaceMenu& levelMenu = *Menu(levelsId);
    levelMenu.ClearDisabledItems();
    const std::vector<const char*> spells = {"Flare", "Frost"};
    const std::vector<const char*> title = {"2 / 3 casts"};
    const int32_t spellsId =
        Manager().AddChildMenu(levelsId, 0, 6, spells.data(), 2, GAMEMESSAGE_MENU_CHOICE, 0, title.data(), 1);
    ASSERT_NE(spellsId, -1);
    cInterfaceMenu& spellMenu = *Menu(spellsId);
    spellMenu.ClearDisabledItems();
    Show(topId);
    Frame(250);

    const int32_t height = TOP_HEIGHT + BOTTOM_HEIGHT + 3 * LINE;
    EXPECT_EQ(spellMenu.GetHeight(), height);
    EXPECT_EQ(spellMenu.GetTargetY(), levelMenu.GetTargetY());
    EXPECT_EQ(spellMenu.GetClipRect().top, levelMenu.GetTargetY());
    EXPECT_EQ(spellMenu.GetClipRect().bottom, levelMenu.GetTargetY() + height);
    EXPECT_EQ(spellMenu.GetTargetX(), levelMenu.GetTargetX() + 160);

    // The levels open on their item, then the spells on the first level.
    MoveMouse(150, RowY(top, 1));
    Frame(100);
    Frame(600);
    ASSERT_TRUE(levelMenu.IsVisible());
    Frame(250);
    Frame(250);
    const int32_t levelsX = levelMenu.GetX() + 50;
    MoveMouse(levelsX, RowY(levelMenu, 0));
    Frame(100);
    Frame(600);
    ASSERT_TRUE(spellMenu.IsVisible());
    Frame(250);
    Frame(250);
    EXPECT_EQ(spellMenu.GetShownItemsHeight(), 2 * LINE);
    FillScreen(0);
    ASSERT_TRUE(Manager().Draw());
    const int32_t firstSpell = spellMenu.GetY() + TOP_HEIGHT + LINE + LINE / 2;
    EXPECT_EQ(Pixel(spellMenu.GetX() + 14, firstSpell), 0xFFFF) << "the first spell's text";
    EXPECT_EQ(Pixel(spellMenu.GetX() + 14, firstSpell + LINE), 0xFFFF) << "the second spell's text";

    Click(spellMenu.GetX() + 50, firstSpell + LINE);
    auto choice = Choices();
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].senderId, spellsId);
    EXPECT_EQ(choice[0].p1, 1);
}

class CInterfaceMenuHorizontalTest : public cInterfaceMenuTest {
protected:
    CInterfaceMenuHorizontal& Bar(const std::vector<const char*>& items, int32_t labelLength) {
        cInterfaceMenu& menu = OpenMenu({"Actions"});
        cInterfaceMenu& child = AddChild(menu, 0, items, 1);
        auto& bar = dynamic_cast<CInterfaceMenuHorizontal&>(child);
        bar.SetLabelLength(labelLength);
        bar.Activate(Manager().GetDrawSystem());
        return bar;
    }
    static bool Lit(const CInterfaceMenuHorizontal& bar, int32_t x) {
        return testsupport::SurfaceWord(*bar.GetTextArt()->GetSourceSurface(), static_cast<uint32_t>(x), 5) == 0xFFFF;
    }
};

TEST_F(CInterfaceMenuHorizontalTest, ColumnLabelsShowTheirFirstCharactersCentred) {
    // Two columns of 80 pixels; "Sword attack" shows "S" (35..44) with a
    // label length of 1 and "Sword" (15..64) with 10.
    CInterfaceMenuHorizontal& shortLabels = Bar({"Sword attack", "Bow"}, 1);
    EXPECT_EQ(shortLabels.GetColumnWidth(), 80);
    EXPECT_EQ(shortLabels.GetLineHeight(), LINE);
    EXPECT_FALSE(Lit(shortLabels, 34));
    EXPECT_TRUE(Lit(shortLabels, 35));
    EXPECT_TRUE(Lit(shortLabels, 44));
    EXPECT_FALSE(Lit(shortLabels, 45));
    EXPECT_TRUE(Lit(shortLabels, 115));
    CInterfaceMenuHorizontal& longLabels = Bar({"Sword attack", "Bow"}, 10);
    EXPECT_TRUE(Lit(longLabels, 15));
    EXPECT_TRUE(Lit(longLabels, 64));
    EXPECT_FALSE(Lit(longLabels, 66));
    // Bow fits whole in its column: 120 - 15.
    EXPECT_TRUE(Lit(longLabels, 105));
    EXPECT_FALSE(Lit(longLabels, 104));
}

TEST_F(CInterfaceMenuHorizontalTest, TheColumnUnderTheMouseIsHighlighted) {
    CInterfaceMenuHorizontal& bar = Bar({"One", "Two"}, 3);
    const gfx::Rect& text = bar.GetTextArt()->GetDestRect();
    bar.HighlightItemAt(text.left + 100, text.top + 2);
    EXPECT_EQ(bar.GetHighlightedItem(), 1);
    bar.HighlightItemAt(text.left + 100, text.top + LINE);
    EXPECT_EQ(bar.GetHighlightedItem(), -1);
    bar.HighlightItemAt(text.left + 80, text.top);
    EXPECT_EQ(bar.GetHighlightedItem(), 0);  // a shared edge belongs to the first column
}

TEST_F(CInterfaceMenuHorizontalTest, ABarWithoutItemsActivatesWithNoColumns) {
    CInterfaceMenuHorizontal& bar = Bar({}, 1);
    EXPECT_EQ(bar.GetColumnWidth(), 0);
    EXPECT_TRUE(bar.Draw());
}

}  // namespace
