/*
 * Checks the state that conversations share: text boxes, quest entries, the voice and item sound
 * slots, the frame clock and the next conversation. It is reached through free functions and
 * outlives a single test, so the fixture resets it on both sides. The tests cover the limits of
 * the two lists and which values each kind of start puts back.
 */
#include "conversation/ConversationEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace {

class ConversationEngineTest : public testing::Test {
protected:
    // Resetting before and after means that a test neither sees values left by earlier code nor
    // leaves its own behind.
    ConversationEngineTest() { ResetConversationEngine(); }
    ~ConversationEngineTest() override { ResetConversationEngine(); }
};

TEST_F(ConversationEngineTest, EverythingStartsEmpty) {
    EXPECT_EQ(GetTextBoxCount(), 0);
    EXPECT_FALSE(IsBoxShown());
    EXPECT_EQ(GetNextConversation(), NO_NEXT_CONVERSATION);
    EXPECT_EQ(GetVoicePackage(), nullptr);
    EXPECT_EQ(GetVoiceSlot(), -1);
    EXPECT_EQ(GetVoicedLineCount(), 0);
    EXPECT_EQ(GetConversationFrameClock(), 0u);
    EXPECT_EQ(GetItemSoundSlot(), -1);
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(GetQuestEntryCount(), 0);
}

TEST_F(ConversationEngineTest, TwentyTextBoxesFitAndTheTwentyFirstIsRefused) {
    // Box k gets widget 100 + k and reply k - 1. Box 0 therefore has reply -1, and box 19 has
    // widget 119, as checked below.
    for (int box = 0; box < MAX_TEXT_BOXES; ++box) EXPECT_TRUE(AddTextBox(100 + box, box - 1)) << box;
    testsupport::LogCapture log;
    EXPECT_FALSE(AddTextBox(999, 3));
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(GetTextBoxCount(), MAX_TEXT_BOXES);
    ASSERT_NE(GetTextBox(19), nullptr);
    EXPECT_EQ(GetTextBox(19)->widgetId, 119);
    EXPECT_EQ(GetTextBox(0)->reply, -1);
    // The index just past the last box and a negative one both give nullptr.
    EXPECT_EQ(GetTextBox(20), nullptr);
    EXPECT_EQ(GetTextBox(-1), nullptr);
    ClearTextBoxes();
    EXPECT_EQ(GetTextBoxCount(), 0);
    // Clearing makes room again after a refused box.
    EXPECT_TRUE(AddTextBox(5, -1));
}

TEST_F(ConversationEngineTest, ThirtyQuestEntriesFitAndTheThirtyFirstIsRefused) {
    for (int entry = 0; entry < MAX_QUEST_ENTRIES; ++entry) {
        // The string is a temporary that dies at the end of this statement, so the entry must keep
        // its own copy of the text for the later read of "quest 29".
        EXPECT_TRUE(AddQuestEntry(("quest " + std::to_string(entry)).c_str())) << entry;
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(AddQuestEntry("one too many"));
    EXPECT_EQ(GetQuestEntryCount(), MAX_QUEST_ENTRIES);
    ASSERT_NE(GetQuestEntry(29), nullptr);
    EXPECT_EQ(*GetQuestEntry(29), "quest 29");
    EXPECT_EQ(GetQuestEntry(30), nullptr);
    ClearQuestEntries();
    EXPECT_EQ(GetQuestEntryCount(), 0);
}

TEST_F(ConversationEngineTest, ResetPutsEveryValueBack) {
    // The values set here differ from the starting ones, so a value that the reset forgot would
    // show below.
    AddTextBox(1, -1);
    SetBoxShown(true);
    SetNextConversation(12);
    SetVoiceSlot(3);
    SetVoicedLineCount(4);
    SetConversationFrameClock(900);
    SetItemSoundSlot(2);
    SetQuestLogRunning(true);
    AddQuestEntry("entry");
    ResetConversationEngine();
    EXPECT_EQ(GetTextBoxCount(), 0);
    EXPECT_FALSE(IsBoxShown());
    EXPECT_EQ(GetNextConversation(), NO_NEXT_CONVERSATION);
    EXPECT_EQ(GetVoiceSlot(), -1);
    EXPECT_EQ(GetVoicedLineCount(), 0);
    EXPECT_EQ(GetConversationFrameClock(), 0u);
    EXPECT_EQ(GetItemSoundSlot(), -1);
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(GetQuestEntryCount(), 0);
}

TEST_F(ConversationEngineTest, EachCallAndEachConversationStartFromTheirOwnValues) {
    SetItemSoundSlot(4);
    SetNextConversation(12);
    SetConversationFrameClock(900);
    // Starting a conversation forgets the pending one, 12, and sets the clock to the time passed
    // in, 1500 in place of 900.
    BeginConversation(1500);
    EXPECT_EQ(GetNextConversation(), NO_NEXT_CONVERSATION);
    EXPECT_EQ(GetConversationFrameClock(), 1500u);
    // A chained conversation keeps the call's item sound.
    EXPECT_EQ(GetItemSoundSlot(), 4);
    // A call can run several chained conversations. Its start clears the item sound, and it leaves
    // the clock alone because that belongs to the single conversation.
    BeginConversationCall();
    EXPECT_EQ(GetItemSoundSlot(), -1);
    EXPECT_EQ(GetConversationFrameClock(), 1500u);
}

}  // namespace
