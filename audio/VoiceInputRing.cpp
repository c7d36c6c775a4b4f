/*
 * Copies each captured block into the buffer at head and then moves head on, with both indexes
 * atomic because they can be read outside the input thread.
 */
#include "audio/VoiceInputRing.h"

#include <cstring>

VoiceInputRing& GetVoiceInputRing() {
    static VoiceInputRing ring;
    return ring;
}

void VoiceInputCallback(const void* block, uint32_t bytes, intptr_t user) {
    static_cast<void>(user);
    VoiceInputRing& ring = GetVoiceInputRing();
    const int32_t head = ring.head.load();
    std::array<uint8_t, VoiceInputRing::BUFFER_SIZE>& buffer = ring.buffers[static_cast<size_t>(head)];
    // Clears what an earlier round left behind: a block of 300 bytes is followed by 724 zeros.
    if (bytes < VoiceInputRing::BUFFER_SIZE) buffer.fill(0);
    const uint32_t kept = bytes < VoiceInputRing::BUFFER_SIZE ? bytes : VoiceInputRing::BUFFER_SIZE;
    if (block != nullptr && kept > 0) std::memcpy(buffer.data(), block, kept);
    // Moved on only after the copy, so the buffer before head is complete; 3 wraps to 0.
    ring.head.store(head == VoiceInputRing::BUFFER_COUNT - 1 ? 0 : head + 1);
    if (ring.tail.load() == -1) ring.tail.store(0);
}
