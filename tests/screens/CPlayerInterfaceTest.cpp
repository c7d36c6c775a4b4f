/*
 * Checks the static helpers that lay out a party member's hit point tube, pick its textures and
 * format its text. They need no window or renderer: values go in and a quad, file names or a
 * string come out.
 */
#include "screens/ingame/CPlayerInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/CBrelActor.h"

namespace {

TEST(CPlayerInterfaceTest, TheFillFollowsTheHitPointsWithAMinimumForTheStanding) {
    struct Case {
        const char* what;
        int32_t hp;
        int32_t max;
        float height;
        float vBottom;
    };
    // Height is 25 times the share of points, cut to a whole number: 50 of 100 gives 12.5, so 12.
    // Anyone with points left gets at least 2, and with no positive maximum a standing member
    // shows a full tube.
    const Case cases[] = {
        {"full", 100, 100, 25.0f, 0.0f},
        {"half", 50, 100, 12.0f, 0.5f},
        {"one of a hundred shows the minimum", 1, 100, 2.0f, 0.92f},
        {"none left", 0, 100, 0.0f, 1.0f},
        {"below zero", -7, 100, 0.0f, 1.0f},
        {"temporary points above the maximum", 30, 25, 25.0f, 0.0f},
        {"no maximum but standing", 5, 0, 25.0f, 0.0f},
        {"no maximum and down", 0, 0, 0.0f, 1.0f},
        {"a hostile maximum", 1, -40, 25.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const sScreenQuad quad = CPlayerInterface::FillQuad(577, 516, 2, c.hp, c.max, true);
        // Members stand 23 apart after a margin of 8, so place 2 adds 46 and place 5 adds 115.
        EXPECT_FLOAT_EQ(quad.left, 577.0f + 8.0f + 46.0f) << c.what;
        EXPECT_FLOAT_EQ(quad.height, c.height) << c.what;
        // The bottom edge stays at 516 + 43 = 559 and the top moves down as points are lost.
        EXPECT_FLOAT_EQ(quad.top, 516.0f + 43.0f - c.height) << c.what;
        EXPECT_FLOAT_EQ(quad.width, 17.0f) << c.what;
        EXPECT_FLOAT_EQ(quad.vTop, 1.0f) << c.what;
        // The texture edge follows the exact share, 0.5 at half, not the cut height, which would
        // give 0.52. At the minimum it follows the height: 1 - 2/25 = 0.92.
        EXPECT_NEAR(quad.vBottom, c.vBottom, 1e-6f) << c.what;
        EXPECT_EQ(quad.colour, 0xFFFFFFFFu) << c.what;
    }
}

TEST(CPlayerInterfaceTest, AMemberAnotherPlayerControlsIsDrawnGrey) {
    EXPECT_EQ(CPlayerInterface::FillQuad(0, 0, 0, 10, 10, false).colour, 0xFF808080u);
    EXPECT_EQ(CPlayerInterface::TubeQuad(0, 0, 0, false).colour, 0xFF202020u);
    const sScreenQuad tube = CPlayerInterface::TubeQuad(577, 516, 5, true);
    EXPECT_EQ(tube.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(tube.left, 577.0f + 8.0f + 115.0f);
    EXPECT_FLOAT_EQ(tube.top, 534.0f);
    EXPECT_FLOAT_EQ(tube.height, 40.0f);
}

TEST(CPlayerInterfaceTest, TheSixPartyColoursHaveTheirTexturesAndOthersNone) {
    const uint32_t colours[] = {0xFF0000B7u, 0xFF007F06u, 0xFF7A006Cu, 0xFFB9BA12u, 0xFF0A7EADu, 0xFFCF5C09u};
    const char* fills[] = {"PIblueColor.ink", "PIgreenColor.ink", "PIpurpleColor.ink",
                           "PIyellowColor.ink", "PIcyanColor.ink", "PIorangeColor.ink"};
    for (int n = 0; n < 6; ++n) {
        const char* fill = nullptr;
        const char* tube = nullptr;
        ASSERT_TRUE(CPlayerInterface::TexturesOfColour(colours[n], fill, tube)) << n;
        EXPECT_STREQ(fill, fills[n]);
        EXPECT_NE(std::string(tube).find("Tube.ink"), std::string::npos);
    }
    const char* fill = nullptr;
    const char* tube = nullptr;
    // One less than the first colour: a near match must not find a texture.
    EXPECT_FALSE(CPlayerInterface::TexturesOfColour(0xFF0000B6u, fill, tube));
}

TEST(CPlayerInterfaceTest, TheInformationTextCutsALongNameAndShowsTheCurrentPoints) {
    CBrelActor member;
    member.name = std::string(500, 'n');
    member.hitPoints = 20;
    member.tempHitPoints = 10;
    char text[256];
    CPlayerInterface::FormatInfo(member, text, sizeof text);
    const std::string shown(text);
    // The first line ends after 64 characters however long the name is. The points shown are 20 +
    // 10 temporary = 30.
    EXPECT_EQ(shown.find('\n'), 64u);
    EXPECT_NE(shown.find(" 30/"), std::string::npos) << shown;
}

}  // namespace
