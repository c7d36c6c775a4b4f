/*
 * Checks how conversation files are read, from text lists up to whole records. Most binary input
 * is made by the forge encoder from a ConversationDesc and parsed back, while malformed node
 * tables are put together byte by byte. The readers return 0 when the input is kept and 1 when it
 * is refused, and a refusal leaves empty lists or null chains. A bad opcode is the milder case: it
 * ends one directive list and the conversation survives.
 */
#include "dialogue/ConversationFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

using forge::ConversationDesc;
using forge::DirectiveDesc;
using forge::LineDesc;

TEST(ConversationFileTest, TextSectionsSplitAtLineFeedsAndLongLines) {
    const std::string long2047(2047, 'a');
    const std::string long2048 = std::string(2047, 'b') + "c";
    // The different last character shows where the split falls: 2,047 characters fill one line and
    // the c starts the next.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"CRLF", "one\r\ntwo\r\n", {"one", "two"}},
        {"no final LF", "one\ntwo", {"one", "two"}},
        {"empty line kept", "one\n\nthree\n", {"one", "", "three"}},
        {"2,047 characters", long2047 + "\n", {long2047}},
        {"2,048 characters", long2048 + "\nend", {std::string(2047, 'b'), "c", "end"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: a read replaces the list and does not append to
        // it.
        std::vector<std::string> lines = {"old"};
        EXPECT_EQ(ReadTextLines(c.text, lines), 0) << c.what;
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// 750 lines are accepted and the 751st refuses the whole text, leaving no partial list.
TEST(ConversationFileTest, TextListsOfMoreThan750LinesAreRefused) {
    std::string text;
    for (int i = 0; i < 750; ++i) text += "x\n";
    std::vector<std::string> lines;
    EXPECT_EQ(ReadTextLines(text, lines), 0);
    EXPECT_EQ(lines.size(), 750u);
    testsupport::LogCapture log;
    EXPECT_EQ(ReadTextLines(text + "x\n", lines), 1);
    EXPECT_TRUE(lines.empty());
    // The 750 lines without a tab count towards the limit as well, so this file has 751 lines
    // although only one carries a text.
    EXPECT_EQ(ReadCompanionTexts(text + "0\tx\n", lines), 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(log.Lines().empty());
}

TEST(ConversationFileTest, CompanionTextsAreTheSecondTabField) {
    testsupport::LogCapture log;
    std::vector<std::string> texts;
    // Leading tabs are skipped, a run of tabs separates fields like a single one, and fields after
    // the second are ignored. A text's id is its position in the file.
    const std::string file =
        "0\tHello there.\n"
        "\t\t1\t\t\tTabs run together.\textra\r\n"
        "2 no second field\n"
        "3\tAfter the gap.";
    EXPECT_EQ(ReadCompanionTexts(file, texts), 0);
    // The line without a second field keeps its id with an empty text, so
    // the next line is still text id 3.
    const std::vector<std::string> expected = {"Hello there.", "Tabs run together.", "", "After the gap."};
    EXPECT_EQ(texts, expected);
    // The faulty line is only logged; the read still returned 0.
    EXPECT_TRUE(log.Contains("problem in dialogue file\n"));
}

// The smallest conversation that uses every kind of chain. NPC node 0 has two lines, the first
// with a directive and two items; node 7 has one NPC line and one reply. Tests damage their own
// copy, so the counts they check afterwards come from here.
ConversationDesc TwoNodeConversation() {
    ConversationDesc desc;
    desc.headList = {{149, {forge::Constant(0), forge::Constant(0), forge::Constant(1)}}};
    desc.startList = {{57, {}}};
    LineDesc first{1, {{50, {forge::Node(7)}}}, {}};
    first.items = {LineDesc{9, {{57, {}}}, {}}, LineDesc{10, {}, {}}};
    desc.npcNodes[0] = {first, LineDesc{2, {}, {}}};
    desc.npcNodes[7] = {LineDesc{3, {}, {}}};
    desc.replyNodes[7] = {LineDesc{4, {{51, {forge::Node(0)}}}, {}}};
    return desc;
}

TEST(ConversationFileTest, ABodyBuildsNodeChainsAndTheStateOfAnUnplayedConversation) {
    sConversation conversation;
    const std::vector<uint8_t> body = forge::EncodeConversationBody(TwoNodeConversation());
    ASSERT_EQ(ParseConversationBody(body, conversation), 0);
    ASSERT_NE(conversation.headList, nullptr);
    EXPECT_EQ(conversation.headList->opcode, 149);
    ASSERT_NE(conversation.startList, nullptr);
    EXPECT_EQ(conversation.startList->opcode, 57);

    // The conversation owns its lines, so these raw pointers hold only while it lives.
    sDialogueLine* first = conversation.npcLines[0].get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->textId, 1);
    ASSERT_NE(first->directives, nullptr);
    EXPECT_EQ(first->directives->operands[0].low, 7);
    ASSERT_NE(first->items, nullptr);
    EXPECT_EQ(first->items->textId, 9);
    ASSERT_NE(first->items->items, nullptr);
    EXPECT_EQ(first->items->items->textId, 10);
    EXPECT_EQ(first->items->items->items, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->textId, 2);
    EXPECT_EQ(first->enabled, 1);
    EXPECT_EQ(first->done, 0);
    EXPECT_EQ(ChainLength(conversation.npcLines[7].get()), 1u);
    EXPECT_EQ(ChainLength(conversation.replyLines[7].get()), 1u);
    // A node without lines is a null chain.
    EXPECT_EQ(conversation.replyLines[0], nullptr);

    EXPECT_EQ(conversation.node, 0);
    EXPECT_EQ(conversation.phase, 0);
    EXPECT_EQ(conversation.restartNode, NO_NODE);
    EXPECT_EQ(conversation.resumeNode, NO_NODE);
    EXPECT_EQ(conversation.restartPending, 0);
    EXPECT_EQ(conversation.ended, 0);
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        EXPECT_EQ(conversation.npcFallback[node], NO_NODE);
        EXPECT_EQ(conversation.replyFallback[node], NO_NODE);
        EXPECT_EQ(conversation.replyRedirect[node], NO_NODE);
        EXPECT_EQ(conversation.npcEmptyCells[node], nullptr);
        EXPECT_EQ(conversation.hooks[node], nullptr);
        // Each node starts at its first line, which is null for a node that has none.
        EXPECT_EQ(conversation.currentLine[node], conversation.npcLines[node].get());
        EXPECT_EQ(conversation.currentLineIndex[node], 0);
    }
}

// Section 0 with the given NPC table bytes after two empty lists.
std::vector<uint8_t> BodyWithNpcTable(const std::vector<uint8_t>& table) {
    // The four leading zero bytes are the two empty lists, and the extra byte at the end is an
    // empty reply table.
    std::vector<uint8_t> body(4 + table.size() + 1, 0);
    std::copy(table.begin(), table.end(), body.begin() + 4);
    return body;
}

// A node of the NPC table holding so many lines without text, directives or
// items.
std::vector<uint8_t> NodeOfLines(uint32_t lines) {
    // The count is a single byte, so lines must not exceed 255. A line without content takes seven
    // bytes, starting with 0xFF 0xFF in place of a text id.
    std::vector<uint8_t> table = {1, static_cast<uint8_t>(lines)};
    for (uint32_t line = 0; line < lines; ++line) table.insert(table.end(), {0xFF, 0xFF, 0, 0, 0, 0, 0});
    return table;
}

TEST(ConversationFileTest, HostileBodiesAreRefusedAndLeaveNoLines) {
    // 51 nodes of one line each would fill slots 0 to 50, one beyond the last slot.
    std::vector<uint8_t> pastSlot49 = {51};
    for (int slot = 0; slot < 51; ++slot) pastSlot49.insert(pastSlot49.end(), {1, 0, 0, 0, 0, 0, 0, 0});
    // The leading 1 counts the nodes that hold lines. The 49 zero bytes pass over slots 0 to 48,
    // so the single line lands in slot 49.
    std::vector<uint8_t> slot49 = {1};
    for (int slot = 0; slot < 49; ++slot) slot49.push_back(0);
    slot49.insert(slot49.end(), {1, 0, 0, 0, 0, 0, 0, 0});
    std::vector<uint8_t> cut = forge::EncodeConversationBody(TwoNodeConversation());
    cut.resize(cut.size() - 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
        int32_t result;
    };
    const Case cases[] = {
        {"a node slot past 49", BodyWithNpcTable(pastSlot49), 1},
        {"node 49 is the last slot", BodyWithNpcTable(slot49), 0},
        // A saved game could not say how many lines it holds.
        {"a node of 255 lines", BodyWithNpcTable(NodeOfLines(255)), 1},
        {"a node of 254 lines", BodyWithNpcTable(NodeOfLines(254)), 0},
        {"cut off inside a node", cut, 1},
        {"empty", {}, 1},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // log check.
        testsupport::LogCapture log;
        sConversation conversation;
        EXPECT_EQ(ParseConversationBody(c.body, conversation), c.result) << c.what;
        if (c.result == 0) continue;
        EXPECT_FALSE(log.Lines().empty()) << c.what;
        EXPECT_EQ(conversation.headList, nullptr) << c.what;
        // Nodes read before the fault must be gone too, not only the one that failed.
        for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
            EXPECT_EQ(conversation.npcLines[node], nullptr) << c.what;
            EXPECT_EQ(conversation.replyLines[node], nullptr) << c.what;
        }
    }
}

// Nothing marks a list's end but its count, so a list ends at a bad opcode
// and the reading goes on where it stopped: the record is kept with the
// directives before the bad one, and only that list is reported.
TEST(ConversationFileTest, AListEndingAtABadOpcodeKeepsTheConversation) {
    // One good description is damaged in three places: after a valid directive in a reply, as the
    // sole directive of an item, and after a valid directive in the head list.
    ConversationDesc badLine = TwoNodeConversation();
    badLine.replyNodes[7][0].directives = {{51, {forge::Node(3)}}, {12, {}}};
    ConversationDesc badItem = TwoNodeConversation();
    badItem.npcNodes[0][0].items[1].directives = {{250, {}}};
    ConversationDesc badHead = TwoNodeConversation();
    badHead.headList = {{57, {}}, {3, {}}};
    struct Case {
        const char* what;
        ConversationDesc desc;
        const char* report;
        bool unfinished;
    };
    const Case cases[] = {
        {"a reply's list", badLine, "a directive list of talk reply node 7 ends at a bad opcode", false},
        {"an item's list", badItem, "a directive list of talk NPC node 0 ends at a bad opcode", false},
        {"the head list", badHead, "the head list of conversation talk ends at a bad opcode", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        sConversation conversation;
        // The reports name the conversation, so it needs a name before parsing.
        std::strcpy(conversation.name, "talk");
        ASSERT_EQ(ParseConversationBody(forge::EncodeConversationBody(c.desc), conversation), 0);
        EXPECT_TRUE(log.Contains(c.report));
        EXPECT_TRUE(log.Contains("is not a directive; the list ends before it"));
        // Every node, line and item is there.
        EXPECT_EQ(ChainLength(conversation.npcLines[0].get()), 2u);
        EXPECT_EQ(ChainLength(conversation.npcLines[7].get()), 1u);
        EXPECT_EQ(ChainLength(conversation.replyLines[7].get()), 1u);
        ASSERT_NE(conversation.npcLines[0]->items, nullptr);
        ASSERT_NE(conversation.npcLines[0]->items->items, nullptr);
        ASSERT_NE(conversation.startList, nullptr);
        EXPECT_EQ(conversation.startList->opcode, 57);
        ASSERT_NE(conversation.headList, nullptr);
        // One directive is left in every case: either the untouched head list of one entry, or the
        // 57 that came before the bad opcode.
        EXPECT_EQ(conversation.headList->next, nullptr);
        // Only a head list cut short changes the starting state: restart and resume point to node
        // 0, and node 0 has no current line but carries the unfinished marker as its index. A cut
        // list in a reply or an item leaves the state of a normal, unplayed conversation.
        if (c.unfinished) {
            EXPECT_EQ(conversation.headList->opcode, 57);
            EXPECT_EQ(conversation.restartNode, 0);
            EXPECT_EQ(conversation.resumeNode, 0);
            EXPECT_EQ(conversation.currentLine[0], nullptr);
            EXPECT_EQ(conversation.currentLineIndex[0], UNFINISHED_LINE_INDEX);
        } else {
            EXPECT_EQ(conversation.restartNode, NO_NODE);
            EXPECT_EQ(conversation.currentLine[0], conversation.npcLines[0].get());
            EXPECT_EQ(conversation.currentLineIndex[0], 0);
        }
    }
    // The reply keeps the directive before the bad one.
    sConversation conversation;
    // Parsed again because the conversations in the loop are gone by now.
    ASSERT_EQ(ParseConversationBody(forge::EncodeConversationBody(badLine), conversation), 0);
    const sDirective* kept = conversation.replyLines[7]->directives.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->opcode, 51);
    EXPECT_EQ(kept->next, nullptr);
}

TEST(ConversationFileTest, RecordsPlaceTheirSectionsByTheirSizes) {
    ConversationDesc desc = TwoNodeConversation();
    desc.extraLines = {"extra"};
    // The carriage return on the last voice must not reach the parsed text.
    desc.voices = {"v0", "v1\r"};
    const std::vector<uint8_t> record = forge::BuildConversationRecord(desc);
    sConversation conversation;
    ASSERT_EQ(ParseConversationRecord(record, conversation, true), 0);
    EXPECT_EQ(conversation.extraLines, std::vector<std::string>{"extra"});
    EXPECT_EQ(conversation.voices, (std::vector<std::string>{"v0", "v1"}));
    EXPECT_NE(conversation.npcLines[7], nullptr);

    testsupport::LogCapture log;
    // The header is four 32-bit sizes, 16 bytes. The cases are no data at all, a header one byte
    // short, and a full header whose last section lacks one byte.
    for (size_t size : {size_t{0}, size_t{15}, record.size() - 1}) {
        sConversation cutOff;
        EXPECT_EQ(ParseConversationRecord(std::span<const uint8_t>(record.data(), size), cutOff, true), 1) << size;
    }
    // Section sizes that add up past 32 bits do not wrap.
    ByteWriter huge;
    // In 32 bits 0xFFFFFFF0 + 0x20 would wrap to 0x10, which is just the 16 bytes present, and the
    // record would seem to fit.
    huge.U32(0xFFFFFFF0u);
    huge.U32(0x20u);
    huge.U32(0u);
    huge.U32(0u);
    sConversation wrapped;
    EXPECT_EQ(ParseConversationRecord(huge.Data(), wrapped, true), 1);
}

}  // namespace
