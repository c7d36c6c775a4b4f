/*
 * Converts the options record to and from a fixed byte layout, and volumes between steps and
 * levels. Reader and writer pass through the same fields in the same order, so a change to one
 * must be made in the other. Numbers out of range are moved to a bound with a warning instead of
 * being refused; only too few bytes make the reading fail.
 */
#include "core/OptionsRecord.h"

#include <cmath>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"

namespace {

constexpr size_t VOICE_PADDING = 3;
constexpr float DEFAULT_COMBAT_SPEED = 5.0f;

int32_t InRange(const char* field, int32_t value, int32_t low, int32_t high) {
    if (value >= low && value <= high) return value;
    const int32_t taken = value < low ? low : high;
    DebugLog("ReadOptionsRecord : (WARNING) : %s %d lies outside %d..%d; taken as %d.\n", field,
             static_cast<int>(value), static_cast<int>(low), static_cast<int>(high), static_cast<int>(taken));
    return taken;
}

float CombatSpeedInRange(float value) {
    if (value >= 0.0f && value <= OptionsRecord::MAX_COMBAT_SPEED) return value;
    // NaN fails both comparisons above and has no nearest bound, so it takes the default of 5.
    const float taken = std::isnan(value) ? DEFAULT_COMBAT_SPEED : value < 0.0f ? 0.0f : OptionsRecord::MAX_COMBAT_SPEED;
    DebugLog("ReadOptionsRecord : (WARNING) : combat speed %g lies outside 0..8; taken as %g.\n",
             static_cast<double>(value), static_cast<double>(taken));
    return taken;
}

}  // namespace

int32_t VolumeLevelOfStep(int32_t step) {
    constexpr int32_t FULL_LEVEL = 127;
    if (step <= 0) return 0;
    if (step >= OptionsRecord::MAX_VOLUME) return FULL_LEVEL;
    return step * FULL_LEVEL / OptionsRecord::MAX_VOLUME;
}

int32_t VolumeStepOfLevel(int32_t level) {
    constexpr int32_t FULL_LEVEL = 127;
    if (level <= 0) return 0;
    if (level >= FULL_LEVEL) return OptionsRecord::MAX_VOLUME;
    // Adding half of 127 rounds to the nearest step and makes up for the truncation in
    // VolumeLevelOfStep. If MAX_VOLUME were 10, step 5 would become level 63, and (630 + 63) / 127
    // gives 5 again, where plain division would give 4.
    return (level * OptionsRecord::MAX_VOLUME + FULL_LEVEL / 2) / FULL_LEVEL;
}

bool ReadOptionsRecord(std::span<const uint8_t> bytes, OptionsRecord& record) {
    if (bytes.size() < OptionsRecord::SIZE) return false;
    // Bytes beyond SIZE are accepted and ignored.
    ByteReader reader(bytes.first(OptionsRecord::SIZE));
    OptionsRecord read;
    read.figureDetail = InRange("figure detail", reader.I32(), 0, OptionsRecord::MAX_DETAIL);
    read.shadowDetail = InRange("shadow detail", reader.I32(), 0, OptionsRecord::MAX_DETAIL);
    // Taken as it stands, without a range check.
    read.voice = reader.U8();
    reader.Skip(VOICE_PADDING);
    read.soundVolume = InRange("sound volume", reader.I32(), 0, OptionsRecord::MAX_VOLUME);
    read.musicVolume = InRange("music volume", reader.I32(), 0, OptionsRecord::MAX_VOLUME);
    read.mouseSpeed =
        InRange("mouse speed", reader.I32(), OptionsRecord::MIN_MOUSE_SPEED, OptionsRecord::MAX_MOUSE_SPEED);
    read.combatSpeed = CombatSpeedInRange(reader.F32());
    record = read;
    return true;
}

std::vector<uint8_t> WriteOptionsRecord(const OptionsRecord& record) {
    ByteWriter writer;
    writer.I32(record.figureDetail);
    writer.I32(record.shadowDetail);
    writer.U8(record.voice);
    // Fixed zeros make equal records give equal bytes.
    writer.Zeros(VOICE_PADDING);
    writer.I32(record.soundVolume);
    writer.I32(record.musicVolume);
    writer.I32(record.mouseSpeed);
    writer.F32(record.combatSpeed);
    return writer.Data();
}
