/*
 * Installs its own queue as the game's message queue and leaves none installed when it ends. Drain
 * takes one message at a time until GetMessage returns 0.
 */
#include "tests/support/MessageQueueScope.h"

namespace testsupport {

MessageQueueScope::MessageQueueScope() { SetMessageManager(&queue); }

MessageQueueScope::~MessageQueueScope() { SetMessageManager(nullptr); }

std::vector<sGameMessage> MessageQueueScope::Drain(int32_t recipientType, int32_t recipientId) {
    std::vector<sGameMessage> taken;
    sGameMessage message;
    while (queue.GetMessage(message, recipientType, recipientId) != 0) taken.push_back(message);
    return taken;
}

}  // namespace testsupport
