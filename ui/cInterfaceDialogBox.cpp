/*
 * Shows a text on a see-through panel that can slide to a target place and answer clicks. Two
 * labels hold the same text at the same spot, one for the plain look and one for the highlight,
 * and DrawLook draws one of them over the panel. Activate measures the text, then sizes and places
 * the box. After that Update moves box and labels together and turns a press and release into a
 * click, while Draw picks the look from the mouse position or the flashing state.
 */
#include "ui/cInterfaceDialogBox.h"

#include "ui/cInterfaceManager.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/TranslucentDrawing.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

constexpr int32_t DEFAULT_TEXT_SIZE = 400;
// Text colour of the highlight look (near black).
constexpr uint16_t HIGHLIGHT_TEXT_COLOUR = 1;
// Bottom and right edges a box is kept inside.
constexpr int32_t SCREEN_BOTTOM_LIMIT = 590;
constexpr int32_t SCREEN_RIGHT_LIMIT = 790;

}  // namespace

// With messageCode_ at 0 Update ignores the mouse, and with manager_ null SetText stores the text
// without activating the labels.
cInterfaceDialogBox::cInterfaceDialogBox() {
    messageCode_ = 0;
    manager_ = nullptr;
}

cInterfaceDialogBox::~cInterfaceDialogBox() = default;

void cInterfaceDialogBox::SetClipRect(gfx::Rect rect) {
    clipRect_ = rect;
    textLabel_.SetClipRect(rect);
    highlightLabel_.SetClipRect(rect);
}

// Each label keeps its distance from the box's target. With targetX_ 100 and a label target of
// 108, moving the box to 130 puts the label at 108 + 30 = 138.
void cInterfaceDialogBox::SetX(int32_t value) {
    x_ = value;
    textLabel_.SetX(textLabel_.GetTargetX() + (value - targetX_));
    highlightLabel_.SetX(highlightLabel_.GetTargetX() + (value - targetX_));
}

void cInterfaceDialogBox::SetY(int32_t value) {
    y_ = value;
    textLabel_.SetY(textLabel_.GetTargetY() + (value - targetY_));
    highlightLabel_.SetY(highlightLabel_.GetTargetY() + (value - targetY_));
}

void cInterfaceDialogBox::SetVisible(bool visible) {
    visible_ = visible ? 1 : 0;
    textLabel_.SetVisible(visible);
    highlightLabel_.SetVisible(visible);
}

int32_t cInterfaceDialogBox::SetMouseState(int32_t event) {
    if (IsClickable()) return ClickableSetMouseState(event);
    return cInterfaceObject::SetMouseState(event);
}

void cInterfaceDialogBox::SetFont(cFont* font) {
    textLabel_.SetFont(font);
    highlightLabel_.SetFont(font);
}

void cInterfaceDialogBox::SetTextWidth(int32_t width) {
    textWidth_ = width == -1 ? DEFAULT_TEXT_SIZE : width;
    textLabel_.SetWidth(textWidth_);
    highlightLabel_.SetWidth(textWidth_);
}

void cInterfaceDialogBox::SetTextHeight(int32_t height) {
    textHeight_ = height == -1 ? DEFAULT_TEXT_SIZE : height;
    textLabel_.SetHeight(textHeight_);
    highlightLabel_.SetHeight(textHeight_);
}

// Worked out from targetX_ as it is now, so set the box's target first. SetX later relies on the
// label targets stored here.
void cInterfaceDialogBox::SetTextOffsetX(int32_t dx) {
    textOffsetX_ = dx;
    textLabel_.SetTargetX(targetX_ + dx);
    highlightLabel_.SetTargetX(targetX_ + dx);
}

void cInterfaceDialogBox::SetTextOffsetY(int32_t dy) {
    textOffsetY_ = dy;
    textLabel_.SetTargetY(targetY_ + dy);
    highlightLabel_.SetTargetY(targetY_ + dy);
}

void cInterfaceDialogBox::SetTextFlags(int32_t flags) {
    textLabel_.SetLayoutFlags(flags);
    highlightLabel_.SetLayoutFlags(flags);
}

// If the first label fails to activate, the loop ends there and the highlight label keeps its old
// text.
bool cInterfaceDialogBox::SetText(const char* text) {
    cInterfaceManager* manager = manager_;
    for (cInterfaceString* label : {&textLabel_, &highlightLabel_}) {
        label->SetText(text);
        label->SetWidth(textWidth_);
        label->SetHeight(textHeight_);
        label->SetX(x_ + textOffsetX_);
        label->SetY(y_ + textOffsetY_);
        if (manager != nullptr && !label->Activate(manager->GetDrawSystem())) return false;
    }
    return true;
}

void cInterfaceDialogBox::PlaceLabels() {
    for (cInterfaceString* label : {&textLabel_, &highlightLabel_}) {
        const int32_t lx = x_ + textOffsetX_;
        const int32_t ly = y_ + textOffsetY_;
        label->SetX(lx);
        label->SetY(ly);
        label->SetDestRect(gfx::Rect{lx, ly, lx + textWidth_, ly + textHeight_});
    }
}

// The labels are activated first because their measured size decides the size of the box, and that
// in turn decides its place.
bool cInterfaceDialogBox::Activate(gfx::DrawSystem* drawSystem) {
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    const bool clickable = IsClickable();
    textLabel_.SetAnchor(anchor_);
    textLabel_.SetDestSurface(destSurface_);
    textLabel_.SetShadow(textShadow_ != 0 && !clickable);
    textLabel_.Activate(drawSystem);
    highlightLabel_.SetColour(HIGHLIGHT_TEXT_COLOUR);
    highlightLabel_.SetAnchor(anchor_);
    highlightLabel_.SetDestSurface(destSurface_);
    if (clickable) highlightLabel_.SetShadow(false);
    highlightLabel_.Activate(drawSystem);
    textWidth_ = textLabel_.GetWidth();
    textHeight_ = textLabel_.GetHeight();

    // A size of -1 means "as large as the text needs": a text 30 high with an offset of 5 gives 30
    // + 2 * 5 = 40.
    if (height_ == -1) height_ = textHeight_ + 2 * textOffsetY_;
    if (width_ == -1) width_ = textWidth_ + 2 * textOffsetX_;
    // Trims a box larger than its text: a width of 300 around a text of 120 with an offset of 10
    // becomes 140. A box narrower than the text keeps its width.
    if (fitToText_ != 0) {
        if (height_ > textHeight_) height_ = textHeight_ + 2 * textOffsetY_;
        if (width_ > textWidth_) width_ = textWidth_ + 2 * textOffsetX_;
    }
    const gfx::Rect placed = PlaceByAnchor(anchor_, x_, y_, width_, height_);
    int32_t left = placed.left;
    int32_t top = placed.top;
    // A negative top moves to the margin, while a top of 5 stays. The bottom limit is applied last
    // and wins: a box 100 high at 550 goes up to 490, and one higher than 590 ends with a negative
    // top. Left and right work the same way.
    if (top < 0) top = SCREEN_MARGIN;
    if (top + height_ > SCREEN_BOTTOM_LIMIT) top = SCREEN_BOTTOM_LIMIT - height_;
    if (left < 0) left = SCREEN_MARGIN;
    if (left + width_ > SCREEN_RIGHT_LIMIT) left = SCREEN_RIGHT_LIMIT - width_;
    destRect_ = gfx::Rect{left, top, left + width_, top + height_};
    // x_ and y_ came in as the anchor point and now hold the top left corner. Another Activate
    // starts from that corner unless they are set again.
    x_ = left;
    y_ = top;
    PlaceLabels();
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    // Inverts all four bytes, then forces the top alpha bit so the highlight is at least half
    // opaque: 0xC0204060 becomes 0xBFDFBF9F. A later SetPanelColour does not reach this value
    // until the next Activate.
    highlightPanelColour_ = ~panelColour_ | 0x80000000u;
    return true;
}

void cInterfaceDialogBox::DrawLook(bool highlight) {
    const gfx::Rect panel = ui::detail::IntersectRects(destRect_, clipRect_);
    ui::detail::DrawTranslucentRect(panel, highlight ? highlightPanelColour_ : panelColour_);
    if (highlight) {
        highlightLabel_.Draw();
    } else {
        textLabel_.Draw();
    }
    // Remembered because the flashing in Draw shows the opposite of the look drawn last.
    showingHighlight_ = highlight ? 1 : 0;
}

bool cInterfaceDialogBox::Draw() {
    if (!IsVisible()) return false;
    if (!IsClickable()) {
        DrawLook(false);
        return true;
    }
    if (flashing_ == 0) {
        const int32_t mx = ui::detail::MouseX();
        const int32_t my = ui::detail::MouseY();
        DrawLook(mx >= x_ && mx <= x_ + width_ && my >= y_ && my <= y_ + height_);
    } else {
        // The look flips at each Draw, so the flashing is as fast as the drawing.
        DrawLook(showingHighlight_ == 0);
    }
    return true;
}

bool cInterfaceDialogBox::Update(float elapsed) {
    const bool clickable = IsClickable();
    if (clickable) ResetClicks();
    if (AgeAndExpire(elapsed)) return true;
    if (!IsVisible()) return false;
    if (state_ != previousState_) StartMove();
    if (state_ == WIDGET_MOVING || state_ == WIDGET_MOVING_TOO) {
        const uint32_t now = ui::detail::Now();
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it is
        // 32.
        if (static_cast<int32_t>(now - moveStartTime_) >= moveTime_) {
            // Lands exactly on the target, removing what the whole-number steps below have rounded
            // off.
            x_ = targetX_;
            y_ = targetY_;
            state_ = WIDGET_IDLE;
        } else {
            const int32_t passed = static_cast<int32_t>(now - lastMoveTime_);
            // The speed is in pixels per 1000 clock units: 16 units at speed 200 give 3200 / 1000
            // = 3 pixels.
            x_ += passed * speedX_ / 1000;
            y_ += passed * speedY_ / 1000;
            lastMoveTime_ = now;
        }
        // Draw takes the panel from destRect_, so it has to be rebuilt after each step, and the
        // labels with it.
        destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
        PlaceLabels();
    }
    textLabel_.Update(elapsed);
    highlightLabel_.Update(elapsed);
    if (messageCode_ != 0) {
        const bool over = IsMouseOver();
        if (over && mouseState_ == MOUSE_LEFT_PRESS) pressed_ = 1;
        if (mouseState_ == MOUSE_LEFT_RELEASE) {
            mouseState_ = MOUSE_NONE;
            if (over && pressed_ != 0) {
                bool post = true;
                if (!clickable) {
                    cInterfaceManager* manager = Manager();
                    // A box that is not in clickable mode gives way to other widgets: it posts
                    // only if the last pressed id is its own or -1 and no popup menu is open.
                    // Without a manager the id counts as -1.
                    const int32_t lastPressed = manager != nullptr ? manager->GetLastPressedId() : -1;
                    post = (lastPressed == -1 || lastPressed == id_) && !ui::detail::IsGamePopupMenuOpen();
                }
                if (post) {
                    PostClick();
                    if (clickable) flashing_ = 1;
                }
            }
            // Dropped on any release, so a press that was dragged off the box cannot complete a
            // click later.
            pressed_ = 0;
        }
    }
    return true;
}
