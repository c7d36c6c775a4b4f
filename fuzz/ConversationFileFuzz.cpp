// Compiled conversation records and companion texts: the readers, then the
// directive interpreter over every list of a record that was read, in a
// world with a level, so that operands read from the file index the
// variables, nodes, lines, timers and flags.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "conversation/DirectiveInterpreter.h"
#include "conversation/SavedLineStates.h"
#include "core/sGameState.h"
#include "dialogue/ConversationFile.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

struct FuzzWorld {
    FuzzWorld() {
        world.GetLevel().Init(&world);
        state.world = &world;
        SetGameState(&state);
    }
    sGameState state;
    CWorld world;
};

void RunLists(sConversation& conversation, const sDialogueLine* line) {
    for (; line != nullptr; line = line->next.get()) {
        SetDirectiveStop(false);
        Execute_Directive_list(conversation, line->directives.get());
        for (const sDialogueLine* item = line->items.get(); item != nullptr; item = item->items.get()) {
            SetDirectiveStop(false);
            Execute_Directive_list(conversation, item->directives.get());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld fuzzWorld;
    std::vector<std::string> texts;
    ReadCompanionTexts(std::string_view(reinterpret_cast<const char*>(data), size), texts);
    auto conversation = std::make_unique<sConversation>();
    if (ParseConversationRecord(std::span<const uint8_t>(data, size), *conversation, true) != 0) return 0;
    SetDirectiveStop(false);
    Execute_Directive_list(*conversation, conversation->headList.get());
    SetDirectiveStop(false);
    Execute_Directive_list(*conversation, conversation->startList.get());
    for (size_t node = 0; node < CONVERSATION_NODE_COUNT; ++node) {
        RunLists(*conversation, conversation->npcLines[node].get());
        RunLists(*conversation, conversation->replyLines[node].get());
    }
    Restore_TON_and_TOFF();
    ResetDirectiveInterpreter();
    return 0;
}
