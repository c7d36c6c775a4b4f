#pragma once

#include <cstdint>

#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceString.h"

class cFont;

// A text on a translucent coloured panel, placed beside its anchor point
// and kept on the screen. Tooltips, menus (the full text of a cut item),
// the party panel and conversations use it. In clickable mode the panel
// lights up in the inverse colour with dark text while the mouse is over
// it, posts a click message when clicked and then flashes.
class cInterfaceDialogBox : public cInterfaceArt {
public:
    // The screen area a box is pulled into.
    static constexpr int32_t SCREEN_MARGIN = 10;

    cInterfaceDialogBox();
    ~cInterfaceDialogBox() override;

    // Activates the labels, sizes the box to its text when asked and places
    // it by its anchor, pulled onto the screen. False when an old surface
    // is still referenced elsewhere.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetClipRect(platform::gfx::Rect rect) override;
    void SetX(int32_t value) override;
    void SetY(int32_t value) override;
    void SetVisible(bool visible) override;
    int32_t SetMouseState(int32_t event) override;

    // Copies the text into both labels and lays them out again within the
    // measured text size (the panel keeps its size and place). False when a
    // label cannot be activated again.
    bool SetText(const char* text);
    void SetFont(cFont* font);
    const char* GetText() const { return textLabel_.GetText(); }
    cFont* GetFont() const { return textLabel_.GetFont(); }
    // -1 becomes 400.
    void SetTextWidth(int32_t width);
    void SetTextHeight(int32_t height);
    void SetTextOffsetX(int32_t dx);
    void SetTextOffsetY(int32_t dy);
    void SetTextFlags(int32_t flags);
    int32_t GetTextFlags() const { return textLabel_.GetLayoutFlags(); }

    void SetClickable(int32_t clickable) { clickable_ = clickable; }
    bool IsClickable() const { return clickable_ == 1; }
    void SetAnchor(int32_t anchor) { anchor_ = anchor; }
    void SetFitToText(bool fit) { fitToText_ = fit ? 1 : 0; }
    // 0xAARRGGBB; the alpha byte is the opacity.
    void SetPanelColour(uint32_t colour) { panelColour_ = colour; }
    uint32_t GetPanelColour() const { return panelColour_; }
    uint32_t GetHighlightPanelColour() const { return highlightPanelColour_; }
    void SetTextShadow(bool shadow) { textShadow_ = shadow ? 1 : 0; }
    bool IsFlashing() const { return flashing_ != 0; }
    bool IsShowingHighlight() const { return showingHighlight_ != 0; }
    int32_t GetTextWidth() const { return textWidth_; }
    int32_t GetTextHeight() const { return textHeight_; }
    cInterfaceString& GetTextLabel() { return textLabel_; }
    cInterfaceString& GetHighlightTextLabel() { return highlightLabel_; }

private:
    void DrawLook(bool highlight);
    void PlaceLabels();

    int32_t clickable_ = 0;
    cInterfaceString textLabel_;
    int32_t textOffsetX_ = 0;
    int32_t textOffsetY_ = 0;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    int32_t anchor_ = ANCHOR_TOP_LEFT;
    uint8_t fitToText_ = 0;
    uint32_t panelColour_ = 0x80000000u;
    cInterfaceString highlightLabel_;
    uint32_t highlightPanelColour_ = 0;
    uint8_t flashing_ = 0;
    uint8_t showingHighlight_ = 0;
    uint8_t textShadow_ = 1;
};
