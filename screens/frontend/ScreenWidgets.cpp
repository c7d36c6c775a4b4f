/*
 * Builds, shows, changes and removes widgets for the front-end screens, which hold them by integer
 * id, with -1 for none. Factories ask the interface manager for a widget and pass its id through
 * ShowNewWidget, which puts it on the screen; RemoveWidget undoes that and resets the caller's id.
 * Button makers fill a sScreenButton, from a table row or a dialogue choice for instance, and hand
 * it to AddScreenButton. State helpers look the id up again on each call, so no widget pointer is
 * kept between calls. Texts come from the string table by number, and messages go through the
 * message manager's queue.
 */
#include "screens/frontend/ScreenWidgets.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "platform/fs/FileSystem.h"
#include "rules/SpellTables.h"
#include "ui/CInterfaceScrollingText.h"
#include "ui/cFont.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "ui/cInterfaceTextButton.h"

namespace {

constexpr int TEXT_BUFFER_SIZE = 1024;
// The colour of the description panels' text.
constexpr int32_t DESCRIPTION_RED = 129;
constexpr int32_t DESCRIPTION_GREEN = 196;
constexpr int32_t DESCRIPTION_BLUE = 235;
// The darkened area's colour: black, alpha 0x60.
constexpr uint32_t DARKEN_COLOUR = 0x60000000u;

// The cast turns an id that belongs to another kind of widget into null, so the state helpers
// below need a single null test for no manager, no such object and the wrong kind.
cInterfaceButton* ButtonOf(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceButton*>(interface->GetObject(id)) : nullptr;
}

}  // namespace

cInterfaceManager* ScreenInterface() { return GetInterfaceManager(); }

// A negative id comes straight back, so a factory's result can be passed in without a test and its
// failure still reaches the caller.
int32_t ShowNewWidget(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr || id < 0) return id;
    interface->SetObjectDestSurface(id, interface->GetDestSurface());
    interface->ActivateObject(id, interface->GetDrawSystem());
    interface->ShowObject(id, true);
    return id;
}

// Takes the id by reference so that the caller cannot keep a stale one. The id becomes -1 even
// when no manager is installed, and a second call then does nothing.
void RemoveWidget(int32_t& id) {
    if (id < 0) return;
    if (cInterfaceManager* interface = ScreenInterface()) {
        interface->ShowObject(id, false);
        interface->RemoveObject(id);
    }
    id = -1;
}

void DarkenScreen(int32_t& darkenAreaId, bool dimmed) {
    if (!dimmed) {
        RemoveWidget(darkenAreaId);
        return;
    }
    cInterfaceManager* interface = ScreenInterface();
    // The id doubles as the record that an area exists: repeated calls with dimmed set make one
    // area, not a stack of them that would darken the screen further each time.
    if (darkenAreaId < 0 && interface != nullptr) {
        darkenAreaId = ShowNewWidget(interface->AddDarkenArea(0, 0, 800, 600, DARKEN_COLOUR));
    }
}

std::string ScreenText(int32_t number) {
    // The buffer starts zero-filled, so it reads as an empty string if the lookup writes nothing
    // into it.
    std::array<char, TEXT_BUFFER_SIZE> buffer{};
    GetString(number, buffer.data(), TEXT_BUFFER_SIZE);
    return std::string(buffer.data());
}

// Without a message manager the message is dropped silently; the caller gets no sign of it.
void PostScreenMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
                       int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6, uint32_t delay) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, p4, p5, p6, delay, true,
                           0, 0, 0, 0, -1);
    }
}

void DrainMessages(int32_t type, int32_t id) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // The loop body is empty because the call itself takes the message; each one overwrites the
    // last until the queue reports none for this address.
    while (queue->GetMessage(message, type, id) != GAMEMESSAGE_NONE) {
    }
}

int32_t AddScreenTitle(int32_t textNumber, int32_t y, int32_t font) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    // A box 400 wide starting at x 200 has its middle at x 400, the centre of an 800-wide screen.
    return ShowNewWidget(interface->AddString(ScreenText(textNumber).c_str(), 200, y, font, nullptr, 400, 50, 1));
}

int32_t AddScreenArt(const char* owner, const char* file, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t fill) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    const std::string path = InterfacePicture(file);
    // A missing file is only logged. The widget is still made, so the caller gets an id to remove
    // later as usual.
    if (!platform::PathExists(path)) DebugLog("%s : (WARNING) : picture %s is missing\n", owner, path.c_str());
    // AddArt takes the height before the width, the reverse of this function's own parameters;
    // swapping them back would distort the picture's box.
    return ShowNewWidget(interface->AddArt(path.c_str(), x, y, height, width, fill));
}

int32_t AddColouredText(const char* text, int32_t x, int32_t y, int32_t font, int32_t width, int32_t height,
                        int32_t flags, int32_t red, int32_t green, int32_t blue) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    return ShowColouredText(interface->AddString(text, x, y, font, nullptr, width, height, flags), red, green, blue);
}

int32_t ShowColouredText(int32_t id, int32_t red, int32_t green, int32_t blue) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return id;
    // An id that is not a text widget skips the colour but is still shown below. The colour is set
    // first, so the text is never shown in another one.
    if (auto* line = dynamic_cast<cInterfaceString*>(interface->GetObject(id))) {
        line->SetColour(MakeColor16(red, green, blue));
    }
    return ShowNewWidget(id);
}

int32_t AddScreenButton(const sScreenButton& button) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    const std::string highlight = InterfacePicture(button.highlight);
    const std::string normal = InterfacePicture(button.normal);
    // The path is built into a local so that its characters outlive the factory call. A null name
    // must be tested here, because InterfacePicture would turn it into the bare folder path
    // instead of no picture.
    const std::string disabled = button.disabled != nullptr ? InterfacePicture(button.disabled) : std::string();
    // The owner's id goes before its type here, while PictureButton takes the type first. Both are
    // int32_t, so the compiler would not notice a mix-up.
    const int32_t id = interface->AddButton(
        highlight.c_str(), normal.c_str(), button.disabled != nullptr ? disabled.c_str() : nullptr, button.x, button.y,
        button.width, button.height, button.x, button.y, 0, 0, 800, 600, button.code, button.ownerId, button.ownerType,
        button.kind, button.normalKey, button.highlightKey, button.disabledKey);
    // Leaves before the sound and caption calls, which need a real id, and turns whichever
    // negative value the factory gave into -1.
    if (id < 0) return -1;
    if (button.clickSound >= 0) interface->SetObjectSound(id, button.clickSound);
    // A string-table number wins over a text of the button's own. Number 0 counts as a caption, so
    // a button without one must leave captionText at -1 and caption null.
    if (button.captionText >= 0) {
        interface->SetButtonText(id, ScreenText(button.captionText).c_str(), button.captionFont, button.captionX,
                                 button.captionY);
    } else if (button.caption != nullptr) {
        interface->SetButtonText(id, button.caption, button.captionFont, button.captionX, button.captionY);
    }
    return ShowNewWidget(id);
}

// The colour keys, caption, kind and click sound stay at the defaults of sScreenButton; a caller
// changes them on the returned value before passing it to AddScreenButton. The picture names are
// kept as pointers, so their characters must live until then.
sScreenButton PictureButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                            int32_t height, int32_t code, int32_t ownerType, int32_t ownerId) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = normal;
    button.x = x;
    button.y = y;
    button.width = width;
    button.height = height;
    button.code = code;
    button.ownerType = ownerType;
    button.ownerId = ownerId;
    return button;
}

namespace {

// The row has no vertical caption offset, so captionY stays at its default of 6.
sScreenButton MenuButton(int32_t ownerType, int32_t ownerId, const sMenuButton& row) {
    sScreenButton button = PictureButton(row.highlight, row.normal, row.x, row.y, row.width, row.height,
                                         GAMEMESSAGE_BUTTON_PRESSED, ownerType, ownerId);
    button.captionText = row.captionText;
    button.captionFont = row.captionFont;
    button.captionX = row.captionX;
    return button;
}

// Shared by the accept and cancel buttons, which differ in message code, caption and two keys. The
// disabled key is not a parameter and stays at its default.
sScreenButton ChoiceButton(const sChoiceButton& choice, int32_t code, int32_t captionText, uint32_t normalKey,
                           uint32_t highlightKey) {
    sScreenButton button = PictureButton(choice.highlight, choice.normal, choice.x, choice.y, choice.width,
                                         choice.height, code, choice.ownerType, choice.ownerId);
    button.normalKey = normalKey;
    button.highlightKey = highlightKey;
    button.captionText = captionText;
    return button;
}

}  // namespace

// Goes through a temporary row so that single buttons and table buttons are built by the same
// code. The row's slot plays no part here. buttonId is overwritten without being looked at, so a
// widget it still names has to be removed beforehand.
void MenuAddButton(int32_t ownerType, int32_t ownerId, int32_t& buttonId, const char* highlight, const char* normal,
                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t captionText) {
    sMenuButton row;
    row.highlight = highlight;
    row.normal = normal;
    row.x = x;
    row.y = y;
    row.width = width;
    row.height = height;
    row.captionText = captionText;
    buttonId = AddScreenButton(MenuButton(ownerType, ownerId, row));
}

void AddMenuButtons(int32_t ownerType, int32_t ownerId, std::span<const sMenuButton> table, std::span<int32_t> ids) {
    for (const sMenuButton& row : table) {
        // With three ids, slots 0 to 2 are accepted, while -1 and 3 are skipped. A skipped row
        // makes no button at all, so no widget is left without an id to remove it by.
        if (row.slot < 0 || static_cast<size_t>(row.slot) >= ids.size()) continue;
        ids[static_cast<size_t>(row.slot)] = AddScreenButton(MenuButton(ownerType, ownerId, row));
    }
}

int32_t AddAcceptButton(const sChoiceButton& choice) {
    return AddScreenButton(ChoiceButton(choice, GAMEMESSAGE_ACCEPT, 345, 0x0400, 0x0200));
}

int32_t AddCancelButton(const sChoiceButton& choice) {
    return AddScreenButton(ChoiceButton(choice, GAMEMESSAGE_CLOSE, 334, 0x8000, 0x4000));
}

void SetButtonDisabled(int32_t id, bool disabled) {
    if (cInterfaceButton* button = ButtonOf(id)) button->SetDisabled(disabled);
}

void ShowButtonHighlighted(int32_t id, bool highlighted) {
    cInterfaceButton* button = ButtonOf(id);
    if (button == nullptr) return;
    if (highlighted) {
        button->ShowHighlighted();
    } else {
        button->ShowNormal();
    }
}

void SetButtonVisible(int32_t id, bool visible) {
    if (cInterfaceButton* button = ButtonOf(id)) button->SetVisible(visible);
}

// False also covers an id that names no bitmap button, so it does not prove that an enabled button
// exists.
bool IsButtonDisabled(int32_t id) {
    const cInterfaceButton* button = ButtonOf(id);
    return button != nullptr && button->IsDisabled();
}

// The fallback serves two cases, a spell without a record and a record whose text is empty. Spell
// 12 then reads "Spell 12".
std::string ArcaneSpellName(int32_t spell) {
    const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, spell);
    std::string name = record != nullptr ? ScreenText(static_cast<int32_t>(record->nameTextId)) : std::string();
    if (!name.empty()) return name;
    // The longest result, "Spell " with an 11-character negative number and the terminator, takes
    // 18 characters.
    char number[32];
    std::snprintf(number, sizeof number, "Spell %d", static_cast<int>(spell));
    return number;
}

int32_t AddSpellLineButton(const std::string& text, int32_t x, int32_t y, int32_t ownerId, int32_t ownerType,
                           int32_t sound) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    // The nothrow form gives null when memory runs out, which the test below turns into -1. Until
    // the hand-over to the manager the unique_ptr owns the button.
    auto button = std::unique_ptr<cInterfaceTextButton>(new (std::nothrow) cInterfaceTextButton);
    if (!button) {
        DebugLog("AddSpellLineButton : (ERROR) : Unable to create button.\n");
        return -1;
    }
    button->SetText(text.c_str());
    button->SetFont(interface->GetFont(1));
    button->SetNormalColour(MakeColor16(129, 196, 235));
    button->SetStateColour(0, 0);
    button->SetHighlightColour(MakeColor16(255, 255, 255));
    button->SetStateColour(1, 0);
    button->SetDisabledColour(MakeColor16(128, 128, 128));
    button->SetStateColour(2, 0);
    button->SetX(x);
    button->SetY(y);
    button->SetTextOffsetX(0);
    button->SetTextOffsetY(0);
    button->SetWidth(cInterfaceTextButton::SIZE_TO_TEXT);
    button->SetHeight(cInterfaceTextButton::SIZE_TO_TEXT);
    button->SetClipRect({0, 0, 800, 600});
    button->SetButtonKind(2);
    button->SetMessageCode(GAMEMESSAGE_DESCRIPTION_PRESSED);
    button->SetOwner(ownerId, ownerType);
    // The move below empties the unique_ptr, so the plain pointer is taken first to reach the
    // button once the manager owns it.
    cInterfaceTextButton* made = button.get();
    const int32_t id = interface->AddObject(std::move(button));
    made->ShowNormal();
    if (sound != -1) interface->SetObjectSound(id, sound);
    return ShowNewWidget(id);
}

std::string InterfacePicture(const char* file) { return std::string("./Data/Interface/") + (file != nullptr ? file : ""); }

// The sign is tested before the cast to an unsigned type. For a table of four, index 3 gives the
// last id, and 4 or -1 gives -1, which RemoveWidget and ShowNewWidget accept as no widget.
int32_t WidgetIdAt(std::span<const int32_t> ids, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < ids.size() ? ids[static_cast<size_t>(index)] : -1;
}

// RemoveWidget has already set the id to -1, so that is what returns when there is no manager.
// Otherwise the caller's id is updated in place and the same value returned.
int32_t ReplaceDescription(int32_t& id, int32_t textNumber) {
    RemoveWidget(id);
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return id;
    // The panel's right edge is at 275 + 262 = 537, so the scroll buttons at x 552 stand 15 pixels
    // clear of it. The temporary path strings live until the call ends.
    id = interface->AddScrollingText(ScreenText(textNumber).c_str(), 0, 275, 408, 262, 74,
                                     InterfacePicture("charGenScrollUp.bmp").c_str(),
                                     InterfacePicture("charGenScrollUpOn.bmp").c_str(), 552, 385,
                                     InterfacePicture("charGenScrollDown.bmp").c_str(),
                                     InterfacePicture("charGenScrollDownOn.bmp").c_str(), 552, 476, 16, 21);
    if (auto* text = dynamic_cast<CInterfaceScrollingText*>(interface->GetObject(id))) {
        text->SetTextColour(MakeColor16(DESCRIPTION_RED, DESCRIPTION_GREEN, DESCRIPTION_BLUE));
    }
    return ShowNewWidget(id);
}
