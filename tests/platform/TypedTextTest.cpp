#include "platform/input/TypedText.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedTextTest, KeepsLatinOneAndDropsTheRest) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9", "\xE9"},              // e acute
        {"\xC2\xA0", "\xA0"},              // no-break space
        {"\xE2\x82\xAC", ""},              // euro sign: outside the set
        {"\xF0\x9F\x98\x80x", "x"},        // emoji dropped, the rest kept
        {"\x01\x7F", ""},                  // control characters
        {"\xC2\x85", ""},                  // C1 control
        {"\xC0\xA1", ""},                  // overlong form
        {"\xC3", ""},                      // truncated sequence
        {"\xC3" "a", "a"},                 // broken sequence, next byte stands alone
        {"\xA9z", "z"},                    // stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(platform::TypedTextToBytes(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
