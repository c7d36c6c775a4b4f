#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/cInterfaceObject.h"

class cFont;

// Which corner of a text box (or dialog box) its point (x, y) is.
enum InterfaceAnchor : int32_t {
    ANCHOR_BOTTOM_RIGHT = 0,
    ANCHOR_BOTTOM_LEFT = 1,
    ANCHOR_TOP_LEFT = 2,
    ANCHOR_TOP_RIGHT = 3,
};

// The top-left corner of a box of the size whose anchor corner stands at
// (x, y); other anchor values place the box's top-left corner there.
platform::gfx::Rect PlaceByAnchor(int32_t anchor, int32_t x, int32_t y, int32_t width, int32_t height);

// Pixels a label's text grows by, right and down, for its drop shadow.
inline constexpr int32_t TEXT_SHADOW_ROOM = 2;

// Layout flags of a text: 1 centres every line; any other value lays lines
// out from the left.
inline constexpr int32_t LAYOUT_CENTRED = 1;

// States by which an owner scrolls a label; state 0 then applies the offset.
enum InterfaceStringScroll : int32_t {
    SCROLL_TO_TOP = 2,
    SCROLL_TO_END = 3,
    SCROLL_LINE_UP = 4,
    SCROLL_LINE_DOWN = 5,
};

// True for the white-space characters of text layout (9 to 13 and 32).
inline bool IsTextSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The text label: a text laid out in lines with a bitmap font within the
// widget's width, rendered once into a surface of its own in one colour
// with a drop shadow, and blitted like any widget. It can fade toward black
// over its timed life, rise up the screen, be drawn translucently, and show
// a scrolled window of a longer text.
class cInterfaceString : public cInterfaceObject {
public:
    cInterfaceString();
    ~cInterfaceString() override;

    // Replaces the text (null: none). The new text shows after the next
    // Activate. True.
    bool SetText(const char* text);
    const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
    void SetFont(cFont* font) { font_ = font; }
    cFont* GetFont() const { return font_; }

    // Lays the text out and renders it; false without text or font, or when
    // the text surface cannot be made. The label shrinks to its text (never
    // grows), its height becomes the text's, and it is placed by its anchor
    // around (x, y).
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // Opaque: the base blit. Translucent (0-255): blended into the back
    // buffer.
    bool Draw() override;
    // Timed life, tooltip, then the fade and the rise.
    bool Update(float elapsed) override;
    // Scrolling by state (see InterfaceStringScroll); labels never start
    // timed moves.
    void StartMove() override;

    void SetColour(uint16_t colour) { colour_ = colour; }
    uint16_t GetColour() const { return colour_; }
    void SetShadowColour(uint16_t colour) { shadowColour_ = colour; }
    void SetShadow(bool shadow) { shadow_ = shadow ? 1 : 0; }
    bool HasShadow() const { return shadow_ != 0; }
    void SetAnchor(int32_t anchor) { anchor_ = anchor; }
    int32_t GetAnchor() const { return anchor_; }
    // -1 opaque; 0-255 the text's blend weight.
    void SetTranslucency(int32_t translucency) { translucency_ = translucency; }
    int32_t GetTranslucency() const { return translucency_; }
    void SetLayoutFlags(int32_t flags) { layoutFlags_ = flags; }
    int32_t GetLayoutFlags() const { return layoutFlags_; }
    // The full colour a fading label fades from (components 0-255).
    void SetFullColour(int32_t red, int32_t green, int32_t blue);
    void SetFade(bool fade) { fade_ = fade ? 1 : 0; }
    void SetRise(bool rise) { rise_ = rise ? 1 : 0; }

    int32_t GetLineCount() const { return static_cast<int32_t>(lineEnds_.size()); }
    int32_t GetLineEnd(int32_t line) const { return lineEnds_[static_cast<size_t>(line)]; }
    int32_t GetLineWidth(int32_t line) const { return lineWidths_[static_cast<size_t>(line)]; }
    int32_t GetTextWidth() const { return textWidth_; }
    int32_t GetTextHeight() const { return textHeight_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    int32_t GetScrollOffset() const { return scrollOffset_; }

    // Renders the text into the text surface again (after a colour change).
    bool Render();

private:
    void Layout();
    void EndLine(int32_t end, int32_t width);

    cFont* font_ = nullptr;
    bool hasText_ = false;
    std::string text_;
    int32_t scrollOffset_ = 0;
    int32_t layoutFlags_ = 0;
    int32_t translucency_ = -1;
    std::vector<int32_t> lineEnds_;
    std::vector<int32_t> lineWidths_;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    int32_t lineHeight_ = 0;
    uint16_t colour_ = 0xFFFF;
    uint16_t shadowColour_ = 1;
    int32_t red_ = 0;
    int32_t green_ = 0;
    int32_t blue_ = 0;
    uint8_t shadow_ = 1;
    uint8_t fade_ = 0;
    int32_t anchor_ = ANCHOR_TOP_LEFT;
    uint8_t rise_ = 0;
};
