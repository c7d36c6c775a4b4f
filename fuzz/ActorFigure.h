#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The character figure of type 22 for harnesses that load actors: an actor
// spawns only when its figure and clips exist, and every actor's part of a
// save starts with the thing's own record, which names the figure.
namespace fuzzsupport {

constexpr int32_t CHARACTER_FIGURE = 22;

// Writes "6mm/6mm.nat" (one bone, one triangle) and its bank with a still
// idle clip into the scratch folder once; false when that failed.
bool WriteCharacterFigure();
// Writes the figure of an item's figure type with a still opening clip;
// false for a type without a figure or when a file cannot be written.
bool WriteItemFigure(int32_t figureType);
// Writes the file: the thing record of a "walker" of the type with the
// character figure, then the input; false on failure.
bool WriteBehindThingRecord(const std::string& path, int32_t thingType, const uint8_t* data, size_t size);

}  // namespace fuzzsupport
