// The directives that steer a conversation, switch its lines and hook
// replies of one node into another's offer.
#include "conversation/ConversationEngine.h"
#include "conversation/detail/Directives.h"
#include "core/DebugLog.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DirectiveList.h"

namespace {

constexpr uint8_t ccGOTO = 50;
constexpr uint8_t ccGOTOREPLY = 51;
constexpr uint8_t ccHOOK = 52;
constexpr uint8_t ccON = 54;
constexpr uint8_t ccOFF = 55;
constexpr uint8_t ccSETLINE = 56;
constexpr uint8_t ccEND = 57;
constexpr uint8_t ccUNDONE = 63;
constexpr uint8_t ccRESUME = 64;
constexpr uint8_t ccFALLBACK = 65;
constexpr uint8_t cctEMPTY = 69;
constexpr uint8_t cctEMPTYX = 70;
constexpr uint8_t ccTOFF = 74;
constexpr uint8_t ccTON = 75;
constexpr uint8_t ccNUMREPLIES = 78;
constexpr uint8_t ccDONE = 79;
constexpr uint8_t ccSETGOTO = 82;
constexpr uint8_t ccCHAIN = 83;

// The table selector operand value that picks the reply tables.
constexpr uint16_t SELECT_REPLY_TABLE = 2;

// Shared by both goto directives; phase 0 leads to the node's NPC step and phase 1 to its replies.
// An operand that names no valid node leaves the conversation where it is.
DirectiveResult GoTo(sConversation& conversation, const sDirective& directive, uint8_t phase) {
    uint8_t node = 0;
    if (NodeOperand(directive, 0, node)) GoToNode(conversation, node, phase);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoGoto(sConversation& conversation, const sDirective& directive) {
    return GoTo(conversation, directive, 0);
}

DirectiveResult DoGotoReply(sConversation& conversation, const sDirective& directive) {
    return GoTo(conversation, directive, 1);
}

// Makes the given NPC line the current one of its node. With go set, the conversation also moves
// to that node, which must come after the line is set so the node is entered with it.
DirectiveResult SetLine(sConversation& conversation, const sDirective& directive, bool go) {
    sDialogueLine* line = nullptr;
    uint8_t node = 0;
    uint8_t position = 0;
    if (!NpcLineOperand(conversation, directive, 0, line, node, position)) return DIRECTIVE_CONTINUE;
    SetCurrentLine(conversation, node, line, position);
    if (go) GoToNode(conversation, node, 0);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoSetLine(sConversation& conversation, const sDirective& directive) {
    return SetLine(conversation, directive, false);
}

DirectiveResult DoSetGoto(sConversation& conversation, const sDirective& directive) {
    return SetLine(conversation, directive, true);
}

DirectiveResult DoEnd(sConversation& conversation, const sDirective&) {
    // Only raises the flag; a loop such as the one in QuestLog_Activate sees it once the current
    // step has returned.
    conversation.ended = 1;
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoResume(sConversation& conversation, const sDirective& directive) {
    uint8_t node = 0;
    if (NodeOperand(directive, 0, node)) conversation.resumeNode = node;
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoChain(sConversation&, const sDirective& directive) {
    const uint16_t number = Get_Operand16(directive, 0);
    // Checked here so that only numbers below MAX_CONVERSATIONS are stored.
    if (number >= MAX_CONVERSATIONS) {
        DebugLog("ccplay: (ERROR) :Execute_Directive_list (ccCHAIN): conversation %u does not exist.\n",
                 static_cast<unsigned>(number));
        return DIRECTIVE_CONTINUE;
    }
    // Only records the number; the running conversation is not ended by this.
    SetNextConversation(number);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoFallback(sConversation& conversation, const sDirective& directive) {
    uint8_t node = 0;
    uint8_t target = 0;
    // Both nodes must be valid before anything is written, as the first serves as a table index.
    if (!NodeOperand(directive, 0, node) || !NodeOperand(directive, 1, target)) return DIRECTIVE_CONTINUE;
    // Operands 5, 9 and 2 set replyFallback[5] to 9; any other third operand sets replyRedirect[5]
    // to 9 instead.
    if (directive.operands[2].low == SELECT_REPLY_TABLE) {
        conversation.replyFallback[node] = target;
    } else {
        conversation.replyRedirect[node] = target;
    }
    return DIRECTIVE_CONTINUE;
}

// Stores a target node and a reply line for one node in the table the caller picked. If any
// operand fails to resolve, the table stays untouched.
void SetCell(NodeTable<std::unique_ptr<sEmptyCell>>& cells, sConversation& conversation,
             const sDirective& directive) {
    uint8_t node = 0;
    uint8_t target = 0;
    sDialogueLine* line = nullptr;
    uint8_t lineNode = 0;
    uint8_t position = 0;
    if (!NodeOperand(directive, 0, node) || !NodeOperand(directive, 1, target) ||
        !ReplyLineOperand(conversation, directive, 2, line, lineNode, position)) {
        return;
    }
    std::unique_ptr<sEmptyCell>& cell = cells[node];
    // A node has at most one cell. A later directive for the same node reuses it and overwrites
    // both values.
    if (cell == nullptr) cell = std::make_unique<sEmptyCell>();
    cell->targetNode = target;
    // A borrowed pointer: the cell owns itself but not the line.
    cell->line = line;
}

DirectiveResult DoEmpty(sConversation& conversation, const sDirective& directive) {
    SetCell(conversation.npcEmptyCells, conversation, directive);
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoEmptyX(sConversation& conversation, const sDirective& directive) {
    // SetCell uses operands 0 to 2, so the table selector sits in operand 3.
    const bool reply = directive.operands[3].low == SELECT_REPLY_TABLE;
    SetCell(reply ? conversation.replyEmptyCells : conversation.redirectEmptyCells, conversation, directive);
    return DIRECTIVE_CONTINUE;
}

// The switch function and value are template arguments, so each combination becomes a plain
// handler with the signature the directive table expects.
template <void (*Switch)(sDialogueLine*, uint8_t), uint8_t Value>
DirectiveResult SwitchDirective(sConversation& conversation, const sDirective& directive) {
    sDialogueLine* line = nullptr;
    uint8_t node = 0;
    uint8_t position = 0;
    if (LineOperand(conversation, directive, 0, line, node, position)) Switch(line, Value);
    return DIRECTIVE_CONTINUE;
}

template <uint8_t Value>
DirectiveResult MarkDone(sConversation& conversation, const sDirective& directive) {
    sDialogueLine* line = nullptr;
    uint8_t node = 0;
    uint8_t position = 0;
    // Value 1 marks the line done and 0 makes it open again. CountAvailable leaves out lines whose
    // done is not 0.
    if (LineOperand(conversation, directive, 0, line, node, position)) line->done = Value;
    return DIRECTIVE_CONTINUE;
}

DirectiveResult DoHook(sConversation& conversation, const sDirective& directive) {
    uint8_t hooked = 0;
    uint8_t node = 0;
    if (!NodeOperand(directive, 0, hooked) || !NodeOperand(directive, 1, node)) return DIRECTIVE_CONTINUE;
    sHook* spent = nullptr;
    // If the node already has a hook to these replies, no second one is added, so DoNumReplies
    // does not count them twice.
    if (Find_Hookptr(conversation, directive, &spent)) return DIRECTIVE_CONTINUE;
    sHook* hook = nullptr;
    Get_Hookptr(conversation.hooks[node], &hook);
    hook->mark = 0;
    // Points into the hooked node's own chain without owning it, so later switches on those lines
    // show through the hook.
    hook->lines = conversation.replyLines[hooked].get();
    hook->hookedNode = hooked;
    return DIRECTIVE_CONTINUE;
}

// A line counts only when enabled is exactly 1 and done is 0. An empty chain gives 0.
uint16_t CountAvailable(const sDialogueLine* chain) {
    uint16_t count = 0;
    for (const sDialogueLine* line = chain; line != nullptr; line = line->next.get()) {
        if (line->enabled == 1 && line->done == 0) ++count;
    }
    return count;
}

DirectiveResult DoNumReplies(sConversation& conversation, const sDirective& directive) {
    uint8_t node = 0;
    if (!NodeOperand(directive, 0, node)) return DIRECTIVE_CONTINUE;
    uint16_t* variable = OperandVariable(directive, 1);
    if (variable == nullptr) return DIRECTIVE_CONTINUE;
    const sDialogueLine* own = conversation.replyLines[node].get();
    uint16_t count = 0;
    // A node without replies of its own stores 0, whatever is hooked to it.
    if (own != nullptr) {
        count = CountAvailable(own);
        for (const sHook* hook = conversation.hooks[node].get(); hook != nullptr; hook = hook->next.get()) {
            // Spent hooks, marked NO_NODE, are left out. With 2 open replies of its own, a live
            // hook offering 4 and a spent one offering 5, the node stores 6.
            if (hook->mark != NO_NODE) count = static_cast<uint16_t>(count + CountAvailable(hook->lines));
        }
    }
    *variable = count;
    return DIRECTIVE_CONTINUE;
}

}  // namespace

// Fills the table by opcode, so a directive's opcode is the index of its handler. Entries not
// named here are left as they were.
void AddSteeringDirectives(DirectiveTable& table) {
    table[ccGOTO] = DoGoto;
    table[ccGOTOREPLY] = DoGotoReply;
    table[ccHOOK] = DoHook;
    table[ccON] = SwitchDirective<SwitchLine, 1>;
    table[ccOFF] = SwitchDirective<SwitchLine, 0>;
    table[ccSETLINE] = DoSetLine;
    table[ccEND] = DoEnd;
    table[ccUNDONE] = MarkDone<0>;
    table[ccRESUME] = DoResume;
    table[ccFALLBACK] = DoFallback;
    table[cctEMPTY] = DoEmpty;
    table[cctEMPTYX] = DoEmptyX;
    // The temporary pair uses the same template as ccON and ccOFF and differs only in the switch
    // function; as there, 0 is off and 1 is on.
    table[ccTOFF] = SwitchDirective<SwitchLineForNow, 0>;
    table[ccTON] = SwitchDirective<SwitchLineForNow, 1>;
    table[ccNUMREPLIES] = DoNumReplies;
    table[ccDONE] = MarkDone<1>;
    table[ccSETGOTO] = DoSetGoto;
    table[ccCHAIN] = DoChain;
}
