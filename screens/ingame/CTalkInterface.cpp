/*
 * Drives the chat strip from two inputs: messages from its own widgets, and the mouse position
 * polled on each Update. Hovering is what connects the shared keyboard text to the chat line:
 * UpdateHover switches the input mode and focus on entering and leaving, and FollowKeyboard copies
 * and sends only while hover is set. Moving the strip between its two heights tears the widgets
 * down and builds them again, since their positions are worked out only in Activate. The game
 * state's talkWindow pointer is set and cleared here along with the window's life.
 */
#include "screens/ingame/CTalkInterface.h"

#include <cstdio>
#include <string>

#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cInputManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/cNetworkObject.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t WIDTH = 383;
constexpr int32_t HEIGHT = 90;
constexpr int32_t SOUND_SMALL_BUTTON = 13;
// Leaves 359 characters for the name beside a full 150-character line, the two-character separator
// and the terminator.
constexpr int LINE_SIZE = 512;

cInterfaceEditBox* EditBox(int32_t id) {
    cInterfaceManager* interface = WindowInterface();
    return interface != nullptr && id != -1 ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(id)) : nullptr;
}

// Null when there are no services, no session, or a session of another class; FollowKeyboard then
// drops the line.
cNetworkObject* Session() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? dynamic_cast<cNetworkObject*>(services->GetNetworkSession()) : nullptr;
}

bool SliderDragged() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->partyPanel != nullptr && state->partyPanel->dragging != 0;
}

}  // namespace

CTalkInterface::CTalkInterface() = default;

CTalkInterface::~CTalkInterface() { Deactivate(); }

void CTalkInterface::Activate() {
    // Registered before the active test, so calling this on an open window still makes it the talk
    // window again.
    if (sGameState* state = GetGameState()) state->talkWindow = this;
    if (active != 0) return;
    width = WIDTH;
    height = HEIGHT;
    cInterfaceManager* interface = WindowInterface();
    if (IsNetworkGame() && interface != nullptr) {
        pictureId = PlaceWidget(interface->AddArt("./Data/Interface/Talk.bmp", x, y, HEIGHT, WIDTH, 0x8410));
        // With x 208 and y 510 the entry lands at (298, 545), restore at (391, 510) and minimise
        // at (391, 585). At the minimised y of 585 the same offsets give 620, 585 and 660.
        editBoxId = interface->AddEditBox(3, 200, 13, 0, 0, 200, 13, 1, x + 90, y + 35, 0, 0, 800, 600, 0x4208);
        PlaceWidget(editBoxId);
        if (cInterfaceEditBox* box = EditBox(editBoxId)) {
            box->SetOwner(ownId, ownType);
            box->SetMessageCode(GAMEMESSAGE_EDIT_CLICKED);
            box->SetText("");
            box->SetFocus(true);
            box->SetSingleLine(true);
        }
        restoreId = AddWindowButton({"./Data/Interface/Talkrestore.bmp", "./Data/Interface/Talkrestore.bmp",
                                     "./Data/Interface/Talkrestore.bmp", x + 183, y, 20, 15,
                                     GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_SMALL_BUTTON});
        minimiseId = AddWindowButton({"./Data/Interface/Talkminimize.bmp", "./Data/Interface/Talkminimize.bmp",
                                      "./Data/Interface/Talkminimize.bmp", x + 183, y + 75, 20, 15,
                                      GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, SOUND_SMALL_BUTTON});
    }
    active = 1;
    shown = 1;
}

void CTalkInterface::Deactivate() {
    sGameState* state = GetGameState();
    // Comes before the active test because a hidden window has active at 0 yet is still
    // registered. The comparison keeps another window's registration intact.
    if (state != nullptr && state->talkWindow == this) state->talkWindow = nullptr;
    if (active == 0) return;
    width = -1;
    height = -1;
    active = 0;
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(editBoxId);
    RemoveWindowWidget(restoreId);
    RemoveWindowWidget(minimiseId);
}

// Hides without destroying: the widgets and their ids stay, so showing again needs no rebuild.
// active follows shown, which stops hover and typing while hidden.
void CTalkInterface::Show(bool show) {
    if ((shown != 0) == show) return;
    shown = show ? 1 : 0;
    active = shown;
    for (int32_t id : {pictureId, editBoxId, restoreId, minimiseId}) ShowWidget(id, show);
}

bool CTalkInterface::Contains(int32_t px, int32_t py) const {
    if (x < 0 || y < 0) return false;
    return WindowContains(x, y, width, height, px, py);
}

// y has to change between the two calls, because Activate derives each widget position from it.
// The new edit box starts empty, so an unsent line is lost.
void CTalkInterface::Rebuild(int32_t top, bool minimise) {
    Deactivate();
    y = top;
    Activate();
    minimised = minimise ? 1 : 0;
}

// The input manager's text is shared with other screens. Loading the box's line into it first
// keeps FollowKeyboard from overwriting the unsent line with foreign text.
void CTalkInterface::TakeFocus() {
    cInterfaceEditBox* box = EditBox(editBoxId);
    if (box == nullptr) return;
    const char* text = box->GetText();
    GetInputManager().SetText(text != nullptr ? text : "");
    box->SetFocus(true);
}

void CTalkInterface::HandleMessages() {
    sGameMessage message;
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) {
            CloseOpenThingMenus();
            const sGameState* state = GetGameState();
            // Outside play mode the click is taken from the queue and dropped, though it has
            // already closed the open menus.
            if (state == nullptr || state->gameMode != GAME_MODE_PLAY) continue;
            if (message.senderId == restoreId && restoreId != -1) {
                Rebuild(RESTORED_Y, false);
            } else if (message.senderId == minimiseId && minimiseId != -1) {
                Rebuild(MINIMISED_Y, true);
            }
        } else if (message.code == GAMEMESSAGE_EDIT_CLICKED) {
            TakeFocus();
        }
    }
}

void CTalkInterface::UpdateHover() {
    cInputManager& input = GetInputManager();
    if (Contains(input.GetMouseX(), input.GetMouseY())) {
        // Runs once on entering, so focus and text are loaded a single time rather than over the
        // player's typing on each frame.
        if (hover == 0) {
            if (input.GetInputMode() != INPUTMODE_INTERFACE) input.SetInputMode(INPUTMODE_TEXT);
            if (minimised == 0) TakeFocus();
            hover = 1;
        }
        // Checked on each frame of hovering, since other code may have changed the mode meanwhile;
        // interface mode is respected and left alone.
        const int32_t mode = input.GetInputMode();
        if (mode != INPUTMODE_TEXT && mode != INPUTMODE_INTERFACE) input.SetInputMode(INPUTMODE_TEXT);
        return;
    }
    if (hover == 0) return;
    if (cInterfaceEditBox* box = EditBox(editBoxId)) box->SetFocus(false);
    // Only a mode still at text is changed on leaving. An open menu or a dragged slider still
    // needs the interface mode; otherwise control returns to play.
    if (input.GetInputMode() == INPUTMODE_TEXT) {
        cInterfaceManager* interface = WindowInterface();
        const bool menuOpen = interface != nullptr && interface->FindOpenMenu() != -1;
        input.SetInputMode(menuOpen || SliderDragged() ? INPUTMODE_INTERFACE : INPUTMODE_PLAY);
    }
    hover = 0;
}

// Entry found off is taken as Enter. The name "Red" and the line "hello" go out as "Red: hello";
// an empty line sends nothing.
void CTalkInterface::FollowKeyboard() {
    cInterfaceEditBox* box = EditBox(editBoxId);
    if (hover == 0 || box == nullptr || minimised != 0) return;
    cInputManager& input = GetInputManager();
    if (input.GetTextLength() > MAX_LINE) input.TruncateText(MAX_LINE);
    box->SetText(input.GetText());
    if (input.IsTextEntryOn()) return;
    const char* typed = box->GetText();
    const std::string line = typed != nullptr ? typed : "";
    if (!line.empty()) {
        if (cNetworkObject* session = Session()) {
            char formatted[LINE_SIZE];
            std::snprintf(formatted, sizeof formatted, "%.*s: %.*s", static_cast<int>(cNetworkObject::MAX_NAME_LENGTH),
                          session->GetPlayerName().c_str(), static_cast<int>(MAX_LINE), line.c_str());
            session->SendText(formatted, 0);
        }
    }
    // Needed after an empty or unsent line too: with entry left off, the next frame would treat
    // the same state as another Enter.
    input.BeginTextEntry();
}

void CTalkInterface::Update() {
    if (!IsNetworkGame()) return;
    // Runs before the active test, so a hidden window still empties its queue, and before the
    // hover test, which must use the position a rebuild has just set.
    HandleMessages();
    if (active == 0) return;
    UpdateHover();
    FollowKeyboard();
}

// The stored pointer does not own the window; Deactivate, also called by the destructor, clears it
// so that none is left dangling here.
void ShowTalkWindow(bool shown) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->talkWindow != nullptr) state->talkWindow->Show(shown);
}
