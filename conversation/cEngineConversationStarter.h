#pragma once

#include "dialogue/cConversationStarter.h"

// The conversation starter of the conversation engine: a conversation that
// the world, an item or the game master starts plays through PlayConversation.
class cEngineConversationStarter final : public cConversationStarter {
public:
    bool PlayConversation(int32_t index, int32_t mode) override;
};
