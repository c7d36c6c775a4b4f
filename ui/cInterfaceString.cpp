/*
 * Turns a text into lines, paints them into an off-screen surface and puts that picture on the
 * screen. Activate runs Layout, which fills the line ends, line widths and text size; Render reads
 * those to copy the glyphs, and Activate then fits the widget's box to the result. The line ends
 * are offsets into the text, so a new text needs Activate before the next Render. Update changes
 * the colour or the destination rectangle over time, StartMove slides the source rectangle over a
 * longer text, and Draw blits or blends the surface.
 */
#include "ui/cInterfaceString.h"

#include <algorithm>
#include <string_view>

#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/detail/GlyphCopy.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;
using ui::detail::Pixel16;

namespace {

// A label rises this many pixels per second.
constexpr int32_t RISE_SPEED = 50;

}  // namespace

// A right or bottom anchor moves the box back by its whole size: bottom-right at (100, 50) with a
// 40 by 20 box gives left 60, top 30, right 100, bottom 50.
gfx::Rect PlaceByAnchor(int32_t anchor, int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t left = x;
    int32_t top = y;
    if (anchor == ANCHOR_BOTTOM_RIGHT || anchor == ANCHOR_TOP_RIGHT) left = x - width;
    if (anchor == ANCHOR_BOTTOM_RIGHT || anchor == ANCHOR_BOTTOM_LEFT) top = y - height;
    return gfx::Rect{left, top, left + width, top + height};
}

cInterfaceString::cInterfaceString() = default;

cInterfaceString::~cInterfaceString() = default;

// Null and an empty text differ: null makes Activate fail and GetText return null, while an empty
// text is laid out as one empty line.
bool cInterfaceString::SetText(const char* text) {
    hasText_ = text != nullptr;
    text_ = text != nullptr ? text : "";
    return true;
}

// Update scales these components and overwrites colour_, so a fading label takes its colour from
// here and not from SetColour.
void cInterfaceString::SetFullColour(int32_t red, int32_t green, int32_t blue) {
    red_ = red;
    green_ = green;
    blue_ = blue;
}

void cInterfaceString::EndLine(int32_t end, int32_t width) {
    lineEnds_.push_back(end);
    lineWidths_.push_back(width);
}

// Walks the text once, adding glyph widths and ending a line when the sum passes the wrap width.
// With glyphs 10 wide and a wrap of 50, "ab cdef" overflows at 'e': the first line ends at 2 with
// width 20, the second starts at 3 with "cde" already counted as 30, and ends at 7 with width 40.
void cInterfaceString::Layout() {
    lineEnds_.clear();
    lineWidths_.clear();
    lineHeight_ = 0;
    const int32_t wrap = GetWidth();
    const int32_t length = static_cast<int32_t>(text_.size());
    auto glyphWidth = [this](int32_t i) { return font_->GetGlyphWidth(text_[static_cast<size_t>(i)]); };
    auto measure = [&](int32_t from, int32_t to) {
        int32_t sum = 0;
        for (int32_t i = from; i < to; ++i) sum += glyphWidth(i);
        return sum;
    };
    auto isSpace = [this](int32_t i) { return IsTextSpace(text_[static_cast<size_t>(i)]); };

    int32_t lineStart = 0;
    int32_t width = 0;
    int32_t wordStart = -1;
    for (int32_t i = 0; i < length; ++i) {
        const char c = text_[static_cast<size_t>(i)];
        if (c == '\n') {
            EndLine(i, width);
            lineStart = i + 1;
            width = 0;
            wordStart = -1;
            continue;
        }
        if (!isSpace(i) && (i == 0 || isSpace(i - 1))) wordStart = i;
        // One height serves all lines: the tallest glyph in the text, line feeds left out.
        lineHeight_ = std::max(lineHeight_, font_->GetGlyphHeight(c));
        width += glyphWidth(i);
        if (width <= wrap) continue;
        if (wordStart > lineStart) {
            // Break before the current word, dropping the white space before it.
            int32_t end = wordStart;
            while (end > lineStart && isSpace(end - 1)) --end;
            EndLine(end, measure(lineStart, end));
            lineStart = wordStart;
            width = measure(wordStart, i + 1);
        } else if (i > lineStart) {
            // The line's first word overflows by itself (or with the
            // character after it): the word is split where it overflows; an
            // overflowing white-space character is dropped.
            EndLine(i, measure(lineStart, i));
            if (isSpace(i)) {
                lineStart = i + 1;
                width = 0;
            } else {
                // With glyphs 10 wide and a wrap of 50, "abcdefg" splits at 'f': the line ends at
                // 5, and 'f' opens the next line with width 10.
                lineStart = i;
                width = glyphWidth(i);
                wordStart = i;
            }
        } else {
            // One character wider than the line stands alone on it.
            EndLine(i + 1, width);
            lineStart = i + 1;
            width = 0;
        }
    }
    // The last line ends at the text's end; a wrap that ended exactly there
    // leaves no empty line behind (a final line feed does).
    const bool wrappedAtEnd = lineStart == length && length > 0 && text_.back() != '\n';
    if (!wrappedAtEnd || lineEnds_.empty()) EndLine(length, width);

    textWidth_ = 0;
    for (int32_t lineWidth : lineWidths_) textWidth_ = std::max(textWidth_, lineWidth);
    // Render centres lines within textWidth_, so a centred text needs a surface of the full wrap
    // width, not just that of its longest line.
    if (layoutFlags_ == LAYOUT_CENTRED) textWidth_ = wrap;
    textHeight_ = static_cast<int32_t>(lineEnds_.size()) * lineHeight_;
    if (textWidth_ > 0) textWidth_ += TEXT_SHADOW_ROOM;
    if (textHeight_ > 0) textHeight_ += TEXT_SHADOW_ROOM;
}

bool cInterfaceString::Activate(gfx::DrawSystem* drawSystem) {
    if (!hasText_ || font_ == nullptr) return false;
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    Layout();
    // Pixel value 0 is the transparent key, and the blend in Draw skips it too. The default shadow
    // colour is 1, which keeps a black-looking shadow visible.
    const gfx::ColorKey black{0, 0};
    bool failed = false;
    sourceSurface_ = ui::detail::CreateOffscreenSurface(drawSystem, textWidth_, textHeight_, gfx::PixelLayout::Rgb565,
                                                        &black, failed);
    if (failed) return false;
    // A null surface without the failure flag is accepted: nothing is rendered, but the label is
    // still placed.
    if (sourceSurface_ != nullptr && !Render()) return false;

    width_ = std::min(width_, textWidth_);
    if (lineHeight_ > 0) {
        // The box is cut to whole lines, and a taller text moves up by half the excess. Height 20
        // with 16-pixel lines rounds to 16; two lines need 34, so y_ goes up by 9.
        const int32_t rounded = height_ - height_ % lineHeight_;
        if (rounded < textHeight_) y_ -= (textHeight_ - rounded) / 2;
    }
    height_ = textHeight_;
    destRect_ = PlaceByAnchor(anchor_, x_, y_, width_, height_);
    sourceRect_ = gfx::Rect{0, 0, width_, textHeight_};
    // Activation makes the label opaque again, so SetTranslucency has to come after it.
    translucency_ = -1;
    lastMoveTime_ = ui::detail::Now();
    return true;
}

bool cInterfaceString::Render() {
    if (sourceSurface_ == nullptr || font_ == nullptr) return false;
    ui::detail::GlyphTarget glyphs(sourceSurface_, font_);
    if (!glyphs.Ready()) return false;
    ui::detail::GlyphPaint paint;
    paint.colour = colour_;
    paint.shadow = shadow_ != 0;
    paint.shadowColour = shadowColour_;
    const int32_t length = static_cast<int32_t>(text_.size());
    int32_t start = 0;
    for (size_t line = 0; line < lineEnds_.size(); ++line) {
        // White space after a line is skipped; the first line keeps its
        // leading spaces, which the layout counted.
        while (line > 0 && start < length && IsTextSpace(text_[static_cast<size_t>(start)])) ++start;
        const int32_t x = layoutFlags_ == LAYOUT_CENTRED ? (textWidth_ - lineWidths_[line]) / 2 : 0;
        if (start < lineEnds_[line]) {
            glyphs.CopyText(std::string_view(text_).substr(static_cast<size_t>(start),
                                                            static_cast<size_t>(lineEnds_[line] - start)),
                            x, static_cast<int32_t>(line) * lineHeight_, paint);
        }
        start = std::max(start, lineEnds_[line]);
    }
    return true;
}

// Scrolling takes two steps: a scroll state only computes scrollOffset_, and the idle state then
// moves the source window there. With a text 100 high in a box of 40, SCROLL_TO_END gives 60 and
// idle shows rows 60 to 100. The offset is not clamped here; its range is up to the owner.
void cInterfaceString::StartMove() {
    switch (state_) {
        case SCROLL_TO_TOP:
            scrollOffset_ = 0;
            break;
        case SCROLL_TO_END:
            scrollOffset_ = textHeight_ - GetHeight();
            break;
        case SCROLL_LINE_UP:
            scrollOffset_ = sourceRect_.top - lineHeight_;
            break;
        case SCROLL_LINE_DOWN:
            scrollOffset_ = sourceRect_.top + lineHeight_;
            break;
        case WIDGET_IDLE:
            sourceRect_.top = scrollOffset_;
            sourceRect_.bottom = GetHeight() + scrollOffset_;
            break;
        default:
            break;
    }
    previousState_ = state_;
}

bool cInterfaceString::Update(float elapsed) {
    if (!IsVisible()) return false;
    cInterfaceObject::Update(elapsed);
    if (fade_ != 0) {
        // Full colour until lifeStart_, then a straight fall to 0 over lifeSpan_. With start 2,
        // span 4 and age 3 the factor is 0.75, so a red of 200 becomes 150.
        float f = 1.0f;
        if (age_ >= lifeStart_ && lifeSpan_ > 0.0f) f = std::max(0.0f, 1.0f - (age_ - lifeStart_) / lifeSpan_);
        colour_ = MakeColor16(static_cast<int32_t>(static_cast<float>(red_) * f),
                              static_cast<int32_t>(static_cast<float>(green_) * f),
                              static_cast<int32_t>(static_cast<float>(blue_) * f));
        Render();
    }
    if (rise_ != 0) {
        const uint32_t now = ui::detail::Now();
        // The unsigned difference stays right when the millisecond counter wraps. 40 ms move the
        // label up by 2 pixels.
        const int32_t passed = static_cast<int32_t>(now - lastMoveTime_);
        lastMoveTime_ = now;
        const int32_t step = passed * RISE_SPEED / 1000;
        destRect_.top -= step;
        destRect_.bottom -= step;
    }
    return true;
}

bool cInterfaceString::Draw() {
    if (translucency_ < 0) return cInterfaceObject::Draw();
    if (!IsVisible() || sourceSurface_ == nullptr) return false;
    gfx::Surface* screen = ui::detail::DisplayBackBuffer();
    if (screen == nullptr) screen = destSurface_;
    gfx::LockedRect target;
    if (!ui::detail::LockWhole(screen, target)) return false;
    gfx::LockedRect text;
    if (!ui::detail::LockWhole(sourceSurface_, text)) {
        screen->Unlock();
        return false;
    }
    // Surfaces that are not both 16-bit are left undrawn, yet the locks are still released below
    // and the result is true.
    if (ui::detail::Is16Bit(target) && ui::detail::Is16Bit(text)) {
        const int32_t weight = std::min(translucency_, 255);
        const int32_t right = std::min({x_ + width_, ui::detail::SCREEN_WIDTH, static_cast<int32_t>(target.width)});
        const int32_t bottom =
            std::min({y_ + height_, ui::detail::SCREEN_HEIGHT, static_cast<int32_t>(target.height)});
        // Mixes one colour channel and cuts off the fraction: at weight 128, 63 over 0 gives 31.
        // Weight 0 keeps the background and 255 replaces it.
        auto blend = [weight](int32_t over, int32_t under, int32_t limit) {
            const float a = static_cast<float>(weight) / 255.0f;
            const int32_t value =
                static_cast<int32_t>(static_cast<float>(over) * a + static_cast<float>(under) * (1.0f - a));
            return std::min(value, limit);
        };
        // Starting at 0 for a negative y_ skips the text rows above the screen: with y_ at -5 the
        // first row read is 5. Columns work the same way.
        for (int32_t sy = std::max(y_, 0); sy < bottom; ++sy) {
            const int32_t ty = sy - y_;
            if (ty >= static_cast<int32_t>(text.height)) break;
            for (int32_t sx = std::max(x_, 0); sx < right; ++sx) {
                const int32_t tx = sx - x_;
                if (tx >= static_cast<int32_t>(text.width)) break;
                const uint16_t over = Pixel16(text, tx, ty);
                if (over == 0) continue;
                uint16_t& under = Pixel16(target, sx, sy);
                const int32_t red = blend(over >> 11, under >> 11, 31);
                const int32_t green = blend((over >> 5) & 63, (under >> 5) & 63, 63);
                const int32_t blue = blend(over & 31, under & 31, 31);
                under = static_cast<uint16_t>(red << 11 | green << 5 | blue);
            }
        }
    }
    sourceSurface_->Unlock();
    screen->Unlock();
    return true;
}
