// The settings file "options.prf": the record reader, whose fields must come
// out inside their ranges whatever the bytes hold, and the channel levels
// the game derives from them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/OptionsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OptionsRecord record;
    if (!ReadOptionsRecord(std::span<const uint8_t>(data, size), record)) return 0;
    const bool inRange = record.figureDetail >= 0 && record.figureDetail <= OptionsRecord::MAX_DETAIL &&
                         record.shadowDetail >= 0 && record.shadowDetail <= OptionsRecord::MAX_DETAIL &&
                         record.soundVolume >= 0 && record.soundVolume <= OptionsRecord::MAX_VOLUME &&
                         record.musicVolume >= 0 && record.musicVolume <= OptionsRecord::MAX_VOLUME &&
                         record.mouseSpeed >= OptionsRecord::MIN_MOUSE_SPEED &&
                         record.mouseSpeed <= OptionsRecord::MAX_MOUSE_SPEED && record.combatSpeed >= 0.0f &&
                         record.combatSpeed <= OptionsRecord::MAX_COMBAT_SPEED;
    if (!inRange) __builtin_trap();
    // The start-up's channel levels and the combat turn's time limit.
    const int32_t levels[] = {static_cast<int32_t>(static_cast<float>(record.soundVolume) * 14.1111f),
                              static_cast<int32_t>(static_cast<float>(record.musicVolume) * 14.1111f),
                              static_cast<int32_t>((10.0f - record.combatSpeed) * 5000.0f)};
    for (int32_t level : levels) {
        if (level < 0) __builtin_trap();
    }
    return 0;
}
