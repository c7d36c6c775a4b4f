/*
 * Writes fields with ByteWriter and reads them back in the same order with ByteReader, then drives
 * the reader past its buffer to check that Ok() turns false.
 */
#include "core/ByteReader.h"

#include <gtest/gtest.h>

#include "core/ByteWriter.h"

namespace {

TEST(ByteReaderTest, RoundTripsLittleEndianFields) {
    ByteWriter writer;
    writer.U8(0xAB);
    writer.I16(-2);
    writer.U32(0x12345678);
    writer.F32(1.5f);
    writer.FixedString("abc", 6);
    const auto bytes = writer.Take();
    // The fields are packed without padding, so the U32 starts at offset 3, after one byte and a
    // two-byte integer.
    ASSERT_EQ(bytes.size(), 1u + 2u + 4u + 4u + 6u);
    EXPECT_EQ(bytes[3], 0x78);  // low byte first

    ByteReader reader(bytes);
    EXPECT_EQ(reader.U8(), 0xAB);
    EXPECT_EQ(reader.I16(), -2);
    EXPECT_EQ(reader.U32(), 0x12345678u);
    EXPECT_EQ(reader.F32(), 1.5f);
    EXPECT_EQ(reader.FixedString(6), "abc");
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Remaining(), 0u);
}

TEST(ByteReaderTest, ReadPastEndFailsStickyAndReturnsZero) {
    const uint8_t bytes[3] = {1, 2, 3};
    ByteReader reader(bytes, sizeof bytes);
    // Four bytes are asked for and only three are there.
    EXPECT_EQ(reader.U32(), 0u);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.U8(), 0u);  // even though a byte was there before
    EXPECT_FALSE(reader.Ok());
}

TEST(ByteReaderTest, SeekAndSkipAreBounded) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    ByteReader reader(bytes, sizeof bytes);
    // Offset 4 equals the size: the end itself can be sought, but nothing can be skipped from it.
    EXPECT_TRUE(reader.Seek(4));
    EXPECT_FALSE(reader.Skip(1));
    ByteReader second(bytes, sizeof bytes);
    EXPECT_FALSE(second.Seek(5));
    EXPECT_FALSE(second.Ok());
}

}  // namespace
