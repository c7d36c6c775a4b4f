#include "dialogue/DialogueDatabase.h"

#include <array>
#include <cstring>

#include "core/DebugLog.h"

namespace {

constexpr const char* EXTENSIONS[DIALOGUE_FILE_COUNT] = {"ccz", "ccs", "cd", "cv", "ck", "cw", "cl", "cj", "cs", "cf"};

std::array<std::string, DIALOGUE_FILE_COUNT> fileNames;
std::array<std::unique_ptr<sDialogueNameTable>, DIALOGUE_NAME_TABLE_COUNT> nameTables;

}  // namespace

void Build_Dialogue_File_Names(const char* baseName) {
    const size_t length = baseName != nullptr ? std::strlen(baseName) : 0;
    for (int file = 0; file < DIALOGUE_FILE_COUNT; ++file) {
        fileNames[static_cast<size_t>(file)] =
            length < 2 ? std::string() : std::string(baseName, length - 2) + EXTENSIONS[file];
    }
}

const std::string& GetDialogueFileName(DialogueFile file) {
    static const std::string none;
    if (file < 0 || file >= DIALOGUE_FILE_COUNT) return none;
    return fileNames[static_cast<size_t>(file)];
}

int32_t Load_Variable_Table() {
    DebugLog("Load_Variable_Table : (ERROR) : the dialogue symbol table cannot be read yet.\n");
    return 1;
}

int32_t Load_Name_Table(const char* file, std::unique_ptr<sDialogueNameTable>& table) {
    DebugLog("Load_Name_Table : (ERROR) : the dialogue name table %s cannot be read yet.\n",
             file != nullptr ? file : "");
    table.reset();
    return 1;
}

int32_t Load_All_Dialogues() {
    DebugLog("Load_All_Dialogues : (ERROR) : conversations cannot be read yet.\n");
    return 1;
}

std::unique_ptr<sDialogueNameTable>& GetDialogueNameTable(int index) {
    static std::unique_ptr<sDialogueNameTable> none;
    if (index < 0 || index >= DIALOGUE_NAME_TABLE_COUNT) {
        none.reset();
        return none;
    }
    return nameTables[static_cast<size_t>(index)];
}

// The loaders keep nothing yet, so there is nothing to free.
void Free_Variable_Tables() {}

void Free_All_Dialogues() {}
