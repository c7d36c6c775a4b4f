/*
 * Keeps the bookkeeping of engine messages by socket: counts and timings, a recovery log of
 * sequence numbers with their message type and object, and a history of the numbers that arrived.
 * msg_Create must come first, and msg_Destroy frees the records. For an arriving number
 * msg_CheckOverdue records it through msg_CheckSequence, turns duplicates away and asks again for
 * older gaps. The recovery calls consult the saved entries when a number was lost. Sockets that
 * are not datagram sockets use no history, so their messages pass the sequence check.
 */
#include "net/engine/RtMessageModule.h"

#include <memory>
#include <new>

#include "net/engine/RtClientSend.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMessages.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtRecoveryLog.h"
#include "net/engine/RtSeqHistory.h"
#include "net/engine/RtSockets.h"
#include "net/engine/RtTime.h"

namespace {

// One buffer serves the whole program, so a message built in it must be sent before the next is
// built.
uint8_t sendBuffer[RT_SEND_BUFFER_SIZE] = {};
// Slots and types count from 1; row 0 and column 0 stay empty so that both can index the table
// directly.
std::unique_ptr<sRtMetric> metrics[RT_METRIC_SLOTS + 1][RT_METRIC_TYPES + 1];
int32_t metricCount = 0;
std::unique_ptr<cRtRecoveryLog> recovery[RT_MSG_SOCKET_SLOTS];
std::unique_ptr<cRtSeqHistory> histories[RT_MSG_SOCKET_SLOTS];
int32_t recoveryCount = 0;
int32_t historyCount = 0;

bool ValidSlot(int32_t socketId) { return socketId >= 0 && socketId < RT_MSG_SOCKET_SLOTS; }

bool IsDatagram(int32_t socketId) { return rts_SocketKind(socketId) == 2; }

// Null for a socket that is not a datagram socket, which callers take as nothing to check. Every
// slot gets a history at creation, and the socket's present kind decides whether it is used.
cRtSeqHistory* HistoryOf(int32_t socketId) {
    if (!ValidSlot(socketId) || !IsDatagram(socketId)) return nullptr;
    return histories[socketId].get();
}

cRtRecoveryLog* RecoveryOf(int32_t socketId) {
    if (!ValidSlot(socketId)) return nullptr;
    return recovery[socketId].get();
}

// Asks the server again for one overdue number: once through the
// connection's sequenced send, then the same record once more straight
// through its post, so both copies carry one sequence number.
void RequestAgain(int32_t socketId, uint8_t number) {
    MSG_RETRANSMIT request;
    request.header.type = MSG_ID_RETRANSMIT;
    // Equal bounds ask for a range of one number.
    request.low = number;
    request.high = number;
    sRtMsgDesc desc{MSG_ID_RETRANSMIT, 0, &request};
    clt_SendMessage(socketId, desc);
    msg_Post(socketId, desc);
}

}  // namespace

int32_t msg_Create() {
    log_Printf("\nCreate the RT Message Module\n");
    if (AllocateMetrics() != 1) return -1;
    if (AllocateRecovery() != 1) return -1;
    for (uint8_t& byte : sendBuffer) byte = 0;
    return 1;
}

void msg_Destroy() {
    log_Printf("\nDestroy the RT Message Module\n");
    ReleaseMetrics();
    ReleaseRecovery();
    metricCount = 0;
}

uint8_t* msg_SendBuffer() { return sendBuffer; }

int32_t msg_Write(int32_t socketId, const uint8_t* message, uint32_t length) {
    return rts_SocketSend(socketId, message, length);
}

int32_t AllocateMetrics() {
    // A count above zero means records exist. The result 3 makes msg_Create fail too, so
    // msg_Destroy must come between two creations.
    if (metricCount > 0) {
        log_Printf("MSG AllocateMetrics... message metric buffers already allocated.\n");
        return 3;
    }
    for (int32_t slot = 1; slot <= RT_METRIC_SLOTS; ++slot) {
        for (int32_t type = 1; type <= RT_METRIC_TYPES; ++type) {
            // nothrow turns a lack of memory into the result 2 instead of an exception.
            metrics[slot][type].reset(new (std::nothrow) sRtMetric());
            if (!metrics[slot][type]) return 2;
            ++metricCount;
        }
    }
    log_Printf("Allocated space for %d message metric structures.\n", metricCount);
    return 1;
}

// Leaves metricCount as it is; msg_Destroy clears it, and until then AllocateMetrics refuses to
// run.
void ReleaseMetrics() {
    int32_t freed = 0;
    for (auto& row : metrics) {
        for (auto& record : row) {
            if (record) ++freed;
            record.reset();
        }
    }
    log_Printf("Release Metrics... Deallocated %d of %d metric structures.\n", freed, metricCount);
}

int32_t AllocateRecovery() {
    if (recoveryCount > 0) {
        log_Printf("MSG AllocateRecovery... message recovery buffers already allocated.\n");
        return 3;
    }
    for (auto& log : recovery) {
        log.reset(new (std::nothrow) cRtRecoveryLog());
        if (!log) return 2;
        ++recoveryCount;
    }
    log_Printf("Allocated space for %d message recovery structures.\n", recoveryCount);
    for (auto& history : histories) {
        history.reset(new (std::nothrow) cRtSeqHistory());
        if (!history) return 2;
        ++historyCount;
    }
    log_Printf("Allocated space for %d message history structures.\n", historyCount);
    return 1;
}

void ReleaseRecovery() {
    int32_t freed = 0;
    for (auto& log : recovery) {
        if (log) ++freed;
        log.reset();
    }
    log_Printf("Release Recovery... Deallocated %d of %d message recovery structures.\n", freed, recoveryCount);
    freed = 0;
    for (auto& history : histories) {
        if (history) ++freed;
        history.reset();
    }
    log_Printf("Release Recovery... Deallocated %d of %d message history structures.\n", freed, historyCount);
    recoveryCount = 0;
    historyCount = 0;
}

void msg_UpdateMetrics(int32_t slot, uint8_t type, uint8_t size, int32_t direction) {
    if (slot < 1 || slot > RT_METRIC_SLOTS || type < 1 || type > RT_METRIC_TYPES) return;
    sRtMetric* record = metrics[slot][type].get();
    if (record == nullptr) return;
    record->type = type;
    record->unused = 0;
    record->lastSize = size;
    const uint32_t now = rtt_GetMs();
    const auto count = [now](uint32_t& total, uint32_t& reset, uint32_t& interval, uint32_t& last, uint32_t& longest) {
        ++total;
        reset = 0;
        // The first message has no interval. Messages at 1000, 1040 and 1100 ms give intervals 0,
        // 40 and 60, and longest ends at 60.
        interval = last == 0 ? 0 : now - last;
        last = now;
        if (interval > longest) longest = interval;
    };
    if (direction == RT_METRIC_SENT) {
        count(record->sent, record->sendReset, record->sendInterval, record->lastSend, record->longestSendInterval);
    } else {
        count(record->received, record->receiveReset, record->receiveInterval, record->lastReceive,
              record->longestReceiveInterval);
    }
}

const sRtMetric* msg_GetMetrics(int32_t slot, uint8_t type) {
    if (slot < 1 || slot > RT_METRIC_SLOTS || type < 1 || type > RT_METRIC_TYPES) return nullptr;
    return metrics[slot][type].get();
}

bool msg_CheckSequence(int32_t socketId, uint8_t sequence) {
    cRtSeqHistory* history = HistoryOf(socketId);
    if (history == nullptr) return true;
    if (log_DebugOn(RT_DEBUG_RECEIVE)) log_Printf("  recv seq no %d, sock id %d udp\n", sequence, socketId);
    // Read before Record, which may move the window, so the lines show the bounds the number was
    // judged against.
    const uint8_t low = history->Low();
    const uint8_t high = history->High();
    switch (history->Record(sequence, rtt_NetTime())) {
        case ARRIVAL_LATE:
            log_Printf("out-of-order sequence %d, socket %d, between %d and %d\n", sequence, socketId, low, high);
            // A late number is still new, so its message is accepted.
            return true;
        case ARRIVAL_DUPLICATE:
            log_Limited(RT_LIMIT_DUPLICATE, "duplicate sequence %d, socket %d, between %d and %d, dropped\n", sequence,
                        socketId, low, high);
            return false;
        case ARRIVAL_NEWEST: return true;
    }
    return true;
}

int32_t msg_InWindow(int32_t socketId, uint8_t sequence) {
    const cRtSeqHistory* history = HistoryOf(socketId);
    return history != nullptr && history->InWindow(sequence) ? 1 : 0;
}

void msg_ResetHistory(int32_t socketId) {
    // Goes to the slot directly rather than through HistoryOf, so the history is cleared whatever
    // kind the socket has at the moment.
    if (!ValidSlot(socketId) || !histories[socketId]) return;
    histories[socketId]->Reset();
}

const cRtSeqHistory* msg_History(int32_t socketId) { return HistoryOf(socketId); }

int32_t msg_CheckOverdue(int32_t socketId, uint8_t sequence) {
    const uint32_t now = rtt_NetTime();
    if (!msg_CheckSequence(socketId, sequence)) return 0;
    cRtSeqHistory* history = HistoryOf(socketId);
    if (history == nullptr) return 1;
    uint8_t previous = history->Low();
    // Tests for inequality because the numbers wrap at 256: from low 254 to high 2 it visits 255,
    // 0 and 1.
    for (uint8_t number = static_cast<uint8_t>(history->Low() + 1); number != history->High(); ++number) {
        if (history->Arrived(number)) {
            previous = number;
            continue;
        }
        uint8_t next = static_cast<uint8_t>(number + 1);
        while (next != history->High() && !history->Arrived(next)) ++next;
        // Only a later arrival below High makes a number overdue. With low 10, high 15 and 13
        // arrived between them, 11 and 12 are timed by 13, while 14 has only the newest after it
        // and ends the search.
        if (next == history->High()) break;
        const uint32_t waited = now - history->ArrivalTime(next);
        // now was taken before this arrival was recorded, so a difference can fall below zero and
        // wrap: an arrival at 1005 against a now of 1004 gives 4294967295 and is skipped, as is a
        // difference of 0.
        if (waited == 0 || waited > 0x7FFFFFFF) continue;
        log_Printf("-----socket %d, packet %d overdue.  prev packet %d arrived at %u, post packet %d arrived at %u, "
                   "time now %u----\n",
                   socketId, number, previous, history->ArrivalTime(previous), next, history->ArrivalTime(next), now);
        RequestAgain(socketId, number);
        history->MarkRequested(number);
    }
    return 1;
}

void msg_SaveRecovery(int32_t socketId, uint8_t sequence, uint8_t type, uint32_t objectId) {
    if (socketId == 0 || socketId == -1 || !IsDatagram(socketId)) return;
    if (cRtRecoveryLog* log = RecoveryOf(socketId)) log->Save(sequence, type, objectId);
}

// Takes any kind of socket, unlike msg_SaveRecovery; rt_NetcoreConnect uses it on its TCP socket.
void msg_ClearRecovery(int32_t socketId) {
    if (cRtRecoveryLog* log = RecoveryOf(socketId)) log->Clear();
}

uint8_t msg_LastAssociated(int32_t socketId, uint8_t lost, uint8_t current, uint32_t objectId) {
    const cRtRecoveryLog* log = RecoveryOf(socketId);
    // RT_MSG_HEADER_PHASE stands for no message type, as it does in tcpRetrieve.
    return log == nullptr ? RT_MSG_HEADER_PHASE : log->LastAssociated(lost, current, objectId);
}

int32_t msg_Recover(int32_t socketId, uint8_t lost, uint8_t current) {
    const cRtRecoveryLog* log = RecoveryOf(socketId);
    // Without a log for the socket the plan is to ignore the loss, and no line is written.
    if (log == nullptr) return RECOVERY_IGNORE_MSG;
    const eRtRecoveryPlan plan = log->Plan(lost, current);
    log_Printf("%s", msg_PlanText(plan));
    return plan;
}
