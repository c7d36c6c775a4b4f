/*
 * Checks how the game seed is chosen between a setting, its environment override and the clock
 * value handed in. The fixture catches debug output to see whether a bad setting was reported.
 */
#include "platform/rand/GameSeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"

namespace {

constexpr uint32_t CLOCK = 4711;

class GameSeedTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("ZARN2_SEED");
        // The sink writes to this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::SetDebugSink([this](std::string_view text) { output += text; });
    }
    void TearDown() override {
        platform::SetDebugSink({});
        // The configuration outlives the test, so a seed left in it would reach later ones.
        platform::GetConfig().SetValue("platform", "seed", "");
        unsetenv("ZARN2_SEED");
    }
    std::string output;
};

TEST_F(GameSeedTest, TheSettingSeedsWhenItIsAWholeNumberOtherwiseTheClock) {
    struct Case {
        const char* setting;
        uint32_t seed;
        bool warned;
    };
    // An empty setting means the clock without a warning. 4294967295 is the largest 32-bit seed;
    // one more falls back to the clock and does not wrap to 0.
    const Case cases[] = {{"", CLOCK, false},          {"12345", 12345, false},   {"0", 0, false},
                          {"4294967295", 4294967295u, false}, {"4294967296", CLOCK, true}, {"-1", CLOCK, true},
                          {"12x", CLOCK, true},        {" 7", CLOCK, true},       {"seven", CLOCK, true}};
    for (const Case& c : cases) {
        output.clear();
        platform::GetConfig().SetValue("platform", "seed", c.setting);
        EXPECT_EQ(platform::GameSeed(CLOCK), c.seed) << '"' << c.setting << '"';
        EXPECT_EQ(output.find("seed setting") != std::string::npos, c.warned) << '"' << c.setting << '"' << output;
    }
}

TEST_F(GameSeedTest, TheEnvironmentOverridesTheSettingsFile) {
    platform::GetConfig().SetValue("platform", "seed", "10");
    setenv("ZARN2_SEED", "99", 1);
    EXPECT_EQ(platform::GameSeed(CLOCK), 99u);
    unsetenv("ZARN2_SEED");
    EXPECT_EQ(platform::GameSeed(CLOCK), 10u);
}

}  // namespace
