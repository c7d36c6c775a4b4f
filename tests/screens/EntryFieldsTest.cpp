/*
 * Tests the entry helpers of the multiplayer screens: the check of a dotted address, the failure
 * text for a network state, the files that hold entries line by line, and the editing of the
 * focused field. The first three are called directly, while the editing test needs the widgets
 * that FrontEndTest provides. There the typed text comes from the input manager, and the corrected
 * text must end up both in the field and back in the input manager.
 */
#include "screens/multiplayer/EntryFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cInputManager.h"
#include "net/session/eNetState.h"
#include "platform/fs/File.h"
#include "screens/multiplayer/SessionWork.h"
#include "tests/screens/FrontEndTest.h"
#include "ui/cInterfaceEditBox.h"

namespace {

using screentest::FrontEndTest;

TEST(EntryFieldsTest, AnAddressIsFourDottedGroupsOfAtMostThreeDigitsUpTo255) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The invalid rows cover too few and too many groups, empty groups, values above 255, a fourth
    // digit and characters that are not digits. Leading zeros pass within three digits, so 001 is
    // valid, but 0001 fails although its value is only 1.
    const Case cases[] = {
        {"192.168.0.1", true}, {"001.2.3.4", true},   {"255.255.255.255", true}, {"0.0.0.0", true},
        {"192.168.0", false},  {"1.2.3.4.", false},   {"1.2.3.1000", false},     {"1.2.3.256", false},
        {"1.a.3.4", false},    {"1..3.4", false},     {".1.2.3", false},         {"1.2.3.4.5", false},
        {"", false},           {" 1.2.3.4", false},   {"1.2.3.-4", false},       {"0001.2.3.4", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDottedAddress(c.text), c.valid) << c.text;
}

TEST(EntryFieldsTest, JoinStatesNameTheirFailureTexts) {
    struct Case {
        int32_t state;
        int32_t text;
    };
    // A result of 0 means that the state has no join failure text. NETSTATE_CONNECTION_LOST and
    // NETSTATE_LATE_JOIN_REFUSED belong to that group, although their names sound like failures.
    const Case cases[] = {
        {NETSTATE_CONNECT_FAILED, 510}, {NETSTATE_JOIN_REFUSED, 511}, {NETSTATE_NO_ANSWER, 512},
        {NETSTATE_WRONG_PASSWORD, 513}, {NETSTATE_SESSION_CLOSED, 514}, {NETSTATE_KICKED, 515},
        {NETSTATE_RECONNECT_FAILED, 516}, {NETSTATE_JOINED, 0}, {NETSTATE_WAIT_HOST, 0},
        {NETSTATE_CONNECTION_LOST, 0}, {NETSTATE_LATE_JOIN_REFUSED, 0}, {NETSTATE_IDLE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinFailureText(c.state), c.text) << c.state;
}

TEST(EntryFieldsTest, EntryFilesKeepWholeLinesCutTo15AndStopAtTheFirstMissingLine) {
    testsupport::TempDir dir(true);
    // Nothing has been written yet: the result is an empty list, not three empty strings.
    EXPECT_TRUE(ReadEntryFile("./data/rand/server.dat", 3).empty());
    ASSERT_TRUE(WriteEntryFile("./data/rand/server.dat", {"My Game", "Ann Lee", ""}));
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile("./data/rand/server.dat", written));
    // The empty third entry still gets its own newline, which is what lets the read below return
    // three entries instead of two.
    EXPECT_EQ(written, "My Game\nAnn Lee\n\n");
    EXPECT_EQ(ReadEntryFile("./data/rand/server.dat", 3), (std::vector<std::string>{"My Game", "Ann Lee", ""}));

    // A line longer than a field keeps its first 15 characters, and its
    // rest never spills into the next field.
    ASSERT_TRUE(platform::WriteWholeFile("./data/rand/client.dat",
                                         "abcdefghijklmnopqrstuvwxyz0123456789abcdefghij\r\nsecret"));
    EXPECT_EQ(ReadEntryFile("./data/rand/client.dat", 2), (std::vector<std::string>{"abcdefghijklmno", "secret"}));
    // One line where two are asked for gives a list of one, so a caller must check the size before
    // it uses the second entry.
    ASSERT_TRUE(platform::WriteWholeFile("./data/rand/client.dat", "only\n"));
    EXPECT_EQ(ReadEntryFile("./data/rand/client.dat", 2), (std::vector<std::string>{"only"}));
}

class EntryFieldEditTest : public FrontEndTest {};

TEST_F(EntryFieldEditTest, TabsCycleTheFocusAndTheTypedTextIsCutAndNeverBeginsWithABlank) {
    std::vector<int32_t> fields;
    for (int32_t i = 0; i < 3; ++i) fields.push_back(AddEntryField(100, 100 + 30 * i, 26, 1, i == 1));
    SetFieldText(fields[1], "pw");
    SetFieldText(fields[2], "10.0.0.1");
    cInputManager& input = GetInputManager();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    int32_t focused = fields[0];
    SetFieldFocus(focused, true);

    struct Step {
        const char* typed;
        int32_t focusAfter;
        const char* fieldText;
    };
    // The steps run in sequence on the same fields, each starting from the focus the last one
    // left. A tab moves on and brings up the next field's text: "Ann\t" ends on field 1 with "pw",
    // and a tab on field 2 wraps to field 0, which still holds "Ann". A leading blank or line
    // break empties the entry instead of being stripped, so " Bob" gives "" and not "Bob".
    const Step steps[] = {
        {"Ann", 0, "Ann"},
        {"Ann\t", 1, "pw"},
        {"pw\t", 2, "10.0.0.1"},
        {"10.0.0.1\t", 0, "Ann"},
        {" Bob", 0, ""},
        {"\nBob", 0, ""},
        {"abcdefghijklmnopq", 0, "abcdefghijklmno"},
        {"Ann Lee", 0, "Ann Lee"},
    };
    for (const Step& step : steps) {
        input.SetText(step.typed);
        focused = EditFocusedField(focused, fields);
        EXPECT_EQ(focused, fields[static_cast<size_t>(step.focusAfter)]) << step.typed;
        EXPECT_EQ(FieldText(focused), step.fieldText) << step.typed;
        // The input text must match the field after each call; otherwise the next edit would start
        // from a tab or from characters already cut off.
        EXPECT_EQ(std::string(input.GetText()), step.fieldText) << step.typed;
        for (const int32_t id : fields) EXPECT_EQ(EntryField(id)->HasFocus(), id == focused) << step.typed;
        EXPECT_EQ(FieldText(focused).find('\t'), std::string::npos);
    }
    // A field outside the cycle hands a tab to the first field.
    const int32_t outside = AddEntryField(100, 300, 26, 1, false);
    input.SetText("x\t");
    EXPECT_EQ(EditFocusedField(outside, fields), fields[0]);
    EXPECT_TRUE(EntryField(fields[0])->HasFocus());
    EXPECT_FALSE(EntryField(outside)->HasFocus());
}

}  // namespace
