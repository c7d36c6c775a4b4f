/*
 * Keeps the one shared host pointer, null at first, which the setter replaces without deleting.
 */
#include "conversation/cConversationHost.h"

#include "core/MissingService.h"

namespace {

cConversationHost* installed = nullptr;

}  // namespace

cConversationHost* GetConversationHost() { return installed; }

void SetConversationHost(cConversationHost* host) {
    installed = host;
    ForgetMissingService("cConversationHost");
}
