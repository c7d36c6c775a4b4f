/*
 * Registers itself as the queue's observer and turns each message into a text line at the moment
 * it is reported.
 */
#include "tests/support/MessageLog.h"

#include <cstdio>

#include "core/cMessageManager.h"
#include "core/sGameMessage.h"

namespace testsupport {

MessageLog::MessageLog(cMessageManager& queue) : queue_(queue) { queue_.SetObserver(this); }

// The queue is held by reference and used here, so it must outlive the log.
MessageLog::~MessageLog() { queue_.SetObserver(nullptr); }

void MessageLog::OnMessagePosted(const sGameMessage& message, bool network) {
    lines_.push_back(Format(message, network));
}

std::string MessageLog::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

std::string MessageLog::Format(const sGameMessage& m, bool network) {
    char line[256];
    // The longest line fits: fourteen signed numbers of up to 11 characters, a delay of up to 10
    // and 26 other characters make 190.
    std::snprintf(line, sizeof line, "%d %d:%d -> %d:%d [%d %d %d %d %d %d %d %d %d] +%u %s", m.code, m.senderType,
                  m.senderId, m.recipientType, m.recipientId, m.p1, m.p2, m.p3, m.p4, m.p5, m.p6, m.p7, m.p8, m.p9,
                  m.delay, network ? "net" : "local");
    return line;
}

}  // namespace testsupport
