#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Fills a text of the string table with numbers. Only the integer
// conversions (d, i, u, x, X, o and c, with flags, a width and a precision
// written as digits) take the next value; "%%" gives one percent sign; any
// other conversion, a "*" width included, is copied as written and takes no
// value, so a text can never make the formatter read something that is not
// there. A conversion past the last value is copied as written. The result
// is cut to fit the buffer and always ends with a zero (size 0: nothing is
// written).
void FormatIntegers(char* out, size_t size, const char* format, std::span<const int32_t> values);
