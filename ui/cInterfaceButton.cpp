/*
 * Turns mouse state into click messages and swaps a button's three pictures and four captions to
 * match. The setters store names, fills and places, and Activate hands size, place and fills to
 * the arts, so a change of those has to come before it. Update then runs the handler of the
 * button's kind, which posts the click and sets the visibility flags of arts and labels. Draw
 * decides nothing itself: it draws every art and label and relies on those flags.
 */
#include "ui/cInterfaceButton.h"

#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"

namespace gfx = platform::gfx;

// The arts exist from construction on, so the setters can forward to them without a null test,
// even before Activate.
cInterfaceButton::cInterfaceButton()
    : normalArt_(std::make_unique<cInterfaceArt>()),
      highlightArt_(std::make_unique<cInterfaceArt>()),
      disabledArt_(std::make_unique<cInterfaceArt>()) {
    disabled_ = 0;
    id_ = -1;
}

cInterfaceButton::~cInterfaceButton() = default;

// The highlight name comes first here, while SetFills takes the normal value first. Swapped
// arguments still compile and only show as wrong pictures.
void cInterfaceButton::SetBitmaps(const char* highlight, const char* normal, const char* disabled) {
    highlightArt_->SetBitmapName(highlight);
    normalArt_->SetBitmapName(normal);
    disabledArt_->SetBitmapName(disabled);
}

void cInterfaceButton::SetFills(uint32_t normal, uint32_t highlight, uint32_t disabled) {
    normalFill_ = normal;
    highlightFill_ = highlight;
    disabledFill_ = disabled;
}

// Size, rectangles and fill must reach an art before its own Activate, because an art without a
// bitmap makes its surface from them.
bool cInterfaceButton::Activate(gfx::DrawSystem* drawSystem) {
    pressed_ = 0;
    const gfx::Rect area{x_, y_, x_ + width_, y_ + height_};
    destRect_ = area;
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    // Same order as Arts(): normal, highlight, disabled. The loop below pairs the two by index.
    const uint32_t fills[3] = {normalFill_, highlightFill_, disabledFill_};
    const std::array<cInterfaceArt*, 3> arts = Arts();
    for (size_t i = 0; i < arts.size(); ++i) {
        arts[i]->SetWidth(width_);
        arts[i]->SetHeight(height_);
        arts[i]->SetDestRect(area);
        arts[i]->SetSourceRect(sourceRect_);
        arts[i]->SetFillColour(fills[i]);
        arts[i]->Activate(drawSystem);
    }
    // Labels get their surface and activation only if a caption was set beforehand. All start
    // hidden except the normal one.
    if (hasLabels_ != 0) {
        cInterfaceString* labels[4] = {&normalLabel_, &highlightLabel_, &disabledLabel_, &hoverLabel_};
        for (cInterfaceString* label : labels) {
            label->SetDestSurface(destSurface_);
            label->Activate(drawSystem);
            label->SetVisible(label == &normalLabel_);
        }
    }
    return true;
}

// The button's own visible_ is not tested here. SetLocked depends on that: it clears visible_
// while the normal art goes on being drawn.
bool cInterfaceButton::Draw() {
    for (cInterfaceArt* art : Arts()) art->Draw();
    if (hasLabels_ != 0) {
        normalLabel_.Draw();
        highlightLabel_.Draw();
        disabledLabel_.Draw();
        hoverLabel_.Draw();
    }
    return true;
}

void cInterfaceButton::SetTargetX(int32_t value) {
    targetX_ = value;
    for (cInterfaceArt* art : Arts()) art->SetTargetX(value);
}

void cInterfaceButton::SetTargetY(int32_t value) {
    targetY_ = value;
    for (cInterfaceArt* art : Arts()) art->SetTargetY(value);
}

void cInterfaceButton::SetDestSurface(gfx::Surface* surface) {
    destSurface_ = surface;
    for (cInterfaceArt* art : Arts()) art->SetDestSurface(surface);
}

// Only the arts follow a new position. The labels keep the place that SetText worked out from x_
// and y_ at the time of its call.
void cInterfaceButton::SetX(int32_t value) {
    x_ = value;
    for (cInterfaceArt* art : Arts()) art->SetX(value);
}

void cInterfaceButton::SetY(int32_t value) {
    y_ = value;
    for (cInterfaceArt* art : Arts()) art->SetY(value);
}

void cInterfaceButton::ShowArts(bool normal, bool highlight, bool disabled) {
    normalArt_->SetVisible(normal);
    highlightArt_->SetVisible(highlight);
    disabledArt_->SetVisible(disabled);
}

// Showing brings back the normal look, whatever look was on before. The hover label is only ever
// hidden here; the mouse handling brings it up. selected_ is left alone, so a toggle button gets
// its highlight back at its next Update.
void cInterfaceButton::SetVisible(bool visible) {
    visible_ = visible ? 1 : 0;
    ShowArts(visible, false, false);
    if (hasLabels_ != 0) {
        normalLabel_.SetVisible(visible);
        highlightLabel_.SetVisible(false);
        disabledLabel_.SetVisible(false);
        if (!visible) hoverLabel_.SetVisible(false);
    }
}

// Reads x_, y_, width_ and height_ at once, so the button must be placed and sized first.
void cInterfaceButton::SetText(const char* text, int32_t font, int32_t dx, int32_t dy) {
    hasLabels_ = 1;
    cInterfaceString* labels[4] = {&normalLabel_, &highlightLabel_, &disabledLabel_, &hoverLabel_};
    cInterfaceManager* manager = Manager();
    cFont* face = manager != nullptr ? manager->GetFont(font) : nullptr;
    // Without a manager or a font the capital height is 0, and the labels start at the button's
    // middle line with height 0.
    const int32_t capital = face != nullptr ? face->GetGlyphHeight('A') : 0;
    const int32_t x = x_;
    // Centres a capital letter in the height: with height_ 40, y_ 100 and a capital of 12 this
    // gives 20 - 6 + 100 = 114.
    const int32_t y = height_ / 2 - capital / 2 + y_;
    // One colour per entry of labels: white for normal and highlight, grey for disabled, green for
    // hover.
    const uint16_t colours[4] = {MakeColor16(255, 255, 255), MakeColor16(255, 255, 255), MakeColor16(128, 128, 128),
                                 MakeColor16(0, 255, 0)};
    for (int i = 0; i < 4; ++i) {
        cInterfaceString& label = *labels[i];
        label.SetText(text);
        label.SetFont(face);
        const int32_t lx = &label == &highlightLabel_ ? x + dx : x;
        const int32_t ly = &label == &highlightLabel_ ? y + dy : y;
        label.SetX(lx);
        label.SetY(ly);
        label.SetTargetX(lx);
        label.SetTargetY(ly);
        label.SetWidth(width_);
        label.SetHeight(capital);
        label.SetLayoutFlags(LAYOUT_CENTRED);
        label.SetColour(colours[i]);
    }
}

// Call it after SetText, which would overwrite the text and place given here. The colour is not
// set, so the label keeps the one it has.
void cInterfaceButton::SetHighlightLabel(const char* text, cFont* font, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t flags) {
    hasLabels_ = 1;
    highlightLabel_.SetText(text);
    highlightLabel_.SetFont(font);
    highlightLabel_.SetX(x);
    highlightLabel_.SetY(y);
    highlightLabel_.SetTargetX(x);
    highlightLabel_.SetTargetY(y);
    highlightLabel_.SetWidth(width);
    highlightLabel_.SetHeight(height);
    highlightLabel_.SetLayoutFlags(flags);
}

void cInterfaceButton::SetDisabled(bool disabled) {
    disabled_ = disabled ? 1 : 0;
    if (disabled) {
        ShowArts(false, false, true);
        normalLabel_.SetVisible(false);
        highlightLabel_.SetVisible(false);
        hoverLabel_.SetVisible(false);
        disabledLabel_.SetVisible(true);
    } else {
        ShowArts(true, false, false);
        disabledLabel_.SetVisible(false);
    }
}

// Writes visible_ directly instead of calling SetVisible, which would hide the normal art as well.
// With visible_ at 0, Update returns before any mouse handling and Press refuses. The early return
// keeps the disabled look from being replaced.
void cInterfaceButton::SetLocked(bool locked) {
    if (disabled_ != 0) return;
    visible_ = locked ? 0 : 1;
    ShowArts(true, false, false);
}

void cInterfaceButton::ShowNormal() {
    selected_ = 0;
    ShowArts(true, false, false);
    normalLabel_.SetVisible(true);
    highlightLabel_.SetVisible(false);
    disabledLabel_.SetVisible(false);
}

void cInterfaceButton::ShowHighlighted() {
    selected_ = 1;
    ShowArts(false, true, false);
    highlightLabel_.SetVisible(true);
    normalLabel_.SetVisible(false);
    disabledLabel_.SetVisible(false);
}

// Compares addresses, so the argument must be one of the button's own four labels; a copy would
// hide all of them.
void cInterfaceButton::ShowOnlyLabel(cInterfaceString& label) {
    normalLabel_.SetVisible(&label == &normalLabel_);
    highlightLabel_.SetVisible(&label == &highlightLabel_);
    disabledLabel_.SetVisible(&label == &disabledLabel_);
    hoverLabel_.SetVisible(&label == &hoverLabel_);
}

bool cInterfaceButton::Update(float elapsed) {
    cInterfaceObject::Update(elapsed);
    for (cInterfaceArt* art : Arts()) art->Update(elapsed);
    // Comes before the test below, so clicks are reset for a hidden or disabled button too.
    ResetClicks();
    if (!IsVisible() || disabled_ != 0) return false;
    const bool over = IsMouseOver();
    switch (kind_) {
        case BUTTON_CLICK:
            UpdateClickOrRepeat(over, false);
            break;
        case BUTTON_REPEAT:
            UpdateClickOrRepeat(over, true);
            break;
        case BUTTON_TOGGLE:
            UpdateToggle(over);
            break;
        case BUTTON_SELECT:
            UpdateSelect(over);
            break;
        default:
            break;
    }
    return true;
}

bool cInterfaceButton::Press() {
    if (!IsVisible() || disabled_ != 0) return false;
    PlaySound();
    PostClick();
    return true;
}

// The mouse state stays at MOUSE_LEFT_PRESS until the release is handled, so the first branch runs
// in each update while the button is held over it. Dragging off while held changes nothing: the
// highlight art stays up until the release.
void cInterfaceButton::UpdateClickOrRepeat(bool over, bool repeat) {
    const bool labels = hasLabels_ != 0;
    if (over && mouseState_ == MOUSE_LEFT_PRESS) {
        normalArt_->SetVisible(false);
        highlightArt_->SetVisible(true);
        // Limits the sound to one per press, since this branch repeats while the button is held.
        // The release clears the flag.
        if (soundPlayed_ == 0) {
            PlaySound();
            soundPlayed_ = 1;
        }
        if (labels) ShowOnlyLabel(highlightLabel_);
        pressed_ = 1;
        // A repeat button posts here in every held update, so ten updates make ten clicks. The
        // release below then posts nothing for it.
        if (repeat) PostClick();
    } else if (over) {
        if (labels) ShowOnlyLabel(hoverLabel_);
    } else if (mouseState_ != MOUSE_LEFT_PRESS) {
        if (labels) ShowOnlyLabel(normalLabel_);
    }
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        // Consumes the release, so that the next update does not handle it a second time.
        mouseState_ = MOUSE_NONE;
        normalArt_->SetVisible(true);
        highlightArt_->SetVisible(false);
        soundPlayed_ = 0;
        if (labels) ShowOnlyLabel(normalLabel_);
        // Needs a press seen over the button and the mouse still over it. Letting go elsewhere
        // restores the normal look without a click.
        if (!repeat && over && pressed_ != 0) PostClick();
        pressed_ = 0;
    }
}

void cInterfaceButton::UpdateToggle(bool over) {
    if (over && mouseState_ == MOUSE_LEFT_PRESS) pressed_ = 1;
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        if (over) {
            if (pressed_ != 0) {
                PlaySound();
                // The state flips before the click is posted, so selected_ already holds the new
                // value by then: a button at 0 goes to 1, posts, and shows the highlight art
                // below.
                selected_ = selected_ != 0 ? 0 : 1;
                PostClick();
            }
            pressed_ = 0;
        }
    }
    // Set anew in each update from selected_, so for this kind a change made to the two arts from
    // outside lasts only until the next Update.
    normalArt_->SetVisible(selected_ == 0);
    highlightArt_->SetVisible(selected_ != 0);
}

void cInterfaceButton::UpdateSelect(bool over) {
    if (over && mouseState_ == MOUSE_LEFT_PRESS) {
        // Silent when the normal art is already hidden, that is, when the pressed entry is the
        // highlighted one. The click is still posted.
        if (soundPlayed_ == 0 && normalArt_->IsVisible()) {
            PlaySound();
            soundPlayed_ = 1;
        }
        // Cleared at once so that holding the button posts a single click rather than one per
        // update.
        mouseState_ = MOUSE_NONE;
        normalArt_->SetVisible(false);
        highlightArt_->SetVisible(true);
        PostClick();
    }
    if (mouseState_ == MOUSE_LEFT_RELEASE) soundPlayed_ = 0;
    // The labels follow selected_, which this method never changes; ShowNormal and ShowHighlighted
    // do that.
    if (hasLabels_ != 0) {
        highlightLabel_.SetVisible(selected_ != 0);
        normalLabel_.SetVisible(selected_ == 0);
    }
}
