// The demo's screens as a player sees them, through the game object's own
// frames on the demo folder: the main menu behind the level select, and the
// map screen opened from the level select's ruins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sGameState.h"
#include "game/CGame.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/SnapshotImage.h"

namespace {

// The middle of the main menu's tutorial button and of the game bar's map
// button.
constexpr int TUTORIAL_X = 608 + 192 / 2;
constexpr int TUTORIAL_Y = 186 + 65 / 2;
constexpr int MAP_BUTTON_X = 184;
constexpr int MAP_BUTTON_Y = 557;
// The map's window on the screen, and where the main menu plays its ripple.
const testsupport::PictureArea MAP_WINDOW{94, 142, 606 - 94, 398 - 142};
const testsupport::PictureArea RIPPLE{271, 175, 260, 250};

class DemoScreenPicturesTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    // Plays the input script for the frames, then takes a screenshot.
    void PlayAndShoot(const std::string& steps, uint32_t frames, testsupport::SnapshotImage& image) {
        platform::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(steps, error)) << error;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            script.Play(frame, window);
            Frame();
        }
        ASSERT_TRUE(script.IsFinished());
        GetGameState()->cheatKeys = 1;
        ASSERT_TRUE(game.TakeSnapshot());
        ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    }
};

const std::string OPEN_LEVEL_SELECT =
    "10 press ESCAPE\n+30 click left " + std::to_string(TUTORIAL_X) + " " + std::to_string(TUTORIAL_Y) + "\n";

// The menu closes its movies under a dialog; the ripple's picture stays in
// its frame instead of a black hole.
TEST_F(DemoScreenPicturesTest, TheMainMenusRippleStaysBehindTheLevelSelect) {
    testsupport::SnapshotImage image;
    PlayAndShoot(OPEN_LEVEL_SELECT, 60, image);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    int black = 0;
    int all = 0;
    for (int32_t y = RIPPLE.top; y < RIPPLE.top + RIPPLE.height; ++y) {
        for (int32_t x = RIPPLE.left; x < RIPPLE.left + RIPPLE.width; ++x) {
            // The level select's own box lies over the middle rows.
            if (y >= 205 && y < 408) continue;
            ++all;
            if ((image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0x7FFF) == 0) ++black;
        }
    }
    ASSERT_GT(all, 0);
    EXPECT_LT(black, all / 2) << black << " of " << all << " pixels around the level select are black";
}

TEST_F(DemoScreenPicturesTest, TheMapsWindowShowsNoLightBlockBesideTheMap) {
    testsupport::SnapshotImage image;
    PlayAndShoot(OPEN_LEVEL_SELECT + "+8 text ruins\n+4 press RETURN\n+150 click left " + std::to_string(MAP_BUTTON_X) +
                     " " + std::to_string(MAP_BUTTON_Y) + "\n",
                 260, image);
    ASSERT_NE(GetGameState()->automap, nullptr);
    ASSERT_TRUE(GetGameState()->automap->IsActive()) << "the map button opened no map";
    int light = 0;
    for (int32_t y = MAP_WINDOW.top; y < MAP_WINDOW.top + MAP_WINDOW.height; ++y) {
        for (int32_t x = MAP_WINDOW.left; x < MAP_WINDOW.left + MAP_WINDOW.width; ++x) {
            const uint16_t pixel = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const uint32_t least =
                std::min({testsupport::Red1555(pixel), testsupport::Green1555(pixel), testsupport::Blue1555(pixel)});
            if (least >= 28) ++light;
        }
    }
    EXPECT_EQ(light, 0) << "pixels of white in the map's window";
}

}  // namespace
