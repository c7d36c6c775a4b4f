// ".dff" font metrics: the reader and every character look-up.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/cFont.h"

namespace {

// The glyph sheet the metrics are checked against.
constexpr int32_t SHEET_WIDTH = 2048;
constexpr int32_t SHEET_HEIGHT = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cFont font;
    if (!font.ReadMetrics(std::span<const uint8_t>(data, size), SHEET_WIDTH, SHEET_HEIGHT)) return 0;
    for (int code = -128; code < 256; ++code) {
        const char c = static_cast<char>(code);
        font.GetGlyphRect(code);
        font.GetGlyphWidth(c);
        font.GetGlyphHeight(c);
    }
    return 0;
}
