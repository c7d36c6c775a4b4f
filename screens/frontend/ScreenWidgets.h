#pragma once

#include <cstdint>
#include <span>
#include <string>

class cInterfaceManager;

// What every front-end screen does with its widgets and its messages: build
// a widget, take it away, post to another screen, drain its queue address,
// read a text of the string table. Game thread only.

// The screens' widgets are drawn by the installed interface manager; null
// when none is installed (tests without one), and every helper then does
// nothing and answers -1.
cInterfaceManager* ScreenInterface();

// The three calls that follow every factory: the manager's destination
// surface, activation on its draw system and showing. Returns the id.
int32_t ShowNewWidget(int32_t id);
// Hides and removes the widget and sets the id to -1; nothing for -1.
void RemoveWidget(int32_t& id);
// While dimmed, the darkened area over the whole screen that sets a
// screen's widgets apart from the question over them, made once and kept in
// the id; else the area removed and the id -1.
void DarkenScreen(int32_t& darkenAreaId, bool dimmed);

// A text of the string table, cut to the screens' 1024-character buffer;
// empty for an unknown number.
std::string ScreenText(int32_t number);

// Posts a message of the screens: delay as given, the network flag set
// (the codes the screens post are never forwarded) and 0 in every other
// parameter.
void PostScreenMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
                       int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0, int32_t p6 = 0,
                       uint32_t delay = 0);
// Takes and drops every message due for the address.
void DrainMessages(int32_t type, int32_t id);

// The title of a screen: the text at x 200 and the given y, box 400 x 50,
// centred (flags 1), no tooltip. Returns the id.
int32_t AddScreenTitle(int32_t textNumber, int32_t y, int32_t font);
// A picture of the interface folder, shown; a missing file is logged with
// the owner's name, and the widget then draws nothing. Returns the id.
int32_t AddScreenArt(const char* owner, const char* file, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t fill);
// A line of text in a colour (components 0-255), shown; returns the id.
int32_t AddColouredText(const char* text, int32_t x, int32_t y, int32_t font, int32_t width, int32_t height,
                        int32_t flags, int32_t red, int32_t green, int32_t blue);

// Gives a text widget its colour (components 0-255) and shows it; the id.
int32_t ShowColouredText(int32_t id, int32_t red, int32_t green, int32_t blue);

// Everything a screen button is made of.
struct sScreenButton {
    const char* highlight = nullptr;
    const char* normal = nullptr;
    // Null: no disabled picture.
    const char* disabled = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t code = 0;
    int32_t ownerType = 0;
    int32_t ownerId = 0;
    int32_t kind = 0;
    uint32_t normalKey = 0x8000;
    uint32_t highlightKey = 0x0400;
    uint32_t disabledKey = 0x0010;
    // Caption from the string table (-1: none), or else a text of its own
    // (null: none), its font and offsets.
    int32_t captionText = -1;
    const char* caption = nullptr;
    int32_t captionFont = 0;
    int32_t captionX = 6;
    int32_t captionY = 6;
    // Interface sound of the click (-1: none).
    int32_t clickSound = 0;
};
// Builds, activates and shows the button; returns its id (-1 when the
// factory refused it).
int32_t AddScreenButton(const sScreenButton& button);
// A button whose normal picture also stands for its disabled state, the
// rest of its settings the defaults above.
sScreenButton PictureButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                            int32_t height, int32_t code, int32_t ownerType, int32_t ownerId);

// A button of the small menus: the highlight and normal pictures (the normal
// one also disabled), clip (0, 0, 800, 600), GAMEMESSAGE_BUTTON_PRESSED to
// the owner's address, kind 0, interface sound 0 as its click and the
// caption in font 0, 6 right and 6 down. Stores the id in buttonId.
void MenuAddButton(int32_t ownerType, int32_t ownerId, int32_t& buttonId, const char* highlight, const char* normal,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t captionText);

// One row of a menu screen's button table: the slot of its id among the
// screen's buttons, the highlight and normal pictures, place, size and the
// caption (string-table text, font, offset to the right).
struct sMenuButton {
    int32_t slot = 0;
    const char* highlight = nullptr;
    const char* normal = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t captionText = -1;
    int32_t captionFont = 0;
    int32_t captionX = 6;
};
// Adds the table's buttons in its order, each made as MenuAddButton makes
// one but with the row's caption font and offset; a row's id goes to
// ids[slot] (a row whose slot is outside the ids is skipped).
void AddMenuButtons(int32_t ownerType, int32_t ownerId, std::span<const sMenuButton> table, std::span<int32_t> ids);

// The accept or cancel button of a front-end dialogue: pictures (the normal
// one also disabled), place, size and the address it answers.
struct sChoiceButton {
    const char* highlight = nullptr;
    const char* normal = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t ownerType = 0;
    int32_t ownerId = 0;
};
// Accept: GAMEMESSAGE_ACCEPT, caption text 345, keys 0x0400 (normal) and
// 0x0200 (highlight). Cancel: GAMEMESSAGE_CLOSE, caption text 334, keys
// 0x8000 and 0x4000. Both return the id.
int32_t AddAcceptButton(const sChoiceButton& choice);
int32_t AddCancelButton(const sChoiceButton& choice);

// The button's disabled state and its shown picture; nothing for an id that
// is not a bitmap button.
void SetButtonDisabled(int32_t id, bool disabled);
void ShowButtonHighlighted(int32_t id, bool highlighted);
bool IsButtonDisabled(int32_t id);
// Shows the button's current state (normal unless disabled), or hides it.
void SetButtonVisible(int32_t id, bool visible);

// The name of an arcane spell as the spell lists show it; "Spell N" for a
// spell whose name the texts lack, so that it can still be picked.
std::string ArcaneSpellName(int32_t spell);
// A line of a spell list: a text button sized to its text in font 1, blue,
// white while highlighted and grey while disabled, that posts
// GAMEMESSAGE_DESCRIPTION_PRESSED to its owner; shown at once. Sound -1 gives
// it none. Returns its id, or -1 when it could not be made.
int32_t AddSpellLineButton(const std::string& text, int32_t x, int32_t y, int32_t ownerId, int32_t ownerType,
                           int32_t sound);

// The scrolling description panel of character creation's pages and the
// level-up's pop-ups (275, 408, 262 x 74, with its scroll buttons, in the
// description blue): the old one is removed and a new one made with the
// text, scrolled to its top and shown. Returns the new id.
int32_t ReplaceDescription(int32_t& id, int32_t textNumber);

// The id at the index of a screen's table of widget ids; -1 outside it.
int32_t WidgetIdAt(std::span<const int32_t> ids, int32_t index);

// The picture path of an interface file.
std::string InterfacePicture(const char* file);
