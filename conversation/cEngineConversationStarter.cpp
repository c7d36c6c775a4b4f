/*
 * Forwards a start request, index and mode unchanged, to the conversation player.
 */
#include "conversation/cEngineConversationStarter.h"

#include "conversation/PlayConversation.h"

bool cEngineConversationStarter::PlayConversation(int32_t index, int32_t mode) {
    // The leading :: selects the free function; without it the method would call itself.
    return ::PlayConversation(index, mode);
}
