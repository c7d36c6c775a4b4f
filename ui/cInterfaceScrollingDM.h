#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/cInterfaceArt.h"
#include "ui/detail/ScrollButtons.h"

class cFont;

// The timed message panel: a column of one-line labels, newest at the
// bottom, each line removed when its time is up, with optional up and down
// buttons to scroll back. Every line is a label the panel makes through the
// manager; the labels are made anew whenever the shown lines change. The
// panel itself draws nothing.
class cInterfaceScrollingDM : public cInterfaceArt {
public:
    // Most lines one message is split into, and the longest line.
    static constexpr int MAX_LINES_PER_MESSAGE = 32;
    static constexpr int MAX_LINE_LENGTH = 511;

    cInterfaceScrollingDM();
    // Removes the scroll buttons and the line labels from the manager.
    ~cInterfaceScrollingDM() override;

    // Makes the scroll buttons (when they have bitmaps) and measures the
    // font: shown line count = height / line height. True.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // Hides the lines during a movie or a modal window (unless a lobby is
    // open), expires lines and handles the scroll buttons. True.
    bool Update(float elapsed) override;

    // Splits the text into panel-wide lines and appends them, all with the
    // expiry time (system milliseconds, 0 never). Null adds nothing.
    void AddMessage(const char* text, uint32_t expiry);
    // Removes one line (nothing for an index past the lines).
    void RemoveLine(int32_t index);
    // While frozen nothing expires or changes on screen and the scroll
    // buttons are disabled.
    void SetFrozen(bool frozen);
    bool IsFrozen() const { return frozen_ != 0; }
    // Replaces the lines with another panel's (with their expiry times and
    // its scroll position).
    void CopyLinesFrom(const cInterfaceScrollingDM& other);

    void SetFontIndex(int32_t font) { fontIndex_ = font; }
    void SetColour(uint16_t colour) { colour_ = colour; }
    void SetMaxLineCount(int32_t count) { maxLineCount_ = count; }
    void SetButtonAddressType(int32_t type) { buttonAddressType_ = type; }
    void SetUpButton(const char* normal, const char* highlight, int32_t x, int32_t y);
    void SetDownButton(const char* normal, const char* highlight, int32_t x, int32_t y);
    void SetButtonSize(int32_t width, int32_t height);

    int32_t GetLineCount() const { return static_cast<int32_t>(lines_.size()); }
    const std::string& GetLine(int32_t index) const { return lines_[static_cast<size_t>(index)]; }
    uint32_t GetLineExpiry(int32_t index) const { return expiries_[static_cast<size_t>(index)]; }
    int32_t GetFirstShownLine() const { return firstShownLine_; }
    int32_t GetShownLineCount() const { return shownLineCount_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    // Widget ids of the labels now on screen.
    const std::vector<int32_t>& GetLineWidgets() const { return lineWidgets_; }
    int32_t GetUpButtonId() const { return upButtonId_; }
    int32_t GetDownButtonId() const { return downButtonId_; }

private:
    std::vector<std::string> SplitMessage(const std::string& text) const;
    void Rebuild();
    void RemoveLineLabels();
    void AfterLinesChanged();
    int32_t MakeButton(const ui::detail::ScrollButtonPlace& place);
    void HandleScrollMessage(int32_t senderId);

    int32_t buttonAddressType_;
    int32_t upButtonId_ = -1;
    ui::detail::ScrollButtonPlace up_;
    int32_t fontIndex_ = 0;
    cFont* font_ = nullptr;
    int32_t lineHeight_ = 0;
    int32_t shownLineCount_ = 0;
    uint16_t colour_ = 0xFFFF;
    int32_t buttonHeight_ = 0;
    int32_t buttonWidth_ = 0;
    int32_t downButtonId_ = -1;
    ui::detail::ScrollButtonPlace down_;
    std::vector<std::string> lines_;
    int32_t firstShownLine_ = 0;
    std::vector<int32_t> lineWidgets_;
    std::vector<uint32_t> expiries_;
    int32_t maxLineCount_ = 0;
    uint8_t frozen_ = 0;
};
