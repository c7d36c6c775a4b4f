/*
 * Lays a menu's items out as equal columns in one row, draws them and places the vertical menus
 * that open from them. Activate measures first, because labels, hit test, highlight and child
 * placement all work from columnWidth_ or lineHeight_. AddChildMenu builds a child from those
 * measures and picks one of four placements: below, above, or cut into pages on either side.
 */
#include "ui/CInterfaceMenuHorizontal.h"

#include <algorithm>
#include <string_view>

#include "core/cInputManager.h"
#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "ui/detail/GlyphCopy.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

CInterfaceMenuHorizontal::CInterfaceMenuHorizontal() = default;

CInterfaceMenuHorizontal::~CInterfaceMenuHorizontal() = default;

bool CInterfaceMenuHorizontal::Activate(gfx::DrawSystem* drawSystem) {
    savedInputMode_ = GetInputManager().GetInputMode();
    ActivateFrame(drawSystem);
    const int32_t topWidth = topArt_->GetBitmapWidth();
    // The division truncates: a 200 pixel wide top picture with 3 items gives columns of 66 and
    // leaves 2 pixels over at the right. Without items the width is 0, which also avoids dividing
    // by zero.
    columnWidth_ = itemCount_ > 0 ? topWidth / itemCount_ : 0;
    // The first character of the first item sets the height for the whole row; an empty first item
    // gives 0.
    lineHeight_ = itemCount_ > 0 && font_ != nullptr && !items_.empty() && !items_[0].empty()
                      ? font_->GetGlyphHeight(items_[0][0])
                      : 0;
    itemsHeight_ = lineHeight_;
    textArt_->SetBitmapSize(topWidth, lineHeight_);
    // Must come before RenderColumns, since the labels are written onto the surface this fills.
    if (!FillFromTopRow(*textArt_, drawSystem)) return false;
    RenderColumns();
    CreateHighlightSurface(drawSystem);
    SetNaturalSize();
    ActivateChildren(drawSystem);
    return true;
}

bool CInterfaceMenuHorizontal::RenderColumns() {
    gfx::Surface* surface = textArt_->GetSourceSurface();
    // No surface means nothing to write on and counts as success; a surface without a font is a
    // failure.
    if (surface == nullptr || font_ == nullptr) return surface == nullptr;
    ui::detail::GlyphTarget glyphs(surface, font_);
    if (!glyphs.TargetLocked()) return false;
    for (int32_t i = 0; i < itemCount_ && i < static_cast<int32_t>(items_.size()); ++i) {
        const std::string& text = items_[static_cast<size_t>(i)];
        size_t length = 0;
        while (length < text.size() && static_cast<int32_t>(length) < labelLength_ && !IsTextSpace(text[length])) {
            ++length;
        }
        int32_t width = 0;
        for (size_t k = 0; k < length; ++k) width += font_->GetGlyphWidth(text[k]);
        ui::detail::GlyphPaint paint;
        paint.ink = ui::detail::GlyphInk::Solid;
        paint.colour = IsItemDisabled(i) ? disabledTextColour_ : itemTextColour_;
        // Centres the label in its column: with columns of 60, a label 20 wide in column 2 starts
        // at 120 + 30 - 10 = 140. A label wider than its column starts to the left of it.
        glyphs.CopyText(std::string_view(text).substr(0, length), columnWidth_ * i + columnWidth_ / 2 - width / 2, 0,
                        paint);
    }
    return true;
}

bool CInterfaceMenuHorizontal::HighlightItemAt(int32_t x, int32_t y) {
    const gfx::Rect& text = textArt_->GetDestRect();
    highlighted_ = -1;
    if (y < text.top || y >= text.top + lineHeight_) return true;
    for (int32_t i = 0; i < itemCount_; ++i) {
        const int32_t left = text.left + i * columnWidth_;
        // Both edges count, so an x on a shared border fits two columns and the break gives it to
        // the left one: with text.left 100 and columns of 60, x = 160 picks column 0.
        if (x >= left && x <= left + columnWidth_) {
            highlighted_ = i;
            break;
        }
    }
    return true;
}

bool CInterfaceMenuHorizontal::Draw() {
    if (topArt_ == nullptr || bottomArt_ == nullptr) return false;
    topArt_->Draw();
    if (titleArt_ != nullptr) titleArt_->Draw();
    textArt_->Draw();
    if (highlighted_ != -1 && highlightBar_ != 0 && highlightSurface_ != nullptr && destSurface_ != nullptr) {
        const int32_t h = highlighted_;
        // The bar is one pixel narrower than the column on each side. Column 2 of width 60 gives
        // 121 to 179 here, and the destination is also 58 wide, so the copy is not stretched.
        const gfx::Rect source{columnWidth_ * h + 1, 0, columnWidth_ * h + columnWidth_ - 1, lineHeight_};
        gfx::Rect dest;
        dest.left = x_ + columnWidth_ * h + 1;
        dest.right = dest.left + columnWidth_ - 2;
        dest.top = topArt_->GetHeight() + titleHeight_ + y_;
        dest.bottom = dest.top + lineHeight_;
        if (!ui::detail::IsRectEmpty(source) && !ui::detail::IsRectEmpty(dest)) {
            destSurface_->Blt(&dest, highlightSurface_, &source, bltFlags_, &bltFx_);
        }
    }
    bottomArt_->Draw();
    // Drawn last so that the open child lies over the bar.
    if (IsChildOpen(highlighted_)) Child(highlighted_)->Draw();
    return true;
}

std::unique_ptr<cInterfaceMenu> CInterfaceMenuHorizontal::AddChildMenu(int32_t item, int32_t state,
                                                                       const char* const* entries,
                                                                       int32_t entryCount, int32_t choiceCode,
                                                                       uint8_t, const char* const* titleLines,
                                                                       int32_t titleLineCount) {
    if (item < 0 || item >= static_cast<int32_t>(items_.size())) return nullptr;
    PrepareChildList(item);
    EnableItem(item);
    auto child = std::make_unique<cInterfaceMenu>();
    const int32_t topHeight = topArt_ != nullptr ? topArt_->GetBitmapHeight() : 0;
    const int32_t bottomHeight = bottomArt_ != nullptr ? bottomArt_->GetBitmapHeight() : 0;
    const int32_t lh = lineHeight_;
    // Title lines take rows like entries do: 5 entries and 1 title line of 16 pixels between two 8
    // pixel pictures need 6 * 16 + 16 = 112.
    const int32_t height = (entryCount + titleLineCount) * lh + topHeight + bottomHeight;
    SetUpChild(*child, state, entries, entryCount, choiceCode, titleLines, titleLineCount, height);
    child->ClearDisabledItems();
    child->SetTargetX(targetX_);
    child->SetX(targetX_);
    gfx::Rect clip{targetX_, 0, targetX_ + bitmapWidth_, 0};

    const int32_t rowY = targetY_ + titleHeight_ + shownTextHeight_;
    int32_t childY = rowY;
    const bool fitsBelow = rowY + height <= SCREEN_BOTTOM;
    // The whole child opens below. A line height of 0 or less must also end here, because the
    // paged branches divide by lh.
    if (fitsBelow || lh <= 0 || (rowY <= 255 && targetY_ + 2 * topHeight + height <= SCREEN_BOTTOM)) {
        clip.top = rowY + topHeight;
        clip.bottom = rowY + topHeight + height;
    } else if (rowY > 255) {
        child->SetOpensUpward(true);
        // With targetY_ 400, topHeight 8 and height 112 the child starts at 16 - 112 + 400 = 304.
        // A result of 0 or less would reach the top of the screen, so the child is paged instead.
        const int32_t upY = 2 * topHeight - height + targetY_;
        if (upY > 0) {
            childY = upY;
            clip.top = upY;
            clip.bottom = upY - topHeight + height;
        } else {
            PageChild(*child, MENU_PAGED_MORE_LAST, (2 * topHeight + targetY_ - 2 * bottomHeight) / lh);
            // Read after PageChild, because the position depends on the page size it leaves in the
            // child.
            const int32_t h = (titleLineCount + child->GetPageSize()) * lh;
            childY = targetY_ - h;
            clip.top = childY;
            clip.bottom = childY + topHeight + h;
        }
    } else {
        // Whole rows that fit between the bar and SCREEN_BOTTOM; the division drops a partial row.
        const int32_t shown = (SCREEN_BOTTOM - 2 * bottomHeight - targetY_ - 2 * topHeight) / lh;
        PageChild(*child, MENU_PAGED_MORE_FIRST, shown);
        clip.top = rowY + topHeight;
        clip.bottom = rowY + topHeight + bottomHeight + (titleLineCount + child->GetPageSize()) * lh;
    }
    FinishChild(*child, item, childY, clip);
    return child;
}
