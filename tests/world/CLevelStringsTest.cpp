/*
 * Checks how a text of lines becomes numbered entries and how those are looked up again. Texts
 * reach the store as raw bytes through Load or from a scratch folder through LoadFile. Entries
 * then reads the store back by count and number, so a whole table compares as one vector.
 */
#include "world/CLevelStrings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/tables/TableFileWriter.h"

namespace {

// The span only borrows the text, and its length comes from the view, so a zero byte inside a case
// survives if the literal carries the sv suffix.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Every entry of the store, "(null)" for an entry without a line.
std::vector<std::string> Entries(const CLevelStrings& strings) {
    std::vector<std::string> entries;
    for (int32_t n = 0; n < strings.GetCount(); ++n) {
        const char* entry = strings.Get(n);
        entries.emplace_back(entry != nullptr ? entry : "(null)");
    }
    return entries;
}

// The count and the contents come from two different rules. In "A\r\n\r\nB\r\n" the line feeds
// leave three non-empty pieces, so the count is 3, but only A and B are filled lines and entry 2
// stays null. In "A\rB\r\nC\r\n" there are two pieces but three lines, so C is cut off.
TEST(CLevelStringsTest, EntriesAreTheFilledLinesCountedByThePiecesBetweenLineFeeds) {
    struct Case {
        const char* what;
        std::string_view text;
        std::vector<std::string> entries;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"a blank line counts but holds no entry", "A\r\n\r\nB\r\n", {"A", "B", "(null)"}},
        {"a last line without its line feed", "A\r\nB", {"A", "B"}},
        {"lines ended by line feeds alone", "A\nB\n", {"A", "B"}},
        {"an empty line of a line-feed file is no piece", "A\n\nB\n", {"A", "B"}},
        {"only line feeds", "\n\n\n", {}},
        {"an empty file", "", {}},
        {"a line of carriage returns counts and holds nothing", "\r\r\nA\r\n", {"A", "(null)"}},
        {"a carriage return alone splits a line, the count decides", "A\rB\r\nC\r\n", {"A", "B"}},
        {"a zero byte ends its line", "A\0B\r\nC\r\n"sv, {"A", "B"}},
        {"spaces and text are kept", "  the old mill  \r\n", {"  the old mill  "}},
    };
    // One store serves all cases, so each Load also has to replace what the case before left
    // behind.
    CLevelStrings strings;
    for (const Case& c : cases) {
        strings.Load(Bytes(c.text));
        EXPECT_EQ(Entries(strings), c.entries) << c.what;
    }
}

TEST(CLevelStringsTest, ANumberOutsideTheEntriesGivesTheFirstAndNoEntriesGiveNone) {
    CLevelStrings strings;
    EXPECT_EQ(strings.Get(0), nullptr);
    strings.Load(Bytes("mill\r\nwell\r\n"));
    for (int32_t n : {2, 3, 1000000, -1, INT32_MIN, INT32_MAX}) EXPECT_STREQ(strings.Get(n), "mill") << n;
    EXPECT_STREQ(strings.Get(1), "well");
    strings.Free();
    EXPECT_EQ(strings.GetCount(), 0);
    EXPECT_EQ(strings.Get(0), nullptr);
}

// LoadFile takes a bare file name and looks for it below data/str, relative to the working folder.
TEST(CLevelStringsTest, TheFileIsReadFromTheStringsFolderAndAMissingOneChangesNothing) {
    testsupport::TempDir dir(true);
    const std::string table = forge::BuildNameTable({"nr_mill", "a millstone", "a sack of flour"});
    ASSERT_TRUE(forge::WriteFile("data/str/nr_mill.str", std::vector<uint8_t>(table.begin(), table.end())));
    CLevelStrings strings;
    ASSERT_TRUE(strings.LoadFile("nr_mill.str"));
    EXPECT_EQ(Entries(strings), (std::vector<std::string>{"nr_mill", "a millstone", "a sack of flour"}));
    EXPECT_FALSE(strings.LoadFile("nr_none.str"));
    EXPECT_EQ(strings.GetCount(), 3) << "the loaded strings stay";
    EXPECT_STREQ(strings.Get(2), "a sack of flour");
}

}  // namespace
