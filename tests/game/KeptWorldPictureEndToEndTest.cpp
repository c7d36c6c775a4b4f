// The world's picture kept from frame to frame, through the game object's
// own frames on the demo's ruins with a new party: every frame whose world
// would draw what the kept picture shows is drawn all the same and compared
// with it pixel for pixel (colour and depth), while the party stands, walks,
// is selected and pointed at, and the view scrolls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/CD3DRenderer.h"
#include "platform/input/ScanCodes.h"
#include "tests/game/DemoRoadFixture.h"

namespace {

class KeptWorldPictureEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    CD3DRenderer& Renderer() { return *system.renderer; }
};

struct PlayStep {
    const char* what;
    std::function<bool()> play;
    // Frames that must take the kept picture in the rest that follows.
    int keptAtLeast;
};

TEST_F(KeptWorldPictureEndToEndTest, EveryKeptWorldIsTheOneDrawingWouldDraw) {
    StartNewParty();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(system.renderer, nullptr);
    Renderer().SetChecksKeptWorld(true);
    CPlayerCharacter* first = Member(0);
    CPlayerCharacter* second = Member(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    MoveTo(400, 120);
    Frames(10);

    const std::vector<PlayStep> steps = {
        {"the party stands", [] { return true; }, 50},
        {"the first member walks",
         [this, first] {
             const Vector3 from = PositionOf(*first);
             ClickAt(520, 300);
             Frames(40);
             const Vector3 to = PositionOf(*first);
             return from.x != to.x || from.y != to.y;
         },
         40},
        {"the second member is selected", [this, second] { return ClickWorld(PositionOf(*second)); }, 40},
        {"the pointer rests on the first member", [this, first] { return HoverWorld(PositionOf(*first)); },
         40},
        {"the view scrolls right",
         [this] {
             Hold(platform::SCAN_RIGHT, 20);
             MoveTo(400, 120);
             return true;
         },
         40},
        {"the view scrolls back",
         [this] {
             Hold(platform::SCAN_LEFT, 20);
             return true;
         },
         40},
    };
    for (const PlayStep& step : steps) {
        SCOPED_TRACE(step.what);
        const int keptBefore = Renderer().GetWorldFramesKept();
        ASSERT_TRUE(step.play());
        const int keptDuring = Renderer().GetWorldFramesKept() - keptBefore;
        Frames(60);
        EXPECT_EQ(Renderer().GetKeptWorldMismatches(), 0) << "a kept world picture differs from the one drawn";
        EXPECT_GE(Renderer().GetWorldFramesKept() - keptBefore - keptDuring, step.keptAtLeast)
            << "the resting world is kept";
    }
}

}  // namespace
