#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/cInterfaceArt.h"

class cFont;

// Shows a text the player is typing: wrapped in a text area at remembered
// word breaks (or, in single-line mode, showing its right end), cut where it
// leaves the area, with a blinking caret while it has the focus and an
// optional background picture. Its owner collects the typed characters and
// hands the whole text over with SetText, which reports when the text no
// longer fits. A click on the box gives it the focus and posts its click
// message, unless it has no message code.
class cInterfaceEditBox : public cInterfaceArt {
public:
    static constexpr int LINE_BREAK_COUNT = 20;

    cInterfaceEditBox();
    // Hides the box and frees its text.
    ~cInterfaceEditBox() override;

    // Starts empty, without focus, in multi-line mode. False when an old
    // surface is still referenced elsewhere.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // The background, the text laid out anew, and the caret. True.
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetVisible(bool visible) override { visible_ = visible ? 1 : 0; }

    // Null changes nothing (true). Otherwise the box keeps the text, cut to
    // the characters that fitted at the last draw (false) and to the
    // maximum length when one is set (false when cut).
    bool SetText(const char* text);
    // The text, null before the first SetText after activation.
    const char* GetText() const { return hasText_ ? text_.c_str() : nullptr; }
    void SetFocus(bool focus) { focus_ = focus ? 1 : 0; }
    bool HasFocus() const { return focus_ != 0; }
    void SetFont(cFont* font) { font_ = font; }
    void SetTextOffsetX(int32_t dx) { textOffsetX_ = dx; }
    void SetTextOffsetY(int32_t dy) { textOffsetY_ = dy; }
    void SetTextAreaWidth(int32_t width) { textAreaWidth_ = width; }
    void SetTextAreaHeight(int32_t height) { textAreaHeight_ = height; }
    // Single-line mode (set after Activate): a text wider than the area
    // shows its right end.
    void SetSingleLine(bool single) { singleLine_ = single ? 1 : 0; }
    // Most characters kept by SetText; 0 for no limit.
    void SetMaxLength(int32_t length) { maxLength_ = length; }
    // Shows one '*' per character (the stored text is unchanged).
    void SetMasked(bool masked) { masked_ = masked ? 1 : 0; }

    int32_t GetCutOffIndex() const { return cutOffIndex_; }
    int32_t GetLineBreak(int index) const { return lineBreaks_[static_cast<size_t>(index)]; }
    int32_t GetCaretAlpha() const { return caretAlpha_; }
    int32_t GetCaretX() const { return caretX_; }
    int32_t GetCaretY() const { return caretY_; }

private:
    struct Placement {
        int32_t index;
        int32_t x;
        int32_t y;
    };

    // The character shown at index i: '*' while masked.
    char Shown(int32_t i) const { return masked_ != 0 ? '*' : text_[static_cast<size_t>(i)]; }
    const platform::gfx::Rect* GlyphOf(char c) const;
    int32_t GlyphWidth(char c) const;
    void LayOut();
    void DrawGlyph(char c, int32_t penX, int32_t penY);
    void DrawCaret();

    cFont* font_ = nullptr;
    bool hasText_ = false;
    std::string text_;
    int32_t cutOffIndex_ = -1;
    int32_t textOffsetX_ = 0;
    int32_t textOffsetY_ = 0;
    int32_t textAreaWidth_ = 0;
    int32_t textAreaHeight_ = 0;
    uint8_t focus_ = 0;
    uint32_t lastDrawTime_ = 0;
    std::array<int32_t, LINE_BREAK_COUNT> lineBreaks_;
    int32_t caretAlpha_ = 0;
    uint8_t caretFading_ = 0;
    uint8_t singleLine_ = 0;
    int32_t maxLength_ = 0;
    uint8_t masked_ = 0;
    int32_t caretX_ = 0;
    int32_t caretY_ = 0;
    std::vector<Placement> placements_;
};
