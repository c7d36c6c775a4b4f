#include "conversation/PlayConversation.h"

#include "core/DebugLog.h"

bool PlayConversation(int32_t index, int32_t mode) {
    DebugLog("PlayConversation : (ERROR) : conversation %d (mode %d) cannot be played yet.\n", static_cast<int>(index),
             static_cast<int>(mode));
    return false;
}
