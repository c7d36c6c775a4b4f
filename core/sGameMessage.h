#pragma once

#include <bit>
#include <cstdint>

// One game message: a sender and a recipient address (type, id; see
// GameMessageAddress.h), a code (GameMessageCode.h), the time it was posted,
// a delay and nine parameter words. Parameters are raw 32-bit words holding
// integers, ids or the bit pattern of a float, as each code defines.
// The record is copied by value; the queue keeps its own links.
struct sGameMessage {
    int32_t senderType = 0;
    int32_t senderId = 0;
    int32_t recipientType = 0;
    int32_t recipientId = 0;
    int32_t code = 0;
    // System time (ms) when posted.
    uint32_t postTime = 0;
    // The time the delay counts from; the same as the post time.
    uint32_t dueBase = 0;
    // Milliseconds after the due base before the message may be delivered.
    uint32_t delay = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    int32_t p5 = 0;
    int32_t p6 = 0;
    int32_t p7 = 0;
    int32_t p8 = 0;
    int32_t p9 = 0;
    // Network player id of the machine the message was posted for; -1 for a
    // local message.
    int32_t owner = -1;

    // Fills every word from the arguments, sets the owner to -1 and stamps
    // the post time and the due base with the current system time.
    void Set(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
             int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, int32_t p7, int32_t p8,
             int32_t p9, uint32_t delay);

    // True when the message may be delivered at the given system time. The
    // comparison holds across the wrap of the 32-bit clock.
    bool IsDue(uint32_t now) const { return now - dueBase >= delay; }

    // A float parameter travels as its bit pattern.
    static int32_t FloatWord(float value) { return std::bit_cast<int32_t>(value); }
    static float WordFloat(int32_t word) { return std::bit_cast<float>(word); }
};
