/*
 * Gives interface widgets their shared behaviour: a limited life, timed movement, clipped drawing,
 * press and click tracking, sounds and a tooltip. Update ages the widget first, then leaves if it
 * is hidden, then starts or steps a move and finishes with the tooltip. Mouse events are only
 * recorded when they arrive; the tooltip code reads the recorded event on the next Update and
 * clears it once used. The tooltip box is a separate object in the manager, known here by id, so
 * the widget has to remove it itself.
 */
#include "ui/cInterfaceObject.h"

#include <algorithm>

#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/cInterfaceDialogBox.h"
#include "ui/cInterfaceManager.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;
using ui::detail::IntersectRects;

// The position in this table is the sound number, so entries must keep their order; numbers 3 and
// 4 share one file.
const char* const InterfaceSoundFiles[INTERFACE_SOUND_COUNT] = {
    "Stone1.wav",   "Stone2.wav",          "ScrollUp.wav",      "ScrollDown.wav",
    "ScrollDown.wav", "SelectCharacter.wav", "InventoryGrab.wav", "Gem.wav",
    "plusminus.wav", "Selection.wav",       "paper.wav",         "Menu.wav",
    "PartyMode.wav", "Slide.wav",           "rightclick.wav",    "treasure.wav",
};

int32_t LoadInterfaceSound(int32_t number) {
    cInterfaceManager* manager = ui::detail::SystemInterfaceManager();
    // The -1 returned here is the slot value that PlaySound treats as no sound.
    if (manager == nullptr || number < 0 || number >= INTERFACE_SOUND_COUNT) return -1;
    return manager->AddSound(InterfaceSoundFiles[number]);
}

namespace {

// Widths of tooltip boxes: the widest measured line plus the margins,
// within these bounds.
constexpr int32_t TOOLTIP_MIN_WIDTH = 200;
constexpr int32_t TOOLTIP_MAX_WIDTH = 300;
constexpr int32_t TOOLTIP_MARGIN = 20;
constexpr int32_t TOOLTIP_FONT = 3;
constexpr uint32_t TOOLTIP_PANEL_COLOUR = 0xC0000000u;
// Only the first lines that end in a line feed are measured.
constexpr int TOOLTIP_MEASURED_LINES = 2;

// Without a font, or when the text has no line feed, nothing is measured and the minimum width
// results.
int32_t TooltipWidth(const std::string& text, const cFont* font) {
    int32_t widest = 0;
    size_t start = 0;
    for (int line = 0; line < TOOLTIP_MEASURED_LINES; ++line) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        int32_t width = 0;
        if (font != nullptr) {
            for (size_t i = start; i < end; ++i) width += font->GetGlyphWidth(text[i]);
        }
        widest = std::max(widest, width);
        start = end + 1;
    }
    // Measured lines of 150 and 230 give 230 + 20 = 250; a line of 290 would give 310 and is held
    // to 300.
    return std::clamp(widest + TOOLTIP_MARGIN, TOOLTIP_MIN_WIDTH, TOOLTIP_MAX_WIDTH);
}

}  // namespace

cInterfaceObject::cInterfaceObject()
    : bltFlags_(gfx::BLT_WAIT | gfx::BLT_KEY_SOURCE), clipRect_(ui::detail::SCREEN_RECT) {}

cInterfaceObject::~cInterfaceObject() {
    ui::detail::ReleaseSurface(sourceSurface_);
    // The box belongs to the manager's list, so it would stay there after its widget is gone.
    RemoveTooltipBox();
}

// Falls back to the system manager when the widget has none of its own; the result can still be
// null, so callers check it.
cInterfaceManager* cInterfaceObject::Manager() const {
    return manager_ != nullptr ? manager_ : ui::detail::SystemInterfaceManager();
}

// Runs once per state change, because it ends by recording the state that Update compares against.
void cInterfaceObject::StartMove() {
    if (state_ == WIDGET_MOVING || state_ == WIDGET_MOVING_TOO) {
        moveStartTime_ = ui::detail::Now();
        lastMoveTime_ = moveStartTime_;
        if (moveTime_ > 0) {
            // Speed is in units per 1000 ticks of the clock: 50 pixels in a move time of 400 give
            // 125. The division drops fractions, so a short, slow move can get speed 0 and arrives
            // through the time limit in StepMove.
            speedX_ = (targetX_ - x_) * 1000 / moveTime_;
            speedY_ = (targetY_ - y_) * 1000 / moveTime_;
        } else {
            // With no move time the time limit in StepMove is met at once, and the widget jumps to
            // its target in the same Update.
            speedX_ = 0;
            speedY_ = 0;
        }
    }
    previousState_ = state_;
}

bool cInterfaceObject::AgeAndExpire(float elapsed) {
    if (lifeSpan_ <= 0.0f) return false;
    age_ += elapsed;
    // With a start of 2 and a span of 5 the widget finishes once its age passes 7. A span of zero
    // or less never expires.
    if (age_ > lifeStart_ + lifeSpan_) {
        state_ = WIDGET_FINISHED;
        return true;
    }
    return false;
}

void cInterfaceObject::StepMove() {
    const uint32_t now = ui::detail::Now();
    // Unsigned subtraction keeps the interval right when the clock wraps round to zero.
    const int32_t passed = static_cast<int32_t>(now - lastMoveTime_);
    // Each step drops its fraction: speed 125 over 20 ticks moves 2 pixels, not 2.5. The time
    // limit below makes up what is lost.
    int32_t newX = GetX() + passed * speedX_ / 1000;
    int32_t newY = GetY() + passed * speedY_ / 1000;
    // A coordinate that reaches or passes its target in the direction of
    // travel stops there; once the move time is over both stand there, so
    // that slow or backward moves end too.
    const bool timeUp = static_cast<int32_t>(now - moveStartTime_) >= moveTime_;
    if (timeUp || (speedX_ >= 0 ? newX >= targetX_ : newX <= targetX_)) newX = targetX_;
    if (timeUp || (speedY_ >= 0 ? newY >= targetY_ : newY <= targetY_)) newY = targetY_;
    SetX(newX);
    SetY(newY);
    lastMoveTime_ = now;
    if (GetX() == targetX_ && GetY() == targetY_) SetState(WIDGET_IDLE);
    // Draw takes its screen position from destRect_, so the rectangle must follow every step.
    destRect_ = gfx::Rect{GetX(), GetY(), GetX() + GetWidth(), GetY() + GetHeight()};
}

bool cInterfaceObject::Update(float elapsed) {
    // Ageing comes before the visibility test, so hidden widgets expire too.
    if (AgeAndExpire(elapsed)) return true;
    if (!IsVisible()) return false;
    // A state change made while hidden is noticed only here, so a move starts its clock when the
    // widget is next updated visible.
    if (state_ != previousState_) StartMove();
    if (state_ == WIDGET_MOVING || state_ == WIDGET_MOVING_TOO) StepMove();
    UpdateTooltip();
    return true;
}

bool cInterfaceObject::Activate(gfx::DrawSystem*) { return true; }

bool cInterfaceObject::Draw() {
    if (!IsVisible() || destSurface_ == nullptr || sourceSurface_ == nullptr) return false;
    const gfx::Rect d = IntersectRects(clipRect_, destRect_);
    // The source rectangle is moved to screen position, clipped there and moved back, so it loses
    // the same strip as the destination. At x -10, with a clip edge at 0, source columns 0 to 50
    // become 10 to 50 and are drawn from screen column 0.
    gfx::Rect s = IntersectRects(clipRect_, ui::detail::OffsetRect(sourceRect_, x_, y_));
    s = ui::detail::OffsetRect(s, -x_, -y_);
    if (s.bottom < 0 || s.right < 0 || d.bottom < 0 || d.top > ui::detail::SCREEN_HEIGHT - 1 ||
        d.left > ui::detail::SCREEN_WIDTH - 1 || d.right < 0) {
        return false;
    }
    // Only the corner of d is used; the size copied is that of s. A picture clipped away entirely
    // is skipped, yet Draw still returns true.
    if (!ui::detail::IsRectEmpty(s)) destSurface_->BltFast(d.left, d.top, sourceSurface_, &s, gfx::BLTFAST_SOURCE_KEY);
    return true;
}

int32_t cInterfaceObject::SetMouseState(int32_t event) {
    previousMouseState_ = mouseState_;
    mouseState_ = event;
    return event;
}

bool cInterfaceObject::IsMouseOver() const {
    const int32_t mx = ui::detail::MouseX();
    const int32_t my = ui::detail::MouseY();
    const int32_t x = GetX();
    const int32_t y = GetY();
    // The right and bottom edges are outside: x 10 with width 5 covers 10 to 14.
    return mx >= x && mx < x + GetWidth() && my >= y && my < y + GetHeight();
}

// Lets one button at a time own the widget. If the right button goes down and up while the left is
// held, both events are ignored, and the left release still counts as a click. The event is
// returned even when ignored.
int32_t cInterfaceObject::ClickableSetMouseState(int32_t event) {
    bool ignored = false;
    switch (event) {
        case MOUSE_LEFT_PRESS:
            if (rightPressed_ != 0) {
                ignored = true;
            } else {
                leftPressed_ = 1;
            }
            break;
        case MOUSE_LEFT_RELEASE:
            if (leftPressed_ == 0) {
                ignored = true;
            } else {
                // leftPressed_ stays set after the click, so right presses are ignored until
                // ResetClicks runs.
                leftClicked_ = 1;
            }
            break;
        case MOUSE_RIGHT_PRESS:
            if (leftPressed_ != 0) {
                ignored = true;
            } else {
                rightPressed_ = 1;
            }
            break;
        case MOUSE_RIGHT_RELEASE:
            if (rightPressed_ == 0) {
                ignored = true;
            } else {
                rightClicked_ = 1;
            }
            break;
        default:
            break;
    }
    if (!ignored) {
        previousMouseState_ = mouseState_;
        mouseState_ = event;
    }
    return event;
}

// Clears only finished clicks; a button still held keeps its press, so its release can still
// become a click.
void cInterfaceObject::ResetClicks() {
    if (leftClicked_ != 0) {
        leftPressed_ = 0;
        leftClicked_ = 0;
    }
    if (rightClicked_ != 0) {
        rightPressed_ = 0;
        rightClicked_ = 0;
    }
}

bool cInterfaceObject::SetTooltip(const char* text) {
    hasTooltip_ = text != nullptr;
    tooltip_ = text != nullptr ? text : "";
    return true;
}

void cInterfaceObject::PlaySound() {
    cInterfaceManager* manager = Manager();
    if (soundSlot_ != -1 && manager != nullptr) manager->PlaySound(soundSlot_);
}

void cInterfaceObject::SetLife(float start, float span) {
    lifeStart_ = start;
    lifeSpan_ = span;
    // The age restarts, so the new start and span count from this call.
    age_ = 0.0f;
}

void cInterfaceObject::PostClick() const { ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, messageCode_); }

void cInterfaceObject::RemoveTooltipBox() {
    // Makes the call harmless when no box is open, which the destructor and UpdateTooltip rely on.
    if (tooltipShown_ == 0) return;
    cInterfaceManager* manager = Manager();
    if (manager != nullptr) {
        manager->ShowObject(tooltipBoxId_, false);
        manager->RemoveObject(tooltipBoxId_);
    }
    tooltipBoxId_ = -1;
    tooltipShown_ = 0;
}

void cInterfaceObject::UpdateTooltip() {
    if (!hasTooltip_) return;
    cInterfaceManager* manager = Manager();
    if (IsMouseOver()) {
        // A sticky tooltip already requested or shown does not take a right press as a new
        // request; the press is left for the sticky branch below, which closes the box.
        const bool held = sticky_ != 0 && (tooltipRequested_ != 0 || tooltipShown_ != 0);
        if (mouseState_ == MOUSE_RIGHT_PRESS && !held) {
            tooltipRequested_ = 1;
            // The press is used up here; otherwise the sticky branch below would close the box in
            // the same call that opened it.
            mouseState_ = MOUSE_NONE;
        }
        if (hoverTooltip_ != 0) tooltipRequested_ = 1;
        if (tooltipRequested_ != 0 && tooltipShown_ == 0 && manager != nullptr) {
            const int32_t mx = ui::detail::MouseX();
            const int32_t my = ui::detail::MouseY();
            const int32_t width = TooltipWidth(tooltip_, manager->GetFont(TOOLTIP_FONT));
            const int32_t box = manager->AddDialogBox(
                WIDGET_IDLE, nullptr, tooltip_.c_str(), mx, my, width, -1, 10, 0, width - TOOLTIP_MARGIN, -1, 0,
                TOOLTIP_FONT, mx, my, 0, 0, 0, ui::detail::SCREEN_WIDTH, ui::detail::SCREEN_HEIGHT,
                ANCHOR_BOTTOM_LEFT, TOOLTIP_PANEL_COLOUR, 1, 0);
            manager->SetObjectDestSurface(box, manager->GetDestSurface());
            manager->ActivateObject(box, manager->GetDrawSystem());
            manager->ShowObject(box, true);
            // The id is the only link to the box, and RemoveTooltipBox needs it to hide and remove
            // it.
            tooltipBoxId_ = box;
            tooltipShown_ = 1;
        }
    } else {
        // Leaving drops only a hover request. One made by a right press remains, so the box opens
        // again if the mouse returns before the release is seen.
        if (hoverTooltip_ != 0) tooltipRequested_ = 0;
        if (tooltipShown_ != 0 && sticky_ == 0) RemoveTooltipBox();
    }
    if (sticky_ != 0) {
        if (mouseState_ == MOUSE_RIGHT_RELEASE) {
            mouseState_ = MOUSE_NONE;
            // The release ends the request but leaves the sticky box open; the next left or right
            // press closes it.
            tooltipRequested_ = 0;
        } else if (mouseState_ == MOUSE_LEFT_PRESS || mouseState_ == MOUSE_RIGHT_PRESS) {
            // A left press is not used up, so it stays recorded as the widget's mouse state after
            // closing the box.
            if (mouseState_ == MOUSE_RIGHT_PRESS) mouseState_ = MOUSE_NONE;
            RemoveTooltipBox();
        }
    } else if (mouseState_ == MOUSE_RIGHT_RELEASE) {
        // Without sticky or hover, the tooltip lasts only while the right button is held over the
        // widget.
        mouseState_ = MOUSE_NONE;
        // A hover tooltip stays while the mouse is over the widget.
        if (hoverTooltip_ == 0) {
            tooltipRequested_ = 0;
            RemoveTooltipBox();
        }
    }
}
