/*
 * Rebuilds engine messages from a TCP byte stream, one step at a time. Each tcpRetrieve call reads
 * only what the current step of sRtFraming still needs, so a message may take several calls to
 * arrive and one call completes at most one. The caller must use the buffer before calling again,
 * since the next header overwrites it.
 */
#include "net/engine/RtFraming.h"

#include "net/engine/RtError.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtMsgHeader.h"
#include "net/engine/RtSockets.h"

void sRtFraming::Reset() {
    phase = RT_MSG_HEADER_PHASE;
    awaited = RT_MSG_HEADER_SIZE;
    readPosition = 0;
}

namespace {

// One all-or-nothing read of the current step's bytes. Returns 1 with the
// count read (0 when nothing waited) or 62 after counting the failure.
int32_t ReadStep(int32_t socketId, sRtFraming& framing, uint32_t& got) {
    got = framing.awaited;
    if (rts_Receive(socketId, framing.buffer + framing.readPosition, got, RTS_READ_ALL_OR_NOTHING) != 1) {
        // A failed read still counts the bytes that did arrive, so the next call goes on right
        // behind them.
        framing.awaited -= got;
        framing.readPosition += got;
        ++framing.errors;
        return RT_ERR_MESSAGE_RECEIVE;
    }
    framing.awaited -= got;
    framing.readPosition += got;
    return 1;
}

}  // namespace

int32_t tcpRetrieve(int32_t socketId, sRtFraming& framing, uint8_t& type) {
    type = RT_MSG_HEADER_PHASE;
    uint32_t got = 0;
    if (framing.awaited > 0) {
        if (ReadStep(socketId, framing, got) != 1) return RT_ERR_MESSAGE_RECEIVE;
        if (got == 0) return 1;
    }
    if (framing.phase == RT_MSG_HEADER_PHASE) {
        if (framing.awaited > 0) return 1;
        const uint8_t size = framing.buffer[0];
        if (size < RT_MSG_HEADER_SIZE) {
            log_Printf("tcpRetrieve: message size %d is shorter than its header\n", size);
            framing.Reset();
            ++framing.errors;
            return RT_ERR_MESSAGE_RECEIVE;
        }
        framing.phase = framing.buffer[3];
        // A size byte of 10 leaves 4 body bytes to read; 6 leaves none and the message is complete
        // at once.
        framing.awaited = size - RT_MSG_HEADER_SIZE;
        if (framing.awaited > 0) {
            if (ReadStep(socketId, framing, got) != 1) return RT_ERR_MESSAGE_RECEIVE;
            if (got == 0 || framing.awaited > 0) return 1;
        }
    } else if (framing.awaited > 0) {
        return 1;
    }
    type = framing.buffer[3];
    framing.Reset();
    return 1;
}
