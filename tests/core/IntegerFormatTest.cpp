/*
 * Checks which conversions in a format text FormatIntegers fills from a list of integers, and that
 * its output stays within the given size.
 */
#include "core/IntegerFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Format(const char* format, const std::vector<int32_t>& values, size_t size = 256) {
    // The filler leaves no zero byte in the buffer, so the string ends in the right place only if
    // FormatIntegers writes the terminator itself.
    std::vector<char> out(size + 1, '#');
    FormatIntegers(out.data(), size, format, values);
    return std::string(out.data());
}

TEST(IntegerFormatTest, OnlyIntegerConversionsTakeValues) {
    struct Case {
        const char* format;
        std::vector<int32_t> values;
        const char* expected;
    };
    // A conversion that is copied uses up no value: in "%s hits for %d" the 6 still goes to %d.
    const Case cases[] = {
        {"rolled %d", {17}, "rolled 17"},
        {"%d + %d = %i", {2, 3, 5}, "2 + 3 = 5"},
        {"%+d and %03d and %-4d|", {5, 7, 9}, "+5 and 007 and 9   |"},
        {"%x %X %o %u", {255, 255, 8, 12}, "ff FF 10 12"},
        {"100%% sure: %d", {1}, "100% sure: 1"},
        // A text naming a string or a pointer gets no value: it is copied.
        {"%s hits for %d", {6}, "%s hits for 6"},
        {"%p %n %d", {4}, "%p %n 4"},
        {"%*d", {3}, "%*d"},
        // Conversions beyond the values given stay as written.
        {"%d of %d", {1}, "1 of %d"},
        {"ends with %", {1}, "ends with %"},
        {"no numbers", {}, "no numbers"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.values), c.expected) << c.format;
}

TEST(IntegerFormatTest, TheResultIsCutToTheBuffer) {
    // Six bytes hold five characters and the terminator, so "12345 apples" ends after the number.
    EXPECT_EQ(Format("%d apples", {12345}, 6), "12345");
    EXPECT_EQ(Format("abc", {}, 1), "");
    char untouched = 'x';
    // With size zero not even a terminator may be written.
    FormatIntegers(&untouched, 0, "abc", {});
    EXPECT_EQ(untouched, 'x');
}

}  // namespace
