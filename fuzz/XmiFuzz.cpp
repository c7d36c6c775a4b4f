// ".xmi" music: the converter into MIDI events, for the first two sequences.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/XmiConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int32_t number = 0; number < 2; ++number) {
        platform::audio::MidiSequence sequence;
        platform::audio::ConvertXmi(std::span<const uint8_t>(data, size), number, sequence);
    }
    return 0;
}
