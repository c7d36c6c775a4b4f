#pragma once

#include <string_view>

#include "platform/input/ScanCodes.h"

namespace platform {

// The names of the keys (ScanCodes.h), as the key-map file "keymap.txt" and
// the input script spell them: "A", "1", "F1", "SPACE", "LSHIFT", "LMENU"
// (left Alt), "NUMPAD7", "UP" and so on, upper case.
inline constexpr int SCAN_NAME_COUNT = SCAN_CODE_LAST + 1;

// The name of a scan code 0 .. SCAN_CODE_LAST; "" for codes without a key
// and for numbers outside that range.
const char* ScanCodeName(int scanCode);
// The scan code whose name equals the text exactly (case-sensitive), 0 when
// none. Codes without a key have an empty name, so an empty text finds the
// first of them.
int ScanCodeFromName(std::string_view name);

}  // namespace platform
