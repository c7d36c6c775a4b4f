/*
 * Turns the text of the key-map file into a table from scan code to command number. Load reads the
 * whole file into a string and hands it to LoadFromText, which looks up both names of a line and
 * stores the pair. Zero stands both for an unbound key and for a failed name lookup.
 */
#include "core/cKeyMap.h"

#include <string>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "platform/input/KeyNames.h"

namespace {

constexpr const char* KEYMAP_FILE = "keymap.txt";

// Indexed by KeyCommand value, so the order must match the enum: index 12 is CUSTOM1, 22 is ABORT,
// 23 is PC1. A name missing at the end would leave a null pointer that FindCommand cannot compare.
constexpr const char* COMMAND_NAMES[KEYCOMMAND_COUNT] = {
    "NONE",          "GROUP",          "NEXT_CHAR",     "PREV_CHAR",         "DIALOG_CONTINUE",
    "POPUP_MENU",    "INVENTORY_MENU", "SKILLS_MENU",   "ARCANE_MENU",       "DIVINE_MENU",
    "COMBAT_MENU",   "DETAIL_SCREEN",  "CUSTOM1",       "CUSTOM2",           "CUSTOM3",
    "CUSTOM4",       "CUSTOM5",        "CUSTOM6",       "CUSTOM7",           "CUSTOM8",
    "CUSTOM9",       "CUSTOM10",       "ABORT",         "PC1",               "PC2",
    "PC3",           "PC4",            "PC5",           "PC6",               "TOGGLE_INDICATORS",
    "TOGGLE_RUN_MODE", "TOGGLE_MOVE_AND_ACT", "TOGGLE_SHOW_ROLLS", "SHOW_HELP",
};

static_assert(cKeyMap::KEY_NAME_COUNT == platform::SCAN_NAME_COUNT);

}  // namespace

bool cKeyMap::Load() {
    entries_.fill(KEYCOMMAND_NONE);
    cFileHandle* file = OpenGameFile(KEYMAP_FILE, true, true);
    if (file == nullptr) {
        DebugLog("Could not open keymap definition file.\n");
        return false;
    }
    const uint32_t size = GetFileSizeByName(KEYMAP_FILE);
    if (size == 0) {
        DebugLog("Invalid keymap definition file (size <= 0).\n");
        CloseGameFile(file);
        return false;
    }
    std::string text(size, '\0');
    const int read = file->Read(text.data(), 1, size);
    CloseGameFile(file);
    // Read may deliver fewer bytes than asked for; cutting the string to what came keeps the zero
    // filling out of the parse.
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    LoadFromText(text);
    return true;
}

void cKeyMap::LoadFromText(std::string_view text) {
    entries_.fill(KEYCOMMAND_NONE);
    size_t position = 0;
    while (position < text.size()) {
        const size_t tab = text.find('\t', position);
        if (tab == std::string_view::npos) break;
        const size_t lineFeed = text.find('\n', position);
        // A line without a tab before its line feed ends the bindings, as
        // does a last line without a line feed.
        if (lineFeed == std::string_view::npos || lineFeed < tab) break;
        const std::string_view key = text.substr(position, tab - position);
        // In a first line "A\tGROUP\r\n" the tab is at 1 and the line feed at 8, so this takes 8 -
        // 1 - 1 = 6 characters: GROUP and the carriage return.
        std::string_view command = text.substr(tab + 1, lineFeed - tab - 1);
        // A CR LF line end leaves its carriage return on the command name;
        // an LF-only line keeps its whole name.
        if (!command.empty() && command.back() == '\r') command.remove_suffix(1);
        const int scanCode = FindKey(key);
        const int commandNumber = FindCommand(command);
        // An unknown name skips only its own line. A later line for the same key replaces the
        // earlier binding, but one that names NONE changes nothing, since its number is 0.
        if (scanCode != 0 && commandNumber != 0) entries_[static_cast<size_t>(scanCode)] = commandNumber;
        position = lineFeed + 1;
    }
}

int32_t cKeyMap::GetCommand(int scanCode) const {
    if (scanCode < 0 || scanCode >= ENTRY_COUNT) return KEYCOMMAND_NONE;
    return entries_[static_cast<size_t>(scanCode)];
}

int cKeyMap::FindKey(std::string_view name) { return platform::ScanCodeFromName(name); }

int cKeyMap::FindCommand(std::string_view name) {
    for (int command = 0; command < KEYCOMMAND_COUNT; ++command) {
        if (name == COMMAND_NAMES[command]) return command;
    }
    return 0;
}

const char* cKeyMap::GetKeyName(int scanCode) { return platform::ScanCodeName(scanCode); }

const char* cKeyMap::GetCommandName(int command) {
    if (command < 0 || command >= KEYCOMMAND_COUNT) return "";
    return COMMAND_NAMES[command];
}
