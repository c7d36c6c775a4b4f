/*
 * Checks how KeyState turns key events by scan code into answers by key code. HandleKey feeds in
 * presses and releases; Query returns two separate flags, whether the key is down now and whether
 * it was pressed since the last Query of that code, and clears the second. Discard drops a noted
 * press unread, while ReleaseAll lifts the keys but leaves the notes.
 */
#include "platform/keys/KeyState.h"

#include <gtest/gtest.h>

#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyCodes.h"

namespace {

using platform::KeyState;

TEST(KeyStateTest, PressLatchesUntilTheNextQuery) {
    KeyState keys;
    keys.HandleKey(platform::SCAN_Q, true);
    keys.HandleKey(platform::SCAN_Q, false);
    // Released again, but the press is remembered for exactly one query.
    EXPECT_EQ(keys.Query('Q'), KeyState::PRESSED_SINCE_QUERY);
    EXPECT_EQ(keys.Query('Q'), 0);

    keys.HandleKey(platform::SCAN_Q, true);
    EXPECT_EQ(keys.Query('Q'), KeyState::DOWN | KeyState::PRESSED_SINCE_QUERY);
    EXPECT_EQ(keys.Query('Q'), KeyState::DOWN);  // held, no new press
    keys.HandleKey(platform::SCAN_Q, true);      // a repeat is no new press
    EXPECT_EQ(keys.Query('Q'), KeyState::DOWN);
}

TEST(KeyStateTest, DiscardingReadForgetsEarlierPresses) {
    KeyState keys;
    keys.HandleKey(platform::SCAN_BACK, true);
    keys.HandleKey(platform::SCAN_BACK, false);
    // Without this call the query below would still report PRESSED_SINCE_QUERY for the earlier
    // tap.
    keys.Discard(platform::KEY_BACK);
    EXPECT_EQ(keys.Query(platform::KEY_BACK), 0);
}

TEST(KeyStateTest, QueriesAreKeptPerKey) {
    KeyState keys;
    keys.HandleKey(platform::SCAN_R, true);
    keys.HandleKey(platform::SCAN_LCONTROL, true);
    EXPECT_NE(keys.Query('R'), 0);
    // One press of left Control leaves a note under both codes, and reading KEY_CONTROL does not
    // use up the note of KEY_LCONTROL.
    EXPECT_EQ(keys.Query(platform::KEY_CONTROL), KeyState::DOWN | KeyState::PRESSED_SINCE_QUERY);
    EXPECT_EQ(keys.Query(platform::KEY_LCONTROL), KeyState::DOWN | KeyState::PRESSED_SINCE_QUERY);
    EXPECT_EQ(keys.Query('K'), 0);
}

TEST(KeyStateTest, CombinedModifierStaysDownWhileEitherSideIs) {
    KeyState keys;
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_RALT, true);
    // Right Alt still holds KEY_ALT here, so one side's release must not clear the combined code.
    keys.HandleKey(platform::SCAN_LALT, false);
    EXPECT_TRUE(keys.IsDown(platform::KEY_ALT));
    keys.HandleKey(platform::SCAN_RALT, false);
    EXPECT_FALSE(keys.IsDown(platform::KEY_ALT));
}

TEST(KeyStateTest, KeysReachTheirNumbers) {
    struct Case {
        int scanCode;
        int keyCode;
    };
    // Digits and letters have their character as key code, and runs count up from their first key:
    // F12 is KEY_F1 + 11. Keypad Enter arrives as KEY_RETURN.
    const Case cases[] = {
        {platform::SCAN_0, '0'},           {platform::SCAN_9, '9'},
        {platform::SCAN_A, 'A'},           {platform::SCAN_M, 'M'},
        {platform::SCAN_F1, platform::KEY_F1}, {platform::SCAN_F12, platform::KEY_F1 + 11},
        {platform::SCAN_ADD, platform::KEY_ADD}, {platform::SCAN_NUMPAD7, platform::KEY_NUMPAD0 + 7},
        {platform::SCAN_LEFT, platform::KEY_LEFT}, {platform::SCAN_NUMPADENTER, platform::KEY_RETURN},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::KeyCodeFromScanCode(c.scanCode), c.keyCode) << c.scanCode;
}

TEST(KeyStateTest, ReleaseAllLiftsEveryKeyButKeepsPressNotes) {
    KeyState keys;
    keys.HandleKey(platform::SCAN_UP, true);
    keys.ReleaseAll();
    EXPECT_FALSE(keys.IsDown(platform::KEY_UP));
    EXPECT_EQ(keys.Query(platform::KEY_UP), KeyState::PRESSED_SINCE_QUERY);
    // Codes that belong to no key, such as 0 and 300, answer 0.
    EXPECT_EQ(keys.Query(0), 0);
    EXPECT_EQ(keys.Query(300), 0);
}

}  // namespace
