#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/cInterfaceArt.h"
#include "ui/detail/ScrollButtons.h"

class cFont;

// A selectable list of text lines in a fixed window, with an up and a down
// scroll button beside it that move the text by a page. A left press on a
// line selects it and reports the line's index to the owner (p1). The lines are written once into one surface whose visible
// window is the list's rectangle; the selected line is drawn from a
// recoloured copy of it. Screens build the list themselves and add it with
// cInterfaceManager::AddObject; the scroll buttons talk to it through the
// message queue at (13, its id).
class cInterfaceScrollingBox : public cInterfaceArt {
public:
    cInterfaceScrollingBox();
    // Removes both scroll buttons from the manager.
    ~cInterfaceScrollingBox() override;

    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetDestSurface(platform::gfx::Surface* surface) override;
    void SetVisible(bool visible) override;

    // Writes the lines into the text surface; false when it cannot be
    // locked.
    virtual bool RenderLines();
    // Makes the recoloured copy of the text surface for the selected line.
    virtual bool CreateTextSurface(platform::gfx::DrawSystem* drawSystem);
    virtual void MeasureLines();
    // (x, y) lies in the list's window, all edges included.
    virtual bool ContainsPoint(int32_t x, int32_t y) const;
    // On a left press in a line's row: sound, selection message, selection.
    virtual bool SelectRowAt(int32_t y);
    // Scrolls by a page for each press of a scroll button waiting in the
    // queue.
    void ProcessScrollMessages();

    bool SetLines(const char* const* texts, int32_t count);
    // -1 selects nothing.
    void SetSelection(int32_t line) { selectedLine_ = line; }
    int32_t GetSelectedLine() const { return selectedLine_; }
    // The selected line's text as of the last update; null when none.
    const char* GetSelectedText() const { return selectedText_; }
    void SetFont(cFont* font) { font_ = font; }
    void SetTextColour(uint16_t colour) { textColour_ = colour; }
    void SetSelectedTextColour(uint16_t colour) { selectedTextColour_ = colour; }
    void SetSpareColour(uint16_t colour) { spareColour_ = colour; }
    void SetUpButton(const char* bitmap, const char* highlight, int32_t x, int32_t y);
    void SetDownButton(const char* bitmap, const char* highlight, int32_t x, int32_t y);
    void SetButtonSize(int32_t width, int32_t height);
    void SetLeftMargin(int32_t margin) { leftMargin_ = margin; }
    // 0 makes the list read-only.
    void SetMouseSelection(bool on) { mouseSelection_ = on ? 1 : 0; }
    // The fill colour of the list's text art (the background of the lines).
    void SetTextFillColour(uint32_t colour) { textArt_->SetFillColour(colour); }

    int32_t GetLineCount() const { return static_cast<int32_t>(lines_.size()); }
    int32_t GetRowHeight() const { return rowHeight_; }
    int32_t GetLinesHeight() const { return linesHeight_; }
    int32_t GetTextY() const { return textY_; }
    int32_t GetUpButtonId() const { return upButtonId_; }
    int32_t GetDownButtonId() const { return downButtonId_; }
    int32_t GetAddressType() const { return addressType_; }
    cInterfaceArt& GetTextArt() { return *textArt_; }
    platform::gfx::Surface* GetSelectionSurface() const { return selectionSurface_; }

private:
    void PlaceTextArt();

    int32_t addressType_;
    int32_t selectedLine_ = -1;
    int32_t rowHeight_ = 0;
    int32_t linesHeight_ = 0;
    int32_t widestLine_ = 0;
    int32_t textX_ = 0;
    int32_t textY_ = 0;
    std::vector<std::string> lines_;
    const char* selectedText_ = nullptr;
    cFont* font_ = nullptr;
    uint16_t textColour_ = 0xFFFF;
    uint16_t selectedTextColour_ = 0x0821;
    uint16_t spareColour_ = 0xFFFF;
    platform::gfx::Surface* selectionSurface_ = nullptr;
    std::unique_ptr<cInterfaceArt> textArt_;
    int32_t upButtonId_ = -1;
    ui::detail::ScrollButtonPlace up_;
    int32_t downButtonId_ = -1;
    ui::detail::ScrollButtonPlace down_;
    int32_t buttonHeight_ = 15;
    int32_t buttonWidth_ = 15;
    int32_t leftMargin_ = 0;
    uint8_t mouseSelection_ = 1;
};
