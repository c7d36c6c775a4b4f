// The quest log page through the game object's frames on a fixture level:
// the demo's quest log shows the entry that the hermit's gift changed, a
// long entry starts scrolled to its end and the page's scroll buttons move
// it a line at a time between the limits of the entries area, and the
// close button ends the page with no quest chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "conversation/QuestLog.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "game/GameServices.h"
#include "game/Zarn2.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/dialogue/DialogueWriter.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr int MAX_PAGE_FRAMES = 2000;
constexpr int LEFT_BUTTON = 0;
// The page's buttons: the entries' scroll buttons and the close button.
constexpr int32_t SCROLL_UP_X = 712 + 12;
constexpr int32_t SCROLL_UP_Y = 172 + 18;
constexpr int32_t SCROLL_DOWN_X = 712 + 12;
constexpr int32_t SCROLL_DOWN_Y = 400 + 18;
constexpr int32_t CLOSE_X = 396 + 90;
constexpr int32_t CLOSE_Y = 514 + 36;

class QuestLogEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    bool LoadsDialogues() const override { return true; }
    void WriteMoreContent() override { SetModalInputPump([this] { PlayerFrame(); }); }
    void TearDown() override {
        SetModalInputPump(nullptr);
        PlayLevelFixture::TearDown();
        ResetShellState();
    }

    // Each frame of the page: what the entries show, then the next click
    // (a press in one frame, its release in the next, a frame between
    // clicks).
    void PlayerFrame() {
        if (++pageFrames > MAX_PAGE_FRAMES) RequestQuit();
        auto* entries = dynamic_cast<cInterfaceString*>(system.interfaceManager->GetObject(GetQuestEntriesWidget()));
        if (entries != nullptr && entries->GetText() != nullptr) {
            text = entries->GetText();
            top = entries->GetY();
            height = entries->GetTextHeight();
        }
        if (pressed) {
            window.InjectEvent(platform::InputEvent::Button(LEFT_BUTTON, false));
            pressed = false;
            tops.push_back(top);
        } else if (++wait >= 3 && next < clicks.size()) {
            wait = 0;
            window.InjectEvent(platform::InputEvent::Position(clicks[next].first, clicks[next].second));
            window.InjectEvent(platform::InputEvent::Button(LEFT_BUTTON, true));
            pressed = true;
            ++next;
        }
        window.PumpEvents();
    }
    // Replaces the quest log of the data folder's project with one whose
    // first entry is the text.
    void WriteQuestLog(const std::string& entry) {
        forge::DialogueProject project;
        project.symbols = {"TheDM"};
        forge::ProjectConversation log;
        log.name = forge::DEMO_QUEST_LOG;
        log.source = "questlog.cc";
        log.desc.headList = {{58,
                              {forge::Constant(0), forge::Constant(0), forge::Constant(0), forge::Constant(0),
                               forge::Constant(0), forge::Constant(0)}}};
        log.desc.npcNodes[0] = {forge::LineDesc{0, {}, {}}};
        log.desc.replyNodes[0] = {forge::LineDesc{1, {{57, {}}}, {}}};
        log.texts = {entry, "The only quest"};
        log.desc.voices = {"", ""};
        project.conversations = {log};
        ASSERT_TRUE(forge::WriteDialogueProject(".", project));
        game.FreeDialogues();
        ASSERT_TRUE(game.LoadDialogues());
    }

    std::vector<std::pair<int32_t, int32_t>> clicks;
    size_t next = 0;
    int wait = 0;
    bool pressed = false;
    int pageFrames = 0;
    std::string text;
    int32_t top = -1;
    int32_t height = 0;
    std::vector<int32_t> tops;
};

TEST_F(QuestLogEndToEndTest, TheGiftChangesTheFirstEntryAndClosingChoosesNothing) {
    const int32_t log = Find_Conversation(forge::DEMO_QUEST_LOG);
    ASSERT_GE(log, 0);
    clicks = {{CLOSE_X, CLOSE_Y}};
    ASSERT_TRUE(QuestLog_Activate(log));
    EXPECT_EQ(text, forge::DEMO_QUEST_START);

    *FindDialogueVariable(forge::DEMO_GIFT_VARIABLE) = 1;
    next = 0;
    ASSERT_TRUE(QuestLog_Activate(log));
    EXPECT_EQ(text, forge::DEMO_QUEST_GIFT);
    const sConversation* conversation = GetConversation(log);
    EXPECT_EQ(LineAt(conversation->replyLines[0].get(), 0)->done, 0);
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_LT(pageFrames, MAX_PAGE_FRAMES);
}

TEST_F(QuestLogEndToEndTest, ALongEntryStartsAtItsEndAndScrollsALineAtATimeWithinTheArea) {
    std::string entry;
    for (int word = 0; word < 330; ++word) entry += "word ";
    WriteQuestLog(entry);
    // Down at the end moves nothing; up three times, then far past the top.
    clicks = {{SCROLL_DOWN_X, SCROLL_DOWN_Y}};
    for (int press = 0; press < 3; ++press) clicks.push_back({SCROLL_UP_X, SCROLL_UP_Y});
    for (int press = 0; press < 60; ++press) clicks.push_back({SCROLL_UP_X, SCROLL_UP_Y});
    clicks.push_back({CLOSE_X, CLOSE_Y});
    ASSERT_TRUE(QuestLog_Activate(Find_Conversation(forge::DEMO_QUEST_LOG)));
    ASSERT_GT(height, QUEST_ENTRIES_BOTTOM - QUEST_ENTRIES_TOP);
    ASSERT_EQ(tops.size(), clicks.size());
    // Each click's top is taken before the click acts.
    const int32_t end = QUEST_ENTRIES_BOTTOM - height;
    EXPECT_EQ(tops[0], end);
    EXPECT_EQ(tops[1], end);
    const int32_t line = tops[2] - tops[1];
    EXPECT_GT(line, 0);
    EXPECT_EQ(tops[3] - tops[2], line);
    EXPECT_EQ(tops[4] - tops[3], line);
    EXPECT_EQ(tops.back(), QUEST_ENTRIES_TOP);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_LE(tops[i], QUEST_ENTRIES_TOP);
}

}  // namespace
