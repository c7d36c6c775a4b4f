#pragma once

#include <cstdint>

// Reading whole engine messages from a stream connection in two steps: the
// 6-byte header, then the body whose length the header's size byte gives.
// The state lives with the connection between calls.
struct sRtFraming {
    // 47 while a header is awaited, otherwise the type of the message whose
    // body is awaited.
    uint8_t phase = 47;
    // Bytes still to read for the current step.
    uint32_t awaited = 6;
    // Failed reads.
    uint8_t errors = 0;
    // Where the next bytes go in the buffer.
    uint32_t readPosition = 0;
    // The message being read: header, then body (a size byte is at most 255).
    uint8_t buffer[256] = {};

    // Back to awaiting a header at the buffer's start (the error count stays).
    void Reset();
};

// Reads what is waiting for the connection's current step. Returns 1 with
// the type of a message now complete in the framing buffer, or with 47 when
// none is complete yet; 62 when a read fails (the bytes that did arrive are
// kept) or when a header's size byte is below the header's own 6 bytes (the
// stream cannot be followed further; the state is reset).
int32_t tcpRetrieve(int32_t socketId, sRtFraming& framing, uint8_t& type);
