// What the play screen leaves behind, through the game object's own frames
// on the demo folder: on the ruins, loaded from the level select with the
// ready-made party, the pointer moved over the strip under the level's
// picture leaves no trail there, the map screen opened and closed leaves
// nothing of itself, the game menu is not painted over by the party panel's
// tubes and the game bar's clock nor by a member's information box shown
// when it opened, and the character sheet, which leaves both bars uncovered,
// keeps them drawn; the save screen opened from the game menu stands over
// the menu darkened once.
#include <gtest/gtest.h>

#include <string>

#include "core/sGameState.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "game/CSystem.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "tools/forge/demo/DemoLevels.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

using testsupport::PictureArea;
using testsupport::SnapshotImage;

// Between the game bar (lower left) and the party panel (lower right),
// under the 84-pixel bars' tops.
constexpr PictureArea BETWEEN_THE_BARS{222, 516, 356, 84};
// The party panel's first tube and the game bar's clock window.
constexpr PictureArea FIRST_TUBE{800 - 222 + 8, 600 - 84 + 18, 17, 40};
constexpr PictureArea CLOCK{111, 600 - 84 + 20, 45, 42};
// The save screen's picture.
constexpr struct {
    uint32_t left, top, width, height;
} SAVE_PICTURE{154, 78, 489, 398};
// The first member's tube colour and the clock's sun.
const uint16_t TUBE_BLUE = MakeColor16(0, 0, 183);
const uint16_t SUN_YELLOW = MakeColor16(255, 208, 64);

class DemoPlayScreenRedrawEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    void SetUp() override {
        DemoGameFixture::SetUp();
        if (HasFatalFailure()) return;
        EnterTheRuins();
        if (HasFatalFailure()) return;
        // The pointer away from the bars and the view's edges.
        MoveTo(400, 200);
        Frames(20);
    }
    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frames(3);
    }
    // The pixels of the area that differ between two pictures.
    static int32_t Differing(const SnapshotImage& a, const SnapshotImage& b, const PictureArea& area) {
        int32_t count = 0;
        for (int32_t y = area.top; y < area.top + area.height; ++y) {
            for (int32_t x = area.left; x < area.left + area.width; ++x) {
                const auto px = static_cast<uint32_t>(x);
                const auto py = static_cast<uint32_t>(y);
                count += a.Pixel(px, py) != b.Pixel(px, py) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(DemoPlayScreenRedrawEndToEndTest, ThePointerLeavesNoTrailUnderTheLevelsPicture) {
    const SnapshotImage before = testsupport::TakeGameSnapshot(game);
    // Along the bottom strip between the bars and back up into play.
    for (int32_t x = 240; x < 560; x += 40) MoveTo(x, 594);
    MoveTo(400, 200);
    const SnapshotImage after = testsupport::TakeGameSnapshot(game);
    EXPECT_EQ(Differing(before, after, BETWEEN_THE_BARS), 0) << "the level's picture is drawn there every frame";
}

TEST_F(DemoPlayScreenRedrawEndToEndTest, TheMapScreenLeavesNothingOfItselfOnceClosed) {
    const SnapshotImage before = testsupport::TakeGameSnapshot(game);
    CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    ClickWidget(bar->mapButtonId);
    Frames(5);
    ASSERT_NE(GetGameState()->automap, nullptr);
    ASSERT_TRUE(GetGameState()->automap->IsActive()) << "the map screen is open";
    ClickWidget(GetGameState()->automap->closeId);
    Frames(5);
    ASSERT_FALSE(GetGameState()->automap->IsActive());
    MoveTo(400, 200);
    const SnapshotImage after = testsupport::TakeGameSnapshot(game);
    EXPECT_EQ(Differing(before, after, BETWEEN_THE_BARS), 0) << "the level shows again between the bars";
}

TEST_F(DemoPlayScreenRedrawEndToEndTest, TheGameMenuIsNotPaintedOverByTheTubesAndTheClock) {
    const SnapshotImage play = testsupport::TakeGameSnapshot(game);
    ASSERT_TRUE(testsupport::ShowsHue(play, FIRST_TUBE, TUBE_BLUE)) << "the first member's tube over play";
    const bool sun = testsupport::ShowsHue(play, CLOCK, SUN_YELLOW);
    PlayScript("0 press ESCAPE\n");
    Frames(5);
    ASSERT_NE(game.GetGameBar(), nullptr);
    ASSERT_TRUE(game.GetGameBar()->IsPopupMenuOpen()) << "Escape opened the game menu";
    const SnapshotImage menu = testsupport::TakeGameSnapshot(game);
    EXPECT_FALSE(testsupport::ShowsHue(menu, FIRST_TUBE, TUBE_BLUE)) << "the menu covers the tube";
    if (sun) {
        EXPECT_FALSE(testsupport::ShowsHue(menu, CLOCK, SUN_YELLOW)) << "the menu covers the clock";
    }
}

TEST_F(DemoPlayScreenRedrawEndToEndTest, AMembersInformationBoxGoesWhenTheGameMenuOpensOverIt) {
    CPlayerInterface* panel = game.GetPartyPanel();
    ASSERT_NE(panel, nullptr);
    const int32_t box = panel->members[0].infoBoxId;
    ASSERT_GE(box, 0);
    cInterfaceManager* interface = GetSystem()->interfaceManager.get();
    // The pointer on the first member's tube shows its box.
    MoveTo(FIRST_TUBE.left + FIRST_TUBE.width / 2, FIRST_TUBE.top + FIRST_TUBE.height / 2);
    ASSERT_NE(interface->GetObject(box), nullptr);
    ASSERT_TRUE(interface->GetObject(box)->IsVisible()) << "the pointer over the tube shows the member's box";
    PlayScript("0 press ESCAPE\n");
    Frames(5);
    ASSERT_TRUE(game.GetGameBar()->IsPopupMenuOpen()) << "Escape opened the game menu";
    EXPECT_FALSE(interface->GetObject(box)->IsVisible()) << "the box stays over the game menu";
    // Away from the panel, in the menu's save screen, it stays gone.
    ClickWidget(game.GetGameBar()->GetPopupMenu()->GetButtonId(CGamePopupInterface::SAVE));
    MoveTo(400, 200);
    Frames(5);
    EXPECT_FALSE(interface->GetObject(box)->IsVisible()) << "the box stands over the save screen";
}

// The save screen opened from the game menu stands over the menu darkened
// once, bars and level included as the menu showed them: nothing of the bars
// is drawn again over the darkened menu, and nothing is darkened twice.
TEST_F(DemoPlayScreenRedrawEndToEndTest, TheSaveScreenStandsOverTheGameMenuDarkenedOnce) {
    PlayScript("0 press ESCAPE\n");
    Frames(5);
    ASSERT_TRUE(game.GetGameBar()->IsPopupMenuOpen()) << "Escape opened the game menu";
    const SnapshotImage menu = testsupport::TakeGameSnapshot(game);
    ClickWidget(game.GetGameBar()->GetPopupMenu()->GetButtonId(CGamePopupInterface::SAVE));
    MoveTo(400, 200);
    Frames(5);
    const SnapshotImage saving = testsupport::TakeGameSnapshot(game);
    // Each channel of every pixel beside the save screen's picture is the
    // menu's, darkened by the shade once: no brighter, and at least half as
    // bright (twice shaded it falls to two fifths).
    int32_t wrong = 0;
    int32_t firstX = -1;
    int32_t firstY = -1;
    for (uint32_t y = 0; y < 600; ++y) {
        for (uint32_t x = 0; x < 800; ++x) {
            if (x >= SAVE_PICTURE.left && x < SAVE_PICTURE.left + SAVE_PICTURE.width && y >= SAVE_PICTURE.top &&
                y < SAVE_PICTURE.top + SAVE_PICTURE.height) {
                continue;
            }
            const uint16_t was = menu.Pixel(x, y);
            const uint16_t now = saving.Pixel(x, y);
            bool shadedOnce = true;
            for (const auto channel : {testsupport::Red1555, testsupport::Green1555, testsupport::Blue1555}) {
                shadedOnce = shadedOnce && channel(now) <= channel(was) && 2 * channel(now) + 1 >= channel(was);
            }
            if (shadedOnce) continue;
            if (wrong++ == 0) {
                firstX = static_cast<int32_t>(x);
                firstY = static_cast<int32_t>(y);
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels beside the save screen that are not the menu's shaded once, the first at "
                        << firstX << ", " << firstY;
}

TEST_F(DemoPlayScreenRedrawEndToEndTest, TheCharacterSheetLeavesTheTubesAndTheClockDrawn) {
    const SnapshotImage play = testsupport::TakeGameSnapshot(game);
    ASSERT_TRUE(testsupport::ShowsHue(play, FIRST_TUBE, TUBE_BLUE)) << "the first member's tube over play";
    const bool sun = testsupport::ShowsHue(play, CLOCK, SUN_YELLOW);
    PlayScript("0 press C\n");
    Frames(10);
    ASSERT_NE(game.GetCharacterSheet(), nullptr);
    ASSERT_TRUE(game.GetCharacterSheet()->IsOpen()) << "C opened the character sheet";
    const SnapshotImage sheet = testsupport::TakeGameSnapshot(game);
    EXPECT_TRUE(testsupport::ShowsHue(sheet, FIRST_TUBE, TUBE_BLUE)) << "the sheet leaves the party panel uncovered";
    if (sun) {
        EXPECT_TRUE(testsupport::ShowsHue(sheet, CLOCK, SUN_YELLOW)) << "the sheet leaves the game bar uncovered";
    }
}

}  // namespace
