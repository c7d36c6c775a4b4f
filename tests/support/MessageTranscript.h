#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/cMessageManager.h"

namespace testsupport {

// One line of a message transcript: code, sender and recipient addresses,
// p1 to p9, delay and whether it was posted with the network flag.
struct TranscriptLine {
    int32_t code = 0;
    int32_t senderType = 0;
    int32_t senderId = 0;
    int32_t recipientType = 0;
    int32_t recipientId = 0;
    std::array<int32_t, 9> params{};
    uint32_t delay = 0;
    bool network = false;

    bool operator==(const TranscriptLine& other) const = default;
};
// Prints a line as "code (type, id) -> (type, id) [p1 .. p9] delay net".
void PrintTo(const TranscriptLine& line, std::ostream* out);

// A message queue installed as the game's queue for the object's lifetime,
// whose posts can be read back as a transcript: a test posts a message,
// runs one update and compares Take() with a table of lines. The network
// flag shows through a host-side forwarder that only marks the messages it
// is handed (the rules code posts with owner 0; local messages keep -1).
class MessageTranscript {
public:
    MessageTranscript();
    ~MessageTranscript();
    MessageTranscript(const MessageTranscript&) = delete;
    MessageTranscript& operator=(const MessageTranscript&) = delete;

    // Every message queued since the last Take, in posting order, due or
    // not; the queue is emptied.
    std::vector<TranscriptLine> Take();
    // The installed queue.
    cMessageManager& Queue() { return *queue_; }
    // Posts a message as the game would, for the code under test to take.
    void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
              const std::array<int32_t, 9>& params = {}, uint32_t delay = 0, bool network = false);

private:
    class Marker;
    std::unique_ptr<Marker> marker_;
    std::unique_ptr<cMessageManager> queue_;
    cMessageManager* previous_;
};

}  // namespace testsupport
