// The hooks that add one node's replies to another node's offer.
#include "conversation/DirectiveInterpreter.h"

// Recognises an existing hook by its pointer to the hooked node's first reply. Returns true for
// spent and live hooks alike; spent is written only when the match is marked NO_NODE.
bool Find_Hookptr(const sConversation& conversation, const sDirective& directive, sHook** spent) {
    const uint16_t hooked = directive.operands[0].low;
    const uint16_t node = directive.operands[1].low;
    if (hooked >= CONVERSATION_NODE_COUNT || node >= CONVERSATION_NODE_COUNT) return false;
    const sDialogueLine* firstReply = conversation.replyLines[hooked].get();
    for (sHook* hook = conversation.hooks[node].get(); hook != nullptr; hook = hook->next.get()) {
        if (hook->lines != firstReply) continue;
        if (hook->mark == NO_NODE && spent != nullptr) *spent = hook;
        return true;
    }
    return false;
}

// Appends at the end of the chain, so hooks keep the order they were made in.
void Get_Hookptr(std::unique_ptr<sHook>& chain, sHook** hook) {
    std::unique_ptr<sHook>* tail = &chain;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = Malloc_Hookptr();
    if (hook != nullptr) *hook = tail->get();
}

std::unique_ptr<sHook> Malloc_Hookptr() { return std::make_unique<sHook>(); }
