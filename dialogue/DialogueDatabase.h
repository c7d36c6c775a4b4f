#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dialogue/sConversation.h"

// The dialogue database: the project's symbol table, its eight name tables
// and the conversations, read from the files of the dialogue folder.
// Conversations come from "all.db" with its index "all.idx" or, when either
// is missing, from one "<name>.all" file each; each has a companion text
// file "<name>.zrn". The conversation in slot s is the one that entry s of
// the conversation name table names. Game thread only.

// The folder of every dialogue file.
constexpr const char* DIALOGUE_FOLDER = "data/dialogue/";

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
enum DialogueNameTable : int {
    CONVERSATION_NAMES = 0,
    VARIABLE_NAMES,
    ENCOUNTER_NAMES,
    WAYPOINT_NAMES,
    CHARACTER_NAMES,
    OBJECT_NAMES,
    SOUND_NAMES,
    MOVIE_NAMES,
};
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

// The symbol table from the symbol count file and the symbol file; 0 on
// success, 1 (logged) when either is missing or the symbols end before the
// count (the symbols read so far are kept).
int32_t Load_Variable_Table();
// Reads a symbol count file and a symbol file's bytes into the symbol table.
int32_t ReadSymbolTable(std::span<const uint8_t> countBytes, std::span<const uint8_t> symbolBytes);
// The symbol of a number; null when the table has no such symbol.
const std::string* GetSymbolName(uint16_t number);
int GetSymbolCount();

// One name table of the dialogue folder into the table (replacing what it
// held); 0 on success, 1 (logged) when the file is missing or holds more
// than MAX_DIALOGUE_NAMES records (the table then holds the first ones).
int32_t Load_Name_Table(const char* file, std::unique_ptr<sDialogueNameTable>& table);
// The same from a name table file's bytes. Records are a zero-ended first
// name, a zero-ended second name and one byte; a record cut off by the end
// of the bytes ends there.
int32_t ReadNameTable(std::span<const uint8_t> bytes, sDialogueNameTable& table);

// The process-wide buffer of name table index (0-7), null when not loaded.
std::unique_ptr<sDialogueNameTable>& GetDialogueNameTable(int index);
// The first name of an entry; null when the table is not loaded or has no
// such entry.
const char* GetDialogueName(int table, uint32_t entry);

// Every conversation of the conversation name table, slot by slot; calls
// onSlot (when given) once per slot. The number of conversations that failed.
int32_t Load_All_Dialogues(void (*onSlot)() = nullptr);
// One conversation into its slot. With a name (as a saved game names it)
// the file is that name's, and the name must be the slot's own; without one
// the slot's entry names it. A slot that already holds a conversation is
// left as it is. 0 on success or an empty slot; 1 (logged) when the
// conversation cannot be read (its slot then stays empty, but for a missing
// companion text file, which leaves the conversation without texts).
int32_t Load_Dialogue(int32_t slot, const char* name);

// The conversation of a slot; null when the slot is empty or not 0 to 1499.
sConversation* GetConversation(int32_t slot);

// Free what the loaders loaded: the symbol table, and every conversation.
void Free_Variable_Tables();
void Free_All_Dialogues();
