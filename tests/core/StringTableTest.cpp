/*
 * Checks the string table that the process keeps loaded: filling it from a file or from bytes,
 * looking strings up by number and freeing it. Well-formed tables come from the forge writer,
 * while tables with odd counts or offsets are put together with ByteWriter. The loaded table is
 * shared by all look-ups and outlives a single call, so the fixture frees it after each test. A
 * refused load must leave the table loaded before it in place.
 */
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace {

// The text of a string, or "(untouched)" when the look-up wrote nothing.
std::string Lookup(int number) {
    // GetString returns 0 both for an empty string and for a number it doesn't know. The filler
    // tells them apart: an empty string puts a zero in the first byte, an unknown number leaves
    // the # there.
    std::vector<char> buffer(256, '#');
    const int length = GetString(number, buffer.data(), static_cast<int>(buffer.size()));
    if (length == 0 && buffer[0] == '#') return "(untouched)";
    EXPECT_EQ(buffer[static_cast<size_t>(length)], '\0');
    return std::string(buffer.data(), static_cast<size_t>(length));
}

class StringTableTest : public ::testing::Test {
protected:
    // Freeing here keeps one test's strings out of the next. The test of refused counts relies on
    // it, as it expects a string count of 0 after loads that failed.
    ~StringTableTest() override { FreeStringTable(); }
};

TEST_F(StringTableTest, RoundTripThroughTheFile) {
    testsupport::TempDir dir(true);
    // More than 256 strings, so the scrambling key wraps.
    std::vector<std::u16string> strings;
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string text = "Text number " + std::to_string(i);
        strings.emplace_back(text.begin(), text.end());
        expected.push_back(text);
    }
    // An empty first string shares its offset with the second one, so its length of 0 has to come
    // from the difference between the two offsets.
    strings[0].clear();
    expected[0].clear();
    // A character above 255 is delivered with its high byte dropped.
    strings[1] = u"A\u0141B\u00E9";
    // U+0141 loses its high byte and becomes 0x41, the letter A, while U+00E9 fits in one byte and
    // stays 0xE9.
    expected[1] = "AAB\xE9";
    // LoadStringTable takes no path, so the file has to carry the name that the loader looks for.
    ASSERT_TRUE(forge::WriteStringTable("sfDat.dat", strings));

    ASSERT_TRUE(LoadStringTable());
    ASSERT_EQ(GetStringCount(), 300);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(Lookup(i), expected[static_cast<size_t>(i)]) << i;
}

TEST_F(StringTableTest, FileHoldsTheTextScrambled) {
    const std::vector<uint8_t> bytes = forge::BuildStringTable({u"Plain words"});
    // The text starts at byte 12: four bytes for the string count, four for the character count
    // and four for the single offset.
    const std::string stored(bytes.begin() + 12, bytes.end());
    EXPECT_EQ(stored.find("Plain"), std::string::npos);
    // Characters are stored in 16 bits, so unscrambled text would have a zero after each letter.
    // The length 5 is given because the string would otherwise end at the first of these zeros.
    EXPECT_EQ(stored.find(std::string("P\0l\0a", 5)), std::string::npos);
}

TEST_F(StringTableTest, LookUpLimits) {
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable({u"Hello", u"", u"World"})));
    char buffer[8];
    struct Case {
        int number;
        int size;
        int result;
        const char* text;  // nullptr: the buffer is left untouched
    };
    // The size includes the terminator: 6 just holds Hello, 4 leaves room for Hel, and 1 holds the
    // terminator alone. With size 0 not even that may be written, and numbers 3 and -1 lie outside
    // the three strings, so the buffer stays as it was.
    const Case cases[] = {
        {0, 8, 5, "Hello"}, {0, 6, 5, "Hello"}, {0, 4, 3, "Hel"},  {0, 1, 0, ""},
        {1, 8, 0, ""},      {2, 8, 5, "World"}, {3, 8, 0, nullptr}, {-1, 8, 0, nullptr},
        {0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The filler is renewed for each case, since the text of the case before would hide
        // whether this call wrote anything.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetString(c.number, buffer, c.size), c.result) << c.number << "/" << c.size;
        if (c.text != nullptr) {
            EXPECT_STREQ(buffer, c.text) << c.number << "/" << c.size;
        } else {
            EXPECT_EQ(buffer[0], '#') << c.number << "/" << c.size;
        }
    }
}

TEST_F(StringTableTest, FreedOrMissingTableIsEmpty) {
    testsupport::TempDir dir(true);
    testsupport::LogCapture log;
    EXPECT_FALSE(LoadStringTable());
    EXPECT_TRUE(log.Contains("Sfdat.dat not loaded."));
    EXPECT_EQ(Lookup(0), "(untouched)");

    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable({u"One"})));
    EXPECT_EQ(Lookup(0), "One");
    FreeStringTable();
    // Freeing a table that is already gone must do no harm, because the fixture's destructor frees
    // it once more after the test.
    FreeStringTable();
    EXPECT_EQ(GetStringCount(), 0);
    char buffer[4] = "xyz";
    EXPECT_EQ(GetString(0, buffer, 4), 0);
    EXPECT_STREQ(buffer, "xyz");
}

TEST_F(StringTableTest, EveryTruncatedFileIsRefused) {
    const std::vector<uint8_t> good = forge::BuildStringTable({u"Keep", u"ab", u"cdef"});
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable({u"Loaded before"})));
    // Each proper prefix is tried, from no bytes at all to one byte short, so the cut falls into
    // the counts, the offsets and the text in turn. The look-up after each refusal shows that the
    // old table is replaced only once the new one has been accepted.
    for (size_t size = 0; size < good.size(); ++size) {
        testsupport::LogCapture log;
        EXPECT_FALSE(LoadStringTableFromBytes(std::span<const uint8_t>(good.data(), size))) << size;
        EXPECT_TRUE(log.Contains("LoadStringTable : (ERROR) : string table refused")) << size;
        EXPECT_EQ(Lookup(0), "Loaded before") << size;
    }
    EXPECT_TRUE(LoadStringTableFromBytes(good));
    EXPECT_EQ(Lookup(2), "cdef");
}

TEST_F(StringTableTest, CountsAndOffsetsThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        uint32_t count;
        uint32_t characters;
        std::vector<uint32_t> offsets;
    };
    // The large counts are chosen for 32-bit arithmetic: 0x80000000 characters of two bytes wrap
    // to 0 bytes, so a size check done in 32 bits would pass. With the offsets 0, 3, 1 the second
    // string would have a length of -2.
    const Case cases[] = {
        {"string count past the file", 0xFFFFFFFFu, 4, {0, 2}},
        {"character count past the file", 2, 0x80000000u, {0, 2}},
        {"offset past the characters", 2, 4, {0, 5}},
        {"descending offsets", 3, 4, {0, 3, 1}},
    };
    for (const Case& c : cases) {
        ByteWriter writer;
        writer.U32(c.count);
        writer.U32(c.characters);
        for (uint32_t offset : c.offsets) writer.U32(offset);
        // Eight bytes are exactly four 16-bit characters, so in the two offset rows the file size
        // is right and only the offsets can cause the refusal.
        writer.Zeros(8);
        testsupport::LogCapture log;
        EXPECT_FALSE(LoadStringTableFromBytes(writer.Data())) << c.what;
        EXPECT_TRUE(log.Contains("string table refused")) << c.what;
        EXPECT_EQ(GetStringCount(), 0) << c.what;
    }
}

TEST_F(StringTableTest, StringsStayInsideTheCharactersWhenTheFirstOffsetIsNotZero) {
    // Two strings over four characters, the first starting at character 2:
    // the last string runs from its offset to the end, never beyond it.
    ByteWriter writer;
    writer.U32(2);
    writer.U32(4);
    writer.U32(2);
    writer.U32(3);
    for (int i = 0; i < 4; ++i) writer.U16(static_cast<uint16_t>(0));
    // String 0 runs from character 2 to 3 and string 1 from 3 to 4, so each has length 1. Only the
    // lengths are checked, as the stored zeros aren't scrambled text.
    ASSERT_TRUE(LoadStringTableFromBytes(writer.Data()));
    char buffer[16];
    EXPECT_EQ(GetString(0, buffer, 16), 1);
    EXPECT_EQ(GetString(1, buffer, 16), 1);
}

}  // namespace
