/*
 * Shows an editable text inside a text area, wrapped at spaces or, in single-line mode, with its
 * end kept in view, and draws a pulsing caret after it. The wrapping happens in Draw through
 * LayOut, which records where lines break and at which character the area was full. SetText reads
 * that record to trim a text that no longer fits, so its answer depends on the last Draw. Activate
 * empties the box and resets its modes, so text, focus and single-line mode have to be set after
 * it.
 */
#include "ui/cInterfaceEditBox.h"

#include <algorithm>

#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/cInterfaceString.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/TranslucentDrawing.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t CARET_WIDTH = 2;
// The caret's opacity changes by half its elapsed milliseconds.
constexpr float CARET_RATE = 0.5f;
// The right end of a single-line text stands this far inside the area.
constexpr int32_t SINGLE_LINE_INSET = 2;

}  // namespace

// -1 marks an unused entry, since 0 is a valid character index.
cInterfaceEditBox::cInterfaceEditBox() { lineBreaks_.fill(-1); }

cInterfaceEditBox::~cInterfaceEditBox() { visible_ = 0; }

// False tells the caller that the text was cut or that the area is full. Null changes nothing and
// counts as success.
bool cInterfaceEditBox::SetText(const char* text) {
    if (text == nullptr) return true;
    std::string kept(text);
    bool whole = true;
    // With maxLength_ 5, "abcdefg" is kept as "abcde". A limit of 0 or less means no limit.
    if (maxLength_ > 0 && static_cast<int32_t>(kept.size()) > maxLength_) {
        kept.resize(static_cast<size_t>(maxLength_));
        whole = false;
    }
    // cutOffIndex_ is the first character that found no room in the last layout. At 12, a text of
    // 15 characters is cut to 12. A shorter one is kept whole but still answers false until LayOut
    // clears the mark.
    if (cutOffIndex_ != -1 && static_cast<int32_t>(kept.size()) > cutOffIndex_) {
        kept.resize(static_cast<size_t>(cutOffIndex_));
        whole = false;
    } else if (cutOffIndex_ != -1) {
        whole = false;
    }
    text_ = std::move(kept);
    hasText_ = true;
    return whole;
}

bool cInterfaceEditBox::Activate(gfx::DrawSystem* drawSystem) {
    hasText_ = false;
    text_.clear();
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    lastDrawTime_ = ui::detail::Now();
    lineBreaks_.fill(-1);
    cutOffIndex_ = -1;
    if (hasBitmap_) cInterfaceArt::Activate(drawSystem);
    caretAlpha_ = 0;
    caretFading_ = 0;
    focus_ = 0;
    singleLine_ = 0;
    return true;
}

// A character missing from the font takes the space's rectangle. The result is null without a font
// or if the space is missing too; the width then counts as 0.
const gfx::Rect* cInterfaceEditBox::GlyphOf(char c) const {
    if (font_ == nullptr) return nullptr;
    const gfx::Rect* glyph = font_->GetCharRect(c);
    return glyph != nullptr ? glyph : font_->GetCharRect(' ');
}

int32_t cInterfaceEditBox::GlyphWidth(char c) const {
    const gfx::Rect* glyph = GlyphOf(c);
    return glyph != nullptr ? glyph->Width() : 0;
}

// Moves a pen over the text and stores one placement per character to draw. lineBreaks_ and
// cutOffIndex_ survive from the previous call, so earlier breaks are checked again rather than
// found afresh.
void cInterfaceEditBox::LayOut() {
    placements_.clear();
    const int32_t length = static_cast<int32_t>(text_.size());
    int32_t penX = 0;
    int32_t penY = 0;
    int32_t lastSpace = -1;
    size_t current = 0;
    // The text has become shorter than the point where it was cut, so the whole of it is tried
    // again.
    if (length < cutOffIndex_) cutOffIndex_ = -1;
    int32_t i = 0;
    while (i < length && (cutOffIndex_ == -1 || i < cutOffIndex_)) {
        const char c = Shown(i);
        if (IsTextSpace(c)) lastSpace = i;
        const gfx::Rect* glyph = GlyphOf(c);
        const int32_t w = glyph != nullptr ? glyph->Width() : 0;
        const int32_t h = glyph != nullptr ? glyph->Height() : 0;
        // An earlier break at this space holds only while the rest of the text would overflow the
        // line: with the pen at 70, a rest of 40 and an area of 100 it stays, and the space itself
        // is not placed. Once the rest fits, the break is removed.
        if (current < lineBreaks_.size() && i == lineBreaks_[current]) {
            int32_t rest = 0;
            for (int32_t j = i; j < length; ++j) rest += GlyphWidth(Shown(j));
            if (penX + rest > textAreaWidth_) {
                penY += h;
                penX = 0;
                ++current;
                ++i;
                continue;
            }
            lineBreaks_[current] = -1;
        }
        // A glyph wider than the whole area at the start of a line is placed
        // there, overflowing, so that the pass always ends.
        if (penX + w > textAreaWidth_ && penX > 0) {
            penY += h;
            // No room for another line: with glyphs 16 high in an area of 40, a third line would
            // end at 48. The pen goes back to the full line so that the caret stays there.
            if (penY + h > textAreaHeight_) {
                penY -= h;
                cutOffIndex_ = i;
                break;
            }
            penX = 0;
            cutOffIndex_ = -1;
            // In "hello world" with the overflow at index 8, the placements of 6 and 7 are
            // removed, the break is stored as 5 and the pass resumes at 6. Without a space to
            // return to, the word is split at the current character.
            if (lastSpace != -1) {
                // The word after the space starts the new line.
                std::erase_if(placements_, [lastSpace](const Placement& p) { return p.index > lastSpace; });
                if (current < lineBreaks_.size()) lineBreaks_[current++] = lastSpace;
                i = lastSpace + 1;
                lastSpace = -1;
            }
            continue;
        }
        placements_.push_back(Placement{i, penX, penY});
        penX += w;
        ++i;
    }
    caretX_ = penX;
    caretY_ = penY;
    // Breaks past the end belong to text that has since been removed.
    for (int32_t& lineBreak : lineBreaks_) {
        if (lineBreak >= length) lineBreak = -1;
    }
}

void cInterfaceEditBox::DrawGlyph(char c, int32_t penX, int32_t penY) {
    const gfx::Rect* glyph = GlyphOf(c);
    // font_ needs no test of its own: GlyphOf gives null without a font.
    if (glyph == nullptr || destSurface_ == nullptr || font_->GetSurface() == nullptr) return;
    destSurface_->BltFast(x_ + textOffsetX_ + penX, y_ + textOffsetY_ + penY, font_->GetSurface(), glyph,
                          gfx::BLTFAST_SOURCE_KEY | gfx::BLTFAST_WAIT);
}

bool cInterfaceEditBox::Draw() {
    if (hasBitmap_) cInterfaceObject::Draw();
    if (!hasText_ || !IsVisible()) return true;
    const int32_t length = static_cast<int32_t>(text_.size());
    int32_t total = 0;
    for (int32_t i = 0; i < length; ++i) total += GlyphWidth(Shown(i));
    if (singleLine_ != 0 && total > textAreaWidth_) {
        // Draws from the last character leftwards so that the newest text stays visible. In an
        // area of 100 the text ends at 98, and the loop stops after the glyph that reaches or
        // crosses the left edge. LayOut is not run here, so no cut is recorded.
        int32_t penX = textAreaWidth_ - SINGLE_LINE_INSET;
        for (int32_t i = length - 1; i >= 0; --i) {
            penX -= GlyphWidth(Shown(i));
            DrawGlyph(Shown(i), penX, 0);
            if (penX <= 0) break;
        }
        caretX_ = textAreaWidth_ - SINGLE_LINE_INSET;
        caretY_ = 0;
    } else {
        LayOut();
        for (const Placement& p : placements_) DrawGlyph(Shown(p.index), p.x, p.y);
    }
    if (focus_ != 0) DrawCaret();
    return true;
}

// Also advances the pulse, so the caret only changes while it is being drawn.
void cInterfaceEditBox::DrawCaret() {
    const int32_t height = font_ != nullptr ? font_->GetGlyphHeight('A') : 0;
    const int32_t left = x_ + textOffsetX_ + caretX_;
    const int32_t top = y_ + textOffsetY_ + caretY_;
    const uint32_t colour = static_cast<uint32_t>(caretAlpha_) << 24 | 0x00FFFFFFu;
    ui::detail::DrawTranslucentRect(gfx::Rect{left, top, left + CARET_WIDTH, top + height}, colour);
    const uint32_t now = ui::detail::Now();
    const float elapsed = static_cast<float>(now - lastDrawTime_);
    lastDrawTime_ = now;
    if (caretFading_ != 0) {
        // 16 milliseconds change the opacity by 8, so a full fade takes about half a second. The
        // limits at 0 and 255 turn the pulse round and keep the value inside the alpha byte, even
        // after a long gap between draws.
        caretAlpha_ += static_cast<int32_t>(elapsed * -CARET_RATE);
        if (caretAlpha_ <= 0) {
            caretAlpha_ = 0;
            caretFading_ = 0;
        }
    } else {
        caretAlpha_ += static_cast<int32_t>(elapsed * CARET_RATE);
        if (caretAlpha_ >= 255) {
            caretAlpha_ = 255;
            caretFading_ = 1;
        }
    }
}

// Needs both press and release over the box. The focus is taken whether or not a message is
// posted.
bool cInterfaceEditBox::Update(float) {
    if (!IsVisible()) return false;
    const bool over = IsMouseOver();
    if (over && mouseState_ == MOUSE_LEFT_PRESS) pressed_ = 1;
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        if (over && pressed_ != 0) {
            // A box that nobody listens to (no message code) posts nothing.
            if (GetMessageCode() != 0) PostClick();
            focus_ = 1;
        }
        pressed_ = 0;
    }
    return true;
}
