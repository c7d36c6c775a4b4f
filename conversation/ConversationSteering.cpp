// The steering that the conversation player and the quest log apply before
// each step: the start node, the fallback tables and the steering cells.
#include "conversation/PlayConversation.h"

#include "conversation/DirectiveInterpreter.h"

namespace {

bool Available(const sDialogueLine& line) { return line.enabled == 1 && line.done == 0; }

// Whether any reply of the node other than the excluded one can be chosen:
// its own chain, then each hook's chain in order (whatever the hook's
// mark); a hook without lines ends the walk.
bool AnyReplyAvailable(const sConversation& conversation, uint16_t node, const sDialogueLine* excluded) {
    for (const sDialogueLine* line = conversation.replyLines[node].get(); line != nullptr; line = line->next.get()) {
        if (line != excluded && Available(*line)) return true;
    }
    for (const sHook* hook = conversation.hooks[node].get(); hook != nullptr; hook = hook->next.get()) {
        if (hook->lines == nullptr) break;
        for (const sDialogueLine* line = hook->lines; line != nullptr; line = line->next.get()) {
            if (line != excluded && Available(*line)) return true;
        }
    }
    return false;
}

bool IsNode(uint16_t node) { return node < CONVERSATION_NODE_COUNT; }

}  // namespace

uint8_t Resolve_Start_Node(const sConversation& conversation, uint8_t node) {
    if (IsNode(node)) return node;
    for (uint8_t n = 0; n < CONVERSATION_NODE_COUNT; ++n) {
        if (conversation.npcLines[n] != nullptr) return n;
    }
    // A current node past the table (a finished conversation) starts at 0.
    return IsNode(conversation.node) ? static_cast<uint8_t>(conversation.node) : 0;
}

uint16_t Apply_Fallback(const sConversation& conversation, const NodeTable<uint8_t>& table) {
    const uint16_t node = conversation.node;
    if (!IsNode(node)) return node;
    const uint8_t target = table[node];
    // A target outside the nodes (none, or a damaged saved game) keeps the node.
    if (!IsNode(target)) return node;
    if (conversation.replyLines[node] == nullptr) return target;
    return AnyReplyAvailable(conversation, node, nullptr) ? node : target;
}

uint16_t Apply_Empty_Cell(const sConversation& conversation, const NodeTable<std::unique_ptr<sEmptyCell>>& cells) {
    const uint16_t node = conversation.node;
    if (!IsNode(node)) return node;
    const sEmptyCell* cell = cells[node].get();
    if (cell == nullptr || !IsNode(cell->targetNode)) return node;
    if (conversation.replyLines[node] == nullptr) return cell->targetNode;
    return AnyReplyAvailable(conversation, node, cell->line) ? node : cell->targetNode;
}

void StartConversationRun(sConversation& conversation) {
    conversation.node = 0;
    conversation.phase = 0;
    if (conversation.ended != 0) conversation.node = Resolve_Start_Node(conversation, conversation.resumeNode);
    if (conversation.restartPending != 0) {
        conversation.node = Resolve_Start_Node(conversation, conversation.restartNode);
        conversation.restartPending = 0;
    }
    // A jump in the head list stops the start list too (and the first list
    // of the line spoken next), but a stop left from before never holds the
    // start of a conversation.
    SetDirectiveStop(false);
    Execute_Directive_list(conversation, conversation.headList.get());
    Execute_Directive_list(conversation, conversation.startList.get());
    conversation.ended = 0;
}
