// A conversation through the game object's own frames on a fixture level:
// the demo's greeting marker starts the hermit's greeting, the player reads
// the reply boxes on the screen and clicks them through the window, the
// replies' directives set the story variables, give the party the short
// sword and start the fight with the wolves, and the game takes up play.
// Every message posted on the way must equal the reviewed golden
// transcript; after a deliberate change the test prints the new one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "conversation/ConversationEngine.h"
#include "core/LevelInfo.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "game/GameServices.h"
#include "game/Zarn2.h"
#include "platform/fs/File.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "ui/cInterfaceDialogBox.h"
#include "world/markers/MarkerConditions.h"

namespace {

constexpr const char* GOLDEN = ZARN_SCENARIO_DIR "/conversation_play.golden";
// The player gives up (the program is asked to end) after this many frames
// of a conversation, so that a conversation that never offers what the
// player looks for cannot hold the test.
constexpr int MAX_CONVERSATION_FRAMES = 3000;
constexpr int LEFT_BUTTON = 0;
constexpr int READING_FRAMES = 3;

class ConversationEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    bool LoadsDialogues() const override { return true; }
    void WriteMoreContent() override {
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        sMarkerRecord greeting = forge::MakeDialogueMarker({130, 130, 0}, forge::DEMO_GREETING);
        greeting.SetCondition(0, CONDITION_DIALOGUE_VARIABLE, forge::DEMO_VISITED_VARIABLE, 0);
        level.markers.push_back(greeting);
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
        log = std::make_unique<testsupport::MessageLog>(queue);
        SetModalInputPump([this] { PlayerFrame(); });
    }
    void TearDown() override {
        SetModalInputPump(nullptr);
        PlayLevelFixture::TearDown();
        ResetShellState();
    }

    // One frame of the conversation as the player lives it: reads the
    // reply boxes on the screen and clicks the one to choose next.
    void PlayerFrame() {
        ++conversationFrames;
        if (conversationFrames > MAX_CONVERSATION_FRAMES) RequestQuit();
        if (buttonDown) {
            window.InjectEvent(platform::InputEvent::Button(LEFT_BUTTON, false));
            buttonDown = false;
        } else if (next < choices.size()) {
            ClickReply(choices[next]);
        }
        window.PumpEvents();
    }
    void ClickReply(const std::string& text) {
        cInterfaceManager& interface = *system.interfaceManager;
        for (int i = 0; i < GetTextBoxCount(); ++i) {
            if (GetTextBox(i)->reply < 0) continue;
            auto* box = dynamic_cast<cInterfaceDialogBox*>(interface.GetObject(GetTextBox(i)->widgetId));
            if (box == nullptr || text != box->GetText()) continue;
            // The player reads the boxes a few frames before clicking.
            if (++framesSeen < READING_FRAMES) return;
            framesSeen = 0;
            if (next == 0) SnapshotOfTheBoxes();
            log->Note("click \"" + text + "\" at " + std::to_string(box->GetY()));
            window.InjectEvent(platform::InputEvent::Position(box->GetX() + 10, box->GetY() + 5));
            window.InjectEvent(platform::InputEvent::Button(LEFT_BUTTON, true));
            buttonDown = true;
            ++next;
            return;
        }
    }
    // The frame with the greeting's boxes, as the screenshot writer saves it.
    void SnapshotOfTheBoxes() {
        sGameState* state = GetGameState();
        state->cheatKeys = 1;
        snapshotTaken = game.TakeSnapshot();
        state->cheatKeys = 0;
        if (snapshotTaken) snapshotName = game.GetLastSnapshotName();
        for (int i = 0; i < GetTextBoxCount(); ++i) {
            auto* box = dynamic_cast<cInterfaceDialogBox*>(system.interfaceManager->GetObject(GetTextBox(i)->widgetId));
            if (box != nullptr) boxAreas.push_back({box->GetX(), box->GetY()});
        }
    }

    std::unique_ptr<testsupport::MessageLog> log;
    const std::vector<std::string> choices = {"Have you anything that would help us?",
                                              "Then we will deal with the wolves."};
    size_t next = 0;
    int framesSeen = 0;
    bool buttonDown = false;
    int conversationFrames = 0;
    bool snapshotTaken = false;
    std::string snapshotName;
    std::vector<std::pair<int32_t, int32_t>> boxAreas;
};

TEST_F(ConversationEndToEndTest, TheGreetingIsAnsweredByClicksAndItsRepliesActOnTheGame) {
    // The level's marker started the greeting as the party arrived; the
    // player chose both replies by clicking their boxes.
    EXPECT_EQ(next, choices.size());
    EXPECT_LT(conversationFrames, MAX_CONVERSATION_FRAMES);
    EXPECT_EQ(*FindDialogueVariable(forge::DEMO_VISITED_VARIABLE), 1);
    EXPECT_EQ(*FindDialogueVariable(forge::DEMO_GIFT_VARIABLE), 1);
    EXPECT_EQ(*FindDialogueVariable(forge::DEMO_HUNT_VARIABLE), 1);
    const sConversation* greeting = GetConversation(Find_Conversation(forge::DEMO_GREETING));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->ended, 1);

    // A member of the party carries the hermit's sword.
    bool carried = false;
    for (int32_t id : members) {
        const auto* member = Find<CBrelActor>(id);
        for (const sInventory* entry = member->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item->GetRecord();
            carried = carried || (record != nullptr && record->itemId == forge::DEMO_GIFT_ITEM);
        }
    }
    EXPECT_TRUE(carried);

    // The game plays again, and the wolves' encounter fights the party.
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
    for (int frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    EXPECT_GE(OfType(THING_TYPE_MONSTER).size(), 2u);

    // The frame of the greeting showed its boxes over the level.
    ASSERT_TRUE(snapshotTaken);
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(snapshotName));
    ASSERT_FALSE(boxAreas.empty());
    for (const auto& [x, y] : boxAreas) {
        const uint16_t pixel = image.Pixel(static_cast<uint32_t>(x + 2), static_cast<uint32_t>(y + 2));
        EXPECT_NE(testsupport::Blue1555(pixel), static_cast<uint32_t>(testsupport::FIXTURE_BACKDROP_BLUE >> 3))
            << "at " << x << ", " << y;
    }

    std::string golden;
    ASSERT_TRUE(platform::ReadWholeFile(GOLDEN, golden));
    EXPECT_EQ(log->Text(), golden) << "The transcript of this run:\n" << log->Text() << "(end of the transcript)";
}

}  // namespace
