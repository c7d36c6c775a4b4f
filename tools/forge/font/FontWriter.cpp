/*
 * Builds bitmap fonts in memory and turns them into a metrics file and a picture. The block and
 * text fonts only prepare cells and a painter; BuildFont does the layout for both. It fills the
 * sheet, the glyph rectangles and the code map together, so the three agree, and the two Build
 * functions for the files just copy them out.
 */
#include "tools/forge/font/FontWriter.h"

#include <algorithm>
#include <string>

#include "core/ByteWriter.h"
#include "platform/gfx/BitmapFont.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "ui/DffLayout.h"

namespace forge {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

}  // namespace

ForgedFont BuildFont(const std::vector<GlyphCell>& cells, const GlyphPainter& paint) {
    ForgedFont font;
    int32_t width = 0;
    int32_t height = 0;
    for (const GlyphCell& cell : cells) {
        // The extra pixel keeps neighbours apart and also follows the last cell: two cells 6 wide
        // start at 0 and 7 on a sheet 14 wide.
        width += cell.width + 1;
        height = std::max(height, cell.height);
    }
    // With no cells, or only empty ones in height, the sheet still gets a side of at least 1
    // pixel.
    font.sheetWidth = static_cast<uint32_t>(std::max(width, 1));
    font.sheetHeight = static_cast<uint32_t>(std::max(height, 1));
    // Starting from black leaves the gaps and the space below shorter cells unpainted.
    font.sheet.assign(static_cast<size_t>(font.sheetWidth) * font.sheetHeight, 0);
    int32_t x = 0;
    for (const GlyphCell& cell : cells) {
        // The cast makes the code the same whether plain char is signed or not; byte 0xE9 becomes
        // -23.
        const int32_t code = static_cast<signed char>(cell.character);
        for (int32_t row = 0; row < cell.height; ++row) {
            for (int32_t column = 0; column < cell.width; ++column) {
                font.sheet[static_cast<size_t>(row) * font.sheetWidth + static_cast<size_t>(x + column)] =
                    paint(cell.character, column, row);
            }
        }
        // The index is taken before the glyph is added, so it is that glyph's own place. A
        // repeated character gets a second glyph and a second map entry.
        font.map.emplace_back(code, static_cast<int32_t>(font.glyphs.size()));
        font.glyphs.push_back(ForgedGlyph{code, x, 0, x + cell.width, cell.height});
        x += cell.width + 1;
    }
    return font;
}

ForgedFont BuildBlockFont(std::string_view characters, int32_t width, int32_t height) {
    std::vector<GlyphCell> cells;
    for (char c : characters) cells.push_back(GlyphCell{c, width, height});
    return BuildFont(cells, [](char, int32_t, int32_t) { return WHITE; });
}

ForgedFont BuildTextFont(int32_t scale) {
    scale = std::max(scale, 1);
    std::vector<GlyphCell> cells;
    for (int c = platform::gfx::BitmapFont::FIRST_CODE; c <= platform::gfx::BitmapFont::LAST_CODE; ++c) {
        cells.push_back(GlyphCell{static_cast<char>(c), platform::gfx::BitmapFont::CELL_WIDTH * scale,
                                  platform::gfx::BitmapFont::CELL_HEIGHT * scale});
    }
    return BuildFont(cells, [scale](char c, int32_t x, int32_t y) -> uint32_t {
        const uint8_t* rows = platform::gfx::BitmapFont::Glyph(c);
        const int32_t column = x / scale;
        const int32_t row = y / scale;
        using Face = platform::gfx::BitmapFont;
        // Cell pixels beyond the face's columns or rows stay black, as does a character without a
        // glyph.
        if (rows == nullptr || column >= Face::GLYPH_COLUMNS || row >= Face::GLYPH_ROWS) return 0;
        // The leftmost column is the highest of the row's GLYPH_COLUMNS bits. At scale 2, x 4 and
        // 5 both read column 2.
        return (rows[row] >> (Face::GLYPH_COLUMNS - 1 - column) & 1) != 0 ? WHITE : 0;
    });
}

std::vector<uint8_t> BuildDff(const ForgedFont& font) {
    ByteWriter out;
    out.I32(static_cast<int32_t>(font.glyphs.size()));
    out.I32(static_cast<int32_t>(font.sheetWidth));
    out.I32(static_cast<int32_t>(font.sheetHeight));
    for (const ForgedGlyph& glyph : font.glyphs) {
        out.I32(glyph.code);
        out.I32(glyph.left);
        out.I32(glyph.top);
        out.I32(glyph.right);
        out.I32(glyph.bottom);
    }
    out.I32(static_cast<int32_t>(font.map.size()));
    for (const auto& [key, value] : font.map) {
        out.I32(key);
        out.I32(value);
    }
    return out.Take();
}

std::vector<uint8_t> BuildGlyphSheet(const ForgedFont& font) {
    return BuildBmp24(font.sheetWidth, font.sheetHeight, font.sheet);
}

bool WriteFont(std::string_view base, const ForgedFont& font) {
    const std::string name(base);
    // The sheet goes first, and the metrics are not attempted if it fails; a failure of the
    // metrics leaves the sheet in place.
    return WriteFile(name + dff::SHEET_EXTENSION, BuildGlyphSheet(font)) &&
           WriteFile(name + dff::METRICS_EXTENSION, BuildDff(font));
}

}  // namespace forge
