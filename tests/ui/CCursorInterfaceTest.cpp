/*
 * Checks the mouse cursor that the interface manager owns: which picture it shows, the hit label
 * under it and the turn time bar drawn with it. The tests set the mouse, the cursor or the game
 * state, and run Frame to bring the cursor and its label up to date. They then read the objects
 * back through the manager, or clear the screen, call DrawCursor and look at single 16-bit pixels.
 */
#include "ui/CCursorInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/InterfaceTest.h"
#include "things/cActorList.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cFont.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceString.h"
#include "world/CWorld.h"

namespace {

class CCursorInterfaceTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // The label takes its words from entry 948, so the table must reach past that number; the
        // other entries stay empty.
        std::vector<std::u16string> strings(1000);
        strings[948] = u"to hit";
        ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(strings)));
    }
    void TearDown() override {
        FreeStringTable();
        InterfaceTest::TearDown();
    }
    CCursorInterface& Cursor() { return *Manager().GetCursor(); }
    // Looked up afresh on each call, because a changed number replaces the label object and its
    // id. The result is null when the id names no string object.
    cInterfaceString* Label() { return dynamic_cast<cInterfaceString*>(Manager().GetObject(Cursor().GetLabelId())); }
};

TEST_F(CCursorInterfaceTest, TheCursorTypeChangesOnlyToAFilledSlot) {
    ASSERT_NE(Manager().GetCursor(), nullptr);
    EXPECT_EQ(Cursor().GetArt(10), nullptr);
    Manager().SetCursorType(CURSOR_DIALOG);
    EXPECT_EQ(Cursor().GetCursorType(), CURSOR_DIALOG);
    EXPECT_TRUE(Cursor().GetArt(CURSOR_DIALOG)->IsVisible());
    EXPECT_FALSE(Cursor().GetArt(CURSOR_DEFAULT)->IsVisible());
    // Slot 10 holds no art, as checked above; a refused slot must leave the dialog cursor chosen.
    for (int32_t slot : {10, 17, -1}) {
        Manager().SetCursorType(slot);
        EXPECT_EQ(Cursor().GetCursorType(), CURSOR_DIALOG) << slot;
    }
}

TEST_F(CCursorInterfaceTest, TheCursorFollowsTheMouseAndDrawsItsPicture) {
    // Written before MakeManager, so that the manager's cursor loads this picture.
    WritePicture("Data/Interface/cursorDefault.bmp", 40, 40, 0xFF0000);
    MakeManager();
    MoveMouse(300, 200);
    Frame();
    EXPECT_EQ(Cursor().GetCursorX(), 300);
    EXPECT_EQ(Cursor().GetArt(CURSOR_DEFAULT)->GetDestRect().left, 300);
    FillScreen(0);
    Manager().DrawCursor();
    // The last pixel of a 40 by 40 picture placed at 300, 200: 300 + 39 and 200 + 39. Full red is
    // 0xF800 in 5-6-5 colour.
    EXPECT_EQ(Pixel(339, 239), 0xF800);
    FillScreen(0);
    Manager().SetCursorEnabled(false);
    Manager().DrawCursor();
    EXPECT_EQ(Pixel(310, 210), 0);
}

TEST_F(CCursorInterfaceTest, ANegativeLabelNumberShowsARedLabelUnderTheCursor) {
    MoveMouse(300, 200);
    Cursor().SetLabelNumber(-6);
    Frame();
    ASSERT_NE(Label(), nullptr);
    EXPECT_STREQ(Label()->GetText(), "-6 to hit");
    EXPECT_EQ(Label()->GetColour(), MakeColor16(255, 0, 0));
    // Centred on a point 20 pixels right of the mouse, half the width of a 40 pixel picture.
    EXPECT_EQ(Label()->GetX(), 300 + 20 - Label()->GetWidth() / 2);
    EXPECT_EQ(Label()->GetY(), 240);
    const int32_t first = Cursor().GetLabelId();
    Cursor().SetLabelNumber(-4);
    Frame();
    // A new negative number makes a new label and removes the old one, so an id kept from before
    // finds nothing.
    EXPECT_NE(Cursor().GetLabelId(), first);
    EXPECT_EQ(Manager().GetObject(first), nullptr);
    EXPECT_STREQ(Label()->GetText(), "-4 to hit");
    const int32_t second = Cursor().GetLabelId();
    Cursor().SetLabelNumber(3);
    Frame();
    // A positive number leaves the label as it is; zero takes it away and sets the id to -1.
    EXPECT_EQ(Cursor().GetLabelId(), second);
    Cursor().SetLabelNumber(0);
    Frame();
    EXPECT_EQ(Cursor().GetLabelId(), -1);
    EXPECT_EQ(Manager().GetObject(second), nullptr);
    // Choosing a cursor clears the label number.
    Cursor().SetLabelNumber(-2);
    Manager().SetCursorType(CURSOR_TARGET);
    EXPECT_EQ(Cursor().GetLabelNumber(), 0);
}

TEST_F(CCursorInterfaceTest, TheTurnTimeBarShowsTheSelectedCharactersTimeLeftInANetworkGame) {
    CWorld world;
    auto actor = std::make_unique<CBrelActor>();
    actor->thingType = 2;
    actor->turnActive = 1;
    actor->turnTimeFraction = 0.5f;
    CBrelActor* character = actor.get();
    ASSERT_TRUE(world.GetActorList().Add(std::move(actor)));
    world.GetActorList().SelectById(static_cast<int32_t>(character->id));
    state_.state.world = &world;
    state_.state.combatSpeed = 5.0f;
    MoveMouse(300, 200);
    Frame();
    struct Case {
        const char* what;
        uint8_t network;
        float speed;
        bool bar;
    };
    // The first case meets both conditions, and each of the others drops one: the network game or
    // the turn limit.
    const Case cases[] = {
        {"a network game with a turn limit", 1, 5.0f, true},
        {"a single-player game", 0, 5.0f, false},
        {"no turn limit", 1, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state_.state.networkGame = c.network;
        state_.state.combatSpeed = c.speed;
        FillScreen(0);
        Manager().DrawCursor();
        const uint16_t left = Pixel(310, 243);
        const uint16_t used = Pixel(330, 243);
        if (c.bar) {
            EXPECT_EQ(left, 0x07E0);
            EXPECT_NE(used, 0);
            // The green field of a 5-6-5 pixel, 0 to 63. The used part is drawn, but not in full
            // green.
            EXPECT_LT((used >> 5) & 63, 63);
            // With half the turn left, a bar 40 pixels wide from x 300 changes colour after 20 of
            // them: 319 is still green, 320 is not.
            EXPECT_EQ(Pixel(319, 243), 0x07E0);
            EXPECT_NE(Pixel(320, 243), 0x07E0);
            EXPECT_EQ(Pixel(310, 245), 0);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(used, 0);
        }
    }
    // The world is local to this test and the game state outlives it, so the pointer is cleared
    // before the world goes.
    state_.state.world = nullptr;
}

bool HalfTheTurnUsed(float& used) {
    used = 0.5f;
    return true;
}

TEST_F(CCursorInterfaceTest, TheTurnTimeBarReadsTheInstalledSource) {
    state_.state.networkGame = 1;
    MoveMouse(300, 200);
    Frame();
    testsupport::LogCapture log;
    SetTurnTimeSource(nullptr);
    // Drawn twice to show that the warning is logged once and not on every draw.
    for (int n = 0; n < 2; ++n) {
        FillScreen(0);
        Manager().DrawCursor();
        EXPECT_EQ(Pixel(310, 243), 0) << "no source: no bar";
    }
    const std::string missing = "TurnTimeSource::DrawTurnTimeBar : (WARNING) : nothing is installed; the call does "
                                "nothing.\n";
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), missing), 1);
    // This test sets no world, so the half comes from the installed function alone.
    SetTurnTimeSource(HalfTheTurnUsed);
    FillScreen(0);
    Manager().DrawCursor();
    EXPECT_EQ(Pixel(310, 243), 0x07E0);
    EXPECT_NE(Pixel(330, 243), 0x07E0);
    EXPECT_NE(Pixel(330, 243), 0);
    SetTurnTimeSource(nullptr);
}

}  // namespace
