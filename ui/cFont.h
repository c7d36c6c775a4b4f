#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/GfxTypes.h"
#include "ui/cSymbolMap.h"

namespace platform::gfx {
class DrawSystem;
class Surface;
}  // namespace platform::gfx

// A 16-bit 5-6-5 pixel from red, green and blue components 0-255:
// (red × 31 / 255) << 11 | (green × 63 / 255) << 5 | (blue × 31 / 255),
// each division truncating.
uint16_t MakeColor16(int32_t red, int32_t green, int32_t blue);

// A bitmap font of the interface: a glyph sheet (one picture holding every
// character) with a rectangle per glyph and a map from character codes to
// glyphs. Text bytes are looked up as signed 8-bit codes, so a byte above
// 127 has a negative code. Text widgets copy glyph rectangles from the sheet.
class cFont {
public:
    // One glyph: its character code and its rectangle on the sheet.
    struct Glyph {
        int32_t code = 0;
        platform::gfx::Rect rect;
    };

    cFont();
    virtual ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Loads "<name>.bmp" onto a surface of the display and "<name>.dff"
    // (see DffLayout.h) through the data-file layer. On any failure one log
    // line is written (none for a missing picture), false is returned and
    // the font is left as it was.
    bool LoadFile(const char* name);
    // The same with a given draw system for the sheet.
    bool LoadFile(const char* name, platform::gfx::DrawSystem* drawSystem);
    // Reads metrics from bytes for a sheet of the given size: every count
    // must fit the bytes, every glyph rectangle must lie on the sheet and
    // every map value must name a glyph. On success the glyphs and the map
    // replace the font's; on failure one log line, false, nothing changed.
    bool ReadMetrics(std::span<const uint8_t> bytes, int32_t sheetPixelsWide, int32_t sheetPixelsHigh);

    // Appends a glyph and maps the code to it. True.
    virtual bool AddGlyph(const platform::gfx::Rect& rect, int32_t code);
    // Makes the surface the glyph sheet (the font takes over the caller's
    // reference and releases the old sheet); returns the glyph count.
    virtual int32_t SetSurface(platform::gfx::Surface* surface);
    // Height and width of a character's glyph; 0 without one.
    virtual int32_t GetGlyphHeight(char c) const;
    virtual int32_t GetGlyphWidth(char c) const;
    // The glyph rectangle of a code; null when the map has no such code.
    virtual const platform::gfx::Rect* GetGlyphRect(int32_t code) const;
    virtual platform::gfx::Surface* GetSurface() const { return sheet_; }

    // The rectangle of a text byte (looked up as a signed code).
    const platform::gfx::Rect* GetCharRect(char c) const { return GetGlyphRect(static_cast<signed char>(c)); }
    int32_t GetGlyphCount() const { return static_cast<int32_t>(glyphs_.size()); }
    const Glyph& GetGlyph(int32_t index) const { return glyphs_[static_cast<size_t>(index)]; }
    const cSymbolMap& GetCodeMap() const { return codeMap_; }
    int32_t GetSheetWidth() const { return sheetWidth_; }
    int32_t GetSheetHeight() const { return sheetHeight_; }

private:
    std::vector<Glyph> glyphs_;
    cSymbolMap codeMap_;
    platform::gfx::Surface* sheet_ = nullptr;
    int32_t sheetWidth_ = 0;
    int32_t sheetHeight_ = 0;
};
