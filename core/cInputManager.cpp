/*
 * Turns buffered keyboard and mouse records and typed characters into game messages, with
 * inputMode_ deciding who receives them. Poll first takes the messages addressed to this manager,
 * then reads both devices and handles the records one by one; presses end in RouteButton or
 * RouteKeyPress, which send through Post. Typed characters arrive separately through OnChar and
 * build up text_. Init must run before Poll reads any device. Callers reach the manager in use
 * through GetInputManager.
 */
#include "core/cInputManager.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"

namespace {

cInputManager processInputManager;
// Never null: SetInputManager puts the built-in manager back when given null, so GetInputManager
// can dereference it unchecked.
cInputManager* currentInputManager = &processInputManager;

constexpr int32_t INPUT_MANAGER_ID = 0;
constexpr int32_t INTERFACE_MANAGER_ID = -1;
constexpr int32_t GAME_ID = 0;
constexpr int32_t CONVERSATION_ID = 0;

// ASCII control codes that OnChar receives among the typed characters.
constexpr uint32_t CHAR_BACKSPACE = 8;
constexpr uint32_t CHAR_ENTER = 13;
constexpr uint32_t CHAR_ESCAPE = 27;

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

cInputManager::cInputManager() = default;

cInputManager::~cInputManager() = default;

// Succeeds even when a device cannot be acquired, because ReadDevice tries again at each poll that
// finds it lost.
bool cInputManager::Init(platform::Window* window) {
    window_ = window;
    keyMap_ = std::make_unique<cKeyMap>();
    keyMap_->Load();
    text_.fill('\0');
    textLength_ = 0;
    // Each vector is as large as its device's buffer, so one read can take everything buffered.
    // Poll also uses the keyboard vector's being non-empty as the sign that Init has run.
    keyboardEvents_.resize(EVENT_BUFFER_SIZE);
    mouseEvents_.resize(EVENT_BUFFER_SIZE);

    platform::InputDevices& devices = platform::GetInputDevices();
    for (platform::BufferedDevice* device : {&devices.Keyboard(), &devices.Mouse()}) {
        device->SetBufferSize(EVENT_BUFFER_SIZE);
        // Without the foreground the device is taken at the first poll that has it.
        if (!device->Acquire()) DebugLog("cInputManager::Init : (WARNING) : input device not acquired yet.\n");
    }
    return true;
}

void cInputManager::Shutdown() {
    platform::InputDevices& devices = platform::GetInputDevices();
    devices.Keyboard().Unacquire();
    devices.Mouse().Unacquire();
    // RouteKeyPress tests this pointer, so without a key map a key stands for no command.
    keyMap_.reset();
}

// Discards the earlier text. OnChar accepts characters only after this call, and only in text
// mode.
void cInputManager::BeginTextEntry() {
    text_.fill('\0');
    textLength_ = 0;
    textEntryOn_ = 1;
}

// Replaces the text and cuts it at MAX_TEXT_LENGTH, but does not switch text entry on or off.
void cInputManager::SetText(std::string_view text) {
    const size_t length = text.size() < static_cast<size_t>(MAX_TEXT_LENGTH) ? text.size() : MAX_TEXT_LENGTH;
    text_.fill('\0');
    std::memcpy(text_.data(), text.data(), length);
    textLength_ = static_cast<int32_t>(length);
}

// Only ever shortens: a length at or above the current one changes nothing, and a negative one
// empties the text. Cutting "hello" to 2 puts a zero after "he"; the characters behind it stay in
// the array but no longer count.
void cInputManager::TruncateText(int32_t length) {
    if (length < 0) length = 0;
    if (length >= textLength_) return;
    textLength_ = length;
    text_[static_cast<size_t>(length)] = '\0';
}

void cInputManager::Poll() {
    if (cMessageManager* messages = GetMessageManager()) {
        sGameMessage message;
        // Takes every waiting message, so none is left over for the next poll. A text-entered
        // message to this manager starts a new entry; the same code is what OnChar sends to the
        // interface on Enter.
        while (messages->GetMessage(message, ADDRESS_INPUT_MANAGER, INPUT_MANAGER_ID) != 0) {
            if (message.code == GAMEMESSAGE_TEXT_ENTERED) BeginTextEntry();
        }
    }
    if (keyboardEvents_.empty()) return;  // not initialised

    platform::InputDevices& devices = platform::GetInputDevices();
    size_t keyCount = 0;
    size_t mouseCount = 0;
    // The results can be ignored because ReadDevice sets the count to 0 whenever it fails, so the
    // loops below then have nothing to handle.
    ReadDevice(devices.Keyboard(), keyboardEvents_, keyCount);
    ReadDevice(devices.Mouse(), mouseEvents_, mouseCount);
    // All mouse records go before the key records, whatever order they happened in; within one
    // device the order is kept.
    for (size_t i = 0; i < mouseCount; ++i) HandleMouseEvent(mouseEvents_[i]);
    for (size_t i = 0; i < keyCount; ++i) HandleKeyEvent(keyboardEvents_[i]);
}

bool cInputManager::ReadDevice(platform::BufferedDevice& device, std::vector<platform::DeviceRecord>& events,
                               size_t& count) {
    auto result = device.Read(events.data(), events.size(), count);
    if (result < 0) {
        // Lost, for example when the window left the foreground: take the
        // device again and read once more.
        if (!device.Acquire()) {
            count = 0;
            return false;
        }
        // Read only once more: if this fails too, the check below gives up for this poll.
        result = device.Read(events.data(), events.size(), count);
    }
    if (result != platform::BufferedDevice::READ_OK) {
        count = 0;  // failed, or events were lost: this poll has none of them
        return false;
    }
    return true;
}

int32_t cInputManager::ScaledMotion(int32_t motion, float factor) {
    // The fraction is dropped toward zero, so both directions behave alike: -7 at factor 0.5 is
    // -3.5 and gives -3, just as 7 gives 3.
    const double scaled = std::trunc(static_cast<double>(motion) * static_cast<double>(factor));
    // A bad factor or a wild report must not overflow the position.
    if (std::isnan(scaled)) return 0;
    if (scaled > 100000.0) return 100000;
    if (scaled < -100000.0) return -100000;
    return static_cast<int32_t>(scaled);
}

void cInputManager::HandleMouseEvent(const platform::DeviceRecord& event) {
    // The device word is unsigned; as a signed number, 0xFFFFFFFF is a motion of -1.
    const auto data = static_cast<int32_t>(event.data);
    const bool pressed = (event.data & platform::DEVICE_PRESSED) != 0;
    switch (event.offset) {
        case platform::MOUSE_X: mouseX_ += ScaledMotion(data, mouseSpeed_); break;
        case platform::MOUSE_Y: mouseY_ += ScaledMotion(data, mouseSpeed_); break;
        case platform::MOUSE_WHEEL: break;
        // An absolute position replaces the old one and is not scaled by the mouse speed.
        case platform::MOUSE_POSITION_X: mouseX_ = data; break;
        case platform::MOUSE_POSITION_Y: mouseY_ = data; break;
        case platform::MOUSE_BUTTON_0:
            RouteButton(pressed ? GAMEMESSAGE_LBUTTON_DOWN : GAMEMESSAGE_LBUTTON_UP);
            // Buttons do not move the pointer, so they return before the clamping below.
            return;
        case platform::MOUSE_BUTTON_0 + 1:
            RouteButton(pressed ? GAMEMESSAGE_RBUTTON_DOWN : GAMEMESSAGE_RBUTTON_UP);
            return;
        default: return;  // other buttons are not used
    }
    // Both motions and absolute positions pass through here. The position therefore starts each
    // event within the screen's range, and adding at most 100000 to it cannot overflow.
    mouseX_ = Clamp(mouseX_, 0, SCREEN_WIDTH);
    mouseY_ = Clamp(mouseY_, 0, SCREEN_HEIGHT);
}

void cInputManager::HandleKeyEvent(const platform::DeviceRecord& event) {
    const auto held = static_cast<uint8_t>(event.data & platform::DEVICE_PRESSED);
    const int scanCode = static_cast<int>(event.offset);
    // The modifiers are updated before the key is routed. Pressing Control thus sets controlHeld_
    // first, and RouteKeyPress then ignores the Control key itself.
    switch (scanCode) {
        case platform::SCAN_LCONTROL: case platform::SCAN_RCONTROL: controlHeld_ = held; break;
        case platform::SCAN_LSHIFT: case platform::SCAN_RSHIFT: shiftHeld_ = held; break;
        case platform::SCAN_LALT: case platform::SCAN_RALT: altHeld_ = held; break;
        default: break;
    }
    // Releases only update the modifiers; they never send a command.
    if (held != 0) RouteKeyPress(scanCode);
}

void cInputManager::RouteButton(int32_t code) {
    const bool press = code == GAMEMESSAGE_LBUTTON_DOWN || code == GAMEMESSAGE_RBUTTON_DOWN;
    // The hook runs before the message is posted, for presses of either button and in every mode.
    if (press && pressHook_ != nullptr) pressHook_();
    switch (inputMode_) {
        case INPUTMODE_INTERFACE:
        case INPUTMODE_CONVERSATION:
        case INPUTMODE_TEXT:
            Post(ADDRESS_INTERFACE, INTERFACE_MANAGER_ID, code, 0);
            break;
        case INPUTMODE_PLAY:
            Post(ADDRESS_GAME, GAME_ID, code, 0);
            // In play the interface also gets the left button's release, but not its press or
            // anything of the right button.
            if (code == GAMEMESSAGE_LBUTTON_UP) Post(ADDRESS_INTERFACE, INTERFACE_MANAGER_ID, code, 0);
            break;
        default:
            break;
    }
}

void cInputManager::RouteKeyPress(int scanCode) {
    // A key held with Control makes a chord the game reads by itself (Ctrl+C
    // takes a picture of the screen, Ctrl+K opens the host's connection
    // screen): it is not the command the key alone stands for.
    if (controlHeld_ != 0) return;
    const int32_t command = keyMap_ ? keyMap_->GetCommand(scanCode) : KEYCOMMAND_NONE;
    if (command == KEYCOMMAND_NONE) return;
    // In a conversation every command goes to the conversation and none to the game. The continue
    // command has a message code of its own; the others travel as the message's parameter.
    if (inputMode_ == INPUTMODE_CONVERSATION) {
        if (command == KEYCOMMAND_DIALOG_CONTINUE) {
            Post(ADDRESS_CONVERSATION, CONVERSATION_ID, GAMEMESSAGE_DIALOG_CONTINUE, 0);
        } else {
            Post(ADDRESS_CONVERSATION, CONVERSATION_ID, GAMEMESSAGE_KEY_COMMAND, command);
        }
    } else if (inputMode_ == INPUTMODE_PLAY || (inputMode_ == INPUTMODE_TEXT && overPlayPanel_ != 0 && PlayRuns())) {
        // Reached in play, and also while text is typed on a panel over the running game, so key
        // commands still work there. In interface mode and in other text entry the command is
        // dropped.
        Post(ADDRESS_GAME, GAME_ID, GAMEMESSAGE_KEY_COMMAND, command);
    }
}

bool cInputManager::TakeEscapePress() {
    // Asks the key state rather than the polled records, so it does not depend on inputMode_. The
    // flag concerns presses since the last query, so a tap that ended before this call still
    // counts.
    return (platform::GetKeyState().Query(platform::KEY_ESCAPE) & platform::KeyState::PRESSED_SINCE_QUERY) != 0;
}

void cInputManager::DiscardEscapePress() { platform::GetKeyState().Discard(platform::KEY_ESCAPE); }

bool cInputManager::PlayRuns() {
    const sGameState* state = GetGameState();
    // Without a game state play counts as not running.
    return state != nullptr && state->gameMode == GAME_MODE_PLAY;
}

// Returns 0 in every case, whether or not the character was used.
int cInputManager::OnChar(uint32_t character) {
    if (inputMode_ != INPUTMODE_TEXT || textEntryOn_ == 0) return 0;
    if (character == CHAR_BACKSPACE) {
        if (textLength_ > 0) text_[static_cast<size_t>(--textLength_)] = '\0';
    } else if (character == CHAR_ENTER) {
        Post(ADDRESS_INTERFACE, INTERFACE_MANAGER_ID, GAMEMESSAGE_TEXT_ENTERED, 0);
        // The text itself is kept for whoever handles the message; further characters are ignored
        // until BeginTextEntry runs again.
        textEntryOn_ = 0;
    } else if (character == CHAR_ESCAPE) {
        // Escape closes the window the text is typed in; it types nothing.
    } else if (textLength_ < MAX_TEXT_LENGTH) {
        text_[static_cast<size_t>(textLength_++)] = static_cast<char>(character);
        // The zero goes one place after the last character, so text_ needs room for
        // MAX_TEXT_LENGTH + 1 characters.
        text_[static_cast<size_t>(textLength_)] = '\0';
    }
    return 0;
}

// Sends one message in this manager's name, with p1 as its only variable parameter. Without a
// message manager the input is dropped, not kept for later.
void cInputManager::Post(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1) {
    cMessageManager* messages = GetMessageManager();
    if (messages == nullptr) return;
    messages->PostMessage(ADDRESS_INPUT_MANAGER, INPUT_MANAGER_ID, recipientType, recipientId, code, p1, 0, 0, 0, 0, 0,
                          0, true, 0, 0, 0, 0, -1);
}

cInputManager& GetInputManager() { return *currentInputManager; }

// Only the pointer is stored: the caller keeps ownership and must pass null or another manager
// before destroying this one.
void SetInputManager(cInputManager* manager) {
    currentInputManager = manager != nullptr ? manager : &processInputManager;
}
