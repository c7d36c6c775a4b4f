/*
 * Keeps the game's interface widgets in one table ordered by id, builds them from long argument
 * lists, and passes mouse events, time and drawing on to them. The Add functions configure a
 * widget, hand over its ownership and return its id, which is how callers reach it afterwards. A
 * widget still has to be given a surface, activated and shown, and ShowMessage goes through that
 * whole sequence. In each frame Update routes the queued mouse messages, then updates the widgets
 * or removes finished ones, and Draw paints them in ascending id order. Activate stores the draw
 * system that AddMenu and ShowMessage use later, and LoadFonts must have run before a font index
 * gives a font.
 */
#include "ui/cInterfaceManager.h"

#include <cstdio>

#include "audio/cSoundPackage.h"
#include "audio/SoundTypes.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "platform/gfx/Surface.h"
#include "ui/CCursorInterface.h"
#include "ui/CInterfaceDarkenArea.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/CInterfaceHotSpot.h"
#include "ui/CInterfaceScrollingText.h"
#include "ui/cFont.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceDialogBox.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceMenu.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace {

// The number is the font's slot in the table, so slot 4 loads "./data/fonts/font4" and GetFont(4)
// returns it.
constexpr const char* FONT_NAME = "./data/fonts/font%d";
// The message panel ShowMessage makes.
constexpr int32_t PANEL_FONT = 1;
constexpr int32_t PANEL_WIDTH = 305;
constexpr int32_t PANEL_HEIGHT = 90;
constexpr int32_t PANEL_X = 265;
constexpr int32_t PANEL_Y = 500;
// In a network game the panel sits 65 pixels higher and covers y 435 to 525 instead of 500 to 590.
constexpr int32_t PANEL_Y_NETWORK = 435;
constexpr int32_t PANEL_MAX_LINES = 16;
// Floating message labels: font 4, 400 pixels wide, centred on x.
constexpr int32_t FLOATING_FONT = 4;
// ShowMessage subtracts half of this from x, so a label asked for at x 400 starts at 200 and ends
// at 600.
constexpr int32_t FLOATING_WIDTH = 400;
constexpr int32_t FLOATING_HEIGHT = 17;
// Menus open with this move time.
constexpr int32_t MENU_MOVE_TIME = 250;

// Not owned: the pointer is set by the first manager constructed or by SetInterfaceManager, and
// cleared when that manager is destroyed.
cInterfaceManager* installedManager = nullptr;

// Puts a new widget at (x, y) with its target there too.
void PlaceAt(cInterfaceObject& widget, int32_t x, int32_t y) {
    widget.SetX(x);
    widget.SetY(y);
    // With the target equal to the position the widget has no distance to travel. Widgets that
    // start away from their resting place set the two pairs separately instead.
    widget.SetTargetX(x);
    widget.SetTargetY(y);
}

}  // namespace

cInterfaceManager* GetInterfaceManager() { return installedManager; }

// Replaces whatever manager is installed without destroying it; null leaves none installed.
void SetInterfaceManager(cInterfaceManager* manager) { installedManager = manager; }

cInterfaceManager::cInterfaceManager(cSoundSystem* soundSystem) : soundSystem_(soundSystem) {
    visible_ = 1;
    if (soundSystem_ != nullptr) soundPackage_ = soundSystem_->CreatePackage();
    // The first manager becomes the installed one by itself. A later one does not displace it and
    // has to be installed with SetInterfaceManager.
    if (installedManager == nullptr) installedManager = this;
}

// The manager stays installed until the last step, so a widget destructor that asks for the
// interface manager still finds this one while the table is being emptied.
cInterfaceManager::~cInterfaceManager() {
    for (auto& font : fonts_) font.reset();
    fontCount_ = 0;
    // Done while the table is still whole, so the game state's pointer to the panel is cleared
    // along with the panel.
    RemoveMessagePanel();
    while (!widgets_.empty()) {
        // The entry leaves the table before its widget is destroyed, because a widget's destructor
        // may call RemoveObject for others. Starting again from begin() each time keeps the loop
        // valid whatever such a call removed.
        auto node = widgets_.extract(widgets_.begin());
        node.mapped().reset();
    }
    nextId_ = 0;
    cursor_.reset();
    if (soundSystem_ != nullptr) soundPackage_ = soundSystem_->DestroyPackage(soundPackage_);
    // Another manager may have been installed meanwhile, and its pointer must survive this
    // destructor.
    if (installedManager == this) installedManager = nullptr;
}

bool cInterfaceManager::LoadFonts() {
    for (int i = 0; i < INTERFACE_FONT_COUNT; ++i) {
        char name[64];
        // fontCount_ serves as both the file number and the table slot, which keeps the two equal.
        // The longest possible name is well below the 64 characters of the buffer.
        std::snprintf(name, sizeof name, FONT_NAME, fontCount_);
        auto font = std::make_unique<cFont>();
        font->LoadFile(name);
        fonts_[static_cast<size_t>(fontCount_)] = std::move(font);
        ++fontCount_;
    }
    return true;
}

// Null for an index outside the table and for a slot with no font loaded. The manager keeps
// ownership, so the pointer must not be deleted or used after the manager is gone.
cFont* cInterfaceManager::GetFont(int32_t index) const {
    if (index < 0 || index >= FONT_TABLE_SIZE) return nullptr;
    return fonts_[static_cast<size_t>(index)].get();
}

// Stops at the first widget that fails and returns false, in which case the later widgets are not
// activated and the cursor is not remade.
bool cInterfaceManager::Activate(gfx::DrawSystem* drawSystem) {
    drawSystem_ = drawSystem;
    offscreen_ = nullptr;
    // With no background picture and the first live id at 0, Draw paints the widgets from the
    // lowest id on again.
    firstLiveId_ = 0;
    for (int32_t after = -1; cInterfaceObject* widget = NextWidget(after);) {
        // The id is copied before the widget runs, so the walk can go on even if the call changes
        // the table.
        after = widget->GetId();
        if (!widget->Activate(drawSystem)) return false;
    }
    // A new cursor replaces the previous one at each activation. Until the first successful one
    // cursor_ may be null, which is why its users test it.
    cursor_ = std::make_unique<CCursorInterface>(this);
    cursor_->Activate();
    return true;
}

// Returns the widget with the smallest id above afterId, or null at the end; -1 starts a walk.
// Loops step by id instead of holding an iterator, so widgets may be added or removed on the way.
// With ids 0, 2 and 5, a walk standing at 2 goes to 5, or ends if 5 was removed meanwhile. A
// widget added during the walk has a higher id and is reached in the same pass.
cInterfaceObject* cInterfaceManager::NextWidget(int32_t afterId) const {
    auto next = widgets_.upper_bound(afterId);
    return next != widgets_.end() ? next->second.get() : nullptr;
}

void cInterfaceManager::SetTargetX(int32_t value) {
    // Gives the same value to each widget now in the table; widgets added later are not affected.
    // This loop holds an iterator, so the setter must not remove the widget it is called on.
    for (auto& [id, widget] : widgets_) widget->SetTargetX(value);
}

void cInterfaceManager::SetTargetY(int32_t value) {
    for (auto& [id, widget] : widgets_) widget->SetTargetY(value);
}

void cInterfaceManager::SetWidth(int32_t value) {
    for (auto& [id, widget] : widgets_) widget->SetWidth(value);
}

void cInterfaceManager::SetHeight(int32_t value) {
    for (auto& [id, widget] : widgets_) widget->SetHeight(value);
}

void cInterfaceManager::SetDestSurface(gfx::Surface* surface) {
    // Remembered for the message panel and floating labels, which ShowMessage gives this surface
    // when it makes them, and as Draw's fallback when the display has no back buffer.
    destSurface_ = surface;
    for (auto& [id, widget] : widgets_) widget->SetDestSurface(surface);
}

// Takes ownership and returns the new id, or -1 for null without using up an id. Ids are not
// reused after a removal, so an old id can't come to mean another widget.
int32_t cInterfaceManager::AddObject(std::unique_ptr<cInterfaceObject> widget) {
    if (widget == nullptr) return -1;
    const int32_t id = nextId_++;
    widget->SetId(id);
    // A manager set beforehand is kept.
    if (widget->GetManager() == nullptr) widget->SetManager(this);
    widgets_.emplace(id, std::move(widget));
    return id;
}

// Unlike AddObject this replaces any manager the widget already has, and it needs a widget that is
// not null.
int32_t cInterfaceManager::AddFactoryWidget(std::unique_ptr<cInterfaceObject> widget) {
    widget->SetManager(this);
    return AddObject(std::move(widget));
}

// An unknown or already removed id does nothing, so removing twice is harmless.
void cInterfaceManager::RemoveObject(int32_t id) {
    auto found = widgets_.find(id);
    if (found == widgets_.end()) return;
    // Unlinked first: the widget's destructor may remove further widgets.
    std::unique_ptr<cInterfaceObject> widget = std::move(found->second);
    widgets_.erase(found);
    // Clears the game state's raw pointer before the panel is destroyed, so that nothing reached
    // from the panel's destructor finds it there.
    if (id == messagePanelId_) ForgetMessagePanel();
    widget.reset();
}

cInterfaceObject* cInterfaceManager::GetObject(int32_t id) const {
    // Ids run from 0 to nextId_ - 1, so -1, the value for no widget, gives null here. An id in
    // that range can also give null once its widget is removed.
    if (id < 0 || id >= nextId_) return nullptr;
    auto found = widgets_.find(id);
    return found != widgets_.end() ? found->second.get() : nullptr;
}

// Returns the owner id of the visible menu with the lowest id, not the id of the menu itself, or
// -1 when no menu is visible.
int32_t cInterfaceManager::FindOpenMenu() const {
    for (const auto& [id, widget] : widgets_) {
        if (widget->IsVisible() && dynamic_cast<const cInterfaceMenu*>(widget.get()) != nullptr) {
            return widget->GetOwnerId();
        }
    }
    return -1;
}

bool cInterfaceManager::SetObjectDestSurface(int32_t id, gfx::Surface* surface) {
    cInterfaceObject* widget = GetObject(id);
    if (widget == nullptr) return false;
    widget->SetDestSurface(surface);
    return true;
}

bool cInterfaceManager::ActivateObject(int32_t id, gfx::DrawSystem* drawSystem) {
    cInterfaceObject* widget = GetObject(id);
    // False for an unknown id as well as for a widget that failed to activate.
    return widget != nullptr && widget->Activate(drawSystem);
}

bool cInterfaceManager::ShowObject(int32_t id, bool show) {
    cInterfaceObject* widget = GetObject(id);
    if (widget == nullptr) return false;
    // Update and Draw do nothing while the manager is hidden, so showing a widget shows the
    // manager too. Hiding a widget leaves the manager as it is.
    if (show && !IsVisible()) SetVisible(true);
    widget->SetVisible(show);
    return true;
}

bool cInterfaceManager::SetObjectLife(int32_t id, float milliseconds) {
    cInterfaceObject* widget = GetObject(id);
    if (widget == nullptr) return false;
    widget->SetLife(0.0f, milliseconds);
    return true;
}

bool cInterfaceManager::SetButtonText(int32_t id, const char* text, int32_t font, int32_t dx, int32_t dy) {
    // The cast of a null pointer is null, so an unknown id and a widget that is not a button both
    // end in false.
    auto* button = dynamic_cast<cInterfaceButton*>(GetObject(id));
    if (button == nullptr) return false;
    button->SetText(text, font, dx, dy);
    return true;
}

// A number outside the sound table takes the widget's sound away by setting slot -1. The result is
// true when the widget ends up with a sound, so removing one returns false.
bool cInterfaceManager::SetObjectSound(int32_t id, int32_t number) {
    cInterfaceObject* widget = GetObject(id);
    if (widget == nullptr) return false;
    widget->SetSoundSlot(number >= 0 && number < INTERFACE_SOUND_COUNT ? AddSound(InterfaceSoundFiles[number]) : -1);
    return widget->GetSoundSlot() != -1;
}

bool cInterfaceManager::PlayObjectSound(int32_t id) {
    cInterfaceObject* widget = GetObject(id);
    if (widget == nullptr) return false;
    widget->PlaySound();
    return true;
}

int32_t cInterfaceManager::AddSound(const char* file) {
    // Without a sound package the slot is -1, the same value that marks a widget as having no
    // sound.
    if (soundPackage_ == nullptr || file == nullptr) return -1;
    // A plain 2D sound on the effects channel at full volume, centred.
    return soundPackage_->AddSound(file, SOUND_KIND_2D, SOUND_CHANNEL_EFFECTS, 0, 0, 100, 64, 0.0f, 0.0f, 0.0f,
                                   600.0f, 0);
}

void cInterfaceManager::PlaySound(int32_t slot) {
    if (soundPackage_ != nullptr) soundPackage_->Play(slot);
}

void cInterfaceManager::SetCursorType(int32_t cursor) {
    if (cursor_ == nullptr) return;
    cursor_->SetCursorType(cursor);
    // The label number goes back to 0 with each change of type, so a caller who wants a label must
    // set it after this call.
    cursor_->SetLabelNumber(0);
}

// Draw leaves the cursor out, so this has to be called after it for the cursor to lie on top of
// the widgets.
void cInterfaceManager::DrawCursor() {
    if (cursorEnabled_ != 0 && cursor_ != nullptr) cursor_->Draw();
}

// Passes a press to the visible widgets that are under the mouse or sticky. Where several overlap
// they each get it, and lastPressedId_ ends as the highest id among them, which is the one drawn
// last. It is -1 when the press hit nothing.
void cInterfaceManager::RoutePress(int32_t event) {
    lastPressedId_ = -1;
    for (int32_t after = -1; cInterfaceObject* widget = NextWidget(after);) {
        after = widget->GetId();
        if (widget->IsVisible() && (widget->IsMouseOver() || widget->IsSticky())) {
            widget->SetMouseState(event);
            lastPressedId_ = widget->GetId();
        }
    }
}

// A release goes to the visible widgets wherever the mouse is, so one that was pressed and then
// left by the pointer still learns that the button came up.
void cInterfaceManager::RouteRelease(int32_t event) {
    for (int32_t after = -1; cInterfaceObject* widget = NextWidget(after);) {
        after = widget->GetId();
        if (widget->IsVisible()) widget->SetMouseState(event);
    }
}

void cInterfaceManager::RouteMouseMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Takes the waiting messages for the interface until none is left, so several clicks within
    // one frame are handled in queue order. Messages with other codes are taken and dropped.
    while (queue->GetMessage(message, ADDRESS_INTERFACE, -1) != 0) {
        switch (message.code) {
            case GAMEMESSAGE_LBUTTON_DOWN:
                RoutePress(MOUSE_LEFT_PRESS);
                break;
            case GAMEMESSAGE_LBUTTON_UP:
                RouteRelease(MOUSE_LEFT_RELEASE);
                break;
            case GAMEMESSAGE_RBUTTON_DOWN:
                RoutePress(MOUSE_RIGHT_PRESS);
                break;
            case GAMEMESSAGE_RBUTTON_UP:
                RouteRelease(MOUSE_RIGHT_RELEASE);
                break;
            default:
                break;
        }
    }
}

bool cInterfaceManager::Update(float elapsed) {
    if (!IsVisible()) return false;
    // The id is -1 while there is no panel, and the cast then gives null and skips this step.
    if (auto* panel = dynamic_cast<cInterfaceScrollingDM*>(GetObject(messagePanelId_))) {
        // Outside play mode the panel is frozen on each update. messagePanelFrozen_ remembers
        // this, so the panel is released once, on the first update back in play mode.
        if (!ui::detail::IsPlayMode()) {
            panel->SetFrozen(true);
            messagePanelFrozen_ = true;
        } else if (messagePanelFrozen_) {
            panel->SetFrozen(false);
            messagePanelFrozen_ = false;
        }
    }
    // Clicks are routed before the widgets update, so a widget acts on a click in the same frame.
    RouteMouseMessages();
    for (int32_t after = -1; cInterfaceObject* widget = NextWidget(after);) {
        after = widget->GetId();
        // A widget that finishes during its own Update stays in the table until the next call,
        // where it is removed instead of updated.
        if (widget->GetState() == WIDGET_FINISHED) {
            RemoveObject(after);
        } else {
            widget->Update(elapsed);
        }
    }
    if (cursor_ != nullptr) cursor_->Update(elapsed);
    return true;
}

bool cInterfaceManager::Draw() {
    if (!IsVisible()) return false;
    if (offscreen_ != nullptr) {
        gfx::Surface* backBuffer = ui::detail::DisplayBackBuffer();
        // Falls back to the manager's own destination surface when the display offers no back
        // buffer.
        if (backBuffer == nullptr) backBuffer = destSurface_;
        if (backBuffer != nullptr) {
            const gfx::Rect whole = ui::detail::SCREEN_RECT;
            gfx::Result result = backBuffer->BltFast(0, 0, offscreen_, &whole, gfx::BLTFAST_WAIT);
            if (result == gfx::RESULT_SURFACE_LOST) result = offscreen_->Restore();
            if (gfx::Failed(result)) {
                DebugLog("cInterfaceManager: (ERROR) :Draw(): Couldn't blit offscreen buffer to back buffer.\n");
            }
        }
    }
    // The widgets the picture holds already are not drawn over it again.
    for (int32_t after = firstLiveId_ - 1; cInterfaceObject* widget = NextWidget(after);) {
        after = widget->GetId();
        if (widget->IsEnabled()) widget->Draw();
    }
    return true;
}

// Resets the panel's id, its frozen mark and the game state's pointer together, so none of them
// outlives the panel. The next panel message then makes a new one.
void cInterfaceManager::ForgetMessagePanel() {
    messagePanelId_ = -1;
    messagePanelFrozen_ = false;
    if (sGameState* state = GetGameState()) state->messagePanel = nullptr;
}

void cInterfaceManager::RemoveMessagePanel() {
    const int32_t id = messagePanelId_;
    if (id == -1) return;
    ShowObject(id, false);
    RemoveObject(id);
    // RemoveObject does this itself when it finds the panel; the call here covers an id whose
    // widget is no longer in the table.
    ForgetMessagePanel();
}

// The position (MESSAGE_X, MESSAGE_Y) is a marker that sends the text to the shared scrolling
// panel; other positions make a floating label of its own. Outside play mode nothing is shown and
// the result is -1. Otherwise the result is the panel's id, also for a floating label, and -1
// while no panel exists.
int32_t cInterfaceManager::ShowMessage(const char* text, int32_t x, int32_t y, float life, float red, float green,
                                       float blue, bool fade, bool rise) {
    if (!ui::detail::IsPlayMode()) return -1;
    // A life beyond the longest, or none that is a number of milliseconds,
    // shows the text as long as the longest.
    if (!(life >= 0.0f && life <= MAX_MESSAGE_LIFE_MS)) {
        DebugLog("cInterfaceManager::ShowMessage : (WARNING) : a life of %g ms for \"%s\"; it shows %g ms.\n",
                 static_cast<double>(life), text != nullptr ? text : "", static_cast<double>(MAX_MESSAGE_LIFE_MS));
        life = MAX_MESSAGE_LIFE_MS;
    }
    // The conversion cuts off the fraction, so 127.9 becomes 127.
    const int32_t r = static_cast<int32_t>(red);
    const int32_t g = static_cast<int32_t>(green);
    const int32_t b = static_cast<int32_t>(blue);
    if (x == MESSAGE_X && y == MESSAGE_Y) {
        // The panel is made on the first message and then reused. Its colour is set when it is
        // made, so colours given with later messages do not change it.
        auto* panel = dynamic_cast<cInterfaceScrollingDM*>(GetObject(messagePanelId_));
        if (panel == nullptr) {
            auto made = std::make_unique<cInterfaceScrollingDM>();
            made->SetFontIndex(PANEL_FONT);
            made->SetHeight(PANEL_HEIGHT);
            made->SetWidth(PANEL_WIDTH);
            made->SetX(PANEL_X);
            made->SetY(IsNetworkGame() ? PANEL_Y_NETWORK : PANEL_Y);
            made->SetClipRect(ui::detail::SCREEN_RECT);
            made->SetMaxLineCount(PANEL_MAX_LINES);
            made->SetColour(MakeColor16(r, g, b));
            // The raw pointer is taken before ownership moves to the table; it stays valid because
            // the widget itself does not move.
            panel = made.get();
            messagePanelId_ = AddFactoryWidget(std::move(made));
            SetObjectDestSurface(messagePanelId_, destSurface_);
            ActivateObject(messagePanelId_, drawSystem_);
            ShowObject(messagePanelId_, true);
            if (sGameState* state = GetGameState()) state->messagePanel = panel;
        }
        // The panel gets a point in time, not a duration: a life of 5000 at time 20000 gives
        // 25000. A life of 0 is passed on as expiry 0 without adding the clock.
        const uint32_t expiry = life == 0.0f ? 0 : ui::detail::Now() + static_cast<uint32_t>(life);
        panel->AddMessage(text, expiry);
    } else {
        const int32_t id = AddString(text, x - FLOATING_WIDTH / 2, y, FLOATING_FONT, nullptr, FLOATING_WIDTH,
                                     FLOATING_HEIGHT, LAYOUT_CENTRED);
        // The label is fetched back by id because AddString has already given it to the table. Its
        // colours and effects are set before it is activated and shown.
        if (auto* label = dynamic_cast<cInterfaceString*>(GetObject(id))) {
            label->SetColour(MakeColor16(r, g, b));
            label->SetFullColour(r, g, b);
            label->SetFade(fade);
            label->SetRise(rise);
        }
        SetObjectDestSurface(id, destSurface_);
        ActivateObject(id, drawSystem_);
        ShowObject(id, true);
        SetObjectLife(id, life);
    }
    return messagePanelId_;
}

// The font index is turned into a pointer here, so fonts must be loaded first; an index with no
// font gives the label a null font.
int32_t cInterfaceManager::AddString(const char* text, int32_t x, int32_t y, int32_t font, const char* tooltip,
                                     int32_t width, int32_t height, int32_t flags) {
    auto label = std::make_unique<cInterfaceString>();
    label->SetText(text);
    PlaceAt(*label, x, y);
    label->SetFont(GetFont(font));
    label->SetTooltip(tooltip);
    label->SetWidth(width);
    label->SetHeight(height);
    label->SetLayoutFlags(flags);
    return AddFactoryWidget(std::move(label));
}

// Height comes before width here, as in AddHotSpot and AddDragnDrop, while AddString and AddButton
// take width first. The compiler can't catch a swap, since both are int32_t.
int32_t cInterfaceManager::AddArt(const char* file, int32_t x, int32_t y, int32_t height, int32_t width,
                                  uint32_t fillColour) {
    auto art = std::make_unique<cInterfaceArt>();
    art->SetFillColour(fillColour);
    art->SetBitmapName(file);
    PlaceAt(*art, x, y);
    art->SetHeight(height);
    art->SetWidth(width);
    return AddFactoryWidget(std::move(art));
}

// The target pair comes well before the starting pair x, y in the argument list. The two may
// differ, so the button can begin away from its resting place.
int32_t cInterfaceManager::AddButton(const char* highlight, const char* normal, const char* disabled,
                                     int32_t targetX, int32_t targetY, int32_t width, int32_t height, int32_t x,
                                     int32_t y, int32_t clipLeft, int32_t clipTop, int32_t clipRight,
                                     int32_t clipBottom, int32_t code, int32_t ownerId, int32_t ownerType,
                                     int32_t kind, uint32_t normalFill, uint32_t highlightFill,
                                     uint32_t disabledFill) {
    auto button = std::make_unique<cInterfaceButton>();
    button->SetBitmaps(highlight, normal, disabled);
    button->SetWidth(width);
    button->SetHeight(height);
    button->SetTargetX(targetX);
    button->SetTargetY(targetY);
    button->SetX(x);
    button->SetY(y);
    button->SetClipRect(gfx::Rect{clipLeft, clipTop, clipRight, clipBottom});
    button->SetFills(normalFill, highlightFill, disabledFill);
    button->SetMessageCode(code);
    button->SetOwner(ownerId, ownerType);
    button->SetButtonKind(kind);
    return AddFactoryWidget(std::move(button));
}

// Here too targetX and targetY precede x and y. The clip rectangle is given by its edges, left,
// top, right and bottom, not by a width and height.
int32_t cInterfaceManager::AddDialogBox(int32_t state, const char* bitmap, const char* text, int32_t targetX,
                                        int32_t targetY, int32_t width, int32_t height, int32_t textOffsetX,
                                        int32_t textOffsetY, int32_t textWidth, int32_t textHeight,
                                        int32_t textFlags, int32_t font, int32_t x, int32_t y, int32_t moveTime,
                                        int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom,
                                        int32_t anchor, uint32_t panelColour, uint8_t fitToText,
                                        int32_t clickable) {
    auto box = std::make_unique<cInterfaceDialogBox>();
    box->SetState(state);
    box->SetBitmapName(bitmap);
    box->SetTargetX(targetX);
    box->SetTargetY(targetY);
    box->SetWidth(width);
    box->SetHeight(height);
    box->SetTextOffsetX(textOffsetX);
    box->SetTextOffsetY(textOffsetY);
    box->SetTextWidth(textWidth);
    box->SetTextHeight(textHeight);
    box->SetTextFlags(textFlags);
    box->SetFont(GetFont(font));
    box->SetX(x);
    box->SetY(y);
    box->SetText(text);
    box->SetMoveTime(moveTime);
    box->SetClipRect(gfx::Rect{clipLeft, clipTop, clipRight, clipBottom});
    box->SetAnchor(anchor);
    box->SetPanelColour(panelColour);
    box->SetFitToText(fitToText != 0);
    box->SetClickable(clickable);
    return AddFactoryWidget(std::move(box));
}

// The box is placed at rest, and its text area is separate from its outer size. Single-line mode
// is not set here: it has to be chosen after the box is activated, since activation puts it in
// multi-line mode.
int32_t cInterfaceManager::AddEditBox(int32_t state, int32_t width, int32_t height, int32_t textOffsetX,
                                      int32_t textOffsetY, int32_t textAreaWidth, int32_t textAreaHeight,
                                      int32_t font, int32_t x, int32_t y, int32_t clipLeft, int32_t clipTop,
                                      int32_t clipRight, int32_t clipBottom, uint32_t fillColour) {
    auto box = std::make_unique<cInterfaceEditBox>();
    box->SetState(state);
    box->SetWidth(width);
    box->SetHeight(height);
    box->SetTextOffsetX(textOffsetX);
    box->SetTextOffsetY(textOffsetY);
    box->SetTextAreaWidth(textAreaWidth);
    box->SetTextAreaHeight(textAreaHeight);
    box->SetFont(GetFont(font));
    PlaceAt(*box, x, y);
    box->SetClipRect(gfx::Rect{clipLeft, clipTop, clipRight, clipBottom});
    box->SetFillColour(fillColour);
    return AddFactoryWidget(std::move(box));
}

int32_t cInterfaceManager::AddHotSpot(int32_t x, int32_t y, int32_t height, int32_t width, int32_t code,
                                      int32_t ownerId, int32_t ownerType, uint8_t postOnPress) {
    auto spot = std::make_unique<CInterfaceHotSpot>();
    PlaceAt(*spot, x, y);
    spot->SetHeight(height);
    spot->SetWidth(width);
    spot->SetMessageCode(code);
    spot->SetOwner(ownerId, ownerType);
    // The flag arrives as a byte, and a value other than 0 counts as true.
    spot->SetPostOnPress(postOnPress != 0);
    return AddFactoryWidget(std::move(spot));
}

int32_t cInterfaceManager::AddDragnDrop(const char* file, int32_t x, int32_t y, int32_t height, int32_t width,
                                        int32_t ownerId, int32_t ownerType) {
    auto icon = std::make_unique<CInterfaceDragnDrop>(file);
    PlaceAt(*icon, x, y);
    icon->SetHeight(height);
    icon->SetWidth(width);
    icon->SetOwner(ownerId, ownerType);
    return AddFactoryWidget(std::move(icon));
}

int32_t cInterfaceManager::AddScrollingText(const char* text, int32_t font, int32_t x, int32_t y, int32_t width,
                                            int32_t height, const char* upBitmap, const char* upHighlight,
                                            int32_t upX, int32_t upY, const char* downBitmap,
                                            const char* downHighlight, int32_t downX, int32_t downY,
                                            int32_t buttonWidth, int32_t buttonHeight) {
    auto scrolling = std::make_unique<CInterfaceScrollingText>();
    scrolling->SetText(text);
    // This widget gets the font's index, not the pointer that AddString and AddMenu pass.
    scrolling->SetFontIndex(font);
    PlaceAt(*scrolling, x, y);
    scrolling->SetWidth(width);
    scrolling->SetHeight(height);
    scrolling->SetUpButton(upBitmap, upHighlight, upX, upY);
    scrolling->SetDownButton(downBitmap, downHighlight, downX, downY);
    scrolling->SetButtonSize(buttonWidth, buttonHeight);
    // The clip rectangle is the widget's own area: x 100, y 50, width 200 and height 80 give the
    // edges 100, 50, 300 and 130.
    scrolling->SetClipRect(gfx::Rect{x, y, x + width, y + height});
    return AddFactoryWidget(std::move(scrolling));
}

// Unlike the other Add functions this one activates the widget before adding it, so the manager
// must have been activated first to have a draw system. If activation fails the menu is destroyed,
// no id is used and the result is -1.
int32_t cInterfaceManager::AddMenu(int32_t state, const char* topBitmap, const char* bottomBitmap,
                                   const char* const* items, int32_t itemCount, int32_t targetX, int32_t targetY,
                                   int32_t font, int32_t x, int32_t y, int32_t, int32_t clipLeft, int32_t clipTop,
                                   int32_t clipRight, int32_t clipBottom, int32_t choiceCode, int32_t ownerType,
                                   int32_t ownerId, uint8_t highlightBar, const char* const* titleLines,
                                   int32_t titleLineCount) {
    auto menu = std::make_unique<cInterfaceMenu>();
    menu->SetState(state);
    menu->SetTopBitmap(topBitmap);
    menu->SetBottomBitmap(bottomBitmap);
    menu->SetItems(items, itemCount);
    menu->SetTargetX(targetX);
    menu->SetTargetY(targetY);
    menu->SetFont(GetFont(font));
    menu->SetX(x);
    menu->SetY(y);
    menu->SetClipRect(gfx::Rect{clipLeft, clipTop, clipRight, clipBottom});
    menu->SetChoiceCode(choiceCode);
    menu->SetOwner(ownerId, ownerType);
    menu->SetHighlightBar(highlightBar != 0);
    menu->SetTitle(titleLines, titleLineCount);
    menu->SetMoveTime(MENU_MOVE_TIME);
    // Set already here because Activate runs before AddFactoryWidget would set it.
    menu->SetManager(this);
    if (!menu->Activate(drawSystem_)) return -1;
    // A menu that would pass the right edge opens to the left instead. On a screen 800 wide, a
    // menu 150 wide at x 700 would end at 850, so it moves to 550. The target moves by the same
    // amount, which keeps the distance between start and target.
    if (menu->GetX() + menu->GetWidth() > ui::detail::SCREEN_WIDTH) {
        menu->SetTargetX(menu->GetTargetX() - menu->GetWidth());
        menu->SetX(menu->GetX() - menu->GetWidth());
    }
    // The same test for the bottom edge; the menu is also told that it opens upward.
    if (menu->GetY() + menu->GetHeight() > cInterfaceMenu::SCREEN_BOTTOM) {
        menu->SetTargetY(menu->GetTargetY() - menu->GetHeight());
        menu->SetY(menu->GetY() - menu->GetHeight());
        menu->SetOpensUpward(true);
    }
    // Replaces the caller's rectangle with the menu's area at its target, taken after the shifts
    // above so that it matches the final place.
    menu->SetClipRect(gfx::Rect{menu->GetTargetX(), menu->GetTargetY(), menu->GetTargetX() + menu->GetWidth(),
                                menu->GetTargetY() + menu->GetHeight()});
    return AddFactoryWidget(std::move(menu));
}

// The parent builds the child but the manager owns it. The result is -1 when parentId is not a
// menu or the parent returns no child.
int32_t cInterfaceManager::AddChildMenu(int32_t parentId, int32_t item, int32_t state, const char* const* entries,
                                        int32_t entryCount, int32_t choiceCode, uint8_t horizontal,
                                        const char* const* titleLines, int32_t titleLineCount) {
    auto* parent = dynamic_cast<cInterfaceMenu*>(GetObject(parentId));
    if (parent == nullptr) return -1;
    std::unique_ptr<cInterfaceMenu> child = parent->AddChildMenu(item, state, entries, entryCount, choiceCode,
                                                                 horizontal, titleLines, titleLineCount);
    if (child == nullptr) return -1;
    const int32_t id = AddFactoryWidget(std::move(child));
    // The id exists once the child is in the table, so the link to the parent's item can't be made
    // earlier.
    parent->AttachChild(item, id);
    return id;
}

int32_t cInterfaceManager::AddDarkenArea(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    auto area = std::make_unique<CInterfaceDarkenArea>();
    PlaceAt(*area, x, y);
    area->SetWidth(width);
    area->SetHeight(height);
    area->SetColour(colour);
    // Clipped to the whole screen, so an area reaching past an edge is limited to the screen.
    area->SetClipRect(ui::detail::SCREEN_RECT);
    return AddFactoryWidget(std::move(area));
}
