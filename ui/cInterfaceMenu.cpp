/*
 * Builds, animates and runs pop-up menus whose panel is a stack of top frame, optional title, item
 * rows and bottom frame. Activate measures the texts, paints them into the panel and makes a
 * recoloured copy of the rows from which Draw takes the highlight bar, so texts and font must be
 * set before it. Update then drives everything by the clock: the panel slides to its target,
 * unfolds, and only after that follows the mouse, opens submenus and posts the choice to the
 * owner. Submenus are ordinary menus owned by the interface manager; a parent keeps only their
 * ids, while a child points back to its parent for its frame pictures. Lists too long for the
 * screen are shown in pages, with one row reserved for the entry that turns the page.
 */
#include "ui/cInterfaceMenu.h"

#include <algorithm>
#include <cstring>

#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "platform/gfx/Surface.h"
#include "ui/CInterfaceMenuHorizontal.h"
#include "ui/cFont.h"
#include "ui/cInterfaceDialogBox.h"
#include "ui/cInterfaceManager.h"
#include "ui/detail/GlyphCopy.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

// Items and titles start this far from the block's left edge; a child's
// marker stands this far from its right edge.
constexpr int32_t TEXT_INSET = 5;
constexpr uint16_t TITLE_COLOUR = 0x24FB;
constexpr int MORE_ENTRY_STRING = 968;
constexpr int32_t MENU_SOUND = 14;
// An index into the interface manager's font table, so it needs the manager's fonts to be loaded.
constexpr int32_t FULL_TEXT_FONT = 3;
constexpr uint32_t FULL_TEXT_PANEL = 0xFF444444u;
// The value erased glyph pixels get when a page is turned.
constexpr uint16_t ERASED_PIXEL = 1;
// A child menu placed lower than this line opens upward.
constexpr int32_t SCREEN_MIDDLE = 255;

// The buffer starts zeroed, so the result is an empty string if the lookup writes nothing.
std::string MoreEntryText() {
    char text[256] = {};
    GetString(MORE_ENTRY_STRING, text, sizeof text);
    return text;
}

// A null entry becomes an empty text instead of being skipped, so the copies keep the caller's
// indices. A null array or a count of 0 or less gives an empty list.
std::vector<std::string> CopyTexts(const char* const* texts, int32_t count) {
    std::vector<std::string> copies;
    if (texts == nullptr) return copies;
    for (int32_t i = 0; i < count; ++i) copies.emplace_back(texts[i] != nullptr ? texts[i] : "");
    return copies;
}

}  // namespace

// The items panel exists from construction on and is used without a null check; the frame and
// title parts may be null until they are set or the menu is activated.
cInterfaceMenu::cInterfaceMenu()
    : disabledTextColour_(MakeColor16(75, 75, 75)),
      highlightedDisabledColour_(MakeColor16(128, 128, 128)),
      highlightBackground_(MakeColor16(17, 197, 255)),
      textArt_(std::make_unique<cInterfaceArt>()),
      menuSound_(LoadInterfaceSound(MENU_SOUND)) {}

// The children belong to the manager, so they are removed by id. Deleting a child runs this same
// destructor, which takes the whole submenu tree down; slots still at -1 are ignored by the
// manager.
cInterfaceMenu::~cInterfaceMenu() {
    RemoveFullTextBox();
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        for (int32_t id : childIds_) manager->RemoveObject(id);
    }
    ui::detail::ReleaseSurface(highlightSurface_);
}

void cInterfaceMenu::SetTopBitmap(const char* file) { topArt_ = std::make_unique<cInterfaceArt>(file); }

void cInterfaceMenu::SetBottomBitmap(const char* file) { bottomArt_ = std::make_unique<cInterfaceArt>(file); }

// Each item starts disabled, with its own row as its value, so items must be enabled before a
// click on them counts as a choice.
bool cInterfaceMenu::SetItems(const char* const* texts, int32_t count) {
    items_ = CopyTexts(texts, count);
    itemCount_ = static_cast<int32_t>(items_.size());
    cutFlags_.assign(items_.size(), 0);
    disabledFlags_.assign(items_.size(), 1);
    itemValues_.assign(items_.size(), 0);
    for (int32_t i = 0; i < itemCount_; ++i) itemValues_[static_cast<size_t>(i)] = i;
    return true;
}

// Keeps the full list from which pages are cut; the items are only the rows on show. The disabled
// flags are resized here too, so a later SetItems or TakeFirstEntries must bring them back in line
// with the rows.
bool cInterfaceMenu::SetEntries(const char* const* texts, int32_t count) {
    entries_ = CopyTexts(texts, count);
    entryCount_ = static_cast<int32_t>(entries_.size());
    disabledFlags_.assign(entries_.size(), 1);
    return true;
}

// Whether the title panel exists is what tells the other methods that the menu has a title. Null
// lines remove both the texts and the panel.
bool cInterfaceMenu::SetTitle(const char* const* lines, int32_t count) {
    titleLines_.clear();
    titleArt_.reset();
    if (lines == nullptr) return true;
    titleArt_ = std::make_unique<cInterfaceArt>();
    titleLines_ = CopyTexts(lines, count);
    return true;
}

// The limit is the stored items, not the shown count, so a row hidden by a short page can still be
// written. The new text appears only after the next RenderItems.
bool cInterfaceMenu::SetItemText(const char* text, int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(items_.size()) || text == nullptr) return false;
    items_[static_cast<size_t>(n)] = text;
    return true;
}

void cInterfaceMenu::SetItemValue(int32_t value, int32_t n) {
    if (n >= 0 && n < static_cast<int32_t>(itemValues_.size())) itemValues_[static_cast<size_t>(n)] = value;
}

int32_t cInterfaceMenu::GetItemValue(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(itemValues_.size()) ? itemValues_[static_cast<size_t>(n)] : -1;
}

// A row outside the list, -1 included, reads as not disabled, so callers must check for -1
// themselves, as Update does.
bool cInterfaceMenu::IsItemDisabled(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(disabledFlags_.size()) && disabledFlags_[static_cast<size_t>(n)] != 0;
}

bool cInterfaceMenu::IsItemCut(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(cutFlags_.size()) && cutFlags_[static_cast<size_t>(n)] != 0;
}

void cInterfaceMenu::ClearDisabledItems() { std::fill(disabledFlags_.begin(), disabledFlags_.end(), 0); }

// Only the flag changes; the text colour follows when RenderItems next paints the rows.
void cInterfaceMenu::DisableItem(int32_t n) {
    if (n >= 0 && n < itemCount_ && n < static_cast<int32_t>(disabledFlags_.size())) {
        disabledFlags_[static_cast<size_t>(n)] = 1;
    }
}

void cInterfaceMenu::EnableItem(int32_t n) {
    if (n >= 0 && n < itemCount_ && n < static_cast<int32_t>(disabledFlags_.size())) {
        disabledFlags_[static_cast<size_t>(n)] = 0;
    }
}

// Restarts the rows from the first n entries, with n held to 0 up to the entry count. The paging
// mode must already be set: with the more-entry first, row 0 is reserved, so three rows get the
// values -1, 0, 1 to match the texts once ShiftItemsDown has moved them. The new rows all start
// disabled.
bool cInterfaceMenu::TakeFirstEntries(int32_t n) {
    n = std::clamp(n, 0, entryCount_);
    items_.assign(entries_.begin(), entries_.begin() + n);
    itemCount_ = n;
    itemValues_.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        itemValues_[static_cast<size_t>(i)] = pagingMode_ == MENU_PAGED_MORE_FIRST ? i - 1 : i;
    }
    cutFlags_.assign(static_cast<size_t>(n), 0);
    disabledFlags_.assign(static_cast<size_t>(n), 1);
    return true;
}

// Makes room for the more-entry in row 0: texts A, B, C become A, A, B. The last text drops out of
// the rows and row 0 waits to be overwritten.
void cInterfaceMenu::ShiftItemsDown(int32_t flag) {
    if (flag != 1) return;
    // Runs from the end upward so that each text is copied before its own place is overwritten.
    for (int32_t i = static_cast<int32_t>(items_.size()) - 2; i >= 0; --i) {
        items_[static_cast<size_t>(i + 1)] = items_[static_cast<size_t>(i)];
    }
}

// One line height serves all rows: that of the tallest glyph in the shown items. Four items with a
// tallest glyph of 16 make a panel of 64. Without a font, or with no glyphs, all the sizes are 0.
void cInterfaceMenu::MeasureItems() {
    lineHeight_ = 0;
    widestItem_ = 0;
    if (font_ != nullptr) {
        for (int32_t i = 0; i < itemCount_ && i < static_cast<int32_t>(items_.size()); ++i) {
            int32_t width = 0;
            for (char c : items_[static_cast<size_t>(i)]) {
                lineHeight_ = std::max(lineHeight_, font_->GetGlyphHeight(c));
                width += font_->GetGlyphWidth(c);
            }
            widestItem_ = std::max(widestItem_, 10 + width + 20);
        }
    }
    itemsHeight_ = itemCount_ * lineHeight_;
}

// The revealed height is set to the full height at once, so a page of another length appears
// complete instead of unfolding again.
void cInterfaceMenu::SetShownCount(int32_t n) {
    itemCount_ = std::clamp(n, 0, static_cast<int32_t>(items_.size()));
    MeasureItems();
    shownItemsHeight_ = itemsHeight_;
}

// Counts the leading characters whose widths add up to no more than the limit. With 9-pixel glyphs
// and a limit of 100, eleven fit (99) and the twelfth (108) cuts the text, giving 11. The font
// must not be null; both users of FittedText check it first.
int32_t cInterfaceMenu::FittedLength(const std::string& text, bool& cut) const {
    cut = false;
    int32_t sum = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        sum += font_->GetGlyphWidth(text[k]);
        if (sum > ITEM_FIT_WIDTH) {
            cut = true;
            return static_cast<int32_t>(k);
        }
    }
    return static_cast<int32_t>(text.size());
}

// Fills the panel background by repeating the bottom row of the top frame's pixels, so the panel
// continues the frame downward without a seam. The art's bitmap size must be set beforehand,
// because the number of rows comes from it. False when the top surface cannot be locked.
bool cInterfaceMenu::FillFromTopRow(cInterfaceArt& art, gfx::DrawSystem* drawSystem) {
    gfx::Surface* top = topArt_ != nullptr ? topArt_->GetSourceSurface() : nullptr;
    gfx::LockedRect locked;
    if (!ui::detail::LockWhole(top, locked)) return false;
    const size_t bytesPerPixel = gfx::BytesPerPixel(locked.layout);
    const size_t rowBytes = bytesPerPixel * locked.width;
    // Steps by the surface pitch, which can be larger than the row's pixel bytes; the copy being
    // built is packed without such padding.
    const uint8_t* lastRow = static_cast<const uint8_t*>(locked.bits) +
                             static_cast<size_t>(locked.height > 0 ? locked.height - 1 : 0) * locked.pitch;
    const int32_t rows = std::max(art.GetBitmapHeight(), 0);
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; ++row) {
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rowBytes, lastRow, rowBytes);
    }
    // The pixels are already copied, so the lock can end before the new surface is made.
    top->Unlock();
    return art.CreateFromPixels(drawSystem, pixels.data(), static_cast<int32_t>(locked.width));
}

// A submenu copies the frame surfaces of its parent, so the parent must be activated first;
// Activate keeps to this by reaching the children last. A menu without a usable parent frame
// activates its own pictures.
void cInterfaceMenu::ActivateFrame(gfx::DrawSystem* drawSystem) {
    if (topArt_ == nullptr) topArt_ = std::make_unique<cInterfaceArt>();
    if (bottomArt_ == nullptr) bottomArt_ = std::make_unique<cInterfaceArt>();
    if (parent_ != nullptr && parent_->topArt_ != nullptr && parent_->bottomArt_ != nullptr) {
        topArt_->CopyFrom(0, *parent_->topArt_);
        bottomArt_->CopyFrom(0, *parent_->bottomArt_);
    } else {
        topArt_->Activate(drawSystem);
        bottomArt_->Activate(drawSystem);
    }
}

// Sets the size to the sum of the parts, replacing any earlier width and height, so the scale is 1
// to 1. Frames of 8 and 8, a title of 16 and items of 64 give a height of 96.
void cInterfaceMenu::SetNaturalSize() {
    bitmapWidth_ = topArt_->GetBitmapWidth();
    bitmapHeight_ = topArt_->GetBitmapHeight() + bottomArt_->GetBitmapHeight() + textArt_->GetBitmapHeight();
    if (titleArt_ != nullptr) bitmapHeight_ += titleArt_->GetBitmapHeight();
    height_ = bitmapHeight_;
    width_ = bitmapWidth_;
    // Needs the new bitmap height, since the parts are scaled by it.
    LayoutParts();
    sourceRect_ = gfx::Rect{0, 0, bitmapWidth_, bitmapHeight_};
}

void cInterfaceMenu::ActivateChildren(gfx::DrawSystem* drawSystem) {
    for (size_t i = 0; i < childIds_.size(); ++i) {
        if (cInterfaceMenu* child = Child(static_cast<int32_t>(i))) child->Activate(drawSystem);
    }
}

bool cInterfaceMenu::Activate(gfx::DrawSystem* drawSystem) {
    // Remembered already here because hiding the menu puts this mode back even if it was never
    // shown.
    savedInputMode_ = GetInputManager().GetInputMode();
    MeasureItems();
    ActivateFrame(drawSystem);
    const int32_t topWidth = topArt_->GetBitmapWidth();
    if (titleArt_ != nullptr) {
        titleHeight_ = static_cast<int32_t>(titleLines_.size()) * lineHeight_;
        titleArt_->SetBitmapSize(topWidth, titleHeight_);
        if (!FillFromTopRow(*titleArt_, drawSystem)) return false;
        RenderTitle();
    } else {
        titleHeight_ = 0;
    }
    // The panel must have its size before it is filled, and its background before the texts go on
    // top.
    textArt_->SetBitmapSize(topWidth, itemsHeight_);
    if (!FillFromTopRow(*textArt_, drawSystem)) return false;
    RenderItems();
    // Must follow RenderItems: the highlight copy is derived from the painted pixels.
    CreateHighlightSurface(drawSystem);
    SetNaturalSize();
    ActivateChildren(drawSystem);
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) manager->PlaySound(menuSound_);
    return true;
}

// Shortens a text that is too wide and ends it in dots: if 8 characters of "Hello world" fit, the
// result is "Hello...". The cut flag set here is what later makes HighlightItemAt offer the full
// text, so it is valid only once the rows have been rendered.
std::string cInterfaceMenu::FittedText(int32_t item) {
    std::string text = items_[static_cast<size_t>(item)];
    bool cut = false;
    const int32_t length = FittedLength(text, cut);
    if (cut) {
        text.resize(static_cast<size_t>(length));
        // The last three characters drawn become dots (as many as there are
        // when fewer fit).
        for (int32_t k = std::max(0, length - 3); k < length; ++k) text[static_cast<size_t>(k)] = '.';
    }
    cutFlags_[static_cast<size_t>(item)] = cut ? 1 : 0;
    return text;
}

// No surface counts as success, since there is nothing to paint; a surface without a font or
// without a lock is a failure.
bool cInterfaceMenu::RenderItems() {
    gfx::Surface* surface = textArt_->GetSourceSurface();
    if (surface == nullptr || font_ == nullptr) return surface == nullptr;
    ui::detail::GlyphTarget glyphs(surface, font_);
    if (!glyphs.TargetLocked()) return false;
    for (int32_t i = 0; i < itemCount_ && i < static_cast<int32_t>(items_.size()); ++i) {
        ui::detail::GlyphPaint paint;
        // The ink must be exactly one of these two colours, because RefreshHighlightSurface
        // recognises the letters by pixel value.
        paint.colour = IsItemDisabled(i) ? disabledTextColour_ : itemTextColour_;
        glyphs.CopyText(FittedText(i), TEXT_INSET, i * lineHeight_, paint, width_ - TEXT_INSET);
    }
    return true;
}

// Title lines use the line height measured from the items, so MeasureItems must have run.
bool cInterfaceMenu::RenderTitle() {
    gfx::Surface* surface = titleArt_ != nullptr ? titleArt_->GetSourceSurface() : nullptr;
    if (surface == nullptr || font_ == nullptr) return false;
    ui::detail::GlyphTarget glyphs(surface, font_);
    if (!glyphs.TargetLocked()) return false;
    ui::detail::GlyphPaint paint;
    paint.ink = ui::detail::GlyphInk::Solid;
    paint.colour = TITLE_COLOUR;
    for (size_t line = 0; line < titleLines_.size(); ++line) {
        glyphs.CopyText(titleLines_[line], TEXT_INSET, static_cast<int32_t>(line) * lineHeight_, paint);
    }
    return true;
}

// Failure only costs the highlight bar, as Draw leaves it out when this surface is null.
bool cInterfaceMenu::CreateHighlightSurface(gfx::DrawSystem* drawSystem) {
    ui::detail::ReleaseSurface(highlightSurface_);
    gfx::Surface* text = textArt_->GetSourceSurface();
    if (text == nullptr) return false;
    bool failed = false;
    highlightSurface_ = ui::detail::CreateSurfaceLike(drawSystem, *text, failed);
    if (highlightSurface_ == nullptr) return false;
    RefreshHighlightSurface();
    return true;
}

// Recolours a copy of the rows pixel by pixel: normal ink and disabled ink each get their
// highlighted colour, and whatever else is there becomes the bar's background. It must run again
// after each repaint of the rows, or the bar would show old texts.
void cInterfaceMenu::RefreshHighlightSurface() {
    gfx::Surface* text = textArt_->GetSourceSurface();
    if (text == nullptr || highlightSurface_ == nullptr) return;
    ui::detail::MapPixels(*text, *highlightSurface_, [this](uint16_t value) -> uint32_t {
        if (value == itemTextColour_) return highlightedTextColour_;
        if (value == disabledTextColour_) return highlightedDisabledColour_;
        return highlightBackground_;
    });
}

// Stacks the parts from y_ downward, scaling frames and items by height_ / bitmapHeight_ while the
// title keeps its bitmap height. A bitmap height of 100 shown at 50 turns a frame of 10 into 5. An
// unmeasured menu has height 0 and gets empty parts instead of a division by zero.
void cInterfaceMenu::LayoutParts() {
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    auto scaled = [this](int32_t partHeight) { return bitmapHeight_ > 0 ? partHeight * height_ / bitmapHeight_ : 0; };
    int32_t y = y_;
    auto place = [&](cInterfaceArt* art, int32_t height) {
        if (art == nullptr) return;
        art->SetWidth(width_);
        art->SetHeight(height);
        art->SetX(x_);
        art->SetY(y);
        art->SetDestRect(gfx::Rect{x_, y, x_ + width_, y + height});
        y += height;
    };
    place(topArt_.get(), scaled(topArt_ != nullptr ? topArt_->GetBitmapHeight() : 0));
    if (titleArt_ != nullptr) place(titleArt_.get(), titleArt_->GetBitmapHeight());
    shownTextHeight_ = scaled(textArt_->GetBitmapHeight());
    place(textArt_.get(), shownTextHeight_);
    place(bottomArt_.get(), scaled(bottomArt_ != nullptr ? bottomArt_->GetBitmapHeight() : 0));
}

// Places the parts for the amount unfolded so far. Opening downward, the top stays at y_ and the
// bottom frame moves down; opening upward, the bottom frame stays put and the rest grows above it.
// With y_ 100, height 200, frames of 10, no title and 50 of items revealed, the bottom stands at
// 290, the items at 240 and the top at 230.
void cInterfaceMenu::PositionParts() {
    if (topArt_ == nullptr || bottomArt_ == nullptr) return;
    auto place = [this](cInterfaceArt* art, int32_t top, int32_t height) {
        if (art == nullptr) return;
        art->SetX(x_);
        art->SetY(top);
        art->SetHeight(height);
        art->SetDestRect(gfx::Rect{x_, top, x_ + width_, top + height});
    };
    // Shortens the source to the revealed height, so a half-open panel shows its first rows at
    // normal size and is not squeezed.
    auto cutSource = [](cInterfaceArt* art, int32_t shown) {
        if (art == nullptr) return;
        gfx::Rect* source = art->GetSourceRectPtr();
        source->bottom = source->top + shown;
    };
    const int32_t topHeight = topArt_->GetHeight();
    const int32_t bottomHeight = bottomArt_->GetHeight();
    if (opensUpward_ == 0) {
        int32_t y = y_;
        place(topArt_.get(), y, topHeight);
        y += topHeight;
        place(titleArt_.get(), y, shownTitleHeight_);
        y += titleArt_ != nullptr ? shownTitleHeight_ : 0;
        place(textArt_.get(), y, shownItemsHeight_);
        y += shownItemsHeight_;
        place(bottomArt_.get(), y, bottomHeight);
    } else {
        int32_t y = y_ + height_ - bottomHeight;
        place(bottomArt_.get(), y, bottomHeight);
        y -= shownItemsHeight_;
        place(textArt_.get(), y, shownItemsHeight_);
        if (titleArt_ != nullptr) {
            y -= shownTitleHeight_;
            place(titleArt_.get(), y, shownTitleHeight_);
        }
        y -= topHeight;
        place(topArt_.get(), y, topHeight);
    }
    cutSource(titleArt_.get(), shownTitleHeight_);
    cutSource(textArt_.get(), shownItemsHeight_);
}

void cInterfaceMenu::SetDestSurface(gfx::Surface* surface) {
    destSurface_ = surface;
    for (cInterfaceArt* art : {topArt_.get(), bottomArt_.get(), textArt_.get(), titleArt_.get()}) {
        if (art != nullptr) art->SetDestSurface(surface);
    }
    for (size_t i = 0; i < childIds_.size(); ++i) {
        if (cInterfaceMenu* child = Child(static_cast<int32_t>(i))) child->SetDestSurface(surface);
    }
}

// Showing restarts the slide and the unfolding; hiding puts back the input mode saved when the
// menu was shown.
void cInterfaceMenu::SetVisible(bool visible) {
    // Update asks an open child to show on every frame. Without this return the saved mode would
    // be overwritten by the interface mode and the unfolding would start over each time.
    if (visible && IsVisible()) return;
    visible_ = visible ? 1 : 0;
    for (cInterfaceArt* art : {topArt_.get(), bottomArt_.get(), textArt_.get(), titleArt_.get()}) {
        if (art != nullptr) art->SetVisible(visible);
    }
    cInputManager& input = GetInputManager();
    if (visible) {
        savedInputMode_ = input.GetInputMode();
        input.SetInputMode(INPUTMODE_INTERFACE);
    } else {
        input.SetInputMode(savedInputMode_);
    }
    shownTitleHeight_ = 0;
    shownItemsHeight_ = 0;
    // Speeds are in pixels per second: 200 pixels in a move time of 400 ms give 500, which is 8
    // pixels in a 16 ms frame. A move time of 0 means a jump, handled in UpdateSlide.
    speedX_ = moveTime_ > 0 ? (targetX_ - x_) * 1000 / moveTime_ : 0;
    speedY_ = moveTime_ > 0 ? (targetY_ - y_) * 1000 / moveTime_ : 0;
    lastMoveTime_ = ui::detail::Now();
}

// Only the item rows count, not the frame or the title, and only as far as they are unfolded. The
// right and lower edges lie outside.
bool cInterfaceMenu::IsMouseOver() const {
    const int32_t mx = ui::detail::MouseX();
    const int32_t my = ui::detail::MouseY();
    const cInterfaceArt& text = *textArt_;
    return mx >= text.GetX() && mx < text.GetX() + text.GetWidth() && my >= text.GetY() &&
           my < text.GetY() + text.GetHeight();
}

// Where an open submenu covers this panel, the mouse belongs to the submenu.
bool cInterfaceMenu::IsMouseOverOwnRows() const { return IsMouseOver() && !IsMouseOverOpenChildTree(); }

// Looked up by id on each call, so a child that the manager has deleted yields null and not a
// dangling pointer. The cast also turns away a widget of another kind.
cInterfaceMenu* cInterfaceMenu::Child(int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(childIds_.size())) return nullptr;
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return nullptr;
    return dynamic_cast<cInterfaceMenu*>(manager->GetObject(childIds_[static_cast<size_t>(n)]));
}

int32_t cInterfaceMenu::GetChildId(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(childIds_.size()) ? childIds_[static_cast<size_t>(n)] : -1;
}

bool cInterfaceMenu::HasChild(int32_t n) const { return n != -1 && n < itemCount_ && Child(n) != nullptr; }

bool cInterfaceMenu::IsChildOpen(int32_t n) const { return HasChild(n) && Child(n)->IsVisible(); }

// True when the mouse is over the child or over any visible menu below it, at whatever depth.
bool cInterfaceMenu::IsMouseOverChildTree(int32_t n) const {
    const cInterfaceMenu* child = Child(n);
    if (child == nullptr) return false;
    if (child->IsVisible() && child->IsMouseOver()) return true;
    for (int32_t i = 0; i < child->GetItemCount(); ++i) {
        if (child->IsMouseOverChildTree(i)) return true;
    }
    return false;
}

bool cInterfaceMenu::IsMouseOverOpenChildTree() const {
    for (int32_t i = 0; i < itemCount_; ++i) {
        if (IsChildOpen(i) && IsMouseOverChildTree(i)) return true;
    }
    return false;
}

// Closes the deepest menus first, the reverse of their opening, so the saved input modes are put
// back in the right order. The child then returns to this menu's x, from where it slides out next
// time.
void cInterfaceMenu::CloseChild(int32_t n) {
    if (!IsChildOpen(n)) return;
    cInterfaceMenu* child = Child(n);
    for (int32_t i = 0; i < child->GetItemCount(); ++i) child->CloseChild(i);
    child->SetVisible(false);
    child->SetX(x_);
    child->SetY(child->GetTargetY());
    // A point above the screen meets no row of a menu on it, which clears the highlight.
    child->HighlightItemAt(-1, -1);
    child->LayoutParts();
}

// Follows the highlight through the open submenus to the last one and reports that menu's code and
// row. If row 2 has an open child with row 1 highlighted, the result is the child's code and 1. A
// paged menu reports the entry's index in the full list instead of the row. If a menu on the way
// has no highlight, the result is 0 and -1.
void cInterfaceMenu::GetChoice(int32_t& code, int32_t& value) const {
    const cInterfaceMenu* menu = this;
    while (true) {
        const int32_t item = menu->highlighted_;
        if (item == -1) {
            code = 0;
            value = -1;
            return;
        }
        if (!menu->IsChildOpen(item)) {
            code = menu->choiceCode_;
            value = menu->pagingMode_ != MENU_NOT_PAGED ? menu->GetItemValue(item) : item;
            return;
        }
        menu = menu->Child(item);
    }
}

void cInterfaceMenu::RemoveFullTextBox() {
    if (fullTextBoxId_ == -1) return;
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        manager->ShowObject(fullTextBoxId_, false);
        manager->RemoveObject(fullTextBoxId_);
    }
    fullTextBoxId_ = -1;
}

// Shows the uncut text in a box at the mouse. It replaces the earlier box each time, so the box
// follows the mouse while Update keeps calling HighlightItemAt.
void cInterfaceMenu::ShowFullTextBox(int32_t item, int32_t x, int32_t y) {
    RemoveFullTextBox();
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    const std::string& text = items_[static_cast<size_t>(item)];
    const cFont* font = manager->GetFont(FULL_TEXT_FONT);
    int32_t width = 20;
    if (font != nullptr) {
        for (char c : text) width += font->GetGlyphWidth(c);
    }
    // The 20 extra pixels are the margins, 10 on each side: 30 glyphs of 8 pixels give a box of
    // 260 with a text area of 240.
    width = std::clamp(width, 100, 800);
    fullTextBoxId_ = manager->AddDialogBox(WIDGET_IDLE, nullptr, text.c_str(), x, y, width, -1, 10, 0, width - 20, -1,
                                           0, FULL_TEXT_FONT, x, y, 0, 0, 0, 800, 600, ANCHOR_BOTTOM_LEFT,
                                           FULL_TEXT_PANEL, 1, 0);
    if (auto* box = dynamic_cast<cInterfaceDialogBox*>(manager->GetObject(fullTextBoxId_))) {
        box->SetTextShadow(false);
        box->GetTextLabel().SetColour(MakeColor16(150, 150, 255));
    }
    // The factory leaves the box inactive and hidden, so it gets its surface, is activated and is
    // then shown. If no box was made the id is -1 and these calls do nothing.
    manager->SetObjectDestSurface(fullTextBoxId_, manager->GetDestSurface());
    manager->ActivateObject(fullTextBoxId_, manager->GetDrawSystem());
    manager->ShowObject(fullTextBoxId_, true);
}

// Finds the row under y; x only places the full-text box. Both row edges are included and the
// first match wins, so with rows of 16 from 100 on, y 116 still belongs to row 0. When no row is
// hit, previousHighlight_ stays as it is, which lets Update notice the change.
bool cInterfaceMenu::HighlightItemAt(int32_t x, int32_t y) {
    const int32_t rowHeight = bitmapHeight_ > 0 ? lineHeight_ * height_ / bitmapHeight_ : 0;
    const int32_t top = textArt_->GetDestRect().top;
    int32_t found = -1;
    for (int32_t i = 0; i < itemCount_; ++i) {
        const int32_t rowTop = top + i * rowHeight;
        if (y >= rowTop && y <= rowTop + rowHeight) {
            found = i;
            break;
        }
    }
    if (found == -1) {
        highlighted_ = -1;
        return true;
    }
    previousHighlight_ = highlighted_;
    highlighted_ = found;
    if (IsItemCut(found)) ShowFullTextBox(found, x, y);
    return true;
}

// True only when the menu already stood at its target, so the frame that arrives still returns
// false and unfolding starts one frame later.
bool cInterfaceMenu::UpdateSlide() {
    if (x_ == targetX_ && y_ == targetY_) return true;
    const int32_t passed = static_cast<int32_t>(ui::detail::Now() - lastMoveTime_);
    int32_t x = x_ + passed * speedX_ / 1000;
    // Stops at the target when the step reaches or passes it, from either side: from 296 a step of
    // 8 would give 304, but a target of 300 gives 300.
    if (moveTime_ <= 0 || (x_ <= targetX_ && x >= targetX_) || (x_ >= targetX_ && x <= targetX_)) x = targetX_;
    x_ = x;
    if (moveTime_ <= 0) y_ = targetY_;
    return false;
}

// Reveals the title first and the items with what is left of the step. With 18 of 20 title pixels
// shown and a step of 4, two go to the title and two to the items. True only when everything was
// already revealed before the call.
bool cInterfaceMenu::UpdateUnfold() {
    if (shownTitleHeight_ + shownItemsHeight_ == titleHeight_ + itemsHeight_) return true;
    const int32_t passed = static_cast<int32_t>(ui::detail::Now() - lastMoveTime_);
    // At least one pixel per frame, because a short frame would otherwise round down to 0 and the
    // menu would never finish opening. A move time of 400 and a frame of 16 ms give 4; a move time
    // of 0 reveals all at once.
    const int32_t step = moveTime_ > 0 ? std::max(1, 100 * passed / moveTime_) : titleHeight_ + itemsHeight_;
    const int32_t toTitle = std::clamp(titleHeight_ - shownTitleHeight_, 0, step);
    shownTitleHeight_ += toTitle;
    shownItemsHeight_ = std::min(itemsHeight_, shownItemsHeight_ + step - toTitle);
    return false;
}

// A choice of -1 tells the owner that the menu was left without choosing.
void cInterfaceMenu::PostCancel() const {
    ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, GAMEMESSAGE_MENU_CHOICE, -1);
}

// One frame of motion, then hovering, then clicks. The menu never hides itself after a choice or a
// cancel; it only posts the message, and closing is left to the receiver.
bool cInterfaceMenu::Update(float) {
    if (!IsVisible()) return false;
    const uint32_t now = ui::detail::Now();
    bool unfolded = false;
    if (UpdateSlide()) unfolded = UpdateUnfold();
    // Set only after both motion steps, since each measures its time from the previous value.
    lastMoveTime_ = now;
    PositionParts();

    if (unfolded) {
        if (IsMouseOverOwnRows()) {
            HighlightItemAt(ui::detail::MouseX(), ui::detail::MouseY());
        } else {
            // With the mouse off the rows, the row whose submenu is open stays highlighted, so the
            // path to that submenu remains marked and GetChoice can follow it.
            highlighted_ = -1;
            for (int32_t i = 0; i < itemCount_; ++i) {
                if (IsChildOpen(i)) {
                    highlighted_ = i;
                    break;
                }
            }
        }
        if (highlighted_ != previousHighlight_) {
            highlightChanged_ = 1;
            previousHighlight_ = highlighted_;
            highlightChangeTime_ = now;
        }
        // The unsigned difference stays correct when the millisecond clock wraps round to 0.
        const bool delayPassed = now - highlightChangeTime_ > CHILD_DELAY;
        if (highlighted_ == -1) {
            RemoveFullTextBox();
            // The delay lets the mouse leave the rows briefly without its submenu snapping shut.
            if (delayPassed) {
                for (int32_t i = 0; i < itemCount_; ++i) {
                    if (!IsMouseOverChildTree(i)) CloseChild(i);
                }
            }
        } else {
            if (highlightChanged_ != 0) {
                // HighlightItemAt may have just made a box for the new row; it is taken away again
                // until the delay has passed, so full texts do not flash up while the mouse sweeps
                // over the rows.
                RemoveFullTextBox();
                if (delayPassed) {
                    for (int32_t i = 0; i < itemCount_; ++i) {
                        if (i != highlighted_) CloseChild(i);
                    }
                    highlightChanged_ = 0;
                }
            }
            if (HasChild(highlighted_) && delayPassed) Child(highlighted_)->SetVisible(true);
        }
    }

    // Clicks count even while the menu is still unfolding. A choice needs both the press and the
    // release over this menu's own rows.
    const bool over = IsMouseOverOwnRows();
    if (mouseState_ == MOUSE_LEFT_PRESS && over) pressed_ = 1;
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        if (over && pressed_ != 0) {
            // Clicking an item with a submenu opens it at once, without waiting for the hover
            // delay, and posts nothing.
            if (HasChild(highlighted_)) {
                Child(highlighted_)->SetVisible(true);
                for (int32_t i = 0; i < itemCount_; ++i) {
                    if (i != highlighted_) CloseChild(i);
                }
            } else if (IsItemDisabled(highlighted_)) {
                for (int32_t i = 0; i < itemCount_; ++i) CloseChild(i);
            } else if (highlighted_ != -1) {
                int32_t code = 0;
                int32_t value = -1;
                GetChoice(code, value);
                if (ownerId_ != -1) {
                    RemoveFullTextBox();
                    // The more-entry turns the page inside the menu and is not reported to the
                    // owner.
                    if (pagingMode_ != MENU_NOT_PAGED && value == MENU_MORE_ENTRY) {
                        NextPage(itemCount_);
                    } else {
                        // For a paged menu the message also carries the number of rows on show,
                        // the more-entry included.
                        const int32_t p4 = pagingMode_ != MENU_NOT_PAGED ? itemCount_ : 0;
                        ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, code, value, p4);
                    }
                }
            }
        } else if (!over && !IsMouseOverOpenChildTree() && parent_ == nullptr) {
            PostCancel();
        }
        pressed_ = 0;
    }
    if (mouseState_ == MOUSE_RIGHT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        // A right click cancels over the menu's own rows too, but not over an open submenu.
        if (!IsMouseOverOpenChildTree() && parent_ == nullptr) PostCancel();
    }
    return true;
}

// Draws the panel, then the highlighted row from the recoloured copy, and the open submenu last so
// that it lies on top.
bool cInterfaceMenu::Draw() {
    if (topArt_ == nullptr || bottomArt_ == nullptr) return false;
    topArt_->Draw();
    if (titleArt_ != nullptr) titleArt_->Draw();
    textArt_->Draw();
    if (highlighted_ != -1 && highlightBar_ != 0 && highlightSurface_ != nullptr && destSurface_ != nullptr &&
        bitmapHeight_ > 0) {
        const int32_t h = highlighted_;
        // After a page turn in a menu with the more-entry last, a short page sits at the lower end
        // of the space: with a page size of 5 and 3 rows shown, row 0 is drawn where row 2 would
        // be.
        const int32_t row = pagesTurned_ > 0 ? pageSize_ - itemCount_ + h : h;
        // Leaves one pixel free at each side, so the bar does not cover the panel's border.
        const gfx::Rect source{1, lineHeight_ * h, bitmapWidth_ - 1, lineHeight_ * h + lineHeight_};
        gfx::Rect dest;
        dest.left = x_ + 1;
        dest.right = x_ + width_ - 1;
        dest.top = topArt_->GetHeight() + height_ * lineHeight_ * row / bitmapHeight_ + titleHeight_ + y_;
        dest.bottom = dest.top + height_ * lineHeight_ / bitmapHeight_;
        if (!ui::detail::IsRectEmpty(source) && !ui::detail::IsRectEmpty(dest)) {
            destSurface_->Blt(&dest, highlightSurface_, &source, bltFlags_, &bltFx_);
        }
    }
    bottomArt_->Draw();
    if (IsChildOpen(highlighted_)) Child(highlighted_)->Draw();
    return true;
}

// Must run before the item texts change, because it finds the pixels to erase by laying out the
// same shortened texts again.
void cInterfaceMenu::EraseItemTexts() {
    gfx::Surface* surface = textArt_->GetSourceSurface();
    if (surface == nullptr || font_ == nullptr) return;
    ui::detail::GlyphTarget glyphs(surface, font_);
    for (int32_t i = 0; i < itemCount_ && i < static_cast<int32_t>(items_.size()); ++i) {
        glyphs.EraseText(FittedText(i), TEXT_INSET, i * lineHeight_, ERASED_PIXEL, width_ - TEXT_INSET);
    }
}

// Each page holds pageSize_ - 1 entries and the more-entry. Twelve entries with a page size of 5
// give pages starting at entries 0, 4 and 8. The old texts are erased first, while they are still
// known.
void cInterfaceMenu::NextPage(int32_t count) {
    EraseItemTexts();
    ++pageNumber_;
    pageFirstEntry_ = (pageSize_ - 1) * pageNumber_;
    const int32_t remaining = entryCount_ - pageFirstEntry_;
    if (pagingMode_ == MENU_PAGED_MORE_LAST) ++pagesTurned_;
    int32_t fill = 0;
    // The short last page pushed the marker past the page size, so this turn goes back to the
    // first page at full length.
    if (pageMarker_ > pageSize_) {
        SetShownCount(pageSize_);
        pageNumber_ = 0;
        pageMarker_ = pageSize_;
        pageFirstEntry_ = 0;
        fill = pageSize_ - 1;
    } else if (remaining < pageSize_) {
        pageMarker_ += remaining;
        SetShownCount(remaining + 1);
        fill = remaining;
    } else {
        fill = count - 1;
    }
    if (pageFirstEntry_ > entryCount_) {
        pageFirstEntry_ = 0;
        pageNumber_ = 0;
    }
    // An entry outside the list leaves the row as it was. The value stored is the index in the
    // full list, which is what the owner receives.
    auto takeEntry = [this](int32_t item, int32_t entry) {
        if (entry < 0 || entry >= entryCount_) return;
        SetItemText(entries_[static_cast<size_t>(entry)].c_str(), item);
        SetItemValue(entry, item);
    };
    if (pagingMode_ == MENU_PAGED_MORE_FIRST) {
        // Row 0 keeps the more-entry from before, so the entries start at row 1.
        for (int32_t item = 1; item <= fill; ++item) takeEntry(item, pageFirstEntry_ + item - 1);
    } else if (pagingMode_ == MENU_PAGED_MORE_LAST) {
        for (int32_t item = 0; item < fill; ++item) takeEntry(item, pageFirstEntry_ + item);
        SetItemText(MoreEntryText().c_str(), itemCount_ - 1);
        SetItemValue(MENU_MORE_ENTRY, itemCount_ - 1);
        highlighted_ = 0;
    }
    RenderItems();
    // Without this the highlight bar would still show the previous page.
    RefreshHighlightSurface();
}

// Records the id under which the manager holds the child. It has no effect until AddChildMenu has
// made the slots.
void cInterfaceMenu::AttachChild(int32_t item, int32_t childId) {
    if (item >= 0 && item < static_cast<int32_t>(childIds_.size())) childIds_[static_cast<size_t>(item)] = childId;
}

// Runs once, for the first submenu. It disables the items from the given one to the end, which is
// why AddChildMenu enables its own item afterwards; items before it keep their state.
void cInterfaceMenu::PrepareChildList(int32_t item) {
    if (!childIds_.empty()) return;
    childIds_.assign(items_.size(), -1);
    for (int32_t i = std::max(item, 0); i < static_cast<int32_t>(disabledFlags_.size()); ++i) {
        disabledFlags_[static_cast<size_t>(i)] = 1;
    }
}

// A submenu can be given children before it is activated, and placing them needs its line height
// and title height now. A root menu is left unmeasured until Activate.
void cInterfaceMenu::MeasureBeforeActivation() {
    if (parent_ == nullptr || lineHeight_ != 0) return;
    MeasureItems();
    titleHeight_ = titleArt_ != nullptr ? static_cast<int32_t>(titleLines_.size()) * lineHeight_ : 0;
}

// A submenu may have no frame picture of its own yet, so the nearest ancestor with one supplies
// the sizes. The root answers for itself even if it has none.
const cInterfaceMenu& cInterfaceMenu::FrameSource() const {
    const bool own = topArt_ != nullptr && topArt_->GetBitmapHeight() > 0;
    return own || parent_ == nullptr ? *this : parent_->FrameSource();
}

// The child gets the same owner, so its choices go straight to that owner and not through this
// menu. Its pointer to the parent does not own it.
void cInterfaceMenu::SetUpChild(cInterfaceMenu& child, int32_t state, const char* const* entries,
                                int32_t entryCount, int32_t choiceCode, const char* const* titleLines,
                                int32_t titleLineCount, int32_t height) {
    child.SetTopBitmap(topArt_ != nullptr ? topArt_->GetBitmapName() : nullptr);
    child.SetBottomBitmap(bottomArt_ != nullptr ? bottomArt_->GetBitmapName() : nullptr);
    child.SetState(state);
    child.SetEntries(entries, entryCount);
    child.SetItems(entries, entryCount);
    child.SetWidth(width_);
    child.highlightBar_ = highlightBar_;
    child.SetTitle(titleLines, titleLineCount);
    child.SetHeight(height);
    child.SetFont(font_);
    child.SetMoveTime(moveTime_);
    child.parent_ = this;
    child.SetChoiceCode(choiceCode);
    child.SetOwner(ownerId_, ownerType_);
}

// The mode is set first because TakeFirstEntries numbers the rows by it. For entries A to J and
// four rows the page is more, A, B, C or A, B, C, more, so the next page starts at D in both
// modes.
void cInterfaceMenu::PageChild(cInterfaceMenu& child, int32_t mode, int32_t shown) {
    // A page shows at least one entry beside the more-entry.
    shown = std::min(child.entryCount_, std::max(shown, 2));
    child.SetPagingMode(mode);
    child.TakeFirstEntries(shown);
    child.SetPageSize(shown);
    if (mode == MENU_PAGED_MORE_FIRST) child.ShiftItemsDown(1);
    const int32_t more = mode == MENU_PAGED_MORE_FIRST ? 0 : child.itemCount_ - 1;
    child.SetItemText(MoreEntryText().c_str(), more);
    child.SetItemValue(MENU_MORE_ENTRY, more);
}

// Builds a submenu for an item and works out where it fits. The child is handed back unattached:
// its id must still be recorded with AttachChild before this menu can open it. Null for an item
// outside the list.
std::unique_ptr<cInterfaceMenu> cInterfaceMenu::AddChildMenu(int32_t item, int32_t state,
                                                             const char* const* entries, int32_t entryCount,
                                                             int32_t choiceCode, uint8_t horizontal,
                                                             const char* const* titleLines,
                                                             int32_t titleLineCount) {
    if (item < 0 || item >= static_cast<int32_t>(items_.size())) return nullptr;
    MeasureBeforeActivation();
    PrepareChildList(item);
    items_[static_cast<size_t>(item)] += ">";
    EnableItem(item);

    std::unique_ptr<cInterfaceMenu> child;
    if (horizontal != 0) {
        child = std::make_unique<CInterfaceMenuHorizontal>();
    } else {
        child = std::make_unique<cInterfaceMenu>();
    }
    const cInterfaceMenu& frame = FrameSource();
    const int32_t topHeight = frame.topArt_ != nullptr ? frame.topArt_->GetBitmapHeight() : 0;
    const int32_t bottomHeight = frame.bottomArt_ != nullptr ? frame.bottomArt_->GetBitmapHeight() : 0;
    const int32_t lh = lineHeight_;
    const int32_t height =
        topHeight + bottomHeight + (horizontal != 0 ? lh : (entryCount + titleLineCount) * lh);
    SetUpChild(*child, state, entries, entryCount, choiceCode, titleLines, titleLineCount, height);

    // Opens on the right unless that would pass the screen edge, else on the left. On a screen 800
    // wide, a menu of width 200 at x 450 would reach 850, so its child goes to 250.
    const int32_t childX = targetX_ + 2 * width_ > ui::detail::SCREEN_WIDTH ? targetX_ - width_ : targetX_ + width_;
    child->SetTargetX(childX);
    // Starts at this menu's own x, so the child slides out sideways from behind its parent.
    child->SetX(targetX_);
    gfx::Rect clip{childX, 0, childX + width_, 0};

    const int32_t rowY = targetY_ + titleHeight_ + item * lh;
    int32_t childY = rowY;
    // First case: the child fits below its row and opens downward. Horizontal menus always go this
    // way, and so does a line height of 0, which keeps the divisions further down from dividing by
    // zero.
    if (rowY + height <= SCREEN_BOTTOM || horizontal != 0 || lh <= 0) {
        clip.top = rowY;
        clip.bottom = rowY + height;
    } else if (rowY > SCREEN_MIDDLE) {
        child->SetOpensUpward(true);
        if (2 * topHeight - height + targetY_ > 0) {
            // Opens upward with its lower end near the item's row. With this menu at y 300 without
            // a title, item 5, lines of 16, a top frame of 8 and a child height of 304, the child
            // spans 108 to 412.
            childY = (item + 1) * lh - height + 2 * topHeight + targetY_ + titleHeight_;
            clip.top = childY;
            clip.bottom = childY + height;
        } else {
            // Too tall even upward, so only the rows that fit above are shown, with the more-entry
            // at the lower end. A menu at y 300 with frames of 8 and lines of 16 leaves 308 / 16 =
            // 19 rows.
            PageChild(*child, MENU_PAGED_MORE_LAST, (2 * topHeight + targetY_ - bottomHeight) / lh);
            const int32_t h = (titleLineCount + child->pageSize_) * lh;
            childY = 2 * lh - h + targetY_;
            clip.top = childY;
            clip.bottom = childY + topHeight + bottomHeight + h;
        }
    } else {
        // The row is in the upper part of the screen, so the child opens downward, shows as many
        // rows as fit above the screen bottom and has the more-entry first, next to the item.
        PageChild(*child, MENU_PAGED_MORE_FIRST, (SCREEN_BOTTOM - rowY - topHeight - bottomHeight) / lh);
        clip.top = rowY - topHeight;
        clip.bottom = SCREEN_BOTTOM;
    }
    FinishChild(*child, item, childY, clip);
    return child;
}

// Gives the child its final place and clips every part as well as the menu, because the parts are
// drawn separately.
void cInterfaceMenu::FinishChild(cInterfaceMenu& child, int32_t item, int32_t childY, const gfx::Rect& clip) {
    child.SetTargetY(childY);
    child.SetY(childY);
    child.SetClipRect(clip);
    for (cInterfaceArt* art : {child.topArt_.get(), child.textArt_.get(), child.bottomArt_.get(),
                               child.titleArt_.get()}) {
        if (art != nullptr) art->SetClipRect(clip);
    }
    child.SetDestSurface(destSurface_);
    child.SetManager(Manager());
    // An item has one submenu. An earlier one is deleted here, since once its id is overwritten
    // this menu could no longer reach or remove it; the slot stays at -1 until AttachChild fills
    // it.
    if (cInterfaceManager* manager = Manager(); manager != nullptr && HasChild(item)) {
        manager->RemoveObject(childIds_[static_cast<size_t>(item)]);
        childIds_[static_cast<size_t>(item)] = -1;
    }
}
