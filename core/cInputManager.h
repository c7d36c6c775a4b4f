#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/cKeyMap.h"

namespace platform {
class Window;
class BufferedDevice;
struct DeviceRecord;
}  // namespace platform

// Where the input manager sends mouse buttons and key commands. A key
// pressed while Control is held is no key command in any mode: the chords
// with Control are read by the game itself.
enum InputMode : int32_t {
    // Mouse buttons to the interface manager only; keys dropped.
    INPUTMODE_INTERFACE = 1,
    // Conversation: mouse buttons to the interface manager, key commands to
    // the conversation engine.
    INPUTMODE_CONVERSATION = 2,
    // Play: mouse buttons and key commands to the game object.
    INPUTMODE_PLAY = 3,
    // As INPUTMODE_INTERFACE, and typed characters fill the text buffer.
    INPUTMODE_TEXT = 4,
};

// The keyboard and the mouse of the game. Once a frame Poll reads both
// buffered devices and turns their events into game messages from the input
// manager's address (4, 0), routed by the input mode. It keeps the mouse
// cursor position in screen pixels, whether Control, Shift and Alt are held,
// and the typed-text buffer that the window's character messages fill.
// Key presses become commands through the key map. Game thread only.
class cInputManager {
public:
    static constexpr int TEXT_BUFFER_SIZE = 256;
    static constexpr int MAX_TEXT_LENGTH = TEXT_BUFFER_SIZE - 1;
    static constexpr int EVENT_BUFFER_SIZE = 1500;
    static constexpr int SCREEN_WIDTH = 800;
    static constexpr int SCREEN_HEIGHT = 600;

    cInputManager();
    ~cInputManager();
    cInputManager(const cInputManager&) = delete;
    cInputManager& operator=(const cInputManager&) = delete;

    // Keeps the window, loads the key map, clears the text and starts both
    // devices with buffers of EVENT_BUFFER_SIZE events. True.
    bool Init(platform::Window* window);
    // Stops both devices and frees the key map.
    void Shutdown();
    // Once a frame: handles the messages for (4, 0), then reads and routes
    // the events of the keyboard and the mouse.
    void Poll();
    // The window's character handler: collects typed text in INPUTMODE_TEXT
    // while text entry is on; Backspace removes the last character, Enter
    // ends the entry, Escape types nothing (it closes the window). Returns
    // 0.
    int OnChar(uint32_t character);
    // Empties the text and switches text entry on.
    void BeginTextEntry();

    int32_t GetInputMode() const { return inputMode_; }
    void SetInputMode(int32_t mode) { inputMode_ = mode; }
    // The pointer rests on a panel of the play screen (the game bar or the
    // party panel), which switches the mode to INPUTMODE_TEXT so that its
    // clicks reach only the interface: while play runs, the keys still go to
    // the game as in INPUTMODE_PLAY, since no text is typed there.
    void SetOverPlayPanel(bool over) { overPlayPanel_ = over ? 1 : 0; }
    bool IsOverPlayPanel() const { return overPlayPanel_ != 0; }
    // Whether the Escape key went down since the last look: the windows and
    // screens close on it as on their own cancel, back or close button (the
    // top one only: the buttons of a window under another are disabled or
    // hidden). Each look forgets the press; a window that opens forgets an
    // earlier one first, so that the press that opened it does not close it
    // too.
    static bool TakeEscapePress();
    static void DiscardEscapePress();

    // The cursor position, x in 0..800 and y in 0..600.
    int32_t GetMouseX() const { return mouseX_; }
    int32_t GetMouseY() const { return mouseY_; }
    void SetMousePosition(int32_t x, int32_t y) { mouseX_ = x; mouseY_ = y; }
    // Multiplies the mouse's relative motion; 2.0 at start.
    float GetMouseSpeed() const { return mouseSpeed_; }
    void SetMouseSpeed(float factor) { mouseSpeed_ = factor; }

    // Held state of either Control, Shift or Alt key, as the last key events
    // of that kind left it.
    bool IsControlHeld() const { return controlHeld_ != 0; }
    bool IsShiftHeld() const { return shiftHeld_ != 0; }
    bool IsAltHeld() const { return altHeld_ != 0; }

    bool IsTextEntryOn() const { return textEntryOn_ != 0; }
    // The typed text, zero-terminated, at most MAX_TEXT_LENGTH characters.
    const char* GetText() const { return text_.data(); }
    int32_t GetTextLength() const { return textLength_; }
    // Replaces the typed text (edit boxes hand theirs over); longer texts
    // are cut to MAX_TEXT_LENGTH characters.
    void SetText(std::string_view text);
    // Cuts the typed text to at most the given length.
    void TruncateText(int32_t length);

    const cKeyMap* GetKeyMap() const { return keyMap_.get(); }

    // Called before a mouse press is routed, once the pointer's position of
    // the same poll is known: a window that switches the input mode while
    // the pointer is over it settles the mode there, so a press that comes
    // with the pointer's arrival reaches it. Null for none.
    using PressHook = void (*)();
    void SetPressHook(PressHook hook) { pressHook_ = hook; }

private:
    // Reads a device into the buffer; false (and no events) when it fails
    // or reports lost events.
    bool ReadDevice(platform::BufferedDevice& device, std::vector<platform::DeviceRecord>& events, size_t& count);
    void HandleMouseEvent(const platform::DeviceRecord& event);
    void HandleKeyEvent(const platform::DeviceRecord& event);
    void RouteButton(int32_t code);
    void RouteKeyPress(int scanCode);
    // The game runs in play, no window held over it.
    static bool PlayRuns();
    void Post(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1);
    static int32_t ScaledMotion(int32_t motion, float factor);

    PressHook pressHook_ = nullptr;
    int32_t inputMode_ = INPUTMODE_PLAY;
    int32_t mouseX_ = SCREEN_WIDTH / 2;
    int32_t mouseY_ = SCREEN_HEIGHT / 2;
    float mouseSpeed_ = 2.0f;
    uint8_t controlHeld_ = 0;
    uint8_t shiftHeld_ = 0;
    uint8_t altHeld_ = 0;
    uint8_t textEntryOn_ = 1;
    uint8_t overPlayPanel_ = 0;
    int32_t textLength_ = 0;
    std::array<char, TEXT_BUFFER_SIZE> text_{};
    platform::Window* window_ = nullptr;
    std::unique_ptr<cKeyMap> keyMap_;
    std::vector<platform::DeviceRecord> keyboardEvents_;
    std::vector<platform::DeviceRecord> mouseEvents_;
};

// The input manager of the program; tests install their own.
cInputManager& GetInputManager();
// Installs an input manager (not owned); nullptr restores the program's own.
void SetInputManager(cInputManager* manager);
