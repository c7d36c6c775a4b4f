// The forty conditional directives: a test of dialogue variables and, when
// it holds, one action on a target operand.
#include <iterator>
#include <utility>

#include "conversation/detail/Directives.h"
#include "dialogue/DirectiveList.h"

namespace {

// EQ2 stands for two equality tests that must both hold, so its directives carry two more operands
// than the others.
enum class Test { EQ, EQ2, LT, GT, NE };
enum class Action { GOTO, GOTOREPLY, SETGOTO, SETLINE, ON, OFF, TON, TOFF };

// One row of the table below: the opcode a directive is registered under, the test it makes and
// the action that follows.
struct Conditional {
    uint8_t opcode;
    Test test;
    Action action;
};

// The opcodes do not follow one order: the SETGOTO row tests LT with 87 and
// GT with 109.
constexpr Conditional CONDITIONALS[] = {
    {73, Test::EQ, Action::GOTO},       {88, Test::EQ2, Action::GOTO},      {97, Test::LT, Action::GOTO},
    {104, Test::GT, Action::GOTO},      {112, Test::NE, Action::GOTO},      {72, Test::EQ, Action::GOTOREPLY},
    {91, Test::EQ2, Action::GOTOREPLY}, {100, Test::LT, Action::GOTOREPLY}, {107, Test::GT, Action::GOTOREPLY},
    {115, Test::NE, Action::GOTOREPLY}, {86, Test::EQ, Action::SETGOTO},    {93, Test::EQ2, Action::SETGOTO},
    {87, Test::LT, Action::SETGOTO},    {109, Test::GT, Action::SETGOTO},   {117, Test::NE, Action::SETGOTO},
    {68, Test::EQ, Action::SETLINE},    {92, Test::EQ2, Action::SETLINE},   {101, Test::LT, Action::SETLINE},
    {108, Test::GT, Action::SETLINE},   {116, Test::NE, Action::SETLINE},   {66, Test::EQ, Action::ON},
    {90, Test::EQ2, Action::ON},        {99, Test::LT, Action::ON},         {106, Test::GT, Action::ON},
    {114, Test::NE, Action::ON},        {67, Test::EQ, Action::OFF},        {89, Test::EQ2, Action::OFF},
    {98, Test::LT, Action::OFF},        {105, Test::GT, Action::OFF},       {113, Test::NE, Action::OFF},
    {77, Test::EQ, Action::TON},        {95, Test::EQ2, Action::TON},       {103, Test::LT, Action::TON},
    {111, Test::GT, Action::TON},       {119, Test::NE, Action::TON},       {76, Test::EQ, Action::TOFF},
    {94, Test::EQ2, Action::TOFF},      {102, Test::LT, Action::TOFF},      {110, Test::GT, Action::TOFF},
    {118, Test::NE, Action::TOFF},
};

// The variable numbered by operand i equals the value of operand i + 1.
// False also when an operand names no variable.
bool Compare(const sDirective& directive, int i, Test test, bool& holds) {
    // The return value tells whether both operands could be read, and holds carries the outcome of
    // the test. On false, holds is left as it was, so callers must check both. The values are
    // unsigned 16-bit numbers: 65535 counts as greater than 1, not as -1.
    const uint16_t* variable = OperandVariable(directive, i);
    uint16_t value = 0;
    if (variable == nullptr || !ReadOperandValue(directive, i + 1, value)) return false;
    switch (test) {
        case Test::EQ:
        // Only the first pair of an EQ2 directive is compared here; DoConditional calls again for
        // the second.
        case Test::EQ2:
            holds = *variable == value;
            break;
        case Test::LT:
            holds = *variable < value;
            break;
        case Test::GT:
            holds = *variable > value;
            break;
        case Test::NE:
            holds = *variable != value;
            break;
    }
    return true;
}

// Each branch resolves its target operand before it changes anything, so an operand that cannot be
// resolved leaves the conversation as it was.
void Act(sConversation& conversation, const sDirective& directive, int target, Action action) {
    uint8_t node = 0;
    if (action == Action::GOTO || action == Action::GOTOREPLY) {
        if (NodeOperand(directive, target, node)) GoToNode(conversation, node, action == Action::GOTO ? 0 : 1);
        return;
    }
    sDialogueLine* line = nullptr;
    uint8_t position = 0;
    if (action == Action::SETGOTO || action == Action::SETLINE) {
        if (!NpcLineOperand(conversation, directive, target, line, node, position)) return;
        // SETGOTO is SETLINE followed by a move to the same node. The line is set first, so it is
        // already current when the move is made.
        SetCurrentLine(conversation, node, line, position);
        if (action == Action::SETGOTO) GoToNode(conversation, node, 0);
        return;
    }
    if (!LineOperand(conversation, directive, target, line, node, position)) return;
    switch (action) {
        case Action::ON:
            SwitchLine(line, 1);
            break;
        case Action::OFF:
            SwitchLine(line, 0);
            break;
        case Action::TON:
            SwitchLineForNow(line, 1);
            break;
        case Action::TOFF:
            SwitchLineForNow(line, 0);
            break;
        // The four actions left over have returned above.
        default:
            break;
    }
}

// The row is a template argument because the table calls a handler with only the conversation and
// the directive. Each row thus gets a function of its own that knows its test and action at
// compile time.
template <size_t Row>
DirectiveResult DoConditional(sConversation& conversation, const sDirective& directive) {
    constexpr Conditional row = CONDITIONALS[Row];
    bool holds = false;
    // An unreadable operand and a test that fails end the same way: no action, and the directives
    // go on.
    if (!Compare(directive, 0, row.test, holds) || !holds) return DIRECTIVE_CONTINUE;
    // The second pair sits in operands 2 and 3, which moves the target from operand 2 to 4. Opcode
    // 73 tests operands 0 and 1 and goes to the node in operand 2; opcode 88 also tests 2 and 3
    // and takes the node from operand 4.
    if (row.test == Test::EQ2 && (!Compare(directive, 2, Test::EQ, holds) || !holds)) return DIRECTIVE_CONTINUE;
    Act(conversation, directive, row.test == Test::EQ2 ? 4 : 2, row.action);
    return DIRECTIVE_CONTINUE;
}

// The fold expression writes one table entry per row, starting with table[73] = DoConditional<0>.
// An opcode listed twice would keep the handler of its later row.
template <size_t... Rows>
void AddRows(DirectiveTable& table, std::index_sequence<Rows...>) {
    ((table[CONDITIONALS[Rows].opcode] = DoConditional<Rows>), ...);
}

}  // namespace

// The sequence is as long as CONDITIONALS, so a new row is registered without a change here.
// Entries for other opcodes are left alone.
void AddConditionalDirectives(DirectiveTable& table) {
    AddRows(table, std::make_index_sequence<std::size(CONDITIONALS)>());
}
