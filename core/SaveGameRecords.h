#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveGameLayout.h"

struct NamedCharacterRecord;

// The records of a saved game that the game object writes and reads itself,
// their byte images, and the save files' names. The game, the save and load
// screens and the content builder's save writer share them, so they cannot
// drift.

// The save's 88-byte header.
struct sSaveHeader {
    // At most save_layout::MAX_NAME_LENGTH characters; longer names are cut.
    std::string name;
    uint32_t version = save_layout::VERSION;
    int32_t thingCount = 0;
};

// The header's bytes; the name field is zero after the text.
void EncodeSaveHeader(const sSaveHeader& header, std::span<uint8_t, save_layout::HEADER_SIZE> out);
// The name is the text up to the first zero byte of the 80-byte field (all
// 80 bytes when none is zero).
sSaveHeader DecodeSaveHeader(std::span<const uint8_t, save_layout::HEADER_SIZE> bytes);

// A named character's 96 bytes: name char[80], dead flag, 3 reserved bytes
// (written zero, ignored), state, the two merchant factors.
void EncodeNamedCharacter(const NamedCharacterRecord& record,
                          std::span<uint8_t, save_layout::NAMED_RECORD_SIZE> out);
// The name is kept zero-terminated (its last byte forced to 0).
void DecodeNamedCharacter(std::span<const uint8_t, save_layout::NAMED_RECORD_SIZE> bytes,
                          NamedCharacterRecord& record);

// "./savegames" or "./mpsaves".
const char* SaveFolder(bool network);
// "tqs_%010u.sav".
std::string SaveFileName(uint32_t number);
// The number of a file name of the form "tqs_<digits>.sav" as the game
// names its saves: exactly ten digits, zero padded, that fit 32 bits; false
// for any other name.
bool ParseSaveFileName(std::string_view fileName, uint32_t& number);
// "folder/fileName".
std::string SavePath(std::string_view folder, std::string_view fileName);
// A save's companion object-state file: the path + ".sta".
std::string StatePathOf(std::string_view savePath);

// Reads the header at the start of a save file. A file that cannot be
// opened logs "Can't open savefile.\n"; one shorter than a header logs
// "cLoadGameInterface::ProcessSaveFiles : Can't read file header."; both
// give false.
bool ReadSaveHeaderOf(const std::string& path, sSaveHeader& header);

// Where a section of a save file begins: its name and its byte offset.
struct sSaveSectionMark {
    const char* name;
    long offset;
};

// One save of a folder: the save name of its header and its file name.
struct sSaveListEntry {
    std::string saveName;
    std::string fileName;
};
// The saves of a folder ("*.sav") whose header can be read, sorted by file
// name (byte-wise), so that the newest single-player save comes first.
std::vector<sSaveListEntry> ListSaves(std::string_view folder);
