/*
 * Puts a queue of its own in the place of the game's and reads its content back as plain lines.
 * The marker is attached to each queue made here, since the owner field it brings about is what
 * tells network posts from local ones. Take replaces the queue object, so a reference got from
 * Queue must not be kept across a Take.
 */
#include "tests/support/MessageTranscript.h"

#include <ostream>

#include "core/cMessageForwarder.h"

namespace testsupport {

// Forwards nothing: as the host, the queue marks each network message with
// the owner the poster gave.
class MessageTranscript::Marker final : public cMessageForwarder {
public:
    bool IsServer() const override { return true; }
    int32_t GetLocalPlayerId() const override { return 0; }
    void ForwardMessage(const sGameMessage&) override {}
};

// GoogleTest finds this function through the argument's namespace and uses it to show lines in
// failed comparisons, so it must stay in the namespace of TranscriptLine.
void PrintTo(const TranscriptLine& line, std::ostream* out) {
    *out << "code " << line.code << " (" << line.senderType << ", " << line.senderId << ") -> (" << line.recipientType
         << ", " << line.recipientId << ") [";
    for (size_t k = 0; k < line.params.size(); ++k) *out << (k == 0 ? "" : " ") << line.params[k];
    *out << "] delay " << line.delay << (line.network ? " net" : " local");
}

MessageTranscript::MessageTranscript()
    : marker_(std::make_unique<Marker>()), queue_(std::make_unique<cMessageManager>()),
      previous_(GetMessageManager()) {
    queue_->SetForwarder(marker_.get());
    // The earlier queue was read into previous_ in the initialiser list, before this call replaces
    // it.
    SetMessageManager(queue_.get());
}

// Runs before the members are destroyed, so the global does not point at a dead queue. Nested
// transcripts must end in reverse order, or an ended one's queue is put back.
MessageTranscript::~MessageTranscript() { SetMessageManager(previous_); }

std::vector<TranscriptLine> MessageTranscript::Take() {
    std::vector<TranscriptLine> lines;
    // Reads the queue without taking messages from it, which is why delayed ones appear too.
    for (const sGameMessage& message : queue_->GetQueued()) {
        TranscriptLine line;
        line.code = message.code;
        line.senderType = message.senderType;
        line.senderId = message.senderId;
        line.recipientType = message.recipientType;
        line.recipientId = message.recipientId;
        line.params = {message.p1, message.p2, message.p3, message.p4, message.p5,
                       message.p6, message.p7, message.p8, message.p9};
        line.delay = message.delay;
        // Only -1 means local; owner 0 already counts as a network message.
        line.network = message.owner != -1;
        lines.push_back(line);
    }
    queue_ = std::make_unique<cMessageManager>();
    // The new queue starts without a forwarder and is not yet the installed one, so both steps of
    // the constructor are repeated.
    queue_->SetForwarder(marker_.get());
    SetMessageManager(queue_.get());
    return lines;
}

void MessageTranscript::Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                             int32_t code, const std::array<int32_t, 9>& params, uint32_t delay, bool network) {
    // PostMessage takes the last three parameters after the delay and the network flag, so
    // params[6] to params[8] are passed apart from the first six.
    queue_->PostMessage(senderType, senderId, recipientType, recipientId, code, params[0], params[1], params[2],
                        params[3], params[4], params[5], delay, network, params[6], params[7], params[8], 0, 0);
}

}  // namespace testsupport
