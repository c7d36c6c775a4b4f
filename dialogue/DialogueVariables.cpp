/*
 * Keeps two arrays of 16-bit values for the whole process and finds an entry of the first one by
 * name, through the variable name table of the dialogue database.
 */
#include "dialogue/DialogueVariables.h"

#include "core/ShortName.h"
#include "dialogue/DialogueDatabase.h"

namespace {

uint16_t gDialogueVariables[DIALOGUE_VARIABLE_COUNT] = {};
uint16_t gConversationValues[CONVERSATION_VALUE_COUNT] = {};

}  // namespace

uint16_t* GetDialogueVariables() { return gDialogueVariables; }

uint16_t* GetConversationValues() { return gConversationValues; }

uint16_t* FindDialogueVariable(const char* name) {
    const sDialogueNameTable* names = GetDialogueNameTable(VARIABLE_NAMES).get();
    if (names == nullptr) return nullptr;
    uint16_t* found = nullptr;
    const size_t count = names->names.size() < DIALOGUE_VARIABLE_COUNT ? names->names.size() : DIALOGUE_VARIABLE_COUNT;
    for (size_t index = 0; index < count; ++index) {
        // The scan goes on after a match, so a later one replaces it: with matches at entries 3
        // and 9 the result is variable 9.
        if (SameShortName(names->names[index].first.c_str(), name)) found = &gDialogueVariables[index];
    }
    return found;
}
