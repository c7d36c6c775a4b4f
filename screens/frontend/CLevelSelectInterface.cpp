/*
 * Runs the dialog in which a level name and optional numbers are typed, and turns the line into a
 * level load message for the game. Activate saves the input mode and switches to text entry;
 * Deactivate restores the mode and removes the widgets. Update handles the messages, copies the
 * typed text into the edit box and posts an accept to the dialog itself when text entry ends.
 * Accept then splits the line with ReadTypedLine and posts the load, or only the close.
 */
#include "screens/frontend/CLevelSelectInterface.h"

#include <charconv>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"
#include "world/CRandomDungeon.h"

namespace {

constexpr const char* OWNER = "CLevelSelectInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t EDIT_OFFSET_X = 250;
constexpr int32_t EDIT_OFFSET_Y = 50;
// The typed line stays on the dialog's picture (480 wide from the dialog's
// x, inside its 4-pixel frame): a line wider than this is cut, never drawn
// past the picture's edge.
constexpr int32_t EDIT_WIDTH = 220;
constexpr int32_t EDIT_HEIGHT = 18;
constexpr uint32_t EDIT_COLOUR = 0x4208;
// The field the line is typed into, darkened on the picture around the
// edit box so that the player sees where to type before typing.
constexpr int32_t FIELD_MARGIN = 3;
constexpr uint32_t FIELD_COLOUR = 0x90000000u;
// Written out because std::isspace depends on the locale and is undefined for negative char
// values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// The count covers the name and the numbers read: a blank line gives 0, "rand 4 5 12" gives 4.
// Reading stops at the first word that is no number, so "cave 3 x 7" gives 2, and the numbers not
// reached keep their initial values.
CLevelSelectInterface::sTypedLine CLevelSelectInterface::ReadTypedLine(std::string_view line) {
    sTypedLine typed;
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t nameStart = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != '\0') ++at;
    if (at == nameStart) return typed;
    // A longer name is cut, leaving the last byte for the terminator that Accept relies on when it
    // reads the name as a C string.
    const size_t nameLength = std::min(at - nameStart, typed.name.size() - 1);
    std::memcpy(typed.name.data(), line.data() + nameStart, nameLength);
    typed.count = 1;
    for (int32_t& number : typed.numbers) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        // std::from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand.
        if (at < line.size() && line[at] == '+') ++at;
        int32_t value = 0;
        const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), value);
        // Missing digits and a value beyond 32 bits both end the reading here, with this number
        // left unchanged.
        if (error != std::errc()) break;
        number = value;
        // Goes on right behind the last digit, so "12abc" yields 12 and the next round fails at
        // "abc".
        at = static_cast<size_t>(end - line.data());
        ++typed.count;
    }
    return typed;
}

CLevelSelectInterface::CLevelSelectInterface() { Activate(); }

CLevelSelectInterface::~CLevelSelectInterface() { Deactivate(); }

void CLevelSelectInterface::Activate() {
    // A second call must do nothing, or the saved input mode would be overwritten with the
    // dialog's own text mode.
    if (active_ != 0) return;
    x_ = DIALOG_X;
    y_ = DIALOG_Y;
    cInputManager& input = GetInputManager();
    savedRoutingMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    // Counts as on from the start, so that the end of the very first entry is noticed by Update.
    entryWasOn_ = 1;
    active_ = 1;
    // An Escape pressed before the dialog opened must not close it in the first Update.
    cInputManager::DiscardEscapePress();
    backgroundId_ = AddScreenArt(OWNER, "Confirmation.bmp", x_, y_, 480, 204, BACKGROUND_KEY);
    promptId_ = AddColouredText("Enter level name: ", 300, 253, 0, 400, 400, 0, 255, 255, 255);
    if (cInterfaceManager* interface = ScreenInterface()) {
        // The field reaches 3 pixels past the edit box on every side: 220 + 6 by 18 + 6 gives 226
        // x 24.
        fieldId_ = ShowNewWidget(interface->AddDarkenArea(x_ + EDIT_OFFSET_X - FIELD_MARGIN, y_ + EDIT_OFFSET_Y - FIELD_MARGIN,
                                                          EDIT_WIDTH + 2 * FIELD_MARGIN, EDIT_HEIGHT + 2 * FIELD_MARGIN,
                                                          FIELD_COLOUR));
        editBoxId_ = interface->AddEditBox(3, EDIT_WIDTH, EDIT_HEIGHT, 0, 0, EDIT_WIDTH, EDIT_HEIGHT, 0,
                                           x_ + EDIT_OFFSET_X, y_ + EDIT_OFFSET_Y, 0, 0, 800, 600, EDIT_COLOUR);
        auto* box = dynamic_cast<cInterfaceEditBox*>(interface->GetObject(editBoxId_));
        // The same limit as the input manager's, so the box can take whatever text Update copies
        // into it.
        if (box != nullptr) box->SetMaxLength(cInputManager::MAX_TEXT_LENGTH);
        ShowNewWidget(editBoxId_);
        // The caret blinks in the field from the start; an empty text is a
        // text the box draws the caret for.
        if (box != nullptr) {
            box->SetText("");
            box->SetFocus(true);
        }
    }
    // Both buttons carry the dialog's own address, so their messages arrive in HandleMessages.
    acceptId_ = AddAcceptButton({"ConfirmationAcceptOn.bmp", "ConfirmationAccept.bmp", 262, 314, 123, 68,
                                 ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID});
    cancelId_ = AddCancelButton({"ConfirmationCancelOn.bmp", "ConfirmationCancel.bmp", 404, 312, 127, 68,
                                 ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID});
}

void CLevelSelectInterface::Deactivate() {
    // Lets the destructor run after an earlier Deactivate without restoring the input mode twice.
    if (active_ == 0) return;
    GetInputManager().SetInputMode(savedRoutingMode_);
    active_ = 0;
    RemoveWidget(promptId_);
    RemoveWidget(editBoxId_);
    RemoveWidget(fieldId_);
    RemoveWidget(acceptId_);
    RemoveWidget(backgroundId_);
    RemoveWidget(cancelId_);
}

// Gives null for a missing box as well as for an empty text, so callers need only one test. The
// pointer comes from the box and should not be kept across a change of its text.
const char* CLevelSelectInterface::GetEnteredText() const {
    cInterfaceManager* interface = ScreenInterface();
    const auto* box = interface != nullptr ? dynamic_cast<const cInterfaceEditBox*>(interface->GetObject(editBoxId_))
                                           : nullptr;
    const char* text = box != nullptr ? box->GetText() : nullptr;
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

void CLevelSelectInterface::Update() {
    if (active_ == 0) return;
    HandleMessages();
    if (active_ == 0) return;
    // Escape closes the dialog, as the cancel button does.
    if (PressOnEscape(cancelId_)) return;
    cInputManager& input = GetInputManager();
    cInterfaceManager* interface = ScreenInterface();
    if (auto* box = interface != nullptr ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(editBoxId_))
                                         : nullptr) {
        // The input manager holds the typed text and the box only displays it. The copy comes
        // before the accept is posted, so Accept finds the final text in the box.
        box->SetText(input.GetText());
    }
    const bool entryOn = input.IsTextEntryOn();
    // Only the change from on to off counts; otherwise an accept would be posted on each update
    // while entry is off. The message is handled in a later HandleMessages.
    if (!entryOn && entryWasOn_ != 0) {
        PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID,
                          GAMEMESSAGE_ACCEPT);
    }
    entryWasOn_ = entryOn ? 1 : 0;
}

void CLevelSelectInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_ACCEPT) Accept();
        if (message.code == GAMEMESSAGE_CLOSE) {
            PostClose();
            GetInputManager().BeginTextEntry();
            // Cancelling also resets the kind of game start, which Accept leaves alone.
            if (sGameState* state = GetGameState()) state->gameStartKind = 0;
        }
    }
}

void CLevelSelectInterface::PostClose() const {
    PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE);
    PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_CLOSE);
}

void CLevelSelectInterface::Accept() {
    const char* entered = GetEnteredText();
    // With nothing typed, accepting has no effect and the dialog stays open.
    if (entered == nullptr) return;
    const sTypedLine typed = ReadTypedLine(entered);
    const auto& k = typed.numbers;
    const std::string name(typed.name.data());
    // Needs at least both grid sizes. "rand 4" has a count of 2 and is looked up as an ordinary
    // level name instead.
    if (name == "rand" && typed.count >= 3) {
        // The dungeon is made of 3 x 3 to 6 x 6 cells.
        if (k[0] < CRandomDungeon::MIN_GRID_SIZE || k[1] < CRandomDungeon::MIN_GRID_SIZE) {
            DebugLog("LEVEL LOAD failed: random dungeon must be at least 3 x 3 now!\n");
            PostClose();
        } else if (k[0] > CRandomDungeon::MAX_GRID_SIZE || k[1] > CRandomDungeon::MAX_GRID_SIZE) {
            DebugLog("LEVEL LOAD failed: random dungeon must be at most 6 x 6!\n");
            PostClose();
        } else {
            // The first two numbers are the checked grid sizes; the other three are passed on
            // without a test, with their initial values if not typed.
            PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD,
                              RANDOM_LEVEL, k[0], k[1], k[2], k[3], k[4]);
            GetInputManager().BeginTextEntry();
            entryWasOn_ = 1;
        }
        return;
    }
    for (int32_t id = 1; id <= LEVEL_COUNT; ++id) {
        const LevelInfo* level = GetLevelInfo(id);
        // The comparison is exact, including upper and lower case, and the first matching id wins.
        if (level == nullptr || level->name == nullptr || name != level->name) continue;
        // With up to two numbers the second is capped at 1: 5 and 3 are posted as 5 and 1, while 5
        // and -2 stay as they are. From three numbers on, -2 takes the first place and the typed
        // numbers move one place back.
        if (typed.count < 4) {
            PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, id, k[0],
                              k[1] < 1 ? k[1] : 1);
        } else {
            PostScreenMessage(ADDRESS_DEVELOPER_WINDOW, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, id, -2,
                              k[0], k[1], k[2], k[3]);
        }
        break;
    }
    // An unknown name also ends here, so the dialog closes without a load. For a known one the
    // close is posted after the load message.
    PostClose();
    GetInputManager().BeginTextEntry();
    entryWasOn_ = 1;
}
