/*
 * Keeps the pending game messages in one singly linked list in posting order. PostMessage and
 * PostArrived build a record and append it through Queue, which then tells the observer and the
 * forwarder; GetMessage and RemoveMessages walk from the head and take nodes out through Unlink.
 * Queue and Unlink together keep the tail, the total and the per-machine counts of arrived
 * messages in step with the list, so nodes should enter and leave through them, or all at once
 * through Clear.
 */
#include "core/cMessageManager.h"

#include <cstddef>
#include <new>

#include "core/DebugLog.h"
#include "core/SystemTime.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageObserver.h"

namespace {

cMessageManager* theMessageManager = nullptr;

}  // namespace

cMessageManager* GetMessageManager() { return theMessageManager; }

void SetMessageManager(cMessageManager* manager) { theMessageManager = manager; }

cMessageManager::~cMessageManager() { Clear(); }

void cMessageManager::Clear() {
    while (head_ != nullptr) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
    // Without this the dropped messages would still count against their machines, and PostArrived
    // would go on refusing new ones. The forwarder and the observer stay installed.
    arrivedCounts_.clear();
}

bool cMessageManager::PostMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                                  int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5,
                                  int32_t p6, uint32_t delay, bool network, int32_t p7, int32_t p8, int32_t p9,
                                  int32_t /*reserved*/, int32_t owner) {
    sGameMessage message;
    message.Set(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, p4, p5, p6, p7, p8, p9, delay);
    // The owner argument is used only here, on the host of a session; for a local message it has
    // no effect.
    if (network && forwarder_ != nullptr) message.owner = forwarder_->IsServer() ? owner : forwarder_->GetLocalPlayerId();
    return Queue(message, network, false);
}

bool cMessageManager::PostArrived(const sGameMessage& arrived, bool forward) {
    // With 255 waiting, one more is accepted and makes 256; the next is refused until one of that
    // machine's messages leaves the queue.
    if (GetArrivedCount(arrived.owner) >= MAX_ARRIVED_PER_MACHINE) return false;
    sGameMessage message;
    message.Set(arrived.senderType, arrived.senderId, arrived.recipientType, arrived.recipientId, arrived.code,
                arrived.p1, arrived.p2, arrived.p3, arrived.p4, arrived.p5, arrived.p6, arrived.p7, arrived.p8,
                arrived.p9, arrived.delay);
    // Set takes no owner, so it is copied separately, and before Queue, which counts the message
    // under this word.
    message.owner = arrived.owner;
    return Queue(message, forward, true);
}

int cMessageManager::GetArrivedCount(int32_t owner) const {
    const auto found = arrivedCounts_.find(owner);
    return found != arrivedCounts_.end() ? found->second : 0;
}

bool cMessageManager::Queue(const sGameMessage& message, bool network, bool arrived) {
    Node* node = new (std::nothrow) Node;
    if (node == nullptr) return false;
    node->message = message;
    node->arrived = arrived;
    // Counted only once the node exists, so a failed allocation leaves the count alone. Unlink
    // takes it back under the same owner word.
    if (arrived) ++arrivedCounts_[message.owner];
    if (tail_ != nullptr) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++count_;
    // A copy, so the forwarder may post or drain without pulling the record
    // out from under itself.
    const sGameMessage copy = node->message;
    if (observer_ != nullptr) observer_->OnMessagePosted(copy, network);
    if (network && forwarder_ != nullptr) forwarder_->ForwardMessage(copy);
    return true;
}

int32_t cMessageManager::GetMessage(sGameMessage& message, int32_t recipientType, int32_t recipientId) {
    // Cleared first so that the record reads as empty on the path that finds nothing due.
    message.code = 0;
    const uint32_t now = GetSystemTime();
    Node* previous = nullptr;
    Node* node = head_;
    while (node != nullptr) {
        const sGameMessage& queued = node->message;
        if (queued.recipientType != recipientType || queued.recipientId != recipientId || !queued.IsDue(now)) {
            previous = node;
            node = node->next;
            continue;
        }
        // Unlink frees the node, so its successor is fetched now, and the reference to the queued
        // message must not be used after that call.
        Node* const next = node->next;
        const bool noCode = queued.code == GAMEMESSAGE_NONE;
        if (noCode) {
            // Code 0 is the answer "nothing due": handing it over would end
            // the caller's drain with the messages behind it still waiting.
            DebugLog("cMessageManager::GetMessage : (WARNING) : dropped a message without a code from (%d, %d) to "
                     "(%d, %d)\n",
                     queued.senderType, queued.senderId, recipientType, recipientId);
        } else {
            message = queued;
        }
        Unlink(previous, node);
        if (!noCode) return message.code;
        // After a dropped message the scan goes on with previous unchanged, since that node now
        // links directly to next.
        node = next;
    }
    return GAMEMESSAGE_NONE;
}

void cMessageManager::Unlink(Node* previous, Node* node) {
    if (previous != nullptr) {
        previous->next = node->next;
    } else {
        head_ = node->next;
    }
    // When the only node goes, previous is null and the tail becomes null with the head, which
    // Queue takes as an empty list.
    if (tail_ == node) tail_ = previous;
    if (node->arrived) {
        const auto found = arrivedCounts_.find(node->message.owner);
        // A count that reaches 0 is erased, so the map holds only machines with messages waiting.
        if (found != arrivedCounts_.end() && --found->second == 0) arrivedCounts_.erase(found);
    }
    delete node;
    --count_;
}

int cMessageManager::RemoveMessages(int32_t recipientType, int32_t recipientId) {
    int removed = 0;
    Node* previous = nullptr;
    Node* node = head_;
    while (node != nullptr) {
        Node* const next = node->next;
        if (node->message.recipientType == recipientType && node->message.recipientId == recipientId) {
            Unlink(previous, node);
            ++removed;
        } else {
            previous = node;
        }
        node = next;
    }
    return removed;
}

std::vector<sGameMessage> cMessageManager::GetQueued() const {
    std::vector<sGameMessage> queued;
    queued.reserve(static_cast<std::size_t>(count_));
    for (const Node* node = head_; node != nullptr; node = node->next) queued.push_back(node->message);
    return queued;
}
