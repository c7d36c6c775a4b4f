/*
 * Checks the byte layouts of saved games, the numbered save file names and the listing of a save
 * folder. The encoders fill fixed-size buffers and the decoders read them back; some buffers are
 * filled with junk first, so a byte the encoder skips becomes visible. The listing test writes
 * real files into a temporary folder with the same header encoder, so it builds on the header
 * layout being right.
 */
#include "core/SaveGameRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Header = std::span<uint8_t, save_layout::HEADER_SIZE>;

// An empty vector counts as success once the file is open, because there is nothing to write and
// the file then exists with length zero. Otherwise success means that every byte was written,
// since the item size is 1.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    platform::File file;
    if (!file.Open(path, "wb")) return false;
    return bytes.empty() || file.Write(bytes.data(), 1, bytes.size()) == bytes.size();
}

std::vector<uint8_t> HeaderBytes(const std::string& name, uint32_t version = save_layout::VERSION) {
    // The span type has a fixed length, so the vector must have its full size before the span is
    // formed over it. Header fields not set here keep the defaults of sSaveHeader.
    std::vector<uint8_t> bytes(save_layout::HEADER_SIZE);
    sSaveHeader header;
    header.name = name;
    header.version = version;
    EncodeSaveHeader(header, Header(bytes.data(), save_layout::HEADER_SIZE));
    return bytes;
}

TEST(SaveGameRecordsTest, HeaderRoundTripKeepsNameVersionAndCount) {
    sSaveHeader header;
    header.name = "Before the gate";
    header.version = 37;
    header.thingCount = 42;
    uint8_t bytes[save_layout::HEADER_SIZE];
    // With 0xAB everywhere beforehand, the zeros expected after the name can only come from the
    // encoder.
    std::memset(bytes, 0xAB, sizeof bytes);
    EncodeSaveHeader(header, bytes);
    // The name field is zero after the text, the version at byte 80, the
    // count at byte 84, little-endian.
    for (size_t n = header.name.size(); n < save_layout::NAME_SIZE; ++n) EXPECT_EQ(bytes[n], 0) << n;
    // 37 fits in one byte, so finding it at byte 80 with a zero at byte 81 shows that the low byte
    // comes first.
    EXPECT_EQ(bytes[80], 37);
    EXPECT_EQ(bytes[81], 0);
    EXPECT_EQ(bytes[84], 42);
    const sSaveHeader back = DecodeSaveHeader(bytes);
    EXPECT_EQ(back.name, header.name);
    EXPECT_EQ(back.version, 37u);
    EXPECT_EQ(back.thingCount, 42);
}

TEST(SaveGameRecordsTest, NamesAreCutTo79AndReadAsAtMost80Bytes) {
    sSaveHeader header;
    header.name = std::string(120, 'x');
    uint8_t bytes[save_layout::HEADER_SIZE];
    EncodeSaveHeader(header, bytes);
    // The name field is 80 bytes long: of the 120 characters 79 are kept, and the last byte is the
    // terminating zero.
    EXPECT_EQ(bytes[79], 0);
    EXPECT_EQ(DecodeSaveHeader(bytes).name, std::string(79, 'x'));
    // A hostile header without any zero in its name field: the name stops
    // at the field's end, the version is not taken into it.
    std::memset(bytes, 'y', save_layout::NAME_SIZE);
    EXPECT_EQ(DecodeSaveHeader(bytes).name, std::string(80, 'y'));
}

TEST(SaveGameRecordsTest, NamedCharacterRoundTripWithReservedBytesZero) {
    NamedCharacterRecord record;
    std::strcpy(record.name, "harldain");
    record.deadFlag = 1;
    record.state = 11;
    record.merchantBuyFactor = 0.5f;
    record.merchantSellFactor = 1.25f;
    uint8_t bytes[save_layout::NAMED_RECORD_SIZE];
    // Bytes 81 to 83 lie between the one-byte dead flag and the state at byte 84. The junk makes
    // sure that the encoder really clears them.
    std::memset(bytes, 0xCD, sizeof bytes);
    EncodeNamedCharacter(record, bytes);
    EXPECT_EQ(bytes[80], 1);
    EXPECT_EQ(bytes[81], 0);
    EXPECT_EQ(bytes[83], 0);
    EXPECT_EQ(bytes[84], 11);
    NamedCharacterRecord back;
    // The reserved bytes are filled with junk before decoding, and the flag must still read as 1.
    // A decoder that took four bytes for the flag would get 0x77777701 instead.
    std::memset(bytes + 81, 0x77, 3);
    DecodeNamedCharacter(bytes, back);
    EXPECT_STREQ(back.name, "harldain");
    EXPECT_EQ(back.deadFlag, 1);
    EXPECT_EQ(back.state, 11);
    EXPECT_FLOAT_EQ(back.merchantBuyFactor, 0.5f);
    EXPECT_FLOAT_EQ(back.merchantSellFactor, 1.25f);
    // An unterminated hostile name stays terminated in the record.
    std::memset(bytes, 'z', save_layout::NAMED_NAME_SIZE);
    DecodeNamedCharacter(bytes, back);
    // The header decoder returns a string and can deliver all 80 characters, but this record keeps
    // the name in a char array, so the last character gives way to the terminator.
    EXPECT_EQ(std::strlen(back.name), 79u);
}

TEST(SaveGameRecordsTest, SaveFileNamesMustMatchExactly) {
    struct Case {
        const char* name;
        bool matches;
        uint32_t number;
    };
    // A name matches only with the lower-case prefix, exactly ten digits and nothing after .sav.
    // Length alone doesn't decide: 4294967296 also has ten digits but is one more than a uint32_t
    // can hold, so it is refused instead of wrapping to 0.
    const Case cases[] = {
        {"tqs_0000000042.sav", true, 42},
        {"tqs_4294967295.sav", true, 4294967295u},
        {"tqs_0000000007.sav", true, 7},
        {"tqs_7.sav", false, 0},
        {"tqs_42.sav", false, 0},
        {"tqs_000000042.sav", false, 0},
        {"tqs_4294967296.sav", false, 0},
        {"tqs_00000000042.sav", false, 0},
        {"tqs_.sav", false, 0},
        {"tqs_-5.sav", false, 0},
        {"tqs_+5.sav", false, 0},
        {"tqs_12a.sav", false, 0},
        {"tqs_12.sav.part", false, 0},
        {"TQS_12.sav", false, 0},
        {"quicksave.sav", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // 99 marks the output as untouched, since a refused name must not change the caller's
        // number.
        uint32_t number = 99;
        EXPECT_EQ(ParseSaveFileName(c.name, number), c.matches) << c.name;
        EXPECT_EQ(number, c.matches ? c.number : 99u) << c.name;
    }
    uint32_t number = 0;
    EXPECT_EQ(SaveFileName(42), "tqs_0000000042.sav");
    // 4000000000 is beyond the signed 32-bit range, so both directions have to treat the number as
    // unsigned.
    EXPECT_TRUE(ParseSaveFileName(SaveFileName(4000000000u), number));
    EXPECT_EQ(number, 4000000000u);
    // Building a path only joins the parts and adds .sta. The name tqs_1.sav has too few digits
    // for the parser and is accepted here all the same.
    EXPECT_EQ(StatePathOf(SavePath("./savegames", "tqs_1.sav")), "./savegames/tqs_1.sav.sta");
}

TEST(SaveGameRecordsTest, ListSavesSortsByFileNameAndSkipsUnreadableFiles) {
    testsupport::TempDir dir(true);
    // A folder that doesn't exist gives an empty list, just as an existing but empty one does
    // below.
    EXPECT_TRUE(ListSaves("./savegames").empty());
    ASSERT_TRUE(platform::MakeDirectory("./savegames"));
    EXPECT_TRUE(ListSaves("./savegames").empty());
    // The files are created in the order 300, 100, 200, and the expected list is neither in that
    // order nor sorted by the names in the headers. Only sorting by file name gives newest,
    // middle, oldest.
    ASSERT_TRUE(WriteBytes("./savegames/tqs_0000000300.sav", HeaderBytes("oldest")));
    ASSERT_TRUE(WriteBytes("./savegames/tqs_0000000100.sav", HeaderBytes("newest")));
    ASSERT_TRUE(WriteBytes("./savegames/tqs_0000000200.sav", HeaderBytes("middle")));
    std::vector<uint8_t> shortHeader = HeaderBytes("cut");
    // 40 bytes end in the middle of the name field, so the header can't be read. That costs this
    // one entry and a log line, and the other saves are still listed.
    shortHeader.resize(40);
    ASSERT_TRUE(WriteBytes("./savegames/tqs_0000000150.sav", shortHeader));
    // This file has a complete header, but its name doesn't end in .sav, so it must not show up as
    // a save.
    ASSERT_TRUE(WriteBytes("./savegames/tqs_0000000120.sav.part", HeaderBytes("unfinished")));
    testsupport::LogCapture log;
    const std::vector<sSaveListEntry> saves = ListSaves("./savegames");
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[0].saveName, "newest");
    EXPECT_EQ(saves[0].fileName, "tqs_0000000100.sav");
    EXPECT_EQ(saves[1].saveName, "middle");
    EXPECT_EQ(saves[2].saveName, "oldest");
    EXPECT_TRUE(log.Contains("cLoadGameInterface::ProcessSaveFiles : Can't read file header."));
}

}  // namespace
