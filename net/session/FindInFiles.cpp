/*
 * Searches the multiplayer roster for a character by name and reports the path of its file.
 * FindInFiles compares the name at the front of each file, and the first match decides the search,
 * whether or not a path is written. ReadToCharacterRecord then walks that file to the lobby flag;
 * the records before it vary in number, so they have to be read through in their saved order.
 */
#include "net/session/FindInFiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "platform/fs/FileSystem.h"
#include "rules/RulesSaveLayout.h"
#include "things/cActor.h"

namespace {

constexpr char ROSTER_FOLDER[] = "./roster/mp/";
constexpr size_t WORD = 4;
// Offset of the item count in the rules actor's record; the effect count
// follows it.
constexpr size_t ITEM_COUNT = 16 + 2 * rules_save_layout::brel::SPELL_LEVELS;

// Moves past a record by reading it into a buffer that is thrown away, so a file that ends too
// early is noticed here. A step of 0 bytes succeeds without reading.
bool Skip(cFileHandle& file, size_t bytes, const char* message) {
    std::vector<uint8_t> buffer(bytes);
    if (bytes == 0 || file.Read(buffer.data(), bytes, 1) == 1) return true;
    DebugLog("%s", message);
    return false;
}

// Reads the rest of a matching file up to its character record; false
// (logged) when a record cannot be read. lobbyMark receives the record's
// lobby flag.
bool ReadToCharacterRecord(cFileHandle& file, bool& lobbyMark) {
    uint8_t word[WORD] = {};
    // The page counter is read only to get past it; the number of pages overwrites it in the same
    // buffer.
    if (file.Read(word, WORD, 1) != 1) {
        DebugLog("FindInFiles: Can't read page counter.\n");
        return false;
    }
    if (file.Read(word, WORD, 1) != 1) {
        DebugLog("FindInFiles: Can't read number of pages.\n");
        return false;
    }
    const uint32_t pages = ByteReader(word, WORD).U32();
    // The count comes from the file itself; if it is larger than what follows, the first failed
    // read ends the loop.
    for (uint32_t page = 0; page < pages; ++page) {
        if (file.Read(word, WORD, 1) != 1) {
            DebugLog("FindInFiles: Can't read page id.\n");
            return false;
        }
    }
    uint8_t brel[rules_save_layout::brel::SIZE] = {};
    if (file.Read(brel, sizeof brel, 1) != 1) {
        DebugLog("FindInFiles: Can't read BrelSaveData record.\n");
        return false;
    }
    ByteReader counts(brel, sizeof brel);
    counts.Seek(ITEM_COUNT);
    // The reader moves on with each call, so the 4-byte item count must be taken before the single
    // effect byte behind it.
    const uint32_t items = counts.U32();
    const uint8_t effects = counts.U8();
    for (uint32_t item = 0; item < items; ++item) {
        // Each item left two records, its inventory entry and 8 bytes of equipment data. Both must
        // be passed for every item, or all later reads start at the wrong place.
        if (!Skip(file, rules_save_layout::inventory_entry::SIZE, "FindInFiles: Can't read SInventory record.\n") ||
            !Skip(file, 8, "FindInFiles: Can't read EquipmentSaveData record.\n")) {
            return false;
        }
    }
    for (uint8_t effect = 0; effect < effects; ++effect) {
        if (!Skip(file, rules_save_layout::game_effect::SIZE, "FindInFiles: Can't read gameeffect record.\n")) {
            return false;
        }
    }
    constexpr size_t PC_SIZE = rules_save_layout::pc::LAYOUT_35.size;
    uint8_t pc[PC_SIZE] = {};
    if (file.Read(pc, PC_SIZE, 1) != 1) {
        DebugLog("FindInFiles: Can't read PCSaveData record.\n");
        return false;
    }
    // Any value but 0 counts as marked.
    lobbyMark = pc[rules_save_layout::pc::LAYOUT_35.lobbyFlag] != 0;
    return true;
}

}  // namespace

void FindInFiles(const char* name, size_t length, char* path, size_t pathSize, bool force) {
    // Returns with path untouched, as an unsuccessful search does, so callers should set path to a
    // known value beforehand to recognise a result.
    if (name == nullptr || path == nullptr || pathSize == 0) return;
    for (const std::string& fileName : platform::ListFiles(ROSTER_FOLDER, "*.pc")) {
        const std::string filePath = std::string(ROSTER_FOLDER) + fileName;
        cFileHandle file;
        if (file.Open(filePath.c_str(), "rb") != 0) {
            DebugLog("Can't open savefile.\n");
            continue;
        }
        uint8_t renderType[WORD] = {};
        // A failure here is only logged, as the word is not used; the actor read that follows then
        // decides whether the search goes on.
        if (file.Read(renderType, WORD, 1) != 1) DebugLog("CRoster::Activate() : Can't read rendType record");
        uint8_t actor[cActorSaveData::SIZE] = {};
        if (file.Read(actor, sizeof actor, 1) != 1) {
            DebugLog("FindInFiles : Can't read cActorSaveData record");
            return;
        }
        const char* stored = reinterpret_cast<const char*>(actor);
        // The bounded length allows for a name that fills its field with no terminator.
        const std::string_view storedName(stored, strnlen(stored, cActorSaveData::KIND_NAME_SIZE));
        // The whole stored name must match, including case: a name cut to length 4, "Rola", does
        // not find "Roland".
        if (std::string_view(name, strnlen(name, length)) != storedName) continue;
        bool lobbyMark = false;
        if (!ReadToCharacterRecord(file, lobbyMark)) return;
        if (lobbyMark || force) std::snprintf(path, pathSize, "%s", filePath.c_str());
        // The search ends at the first match even when it is not marked, so a later file with the
        // same name is never considered.
        return;
    }
}
