/*
 * Checks how key binding text becomes a table from scan code to command. The tests feed text
 * through LoadFromText, or a file through Load, and read the result back with GetCommand; the
 * static name lookups are tested on their own in both directions. Each test builds its own map, so
 * no binding carries over between tests. The file tests work in a temporary directory, because
 * Load takes no path.
 */
#include "core/cKeyMap.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"

namespace {

constexpr int SCAN_A = 30;
constexpr int SCAN_F1 = 59;
constexpr int SCAN_SPACE = 57;

struct Binding {
    int scanCode;
    int command;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Binding> expected;  // every other key unbound
};

TEST(cKeyMapTest, ParsesBindingsLineByLine) {
    const ParseCase cases[] = {
        {"CR LF line", "F1\tSHOW_HELP\r\n", {{SCAN_F1, KEYCOMMAND_SHOW_HELP}}},
        {"LF line keeps the whole command name", "F1\tSHOW_HELP\n", {{SCAN_F1, KEYCOMMAND_SHOW_HELP}}},
        {"mixed line ends", "A\tGROUP\nSPACE\tDIALOG_CONTINUE\r\n",
         {{SCAN_A, KEYCOMMAND_GROUP}, {SCAN_SPACE, KEYCOMMAND_DIALOG_CONTINUE}}},
        {"unknown key skipped, later lines count", "F99\tGROUP\r\nA\tPC3\r\n", {{SCAN_A, KEYCOMMAND_PC1 + 2}}},
        {"unknown command skipped", "A\tJUMP\r\nF1\tABORT\r\n", {{SCAN_F1, KEYCOMMAND_ABORT}}},
        {"names are case-sensitive", "a\tGROUP\r\nA\tgroup\r\n", {}},
        {"NONE binds nothing", "NONE\tGROUP\r\nA\tNONE\r\n", {}},
        {"a later line wins", "A\tGROUP\r\nA\tABORT\r\n", {{SCAN_A, KEYCOMMAND_ABORT}}},
        {"a line without a tab ends the bindings", "A\tGROUP\r\n# comment\r\nF1\tABORT\r\n",
         {{SCAN_A, KEYCOMMAND_GROUP}}},
        {"a last line without line feed is not read", "A\tGROUP\r\nF1\tABORT", {{SCAN_A, KEYCOMMAND_GROUP}}},
        {"empty command name", "A\t\r\nF1\t\nSPACE\tGROUP\n", {{SCAN_SPACE, KEYCOMMAND_GROUP}}},
        {"only a carriage return is cut", "F1\tSHOW_HELPX\n", {}},
        {"empty text", "", {}},
    };
    for (const ParseCase& c : cases) {
        cKeyMap map;
        map.LoadFromText(c.text);
        // Starts with every code unbound; the mixed line ends case then sets entries 30 and 57,
        // and a stray binding on any other code fails the comparison.
        std::vector<int> expected(cKeyMap::ENTRY_COUNT, KEYCOMMAND_NONE);
        for (const Binding& binding : c.expected) expected[static_cast<size_t>(binding.scanCode)] = binding.command;
        for (int code = 0; code < cKeyMap::ENTRY_COUNT; ++code) {
            EXPECT_EQ(map.GetCommand(code), expected[static_cast<size_t>(code)]) << c.name << ", scan code " << code;
        }
    }
}

// The lookup compares names, and a code without a key has an empty one, so an empty name matches
// at 84. A line that begins with a tab therefore binds that code instead of being skipped.
TEST(cKeyMapTest, EmptyKeyNameFindsTheFirstCodeWithoutAKey) {
    EXPECT_EQ(cKeyMap::FindKey(""), 84);
    cKeyMap map;
    map.LoadFromText("\tGROUP\n");
    EXPECT_EQ(map.GetCommand(84), KEYCOMMAND_GROUP);
}

TEST(cKeyMapTest, NameTablesRoundTrip) {
    for (int code = 0; code < cKeyMap::KEY_NAME_COUNT; ++code) {
        const std::string name = cKeyMap::GetKeyName(code);
        // Codes without a name cannot round trip: FindKey gives 84 for the empty name whichever
        // code it came from.
        if (!name.empty()) {
            EXPECT_EQ(cKeyMap::FindKey(name), code) << name;
        }
    }
    for (int command = 0; command < KEYCOMMAND_COUNT; ++command) {
        EXPECT_EQ(cKeyMap::FindCommand(cKeyMap::GetCommandName(command)), command);
    }
    EXPECT_EQ(cKeyMap::FindKey("RMENU"), 184);
    EXPECT_EQ(cKeyMap::FindKey("APPS"), 221);
    EXPECT_EQ(cKeyMap::FindCommand("CUSTOM10"), 21);
    EXPECT_EQ(cKeyMap::FindCommand("TOGGLE_SHOW_ROLLS"), 32);
    EXPECT_EQ(cKeyMap().GetCommand(-1), KEYCOMMAND_NONE);
    // Past the table the name is an empty string, not a null pointer, which EXPECT_STREQ would
    // tell apart.
    EXPECT_STREQ(cKeyMap::GetKeyName(222), "");
    EXPECT_STREQ(cKeyMap::GetCommandName(34), "");
}

TEST(cKeyMapTest, LoadsTheKeyMapFileFromTheWorkingDirectory) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteTextFile("keymap.txt", "F1\tSHOW_HELP\r\nTAB\tNEXT_CHAR\n"));
    cKeyMap map;
    EXPECT_TRUE(map.Load());
    EXPECT_EQ(map.GetCommand(SCAN_F1), KEYCOMMAND_SHOW_HELP);
    EXPECT_EQ(map.GetCommand(15), KEYCOMMAND_NEXT_CHAR);
}

TEST(cKeyMapTest, MissingOrEmptyFileLeavesEveryKeyUnbound) {
    testsupport::TempDir dir(true);
    testsupport::LogCapture log;
    cKeyMap map;
    // Gives the failing Load something to lose: A must be unbound afterwards, so a failed load
    // does not keep the earlier bindings.
    map.LoadFromText("A\tGROUP\n");
    EXPECT_FALSE(map.Load());
    EXPECT_TRUE(log.Contains("Could not open keymap definition file.\n"));
    EXPECT_EQ(map.GetCommand(SCAN_A), KEYCOMMAND_NONE);

    ASSERT_TRUE(forge::WriteTextFile("keymap.txt", ""));
    log.Clear();
    EXPECT_FALSE(map.Load());
    EXPECT_TRUE(log.Contains("Invalid keymap definition file (size <= 0).\n"));
}

}  // namespace
