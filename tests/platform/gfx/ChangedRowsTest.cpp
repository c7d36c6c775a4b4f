/*
 * Feeds pictures to ChangedRows::Compare, which remembers the last one and returns the bands of
 * rows that differ from it. A band is half open: {5, 6} is row 5 alone. With nothing to compare
 * against, because of a first call, a new size or a Forget, the whole height comes back as one
 * band.
 */
#include "platform/gfx/detail/ChangedRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::gfx::detail::ChangedRows;
using platform::gfx::detail::RowBand;

// The width is counted in bytes, as is the pitch: 16 bytes of picture and 8 of padding make rows
// 24 bytes apart.
constexpr uint32_t kWidth = 16;
constexpr uint32_t kHeight = 64;
// Rows are padded, as a surface's are.
constexpr size_t kPitch = kWidth + 8;

std::vector<uint8_t> Picture() { return std::vector<uint8_t>(kPitch * kHeight, 7); }

TEST(ChangedRowsTest, FindsTheBandsOfRowsThatChangedSinceTheLastPicture) {
    struct Case {
        const char* what;
        std::vector<uint32_t> changedRows;  // one byte changed in each
        std::vector<RowBand> bands;
    };
    // kJoinGap unchanged rows are enough to split a band. With a gap of 8, changes in rows 3 and
    // 11 give {3, 12}, while rows 3 and 12 give {3, 4} and {12, 13}.
    const Case cases[] = {
        {"the same picture", {}, {}},
        {"one pixel", {5}, {{5, 6}}},
        {"the last byte of the last row", {kHeight - 1}, {{kHeight - 1, kHeight}}},
        // Seven unchanged rows between two changed ones: one band.
        {"rows close together are one band", {3, 4 + ChangedRows::kJoinGap - 1}, {{3, 4 + ChangedRows::kJoinGap}}},
        {"rows further apart are bands of their own",
         {3, 4 + ChangedRows::kJoinGap, 40},
         {{3, 4}, {4 + ChangedRows::kJoinGap, 5 + ChangedRows::kJoinGap}, {40, 41}}},
    };
    for (const Case& c : cases) {
        ChangedRows rows;
        std::vector<uint8_t> picture = Picture();
        // The first comparison has no earlier picture, so it reports all rows and stores the
        // baseline for the next one.
        ASSERT_EQ(rows.Compare(picture.data(), kPitch, kWidth, kHeight), (std::vector<RowBand>{{0, kHeight}}))
            << c.what;
        // The last row is changed in its final byte, to catch a comparison that stops short; the
        // others in byte 2.
        for (uint32_t row : c.changedRows) picture[kPitch * row + (row == kHeight - 1 ? kWidth - 1 : 2)] = 9;
        EXPECT_EQ(rows.Compare(picture.data(), kPitch, kWidth, kHeight), c.bands) << c.what;
        // What changed is kept: the same picture once more changes nothing.
        EXPECT_TRUE(rows.Compare(picture.data(), kPitch, kWidth, kHeight).empty()) << c.what;
    }
}

TEST(ChangedRowsTest, IgnoresThePaddingBeyondEachRow) {
    ChangedRows rows;
    std::vector<uint8_t> picture = Picture();
    rows.Compare(picture.data(), kPitch, kWidth, kHeight);
    // Byte 16 of row 10 is the first one of the padding.
    picture[kPitch * 10 + kWidth] = 1;
    EXPECT_TRUE(rows.Compare(picture.data(), kPitch, kWidth, kHeight).empty());
}

TEST(ChangedRowsTest, SendsEveryRowAfterASizeChangeOrWhenForgotten) {
    ChangedRows rows;
    std::vector<uint8_t> picture = Picture();
    rows.Compare(picture.data(), kPitch, kWidth, kHeight);
    EXPECT_EQ(rows.Compare(picture.data(), kPitch, kWidth, kHeight - 1), (std::vector<RowBand>{{0, kHeight - 1}}));
    // The height stays at 63 here, so the narrower width alone must cause the full band.
    EXPECT_EQ(rows.Compare(picture.data(), kPitch, kWidth - 2, kHeight - 1), (std::vector<RowBand>{{0, kHeight - 1}}));
    rows.Forget();
    EXPECT_EQ(rows.Compare(picture.data(), kPitch, kWidth - 2, kHeight - 1), (std::vector<RowBand>{{0, kHeight - 1}}));
    // The full band after Forget also stored the picture, so the next comparison finds nothing.
    EXPECT_TRUE(rows.Compare(picture.data(), kPitch, kWidth - 2, kHeight - 1).empty());
}

}  // namespace
