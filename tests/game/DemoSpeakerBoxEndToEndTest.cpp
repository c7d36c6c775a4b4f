// Where a speaker's line stands, through the game object's own frames on
// the demo folder: in the ruins, a click on the hermit starts his talk, and
// his line's box is headed with his name and stands by his head on the
// screen, not at the place kept for a speaker the conversation cannot find.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "conversation/ConversationEngine.h"
#include "game/GameServices.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "ui/cInterfaceDialogBox.h"

namespace {

// The box stands 30 pixels above the point 80 units over the speaker's
// feet, held within (10, 10) to (450, 100).
constexpr float HEAD_HEIGHT = 80.0f;
constexpr int32_t ABOVE_THE_HEAD = 30;
constexpr int32_t BOX_MIN = 10;
constexpr int32_t BOX_MAX_X = 450;
constexpr int32_t BOX_MAX_Y = 100;
// A conversation that never shows the box ends the program after this many
// of its frames.
constexpr int MAX_CONVERSATION_FRAMES = 2000;

class DemoSpeakerBoxEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    bool LoadsDialogues() const override { return true; }
    void SetUp() override {
        DemoGameFixture::SetUp();
        if (HasFatalFailure()) return;
        SetModalInputPump([this] { PlayerFrame(); });
        EnterTheRuins();
    }
    void TearDown() override {
        SetModalInputPump(nullptr);
        DemoGameFixture::TearDown();
    }

    cRenderedThing* Hermit() {
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirst(); thing != nullptr;
             thing = thing->next) {
            if (thing->thingType == THING_TYPE_MONSTER && thing->name == forge::DEMO_SPEAKER) return thing;
        }
        return nullptr;
    }
    Vector3 OnTheScreen(const cRenderedThing& thing, float height) {
        Vector3 at;
        thing.GetPosition(at);
        at.z += height;
        Vector3 view;
        game.GetWorld()->WorldToView(at, view);
        return view;
    }

    // One frame of the talk: the first frame the speaker's box stands, it
    // is noted with where the hermit's head is then; the player then takes
    // the leave the talk offers.
    void PlayerFrame() {
        if (++conversationFrames > MAX_CONVERSATION_FRAMES) RequestQuit();
        if (buttonDown) {
            window.InjectEvent(platform::InputEvent::Button(0, false));
            buttonDown = false;
            window.PumpEvents();
            return;
        }
        cInterfaceManager& interface = *system.interfaceManager;
        for (int i = 0; i < GetTextBoxCount(); ++i) {
            auto* box = dynamic_cast<cInterfaceDialogBox*>(interface.GetObject(GetTextBox(i)->widgetId));
            if (box == nullptr || box->GetText() == nullptr) continue;
            if (GetTextBox(i)->reply < 0 && !boxSeen) {
                boxSeen = true;
                boxText = box->GetText();
                boxX = box->GetX();
                boxY = box->GetY();
                if (const cRenderedThing* hermit = Hermit()) head = OnTheScreen(*hermit, HEAD_HEIGHT);
            }
            if (GetTextBox(i)->reply >= 0 && boxSeen && box->GetText() == std::string(forge::DEMO_HERMIT_LEAVE)) {
                window.InjectEvent(platform::InputEvent::Position(box->GetX() + 10, box->GetY() + 5));
                window.InjectEvent(platform::InputEvent::Button(0, true));
                buttonDown = true;
            }
        }
        window.PumpEvents();
    }

    int conversationFrames = 0;
    bool buttonDown = false;
    bool boxSeen = false;
    std::string boxText;
    int32_t boxX = 0;
    int32_t boxY = 0;
    Vector3 head;
};

TEST_F(DemoSpeakerBoxEndToEndTest, TheHermitsLineStandsByHisHeadUnderHisName) {
    cRenderedThing* hermit = Hermit();
    ASSERT_NE(hermit, nullptr) << "the hermit stands in the ruins";
    const Vector3 body = OnTheScreen(*hermit, HEAD_HEIGHT / 2);
    ClickAt(static_cast<int32_t>(body.x), static_cast<int32_t>(body.y));
    for (int frame = 0; frame < 100 && !boxSeen; ++frame) Frame();
    ASSERT_TRUE(boxSeen) << "a click on the hermit starts his talk";
    EXPECT_EQ(boxText.rfind(std::string(forge::DEMO_SPEAKER) + ":\n", 0), 0u) << "the box is headed with the name: \""
                                                                             << boxText << "\"";
    ASSERT_TRUE(std::isfinite(head.x) && std::isfinite(head.y));
    const int32_t expectedX = std::clamp(static_cast<int32_t>(head.x), BOX_MIN, BOX_MAX_X);
    const int32_t expectedY = std::clamp(static_cast<int32_t>(head.y) - ABOVE_THE_HEAD, BOX_MIN, BOX_MAX_Y);
    EXPECT_NEAR(boxX, expectedX, 1) << "the head stands at " << head.x << ", " << head.y;
    EXPECT_NEAR(boxY, expectedY, 1) << "the head stands at " << head.x << ", " << head.y;
    Frames(30);
    EXPECT_EQ(GetTextBoxCount(), 0) << "the party took its leave";
    EXPECT_LT(conversationFrames, MAX_CONVERSATION_FRAMES) << "the talk ended by the leave, not by the frame limit";
}

}  // namespace
