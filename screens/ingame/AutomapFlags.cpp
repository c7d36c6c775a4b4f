// The automap screen's flags: a new flag picked up from the source beside
// the window and planted on the map with a note, planted flags moved or
// thrown away by dragging them out of the window, and their notes edited.
#include <algorithm>
#include <string>

#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t NOTE_WIDTH = 210;
constexpr int32_t NOTE_HEIGHT = 64;
constexpr int32_t NOTE_FONT = 1;
constexpr uint32_t NOTE_FILL = 0x4208;
constexpr int32_t NOTE_SOUND = 6;
constexpr int32_t FLAG_SOUND = 9;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
// A note at most fills the flag's note buffer.
constexpr int32_t NOTE_LENGTH = static_cast<int32_t>(CFlagInfo::NOTE_SIZE) - 1;
// Where a note box opens from the mouse (a new flag) or from the icon (a
// right click).
constexpr int32_t NEW_NOTE_DX = -105;
constexpr int32_t NEW_NOTE_DY = -80;
constexpr int32_t EDIT_NOTE_DX = -99;
constexpr int32_t EDIT_NOTE_DY = -64;
// A note box opened above the screen's top is moved this far down.
constexpr int32_t NOTE_BELOW = 97;

// An id of -1 means no widget; the result is null then, and also when there is no interface
// manager.
cInterfaceObject* Widget(int32_t id) {
    cInterfaceManager* interface = WindowInterface();
    return interface != nullptr && id != -1 ? interface->GetObject(id) : nullptr;
}

}  // namespace

// A new flag is not in the map's list until its note is stored, so it is answered from newFlag_; a
// planted one is looked up by its icon. Null when no note is open.
const CFlagInfo* CMappingModeInterface::NotedFlag() const {
    if (notedFlagIcon_ == -1) return nullptr;
    if (notedIsNew_) return &newFlag_;
    return const_cast<CMappingModeInterface*>(this)->FlagOfIcon(notedFlagIcon_);
}

// The pointer leads into the flags vector, so it must not be kept across an insert or erase. Null
// for -1, without a map, and for a new flag that has not joined the list.
CFlagInfo* CMappingModeInterface::FlagOfIcon(int32_t icon) {
    if (current_ == nullptr || icon == -1) return nullptr;
    const auto at = std::find_if(current_->flags.begin(), current_->flags.end(),
                                 [icon](const CFlagInfo& flag) { return flag.widgetId == icon; });
    return at != current_->flags.end() ? &*at : nullptr;
}

// Keeps the whole box on the screen: x = 700 becomes 800 - 210 = 590, and y = -30 becomes -30 + 97
// = 67. Returns the id of the focused box, or -1 when it could not be made.
int32_t CMappingModeInterface::OpenFlagNote(int32_t x, int32_t y) {
    x = std::max(x, 0);
    if (y < 0) y += NOTE_BELOW;
    if (x + NOTE_WIDTH > SCREEN_WIDTH) x = SCREEN_WIDTH - NOTE_WIDTH;
    if (y + NOTE_HEIGHT > SCREEN_HEIGHT) y = SCREEN_HEIGHT - NOTE_HEIGHT;
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    const int32_t id = interface->AddEditBox(3, NOTE_WIDTH, NOTE_HEIGHT, 0, 0, NOTE_WIDTH, NOTE_HEIGHT, NOTE_FONT, x, y,
                                             0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, NOTE_FILL);
    auto* box = dynamic_cast<cInterfaceEditBox*>(interface->GetObject(id));
    if (box == nullptr) return -1;
    box->SetBitmapName("./Data/Interface/flagNote.bmp");
    box->SetMaxLength(NOTE_LENGTH);
    PlaceWidget(id);
    interface->SetObjectSound(id, NOTE_SOUND);
    box->SetFocus(true);
    return id;
}

// Closes the note without storing the text. If it belonged to a new flag, that flag is dropped and
// its icon id returned; the icon is still on screen, and the caller must remove it or take it
// over. Otherwise returns -1.
int32_t CMappingModeInterface::CloseFlagNote() {
    RemoveWindowWidget(noteBoxId);
    int32_t thrownAway = -1;
    if (notedFlagIcon_ != -1 && notedIsNew_) {
        thrownAway = newFlag_.widgetId;
        newFlag_ = CFlagInfo{};
    }
    notedFlagIcon_ = -1;
    notedIsNew_ = false;
    return thrownAway;
}

// Handles a press on the map, on the flag source or on a flag icon, told apart by the sender. Any
// open note is closed first, and the icon of an unfinished new flag is handed out through discard,
// for removal unless this same press picks it up.
void CMappingModeInterface::StartDrag(const sGameMessage& message, int32_t& discard) {
    const int32_t thrownAway = CloseFlagNote();
    if (thrownAway != -1) discard = thrownAway;
    if (message.senderId == mapAreaId) {
        // Every widget under the mouse takes a press: one that picked up a
        // flag moves the flag, not the map under it.
        if (current_ == nullptr || draggedIconId != -1) return;
        draggingMap = 1;
        // Keeps the mouse position relative to the map's origin: mouse 300 with origin 100 gives
        // 200. Subtracting that from a later mouse position gives the origin that holds the
        // grabbed point under the mouse.
        grabX = GetInputManager().GetMouseX() - current_->originX;
        grabY = GetInputManager().GetMouseY() - current_->originY;
        return;
    }
    if (message.senderId == flagSourceHotSpotId) {
        // Both leftovers go before draggedIconId is overwritten below, as their ids would
        // otherwise be lost and the icons would stay on screen.
        RemoveWindowWidget(discard);
        DropLooseIcon();
        // A new flag under the mouse, dropped by the next release of the
        // button that picked it up.
        draggedIconId = CMapInfo::AddFlagIcon();
        if (cInterfaceManager* interface = WindowInterface()) interface->SetObjectSound(draggedIconId, FLAG_SOUND);
        if (auto* icon = dynamic_cast<CInterfaceDragnDrop*>(Widget(draggedIconId))) {
            icon->SetEnabled(true);
            icon->CaptureMouse();
        }
        movedFlagIcon_ = -1;
        return;
    }
    if (draggedIconId != -1) return;
    cInterfaceObject* icon = Widget(message.senderId);
    if (icon == nullptr) return;
    draggedIconId = message.senderId;
    // The map area may have taken the same press first and begun a map drag; the flag wins.
    draggingMap = 0;
    // The icon picked up can be that of the new flag whose note was just closed. It is kept from
    // removal, and since it is in no list, movedFlagIcon_ becomes -1 and Drop treats it as a new
    // flag again.
    if (discard == draggedIconId) discard = -1;
    icon->SetEnabled(true);
    movedFlagIcon_ = FlagOfIcon(draggedIconId) != nullptr ? draggedIconId : -1;
}

// Measures the icon's bottom left corner as a fraction of the map, the point from which
// CFlagInfo::Place works back. With origin 100 and map width 400, an icon at x = 300 gives 0.5.
// False without an icon or with an empty map, which also prevents a division by zero.
bool CMappingModeInterface::IconFractions(int32_t icon, float& xFraction, float& yFraction) const {
    const cInterfaceObject* widget = Widget(icon);
    if (widget == nullptr || current_ == nullptr || current_->MapWidth() <= 0 || current_->MapHeight() <= 0) {
        return false;
    }
    xFraction = static_cast<float>(widget->GetX() - current_->originX) / static_cast<float>(current_->MapWidth());
    yFraction = static_cast<float>(widget->GetY() - current_->originY + widget->GetHeight()) /
                static_cast<float>(current_->MapHeight());
    return true;
}

// True as soon as the icon touches the window's rectangle; it need not lie inside it.
bool CMappingModeInterface::IsIconOverWindow(int32_t icon) const {
    const cInterfaceObject* widget = Widget(icon);
    if (widget == nullptr) return false;
    const int32_t x = widget->GetX();
    const int32_t y = widget->GetY();
    return x >= WINDOW_X - widget->GetWidth() && x <= WINDOW_X + WINDOW_WIDTH &&
           y >= WINDOW_Y - widget->GetHeight() && y <= WINDOW_Y + WINDOW_HEIGHT;
}

// Ends a drag of the map or of a flag. A planted flag just takes its new position, while a new one
// waits in newFlag_ with its note box open until UpdateFlagNote stores it.
void CMappingModeInterface::Drop(const sGameMessage& message) {
    if (message.senderId == mapAreaId) {
        draggingMap = 0;
        return;
    }
    if (draggedIconId == -1) return;
    float xFraction = 0.0f;
    float yFraction = 0.0f;
    // Over the window and with a map to put it on the flag stays;
    // anywhere else it is thrown away.
    if (!IsIconOverWindow(draggedIconId) || !IconFractions(draggedIconId, xFraction, yFraction)) {
        // Only a planted flag has a list entry to erase; for a new one movedFlagIcon_ is -1 and
        // removing the icon is enough.
        if (current_ != nullptr && movedFlagIcon_ != -1) {
            std::erase_if(current_->flags, [this](const CFlagInfo& flag) { return flag.widgetId == movedFlagIcon_; });
        }
        movedFlagIcon_ = -1;
        RemoveWindowWidget(draggedIconId);
        return;
    }
    if (CFlagInfo* moved = FlagOfIcon(movedFlagIcon_)) {
        moved->xFraction = xFraction;
        moved->yFraction = yFraction;
    } else {
        newFlag_ = CFlagInfo{};
        newFlag_.widgetId = draggedIconId;
        newFlag_.xFraction = xFraction;
        newFlag_.yFraction = yFraction;
        notedFlagIcon_ = draggedIconId;
        notedIsNew_ = true;
        GetInputManager().SetInputMode(INPUTMODE_TEXT);
        GetInputManager().BeginTextEntry();
        // The offset of -105 is half the box's width, so the box opens centred on the mouse unless
        // a screen edge moves it.
        noteBoxId = OpenFlagNote(GetInputManager().GetMouseX() + NEW_NOTE_DX,
                                 GetInputManager().GetMouseY() + NEW_NOTE_DY);
    }
    movedFlagIcon_ = -1;
    if (cInterfaceObject* icon = Widget(draggedIconId)) icon->PlaySound();
    draggedIconId = -1;
}

// Opens the note of a planted flag for editing. An unfinished new flag is thrown away first with
// its icon, so a click on that very icon finds no flag and ends here.
void CMappingModeInterface::NoteFlag(const sGameMessage& message) {
    int32_t thrownAway = CloseFlagNote();
    RemoveWindowWidget(thrownAway);
    CFlagInfo* flag = FlagOfIcon(message.senderId);
    const cInterfaceObject* icon = Widget(message.senderId);
    if (flag == nullptr || icon == nullptr) return;
    notedFlagIcon_ = message.senderId;
    notedIsNew_ = false;
    noteBoxId = OpenFlagNote(icon->GetX() + EDIT_NOTE_DX, icon->GetY() + EDIT_NOTE_DY);
    cInputManager& input = GetInputManager();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    // UpdateFlagNote copies the input text into the box, so the stored note has to be put into the
    // input manager; setting it on the box alone would not last.
    input.SetText(flag->GetNote());
    if (auto* box = dynamic_cast<cInterfaceEditBox*>(Widget(noteBoxId))) box->SetFocus(true);
}

// Centres the icon on the mouse: mouse x 400 and width 20 give 390. The target and the drawn
// rectangle move along with the position, so all three agree.
void CMappingModeInterface::FollowDraggedIcon() {
    cInterfaceObject* icon = Widget(draggedIconId);
    if (icon == nullptr) return;
    const int32_t x = GetInputManager().GetMouseX() - icon->GetWidth() / 2;
    const int32_t y = GetInputManager().GetMouseY() - icon->GetHeight() / 2;
    icon->SetX(x);
    icon->SetY(y);
    icon->SetTargetX(x);
    icon->SetTargetY(y);
    icon->SetDestRect({x, y, x + icon->GetWidth(), y + icon->GetHeight()});
}

// While text entry is on, the box mirrors the typed text. Once entry is off with a note still
// open, the note is stored and input returns to the interface mode.
void CMappingModeInterface::UpdateFlagNote() {
    if (notedFlagIcon_ == -1) return;
    cInputManager& input = GetInputManager();
    auto* box = dynamic_cast<cInterfaceEditBox*>(Widget(noteBoxId));
    if (input.IsTextEntryOn()) {
        // The box keeps what fits; the typed text follows it.
        if (box != nullptr && !box->SetText(input.GetText()) && box->GetText() != nullptr) {
            input.SetText(box->GetText());
        }
        return;
    }
    // Enter stores the note; a new flag joins the map.
    if (box != nullptr) {
        box->PlaySound();
        box->SetText(input.GetText());
    }
    // Copied into a string because the box, which may own the text, is removed on the next line.
    const std::string typed = box != nullptr && box->GetText() != nullptr ? box->GetText() : input.GetText();
    RemoveWindowWidget(noteBoxId);
    input.BeginTextEntry();
    input.SetInputMode(INPUTMODE_INTERFACE);
    if (notedIsNew_) {
        newFlag_.SetNote(typed.c_str());
        if (current_ != nullptr) {
            // The list's copy carries the widget id, so the icon now belongs to the planted flag,
            // and newFlag_ is cleared below. Without a map the icon is removed instead.
            current_->flags.insert(current_->flags.begin(), newFlag_);
        } else {
            RemoveWindowWidget(newFlag_.widgetId);
        }
        newFlag_ = CFlagInfo{};
    } else if (CFlagInfo* flag = FlagOfIcon(notedFlagIcon_)) {
        flag->SetNote(typed.c_str());
    }
    notedFlagIcon_ = -1;
    notedIsNew_ = false;
}

// Removes the dragged icon only if no planted flag owns it; a planted flag keeps its icon and its
// last stored position.
void CMappingModeInterface::DropLooseIcon() {
    if (draggedIconId != -1 && FlagOfIcon(draggedIconId) == nullptr) RemoveWindowWidget(draggedIconId);
    draggedIconId = -1;
    movedFlagIcon_ = -1;
}
