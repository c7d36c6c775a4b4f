/*
 * Keeps the global dialogue database from leaking between tests, and loads a whole dialogue
 * project into it. The same clearing runs when a scope begins and when it ends, so leftovers of
 * earlier code do not matter either.
 */
#include "tests/support/DialogueScope.h"

#include <algorithm>

#include "dialogue/DialogueDatabase.h"
#include "dialogue/DialogueVariables.h"

namespace testsupport {
namespace {

void Clear() {
    Free_Variable_Tables();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) GetDialogueNameTable(table).reset();
    Free_All_Dialogues();
    std::fill_n(GetDialogueVariables(), DIALOGUE_VARIABLE_COUNT, uint16_t{0});
    std::fill_n(GetConversationValues(), CONVERSATION_VALUE_COUNT, uint16_t{0});
}

}  // namespace

DialogueScope::DialogueScope() { Clear(); }

DialogueScope::~DialogueScope() { Clear(); }

int32_t LoadDialogueProject() {
    Build_Dialogue_File_Names("test.cc");
    int32_t failures = Load_Variable_Table();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) {
        // The name files follow one another in the enumeration, so table 2 reads the file two
        // after the first.
        const auto file = static_cast<DialogueFile>(DIALOGUE_FILE_CONVERSATION_NAMES + table);
        failures += Load_Name_Table(GetDialogueFileName(file).c_str(), GetDialogueNameTable(table));
    }
    // Failures are summed, so one bad table does not hide another, but conversations load only
    // when the sum is 0.
    if (failures != 0) return failures;
    return Load_All_Dialogues();
}

}  // namespace testsupport
