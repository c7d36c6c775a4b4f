#pragma once

#include <cstdint>

// Layout of a clip bank (".cnb"), shared by the bank and the content builder.
// Little-endian: the entry count, a second word the game ignores, then one
// index entry per clip (a zero-ended name in a 52-byte field and the clip
// image's offset from the start of the file); the clip images follow, each a
// complete binary figure image.
constexpr uint32_t ANIM_BANK_HEADER_SIZE = 8;
constexpr uint32_t ANIM_BANK_ENTRY_SIZE = 56;
constexpr uint32_t ANIM_BANK_NAME_SIZE = 52;
