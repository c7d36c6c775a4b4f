// The dialogue database end to end: the real system object and game object
// load the content builder's dialogue project when a new game starts, and
// the level's dialogue markers test the loaded variables before they start
// their conversations.
#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "platform/config/Config.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/FixtureLevels.h"
#include "tests/support/MessageLog.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/CWorld.h"
#include "world/markers/MarkerConditions.h"

namespace {

constexpr int32_t LEVEL = 32;
constexpr int32_t START_POINT = 1;
constexpr uint32_t CLOCK_STEP_MS = 10;

class DialogueEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFixtureLevels({LEVEL}));
        // Beside start point 1: the greeting while "visited" is 0, the
        // farewell only once it is 1.
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        sMarkerRecord greeting = forge::MakeDialogueMarker({130, 130, 0}, forge::DEMO_GREETING);
        greeting.SetCondition(0, CONDITION_DIALOGUE_VARIABLE, forge::DEMO_VISITED_VARIABLE, 0);
        sMarkerRecord farewell = forge::MakeDialogueMarker({120, 90, 0}, forge::DEMO_FAREWELL);
        farewell.SetCondition(0, CONDITION_DIALOGUE_VARIABLE, forge::DEMO_VISITED_VARIABLE, 1);
        level.markers.push_back(greeting);
        level.markers.push_back(farewell);
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
        ASSERT_TRUE(LoadStringTable());
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue_);
        ASSERT_TRUE(system_.Init(&window_, false));
        SetSystem(&system_);
        ASSERT_TRUE(game_.Init());
        game_.SkipIntro();
        Frame();
    }
    void TearDown() override {
        game_.Exit();
        SetSystem(nullptr);
        system_.Shutdown();
        SetMessageManager(nullptr);
        platform::GetConfig().SetValue("platform", "cachethings", "");
        FreeStringTable();
    }
    void Frame() {
        system_.Tick();
        game_.Update();
    }
    // Whether a dialogue marker asked the level to start the conversation.
    static bool Started(const testsupport::MessageLog& log, int32_t conversation) {
        const std::string start = std::to_string(GAMEMESSAGE_LEVEL_SOUND) + " " + std::to_string(ADDRESS_LEVEL) +
                                  ":0 -> " + std::to_string(ADDRESS_LEVEL) + ":0 [" + std::to_string(conversation) + " ";
        for (const std::string& line : log.Lines()) {
            if (line.rfind(start, 0) == 0) return true;
        }
        return false;
    }

    testsupport::TempDir dir_{true};
    testsupport::SteppingClock clock_{CLOCK_STEP_MS, 100000};
    cMessageManager queue_;
    platform::HeadlessWindow window_;
    CSystem system_;
    CGame game_;
};

TEST_F(DialogueEndToEndTest, ANewGameLoadsTheDialoguesAndMarkersTestTheirVariables) {
    ASSERT_TRUE(game_.DialoguesNeedLoading());
    testsupport::MessageLog log(queue_);
    queue_.PostMessage(ADDRESS_SINGLE_PLAYER_MENU, -1, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, LEVEL, START_POINT, 0,
                       0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    for (int frame = 0; frame < 10; ++frame) Frame();
    ASSERT_EQ(game_.GetWorld()->GetLevelId(), LEVEL);
    EXPECT_FALSE(game_.DialoguesNeedLoading());

    const int32_t greeting = Find_Conversation(forge::DEMO_GREETING);
    const int32_t farewell = Find_Conversation(forge::DEMO_FAREWELL);
    ASSERT_GE(greeting, 0);
    ASSERT_GE(farewell, 0);
    const sConversation* loaded = GetConversation(greeting);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetConversationSpeaker(greeting), forge::DEMO_SPEAKER);
    EXPECT_FALSE(loaded->texts.empty());
    // The greeting started while "visited" was 0, and its start list set it
    // (nobody answers here, so it ends at its first wait); the farewell's
    // marker, tested before, did not fire.
    EXPECT_TRUE(Started(log, greeting));
    EXPECT_EQ(*FindDialogueVariable(forge::DEMO_VISITED_VARIABLE), 1);
    EXPECT_FALSE(Started(log, farewell));

    // Leaving for the main menu frees the database; the next game loads it
    // again.
    game_.FreeDialogues();
    EXPECT_EQ(GetConversation(greeting), nullptr);
    EXPECT_TRUE(game_.DialoguesNeedLoading());
    EXPECT_TRUE(game_.LoadDialogues());
    EXPECT_NE(GetConversation(greeting), nullptr);
}

}  // namespace
