/*
 * Keeps two flags for each key number: down now, and pressed since the last query. Events arrive
 * by scan code in HandleKey, are mapped to a key number and stored through Set, which runs a
 * second time for the combined key of a sided modifier. Query reads both flags and clears the
 * press, while IsDown leaves it alone. Callers reach the state through GetKeyState, which follows
 * whatever SetKeyState installed last.
 */
#include "platform/keys/KeyState.h"

#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyCodes.h"

namespace platform {
namespace {

KeyState processKeys;
// Not owned: an installed object must outlive its use here or be replaced first.
KeyState* currentKeys = &processKeys;

// 0 is refused because it stands for "no key number"; the upper bound matches the size of the flag
// arrays.
bool InRange(int keyCode) { return keyCode > 0 && keyCode < KEY_CODE_COUNT; }

// The combined key of a sided modifier, 0 for other keys.
int CombinedKey(int keyCode) {
    switch (keyCode) {
        case KEY_LSHIFT: case KEY_RSHIFT: return KEY_SHIFT;
        case KEY_LCONTROL: case KEY_RCONTROL: return KEY_CONTROL;
        case KEY_LALT: case KEY_RALT: return KEY_ALT;
        default: return 0;
    }
}

}  // namespace

int KeyCodeFromScanCode(int scanCode) {
    // Relies on the scan codes of 1 to 9 being consecutive: SCAN_1 + 2 gives '3'. The digit 0 has
    // its own case below because '0' comes before '1' as a character.
    if (scanCode >= SCAN_1 && scanCode <= SCAN_9) return '1' + (scanCode - SCAN_1);
    if (scanCode >= SCAN_F1 && scanCode <= SCAN_F10) return KEY_F1 + (scanCode - SCAN_F1);
    // F13 is KEY_F1 + 12 = 0x7C. F11 and F12 are outside both runs and have their own cases.
    if (scanCode >= SCAN_F13 && scanCode <= SCAN_F15) return KEY_F1 + 12 + (scanCode - SCAN_F13);
    switch (scanCode) {
        case SCAN_0: return '0';
        case SCAN_Q: return 'Q'; case SCAN_W: return 'W'; case SCAN_E: return 'E'; case SCAN_R: return 'R';
        case SCAN_T: return 'T'; case SCAN_Y: return 'Y'; case SCAN_U: return 'U'; case SCAN_I: return 'I';
        case SCAN_O: return 'O'; case SCAN_P: return 'P';
        case SCAN_A: return 'A'; case SCAN_S: return 'S'; case SCAN_D: return 'D'; case SCAN_F: return 'F';
        case SCAN_G: return 'G'; case SCAN_H: return 'H'; case SCAN_J: return 'J'; case SCAN_K: return 'K';
        case SCAN_L: return 'L';
        case SCAN_Z: return 'Z'; case SCAN_X: return 'X'; case SCAN_C: return 'C'; case SCAN_V: return 'V';
        case SCAN_B: return 'B'; case SCAN_N: return 'N'; case SCAN_M: return 'M';
        case SCAN_ESCAPE: return KEY_ESCAPE;
        case SCAN_BACK: return KEY_BACK;
        case SCAN_TAB: return KEY_TAB;
        // Both Enter keys share one number, so a query cannot tell them apart.
        case SCAN_RETURN: case SCAN_NUMPADENTER: return KEY_RETURN;
        case SCAN_SPACE: return KEY_SPACE;
        case SCAN_LSHIFT: return KEY_LSHIFT;
        case SCAN_RSHIFT: return KEY_RSHIFT;
        case SCAN_LCONTROL: return KEY_LCONTROL;
        case SCAN_RCONTROL: return KEY_RCONTROL;
        case SCAN_LALT: return KEY_LALT;
        case SCAN_RALT: return KEY_RALT;
        case SCAN_PAUSE: return KEY_PAUSE;
        case SCAN_CAPITAL: return KEY_CAPSLOCK;
        case SCAN_PRIOR: return KEY_PAGEUP;
        case SCAN_NEXT: return KEY_PAGEDOWN;
        case SCAN_END: return KEY_END;
        case SCAN_HOME: return KEY_HOME;
        case SCAN_LEFT: return KEY_LEFT;
        case SCAN_UP: return KEY_UP;
        case SCAN_RIGHT: return KEY_RIGHT;
        case SCAN_DOWN: return KEY_DOWN;
        case SCAN_INSERT: return KEY_INSERT;
        case SCAN_DELETE: return KEY_DELETE;
        case SCAN_NUMPAD0: return KEY_NUMPAD0;
        case SCAN_NUMPAD1: return KEY_NUMPAD0 + 1;
        case SCAN_NUMPAD2: return KEY_NUMPAD0 + 2;
        case SCAN_NUMPAD3: return KEY_NUMPAD0 + 3;
        case SCAN_NUMPAD4: return KEY_NUMPAD0 + 4;
        case SCAN_NUMPAD5: return KEY_NUMPAD0 + 5;
        case SCAN_NUMPAD6: return KEY_NUMPAD0 + 6;
        case SCAN_NUMPAD7: return KEY_NUMPAD0 + 7;
        case SCAN_NUMPAD8: return KEY_NUMPAD0 + 8;
        case SCAN_NUMPAD9: return KEY_NUMPAD0 + 9;
        case SCAN_MULTIPLY: return KEY_MULTIPLY;
        case SCAN_ADD: return KEY_ADD;
        case SCAN_SUBTRACT: return KEY_SUBTRACT;
        case SCAN_DECIMAL: return KEY_DECIMAL;
        case SCAN_DIVIDE: return KEY_DIVIDE;
        case SCAN_F11: return KEY_F1 + 10;
        case SCAN_F12: return KEY_F1 + 11;
        case SCAN_NUMLOCK: return KEY_NUMLOCK;
        case SCAN_SCROLL: return KEY_SCROLLLOCK;
        default: return 0;
    }
}

void KeyState::Set(int keyCode, bool down) {
    // A press is noted only on the change from up to down, so this test must come before down_ is
    // overwritten; key repeats then add nothing. The key number must already be in range.
    if (down && !down_[keyCode]) pressed_[keyCode] = true;
    down_[keyCode] = down;
}

void KeyState::HandleKey(int scanCode, bool down) {
    const int keyCode = KeyCodeFromScanCode(scanCode);
    if (!InRange(keyCode)) return;
    Set(keyCode, down);
    if (const int combined = CombinedKey(keyCode)) {
        // Either side holds the combined key down.
        bool anySide = false;
        // Runs after the sided key is stored, so it sees the new state. With both Shift keys down,
        // releasing the left one leaves KEY_SHIFT down, and pressing the second one notes no new
        // press for KEY_SHIFT.
        for (int side : {KEY_LSHIFT, KEY_RSHIFT, KEY_LCONTROL, KEY_RCONTROL, KEY_LALT, KEY_RALT}) {
            if (CombinedKey(side) == combined && down_[side]) anySide = true;
        }
        Set(combined, anySide);
    }
}

// The pressed notes stay, so a press made before the release is still reported by the next query.
void KeyState::ReleaseAll() { down_.fill(false); }

uint16_t KeyState::Query(int keyCode) {
    if (!InRange(keyCode)) return 0;
    // A key tapped and released between two queries reads 0x0001; one newly held reads 0x8001,
    // then 0x8000. Sided and combined keys keep separate notes, so querying KEY_SHIFT does not
    // clear that of KEY_LSHIFT.
    uint16_t state = down_[keyCode] ? DOWN : 0;
    if (pressed_[keyCode]) state |= PRESSED_SINCE_QUERY;
    pressed_[keyCode] = false;
    return state;
}

bool KeyState::IsDown(int keyCode) const { return InRange(keyCode) && down_[keyCode]; }

KeyState& GetKeyState() { return *currentKeys; }

void SetKeyState(KeyState* keys) { currentKeys = keys != nullptr ? keys : &processKeys; }

}  // namespace platform
