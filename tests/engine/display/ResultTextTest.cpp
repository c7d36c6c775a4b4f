/*
 * Checks the table that turns DirectDraw and Direct3D result codes into English text. One test
 * compares a sample of texts exactly; the other walks the full list of known codes and then probes
 * the gaps around them, so that an entry missing from the table or added by accident shows up.
 */
#include "engine/display/ResultText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Adds an offset to the base that DirectDraw's own codes share, so DD(380) is 0x8876017C. The
// general codes such as 0x80004005 lie outside this range and are written out in full.
constexpr uint32_t DD(uint32_t offset) { return 0x88760000u + offset; }

std::vector<uint32_t> KnownCodes() {
    std::vector<uint32_t> codes = {0x00000000u, 0x80004001u, 0x80004005u, 0x8007000Eu, 0x80070057u};
    for (uint32_t offset : {5, 10, 20, 40, 55, 90, 95, 100, 110, 120, 130, 145, 150, 160, 170, 180, 205, 210, 212,
                            215, 220, 225, 230, 240, 250, 255, 260, 280, 290, 310, 316, 317, 320, 330, 335, 340, 350,
                            360, 380, 382, 384, 387, 400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 510, 520, 537,
                            540}) {
        codes.push_back(DD(offset));
    }
    // Both ends are included, which gives 30 codes in a row.
    for (uint32_t offset = 560; offset <= 589; ++offset) codes.push_back(DD(offset));
    for (uint32_t offset : {700, 701, 710, 711, 712, 713, 714, 715, 716, 717, 720, 721, 722, 723, 724, 725, 727, 728,
                            730, 731, 732, 734, 739, 740, 741, 742, 750, 2072, 2073, 2074, 2075, 2076, 2077, 2078,
                            2079, 2082, 2086}) {
        codes.push_back(DD(offset));
    }
    return codes;
}

TEST(ResultTextTest, GivesTheSystemsOwnTexts) {
    // The texts are compared character by character, so unusual spellings and the space before the
    // newline at DD(2078) are part of what is expected. Two different codes, 0x8007000E and
    // DD(380), share one text.
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {0x00000000u, "No error.\n"},
        {0x80004001u, "Action not supported.\n"},
        {0x80004005u, "Generic failure.\n"},
        {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation.\n"},
        {DD(380), "DirectDraw does not have enough memory to perform the operation.\n"},
        {0x80070057u, "One or more of the parameters passed to the function are incorrect.\n"},
        {DD(384), "Can only have ony color key active at one time for overlays.\n"},
        {DD(180),
         "Operation could not be carried out because there is no alpha accleration hardware present or available.\n"},
        {DD(215), "Surface doesn't currently have a color key\n"},
        {DD(450),
         "Access to this surface is being refused because the surface memory is gone. The DirectDrawSurface object "
         "representing this surface should have Restore called on it.\n"},
        {DD(566), "Region passed to Clipper::GetClipList is too small.\n"},
        {DD(2078), "D3DERR_CONFLICTINGTEXTUREFILTER \n"},
        {DD(700), "D3DERR_BADMAJORVERSION\n"},
    };
    for (const auto& c : cases) EXPECT_STREQ(GetDDErrorString(c.code), c.text) << std::hex << c.code;
}

TEST(ResultTextTest, KnowsExactlyTheListedCodes) {
    const std::vector<uint32_t> known = KnownCodes();
    // 5 general codes, 56 offsets in the first list, 30 in the unbroken run and 37 in the last
    // list make 128. Adding a code to the table means changing the list and this number together.
    ASSERT_EQ(known.size(), 128u);
    const std::set<uint32_t> listed(known.begin(), known.end());
    for (uint32_t code : known) {
        const std::string text = GetDDErrorString(code);
        EXPECT_NE(text, "Unrecognized error value.\n") << std::hex << code;
        EXPECT_EQ(text.back(), '\n') << std::hex << code;
    }
    // Every neighbour of a listed code that is not listed itself, and codes
    // far from the table, including positive values other than 0.
    std::vector<uint32_t> unknown = {1, 2, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0x82000000u, 0x81000001u, DD(0)};
    for (uint32_t code : known) {
        // For code 0 the lower neighbour wraps round to 0xFFFFFFFF, which is well defined for
        // unsigned values and is an unknown code as well.
        for (uint32_t near : {code - 1, code + 1}) {
            // Neighbours can be known codes themselves: 701 follows 700 and is skipped, while 699
            // is added. Without this check the unbroken runs would be expected to be unknown.
            if (listed.count(near) == 0) unknown.push_back(near);
        }
    }
    for (uint32_t code : unknown) {
        EXPECT_STREQ(GetDDErrorString(code), "Unrecognized error value.\n") << std::hex << code;
    }
}

}  // namespace
