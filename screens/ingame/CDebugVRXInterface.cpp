/*
 * Turns one typed line into a read or a change of game state and shows the answer as a message.
 * Update copies the input manager's text into the edit box, and once text entry has ended it posts
 * an accept message to the console itself. HandleMessages takes that message, or the same one from
 * the accept button, and passes the box's text to RunCommand, which parses it and branches on its
 * first letter. The helpers report through the string they return, where an empty one means that
 * no message is shown.
 */
#include "screens/ingame/CDebugVRXInterface.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/ShortName.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/ItemTables.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t STRING_ACCEPT = 345;
constexpr int32_t STRING_CANCEL = 334;
constexpr int TEXT_SIZE = 256;
// Names in the console's messages show their first 8 characters.
constexpr int SHOWN_NAME = 8;
constexpr int32_t FLAG_ENCOUNTER = 2;
constexpr int32_t FLAG_OBJECT = 3;

// hasValue, not value, tells a write from a read, so a typed 0 can still be stored.
struct sCommandLine {
    char letter = 0;
    std::string name;
    bool hasValue = false;
    int32_t value = 0;
};

// The letter, the name from the third character to the first blank after
// it, and a number when a digit follows that blank.
sCommandLine Parse(const char* line) {
    sCommandLine command;
    const size_t length = std::strlen(line);
    command.letter = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    if (length < 3) return command;
    // "v gold 25" gives the letter v, the name gold and the value 25. The second character is
    // skipped whatever it is.
    const char* start = line + 2;
    const char* blank = std::strchr(start, ' ');
    const char* end = blank != nullptr ? blank : line + length;
    command.name.assign(start, end);
    // A sign is not a digit, so "v gold -5" counts as a read. The number ends at the first
    // character that is not a digit, so "25x" gives 25, and one too large for 32 bits leaves
    // hasValue false.
    if (blank != nullptr && std::isdigit(static_cast<unsigned char>(blank[1])) != 0) {
        const std::from_chars_result read = std::from_chars(blank + 1, line + length, command.value);
        command.hasValue = read.ec == std::errc();
    }
    return command;
}

std::string Shown(const std::string& name) { return name.substr(0, SHOWN_NAME); }

std::string WithValue(const std::string& head, int32_t value) {
    char text[TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s value is %i", head.c_str(), static_cast<int>(value));
    return text;
}

// The last entry of the conversation names that matches, -1 when none.
int32_t FindConversationValue(const std::string& name) {
    const std::unique_ptr<sDialogueNameTable>& table = GetDialogueNameTable(CONVERSATION_NAMES);
    if (!table) return -1;
    int32_t found = -1;
    // The second bound matters because RunCommand checks the result only for being negative before
    // it indexes the conversation values with it. The loop goes on after a match, so a later
    // duplicate wins.
    for (size_t n = 0; n < table->names.size() && n < CONVERSATION_VALUE_COUNT; ++n) {
        if (SameShortName(table->names[n].first.c_str(), name.c_str())) found = static_cast<int32_t>(n);
    }
    return found;
}

std::string RunFlag(const sCommandLine& command, int32_t kind, const char* updated, const char* head) {
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr) return "";
    // The typed number is narrowed to a signed byte, so 127 is the largest that arrives unchanged.
    if (command.hasValue) {
        master->SetGameFlag(command.name.c_str(), kind, static_cast<int8_t>(command.value));
        return updated;
    }
    const int32_t value = master->GetGameFlag(command.name.c_str(), kind);
    // A negative result is shown as 0, so the message does not tell it apart from a flag that
    // holds 0.
    return WithValue(head + Shown(command.name), value < 0 ? 0 : value);
}

std::string RunEquipment(const sCommandLine& command) {
    uint16_t id = 0;
    // The ID comes from the name field, so "e 57 3" looks up item 57 and the 3 has no effect. Text
    // that does not start with a digit, or a number above 65535, fails and leads to the error
    // below with ID 0.
    const std::from_chars_result read =
        std::from_chars(command.name.data(), command.name.data() + command.name.size(), id);
    const int32_t index = read.ec == std::errc() ? FindItemIndexById(id) : -1;
    char text[TEXT_SIZE];
    if (index < 0 || GetItemCount() == 0) {
        std::snprintf(text, sizeof text, "ERROR: could not find equipment ID %i in Equipment DB.",
                      static_cast<int>(read.ec == std::errc() ? id : 0));
        return text;
    }
    const sGameState* state = GetGameState();
    CWorld* world = state != nullptr ? state->world : nullptr;
    if (world == nullptr || state->gameMaster == nullptr) return "";
    // Ownership moves to the registry further down; the plain pointer is kept because the
    // inventory calls and the removal still need the item after that.
    auto owned = std::make_unique<CEquipment>();
    CEquipment* item = owned.get();
    item->SetItem(index, world);
    cActorList& registry = world->GetActorList();
    if (!registry.Add(std::move(owned))) return "";
    const CParty& party = state->gameMaster->GetParty();
    const int32_t leaderId = world->GetGroup().GetLeaderId();
    auto* leader = dynamic_cast<CBrelActor*>(registry.FindById(static_cast<ThingId>(leaderId)));
    // The leader is asked first. The other members get their turn only when there is no leader or
    // the leader did not take the item.
    bool taken = leader != nullptr && leader->AddToInventory(item);
    // The walk stops at the first thing of another type, so it counts on player characters
    // standing next to each other in the list.
    for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         !taken && thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* member = dynamic_cast<CBrelActor*>(thing);
        // The leader has already been asked, and player characters outside the party must not
        // receive the item.
        if (member == nullptr || member == leader || !party.IsMember(static_cast<int32_t>(thing->id))) continue;
        taken = member->AddToInventory(item);
    }
    if (taken) return "";
    // Nobody had room: the item does not stay behind in the world.
    registry.Remove(item->id, true);
    // The text uses the typed ID, so item is not touched after its removal.
    std::snprintf(text, sizeof text,
                  "ERROR: debugVRX add item : Not enough room in party inventory to add item with treasure "
                  "reference. %d",
                  static_cast<int>(id));
    return text;
}

}  // namespace

CDebugVRXInterface::CDebugVRXInterface() { Activate(); }

CDebugVRXInterface::~CDebugVRXInterface() { Deactivate(); }

void CDebugVRXInterface::Activate() {
    // A second call changes nothing, which matters because the constructor has already opened the
    // console.
    if (active != 0) return;
    x = 161;
    y = 203;
    // Text input starts whether or not there is an interface manager. Without one the console
    // still becomes active, but no widgets are placed.
    GetInputManager().SetInputMode(INPUTMODE_TEXT);
    GetInputManager().BeginTextEntry();
    if (cInterfaceManager* interface = WindowInterface()) {
        backgroundId = PlaceWidget(interface->AddArt("./Data/Interface/Confirmation.bmp", x, y, 204, 480, 0x8410));
        promptId = PlaceWidget(interface->AddString("Enter VRX variable and value: ", 300, 253, 0, nullptr, 400, 400, 0));
        editBoxId = PlaceWidget(interface->AddEditBox(3, 300, 18, 0, 0, 300, 18, 0, x + editOffsetX, y + editOffsetY, 0,
                                                      0, 800, 600, 0x4208));
        // Accept is addressed to the console itself, so HandleMessages runs the line. Cancel below
        // goes straight to the game object, which skips the command.
        acceptId = AddWindowButton({"./Data/Interface/ConfirmationAcceptOn.bmp", "./Data/Interface/ConfirmationAccept.bmp",
                                    "./Data/Interface/ConfirmationAccept.bmp", 262, 314, 123, 68, GAMEMESSAGE_ACCEPT,
                                    ownId, ownType, 0, STRING_ACCEPT, 0, 1024, 512, 16});
        cancelId = AddWindowButton({"./Data/Interface/ConfirmationCancelOn.bmp", "./Data/Interface/ConfirmationCancel.bmp",
                                    "./Data/Interface/ConfirmationCancel.bmp", 404, 312, 127, 68, GAMEMESSAGE_CLOSE, 0,
                                    ADDRESS_GAME, 0, STRING_CANCEL, 0, 32768, 16384, 16});
    }
    active = 1;
}

void CDebugVRXInterface::Deactivate() {
    // Keeps the destructor from setting the play input mode again after an explicit Deactivate.
    if (active == 0) return;
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    RemoveWindowWidget(promptId);
    RemoveWindowWidget(editBoxId);
    RemoveWindowWidget(acceptId);
    RemoveWindowWidget(backgroundId);
    RemoveWindowWidget(cancelId);
    active = 0;
}

std::string CDebugVRXInterface::RunCommand(const char* line) {
    // Parse measures the line at once, so null has to be turned away here; HandleMessages passes
    // null when it finds no edit box.
    if (line == nullptr || line[0] == '\0') return "";
    const sCommandLine command = Parse(line);
    switch (command.letter) {
        case 'v': {
            uint16_t* variable = FindDialogueVariable(command.name.c_str());
            const std::string head = "variable : " + Shown(command.name);
            if (variable == nullptr) return head + " not found in variables list block";
            if (!command.hasValue) return WithValue(head, *variable);
            *variable = static_cast<uint16_t>(command.value);
            return head + " updated";
        }
        case 'd': {
            const int32_t index = FindConversationValue(command.name);
            const std::string head = "dialog : " + Shown(command.name);
            if (index < 0) return head + " not found in dialogues list block";
            uint16_t& value = GetConversationValues()[index];
            if (!command.hasValue) return WithValue(head, value);
            value = static_cast<uint16_t>(command.value);
            return head + " updated";
        }
        case 'c':
            return RunFlag(command, FLAG_ENCOUNTER, "Encounter outcome updated\n", "encounter outcome : ");
        case 'i':
            return RunFlag(command, FLAG_OBJECT, "Interactive state updated\n", "interactive item : ");
        case 'e':
            return RunEquipment(command);
        default:
            return "";
    }
}

void CDebugVRXInterface::HandleMessages() {
    sGameMessage message;
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        // Messages with other codes are taken off the queue and dropped.
        if (message.code != GAMEMESSAGE_ACCEPT) continue;
        cInterfaceManager* interface = WindowInterface();
        auto* box = interface != nullptr ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(editBoxId)) : nullptr;
        const std::string shown = RunCommand(box != nullptr ? box->GetText() : nullptr);
        if (!shown.empty() && interface != nullptr) {
            interface->ShowMessage(shown.c_str(), 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
        }
        // Text entry has to be on again before Update reaches its last check, which would
        // otherwise post another accept.
        GetInputManager().BeginTextEntry();
        // Closing is asked for even when the line was empty or its letter unknown.
        PostWindowMessage(ownType, ownId, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE, false);
    }
}

void CDebugVRXInterface::Update() {
    if (active != 0) HandleMessages();
    cInterfaceManager* interface = WindowInterface();
    auto* box = interface != nullptr ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(editBoxId)) : nullptr;
    // The box is filled before the accept is posted below, so the HandleMessages call that takes
    // it finds the finished line there.
    if (box != nullptr) box->SetText(GetInputManager().GetText());
    if (!GetInputManager().IsTextEntryOn()) {
        PostWindowMessage(ownType, ownId, ownType, ownId, GAMEMESSAGE_ACCEPT, false);
    }
}
