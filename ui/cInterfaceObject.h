#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {
class DrawSystem;
class Surface;
}  // namespace platform::gfx
class cInterfaceManager;

// Values of a widget's mouse state: the last mouse event routed to it.
enum InterfaceMouseEvent : int32_t {
    MOUSE_NONE = 0,
    MOUSE_LEFT_PRESS = 1,
    MOUSE_LEFT_RELEASE = 2,
    MOUSE_RIGHT_PRESS = 3,
    MOUSE_RIGHT_RELEASE = 4,
};

// Widget states the base gives meaning to; subclasses give other values
// meanings of their own.
enum InterfaceObjectState : int32_t {
    WIDGET_IDLE = 0,
    WIDGET_MOVING = 1,
    WIDGET_MOVING_TOO = 6,
    // The manager deletes the widget in its next update.
    WIDGET_FINISHED = 8,
};

// The interface sounds by number (0-15), file names in the sound folder.
inline constexpr int INTERFACE_SOUND_COUNT = 16;
extern const char* const InterfaceSoundFiles[INTERFACE_SOUND_COUNT];

// Adds interface sound number n to the system interface manager's sound
// package; the slot, or -1 without a manager, without a package or for a
// number outside 0-15.
int32_t LoadInterfaceSound(int32_t number);

// The base of every widget of the 2D interface, the interface manager
// included. A widget has a position with a timed move toward a target, a
// size, three rectangles and two surfaces for a clipped, colour-keyed blit,
// visible and enabled flags, the last mouse event routed to it, the address
// and code of the click messages it posts, an optional timed life, a slot
// in the interface sound package and an optional tooltip shown while the
// right button is held over it.
//
// Widgets are made by the manager's factories, which give each its id; the
// manager routes mouse events to it (SetMouseState), updates and draws it
// once a frame and deletes it. Game thread only.
class cInterfaceObject {
public:
    cInterfaceObject();
    // Releases the source surface, and removes a shown tooltip box from the
    // manager.
    virtual ~cInterfaceObject();
    cInterfaceObject(const cInterfaceObject&) = delete;
    cInterfaceObject& operator=(const cInterfaceObject&) = delete;

    // In state 1 or 6 starts a move toward the target over the move time;
    // in every state the previous state becomes the state.
    virtual void StartMove();
    // Shows and hides the tooltip box (a dialog box of the manager).
    virtual void UpdateTooltip();
    // Creates the widget's surfaces; the base creates none. True.
    virtual bool Activate(platform::gfx::DrawSystem* drawSystem);
    // The clipped blit of the source surface; false when nothing is drawn.
    virtual bool Draw();
    // Once a frame, with the frame's elapsed game time in milliseconds:
    // timed life, move, tooltip. False while invisible.
    virtual bool Update(float elapsed);

    virtual void SetTargetX(int32_t value) { targetX_ = value; }
    virtual void SetTargetY(int32_t value) { targetY_ = value; }
    virtual void SetWidth(int32_t value) { width_ = value; }
    virtual void SetHeight(int32_t value) { height_ = value; }
    // The surface drawn onto (not owned).
    virtual void SetDestSurface(platform::gfx::Surface* surface) { destSurface_ = surface; }
    // The widget's own picture; the widget takes over the caller's reference.
    virtual void SetSourceSurface(platform::gfx::Surface* surface) { sourceSurface_ = surface; }
    virtual void SetSourceRect(platform::gfx::Rect rect) { sourceRect_ = rect; }
    virtual void SetDestRect(platform::gfx::Rect rect) { destRect_ = rect; }
    virtual void SetClipRect(platform::gfx::Rect rect) { clipRect_ = rect; }
    virtual void SetBltFlags(uint32_t flags) { bltFlags_ = flags; }
    virtual int32_t GetTargetX() const { return targetX_; }
    virtual int32_t GetTargetY() const { return targetY_; }
    virtual int32_t GetWidth() const { return width_; }
    virtual int32_t GetHeight() const { return height_; }
    virtual platform::gfx::Surface* GetDestSurface() const { return destSurface_; }
    virtual platform::gfx::Surface* GetSourceSurface() const { return sourceSurface_; }
    const platform::gfx::Rect& GetSourceRect() const { return sourceRect_; }
    platform::gfx::Rect* GetSourceRectPtr() { return &sourceRect_; }
    const platform::gfx::Rect& GetDestRect() const { return destRect_; }
    platform::gfx::Rect* GetDestRectPtr() { return &destRect_; }
    const platform::gfx::Rect& GetClipRect() const { return clipRect_; }
    platform::gfx::Rect* GetClipRectPtr() { return &clipRect_; }
    virtual uint32_t GetBltFlags() const { return bltFlags_; }
    virtual void SetX(int32_t value) { x_ = value; }
    virtual void SetY(int32_t value) { y_ = value; }
    // Milliseconds; a move with a time of 0 or less ends at its target at
    // once.
    virtual void SetMoveTime(int32_t milliseconds) { moveTime_ = milliseconds; }
    virtual void SetManager(cInterfaceManager* manager) { manager_ = manager; }
    virtual int32_t GetX() const { return x_; }
    virtual int32_t GetY() const { return y_; }
    virtual int32_t GetMoveTime() const { return moveTime_; }
    platform::gfx::BltFx* GetBltFx() { return &bltFx_; }
    virtual void SetState(int32_t state) { state_ = state; }
    virtual int32_t GetState() const { return state_; }
    virtual void SetVisible(bool visible) { visible_ = visible ? 1 : 0; }
    virtual bool IsVisible() const { return visible_ != 0; }
    // The base stores the event as the mouse state (the old one becomes the
    // previous mouse state) and returns it; clickable widgets replace it.
    virtual int32_t SetMouseState(int32_t event);
    virtual void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }
    virtual bool IsEnabled() const { return enabled_ != 0; }
    // The mouse lies in [x, x + width) × [y, y + height).
    virtual bool IsMouseOver() const;

    // Copies the tooltip text (lines separated by line feeds); null removes
    // it. True.
    bool SetTooltip(const char* text);
    bool HasTooltip() const { return hasTooltip_; }
    // Starts the widget's sound slot; nothing for slot -1.
    void PlaySound();
    // Clears a finished press-and-release pair of either button, so that
    // the pair is seen in exactly one update.
    void ResetClicks();

    int32_t GetId() const { return id_; }
    void SetId(int32_t id) { id_ = id; }
    int32_t GetOwnerId() const { return ownerId_; }
    int32_t GetOwnerType() const { return ownerType_; }
    void SetOwner(int32_t ownerId, int32_t ownerType) {
        ownerId_ = ownerId;
        ownerType_ = ownerType;
    }
    int32_t GetMessageCode() const { return messageCode_; }
    void SetMessageCode(int32_t code) { messageCode_ = code; }
    cInterfaceManager* GetManager() const { return manager_; }
    int32_t GetMouseState() const { return mouseState_; }
    void ClearMouseState() { mouseState_ = MOUSE_NONE; }
    int32_t GetPreviousMouseState() const { return previousMouseState_; }
    bool IsSticky() const { return sticky_ != 0; }
    void SetSticky(bool sticky) { sticky_ = sticky ? 1 : 0; }
    // A widget with a hover tooltip shows its tooltip while the mouse is over
    // it, without the right button.
    bool HasHoverTooltip() const { return hoverTooltip_ != 0; }
    void SetHoverTooltip(bool hover) { hoverTooltip_ = hover ? 1 : 0; }
    bool IsPressed() const { return pressed_ != 0; }
    int32_t GetSpeedX() const { return speedX_; }
    int32_t GetSpeedY() const { return speedY_; }
    int32_t GetSoundSlot() const { return soundSlot_; }
    void SetSoundSlot(int32_t slot) { soundSlot_ = slot; }
    // Timed life in milliseconds of game time; a span of 0 means none.
    void SetLife(float start, float span);
    float GetAge() const { return age_; }
    bool IsTooltipRequested() const { return tooltipRequested_ != 0; }
    bool IsTooltipShown() const { return tooltipShown_ != 0; }
    int32_t GetTooltipBoxId() const { return tooltipBoxId_; }

protected:
    // The manager this widget belongs to; the system's when none was given.
    cInterfaceManager* Manager() const;
    // The press-and-release routine of the clickable widgets: a press of
    // one button is refused while the other is held; a release counts only
    // after this widget accepted the press. Returns the event.
    int32_t ClickableSetMouseState(int32_t event);
    // Steps of Update shared with subclasses that repeat them: the timed
    // life (true once the widget finished) and the move step.
    bool AgeAndExpire(float elapsed);
    void StepMove();
    // Posts the widget's click message to its owner.
    void PostClick() const;
    // Hides and removes a shown tooltip box.
    void RemoveTooltipBox();

    uint8_t tooltipRequested_ = 0;
    uint8_t sticky_ = 0;
    uint8_t hoverTooltip_ = 0;
    int32_t id_ = -1;
    int32_t ownerId_ = -1;
    int32_t ownerType_ = 0;
    int32_t state_ = WIDGET_IDLE;
    int32_t previousState_ = WIDGET_IDLE;
    uint8_t disabled_ = 0;
    int32_t messageCode_ = 0;
    cInterfaceManager* manager_ = nullptr;
    int32_t targetX_ = 0;
    int32_t targetY_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t speedX_ = 0;
    int32_t speedY_ = 0;
    int32_t moveTime_ = 0;
    uint32_t moveStartTime_ = 0;
    uint32_t lastMoveTime_ = 0;
    uint32_t bltFlags_;
    platform::gfx::BltFx bltFx_;
    platform::gfx::Rect destRect_;
    platform::gfx::Rect sourceRect_;
    platform::gfx::Rect clipRect_;
    platform::gfx::Surface* destSurface_ = nullptr;
    platform::gfx::Surface* sourceSurface_ = nullptr;
    uint8_t visible_ = 0;
    int32_t mouseState_ = MOUSE_NONE;
    int32_t previousMouseState_ = MOUSE_NONE;
    uint8_t pressed_ = 0;
    uint8_t enabled_ = 1;
    float lifeStart_ = 0.0f;
    float lifeSpan_ = 0.0f;
    float age_ = 0.0f;
    uint8_t leftPressed_ = 0;
    uint8_t leftClicked_ = 0;
    uint8_t rightPressed_ = 0;
    uint8_t rightClicked_ = 0;
    int32_t soundSlot_ = -1;
    int32_t tooltipBoxId_ = -1;
    uint8_t tooltipShown_ = 0;
    bool hasTooltip_ = false;
    std::string tooltip_;
};
