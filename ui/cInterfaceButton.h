#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceString.h"

class cFont;

// Behaviours of a button's clicks.
enum ButtonKind : int32_t {
    // A click is a left press over the button and its release over it.
    BUTTON_CLICK = 0,
    // As BUTTON_CLICK, and each click flips the selected state.
    BUTTON_TOGGLE = 1,
    // A click is each left press over the button; the highlight stays.
    BUTTON_SELECT = 2,
    // A click in every update while the left button is held over it.
    BUTTON_REPEAT = 3,
};

// The picture button: three arts (normal, highlight, disabled) and, with a
// caption, four labels (normal, highlight, disabled, hover). It turns the
// mouse events routed to it into click messages for its owner by its
// button kind, and plays its sound on the press or the click. Its children belong to it: the button activates,
// updates, draws and deletes them itself.
class cInterfaceButton : public cInterfaceObject {
public:
    cInterfaceButton();
    ~cInterfaceButton() override;

    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // The three arts, then (with a caption) the four labels, each only
    // while visible. True.
    bool Draw() override;
    bool Update(float elapsed) override;
    void SetTargetX(int32_t value) override;
    void SetTargetY(int32_t value) override;
    void SetDestSurface(platform::gfx::Surface* surface) override;
    void SetX(int32_t value) override;
    void SetY(int32_t value) override;
    void SetVisible(bool visible) override;
    int32_t SetMouseState(int32_t event) override { return ClickableSetMouseState(event); }

    // Bitmap names of the three arts (before Activate).
    void SetBitmaps(const char* highlight, const char* normal, const char* disabled);
    void SetFills(uint32_t normal, uint32_t highlight, uint32_t disabled);
    void SetButtonKind(int32_t kind) { kind_ = kind; }
    int32_t GetButtonKind() const { return kind_; }

    // The caption in all four labels, in the manager's font of that index,
    // centred in the button's width and vertically on a capital letter; the
    // highlight label is shifted by (dx, dy). Before Activate.
    void SetText(const char* text, int32_t font, int32_t dx, int32_t dy);
    // Makes the highlight label a separate text placed anywhere.
    void SetHighlightLabel(const char* text, cFont* font, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t flags);
    // Disabled: only the disabled art and label show and the mouse is
    // ignored.
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return disabled_ != 0; }
    // Clicks the button as a press and release over it would (its sound,
    // then its message to its owner), for a key that stands for it. False,
    // and nothing posted, while it is hidden or disabled.
    bool Press();
    // Locked: the normal art stays drawn but the button takes no mouse
    // events. Nothing while disabled.
    void SetLocked(bool locked);
    void ShowNormal();
    void ShowHighlighted();
    bool IsSelected() const { return selected_ != 0; }
    bool HasLabels() const { return hasLabels_ != 0; }

    cInterfaceArt& GetNormalArt() { return *normalArt_; }
    cInterfaceArt& GetHighlightArt() { return *highlightArt_; }
    cInterfaceArt& GetDisabledArt() { return *disabledArt_; }
    cInterfaceString& GetNormalLabel() { return normalLabel_; }
    cInterfaceString& GetHighlightLabel() { return highlightLabel_; }
    cInterfaceString& GetDisabledLabel() { return disabledLabel_; }
    cInterfaceString& GetHoverLabel() { return hoverLabel_; }

private:
    // Shows one of the four labels and hides the other three.
    void ShowOnlyLabel(cInterfaceString& label);
    void ShowArts(bool normal, bool highlight, bool disabled);
    // The three arts in the order normal, highlight, disabled.
    std::array<cInterfaceArt*, 3> Arts() const { return {normalArt_.get(), highlightArt_.get(), disabledArt_.get()}; }
    void UpdateClickOrRepeat(bool over, bool repeat);
    void UpdateToggle(bool over);
    void UpdateSelect(bool over);

    std::unique_ptr<cInterfaceArt> normalArt_;
    std::unique_ptr<cInterfaceArt> highlightArt_;
    std::unique_ptr<cInterfaceArt> disabledArt_;
    uint8_t hasLabels_ = 0;
    cInterfaceString normalLabel_;
    cInterfaceString highlightLabel_;
    cInterfaceString disabledLabel_;
    cInterfaceString hoverLabel_;
    uint32_t normalFill_ = 0x8000;
    uint32_t highlightFill_ = 0x400;
    uint32_t disabledFill_ = 0x10;
    int32_t kind_ = BUTTON_CLICK;
    uint8_t selected_ = 0;
    uint8_t soundPlayed_ = 0;
};
