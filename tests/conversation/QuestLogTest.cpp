// The quest log over a scripted player: the NPC step collects entries (a
// "null" text adds none), the entries show joined by blank lines, a chosen
// quest's reply is done and runs, and closing the page only ends it.
#include "conversation/QuestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "dialogue/DialogueDatabase.h"
#include "tests/conversation/ConversationTestRig.h"
#include "tests/support/LogCapture.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cInterfaceString.h"

namespace conversationtest {
namespace {

using forge::LineDesc;
using forge::Node;

constexpr uint8_t ccGOTO = 50;
constexpr uint8_t ccGOTOREPLY = 51;
constexpr uint8_t ccEND = 57;
const forge::DirectiveDesc END = {ccEND, {}};

// Entries on nodes 0 to 3 (node 2's is "null"); node 3 offers two quests:
// the first puts 1 into variable 5 and shows node 4's page, the second puts
// 2 there and ends.
forge::ProjectConversation Quests(const std::string& pageText = "Page of quest A.") {
    forge::ProjectConversation log = ConversationRig::Conversation("questlog", 0);
    log.texts = {"First entry.", "Second entry.", "null", "Third entry.", "Quest A", "Quest B", pageText};
    log.desc.voices = std::vector<std::string>(log.texts.size());
    log.desc.npcNodes[0] = {LineDesc{0, {{ccGOTO, {Node(1)}}}, {}}};
    log.desc.npcNodes[1] = {LineDesc{1, {{ccGOTO, {Node(2)}}}, {}}};
    log.desc.npcNodes[2] = {LineDesc{2, {{ccGOTO, {Node(3)}}}, {}}};
    log.desc.npcNodes[3] = {LineDesc{3, {}, {}}};
    log.desc.replyNodes[3] = {LineDesc{4, {Put(1, 5), {ccGOTO, {Node(4)}}}, {}}, LineDesc{5, {Put(2, 5), END}, {}}};
    log.desc.npcNodes[4] = {LineDesc{6, {{ccGOTOREPLY, {Node(3)}}}, {}}};
    return log;
}

class QuestLogTest : public ConversationRig {
protected:
    QuestLogTest() {
        host.onFrame = [this](int) { Player(); };
    }
    // At each wait of the page: what it shows, then the next answer.
    void Player() {
        if (next >= answers.size()) return;
        auto* entries = dynamic_cast<cInterfaceString*>(interface.GetObject(GetQuestEntriesWidget()));
        shown.push_back(entries != nullptr && entries->GetText() != nullptr ? entries->GetText() : "");
        const std::string& answer = answers[next++];
        int32_t code = GAMEMESSAGE_CLOSE;
        int32_t p1 = 0;
        int32_t sender = -1;
        if (answer.rfind("quest ", 0) == 0) {
            code = GAMEMESSAGE_MENU_CHOICE;
            p1 = std::stoi(answer.substr(6));
            sender = GetQuestListWidget();
        } else if (answer.rfind("scroll ", 0) == 0) {
            code = GAMEMESSAGE_LIST_PRESSED;
            sender = GetQuestScrollWidget(answer == "scroll up");
        }
        messages.queue.PostMessage(ADDRESS_INTERFACE, sender, ADDRESS_CONVERSATION, 0, code, p1, 0, 0, 0, 0, 0, 0,
                                   false, 0, 0, 0, 0, 0);
    }

    std::vector<std::string> answers;
    size_t next = 0;
    std::vector<std::string> shown;
};

TEST_F(QuestLogTest, EntriesAreCollectedJoinedByBlankLinesAndAChosenQuestIsDoneAndRuns) {
    Load({Quests()});
    answers = {"quest 0", "quest 1"};
    ASSERT_TRUE(QuestLog_Activate(0));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "First entry.\n\nSecond entry.\n\nThird entry.");
    EXPECT_EQ(shown[1], "Page of quest A.");
    const sConversation* log = GetConversation(0);
    EXPECT_EQ(LineAt(log->replyLines[3].get(), 0)->done, 1);
    EXPECT_EQ(LineAt(log->replyLines[3].get(), 1)->done, 1);
    EXPECT_EQ(Var(5), 2);
    EXPECT_EQ(log->ended, 1);
    // The page is gone and the game as it was.
    EXPECT_EQ(interface.GetWidgetCount(), 0);
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(GetQuestEntryCount(), 0);
    EXPECT_TRUE(host.windowsShown);
    EXPECT_EQ(game.state.gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
}

TEST_F(QuestLogTest, ClosingThePageOnlyEndsIt) {
    Load({Quests()});
    answers = {"close"};
    ASSERT_TRUE(QuestLog_Activate(0));
    const sConversation* log = GetConversation(0);
    EXPECT_EQ(LineAt(log->replyLines[3].get(), 0)->done, 0);
    EXPECT_EQ(LineAt(log->replyLines[3].get(), 1)->done, 0);
    EXPECT_EQ(Var(5), 0);
    EXPECT_EQ(log->ended, 1);
    EXPECT_EQ(interface.GetWidgetCount(), 0);
}

// More quests than the list's 26 rows: the first 26 are listed, with a
// line in the debug log, a choice beyond them is no choice, and the last
// listed row runs its own quest.
TEST_F(QuestLogTest, TheListHoldsTwentySixQuestsAndAChoiceBeyondThemIsNone) {
    constexpr int QUESTS = 30;
    forge::ProjectConversation log = ConversationRig::Conversation("questlog", 0);
    log.texts = {"An entry."};
    for (int quest = 0; quest < QUESTS; ++quest) {
        log.texts.push_back("Quest " + std::to_string(quest));
        log.desc.replyNodes[0].push_back(
            LineDesc{static_cast<uint16_t>(quest + 1), {Put(static_cast<uint16_t>(quest + 1), 5), END}, {}});
    }
    log.desc.voices = std::vector<std::string>(log.texts.size());
    log.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    Load({log});
    testsupport::LogCapture logged;
    int32_t rows = -1;
    host.onFrame = [&](int) {
        const auto* list = dynamic_cast<const cInterfaceScrollingBox*>(interface.GetObject(GetQuestListWidget()));
        if (list != nullptr) rows = list->GetLineCount();
        Player();
    };
    answers = {"quest 26", "quest 29", "quest 25"};
    ASSERT_TRUE(QuestLog_Activate(0));
    EXPECT_EQ(rows, 26);
    EXPECT_TRUE(logged.Contains("30 quests; the first 26 are listed"));
    // Rows 26 and 29 do not exist: only row 25 ran, the 26th quest.
    EXPECT_EQ(Var(5), 26);
    EXPECT_EQ(LineAt(GetConversation(0)->replyLines[0].get(), 25)->done, 1);
    EXPECT_EQ(LineAt(GetConversation(0)->replyLines[0].get(), 26)->done, 0);
    EXPECT_EQ(GetConversation(0)->ended, 1);
}

TEST_F(QuestLogTest, NoQuestLogConversationOpensNothing) {
    Load({Quests()});
    EXPECT_FALSE(QuestLog_Activate(1));
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(interface.GetWidgetCount(), 0);
}

}  // namespace
}  // namespace conversationtest
