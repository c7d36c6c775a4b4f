/*
 * Feeds handmade byte lists to the directive reader and checks the linked list it builds, the
 * bytes it consumes and the way it stops on bad input. A list is a 16-bit count, low byte first,
 * followed by an opcode and its operands for each directive, where an operand is a kind byte and a
 * value whose length depends on the kind. The later tests fill directives by hand and resolve
 * their operands to numbers, variables or dialogue lines.
 */
#include "dialogue/DirectiveList.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteReader.h"
#include "dialogue/DialogueVariables.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

// Runs the reader over a whole buffer and reports its result, the position it reached and the
// list. The list owns its directives, so it may outlive the reader made here.
std::unique_ptr<sDirective> ReadList(const std::vector<uint8_t>& bytes, int32_t& failed, size_t& consumed) {
    ByteReader in(bytes);
    std::unique_ptr<sDirective> head;
    failed = ReadDirectiveList(in, head);
    consumed = in.Position();
    return head;
}

// Kinds 1 and 4 take one byte and leave the high part at 255. Kind 32 takes four bytes but keeps
// the first two. The kinds 0, 3 and 200 take nothing, so both parts stay at 255.
TEST(DirectiveListTest, EachKindTakesItsBytesAndFillsItsFields) {
    struct Case {
        uint8_t kind;
        std::vector<uint8_t> value;
        size_t bytes;
        uint16_t low;
        uint16_t high;
    };
    const Case cases[] = {
        {1, {0x12}, 1, 0x12, 255},
        {4, {0x34}, 1, 0x34, 255},
        {2, {0x01, 0x02}, 2, 0x01, 0x02},
        {8, {0x03, 0x04}, 2, 0x03, 0x04},
        {16, {0x05, 0x06}, 2, 0x05, 0x06},
        {24, {0x07, 0x08}, 2, 0x07, 0x08},
        {64, {0x09, 0x0A}, 2, 0x09, 0x0A},
        {32, {0x0B, 0x0C, 0xEE, 0xFF}, 4, 0x0B, 0x0C},
        {0, {}, 0, 255, 255},
        {3, {}, 0, 255, 255},
        {200, {}, 0, 255, 255},
    };
    for (const Case& c : cases) {
        // ccRESUME has one operand.
        std::vector<uint8_t> bytes = {1, 0, 64, c.kind};
        bytes.insert(bytes.end(), c.value.begin(), c.value.end());
        int32_t failed = 0;
        size_t consumed = 0;
        const std::unique_ptr<sDirective> head = ReadList(bytes, failed, consumed);
        ASSERT_EQ(failed, 0) << int(c.kind);
        ASSERT_NE(head, nullptr);
        // Four bytes come before the value: two for the count, one for the opcode and one for the
        // kind. A kind-32 operand therefore ends at 8.
        EXPECT_EQ(consumed, 4 + c.bytes) << int(c.kind);
        EXPECT_EQ(head->kinds[0], c.kind);
        EXPECT_EQ(head->operands[0].low, c.low) << int(c.kind);
        EXPECT_EQ(head->operands[0].high, c.high) << int(c.kind);
        // The directive has one operand, so the next slot must still hold its defaults.
        EXPECT_EQ(head->operands[1].low, 255);
        EXPECT_EQ(head->kinds[1], 0);
    }
}

TEST(DirectiveListTest, AKindOneAndAKindThirtyTwoOperandTakeOnePlusTwoPlusFiveBytes) {
    // ccHOOK has two operands.
    const std::vector<uint8_t> bytes = {1, 0, 52, 1, 7, 32, 1, 2, 3, 4, 57};
    int32_t failed = 0;
    size_t consumed = 0;
    const std::unique_ptr<sDirective> head = ReadList(bytes, failed, consumed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(consumed, 10u);
    ASSERT_NE(head, nullptr);
    // A kind-1 operand read as a 16-bit value: 65,280 plus its byte.
    EXPECT_EQ(Get_Operand16(*head, 0), 65280 + 7);
    // The low part is 1 and the high part 2: 1 + 2 * 256 = 513, or 0x0201.
    EXPECT_EQ(Get_Operand16(*head, 1), 0x0201);
}

TEST(DirectiveListTest, ListsLinkInStoredOrderAndAnEmptyListIsNull) {
    // Starts as a failure so that the check for 0 proves the reader's result was stored.
    int32_t failed = 1;
    size_t consumed = 0;
    EXPECT_EQ(ReadList({0, 0}, failed, consumed), nullptr);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(consumed, 2u);

    const std::vector<uint8_t> bytes = forge::EncodeDirectiveList(
        {{57, {}}, {50, {forge::Node(3)}}, {128, {forge::Constant(500), forge::Variable(9)}}});
    const std::unique_ptr<sDirective> head = ReadList(bytes, failed, consumed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(consumed, bytes.size());
    ASSERT_NE(head, nullptr);
    // ccEND has no operands: one byte.
    EXPECT_EQ(head->opcode, 57);
    ASSERT_NE(head->next, nullptr);
    EXPECT_EQ(head->next->opcode, 50);
    EXPECT_EQ(head->next->operands[0].low, 3);
    ASSERT_NE(head->next->next, nullptr);
    // 500 is 0x01F4, stored as 0xF4 and 0x01, so this also checks that the two bytes are joined in
    // the right order.
    EXPECT_EQ(Get_Operand16(*head->next->next, 0), 500);
    EXPECT_EQ(head->next->next->next, nullptr);
}

// Both kinds of failure return 1, and the state of the reader tells them apart. After a bad opcode
// it is still good and the directives before it are kept; after a read past the end it has failed
// and nothing is kept. In {3, 0, 57, 49, 57} the list keeps the first 57 and stops at position 4,
// just past the 49.
TEST(DirectiveListTest, BadOpcodesEndTheListAndCutListsFail) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Directives kept, and where the reading stopped (0: the reader
        // failed).
        size_t kept;
        // Zero can serve as the mark for a failed reader because an opcode is reached only after
        // the two count bytes, so a real stop is at 3 or later.
        size_t stopsAt;
    };
    const Case cases[] = {
        // The list keeps what came before the bad opcode; the reader stands
        // just past it, inside the list.
        {"opcode below 50", {3, 0, 57, 49, 57}, 1, 4},
        {"opcode above 240", {1, 0, 241}, 0, 3},
        {"count past the end", {3, 0, 57, 57}, 0, 0},
        {"operand cut off", {1, 0, 128, 64, 1}, 0, 0},
        {"count cut off", {1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;
        ByteReader in(c.bytes);
        std::unique_ptr<sDirective> head;
        EXPECT_EQ(ReadDirectiveList(in, head), 1);
        size_t kept = 0;
        for (const sDirective* d = head.get(); d != nullptr; d = d->next.get()) ++kept;
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(in.Ok(), c.stopsAt != 0);
        if (c.stopsAt != 0) {
            EXPECT_EQ(in.Position(), c.stopsAt);
        }
        EXPECT_FALSE(log.Lines().empty());
    }
    // Every opcode from 222 to 240 is stored like any other.
    int32_t failed = 1;
    size_t consumed = 0;
    EXPECT_NE(ReadList({1, 0, 240, 64, 1, 0}, failed, consumed), nullptr);
    EXPECT_EQ(failed, 0);
}

// The opcodes 49 and 241 lie just outside the valid range and count 0, but so do the valid opcodes
// 57 and 192. A count of 0 therefore does not show that an opcode is bad.
TEST(DirectiveListTest, OperandCountsFollowTheOpcodeTable) {
    const std::pair<uint8_t, int> cases[] = {{49, 0}, {50, 1}, {57, 0}, {58, 6}, {88, 5}, {134, 8},
                                             {192, 0}, {236, 7}, {240, 1}, {241, 0}};
    for (const auto& [opcode, count] : cases) EXPECT_EQ(OperandCount(opcode), count) << int(opcode);
}

TEST(DirectiveListTest, OperandValuesReadVariablesOfKindTwoOnly) {
    GetDialogueVariables()[9] = 77;
    sDirective directive;
    directive.kinds = {OPERAND_KIND_VARIABLE, OPERAND_KIND_CONSTANT, OPERAND_KIND_VARIABLE};
    directive.operands[0] = {9, 0};
    directive.operands[1] = {9, 0};
    // The index is 0xDC + 0x05 * 256 = 220 + 1280 = 1500.
    directive.operands[2] = {0xDC, 0x05};  // variable 1,500 does not exist
    EXPECT_EQ(Get_Operand_Value(directive, 0), 77);
    EXPECT_EQ(Get_Operand_Value(directive, 1), 9);
    testsupport::LogCapture log;
    uint16_t value = 5;
    EXPECT_FALSE(ReadOperandValue(directive, 2, value));
    // A failed read must leave the caller's value untouched.
    EXPECT_EQ(value, 5);
    EXPECT_EQ(OperandVariable(directive, 2), nullptr);
    EXPECT_TRUE(log.Contains("names variable 1500"));
    // The variables are global, so the value is put back for the tests that run later in the same
    // process.
    GetDialogueVariables()[9] = 0;
}

// The low part names the node and the high part the position in its chain of lines. Kinds 16 and
// 24 look among the NPC lines and kind 8 among the replies. A node or position that is not there
// gives null. Only the low byte of the position counts: 0x0101 is read as 1 and finds the second
// line.
TEST(DirectiveListTest, LineOperandsNameANodeChainAndAPosition) {
    sConversation conversation;
    conversation.npcLines[4] = std::make_unique<sDialogueLine>();
    conversation.npcLines[4]->next = std::make_unique<sDialogueLine>();
    conversation.replyLines[4] = std::make_unique<sDialogueLine>();
    sDirective directive;
    struct Case {
        uint8_t kind;
        sOperand operand;
        // Borrowed from the conversation above, which owns the lines and outlives the cases.
        sDialogueLine* expected;
    };
    const Case cases[] = {
        {16, {4, 1}, conversation.npcLines[4]->next.get()},
        {24, {4, 0}, conversation.npcLines[4].get()},
        {8, {4, 0}, conversation.replyLines[4].get()},
        {8, {4, 1}, nullptr},
        // Position 3 of a node with two lines.
        {16, {4, 3}, nullptr},
        {16, {50, 0}, nullptr},
        {16, {4, 0x0101}, conversation.npcLines[4]->next.get()},
    };
    for (const Case& c : cases) {
        directive.kinds[0] = c.kind;
        directive.operands[0] = c.operand;
        EXPECT_EQ(Get_Lineptr(conversation, directive, 0), c.expected)
            << int(c.kind) << " " << c.operand.low << " " << c.operand.high;
    }
}

}  // namespace
