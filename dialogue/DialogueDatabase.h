#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The dialogue database: the project's symbol table, its eight name tables
// and the conversations, read from the files under ".\Data\Dialogue\".
// Reading the files is not built yet: the loaders load nothing and report
// one problem each, so a caller that sums their problems sees the load fail.

// The project files, named from the base name by replacing its last two
// characters with each extension.
enum DialogueFile : int {
    DIALOGUE_FILE_SYMBOL_COUNT = 0,  // "ccz"
    DIALOGUE_FILE_SYMBOLS,           // "ccs"
    DIALOGUE_FILE_CONVERSATION_NAMES,
    DIALOGUE_FILE_VARIABLE_NAMES,
    DIALOGUE_FILE_ENCOUNTER_NAMES,
    DIALOGUE_FILE_WAYPOINT_NAMES,
    DIALOGUE_FILE_CHARACTER_NAMES,
    DIALOGUE_FILE_OBJECT_NAMES,
    DIALOGUE_FILE_SOUND_NAMES,
    DIALOGUE_FILE_MOVIE_NAMES,
    DIALOGUE_FILE_COUNT
};

// The eight name tables in their load order.
constexpr int DIALOGUE_NAME_TABLE_COUNT = 8;
constexpr int MAX_DIALOGUE_NAMES = 1500;
constexpr int MAX_CONVERSATIONS = 1500;

// An entry of a name table: its first and second name.
struct sDialogueName {
    std::string first;
    std::string second;
};

struct sDialogueNameTable {
    std::vector<sDialogueName> names;
};

// Builds the names of the project files from the base name ("test.cc"); a
// base name of fewer than two characters gives empty names.
void Build_Dialogue_File_Names(const char* baseName);
// The name of one project file; empty before the names are built.
const std::string& GetDialogueFileName(DialogueFile file);

// The symbol table; the number of problems (0: loaded).
int32_t Load_Variable_Table();
// One name table into the given buffer; the number of problems (0: loaded).
int32_t Load_Name_Table(const char* file, std::unique_ptr<sDialogueNameTable>& table);
// Every conversation of the conversation name table; the number of
// problems (0: loaded).
int32_t Load_All_Dialogues();

// The process-wide buffer of name table index (0-7), null when not loaded.
std::unique_ptr<sDialogueNameTable>& GetDialogueNameTable(int index);

// Free what the loaders loaded.
void Free_Variable_Tables();
void Free_All_Dialogues();
