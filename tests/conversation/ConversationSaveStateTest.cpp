/*
 * Checks the bytes in which a conversation's runtime state is saved, and that they restore it. A
 * small two-conversation project is written to disk and loaded for each test; tests then change
 * slot 0 in memory, save it, and read it back into a running or an emptied database. A hand-built
 * entry of an unplayed conversation serves both as the expected output and as the base that the
 * refusal cases damage at computed offsets. Changing the format therefore means changing that
 * entry and those offsets together.
 */
#include "conversation/ConversationSaveState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "dialogue/DialogueDatabase.h"
#include "tests/support/DialogueScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

using forge::LineDesc;

// "talk": node 0 has three NPC lines and two replies, node 2 one NPC line
// and one reply. "other" has no lines at all.
forge::DialogueProject Project() {
    forge::DialogueProject project;
    forge::ProjectConversation talk;
    talk.name = "talk";
    talk.source = "talk.cc";
    // The first member of a LineDesc is an index into talk.texts, which NPC lines and replies
    // share: 0 to 3 are the NPC lines, 4 to 6 the replies. A new line needs a text as well.
    talk.desc.npcNodes[0] = {LineDesc{0, {}, {}}, LineDesc{1, {}, {}}, LineDesc{2, {}, {}}};
    talk.desc.npcNodes[2] = {LineDesc{3, {}, {}}};
    talk.desc.replyNodes[0] = {LineDesc{4, {}, {}}, LineDesc{5, {}, {}}};
    talk.desc.replyNodes[2] = {LineDesc{6, {}, {}}};
    talk.texts = {"a", "b", "c", "d", "e", "f", "g"};
    forge::ProjectConversation other = talk;
    other.name = "other";
    other.source = "other.cc";
    other.desc = forge::ConversationDesc{};
    // The order decides the slots: the tests expect "talk" in slot 0 and "other" in slot 1.
    project.conversations = {talk, other};
    return project;
}

// The entry of an unplayed "talk" as the section stores it.
std::vector<uint8_t> UnplayedTalk() {
    ByteWriter out;
    // An entry in use starts with 0 here, while an empty slot is the single byte 255.
    out.U8(0);
    // Five bytes, because the terminating zero of the name is saved too. The name thus fills
    // offsets 1 to 5 and the current node starts at 6.
    out.Bytes("talk", 5);
    out.U16(0);
    // Offsets 8 to 12. The restart node is the one at 9; 255 means none, since 0 is a real node.
    for (uint8_t value : {0, 255, 0, 255, 0}) out.U8(value);
    for (int table = 0; table < 3; ++table) {
        // Three tables with one node byte per node, offsets 13 to 162, all without a target.
        for (int node = 0; node < 50; ++node) out.U8(255);
    }
    // NPC line states: node 0 three lines, node 2 one, enabled and not done.
    for (int node = 0; node < 50; ++node) {
        const int lines = node == 0 ? 3 : node == 2 ? 1 : 0;
        out.U8(lines == 0 ? 255 : static_cast<uint8_t>(lines));
        for (int line = 0; line < lines; ++line) {
            out.U8(1);
            out.U8(0);
        }
    }
    // The reply chains follow in the same form, with two lines at node 0 and one at node 2: 5 + 1
    // + 3 + 47 = 56 bytes.
    for (int node = 0; node < 50; ++node) {
        const int lines = node == 0 ? 2 : node == 2 ? 1 : 0;
        out.U8(lines == 0 ? 255 : static_cast<uint8_t>(lines));
        for (int line = 0; line < lines; ++line) {
            out.U8(1);
            out.U8(0);
        }
    }
    // A missing steering cell takes one byte. One that exists takes three instead (target node,
    // line node, position in the chain), so an entry's size depends on its cells.
    for (int cell = 0; cell < 150; ++cell) out.U8(255);
    for (int node = 0; node < 50; ++node) {
        // The current line of each node is saved as a node and a position. Nodes with NPC lines
        // start on their own first line, the others have 255 for the node.
        out.U8(node == 0 || node == 2 ? static_cast<uint8_t>(node) : 255);
        out.U8(0);
    }
    out.Zeros(50);
    // One zero for each node without a hook. A hook puts more bytes here, as the hooked-node case
    // below shows.
    out.Zeros(50);
    return out.Take();
}

class ConversationSaveStateTest : public testing::Test {
protected:
    ConversationSaveStateTest() {
        // The project has to be on disk before the load, which takes no path. Both members are
        // already constructed when this body runs.
        EXPECT_TRUE(forge::WriteDialogueProject(folder_.Path(), Project()));
        EXPECT_EQ(testsupport::LoadDialogueProject(), 0);
    }

    std::vector<uint8_t> Section() {
        std::vector<uint8_t> bytes;
        for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) EXPECT_EQ(WriteConversationState(slot, bytes), 0);
        return bytes;
    }

    int32_t ReadSection(const std::vector<uint8_t>& bytes) {
        size_t offset = 0;
        int32_t failures = 0;
        // Stops at the first failure, because the entries have no fixed size and the next one can
        // only be found by reading this one to its end.
        for (int32_t slot = 0; slot < MAX_CONVERSATIONS && failures == 0; ++slot) {
            failures += ReadConversationState(slot, bytes, offset);
        }
        // After a full success nothing may be left over; after a failure the offset is not
        // checked.
        EXPECT_TRUE(failures != 0 || offset == bytes.size());
        return failures;
    }

    sConversation& Talk() { return *GetConversation(0); }

    testsupport::TempDir folder_{true};
    // Declared after folder_, so it is destroyed before the folder is.
    testsupport::DialogueScope dialogues_;
};

TEST_F(ConversationSaveStateTest, AnUnplayedConversationWritesItsLoadedState) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteConversationState(0, bytes), 0);
    // Compares every byte, so a field that is moved, widened or dropped fails here even if writer
    // and reader still agree with each other.
    EXPECT_EQ(bytes, UnplayedTalk());
    bytes.clear();
    EXPECT_EQ(WriteConversationState(5, bytes), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>{255});
}

TEST_F(ConversationSaveStateTest, TheStateTravelsThroughASavedGameFile) {
    sConversation& talk = Talk();
    talk.node = 2;
    talk.phase = 1;
    talk.restartNode = 2;
    talk.restartPending = 1;
    talk.resumeNode = 0;
    talk.ended = 1;
    talk.replyFallback[3] = 2;
    talk.replyRedirect[0] = 2;
    talk.replyLines[0]->next->done = 1;
    talk.npcLines[0]->enabled = 0;
    // Lines are owned by their chains, and currentLine, like the line pointers of cells and hooks
    // below, only points into them. Such a pointer can't be saved as it is; it has to be found
    // again from node and position, here node 0, position 2.
    talk.currentLine[0] = talk.npcLines[0]->next->next.get();
    talk.currentLineIndex[0] = 2;
    talk.redirectEmptyCells[4] = std::make_unique<sEmptyCell>();
    talk.redirectEmptyCells[4]->targetNode = 2;
    talk.redirectEmptyCells[4]->line = talk.replyLines[2].get();
    talk.hooks[0] = std::make_unique<sHook>();
    talk.hooks[0]->mark = 255;
    talk.hooks[0]->hookedNode = 2;
    talk.hooks[0]->lines = talk.replyLines[2].get();

    {
        // The inner scope ends the writing handle before the same file is opened for reading.
        cFileHandle file;
        ASSERT_EQ(file.Open("save.bin", "wb"), 0);
        for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) ASSERT_EQ(Save_Conversation_State(slot, &file), 0);
    }
    // A fresh database, as after loading the game from the main menu.
    testsupport::DialogueScope fresh;
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
    // Empties the slots again, so that each Load_Conversation_State has to bring its conversation
    // back before it can apply the state.
    Free_All_Dialogues();
    cFileHandle file;
    ASSERT_EQ(file.Open("save.bin", "rb"), 0);
    int32_t failures = 0;
    for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) failures += Load_Conversation_State(slot, &file);
    EXPECT_EQ(failures, 0);
    // The empty slot of "other" was loaded again by the name the save gives.
    ASSERT_NE(GetConversation(1), nullptr);
    const sConversation& loaded = Talk();
    EXPECT_EQ(loaded.node, 2);
    EXPECT_EQ(loaded.phase, 1);
    EXPECT_EQ(loaded.restartNode, 2);
    EXPECT_EQ(loaded.restartPending, 1);
    EXPECT_EQ(loaded.resumeNode, 0);
    EXPECT_EQ(loaded.ended, 1);
    EXPECT_EQ(loaded.replyFallback[3], 2);
    EXPECT_EQ(loaded.replyRedirect[0], 2);
    EXPECT_EQ(loaded.replyLines[0]->next->done, 1);
    EXPECT_EQ(loaded.npcLines[0]->enabled, 0);
    // Must be the line object of the newly loaded chain, so the pointers are compared and not just
    // the contents.
    EXPECT_EQ(loaded.currentLine[0], loaded.npcLines[0]->next->next.get());
    EXPECT_EQ(loaded.currentLineIndex[0], 2);
    ASSERT_NE(loaded.redirectEmptyCells[4], nullptr);
    EXPECT_EQ(loaded.redirectEmptyCells[4]->line, loaded.replyLines[2].get());
    ASSERT_NE(loaded.hooks[0], nullptr);
    EXPECT_EQ(loaded.hooks[0]->mark, 255);
    EXPECT_EQ(loaded.hooks[0]->lines, loaded.replyLines[2].get());
    EXPECT_EQ(loaded.hooks[0]->next, nullptr);
    // A second save of the loaded state is the same.
    std::vector<uint8_t> again;
    EXPECT_EQ(WriteConversationState(0, again), 0);
    std::vector<uint8_t> first;
    cFileHandle saved;
    ASSERT_EQ(saved.Open("save.bin", "rb"), 0);
    // Slot 0 was saved first, so its entry is the start of the file. Only as many bytes as the
    // second save has are read; the other slots follow them.
    first.resize(again.size());
    ASSERT_EQ(saved.Read(first.data(), 1, first.size()), static_cast<int>(first.size()));
    EXPECT_EQ(first, again);
}

TEST_F(ConversationSaveStateTest, ReadingIntoARunningGameReusesCellsAndReplacesHooks) {
    Talk().npcEmptyCells[1] = std::make_unique<sEmptyCell>();
    Talk().npcEmptyCells[1]->targetNode = 0;
    Talk().npcEmptyCells[1]->line = Talk().replyLines[0].get();
    // Taken while the cell's target is 0 and slot 2 has no hook. The changes below must be undone
    // by the read.
    const std::vector<uint8_t> bytes = Section();
    const sEmptyCell* cell = Talk().npcEmptyCells[1].get();
    Talk().npcEmptyCells[1]->targetNode = 2;
    Talk().hooks[2] = std::make_unique<sHook>();
    Talk().hooks[2]->hookedNode = 0;
    testsupport::LogCapture log;
    EXPECT_EQ(ReadSection(bytes), 0);
    // The existing cell is filled in place, so pointers to it stay valid. The hook, which the save
    // doesn't have, is removed.
    EXPECT_EQ(Talk().npcEmptyCells[1].get(), cell);
    EXPECT_EQ(cell->targetNode, 0);
    EXPECT_EQ(Talk().hooks[2], nullptr);
    EXPECT_TRUE(log.Contains("DoneX not null in load_donexblock\n"));
}

TEST_F(ConversationSaveStateTest, SavesThatDoNotFitAreRefusedAndChangeNothing) {
    const std::vector<uint8_t> good = UnplayedTalk();
    // Offsets into the entry of "talk".
    const size_t name = 1;
    const size_t node = 6;
    const size_t restart = 9;
    const size_t fallbacks = 13;
    const size_t npcStates = fallbacks + 150;
    // Node 0 takes 1 + 6 bytes, node 2 takes 1 + 2, and the 48 are the single bytes of the nodes
    // without lines. So the reply states start at 163 + 58 = 221, the cells at 277, the current
    // lines at 427 and the hooks at 577.
    const size_t replyStates = npcStates + 1 + 6 + 1 + 2 + 48;
    const size_t cells = replyStates + 1 + 4 + 1 + 2 + 48;
    const size_t currentLines = cells + 150;
    const size_t hooks = currentLines + 100 + 50;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Part of the expected log message. It shows that a case was refused for its own reason
        // and not for some earlier damage.
        const char* logged;
    };
    // Overwrites bytes and keeps the size, so all later offsets still hold.
    auto patched = [&good](size_t offset, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = good;
        bytes.erase(bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + with.size()));
        bytes.insert(bytes.begin() + static_cast<long>(offset), with.begin(), with.end());
        return bytes;
    };
    // Pushes the rest back. The surplus byte this leaves in a table doesn't matter, as the read
    // must already have failed at the inserted values.
    auto inserted = [&good](size_t offset, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.begin() + static_cast<long>(offset), with.begin(), with.end());
        return bytes;
    };
    // The count is raised to 4 and a fourth pair of states added, so the entry stays well formed
    // and only the chain of 3 contradicts it.
    std::vector<uint8_t> fourOnThree = inserted(npcStates + 1, {1, 0});
    fourOnThree[npcStates] = 4;
    std::vector<uint8_t> longName = {0};
    for (int i = 0; i < 16; ++i) longName.push_back('a');
    longName.push_back(0);
    // Positions count from 0 and are tried just past the end: 2 for the two replies of node 0, 3
    // for its three NPC lines. "other" fills all five name bytes and is ended by the zero low byte
    // of the node after it.
    const Case cases[] = {
        {"a count of 4 on a chain of 3", fourOnThree, "a line-state count longer than its chain: 4"},
        {"a name that does not end in 16 bytes", longName, "does not end within 16 bytes"},
        {"a name of another slot", patched(name, {'o', 't', 'h', 'e', 'r'}), "other is not the one of slot 0"},
        {"an empty name", {0, 0}, "a conversation name of length 0"},
        {"a node past 50", patched(node, {51, 0}), "a current node 51"},
        {"a restart node of 50", patched(restart, {50}), "a restart node 50"},
        {"a fallback node of 200", patched(fallbacks + 7, {200}), "a fallback node 200"},
        {"a cell whose target is 60", inserted(cells + 3, {60, 0, 0}), "target node 60"},
        {"a cell in a node past 49", inserted(cells + 3, {1, 50, 0}), "line node 50"},
        {"a cell past its chain", inserted(cells + 3, {1, 0, 2}), "a steering cell's line position 2"},
        {"a current line node of 50", patched(currentLines, {50, 0}), "a current line's node 50"},
        {"a current line past its chain", patched(currentLines, {0, 3}), "a current line's position 3"},
        {"a hooked node of 50", inserted(hooks, {1, 0, 50}), "a hooked node 50"},
        {"cut off", std::vector<uint8_t>(good.begin(), good.end() - 1), "is cut off"},
        {"nothing", {}, "ends at slot 0"},
    };
    for (const Case& c : cases) {
        // A value no entry here contains. The node comes early in the entry, so finding 9
        // afterwards, even when a hook near the end was bad, shows that nothing is applied before
        // the whole entry has been checked.
        Talk().node = 9;
        testsupport::LogCapture log;
        size_t offset = 0;
        EXPECT_EQ(ReadConversationState(0, c.bytes, offset), 1) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_EQ(Talk().node, 9) << c.what;
        EXPECT_EQ(Talk().npcLines[0]->enabled, 1) << c.what;
    }
    size_t offset = 0;
    EXPECT_EQ(ReadConversationState(0, good, offset), 0);
    EXPECT_EQ(offset, good.size());
    EXPECT_EQ(Talk().node, 0);
}

// A chain's length is saved in one byte in which 255 stands for a node
// without lines.
TEST_F(ConversationSaveStateTest, TheLongestChainASaveCanCountTravelsAndALongerOneIsNeverLoaded) {
    struct Case {
        uint32_t lines;
        bool loads;
    };
    for (const Case& c : {Case{254, true}, Case{255, false}}) {
        SCOPED_TRACE(c.lines);
        Free_All_Dialogues();
        forge::DialogueProject project = Project();
        project.conversations[0].desc.npcNodes[4].assign(c.lines, LineDesc{0, {}, {}});
        ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project));
        testsupport::LogCapture log;
        if (!c.loads) {
            EXPECT_NE(testsupport::LoadDialogueProject(), 0);
            EXPECT_TRUE(log.Contains("talk NPC node 4 has 255 lines"));
            continue;
        }
        ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
        sDialogueLine* last = Talk().npcLines[4].get();
        while (last->next != nullptr) last = last->next.get();
        // Marks the last of the 254 lines, saves, clears the mark and reads: it returns only if
        // the whole chain was counted and walked.
        last->done = 1;
        const std::vector<uint8_t> bytes = Section();
        last->done = 0;
        EXPECT_EQ(ReadSection(bytes), 0);
        EXPECT_EQ(ChainLength(Talk().npcLines[4].get()), c.lines);
        EXPECT_EQ(last->done, 1);
    }
    // One made longer in memory is not written: the save would not load.
    Free_All_Dialogues();
    forge::DialogueProject project = Project();
    project.conversations[0].desc.npcNodes[4].assign(254, LineDesc{0, {}, {}});
    ASSERT_TRUE(forge::WriteDialogueProject(folder_.Path(), project));
    ASSERT_EQ(testsupport::LoadDialogueProject(), 0);
    sDialogueLine* tail = Talk().npcLines[4].get();
    while (tail->next != nullptr) tail = tail->next.get();
    // The 255th line would make the count equal to the byte for a node without lines.
    tail->next = std::make_unique<sDialogueLine>();
    testsupport::LogCapture log;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(WriteConversationState(0, bytes), 1);
    EXPECT_TRUE(log.Contains("a node of talk has 255 lines"));
}

TEST_F(ConversationSaveStateTest, ASavedConversationThatCannotBeLoadedFailsTheSlot) {
    std::vector<uint8_t> bytes = UnplayedTalk();
    Free_All_Dialogues();
    // With the slot emptied and the database gone, the name in the entry has nothing to load from.
    std::filesystem::remove(folder_.File("data/dialogue/all.db"));
    testsupport::LogCapture log;
    size_t offset = 0;
    // Without the database the single file "talk.all" is missing.
    EXPECT_EQ(ReadConversationState(0, bytes, offset), 1);
    EXPECT_EQ(GetConversation(0), nullptr);
}

}  // namespace
