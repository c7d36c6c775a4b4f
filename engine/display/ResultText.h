#pragma once

#include <cstdint>

// The text of a display or 3D-device result code, for log lines and fatal
// messages after a failed call: one line ending in a newline.
// "Unrecognized error value.\n" for any code not in the table.
const char* GetDDErrorString(uint32_t result);
