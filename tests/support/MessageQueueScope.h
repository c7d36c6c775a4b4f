#pragma once

#include <vector>

#include "core/cMessageManager.h"

namespace testsupport {

// A game message queue installed for the object's lifetime.
class MessageQueueScope {
public:
    MessageQueueScope();
    ~MessageQueueScope();
    MessageQueueScope(const MessageQueueScope&) = delete;
    MessageQueueScope& operator=(const MessageQueueScope&) = delete;

    // Every message due for the address, oldest first, taken out of the
    // queue.
    std::vector<sGameMessage> Drain(int32_t recipientType, int32_t recipientId);

    cMessageManager queue;
};

}  // namespace testsupport
