/*
 * Renders the text lines once into a tall bitmap held by an inner art widget and scrolls by moving
 * that bitmap behind a fixed clip rectangle. Activate measures the lines, sizes the bitmap, writes
 * the glyphs and then derives a recoloured copy from them, so lines, font and colours have to be
 * set before it. In each visible Update, queued button presses move the text first, and then a
 * left press is matched against the rows at their new place. Draw blits the whole text and lays
 * the selected row from the recoloured copy over it.
 */
#include "ui/cInterfaceScrollingBox.h"

#include <algorithm>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/detail/GlyphCopy.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t SOUND_SCROLL_UP = 2;
constexpr int32_t SOUND_SCROLL_DOWN = 3;
// White glyph pixels of another colour than the text's become this in the
// selected row.
constexpr uint16_t SELECTED_WHITE = 0x0821;

}  // namespace

// The inner art exists from construction because the setters for destination surface, visibility
// and fill colour reach into it before Activate has run.
cInterfaceScrollingBox::cInterfaceScrollingBox()
    : addressType_(ADDRESS_SCROLLING_TEXT), textArt_(std::make_unique<cInterfaceArt>()) {}

cInterfaceScrollingBox::~cInterfaceScrollingBox() {
    if (cInterfaceManager* manager = Manager()) ui::detail::RemoveWidgets(*manager, {upButtonId_, downButtonId_});
    ui::detail::ReleaseSurface(selectionSurface_);
}

// A null entry becomes an empty line, so row indexes still match the caller's array; a null array
// empties the list. The selected text is dropped because it points into the strings being cleared.
bool cInterfaceScrollingBox::SetLines(const char* const* texts, int32_t count) {
    lines_.clear();
    selectedText_ = nullptr;
    if (texts == nullptr) return true;
    for (int32_t i = 0; i < count; ++i) lines_.emplace_back(texts[i] != nullptr ? texts[i] : "");
    return true;
}

void cInterfaceScrollingBox::SetUpButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    up_.Set(bitmap, highlight, x, y);
}

void cInterfaceScrollingBox::SetDownButton(const char* bitmap, const char* highlight, int32_t x, int32_t y) {
    down_.Set(bitmap, highlight, x, y);
}

void cInterfaceScrollingBox::SetButtonSize(int32_t width, int32_t height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
}

void cInterfaceScrollingBox::SetDestSurface(gfx::Surface* surface) {
    destSurface_ = surface;
    textArt_->SetDestSurface(surface);
}

void cInterfaceScrollingBox::SetVisible(bool visible) {
    visible_ = visible ? 1 : 0;
    textArt_->SetVisible(visible);
    cInterfaceManager* manager = Manager();
    if (manager == nullptr) return;
    manager->ShowObject(upButtonId_, visible);
    manager->ShowObject(downButtonId_, visible);
}

// Carries textX_ and textY_ over to the inner art. Call it after every change of either, since the
// art keeps its own copy of the position; the clip rectangle stays where Activate put it.
void cInterfaceScrollingBox::PlaceTextArt() {
    textArt_->SetDestRect(gfx::Rect{textX_, textY_, textX_ + bitmapWidth_, textY_ + bitmapHeight_});
    textArt_->SetX(textX_);
    textArt_->SetY(textY_);
}

bool cInterfaceScrollingBox::Activate(gfx::DrawSystem* drawSystem) {
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    // The button column is left out, so a click on a scroll button placed there does not normally
    // count as a click on a row.
    destRect_ = gfx::Rect{x_, y_, x_ + width_ - buttonWidth_, y_ + height_};
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    if (cInterfaceManager* manager = Manager()) {
        ui::detail::ScrollButtonLook look;
        look.width = buttonWidth_;
        look.height = buttonHeight_;
        look.fills[0] = 16;
        look.fills[2] = 16;
        look.sound = SOUND_SCROLL_UP;
        // Both buttons receive this widget's id as the address for their presses, so the id must
        // be assigned before Activate.
        upButtonId_ = ui::detail::AddScrollButton(*manager, up_, look, id_, addressType_);
        look.sound = SOUND_SCROLL_DOWN;
        downButtonId_ = ui::detail::AddScrollButton(*manager, down_, look, id_, addressType_);
    }
    MeasureLines();
    bitmapWidth_ = width_ - buttonWidth_;
    // The bitmap is never shorter than the window. With a height of 100 and 12 rows of 15 it
    // becomes 180 high; with 3 rows it stays at 100 and there is nothing to scroll.
    bitmapHeight_ = std::max(height_, linesHeight_);
    textArt_->SetBitmapSize(bitmapWidth_, bitmapHeight_);
    textArt_->SetHeight(bitmapHeight_);
    textArt_->SetWidth(bitmapWidth_);
    textArt_->SetClipRect(gfx::Rect{x_, y_, x_ + bitmapWidth_, y_ + height_});
    textArt_->Activate(drawSystem);
    textX_ = x_;
    textY_ = y_;
    PlaceTextArt();
    RenderLines();
    CreateTextSurface(drawSystem);
    RenderLines();
    return true;
}

// The tallest glyph found in the lines sets one height for every row. Without a font, or with only
// empty lines, the row height is 0.
void cInterfaceScrollingBox::MeasureLines() {
    rowHeight_ = 0;
    widestLine_ = 0;
    if (font_ != nullptr) {
        for (const std::string& line : lines_) {
            int32_t width = 0;
            for (char c : line) {
                rowHeight_ = std::max(rowHeight_, font_->GetGlyphHeight(c));
                width += font_->GetGlyphWidth(c);
            }
            widestLine_ = std::max(widestLine_, leftMargin_ + width + 20);
        }
    }
    linesHeight_ = GetLineCount() * rowHeight_;
}

bool cInterfaceScrollingBox::RenderLines() {
    gfx::Surface* surface = textArt_->GetSourceSurface();
    if (surface == nullptr || font_ == nullptr) return false;
    ui::detail::GlyphTarget glyphs(surface, font_);
    if (!glyphs.TargetLocked()) return false;
    ui::detail::GlyphPaint paint;
    paint.ink = ui::detail::GlyphInk::Solid;
    paint.colour = textColour_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        glyphs.CopyText(lines_[i], leftMargin_, static_cast<int32_t>(i) * rowHeight_, paint);
    }
    return true;
}

// Works from the pixels already in the text surface, so RenderLines has to run first. The earlier
// copy is released here, which allows repeated calls.
bool cInterfaceScrollingBox::CreateTextSurface(gfx::DrawSystem* drawSystem) {
    ui::detail::ReleaseSurface(selectionSurface_);
    gfx::Surface* text = textArt_->GetSourceSurface();
    if (text == nullptr) return false;
    bool failed = false;
    selectionSurface_ = ui::detail::CreateSurfaceLike(drawSystem, *text, failed);
    if (selectionSurface_ == nullptr) return false;
    // The order of the tests matters. Zero pixels are skipped before any colour is compared, and
    // the text colour is tested before white, so white text takes the selected text colour and not
    // SELECTED_WHITE.
    ui::detail::MapPixels(*text, *selectionSurface_, [this](uint16_t value) -> uint32_t {
        if (value == 0) return ui::detail::KEEP_TARGET;
        if (value == textColour_) return selectedTextColour_;
        if (value == 0xFFFF) return SELECTED_WHITE;
        return value;
    });
    return true;
}

bool cInterfaceScrollingBox::Draw() {
    textArt_->Draw();
    if (selectedLine_ != -1 && IsVisible() && selectionSurface_ != nullptr && destSurface_ != nullptr) {
        const int32_t top = textY_ + rowHeight_ * selectedLine_;
        if (y_ <= top && top < y_ + height_) {
            const gfx::Rect source{0, rowHeight_ * selectedLine_, bitmapWidth_, rowHeight_ * (selectedLine_ + 1)};
            const gfx::Rect dest{textX_, top, textX_ + bitmapWidth_, top + rowHeight_};
            // SetSelection accepts any index, so a row beyond the copy's height is rejected here.
            if (!ui::detail::IsRectEmpty(source) && source.bottom <= static_cast<int32_t>(selectionSurface_->Height())) {
                destSurface_->Blt(&dest, selectionSurface_, &source, bltFlags_, &bltFx_);
            }
        }
    }
    return true;
}

bool cInterfaceScrollingBox::ContainsPoint(int32_t x, int32_t y) const {
    return x >= destRect_.left && x <= destRect_.right && y >= destRect_.top && y <= destRect_.bottom;
}

// Rows are counted from the art's current top, which includes the scroll offset. With a top of 50
// and rows of 15, y = 82 falls in row 2, which covers 80 to 94.
bool cInterfaceScrollingBox::SelectRowAt(int32_t y) {
    const int32_t top = textArt_->GetDestRect().top;
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        const int32_t rowTop = top + i * rowHeight_;
        if (y >= rowTop && y < rowTop + rowHeight_ && mouseState_ == MOUSE_LEFT_PRESS) {
            PlaySound();
            ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, messageCode_, i);
            // Using up the press keeps the next Update from posting the same selection again.
            mouseState_ = MOUSE_NONE;
            selectedLine_ = i;
            break;
        }
    }
    return true;
}

void cInterfaceScrollingBox::ProcessScrollMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, addressType_, id_) != 0) {
        if (message.code != GAMEMESSAGE_LIST_PRESSED) continue;
        // A page is one row less than the window, so a row of context remains. With y_ = 50,
        // height 100, rows of 15 and a bitmap of 180, one press down moves textY_ from 50 to -35;
        // the text then ends at 145, above the window's bottom at 150, and further presses do
        // nothing. A press up returns it to exactly 50.
        const int32_t page = height_ - rowHeight_;
        if (message.senderId == upButtonId_) {
            if (textY_ >= y_) continue;
            textY_ += page;
        } else {
            if (textY_ + bitmapHeight_ <= y_ + height_) continue;
            textY_ -= page;
        }
        PlaceTextArt();
    }
}

bool cInterfaceScrollingBox::Update(float) {
    if (!IsVisible()) return false;
    ProcessScrollMessages();
    if (mouseSelection_ != 0 && ContainsPoint(ui::detail::MouseX(), ui::detail::MouseY())) {
        SelectRowAt(ui::detail::MouseY());
    }
    // Refreshed from the index each time, so a selection made through SetSelection also gets its
    // text. The pointer stays valid only until SetLines replaces the strings.
    if (selectedLine_ >= 0 && selectedLine_ < GetLineCount()) {
        selectedText_ = lines_[static_cast<size_t>(selectedLine_)].c_str();
    }
    return true;
}
