/*
 * Picks the configured seed if the whole setting parses as a 32-bit number, else the clock value.
 */
#include "platform/rand/GameSeed.h"

#include <charconv>
#include <string>

#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"

namespace platform {

uint32_t GameSeed(uint32_t clock) {
    const std::string setting = GetConfig().GetPlatformSetting("seed", "");
    if (setting.empty()) return clock;
    uint32_t seed = 0;
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), seed);
    // Both tests are needed: "12ab" parses as 12 without an error but stops early, while
    // 4294967296 is consumed whole and reports out of range.
    if (error == std::errc() && end == setting.data() + setting.size()) return seed;
    WriteLogLine("GameSeed : (WARNING) : the seed setting \"" + setting +
                     "\" is not a whole number 0..4294967295; the clock seeds the generator.\n");
    return clock;
}

}  // namespace platform
