// The debug-flag file "./data/cheats.txt": any text against the string
// table's eight keywords.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/sGameState.h"
#include "game/StartupFiles.h"
#include "tools/forge/demo/DemoData.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace {

constexpr int FIRST_CHEAT_STRING = 1056;
constexpr int CHEAT_LINES = 8;

bool LoadKeywords() {
    // Sized to end with the last keyword: 1056 + 8 gives 1064 strings, where 0 to 1055 stay empty
    // and the keywords take 1056 to 1063.
    std::vector<std::u16string> strings(FIRST_CHEAT_STRING + CHEAT_LINES);
    for (int line = 0; line < CHEAT_LINES; ++line) {
        const std::string keyword = forge::DemoCheatKeyword(line);
        strings[static_cast<size_t>(FIRST_CHEAT_STRING + line)] = std::u16string(keyword.begin(), keyword.end());
    }
    return LoadStringTableFromBytes(forge::BuildStringTable(strings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the process; a failed build is remembered too, and
    // every later input then returns at once.
    static const bool loaded = LoadKeywords();
    if (!loaded) return 0;
    sGameState state;
    ApplyDebugFlags(std::string_view(reinterpret_cast<const char*>(data), size), state);
    const uint8_t flags[] = {state.cheatKeys,        state.renderDebugKeys, state.developerScreens, state.debugQuitKey,
                             state.frameRateDisplay, state.verboseLog,      state.combatLog};
    for (uint8_t flag : flags) {
        // The flags are bytes that could hold any value up to 255, so anything but 0 or 1 stops
        // the run.
        if (flag > 1) __builtin_trap();
    }
    // Logging is not part of the local state, so it is switched off here to keep one input from
    // affecting the next.
    SetDebugLogging(false);
    return 0;
}
