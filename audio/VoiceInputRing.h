#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// The ring that voice capture writes: four buffers of 1024 bytes, each
// captured block going into the next one in turn. Written only by the
// device's input thread through VoiceInputCallback.
struct VoiceInputRing {
    static constexpr int BUFFER_COUNT = 4;
    static constexpr uint32_t BUFFER_SIZE = 1024;

    std::array<std::array<uint8_t, BUFFER_SIZE>, BUFFER_COUNT> buffers{};
    // The buffer the next block goes to, 0-3.
    std::atomic<int32_t> head{0};
    // -1 until the first block arrives, 0 from then on.
    std::atomic<int32_t> tail{-1};
};

// The ring of the program.
VoiceInputRing& GetVoiceInputRing();

// Takes one captured block: a block shorter than a buffer leaves zeros after
// it; a longer one is cut to the buffer. The user value is not used.
void VoiceInputCallback(const void* block, uint32_t bytes, intptr_t user);
