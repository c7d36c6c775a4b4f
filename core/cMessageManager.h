#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"

class cMessageForwarder;
class cMessageObserver;

// The game message queue. Any code may post; each owner of an address drains
// the messages due for it once a frame by calling GetMessage until it returns
// 0. Delivery order: among the due messages of one address, the one posted
// first comes out first; a later message with a shorter delay overtakes an
// earlier one that is not yet due; messages of other addresses never block
// each other. A message is due once the system time (SystemTime.h) has moved
// its delay past the time it was posted. Game thread only.
class cMessageManager {
public:
    // Messages that arrived from one other machine (by their owner word) and
    // wait in the queue at once, at most.
    static constexpr int MAX_ARRIVED_PER_MACHINE = 256;

    cMessageManager() = default;
    // Frees every pending message without delivering it.
    ~cMessageManager();
    cMessageManager(const cMessageManager&) = delete;
    cMessageManager& operator=(const cMessageManager&) = delete;

    // Queues a message stamped with the current system time. With the network
    // flag and a forwarder installed, the owner word becomes this machine's
    // player id on a joiner, or the owner argument on the host, and the
    // message is handed to the forwarder; it stays queued locally whatever
    // the forwarder does. The reserved word is ignored. False only when the
    // record cannot be allocated; nothing is queued then.
    bool PostMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
                     int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, uint32_t delay,
                     bool network, int32_t p7, int32_t p8, int32_t p9, int32_t reserved, int32_t owner);

    // Queues a message that arrived from another machine, stamped with the
    // current system time and keeping its owner word (the machine it came
    // from). With forward set and a forwarder installed it is handed on as
    // a posted network message is (the host relays a joiner's message).
    // False, and nothing queued or handed on, while MAX_ARRIVED_PER_MACHINE
    // messages of that machine wait.
    bool PostArrived(const sGameMessage& message, bool forward);
    // Messages of the machine that arrived and wait.
    int GetArrivedCount(int32_t owner) const;

    // Takes the first due message for exactly (recipientType, recipientId)
    // out of the queue, copies it into the record and returns its code.
    // Returns 0, with the record's code 0, only when none is due: a due
    // message posted with code 0 is taken out and dropped on the way, with
    // one log line, so the messages behind it still come out.
    int32_t GetMessage(sGameMessage& message, int32_t recipientType, int32_t recipientId);
    // Drops every message for exactly (recipientType, recipientId), due or
    // not, unread; the number dropped.
    int RemoveMessages(int32_t recipientType, int32_t recipientId);

    // Installs the session's forwarder (not owned); nullptr removes it.
    void SetForwarder(cMessageForwarder* forwarder) { forwarder_ = forwarder; }
    cMessageForwarder* GetForwarder() const { return forwarder_; }
    // Installs an observer of every post (not owned); nullptr removes it.
    void SetObserver(cMessageObserver* observer) { observer_ = observer; }

    // Drops every pending message of every address without delivering it.
    void Clear();

    // Number of queued messages, due or not.
    int GetCount() const { return count_; }
    // Copies of the queued messages in posting order, due or not; the queue
    // is left as it is. Transcripts of what a frame posted read it.
    std::vector<sGameMessage> GetQueued() const;

private:
    struct Node {
        sGameMessage message;
        Node* next = nullptr;
        // Queued by PostArrived: counted against its owner.
        bool arrived = false;
    };

    // Appends the message, tells the observer and, for a network message,
    // the forwarder.
    bool Queue(const sGameMessage& message, bool network, bool arrived);
    // Takes the node (which follows previous, or is the head when previous
    // is null) out of the list and frees it.
    void Unlink(Node* previous, Node* node);

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
    std::map<int32_t, int> arrivedCounts_;
    cMessageForwarder* forwarder_ = nullptr;
    cMessageObserver* observer_ = nullptr;
};

// The one queue of the program, set by the shell at start-up (null before
// and after); tests install their own.
cMessageManager* GetMessageManager();
void SetMessageManager(cMessageManager* manager);
