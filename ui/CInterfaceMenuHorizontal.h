#pragma once

#include <cstdint>
#include <memory>

#include "ui/cInterfaceMenu.h"

// The one-row variant of the pop-up menu: its items stand side by side in
// equal columns, each shown by a short label (its first characters up to
// the first blank), and each column may open a vertical child menu that
// drops below the bar. It exists only as a child menu. Everything else
// (showing, sliding, unfolding, the update with its child timing, the
// choice and cancel messages) is the pop-up menu's.
class CInterfaceMenuHorizontal : public cInterfaceMenu {
public:
    CInterfaceMenuHorizontal();
    ~CInterfaceMenuHorizontal() override;

    // As the menu's, with column labels in place of item rows and no sound.
    // A bar without items activates with no columns.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool Draw() override;
    // The column under (x, y) becomes the highlighted item, -1 when none.
    bool HighlightItemAt(int32_t x, int32_t y) override;
    // The child is always a vertical menu dropping below the bar.
    std::unique_ptr<cInterfaceMenu> AddChildMenu(int32_t item, int32_t state, const char* const* entries,
                                                 int32_t entryCount, int32_t choiceCode, uint8_t horizontal,
                                                 const char* const* titleLines, int32_t titleLineCount) override;
    bool RenderItems() override { return RenderColumns(); }
    // Writes the column labels into the item block; false when it cannot be
    // locked.
    bool RenderColumns();

    // Most characters of an item shown as its column label (1 at start).
    void SetLabelLength(int32_t length) { labelLength_ = length; }
    int32_t GetLabelLength() const { return labelLength_; }
    int32_t GetColumnWidth() const { return columnWidth_; }

private:
    int32_t columnWidth_ = 0;
    int32_t labelLength_ = 1;
};
