#pragma once

#include <cstddef>
#include <cstdint>

// Layout of a font's metrics file ("<name>.dff"), shared by the game's font
// reader and the content builder's writer so the two cannot drift. The
// glyph sheet beside it is a plain Windows bitmap ("<name>.bmp").
//
// Little-endian, every number a signed 32-bit integer:
//   header: glyph count N, sheet width, sheet height
//   N glyph entries: character code, left, top, right, bottom (the glyph's
//     rectangle on the sheet; right and bottom exclusive)
//   map count M
//   M map entries: key (character code), value (index of a glyph entry)
// Character codes are text bytes read as signed 8-bit values, so the keys of
// bytes 128-255 are -128 to -1.
namespace dff {

inline constexpr const char* SHEET_EXTENSION = ".bmp";
inline constexpr const char* METRICS_EXTENSION = ".dff";

inline constexpr size_t HEADER_SIZE = 12;
inline constexpr size_t GLYPH_ENTRY_SIZE = 20;
inline constexpr size_t MAP_COUNT_SIZE = 4;
inline constexpr size_t MAP_ENTRY_SIZE = 8;

// Limits far above any real font (which maps at most the 256 byte values);
// the reader refuses larger counts.
inline constexpr int32_t MAX_GLYPHS = 4096;
inline constexpr int32_t MAX_MAP_ENTRIES = 4096;

}  // namespace dff
