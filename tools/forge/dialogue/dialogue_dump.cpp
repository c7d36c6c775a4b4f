// Prints conversations of the dialogue database as the game reads them,
// from the dialogue folder under the working directory ("data/dialogue/"):
//   dialogue_dump [conversation name...]
// Without names every loaded conversation is printed.
#include <iostream>

#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueDatabase.h"
#include "tools/forge/dialogue/DialogueDump.h"

int main(int argc, char** argv) {
    // The file names have to be built first, since the loop below asks for them.
    Build_Dialogue_File_Names("test.cc");
    int32_t failures = Load_Variable_Table();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) {
        // The ids of the name table files follow one another in the enum, so table 2 is the
        // conversation names' id plus 2.
        const auto file = static_cast<DialogueFile>(DIALOGUE_FILE_CONVERSATION_NAMES + table);
        failures += Load_Name_Table(GetDialogueFileName(file).c_str(), GetDialogueNameTable(table));
    }
    if (failures != 0) {
        std::cerr << "dialogue_dump: the symbol or name tables of data/dialogue/ cannot be read\n";
        return 1;
    }
    failures = Load_All_Dialogues();
    if (failures != 0) std::cerr << "dialogue_dump: " << failures << " conversations failed to load\n";
    // Failed conversations do not stop the dump: those that loaded are still printed, and the exit
    // status of 1 records the failure.
    int status = failures != 0 ? 1 : 0;
    if (argc < 2) {
        for (int32_t slot = 0; slot < MAX_CONVERSATIONS; ++slot) {
            // A slot without a conversation gives null and is passed over.
            if (const sConversation* conversation = GetConversation(slot)) forge::DumpConversation(*conversation, slot, std::cout);
        }
        return status;
    }
    for (int arg = 1; arg < argc; ++arg) {
        const int32_t slot = Find_Conversation(argv[arg]);
        const sConversation* conversation = GetConversation(slot);
        // A name that finds nothing is reported and sets the status to 1, but the names after it
        // are still handled.
        if (conversation == nullptr) {
            std::cerr << "dialogue_dump: no conversation " << argv[arg] << " is loaded\n";
            status = 1;
            continue;
        }
        forge::DumpConversation(*conversation, slot, std::cout);
    }
    return status;
}
