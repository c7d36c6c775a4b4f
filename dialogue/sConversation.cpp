/*
 * Frees the owned chains of directives, lines and hooks with loops instead of recursion, and looks
 * up lines by position and texts by id with a null result past the end.
 */
#include "dialogue/sConversation.h"

sDirective::~sDirective() {
    // The assignment in the loop detaches the rest before it deletes the old node, so that node
    // dies with a null next and the call depth stays constant.
    std::unique_ptr<sDirective> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

sDialogueLine::~sDialogueLine() {
    std::unique_ptr<sDialogueLine> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
    // Items are linked through items, not next, so they need a loop of their own.
    std::unique_ptr<sDialogueLine> item = std::move(items);
    while (item) item = std::move(item->items);
}

sHook::~sHook() {
    std::unique_ptr<sHook> rest = std::move(next);
    while (rest) rest = std::move(rest->next);
}

sDialogueLine* LineAt(sDialogueLine* chain, uint32_t position) {
    sDialogueLine* line = chain;
    for (uint32_t step = 0; line != nullptr && step < position; ++step) line = line->next.get();
    return line;
}

uint32_t ChainLength(const sDialogueLine* chain) {
    uint32_t count = 0;
    for (const sDialogueLine* line = chain; line != nullptr; line = line->next.get()) ++count;
    return count;
}

const std::string* ConversationText(const sConversation& conversation, uint16_t textId) {
    return textId < conversation.texts.size() ? &conversation.texts[textId] : nullptr;
}

const std::string* ConversationVoice(const sConversation& conversation, uint16_t textId) {
    return textId < conversation.voices.size() ? &conversation.voices[textId] : nullptr;
}
