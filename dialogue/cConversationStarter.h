#pragma once

#include <cstdint>

// How the world, its items and the game master start a conversation of the
// loaded dialogue database: the conversation engine implements it and the
// application installs it at start-up, so nothing below the engine names it.
// While none is installed, no conversation plays (false) and the debug log
// says so once.
class cConversationStarter {
public:
    virtual ~cConversationStarter() = default;

    // Runs conversation number index (0 to MAX_CONVERSATIONS - 1) in the
    // mode given to its end; false when it does not play.
    virtual bool PlayConversation(int32_t index, int32_t mode) = 0;
};

// The installed conversation starter, or the one that plays nothing while
// none is.
cConversationStarter& GetConversationStarter();
// Installs a conversation starter (not owned); null removes it.
void SetConversationStarter(cConversationStarter* starter);
