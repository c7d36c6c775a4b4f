/*
 * Runs a list of directives by looking up each opcode in two tables: the interpreter's own, built
 * once, and the game's, filled through SetGameDirective. One stop flag is shared by every list and
 * conversation: a handler that jumps sets it, and nothing more runs until it is cleared. The
 * operand helpers check node and line references before handlers use them, and the small setters
 * change conversation and line state in one place.
 */
#include "conversation/DirectiveInterpreter.h"

#include "conversation/SavedLineStates.h"
#include "conversation/detail/Directives.h"
#include "core/DebugLog.h"
#include "dialogue/DirectiveList.h"

namespace {

bool directiveStop = false;

DirectiveTable BuildOwnDirectives() {
    DirectiveTable table{};
    AddSteeringDirectives(table);
    AddConditionalDirectives(table);
    AddVariableDirectives(table);
    return table;
}

// Built on the first call, so the table is ready whenever it is needed, whatever the order in
// which static objects are initialised.
const DirectiveTable& OwnDirectives() {
    static const DirectiveTable table = BuildOwnDirectives();
    return table;
}

DirectiveTable& GameDirectives() {
    static DirectiveTable table{};
    return table;
}

}  // namespace

// The stop flag is tested before each directive, so the one that sets it still finishes, and a
// list begun while it is set runs nothing. An opcode without a handler is skipped. An abandoned
// directive ends the conversation and this list, but does not set the flag.
void Execute_Directive_list(sConversation& conversation, const sDirective* first) {
    for (const sDirective* directive = first; directive != nullptr && !directiveStop;
         directive = directive->next.get()) {
        DirectiveHandler handler = OwnDirectives()[directive->opcode];
        if (handler == nullptr) handler = GameDirectives()[directive->opcode];
        if (handler == nullptr) continue;
        if (handler(conversation, *directive) == DIRECTIVE_ABANDONED) {
            conversation.ended = 1;
            return;
        }
    }
}

bool IsDirectiveStopSet() { return directiveStop; }

void SetDirectiveStop(bool stop) { directiveStop = stop; }

void ResetDirectiveInterpreter() {
    ForgetSavedLineStates();
    SetDirectiveStop(false);
}

// An opcode that the interpreter handles itself cannot be taken over, since its own table is
// consulted first. Passing a null handler removes a game directive, which is then skipped.
bool SetGameDirective(uint8_t opcode, DirectiveHandler handler) {
    if (opcode < FIRST_OPCODE || opcode > LAST_OPCODE || OwnDirectives()[opcode] != nullptr) {
        DebugLog("ccplay: (ERROR) :SetGameDirective: opcode %u is not a game directive.\n",
                 static_cast<unsigned>(opcode));
        return false;
    }
    GameDirectives()[opcode] = handler;
    return true;
}

// The node comes from the operand's low half: with 50 nodes, 49 is accepted and 50 refused. On
// failure node is left unchanged.
bool NodeOperand(const sDirective& directive, int i, uint8_t& node) {
    const uint16_t value = directive.operands[static_cast<size_t>(i)].low;
    if (value >= CONVERSATION_NODE_COUNT) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list: directive %u names node %u, which does not exist.\n",
                 static_cast<unsigned>(directive.opcode), static_cast<unsigned>(value));
        return false;
    }
    node = static_cast<uint8_t>(value);
    return true;
}

bool LineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                 uint8_t& node, uint8_t& position) {
    // The node is checked before Get_Lineptr is asked for the line. The position is the low byte
    // of the high half, so 0x0103 gives 3. When the line is missing, node and position have
    // already been written, so only the return value may be trusted.
    if (!NodeOperand(directive, i, node)) return false;
    position = static_cast<uint8_t>(directive.operands[static_cast<size_t>(i)].high & 0xFFu);
    line = Get_Lineptr(conversation, directive, i);
    if (line == nullptr) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list: directive %u names line %u of node %u, which does not "
                 "exist.\n",
                 static_cast<unsigned>(directive.opcode), static_cast<unsigned>(position),
                 static_cast<unsigned>(node));
        return false;
    }
    return true;
}

// The operand's kind bit tells NPC lines from replies. It is tested first because a node and
// position alone could name a line in either chain.
bool NpcLineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                    uint8_t& node, uint8_t& position) {
    if ((directive.kinds[static_cast<size_t>(i)] & OPERAND_KIND_NPC_LINE_BIT) == 0) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list: directive %u sets a reply as the next NPC line.\n",
                 static_cast<unsigned>(directive.opcode));
        return false;
    }
    return LineOperand(conversation, directive, i, line, node, position);
}

bool ReplyLineOperand(sConversation& conversation, const sDirective& directive, int i, sDialogueLine*& line,
                      uint8_t& node, uint8_t& position) {
    if ((directive.kinds[static_cast<size_t>(i)] & OPERAND_KIND_NPC_LINE_BIT) != 0) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list: directive %u gives a steering cell an NPC line.\n",
                 static_cast<unsigned>(directive.opcode));
        return false;
    }
    return LineOperand(conversation, directive, i, line, node, position);
}

void GoToNode(sConversation& conversation, uint8_t node, uint8_t phase) {
    conversation.node = node;
    conversation.phase = phase;
    // Keeps the directives after the jump from running against the node just entered.
    directiveStop = true;
}

// The line and its position must change together: the save code looks for the line only as far as
// the recorded index.
void SetCurrentLine(sConversation& conversation, uint8_t node, sDialogueLine* line, uint8_t position) {
    conversation.currentLine[node] = line;
    conversation.currentLineIndex[node] = position;
}

// The flag is set first and the new value is then handed to Update_TON_and_TOFF. SwitchLineForNow
// instead calls Handle_TON_and_TOFF before the change, while the line still carries its old flag,
// so the order in each matters.
void SwitchLine(sDialogueLine* line, uint8_t enabled) {
    line->enabled = enabled;
    Update_TON_and_TOFF(line, enabled);
}

void SwitchLineForNow(sDialogueLine* line, uint8_t enabled) {
    Handle_TON_and_TOFF(line);
    line->enabled = enabled;
}
