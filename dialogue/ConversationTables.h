#pragma once

#include <cstdint>
#include <string>

// Finding conversations by name and the tests of marker conditions against
// the tables that conversations keep.

// The slot (0 to 1499) of the first entry of the conversation name table
// whose first name agrees with the name in its first 8 characters, ignoring
// case; -1 when none does or the table is not loaded.
int32_t Find_Conversation(const char* name);
// The unique tag of the actor that speaks a loaded conversation: the symbol
// that operand 2 of its head list's first directive names, cut to 8
// characters ("TheDM", "DM" and "nobody" name no actor). Empty when the
// slot is empty or names no symbol.
std::string GetConversationSpeaker(int32_t index);

// The tables a condition of kind 1, 2 or 5 looks in.
enum ConditionTable : int32_t {
    // The dialogue variables, by the variable name table.
    CONDITION_TABLE_VARIABLES = 1,
    // Encounter outcomes: the game flags of kind 2.
    CONDITION_TABLE_ENCOUNTERS = 2,
    // The conversation values, by the conversation name table.
    CONDITION_TABLE_CONVERSATIONS = 5,
};

// A condition's value byte v: below 128 the compared value must equal v, from
// 128 on it must differ from v - 128. For the variables and conversations the
// last entry with the name is compared (no entry: false). For encounter
// outcomes every kind-2 flag with the name is compared (v = 3 counts as 2,
// 131 as 130) and one passing is enough; with no such flag the outcome counts
// as 0. A name that no variable or conversation has is reported on screen
// while the script debug switch is on, at most once per 5,000 calls.
bool CheckTableVariable2(ConditionTable table, const char* name, uint8_t v);
// The object-state condition: the kind-3 game flags with the name, then the
// interactive items of the world whose unique tag is the name (compared
// value: the item state - 14); true as soon as one passes.
bool CheckTableVariable(const char* name, uint8_t v);
