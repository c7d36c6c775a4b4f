// The demo's boxes under the level's lights, through the game object's own
// frames on the demo folder: on the ruins, loaded from the level select with
// the ready-made party, each member is a figure of boxes lit face by face by
// the light that falls from above along the view, so the top of its
// shoulders shows its clothes' colour in full light and is never darker than
// the side of its body the view shows; and
// the ruined wall shows its face toward the view lit down to the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/SnapshotImage.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "world/CWorld.h"

namespace {

// A demo person's body in shares of its height: the torso's top, and a
// point halfway up the torso; the shoulders' tops lie this far beside the
// middle, between the head and the arms.
constexpr float TORSO_TOP = 58.0f / 72.0f;
constexpr float TORSO_MIDDLE = 45.0f / 72.0f;
constexpr float SHOULDER = 7.0f / 72.0f;

int32_t Brightness(uint16_t pixel) {
    return static_cast<int32_t>(testsupport::Red1555(pixel) + testsupport::Green1555(pixel) +
                                testsupport::Blue1555(pixel));
}

class DemoFigureLightEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    // The ruins as the view shows them a few frames after the party arrives.
    void SnapshotOfTheRuins(testsupport::SnapshotImage& image) {
        EnterTheRuins();
        Frames(20);
        image = testsupport::TakeGameSnapshot(game);
    }
    // The mean brightness of the pixels round the one the view shows at a
    // point of the world; false when the square is not all on the screen.
    bool MeanBrightnessAt(const testsupport::SnapshotImage& image, const Vector3& at, int32_t& mean) {
        constexpr int32_t REACH = 3;
        int32_t x = 0;
        int32_t y = 0;
        if (!testsupport::ScreenPointOf(*game.GetWorld(), at, x, y)) return false;
        if (x < REACH || y < REACH || static_cast<uint32_t>(x + REACH) >= image.width ||
            static_cast<uint32_t>(y + REACH) >= image.height) {
            return false;
        }
        int32_t sum = 0;
        for (int32_t dy = -REACH; dy <= REACH; ++dy) {
            for (int32_t dx = -REACH; dx <= REACH; ++dx) {
                sum += Brightness(image.Pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy)));
            }
        }
        mean = sum / ((2 * REACH + 1) * (2 * REACH + 1));
        return true;
    }
    // The pixel the view shows at a point of the world.
    bool PixelAt(const testsupport::SnapshotImage& image, const Vector3& at, uint16_t& pixel) {
        int32_t x = 0;
        int32_t y = 0;
        if (!testsupport::ScreenPointOf(*game.GetWorld(), at, x, y)) return false;
        if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= image.width || static_cast<uint32_t>(y) >= image.height) {
            return false;
        }
        pixel = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        return true;
    }
};

// Whether each channel of a pixel is at least three quarters of a 565
// colour's.
bool LitAtLeastThreeQuarters(uint16_t pixel, uint16_t colour) {
    const uint32_t wanted[3] = {static_cast<uint32_t>(colour >> 11), static_cast<uint32_t>((colour >> 6) & 31u),
                                static_cast<uint32_t>(colour & 31u)};
    const uint32_t seen[3] = {testsupport::Red1555(pixel), testsupport::Green1555(pixel),
                              testsupport::Blue1555(pixel)};
    for (int c = 0; c < 3; ++c) {
        if (4 * seen[c] < 3 * wanted[c]) return false;
    }
    return true;
}

TEST_F(DemoFigureLightEndToEndTest, EachMembersShouldersAreLitInFullAndAtLeastAsBrightlyAsTheBodyBelowThem) {
    testsupport::SnapshotImage image;
    ASSERT_NO_FATAL_FAILURE(SnapshotOfTheRuins(image));
    int32_t members = 0;
    for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        auto* member = dynamic_cast<CPlayerCharacter*>(thing);
        if (member == nullptr || thing->thingType != THING_TYPE_PLAYER_CHARACTER) continue;
        const float height = forge::DemoCharacterHeight(member->GetModelNumber());
        Vector3 feet;
        member->GetPosition(feet);
        Vector3 right;
        member->GetRightVector(right);
        uint16_t body = 0;
        ASSERT_TRUE(PixelAt(image, feet + Vector3(0.0f, 0.0f, TORSO_MIDDLE * height), body)) << member->name;
        for (const float side : {-1.0f, 1.0f}) {
            uint16_t shoulder = 0;
            const Vector3 top = feet + right * (side * SHOULDER * height) + Vector3(0.0f, 0.0f, TORSO_TOP * height);
            ASSERT_TRUE(PixelAt(image, top, shoulder)) << member->name;
            EXPECT_GE(Brightness(shoulder), Brightness(body))
                << member->name << std::hex << ": shoulder " << shoulder << ", body " << body;
            const uint16_t clothes =
                forge::DemoCharacterColour(member->GetModelNumber(), static_cast<int32_t>(member->textureVariant));
            EXPECT_TRUE(LitAtLeastThreeQuarters(shoulder, clothes))
                << member->name << std::hex << ": shoulder " << shoulder << ", clothes " << clothes;
        }
        ++members;
    }
    EXPECT_GT(members, 0);
}

// Each piece of the wall in the view faces it with its long side: the lower
// part of that side, lit as the light falls on it, is at least half as bright
// as the wall's top.
TEST_F(DemoFigureLightEndToEndTest, TheWallsSideTowardTheViewIsLitDownToTheGround) {
    testsupport::SnapshotImage image;
    ASSERT_NO_FATAL_FAILURE(SnapshotOfTheRuins(image));
    const float wallY = forge::DEMO_RUINS_DOOR_AT.y;
    const float front = wallY - forge::DEMO_WALL_THICKNESS / 2.0f;
    int32_t pieces = 0;
    for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_SCENERY) continue;
        Vector3 at;
        thing->GetPosition(at);
        if (at.y < wallY - 1.0f || at.y > wallY + 1.0f) continue;
        int32_t top = 0;
        int32_t side = 0;
        if (!MeanBrightnessAt(image, Vector3(at.x, wallY, forge::DEMO_WALL_HEIGHT), top) ||
            !MeanBrightnessAt(image, Vector3(at.x, front, forge::DEMO_WALL_HEIGHT / 4.0f), side)) {
            continue;
        }
        EXPECT_GE(2 * side, top) << "the piece at x " << at.x << ": its side " << side << ", its top " << top;
        ++pieces;
    }
    EXPECT_GT(pieces, 0) << "a piece of the wall in the view";
}

}  // namespace
