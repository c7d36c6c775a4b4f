/*
 * Loads a bitmap font from a picture and a metrics file and finds the rectangle of a character on
 * the sheet. LoadFile fetches the picture first, because ReadMetrics checks the glyph rectangles
 * against its real size, and hands it to SetSurface only when the metrics are accepted. A lookup
 * goes from character code through codeMap_ to an index into glyphs_. The font holds one reference
 * to sheet_ and releases it in the destructor.
 */
#include "ui/cFont.h"

#include <string>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/display/SurfaceUtilities.h"
#include "platform/gfx/Surface.h"
#include "ui/DffLayout.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

uint16_t MakeColor16(int32_t red, int32_t green, int32_t blue) {
    // For 255, 128, 0 the parts are 31, 31 and 0, which pack to 0xFBE0. Nothing clamps the
    // components, so a value outside 0-255 can spill into the neighbouring bits.
    return static_cast<uint16_t>((red * 31 / 255) << 11 | (green * 63 / 255) << 5 | (blue * 31 / 255));
}

cFont::cFont() = default;

cFont::~cFont() { ui::detail::ReleaseSurface(sheet_); }

bool cFont::LoadFile(const char* name) { return LoadFile(name, ui::detail::DisplayDrawSystem()); }

bool cFont::LoadFile(const char* name, gfx::DrawSystem* drawSystem) {
    if (name == nullptr) return false;
    const std::string base(name);
    uint32_t width = 0;
    uint32_t height = 0;
    // Until SetSurface takes it, this reference belongs to the function, so each later failure has
    // to release it.
    gfx::Surface* sheet =
        LoadBitmapToSurface(drawSystem, (base + dff::SHEET_EXTENSION).c_str(), 0, 0, &width, &height);
    if (sheet == nullptr) return false;

    cFileHandle file;
    std::string bytes;
    // Open returns 0 on success.
    if (file.Open((base + dff::METRICS_EXTENSION).c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        ui::detail::ReleaseSurface(sheet);
        return false;
    }
    const bool read = file.ReadRest(bytes);
    file.Close();
    if (!read ||
        !ReadMetrics(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        // ReadMetrics logs its own failures, so only a failed read is logged here.
        if (!read) DebugLog("cFont::LoadFile : Can't read file.\n");
        ui::detail::ReleaseSurface(sheet);
        return false;
    }
    SetSurface(sheet);
    return true;
}

bool cFont::ReadMetrics(std::span<const uint8_t> bytes, int32_t sheetPixelsWide, int32_t sheetPixelsHigh) {
    ByteReader reader(bytes);
    if (!reader.Has(dff::HEADER_SIZE)) {
        DebugLog("cFont::LoadFile : Can't read file header.");
        return false;
    }
    const int32_t glyphCount = reader.I32();
    const int32_t sheetWidth = reader.I32();
    const int32_t sheetHeight = reader.I32();
    if (glyphCount < 0 || glyphCount > dff::MAX_GLYPHS) {
        DebugLog("cFont::LoadFile : (ERROR) : glyph count %d is out of range.\n", glyphCount);
        return false;
    }
    // Checked before the vector is sized, so a count the bytes cannot back allocates nothing. The
    // range check above keeps the product small, at most 4096 * 20 = 81920.
    if (!reader.Has(static_cast<size_t>(glyphCount) * dff::GLYPH_ENTRY_SIZE)) {
        DebugLog("cFont::LoadFile : Can't read file.\n");
        return false;
    }
    std::vector<Glyph> glyphs(static_cast<size_t>(glyphCount));
    for (int32_t i = 0; i < glyphCount; ++i) {
        Glyph& glyph = glyphs[static_cast<size_t>(i)];
        glyph.code = reader.I32();
        glyph.rect.left = reader.I32();
        glyph.rect.top = reader.I32();
        glyph.rect.right = reader.I32();
        glyph.rect.bottom = reader.I32();
        const gfx::Rect& r = glyph.rect;
        // Right and bottom are exclusive, so on a sheet 256 wide a right edge of 256 passes and
        // 257 does not. An empty rectangle is accepted.
        if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || r.right > sheetPixelsWide ||
            r.bottom > sheetPixelsHigh) {
            DebugLog("cFont::LoadFile : (ERROR) : glyph %d (%d, %d, %d, %d) lies outside the %d x %d glyph sheet.\n",
                     i, r.left, r.top, r.right, r.bottom, sheetPixelsWide, sheetPixelsHigh);
            return false;
        }
    }
    if (!reader.Has(dff::MAP_COUNT_SIZE)) {
        DebugLog("cFont::LoadFile : Can't read number of elements of symbol map.\n");
        return false;
    }
    const int32_t mapCount = reader.I32();
    if (mapCount < 0 || mapCount > dff::MAX_MAP_ENTRIES) {
        DebugLog("cFont::LoadFile : (ERROR) : symbol map count %d is out of range.\n", mapCount);
        return false;
    }
    if (!reader.Has(static_cast<size_t>(mapCount) * dff::MAP_ENTRY_SIZE)) {
        DebugLog("cFont::LoadFile : Can't read file.\n");
        return false;
    }
    cSymbolMap map;
    for (int32_t i = 0; i < mapCount; ++i) {
        const int32_t key = reader.I32();
        const int32_t value = reader.I32();
        // The value is an index into the glyph list: with 3 glyphs only 0 to 2 pass.
        if (value < 0 || value >= glyphCount) {
            DebugLog("cFont::LoadFile : (ERROR) : symbol map entry %d names glyph %d of %d.\n", i, value, glyphCount);
            return false;
        }
        map.Insert(key, value);
    }
    // The members change only from here on, after the last check, which is what keeps the old font
    // whole on failure.
    glyphs_ = std::move(glyphs);
    codeMap_ = std::move(map);
    // These are the header's figures; the rectangle checks used the picture's size instead.
    sheetWidth_ = sheetWidth;
    sheetHeight_ = sheetHeight;
    return true;
}

bool cFont::AddGlyph(const gfx::Rect& rect, int32_t code) {
    glyphs_.push_back(Glyph{code, rect});
    codeMap_.Insert(code, static_cast<int32_t>(glyphs_.size()) - 1);
    return true;
}

int32_t cFont::SetSurface(gfx::Surface* surface) {
    // Setting the current sheet again must not release it, or the font would give up the reference
    // it still uses.
    if (surface != sheet_) {
        ui::detail::ReleaseSurface(sheet_);
        sheet_ = surface;
    }
    return GetGlyphCount();
}

const gfx::Rect* cFont::GetGlyphRect(int32_t code) const {
    const int32_t index = codeMap_.Find(code);
    if (index < 0 || index >= GetGlyphCount()) return nullptr;
    // Points into glyphs_, so it holds only until glyphs are added or reloaded.
    return &glyphs_[static_cast<size_t>(index)].rect;
}

int32_t cFont::GetGlyphHeight(char c) const {
    const gfx::Rect* rect = GetCharRect(c);
    return rect != nullptr ? rect->Height() : 0;
}

int32_t cFont::GetGlyphWidth(char c) const {
    const gfx::Rect* rect = GetCharRect(c);
    return rect != nullptr ? rect->Width() : 0;
}
