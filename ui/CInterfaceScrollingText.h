#pragma once

#include <cstdint>
#include <string>

#include "ui/cInterfaceArt.h"
#include "ui/detail/ScrollButtons.h"

// A text longer than its area, scrolled line by line with an up and a down
// arrow. At activation it makes, through its manager, a text label clipped
// to its area and the two arrow buttons; the arrows post their clicks to the
// scrolling text's own queue address (13, its id), which it reads in its
// update, and it only moves the label. It draws nothing itself.
class CInterfaceScrollingText : public cInterfaceArt {
public:
    CInterfaceScrollingText();
    // Removes the label and both arrows from the manager.
    ~CInterfaceScrollingText() override;

    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool Update(float elapsed) override;
    // Shows or hides the label and the arrows with it.
    void SetVisible(bool visible) override;

    void SetText(const char* text) { text_ = text != nullptr ? text : ""; }
    void SetFontIndex(int32_t font) { fontIndex_ = font; }
    void SetUpButton(const char* bitmap, const char* highlight, int32_t x, int32_t y);
    void SetDownButton(const char* bitmap, const char* highlight, int32_t x, int32_t y);
    void SetButtonSize(int32_t width, int32_t height);
    void SetTextColour(uint16_t colour) { textColour_ = colour; }

    int32_t GetTextLabelId() const { return textLabelId_; }
    int32_t GetUpButtonId() const { return upButtonId_; }
    int32_t GetDownButtonId() const { return downButtonId_; }
    int32_t GetMessageType() const { return messageType_; }

private:
    void ScrollLabel(int32_t lines);

    int32_t messageType_;
    int32_t textLabelId_ = -1;
    std::string text_;
    int32_t fontIndex_ = 0;
    int32_t upButtonId_ = -1;
    ui::detail::ScrollButtonPlace up_;
    int32_t downButtonId_ = -1;
    ui::detail::ScrollButtonPlace down_;
    int32_t buttonHeight_ = 0;
    int32_t buttonWidth_ = 0;
    uint16_t textColour_;
};
