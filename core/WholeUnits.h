#pragma once

#include <cstdint>

// A float truncated toward zero to a whole number, held within the range of
// a signed 32-bit word (a value that is not a number gives 0), so that
// positions of any size turn into message and packet words without
// overflowing.
int32_t TruncateToWord(float value);
