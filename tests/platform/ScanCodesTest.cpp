#include "platform/input/ScanCodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// SDL scancodes are the USB HID keyboard usages; the expected values are the
// classic set-1 scan codes of the same keys.
struct Mapping {
    int hidUsage;
    int scanCode;
};

TEST(ScanCodesTest, MapsHidUsagesToTheGameNumbering) {
    const Mapping cases[] = {
        {4, 30},    // A
        {29, 44},   // Z
        {30, 2},    // 1
        {39, 11},   // 0
        {40, 28},   // Return
        {41, 1},    // Escape
        {42, 14},   // Backspace
        {43, 15},   // Tab
        {44, 57},   // Space
        {53, 41},   // grave accent
        {58, 59},   // F1
        {67, 68},   // F10
        {68, 87},   // F11
        {69, 88},   // F12
        {70, 183},  // Print Screen
        {72, 197},  // Pause
        {74, 199},  // Home
        {79, 205},  // Right
        {80, 203},  // Left
        {81, 208},  // Down
        {82, 200},  // Up
        {84, 181},  // keypad /
        {85, 55},   // keypad *
        {87, 78},   // keypad +
        {88, 156},  // keypad Enter
        {98, 82},   // keypad 0
        {100, 86},  // the international key beside left Shift
        {101, 221}, // Application
        {224, 29},  // left Control
        {225, 42},  // left Shift
        {226, 56},  // left Alt
        {227, 219}, // left GUI
        {228, 157}, // right Control
        {229, 54},  // right Shift
        {230, 184}, // right Alt
        {231, 220}, // right GUI
    };
    for (const Mapping& mapping : cases) {
        EXPECT_EQ(platform::ScanCodeFromSdl(mapping.hidUsage), mapping.scanCode) << "usage " << mapping.hidUsage;
    }
}

TEST(ScanCodesTest, UnknownAndOutOfRangeKeysReadAsNone) {
    EXPECT_EQ(platform::ScanCodeFromSdl(0), platform::SCAN_NONE);
    EXPECT_EQ(platform::ScanCodeFromSdl(-5), platform::SCAN_NONE);
    EXPECT_EQ(platform::ScanCodeFromSdl(100000), platform::SCAN_NONE);
}

TEST(ScanCodesTest, EveryKeyOfAFullKeyboardHasItsOwnCode) {
    // Letters, digits, punctuation, function keys, navigation block, keypad
    // and modifiers: the 104 keys of a full keyboard, no two sharing a code.
    std::set<int> seen;
    auto add = [&](int first, int last) {
        for (int usage = first; usage <= last; ++usage) {
            const int code = platform::ScanCodeFromSdl(usage);
            EXPECT_GT(code, 0) << "usage " << usage;
            EXPECT_LE(code, platform::SCAN_CODE_LAST) << "usage " << usage;
            EXPECT_TRUE(seen.insert(code).second) << "usage " << usage << " repeats code " << code;
        }
    };
    add(4, 49);     // A .. backslash
    add(51, 99);    // semicolon .. keypad period
    add(101, 101);  // Application
    add(224, 231);  // modifiers
    EXPECT_EQ(seen.size(), 104u);
}

}  // namespace
