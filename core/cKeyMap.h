#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The game commands a key can be bound to. What each does is up to the
// recipient of the key command.
enum KeyCommand : int32_t {
    KEYCOMMAND_NONE = 0,
    KEYCOMMAND_GROUP = 1,
    KEYCOMMAND_NEXT_CHAR = 2,
    KEYCOMMAND_PREV_CHAR = 3,
    KEYCOMMAND_DIALOG_CONTINUE = 4,
    KEYCOMMAND_POPUP_MENU = 5,
    KEYCOMMAND_INVENTORY_MENU = 6,
    KEYCOMMAND_SKILLS_MENU = 7,
    KEYCOMMAND_ARCANE_MENU = 8,
    KEYCOMMAND_DIVINE_MENU = 9,
    KEYCOMMAND_COMBAT_MENU = 10,
    KEYCOMMAND_DETAIL_SCREEN = 11,
    KEYCOMMAND_CUSTOM1 = 12,  // KEYCOMMAND_CUSTOM1 + n - 1 for CUSTOMn, n up to 10
    KEYCOMMAND_ABORT = 22,
    KEYCOMMAND_PC1 = 23,      // KEYCOMMAND_PC1 + n - 1 for PCn, n up to 6
    KEYCOMMAND_TOGGLE_INDICATORS = 29,
    KEYCOMMAND_TOGGLE_RUN_MODE = 30,
    KEYCOMMAND_TOGGLE_MOVE_AND_ACT = 31,
    KEYCOMMAND_TOGGLE_SHOW_ROLLS = 32,
    KEYCOMMAND_SHOW_HELP = 33,
    KEYCOMMAND_COUNT = 34,
};

// The key map: the command bound to each key, by scan code. Built from the
// text file "keymap.txt" in the working directory, one binding a line:
// the key's name, a tab, the command's name, the line end (CR LF or LF).
class cKeyMap {
public:
    static constexpr int ENTRY_COUNT = 256;
    static constexpr int KEY_NAME_COUNT = 222;

    // Every key unbound.
    cKeyMap() = default;

    // Clears the map and reads "keymap.txt". A missing or empty file leaves
    // every key unbound (logged); false then.
    bool Load();
    // Clears the map and reads the bindings from the text of a key-map file.
    void LoadFromText(std::string_view text);

    // The command of a scan code; KEYCOMMAND_NONE for unbound keys and codes
    // outside the map.
    int32_t GetCommand(int scanCode) const;

    // The scan code whose name equals the text exactly (case-sensitive), 0
    // when none. Codes without a key have an empty name, so an empty text
    // finds the first of them.
    static int FindKey(std::string_view name);
    // The command whose name equals the text exactly, 0 when none.
    static int FindCommand(std::string_view name);
    // The names; "" outside the tables.
    static const char* GetKeyName(int scanCode);
    static const char* GetCommandName(int command);

private:
    std::array<int32_t, ENTRY_COUNT> entries_{};
};
