#include "tools/forge/demo/DemoData.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoCharacterTexts.h"
#include "tools/forge/demo/DemoCursors.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/demo/DemoDungeon.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/demo/DemoItemIcons.h"
#include "tools/forge/demo/DemoKeys.h"
#include "tools/forge/demo/DemoMap.h"
#include "tools/forge/demo/DemoNetScreens.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoNetworkGame.h"
#include "tools/forge/demo/DemoPlayTexts.h"
#include "tools/forge/demo/DemoQuestLog.h"
#include "tools/forge/demo/DemoRoster.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "tools/forge/demo/DemoRosterRoad.h"
#include "tools/forge/demo/DemoSettings.h"
#include "tools/forge/demo/DemoSheet.h"
#include "tools/forge/demo/DemoWindows.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/font/FontWriter.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace forge {

namespace {

constexpr const char* CHEAT_KEYWORDS[8] = {"cheatkeys", "renderkeys", "devscreens", "quitkey",
                                           "framerate", "verboselog", "combatlog",  "debuglog"};

std::u16string Wide(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// The scale of each of the five interface fonts drawn from the built-in face.
constexpr int32_t FONT_SCALES[5] = {1, 1, 2, 1, 2};

}  // namespace

const char* DemoCheatKeyword(int line) { return line >= 0 && line < 8 ? CHEAT_KEYWORDS[line] : ""; }

bool WriteDemoData(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    std::vector<std::u16string> strings(DEMO_STRING_COUNT);
    for (int line = 0; line < 8; ++line) strings[static_cast<size_t>(1056 + line)] = Wide(CHEAT_KEYWORDS[line]);
    strings[523] = u"The party is full.";
    strings[869] = u"That character leads the party.";
    strings[890] = u"The host has paused the game.";
    strings[891] = u"Game paused.";
    strings[948] = u"to hit";
    // What a click cannot do, and the play options switched by key.
    strings[279] = u"The target is out of range.";
    strings[295] = u"There is no way there.";
    strings[298] = u"Something is in the way.";
    strings[342] = u"is too far from the party's leader.";
    strings[745] = u"Running.";
    strings[746] = u"Walking.";
    strings[747] = u"Indicators on.";
    strings[748] = u"Indicators off.";
    strings[779] = u"Move and act on.";
    strings[780] = u"Move and act off.";
    strings[821] = u"cannot leave a member of the party behind.";
    strings[880] = u"Dice rolls shown.";
    strings[881] = u"Dice rolls hidden.";
    strings[983] = u"The party cannot reach that.";
    strings[995] = u"No weapon at hand.";
    strings[968] = u"More...";
    strings[1045] = u"Zarn 2";
    strings[1047] = u"The game is not installed: its install key is missing.";
    strings[1124] = u"Sound";
    strings[1131] = u"The sound system could not be started.";
    // The play screen's windows.
    strings[231] = u"HP";
    strings[232] = u"AC";
    strings[334] = u"Cancel";
    strings[336] = u"Yes";
    strings[337] = u"No";
    strings[345] = u"Enter";
    strings[765] = u"OK";
    // The trade window and its item texts. Text 363 also ends the review of
    // a new character.
    strings[363] = u"Done";
    strings[542] = u"Armour";
    strings[712] = u"Price";
    strings[713] = u"Offer";
    strings[835] = u"Drag goods onto a figure to buy or sell them.";
    strings[836] = u"Merchant";
    strings[837] = u"Trade";
    strings[873] = u"Spell failure";
    strings[939] = u"That cannot be done.";
    strings[951] = u"Weight";
    strings[1490] = u"Party gold";
    strings[1491] = u"Gold";
    strings[1492] = u"Not enough gold: the price is %d, the gold at hand %d.";
    AddPlayTexts(strings);
    AddFrontEndStrings(strings);
    AddCharacterTexts(strings);
    AddRosterStrings(strings);
    AddSheetStrings(strings);
    AddMapStrings(strings);
    AddNetScreenStrings(strings);
    AddQuestLogStrings(strings);
    // The names of the demo's levels.
    strings[437] = u"The test grounds";
    strings[1034] = u"The cache";
    strings[1035] = u"The ruins";
    // Saved games: the name of the automatic save and what a load that
    // fails tells.
    strings[898] = u"Automatic save";
    strings[1064] = u"The saved game could not be loaded.";
    // What a level change that fails tells.
    strings[1594] = u"The level could not be loaded.";
    strings[1595] = u"The conversations could not be loaded.";
    strings[1596] = u"The random dungeon could not be made.";
    // The game menu's line under its disabled save button in a fight.
    strings[1597] = u"The game cannot be saved while a fight goes on.";
    // A joiner while the host's save has it save its characters.
    strings[1054] = u"Saving your characters...";
    AddDemoHotKeyTexts(strings);
    if (!WriteStringTable(base + "sfDat.dat", strings)) return false;

    if (!WriteDemoKeyMap(folder)) return false;
    if (!WriteDemoSettings(base) || !WriteDemoOptions(base)) return false;
    for (int font = 0; font < 5; ++font) {
        char name[32];
        std::snprintf(name, sizeof name, "data/fonts/font%d", font);
        if (!WriteFont(base + name, BuildTextFont(FONT_SCALES[font]))) return false;
    }
    if (!WriteDemoWorld(folder) || !WriteDemoNetworkGame(folder) || !WriteDemoDialogues(folder)) return false;
    if (!WriteDemoCursors(folder) || !WriteDemoFrontEnd(folder) || !WriteDemoRosterArt(folder) ||
        !WriteDemoCharacterFigures(folder) || !WriteDemoRoad(folder) || !WriteDemoWindows(folder) ||
        !WriteDemoQuestLog(folder)) {
        return false;
    }
    if (!WriteDemoSheet(folder) || !WriteDemoNetScreens(folder) || !WriteDemoMap(folder) ||
        !WriteDemoItemIcons(folder)) {
        return false;
    }
    if (!WriteTextFile(base + "Data/Bink/README.txt", "Movies (.bik) go here.\n")) return false;
    return WriteTextFile(base + "savegames/README.txt", "Saved games go here.\n");
}

bool WriteDemoFolder(std::string_view folder) {
    // All eight debug flags, in their order. The developer screens' flag
    // opens the level select from the main menu's tutorial button, the
    // demo's way into the random dungeon; the last writes the debug log, so
    // that a first run says what it met.
    constexpr int CHEATS_ON[8] = {0, 0, 1, 0, 0, 0, 0, 1};
    std::string cheats;
    for (int line = 0; line < 8; ++line) {
        cheats += std::string(CHEAT_KEYWORDS[line]) + " " + std::to_string(CHEATS_ON[line]) + "\n";
    }
    return WriteDemoData(folder) && WriteDemoMovies(folder) && WriteDemoFigures(folder) && WriteDemoLevels(folder) &&
           WriteDemoDungeon(folder) && WriteTextFile(std::string(folder) + "/data/cheats.txt", cheats);
}

bool WriteDemoStamp(std::string_view folder, std::string_view identity) {
    constexpr size_t LONGEST_IDENTITY = 128;
    if (identity.empty() || identity.size() > LONGEST_IDENTITY) return false;
    for (const char c : identity) {
        const bool letterOrDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letterOrDigit) return false;
    }
    return WriteTextFile(std::string(folder) + "/" + DEMO_STAMP_FILE, std::string(identity) + "\n");
}

}  // namespace forge
