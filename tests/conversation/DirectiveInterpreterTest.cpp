/*
 * Runs directive lists against a small parsed conversation and compares what they leave behind
 * with the expected values. Each list goes from a description to bytes, is read back and then
 * executed, so encoder, reader and interpreter take part together. The effects show in the
 * conversation, the dialogue variables, the stop flag, the saved line states and the slots of
 * timers and flags. Much of this lives outside the fixture, which therefore resets the interpreter
 * and the engine when a test ends. Temporary line switches last until a test calls
 * Restore_TON_and_TOFF, so the place of that call decides what later checks see.
 */
#include "conversation/DirectiveInterpreter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "conversation/SavedLineStates.h"
#include "core/ByteReader.h"
#include "dialogue/ConversationFile.h"
#include "dialogue/DialogueVariables.h"
#include "dialogue/DirectiveList.h"
#include "dialogue/ScriptDebug.h"
#include "platform/rand/Random.h"
#include "tests/support/DialogueScope.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/dialogue/DialogueWriter.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

using forge::Constant;
using forge::DirectiveDesc;
using forge::LineDesc;
using forge::Node;
using forge::NpcLine;
using forge::ReplyLine;
using forge::Variable;

// Keeps the texts it is asked to show, in order, so a test can compare them; the rest comes from
// the base class.
class RecordingInterface : public cInterfaceManager {
public:
    int32_t ShowMessage(const char* text, int32_t, int32_t, float, float, float, float, bool, bool) override {
        shown.emplace_back(text);
        return -1;
    }
    std::vector<std::string> shown;
};

// Nodes 0 to 4 have NPC lines, nodes 2 and 3 replies.
forge::ConversationDesc FiveNodes() {
    // The chain lengths set the limits the tests probe. An NPC chain holds positions 0 and 1, so
    // NpcLine(4, 2) is past its end; node 2 has replies 0 to 2 and node 3 only reply 0. The tests
    // of hooks and reply counts rely on nodes 1 and 4 having no replies.
    forge::ConversationDesc desc;
    for (int node = 0; node < 5; ++node) desc.npcNodes[node] = {LineDesc{0, {}, {}}, LineDesc{1, {}, {}}};
    desc.replyNodes[2] = {LineDesc{2, {}, {}}, LineDesc{3, {}, {}}, LineDesc{4, {}, {}}};
    desc.replyNodes[3] = {LineDesc{5, {}, {}}};
    return desc;
}

// Directives change conversation_ in place, so a test whose cases must start from an untouched
// conversation parses the body again before each one.
class DirectiveInterpreterTest : public testing::Test {
public:
    DirectiveInterpreterTest() {
        SetInterfaceManager(&interface_);
        EXPECT_TRUE(world_.GetLevel().Init(&world_));
        game_.state.world = &world_;
        EXPECT_EQ(ParseConversationBody(forge::EncodeConversationBody(FiveNodes()), conversation_), 0);
    }
    // The body runs before the members are destroyed, so the global pointer to interface_ and the
    // game state's pointer to world_ are cleared while both objects still exist.
    ~DirectiveInterpreterTest() override {
        ResetDirectiveInterpreter();
        ResetConversationEngine();
        SetScriptDebug(false);
        SetInterfaceManager(nullptr);
        game_.state.world = nullptr;
    }

    // Runs the list with the stop flag clear.
    void Run(const std::vector<DirectiveDesc>& list) {
        const std::vector<uint8_t> bytes = forge::EncodeDirectiveList(list);
        ByteReader in(bytes);
        ASSERT_EQ(ReadDirectiveList(in, list_), 0);
        // A goto in an earlier list leaves the flag set, and with it set nothing would run. list_
        // keeps the list afterwards, so a test can execute it again.
        SetDirectiveStop(false);
        Execute_Directive_list(conversation_, list_.get());
    }

    uint16_t& Var(int number) { return GetDialogueVariables()[number]; }
    sDialogueLine* Npc(int node, int position) { return LineAt(conversation_.npcLines[node].get(), position); }
    sDialogueLine* Reply(int node, int position) { return LineAt(conversation_.replyLines[node].get(), position); }

    testsupport::DialogueScope dialogues_;
    testsupport::GameStateScope game_;
    RecordingInterface interface_;
    CWorld world_;
    sConversation conversation_;
    std::unique_ptr<sDirective> list_;
};

TEST_F(DirectiveInterpreterTest, AGotoStopsTheListAndEndDoesNot) {
    // Opcode 57 marks the conversation as ended yet lets the list go on, so 4 reaches variable 1.
    // Opcode 50 then sets node 3 and the stop flag, and the PUT of 9 behind it is not reached.
    Run({{57, {}}, {128, {Constant(4), Variable(1)}}, {50, {Node(3)}}, {128, {Constant(9), Variable(1)}}});
    EXPECT_EQ(conversation_.ended, 1);
    EXPECT_EQ(Var(1), 4);
    EXPECT_EQ(conversation_.node, 3);
    EXPECT_EQ(conversation_.phase, 0);
    EXPECT_TRUE(IsDirectiveStopSet());

    // While the stop flag is set nothing runs.
    Execute_Directive_list(conversation_, list_.get());
    EXPECT_EQ(Var(1), 4);
    // An empty list returns at once.
    SetDirectiveStop(false);
    Execute_Directive_list(conversation_, nullptr);
    EXPECT_FALSE(IsDirectiveStopSet());
}

TEST_F(DirectiveInterpreterTest, OpcodesWithoutAHandlerAreSkipped) {
    // The three opcodes carry six, no and two operands. However many a skipped directive has, the
    // one behind it must still run, which the 6 in variable 2 shows.
    Run({{58, {Constant(0), Constant(0), Constant(0), Constant(0), Constant(0), Constant(0)}},
         {192, {}},
         {230, {Constant(1), Constant(1)}},
         {128, {Constant(6), Variable(2)}}});
    EXPECT_EQ(Var(2), 6);
    EXPECT_FALSE(IsDirectiveStopSet());
}

DirectiveResult Abandon(sConversation&, const sDirective&) { return DIRECTIVE_ABANDONED; }

TEST_F(DirectiveInterpreterTest, GameDirectivesAreInstalledByTheirOwners) {
    testsupport::LogCapture log;
    // Opcode 50 is the interpreter's own goto and cannot be taken over; 49 and 241 are refused as
    // well.
    EXPECT_FALSE(SetGameDirective(50, Abandon));
    EXPECT_FALSE(SetGameDirective(241, Abandon));
    EXPECT_FALSE(SetGameDirective(49, Abandon));
    ASSERT_TRUE(SetGameDirective(149, Abandon));
    // An abandoned conversation ends and the rest of the list does not run.
    Run({{149, {Constant(0), Constant(0), Constant(0)}}, {128, {Constant(3), Variable(1)}}});
    EXPECT_EQ(conversation_.ended, 1);
    EXPECT_EQ(Var(1), 0);
    // A null handler uninstalls the directive. Opcode 149 is then skipped like one that was never
    // installed, so the same list now reaches the PUT and writes 3.
    EXPECT_TRUE(SetGameDirective(149, nullptr));
    Run({{149, {Constant(0), Constant(0), Constant(0)}}, {128, {Constant(3), Variable(1)}}});
    EXPECT_EQ(Var(1), 3);
}

TEST_F(DirectiveInterpreterTest, SteeringDirectivesWriteTheConversation) {
    // The check is a plain function pointer, so its lambdas can capture nothing; the fixture comes
    // in as an argument to give them Npc and Reply.
    struct Case {
        const char* what;
        DirectiveDesc directive;
        void (*check)(DirectiveInterpreterTest& test, const sConversation& conversation);
        bool stops;
    };
    // Untouched, the conversation has node 0, phase 0, the first line of an NPC chain as its
    // current one, NO_NODE in the fallback tables and null cells. Refused directives are checked
    // against these values.
    const Case cases[] = {
        {"ccGOTOREPLY", {51, {Node(4)}},
         [](DirectiveInterpreterTest&, const sConversation& c) {
             EXPECT_EQ(c.node, 4);
             EXPECT_EQ(c.phase, 1);
         },
         true},
        {"ccSETLINE", {56, {NpcLine(2, 1)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             EXPECT_EQ(c.currentLine[2], t.Npc(2, 1));
             EXPECT_EQ(c.currentLineIndex[2], 1);
             // SETLINE only chooses the line node 2 will use. Unlike SETGOTO it neither moves the
             // conversation there nor stops the list.
             EXPECT_EQ(c.node, 0);
         },
         false},
        {"ccSETGOTO", {82, {NpcLine(4, 1)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             EXPECT_EQ(c.currentLine[4], t.Npc(4, 1));
             EXPECT_EQ(c.node, 4);
             EXPECT_EQ(c.phase, 0);
         },
         true},
        {"ccSETLINE naming a reply", {56, {ReplyLine(2, 1)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) { EXPECT_EQ(c.currentLine[2], t.Npc(2, 0)); },
         false},
        {"ccSETGOTO past the chain", {82, {NpcLine(4, 2)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             // Node 4 has positions 0 and 1, so position 2 finds no line. The whole directive is
             // then dropped: the node stays as it was and the list is not stopped.
             EXPECT_EQ(c.currentLine[4], t.Npc(4, 0));
             EXPECT_EQ(c.node, 0);
         },
         false},
        {"ccRESUME", {64, {Node(2)}},
         [](DirectiveInterpreterTest&, const sConversation& c) { EXPECT_EQ(c.resumeNode, 2); }, false},
        {"ccFALLBACK to the reply fallback", {65, {Node(1), Node(3), Constant(2)}},
         [](DirectiveInterpreterTest&, const sConversation& c) {
             // The third operand picks the table: 2 writes replyFallback, 1 writes replyRedirect.
             // The first operand is the index and the second the value, so entry 1 becomes 3 and
             // the other table keeps NO_NODE.
             EXPECT_EQ(c.replyFallback[1], 3);
             EXPECT_EQ(c.replyRedirect[1], NO_NODE);
         },
         false},
        {"ccFALLBACK to the redirect", {65, {Node(1), Node(3), Constant(1)}},
         [](DirectiveInterpreterTest&, const sConversation& c) {
             EXPECT_EQ(c.replyRedirect[1], 3);
             EXPECT_EQ(c.replyFallback[1], NO_NODE);
         },
         false},
        {"cctEMPTY", {69, {Node(2), Node(4), ReplyLine(2, 2)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             ASSERT_NE(c.npcEmptyCells[2], nullptr);
             EXPECT_EQ(c.npcEmptyCells[2]->targetNode, 4);
             EXPECT_EQ(c.npcEmptyCells[2]->line, t.Reply(2, 2));
         },
         false},
        {"cctEMPTYX in the reply cells", {70, {Node(2), Node(1), ReplyLine(3, 0), Constant(2)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             // The last operand of opcode 70 chooses the set of cells: 2 the reply cells, 0 the
             // redirect cells. The cell belongs to node 2 although its line stands in node 3.
             ASSERT_NE(c.replyEmptyCells[2], nullptr);
             EXPECT_EQ(c.replyEmptyCells[2]->line, t.Reply(3, 0));
             EXPECT_EQ(c.redirectEmptyCells[2], nullptr);
         },
         false},
        {"cctEMPTYX in the redirect cells", {70, {Node(2), Node(1), ReplyLine(3, 0), Constant(0)}},
         [](DirectiveInterpreterTest& t, const sConversation& c) {
             ASSERT_NE(c.redirectEmptyCells[2], nullptr);
             EXPECT_EQ(c.redirectEmptyCells[2]->targetNode, 1);
             EXPECT_EQ(c.redirectEmptyCells[2]->line, t.Reply(3, 0));
             EXPECT_EQ(c.replyEmptyCells[2], nullptr);
         },
         false},
        // A cell's line must be a reply that stands in a reply chain, or the
        // saved game could not name it.
        {"a cell naming no line", {70, {Node(2), Node(1), ReplyLine(3, 5), Constant(0)}},
         [](DirectiveInterpreterTest&, const sConversation& c) { EXPECT_EQ(c.redirectEmptyCells[2], nullptr); },
         false},
        {"a cell naming an NPC line", {69, {Node(2), Node(1), NpcLine(3, 0)}},
         [](DirectiveInterpreterTest&, const sConversation& c) { EXPECT_EQ(c.npcEmptyCells[2], nullptr); }, false},
        {"nodes of 50 and above change nothing", {69, {Node(2), Node(255), ReplyLine(2, 0)}},
         [](DirectiveInterpreterTest&, const sConversation& c) { EXPECT_EQ(c.npcEmptyCells[2], nullptr); }, false},
        {"a goto to node 50", {50, {Node(50)}},
         [](DirectiveInterpreterTest&, const sConversation& c) { EXPECT_EQ(c.node, 0); }, false},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // Without a fresh conversation, a cell or fallback set by one case would show up in a
        // later case that expects null or NO_NODE.
        ASSERT_EQ(ParseConversationBody(forge::EncodeConversationBody(FiveNodes()), conversation_), 0);
        Run({c.directive});
        c.check(*this, conversation_);
        EXPECT_EQ(IsDirectiveStopSet(), c.stops) << c.what;
    }
}

TEST_F(DirectiveInterpreterTest, ACellIsReusedWhenSetAgain) {
    Run({{69, {Node(2), Node(4), ReplyLine(2, 0)}}});
    const sEmptyCell* cell = conversation_.npcEmptyCells[2].get();
    Run({{69, {Node(2), Node(1), ReplyLine(2, 1)}}});
    // The second directive writes into the cell node 2 already has: the address stays, the target
    // goes from 4 to 1 and the line from reply 0 to reply 1.
    EXPECT_EQ(conversation_.npcEmptyCells[2].get(), cell);
    EXPECT_EQ(cell->targetNode, 1);
    EXPECT_EQ(cell->line, Reply(2, 1));
}

TEST_F(DirectiveInterpreterTest, ChainNumbersOutsideTheTableAreRefused) {
    ResetConversationEngine();
    Run({{83, {Constant(1499)}}});
    EXPECT_EQ(GetNextConversation(), 1499);
    testsupport::LogCapture log;
    // 1,499 is still accepted. 1,500 is refused and leaves the earlier number standing rather than
    // clearing it.
    Run({{83, {Constant(1500)}}});
    EXPECT_EQ(GetNextConversation(), 1499);
    // A kind-2 operand is not looked up.
    Var(7) = 3;
    // The result is 7, the number inside the operand, not the 3 held by variable 7. PUT differs:
    // it replaces a variable operand by what the variable holds.
    Run({{83, {Variable(7)}}});
    EXPECT_EQ(GetNextConversation(), 7);
}

TEST_F(DirectiveInterpreterTest, TemporarySwitchesAreRestoredNewestLast) {
    struct Case {
        const char* what;
        std::vector<DirectiveDesc> list;
        uint8_t afterRestore;
    };
    // The first row in steps: the line starts at 1, TOFF saves 1 and sets 0, TON saves 0 and sets
    // 1. The restore goes from the oldest entry to the newest, writes 1 and then 0, and 0 stays.
    // The second and last rows show that a lasting ON or OFF given after a temporary switch
    // survives the restore.
    const Case cases[] = {
        {"TOFF then TON: the value between the two", {{74, {ReplyLine(2, 0)}}, {75, {ReplyLine(2, 0)}}}, 0},
        {"TOFF then ON: stays enabled", {{74, {ReplyLine(2, 0)}}, {54, {ReplyLine(2, 0)}}}, 1},
        {"TOFF alone", {{74, {ReplyLine(2, 0)}}}, 1},
        {"OFF alone lasts", {{55, {ReplyLine(2, 0)}}}, 0},
        {"TON then OFF: stays disabled", {{75, {ReplyLine(2, 0)}}, {55, {ReplyLine(2, 0)}}}, 0},
    };
    for (const Case& c : cases) {
        // The conversation is not parsed again between these cases, and some rows leave the line
        // at 0, so it is switched back by hand.
        Reply(2, 0)->enabled = 1;
        Run(c.list);
        Restore_TON_and_TOFF();
        EXPECT_EQ(Reply(2, 0)->enabled, c.afterRestore) << c.what;
        EXPECT_EQ(GetSavedLineStateCount(), 0) << c.what;
    }
    Run({{79, {ReplyLine(2, 1)}}});
    EXPECT_EQ(Reply(2, 1)->done, 1);
    Run({{63, {ReplyLine(2, 1)}}});
    EXPECT_EQ(Reply(2, 1)->done, 0);
}

TEST_F(DirectiveInterpreterTest, EveryConditionalTestsAndActsAsItsRowSays) {
    // These values index the arrays holding and failing below, so the order here and the order
    // there must change together.
    enum Test { EQ, EQ2, LT, GT, NE };
    enum Action { GOTO, GOTOREPLY, SETGOTO, SETLINE, ON, OFF, TON, TOFF };
    struct Row {
        uint8_t opcode;
        Test test;
        Action action;
    };
    const Row rows[] = {
        {73, EQ, GOTO},     {88, EQ2, GOTO},     {97, LT, GOTO},     {104, GT, GOTO},     {112, NE, GOTO},
        {72, EQ, GOTOREPLY}, {91, EQ2, GOTOREPLY}, {100, LT, GOTOREPLY}, {107, GT, GOTOREPLY}, {115, NE, GOTOREPLY},
        {86, EQ, SETGOTO},  {93, EQ2, SETGOTO},  {87, LT, SETGOTO},  {109, GT, SETGOTO},  {117, NE, SETGOTO},
        {68, EQ, SETLINE},  {92, EQ2, SETLINE},  {101, LT, SETLINE}, {108, GT, SETLINE},  {116, NE, SETLINE},
        {66, EQ, ON},       {90, EQ2, ON},       {99, LT, ON},       {106, GT, ON},       {114, NE, ON},
        {67, EQ, OFF},      {89, EQ2, OFF},      {98, LT, OFF},      {105, GT, OFF},      {113, NE, OFF},
        {77, EQ, TON},      {95, EQ2, TON},      {103, LT, TON},     {111, GT, TON},      {119, NE, TON},
        {76, EQ, TOFF},     {94, EQ2, TOFF},     {102, LT, TOFF},    {110, GT, TOFF},     {118, NE, TOFF},
    };
    // Variable 10 holds 5, variable 11 holds 8. The value that makes each
    // test hold and one that makes it fail.
    const uint16_t holding[] = {5, 5, 6, 4, 4};
    // For LT, GT and NE the failing value is 5, equal to the variable: 5 < 5 and 5 > 5 must both
    // fail, which pins the comparisons as strict. The EQ2 entries have no effect, as its operands
    // are replaced further down.
    const uint16_t failing[] = {6, 5, 5, 5, 5};
    for (const Row& row : rows) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool holds = attempt == 0;
            ASSERT_EQ(ParseConversationBody(forge::EncodeConversationBody(FiveNodes()), conversation_), 0);
            Var(10) = 5;
            Var(11) = 8;
            sDialogueLine* line = Npc(3, 1);
            // ON and TON begin with a disabled line, OFF and TOFF with an enabled one. Otherwise
            // an ON that did nothing would look the same as one that worked.
            line->enabled = row.action == ON || row.action == TON ? 0 : 1;
            const uint8_t before = line->enabled;
            const forge::OperandDesc target = row.action == GOTO || row.action == GOTOREPLY ? Node(3) : NpcLine(3, 1);
            DirectiveDesc directive{row.opcode, {Variable(10), Constant(holds ? holding[row.test] : failing[row.test])}};
            if (row.test == EQ2) {
                // The first comparison always holds; the second decides.
                directive.operands = {Variable(10), Constant(5), Variable(11), Constant(holds ? 8 : 9), target};
            } else {
                directive.operands.push_back(target);
            }
            Run({directive});
            // Undoes TON and TOFF before the checks, so for them the line must be back at its
            // first value whether or not the test held. The next test looks at opcode 76 before
            // the restore.
            Restore_TON_and_TOFF();
            const std::string what = std::to_string(row.opcode) + (holds ? " holding" : " failing");
            const bool goes = holds && (row.action == GOTO || row.action == GOTOREPLY || row.action == SETGOTO);
            EXPECT_EQ(IsDirectiveStopSet(), goes) << what;
            EXPECT_EQ(conversation_.node, goes ? 3 : 0) << what;
            EXPECT_EQ(conversation_.phase, goes && row.action == GOTOREPLY ? 1 : 0) << what;
            // SETGOTO counts in both goes and sets: it picks the line and moves to its node.
            // SETLINE only picks, and the plain gotos leave the first line current.
            const bool sets = holds && (row.action == SETGOTO || row.action == SETLINE);
            EXPECT_EQ(conversation_.currentLine[3], sets ? line : Npc(3, 0)) << what;
            EXPECT_EQ(conversation_.currentLineIndex[3], sets ? 1 : 0) << what;
            // After the restore only the lasting switches remain.
            const bool lasting = holds && (row.action == ON || row.action == OFF);
            EXPECT_EQ(line->enabled, lasting ? (row.action == ON ? 1 : 0) : before) << what;
        }
    }
}

TEST_F(DirectiveInterpreterTest, TemporaryConditionalSwitchesHoldUntilTheRestore) {
    Var(10) = 5;
    Run({{76, {Variable(10), Constant(5), NpcLine(3, 1)}}});
    EXPECT_EQ(Npc(3, 1)->enabled, 0);
    EXPECT_EQ(GetSavedLineStateCount(), 1);
    Restore_TON_and_TOFF();
    EXPECT_EQ(Npc(3, 1)->enabled, 1);
}

TEST_F(DirectiveInterpreterTest, ArithmeticKeepsToSixteenBits) {
    struct Case {
        const char* what;
        uint16_t start;
        DirectiveDesc directive;
        uint16_t result;
    };
    // Some rows worked out: 65535 + 2 is 65537, which wraps to 1. 3 - 5 would be negative, so SUB
    // keeps 3. 300 * 300 is 90000, too large for 16 bits, so 300 stays, while 300 * 200 = 60000
    // fits. 100 / 7 is cut to 14. MULTIPLY and RANDOM name their variable first, the others last.
    const Case cases[] = {
        {"PUT", 9, {128, {Constant(300), Variable(1)}}, 300},
        {"PUT from a variable", 9, {128, {Variable(2), Variable(1)}}, 40},
        {"ADD wraps", 65535, {141, {Constant(2), Variable(1)}}, 1},
        {"SUB", 5, {142, {Constant(3), Variable(1)}}, 2},
        {"SUB no wrap", 3, {142, {Constant(5), Variable(1)}}, 3},
        {"SUB to 0", 5, {142, {Constant(5), Variable(1)}}, 0},
        {"MULTIPLY keeps on overflow", 300, {188, {Variable(1), Constant(300)}}, 300},
        {"MULTIPLY", 300, {188, {Variable(1), Constant(200)}}, 60000},
        {"MULTIPLY by a variable", 3, {188, {Variable(1), Variable(2)}}, 120},
        {"DIVIDE", 100, {189, {Constant(7), Variable(1)}}, 14},
        {"DIVIDE by 0", 100, {189, {Constant(0), Variable(1)}}, 100},
        {"RANDOM range 0", 100, {150, {Variable(1), Constant(0)}}, 0},
        {"RANDOM range 1", 100, {150, {Variable(1), Constant(1)}}, 0},
        {"RANDOM range from a variable holding 0", 100, {150, {Variable(1), Variable(3)}}, 0},
        {"a value variable of 1,500", 9, {128, {Variable(1500), Variable(1)}}, 9},
        {"a target variable of 1,500", 9, {141, {Constant(1), Variable(1500)}}, 9},
    };
    // The division text reaches the interface only while script debugging is on. Having it on for
    // the whole table also shows that no other row puts up a text.
    SetScriptDebug(true);
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        interface_.shown.clear();
        Var(1) = c.start;
        Var(2) = 40;
        Var(3) = 0;
        Run({c.directive});
        EXPECT_EQ(Var(1), c.result) << c.what;
        EXPECT_EQ(Var(2), 40) << c.what;
        // The row is recognised by its label, so renaming it in the table changes what is expected
        // here.
        const bool divideByZero = std::string(c.what) == "DIVIDE by 0";
        EXPECT_EQ(interface_.shown, divideByZero ? std::vector<std::string>{"ERROR: (ccDIVIDE) : divide by 0"}
                                                 : std::vector<std::string>{})
            << c.what;
    }
    // Without the debug switch the division text is not shown.
    SetScriptDebug(false);
    interface_.shown.clear();
    Run({{189, {Constant(0), Variable(1)}}});
    EXPECT_TRUE(interface_.shown.empty());
}

TEST_F(DirectiveInterpreterTest, RandomNumbersComeFromTheSharedGenerator) {
    platform::SeedRandom(1);
    std::vector<uint16_t> drawn;
    for (int i = 0; i < 5; ++i) {
        // A range operand of another kind than 2 or 64 means 65,535.
        Run({{150, {Variable(1), forge::OperandDesc{8, 1, 0}}}});
        drawn.push_back(Var(1));
    }
    // Every drawn value is below 65,535, so a remainder by that range leaves it as it was. Each
    // directive takes one draw; an additional one would shift the sequence.
    EXPECT_EQ(drawn, (std::vector<uint16_t>{41, 18467, 6334, 26500, 19169}));
    platform::SeedRandom(1);
    Run({{150, {Variable(1), Constant(10)}}});
    EXPECT_EQ(Var(1), 41 % 10);
}

TEST_F(DirectiveInterpreterTest, VariableDirectivesNeedTheWorld) {
    game_.state.world = nullptr;
    const std::pair<DirectiveDesc, const char*> cases[] = {
        {{128, {Constant(1), Variable(1)}}, "NULL ptr passed to CCPLAY in ccPUT.\n"},
        {{141, {Constant(1), Variable(1)}}, "NULL ptr passed to CCPLAY in ccADD.\n"},
        {{142, {Constant(1), Variable(1)}}, "NULL ptr passed to CCPLAY in ccSUB.\n"},
        {{188, {Variable(1), Constant(2)}}, "NULL ptr passed to CCPLAY in ccMULTIPLY.\n"},
        {{189, {Constant(1), Variable(1)}}, "NULL ptr passed to CCPLAY in ccDIVIDE.\n"},
        {{150, {Variable(1), Constant(5)}}, "NULL ptr passed to CCPLAY in ccRANDOM.\n"},
    };
    for (const auto& [directive, text] : cases) {
        testsupport::LogCapture log;
        Var(1) = 3;
        Run({directive});
        EXPECT_EQ(Var(1), 3) << text;
        EXPECT_TRUE(log.Contains(text)) << text;
    }
}

TEST_F(DirectiveInterpreterTest, ASecondHookForTheSamePairAddsNone) {
    Run({{52, {Node(3), Node(2)}}});
    Run({{52, {Node(3), Node(2)}}});
    const sHook* hook = conversation_.hooks[2].get();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->next, nullptr);
    EXPECT_EQ(hook->mark, 0);
    // The hook borrows node 3's reply chain and does not copy it, so a reply that is later done or
    // disabled is seen as such through the hook too.
    EXPECT_EQ(hook->lines, Reply(3, 0));
    EXPECT_EQ(hook->hookedNode, 3);
    // A used-up hook is found too and is left as it is.
    conversation_.hooks[2]->mark = NO_NODE;
    Run({{52, {Node(3), Node(2)}}});
    EXPECT_EQ(conversation_.hooks[2]->next, nullptr);
    EXPECT_EQ(conversation_.hooks[2]->mark, NO_NODE);
    // Hooks of another node append at the end of the chain.
    Run({{52, {Node(4), Node(2)}}});
    ASSERT_NE(conversation_.hooks[2]->next, nullptr);
    EXPECT_EQ(conversation_.hooks[2]->next->hookedNode, 4);
    EXPECT_EQ(conversation_.hooks[2]->next->lines, nullptr);
}

TEST_F(DirectiveInterpreterTest, ReplyCountsTakeAvailableOwnAndHookedReplies) {
    Run({{52, {Node(3), Node(2)}}});
    // Each case builds on the state the cases before it left.
    struct Case {
        const char* what;
        uint8_t node;
        void (*prepare)(DirectiveInterpreterTest& test);
        uint16_t count;
    };
    // The counts in turn: three own replies and one hooked make 4; with one reply done and one
    // disabled, 1 + 1 make 2; without the used-up hook 1 remains. Node 1 has no replies of its
    // own, so the one hooked from node 3 does not count and the result is 0.
    const Case cases[] = {
        {"own and hooked", 2, [](DirectiveInterpreterTest&) {}, 4},
        {"a done and a disabled reply", 2,
         [](DirectiveInterpreterTest& t) {
             t.Reply(2, 0)->done = 1;
             t.Reply(2, 1)->enabled = 0;
         },
         2},
        {"a used-up hook", 2, [](DirectiveInterpreterTest& t) { t.conversation_.hooks[2]->mark = NO_NODE; }, 1},
        {"no own replies: hooks are not looked at", 1,
         [](DirectiveInterpreterTest& t) { t.Run({{52, {Node(3), Node(1)}}}); }, 0},
    };
    for (const Case& c : cases) {
        c.prepare(*this);
        Run({{78, {Node(c.node), Variable(5)}}});
        EXPECT_EQ(Var(5), c.count) << c.what;
    }
}

TEST_F(DirectiveInterpreterTest, TimersAndFlagsAreFoundOnlyWhenTheirSlotsHoldOne) {
    testsupport::LogCapture log;
    Run({{132, {Constant(3)}}, {133, {Constant(3)}}, {151, {Constant(3), Constant(5)}}, {152, {Constant(3), Variable(1)}},
         {155, {Constant(3)}}});
    for (const char* name : {"ccTIMERON", "ccTIMEROFF", "ccTIMERSET", "ccTIMERGET", "ccTIMERRES"}) {
        EXPECT_TRUE(log.Contains(std::string("ccplay: (ERROR) :Execute_Directive_list (") + name +
                                 "): Timer undefined.\n"))
            << name;
    }
    Run({{132, {Constant(1500)}}});
    EXPECT_TRUE(log.Contains("Timer 1500 does not exist"));

    DirectiveTimers()[3] = std::make_unique<sDirectiveTimer>();
    sDirectiveTimer& timer = *DirectiveTimers()[3];
    timer.elapsed = 70000;
    Var(6) = 12;
    // The get must come before the set, because setting puts elapsed back to 0. The get holds
    // 70000 to the largest 16-bit value, 65535, where plain truncation would give 4464. The set
    // looks up variable 6 and stores its 12.
    Run({{132, {Constant(3)}}, {152, {Constant(3), Variable(1)}}, {151, {Constant(3), Variable(6)}}});
    EXPECT_EQ(timer.running, 1);
    EXPECT_EQ(Var(1), 65535);
    EXPECT_EQ(timer.setValue, 12);
    EXPECT_EQ(timer.elapsed, 0);
    Run({{133, {Constant(3)}}});
    EXPECT_EQ(timer.running, 0);
    DirectiveTimers()[3].reset();

    DirectiveFlags()[4] = std::make_unique<sDirectiveFlag>();
    // The test fills slot 4 alone. Operands naming an empty slot or 1,500 are passed over, and
    // naming slot 4 several times still leaves its flag at 1.
    Run({{134, {Variable(4), Constant(5), Variable(6), Variable(1500), Variable(4), Variable(4), Variable(4), Variable(4)}}});
    EXPECT_EQ(DirectiveFlags()[4]->flag, 1);
    Run({{135, {Constant(4), Variable(4), Constant(0), Constant(0), Constant(0), Constant(0), Constant(0), Constant(0)}}});
    EXPECT_EQ(DirectiveFlags()[4]->flag, 0);
    DirectiveFlags()[4].reset();
}

}  // namespace
