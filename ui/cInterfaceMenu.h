#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/cInterfaceArt.h"

class cFont;

// Paging of a child menu too long for the screen.
enum MenuPaging : int32_t {
    MENU_NOT_PAGED = 0,
    // The more-entry is the first item.
    MENU_PAGED_MORE_FIRST = 1,
    // The more-entry is the last item.
    MENU_PAGED_MORE_LAST = 2,
};

// The value of a paged menu's more-entry, which turns the page.
inline constexpr int32_t MENU_MORE_ENTRY = -2;

// The pop-up text menu: opens at the mouse, slides and unfolds, highlights
// the item under the mouse with a coloured band, opens child menus beside
// items, and reports the chosen item to its owner (GAMEMESSAGE_MENU_CHOICE
// or its own choice code; a cancel is code 7 with p1 -1). It is drawn from
// four arts stacked top to bottom: the top bitmap, an optional title block,
// the item block and the bottom bitmap; the title and item blocks are
// filled with copies of the top bitmap's last pixel row and the texts are
// written into them with the font. Child menus are widgets of the manager,
// known to their parent by widget id. A child menu too long for the screen
// shows its entries page by page behind a more-entry.
class cInterfaceMenu : public cInterfaceArt {
public:
    // Items are cut with "..." when their glyphs pass this width.
    static constexpr int32_t ITEM_FIT_WIDTH = 140;
    // A child opens, and others close, this long after a change of the
    // highlighted item.
    static constexpr uint32_t CHILD_DELAY = 500;
    // Menus are kept above this screen line.
    static constexpr int32_t SCREEN_BOTTOM = 510;

    cInterfaceMenu();
    // Removes the full-text box and the child menus from the manager.
    ~cInterfaceMenu() override;

    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetDestSurface(platform::gfx::Surface* surface) override;
    // Showing saves the input mode and routes the mouse to the interface
    // only; hiding puts the saved mode back. Either restarts the slide and
    // the unfolding. Showing a visible menu does nothing.
    void SetVisible(bool visible) override;
    // The mouse lies over the item block.
    bool IsMouseOver() const override;

    // Writes the item texts into the item block; false when it cannot be
    // locked.
    virtual bool RenderItems();
    // Highlights the row at y (x is not used); a cut item gets a box with
    // its full text at (x, y). True.
    virtual bool HighlightItemAt(int32_t x, int32_t y);
    // Makes the child menu of item k (not yet activated or registered);
    // null when it cannot. The caller registers it and calls AttachChild.
    virtual std::unique_ptr<cInterfaceMenu> AddChildMenu(int32_t item, int32_t state, const char* const* entries,
                                                         int32_t entryCount, int32_t choiceCode, uint8_t horizontal,
                                                         const char* const* titleLines, int32_t titleLineCount);
    // Records the registered widget id of item k's child.
    void AttachChild(int32_t item, int32_t childId);

    void SetTopBitmap(const char* file);
    void SetBottomBitmap(const char* file);
    // Copies the items (all disabled until enabled).
    bool SetItems(const char* const* texts, int32_t count);
    bool SetEntries(const char* const* texts, int32_t count);
    bool SetTitle(const char* const* lines, int32_t count);
    bool SetItemText(const char* text, int32_t n);
    void SetItemValue(int32_t value, int32_t n);
    void ClearDisabledItems();
    void DisableItem(int32_t n);
    void EnableItem(int32_t n);
    bool TakeFirstEntries(int32_t n);
    void ShiftItemsDown(int32_t flag);
    void SetShownCount(int32_t n);
    // Turns a paged menu's page.
    void NextPage(int32_t count);
    // The choice code and value of the highlighted item, following open
    // child menus; code 0 and value -1 when nothing is highlighted.
    void GetChoice(int32_t& code, int32_t& value) const;
    bool HasChild(int32_t n) const;
    bool IsChildOpen(int32_t n) const;
    bool IsMouseOverChildTree(int32_t n) const;
    void CloseChild(int32_t n);

    void SetFont(cFont* font) { font_ = font; }
    cFont* GetFont() const { return font_; }
    void SetChoiceCode(int32_t code) { choiceCode_ = code; }
    void SetHighlightBar(bool bar) { highlightBar_ = bar ? 1 : 0; }
    void SetOpensUpward(bool upward) { opensUpward_ = upward ? 1 : 0; }
    bool OpensUpward() const { return opensUpward_ != 0; }
    void SetPagingMode(int32_t mode) { pagingMode_ = mode; }
    int32_t GetPagingMode() const { return pagingMode_; }
    void SetPageSize(int32_t size) { pageSize_ = size; pageMarker_ = size; }
    int32_t GetPageSize() const { return pageSize_; }
    int32_t GetItemCount() const { return itemCount_; }
    int32_t GetEntryCount() const { return entryCount_; }
    const std::string& GetItemText(int32_t n) const { return items_[static_cast<size_t>(n)]; }
    int32_t GetItemValue(int32_t n) const;
    bool IsItemDisabled(int32_t n) const;
    bool IsItemCut(int32_t n) const;
    int32_t GetHighlightedItem() const { return highlighted_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    int32_t GetItemsHeight() const { return itemsHeight_; }
    int32_t GetTitleHeight() const { return titleHeight_; }
    int32_t GetShownItemsHeight() const { return shownItemsHeight_; }
    int32_t GetShownTitleHeight() const { return shownTitleHeight_; }
    int32_t GetFullTextBoxId() const { return fullTextBoxId_; }
    int32_t GetChildId(int32_t n) const;
    cInterfaceMenu* GetParentMenu() const { return parent_; }
    cInterfaceArt* GetTopArt() const { return topArt_.get(); }
    cInterfaceArt* GetBottomArt() const { return bottomArt_.get(); }
    cInterfaceArt* GetTextArt() const { return textArt_.get(); }
    cInterfaceArt* GetTitleArt() const { return titleArt_.get(); }
    platform::gfx::Surface* GetHighlightSurface() const { return highlightSurface_; }
    uint16_t GetItemTextColour() const { return itemTextColour_; }
    uint16_t GetDisabledTextColour() const { return disabledTextColour_; }
    uint16_t GetHighlightedTextColour() const { return highlightedTextColour_; }
    uint16_t GetHighlightBackground() const { return highlightBackground_; }

protected:
    void MeasureItems();
    bool RenderTitle();
    bool CreateHighlightSurface(platform::gfx::DrawSystem* drawSystem);
    void RefreshHighlightSurface();
    void LayoutParts();
    void PositionParts();
    bool UpdateSlide();
    bool UpdateUnfold();
    void EraseItemTexts();
    // Fills an art's surface with copies of the top art's last pixel row;
    // false when the top art cannot be read.
    bool FillFromTopRow(cInterfaceArt& art, platform::gfx::DrawSystem* drawSystem);
    // Takes over the parent's top and bottom pictures, or loads its own.
    void ActivateFrame(platform::gfx::DrawSystem* drawSystem);
    // Natural size from the arts; then the parts are laid out.
    void SetNaturalSize();
    void ActivateChildren(platform::gfx::DrawSystem* drawSystem);
    // The number of item characters drawn and whether the item is cut.
    int32_t FittedLength(const std::string& text, bool& cut) const;
    // The item's text as drawn (cut with dots past the fit width); marks its
    // cut flag.
    std::string FittedText(int32_t item);
    cInterfaceMenu* Child(int32_t n) const;
    void RemoveFullTextBox();
    void ShowFullTextBox(int32_t item, int32_t x, int32_t y);
    void PostCancel() const;
    bool IsMouseOverOpenChildTree() const;
    // The pointer over this menu's rows and not over one of its open child
    // menus: a child drawn over its parent (one that opened to the left for
    // want of room on the right) takes the pointer and the clicks there.
    bool IsMouseOverOwnRows() const;
    // Common set-up of a new child menu (arts, texts, size, parent, codes).
    void SetUpChild(cInterfaceMenu& child, int32_t state, const char* const* entries, int32_t entryCount,
                    int32_t choiceCode, const char* const* titleLines, int32_t titleLineCount, int32_t height);
    // Gives a new child its place and clip rectangle (the child's arts too),
    // this menu's surface and manager, and removes the child item k had.
    void FinishChild(cInterfaceMenu& child, int32_t item, int32_t childY, const platform::gfx::Rect& clip);
    // Pages a child placed too low (mode 2) or too high (mode 1).
    static void PageChild(cInterfaceMenu& child, int32_t mode, int32_t shown);
    // Marks items k.. disabled on the first child; false when the child
    // list cannot be made.
    void PrepareChildList(int32_t item);
    // A child menu that has not been activated yet takes the line and title
    // heights its own children are placed by, so a menu tree may be built
    // before its top is activated.
    void MeasureBeforeActivation();
    // The menu whose top and bottom pictures this one shows: its own once
    // loaded or taken over, else those its parent shows.
    const cInterfaceMenu& FrameSource() const;

    int32_t highlighted_ = -1;
    int32_t previousHighlight_ = 1;
    int32_t itemCount_ = 0;
    int32_t lineHeight_ = 0;
    int32_t widestItem_ = 0;
    int32_t itemsHeight_ = 0;
    int32_t shownTextHeight_ = 0;
    std::vector<int32_t> itemValues_;
    int32_t pageFirstEntry_ = 0;
    int32_t pageNumber_ = 0;
    int32_t pagesTurned_ = 0;
    int32_t pageSize_ = 0;
    int32_t pageMarker_ = 0;
    uint32_t highlightChangeTime_ = 0;
    uint8_t highlightChanged_ = 0;
    uint8_t opensUpward_ = 0;
    int32_t choiceCode_ = 0;
    int32_t savedInputMode_ = 0;
    uint16_t itemTextColour_ = 0xFFFF;
    uint16_t disabledTextColour_;
    uint16_t highlightedTextColour_ = 0x0821;
    uint16_t highlightedDisabledColour_;
    uint8_t highlightBar_ = 1;
    int32_t pagingMode_ = MENU_NOT_PAGED;
    int32_t entryCount_ = 0;
    std::vector<std::string> titleLines_;
    int32_t titleHeight_ = 0;
    std::vector<std::string> items_;
    std::vector<std::string> entries_;
    cFont* font_ = nullptr;
    std::vector<uint8_t> cutFlags_;
    int32_t fullTextBoxId_ = -1;
    uint16_t highlightBackground_;
    platform::gfx::Surface* highlightSurface_ = nullptr;
    std::unique_ptr<cInterfaceArt> topArt_;
    std::unique_ptr<cInterfaceArt> bottomArt_;
    std::unique_ptr<cInterfaceArt> textArt_;
    std::unique_ptr<cInterfaceArt> titleArt_;
    cInterfaceMenu* parent_ = nullptr;
    std::vector<int32_t> childIds_;
    std::vector<uint8_t> disabledFlags_;
    int32_t shownTitleHeight_ = 0;
    int32_t shownItemsHeight_ = 0;
    int32_t menuSound_ = -1;
};
