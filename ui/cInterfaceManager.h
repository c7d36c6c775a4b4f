#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "ui/cInterfaceObject.h"

class CCursorInterface;
class cFont;
class cInterfaceMenu;
class cSoundPackage;
class cSoundSystem;

// The interface manager: owns every widget of the screen under an integer
// id. Screens ask its factories for widgets and address them by id from
// then on. Once a frame it routes the input manager's mouse-button messages
// (at address (8, -1)) to the widgets under the mouse, updates every widget
// (deleting finished ones) and draws the background snapshot and then every
// enabled widget, in creation order, onto its destination surface (the
// display's back buffer). It also owns the five interface fonts, a sound
// package for interface sounds, the mouse cursor set and the message panel.
//
// Widget ids follow creation order from 0 and are never reused; -1 means
// no widget. The manager is itself a widget: its own visible flag switches
// the whole interface on and off. Game thread only.
class cInterfaceManager : public cInterfaceObject {
public:
    static constexpr int FONT_TABLE_SIZE = 200;
    static constexpr int INTERFACE_FONT_COUNT = 5;
    // The longest a message shows, in milliseconds.
    static constexpr float MAX_MESSAGE_LIFE_MS = 600000.0f;
    // Factory defaults of the message panel made by ShowMessage.
    static constexpr int32_t MESSAGE_X = 250;
    static constexpr int32_t MESSAGE_Y = 500;

    // A new sound package of the sound system (none without one), no
    // widgets, visible, cursor enabled. The first manager made while none is
    // installed becomes the installed one (GetInterfaceManager).
    explicit cInterfaceManager(cSoundSystem* soundSystem = nullptr);
    // Deletes the fonts, the message panel and every widget, the cursor
    // set, and hands the sound package back to the sound system (which must
    // outlive the manager). Uninstalls itself.
    ~cInterfaceManager() override;

    // Loads fonts 0 to 4 from "./data/fonts/font%d"; a font that fails to
    // load stays in the table, empty. True.
    bool LoadFonts();
    // Keeps the draw system, activates every widget (false at the first that
    // fails), then makes and activates the cursor set. True.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    bool IsActive() const { return drawSystem_ != nullptr; }
    // Routes the mouse, updates the widgets and the cursor; false while the
    // manager is invisible (the mouse messages then stay queued).
    bool Update(float elapsed) override;
    // The background snapshot, then every enabled widget; false while
    // invisible.
    bool Draw() override;
    // Passed to every widget; the manager's own fields stay.
    void SetTargetX(int32_t value) override;
    void SetTargetY(int32_t value) override;
    void SetWidth(int32_t value) override;
    void SetHeight(int32_t value) override;
    // Kept as the manager's destination surface and passed to every widget.
    void SetDestSurface(platform::gfx::Surface* surface) override;

    platform::gfx::DrawSystem* GetDrawSystem() const { return drawSystem_; }
    // A font of the table, null for an empty entry or an index outside it.
    cFont* GetFont(int32_t index) const;
    int32_t GetFontCount() const { return fontCount_; }

    // Takes the widget, gives it the next id and appends it; -1 for null.
    int32_t AddObject(std::unique_ptr<cInterfaceObject> widget);
    // Unlinks and deletes the widget; an unknown id is ignored.
    void RemoveObject(int32_t id);
    // The widget, null for an unknown id.
    cInterfaceObject* GetObject(int32_t id) const;
    // The owner id of the first visible menu, -1 when none is open.
    int32_t FindOpenMenu() const;
    int32_t GetNextId() const { return nextId_; }
    int32_t GetWidgetCount() const { return static_cast<int32_t>(widgets_.size()); }
    // The widget that took the last left or right press, -1 when it hit
    // nothing.
    int32_t GetLastPressedId() const { return lastPressedId_; }

    // Operations by id: false (or nothing) for an unknown id.
    bool SetObjectDestSurface(int32_t id, platform::gfx::Surface* surface);
    bool ActivateObject(int32_t id, platform::gfx::DrawSystem* drawSystem);
    // Showing a widget while the manager is invisible shows the manager.
    bool ShowObject(int32_t id, bool show);
    bool SetObjectLife(int32_t id, float milliseconds);
    // The caption of a bitmap button; false for another kind of widget.
    bool SetButtonText(int32_t id, const char* text, int32_t font, int32_t dx, int32_t dy);
    // Adds interface sound n to the package for the widget; true when it
    // got a slot.
    bool SetObjectSound(int32_t id, int32_t number);
    bool PlayObjectSound(int32_t id);
    // The 800 × 600 picture copied to the back buffer before the widgets;
    // null stops the copy. Not owned. The widgets with ids below
    // firstLiveId were drawn into the picture and are not drawn over it
    // again (0: every widget is drawn); a new picture or none resets it.
    void SetOffscreenSurface(platform::gfx::Surface* surface, int32_t firstLiveId = 0) {
        offscreen_ = surface;
        firstLiveId_ = surface != nullptr ? firstLiveId : 0;
    }
    platform::gfx::Surface* GetOffscreenSurface() const { return offscreen_; }

    // A plain 2D interface sound on channel 1; the slot, -1 without a
    // package or when it cannot be added.
    int32_t AddSound(const char* file);
    void PlaySound(int32_t slot);
    cSoundPackage* GetSoundPackage() const { return soundPackage_; }

    void SetCursorType(int32_t cursor);
    void DrawCursor();
    CCursorInterface* GetCursor() const { return cursor_.get(); }
    void SetCursorEnabled(bool enabled) { cursorEnabled_ = enabled ? 1 : 0; }
    bool IsCursorEnabled() const { return cursorEnabled_ != 0; }

    // Outside play nothing is shown (-1). At (250, 500) the text becomes a
    // line of the message panel (made on first use); elsewhere a floating
    // label centred on x in font 4. Life in milliseconds, 0 to
    // MAX_MESSAGE_LIFE_MS (0: a panel line that never expires; any other
    // value, negative or not a number included, shows the longest, with a
    // log line); colour components 0-255. Returns the panel's id
    // (-1 when there is none).
    virtual int32_t ShowMessage(const char* text, int32_t x, int32_t y, float life, float red, float green,
                                float blue, bool fade, bool rise);
    void RemoveMessagePanel();
    int32_t GetMessagePanelId() const { return messagePanelId_; }

    // Factories: each returns the new widget's id, -1 when none was added.
    // The widget is neither activated nor shown (except AddMenu, which
    // activates its menu).
    int32_t AddString(const char* text, int32_t x, int32_t y, int32_t font, const char* tooltip, int32_t width,
                      int32_t height, int32_t flags);
    int32_t AddArt(const char* file, int32_t x, int32_t y, int32_t height, int32_t width, uint32_t fillColour);
    int32_t AddButton(const char* highlight, const char* normal, const char* disabled, int32_t targetX,
                      int32_t targetY, int32_t width, int32_t height, int32_t x, int32_t y, int32_t clipLeft,
                      int32_t clipTop, int32_t clipRight, int32_t clipBottom, int32_t code, int32_t ownerId,
                      int32_t ownerType, int32_t kind, uint32_t normalFill, uint32_t highlightFill,
                      uint32_t disabledFill);
    int32_t AddDialogBox(int32_t state, const char* bitmap, const char* text, int32_t targetX, int32_t targetY,
                         int32_t width, int32_t height, int32_t textOffsetX, int32_t textOffsetY, int32_t textWidth,
                         int32_t textHeight, int32_t textFlags, int32_t font, int32_t x, int32_t y, int32_t moveTime,
                         int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, int32_t anchor,
                         uint32_t panelColour, uint8_t fitToText, int32_t clickable);
    int32_t AddEditBox(int32_t state, int32_t width, int32_t height, int32_t textOffsetX, int32_t textOffsetY,
                       int32_t textAreaWidth, int32_t textAreaHeight, int32_t font, int32_t x, int32_t y,
                       int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom, uint32_t fillColour);
    int32_t AddHotSpot(int32_t x, int32_t y, int32_t height, int32_t width, int32_t code, int32_t ownerId,
                       int32_t ownerType, uint8_t postOnPress);
    int32_t AddDragnDrop(const char* file, int32_t x, int32_t y, int32_t height, int32_t width, int32_t ownerId,
                         int32_t ownerType);
    int32_t AddScrollingText(const char* text, int32_t font, int32_t x, int32_t y, int32_t width, int32_t height,
                             const char* upBitmap, const char* upHighlight, int32_t upX, int32_t upY,
                             const char* downBitmap, const char* downHighlight, int32_t downX, int32_t downY,
                             int32_t buttonWidth, int32_t buttonHeight);
    int32_t AddMenu(int32_t state, const char* topBitmap, const char* bottomBitmap, const char* const* items,
                    int32_t itemCount, int32_t targetX, int32_t targetY, int32_t font, int32_t x, int32_t y,
                    int32_t unused, int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                    int32_t choiceCode, int32_t ownerType, int32_t ownerId, uint8_t highlightBar,
                    const char* const* titleLines, int32_t titleLineCount);
    int32_t AddChildMenu(int32_t parentId, int32_t item, int32_t state, const char* const* entries,
                         int32_t entryCount, int32_t choiceCode, uint8_t horizontal, const char* const* titleLines,
                         int32_t titleLineCount);
    int32_t AddDarkenArea(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);

private:
    // The widget list in creation order (ids only grow, so id order is
    // creation order).
    using WidgetList = std::map<int32_t, std::unique_ptr<cInterfaceObject>>;

    int32_t AddFactoryWidget(std::unique_ptr<cInterfaceObject> widget);
    void RouteMouseMessages();
    void RoutePress(int32_t event);
    void RouteRelease(int32_t event);
    // The first widget after the given id, null when none follows.
    cInterfaceObject* NextWidget(int32_t afterId) const;
    void ForgetMessagePanel();

    cSoundSystem* soundSystem_;
    cSoundPackage* soundPackage_ = nullptr;
    int32_t lastPressedId_ = -1;
    uint8_t cursorEnabled_ = 1;
    platform::gfx::DrawSystem* drawSystem_ = nullptr;
    platform::gfx::Surface* offscreen_ = nullptr;
    int32_t firstLiveId_ = 0;
    int32_t fontCount_ = 0;
    std::array<std::unique_ptr<cFont>, FONT_TABLE_SIZE> fonts_;
    int32_t nextId_ = 0;
    WidgetList widgets_;
    std::unique_ptr<CCursorInterface> cursor_;
    int32_t messagePanelId_ = -1;
    bool messagePanelFrozen_ = false;
};

// The interface manager of the program, null when none is installed; tests
// install their own.
cInterfaceManager* GetInterfaceManager();
void SetInterfaceManager(cInterfaceManager* manager);
