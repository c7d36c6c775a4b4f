#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// A level's files packed into one fuzz input, so that one input can change
// any of them together: sections of a kind byte, a little-endian 32-bit
// length and that many bytes. A length past the input's end runs to its end;
// a kind outside the list is skipped. The harness writes the fixture level's
// own file for every kind the input leaves out.
namespace forge::level_pack {

enum FileKind : uint8_t {
    LEVEL_STRINGS,   // "<level>.str"
    WORLD_MAP,       // "<level>.wmd"
    COLLISION_MAP,   // "<level>.lcm"
    MARKER_MAP,      // "<level>.lmm"
    BACKDROP_UNIT,   // "<unit>.mcz", the unit the fixture's world map names
    UNIT_COLLISION,  // "<unit>.wmc"
    SCENE,           // "scene.wsd"
    OBJECT_STATES,   // the state file's first slot (".sta")
    FILE_KIND_COUNT
};

// The level the fixture stands for (an indoor level) and its one unit.
inline constexpr int32_t LEVEL_ID = 5;
inline constexpr const char* LEVEL_NAME = "nr_shrine";
inline constexpr const char* UNIT_NAME = "nr_shrineroom";

using Section = std::pair<FileKind, std::vector<uint8_t>>;

std::vector<uint8_t> Pack(const std::vector<Section>& sections);
// The sections of an input, in order.
std::vector<std::pair<uint8_t, std::span<const uint8_t>>> Unpack(std::span<const uint8_t> input);

}  // namespace forge::level_pack
