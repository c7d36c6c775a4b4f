#pragma once

#include <array>
#include <cstdint>

namespace platform {

// The asynchronous key state: for every key number (KeyCodes.h) whether the
// key is down now, and whether it was pressed since the last query of that
// key. The window's event pump feeds it; any code may query it.
class KeyState {
public:
    static constexpr uint16_t DOWN = 0x8000;
    static constexpr uint16_t PRESSED_SINCE_QUERY = 0x0001;

    // A key went down or up (scan code, ScanCodes.h). Repeats of a key that
    // is already down change nothing.
    void HandleKey(int scanCode, bool down);
    // Every key goes up without a press (the window lost the keyboard).
    void ReleaseAll();

    // DOWN when the key is down now, PRESSED_SINCE_QUERY when it went down
    // since the previous query of the same key; the query clears that note.
    // Unknown key numbers read as 0.
    uint16_t Query(int keyCode);
    // The discarding read: a query whose answer is thrown away, so that
    // presses made before it no longer count.
    void Discard(int keyCode) { Query(keyCode); }
    // Down now, without touching the pressed note.
    bool IsDown(int keyCode) const;

private:
    void Set(int keyCode, bool down);

    std::array<bool, 256> down_{};
    std::array<bool, 256> pressed_{};
};

// The key state in force: the process-wide one unless a test installed another.
KeyState& GetKeyState();
// Installs a key state (not owned); nullptr restores the process-wide one.
void SetKeyState(KeyState* keys);

}  // namespace platform
