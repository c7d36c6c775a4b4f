#pragma once

#include <cstdint>

class cInterfaceManager;
struct sGameMessage;

// What every window of the play screen shares: widgets made, shown, hidden
// and removed by id through the interface manager, messages taken from the
// window's own queue address once a frame, and answers posted to the window
// that opened it. A window never calls its owner; it posts.

// The interface manager the windows make their widgets with; null without one
// (then every factory below answers -1 and nothing is drawn).
cInterfaceManager* WindowInterface();

// Gives a widget just made by a factory the manager's surface and draw
// system and shows it (or leaves it hidden); returns the id, -1 stays -1.
int32_t PlaceWidget(int32_t id, bool shown = true);
// Hides and removes the widget and sets the id to -1; nothing for -1.
void RemoveWindowWidget(int32_t& id);
// Shows or hides a widget by id; nothing for -1.
void ShowWidget(int32_t id, bool shown);
// The widget's own visible flag (it stays listed with the manager).
void SetWidgetVisible(int32_t id, bool visible);
// Disables or enables a button; nothing for another kind of widget.
void SetWindowButtonDisabled(int32_t id, bool disabled);
// Escape stands for a window's cancel, back or close button: when Escape
// went down since the last look and the button is shown and enabled, the
// press is taken and the button clicked (its message reaches its owner as a
// click's would). A window under another has that button disabled or
// hidden, so only the top one answers. False otherwise, the press left.
bool PressOnEscape(int32_t buttonId);

// A click button of a window: clip (0, 0, 800, 600), target = position, the
// owner's address and code, the three bitmaps and fills, a caption of string
// number caption (-1: none) in its font (0 unless given) shifted by 6, 6, interface sound
// number sound (-1: none); made, placed and shown. Its id, -1 when none.
struct sWindowButton {
    const char* highlight;
    const char* normal;
    const char* disabled;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t code;
    int32_t ownerId;
    int32_t ownerType;
    int32_t sound = -1;
    int32_t caption = -1;
    int32_t kind = 0;
    uint32_t normalFill = 0x8000;
    uint32_t highlightFill = 0x0400;
    uint32_t disabledFill = 0x0010;
    int32_t captionFont = 0;
};
int32_t AddWindowButton(const sWindowButton& button);

// Takes the next due message for the address, as the queue's GetMessage
// does. A message that came from another machine of a network game is taken
// and dropped on the way (with one log line): another machine never presses
// a button of this machine's windows.
int32_t TakeWindowMessage(sGameMessage& message, int32_t type, int32_t id);
// Takes and drops every message waiting for the address.
void DropWindowMessages(int32_t type, int32_t id);
// Whether a message arrived from another machine of the session: its owner
// word names neither this machine nor a message that never left it.
bool CameFromAnotherMachine(const sGameMessage& message);

// Posts a message with parameters p1 to p3 (the rest 0), delay 0.
void PostWindowMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                       int32_t code, bool network, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0);

// The hit test of a window: x in [left, left + width] and y in [top,
// top + height], both ends included.
bool WindowContains(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y);

// Closes an open pop-up menu of a world object: the thing that owns it hides
// its info bubble and menus.
void CloseOpenThingMenus();
