/*
 * Runs three text labels as one button. The text, font and size setters pass their values on to
 * all three, Activate lays them out and derives the button's size and hit rectangle, and Update
 * reads the mouse state, posts clicks and picks the label to show. Which label shows is held in
 * the labels' own visibility flags, while selected_ carries the lasting state of a toggle or
 * selection. Text, font and colours have to be set before Activate to take effect.
 */
#include "ui/cInterfaceTextButton.h"

#include "ui/cInterfaceButton.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

cInterfaceTextButton::cInterfaceTextButton() { messageCode_ = 0; }

cInterfaceTextButton::~cInterfaceTextButton() = default;

bool cInterfaceTextButton::SetText(const char* text) {
    for (cInterfaceString& label : labels_) label.SetText(text);
    return true;
}

void cInterfaceTextButton::SetFont(cFont* font) {
    for (cInterfaceString& label : labels_) label.SetFont(font);
}

// The label's target is worked out from the button's target at this moment, so the button's own
// target has to be set first.
void cInterfaceTextButton::SetTextOffsetX(int32_t dx) {
    textOffsetX_ = dx;
    for (cInterfaceString& label : labels_) label.SetTargetX(targetX_ + dx);
}

void cInterfaceTextButton::SetTextOffsetY(int32_t dy) {
    textOffsetY_ = dy;
    for (cInterfaceString& label : labels_) label.SetTargetY(targetY_ + dy);
}

// With SIZE_TO_TEXT the labels get a wide box to lay out in, while width_ keeps -1 as the mark
// Activate looks for. Activate overwrites that mark, so sizing to a later text needs this call
// again.
void cInterfaceTextButton::SetWidth(int32_t value) {
    width_ = value;
    for (cInterfaceString& label : labels_) label.SetWidth(value == SIZE_TO_TEXT ? TEXT_LAYOUT_WIDTH : value);
}

void cInterfaceTextButton::SetHeight(int32_t value) {
    height_ = value;
    for (cInterfaceString& label : labels_) label.SetHeight(value == SIZE_TO_TEXT ? TEXT_LAYOUT_WIDTH : value);
}

void cInterfaceTextButton::SetClipRect(gfx::Rect rect) {
    clipRect_ = rect;
    for (cInterfaceString& label : labels_) label.SetClipRect(rect);
}

// Moves each label by the button's distance from its target, which keeps the label's offset:
// button target 100, label target 105 and a new x of 90 put the label at 95.
void cInterfaceTextButton::SetX(int32_t value) {
    x_ = value;
    for (cInterfaceString& label : labels_) label.SetX(label.GetTargetX() + (value - targetX_));
}

void cInterfaceTextButton::SetY(int32_t value) {
    y_ = value;
    for (cInterfaceString& label : labels_) label.SetY(label.GetTargetY() + (value - targetY_));
}

// Showing brings back the normal label without touching selected_. A toggle picks its label again
// in the next Update; a BUTTON_SELECT button stays normal until ShowHighlighted.
void cInterfaceTextButton::SetVisible(bool visible) {
    visible_ = visible ? 1 : 0;
    labels_[0].SetVisible(visible);
    labels_[1].SetVisible(false);
    labels_[2].SetVisible(!visible);
}

// Update never changes selected_ or the labels of a BUTTON_SELECT button, so its owner switches
// them with this method and ShowHighlighted.
void cInterfaceTextButton::ShowNormal() {
    selected_ = 0;
    labels_[0].SetVisible(true);
    labels_[1].SetVisible(false);
    labels_[2].SetVisible(false);
}

void cInterfaceTextButton::ShowHighlighted() {
    selected_ = 1;
    labels_[0].SetVisible(false);
    labels_[1].SetVisible(true);
    labels_[2].SetVisible(false);
}

void cInterfaceTextButton::SetStateColour(int32_t state, uint32_t colour) {
    if (state >= 0 && state < 3) stateColours_[static_cast<size_t>(state)] = colour;
}

// A state outside 0 to 2 reads as 0, and SetStateColour ignores it.
uint32_t cInterfaceTextButton::GetStateColour(int32_t state) const {
    return state >= 0 && state < 3 ? stateColours_[static_cast<size_t>(state)] : 0;
}

bool cInterfaceTextButton::ContainsPoint(int32_t x, int32_t y) const {
    return x >= destRect_.left && x < destRect_.right && y >= destRect_.top && y < destRect_.bottom;
}

bool cInterfaceTextButton::Activate(gfx::DrawSystem* drawSystem) {
    if (sourceSurface_ != nullptr && !ui::detail::ReleaseSurface(sourceSurface_)) return false;
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i].SetColour(colours_[i]);
        labels_[i].SetDestSurface(destSurface_);
        labels_[i].Activate(drawSystem);
    }
    // The normal label stands for all three, as SetText and SetFont give them the same content. A
    // label 60 wide with an offset of 4 makes a button 68 wide.
    labelWidth_ = labels_[0].GetWidth();
    labelHeight_ = labels_[0].GetHeight();
    if (height_ == SIZE_TO_TEXT) height_ = labelHeight_ + 2 * textOffsetY_;
    if (width_ == SIZE_TO_TEXT) width_ = labelWidth_ + 2 * textOffsetX_;
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    // Each label's own Activate placed it by its anchor and may have shifted its y, so the
    // position is set again here to put all three on the same spot.
    for (cInterfaceString& label : labels_) {
        label.SetX(x_);
        label.SetY(y_);
        label.SetDestRect(gfx::Rect{x_, y_, x_ + label.GetWidth(), y_ + label.GetHeight()});
    }
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    return true;
}

bool cInterfaceTextButton::Draw() {
    if (!IsVisible()) return false;
    for (cInterfaceString& label : labels_) label.Draw();
    return true;
}

bool cInterfaceTextButton::Update(float elapsed) {
    for (cInterfaceString& label : labels_) label.Update(elapsed);
    ResetClicks();
    if (!IsVisible()) return false;
    const bool inside = ContainsPoint(ui::detail::MouseX(), ui::detail::MouseY());
    switch (kind_) {
        case BUTTON_CLICK:
            // The press state is left in place, so the highlight lasts while the button is held
            // and the mouse is inside.
            if (inside && mouseState_ == MOUSE_LEFT_PRESS) {
                labels_[0].SetVisible(false);
                labels_[1].SetVisible(true);
                PlaySound();
            } else {
                labels_[0].SetVisible(true);
                labels_[1].SetVisible(false);
            }
            // Clearing the state makes one release count once. A release outside drops the press
            // without a click.
            if (mouseState_ == MOUSE_LEFT_RELEASE) {
                mouseState_ = MOUSE_NONE;
                if (inside) PostClick();
            }
            break;
        case BUTTON_TOGGLE:
            if (mouseState_ == MOUSE_LEFT_RELEASE) {
                mouseState_ = MOUSE_NONE;
                if (inside) {
                    selected_ = selected_ != 0 ? 0 : 1;
                    PostClick();
                }
            }
            // Runs on each visible update, so the labels follow selected_ even after SetVisible
            // has reset them.
            labels_[1].SetVisible(selected_ != 0);
            labels_[0].SetVisible(selected_ == 0);
            break;
        case BUTTON_SELECT:
            // Acts on the press rather than the release; clearing the state keeps a held button
            // from posting again.
            if (mouseState_ == MOUSE_LEFT_PRESS) {
                mouseState_ = MOUSE_NONE;
                if (inside) {
                    PlaySound();
                    PostClick();
                }
            }
            break;
        default:
            break;
    }
    return true;
}
