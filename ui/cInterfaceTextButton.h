#pragma once

#include <array>
#include <cstdint>

#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceString.h"

class cFont;

// A button drawn only as text: three labels in three colours (normal,
// highlight while pressed or selected, disabled while hidden). It can size
// itself from its text, tests the mouse against its destination rectangle
// and has no memory of a press beyond the shared press-and-release rule.
// Screens build it themselves and add it with cInterfaceManager::AddObject.
class cInterfaceTextButton : public cInterfaceObject {
public:
    // Width or height -1: sized to the text.
    static constexpr int32_t SIZE_TO_TEXT = -1;
    // Layout width of labels of a button sized to its text.
    static constexpr int32_t TEXT_LAYOUT_WIDTH = 400;

    cInterfaceTextButton();
    ~cInterfaceTextButton() override;

    // Colours the labels, activates them, and sizes the button from the
    // normal label's text when asked. False when an old surface is still
    // referenced elsewhere.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // False while hidden; otherwise the visible labels. True.
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    void SetClipRect(platform::gfx::Rect rect) override;
    void SetX(int32_t value) override;
    void SetY(int32_t value) override;
    void SetVisible(bool visible) override;
    int32_t SetMouseState(int32_t event) override { return ClickableSetMouseState(event); }

    // Copies the text into the three labels. True.
    bool SetText(const char* text);
    void SetFont(cFont* font);
    void SetTextOffsetX(int32_t dx);
    void SetTextOffsetY(int32_t dy);
    void ShowNormal();
    void ShowHighlighted();
    bool IsSelected() const { return selected_ != 0; }
    // left <= x < right and top <= y < bottom of the destination rectangle.
    bool ContainsPoint(int32_t x, int32_t y) const;

    void SetButtonKind(int32_t kind) { kind_ = kind; }
    // 5-6-5 text colours of the normal, highlight and disabled labels,
    // given to them at activation.
    void SetNormalColour(uint16_t colour) { colours_[0] = colour; }
    void SetHighlightColour(uint16_t colour) { colours_[1] = colour; }
    void SetDisabledColour(uint16_t colour) { colours_[2] = colour; }
    // Three 32-bit state colours (normal, highlight, pressed) that screens
    // may set; they are kept for their owners and not drawn.
    void SetStateColour(int32_t state, uint32_t colour);
    uint32_t GetStateColour(int32_t state) const;

    cInterfaceString& GetNormalLabel() { return labels_[0]; }
    cInterfaceString& GetHighlightLabel() { return labels_[1]; }
    cInterfaceString& GetDisabledLabel() { return labels_[2]; }
    int32_t GetLabelWidth() const { return labelWidth_; }
    int32_t GetLabelHeight() const { return labelHeight_; }

private:
    std::array<uint16_t, 3> colours_ = {0x07E0, 0xF800, 0x001F};
    std::array<cInterfaceString, 3> labels_;
    std::array<uint32_t, 3> stateColours_ = {0x8000FF00u, 0x80FF0000u, 0x800000FFu};
    int32_t labelWidth_ = 0;
    int32_t labelHeight_ = 0;
    int32_t textOffsetX_ = 0;
    int32_t textOffsetY_ = 0;
    int32_t kind_ = 0;
    uint8_t selected_ = 0;
};
