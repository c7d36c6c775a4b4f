/*
 * Parses the string table into one table shared by the whole process and copies strings out of it
 * by number. LoadStringTable reads the file and passes its bytes to LoadStringTableFromBytes,
 * which checks, unscrambles and only then replaces the shared table. Nothing here locks, so a load
 * or free must not overlap a look-up on another thread.
 */
#include "core/StringTable.h"

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/StringTableLayout.h"
#include "platform/fs/File.h"

namespace {

// offsets and lengths are indexed by string number and have the same size; characters holds the
// text of all strings, already unscrambled once the table is in place.
struct StringTable {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> lengths;
    std::vector<uint16_t> characters;
};

StringTable table;

}  // namespace

bool LoadStringTableFromBytes(std::span<const uint8_t> bytes) {
    ByteReader reader(bytes);
    const uint32_t count = reader.U32();
    const uint32_t characterCount = reader.U32();
    if (!reader.Ok()) {
        DebugLog("LoadStringTable : (ERROR) : string table refused: %zu bytes hold no header.\n", bytes.size());
        return false;
    }
    // Both counts are checked against the file before anything is allocated.
    const uint64_t needed = static_cast<uint64_t>(count) * stringtable::OFFSET_SIZE +
                            static_cast<uint64_t>(characterCount) * stringtable::CHARACTER_SIZE;
    // Two strings with five characters in all need 2 * 4 + 5 * 2 = 18 bytes after the header.
    // Surplus bytes are accepted and ignored. Once this passes, the reads below cannot run out of
    // data.
    if (needed > reader.Remaining()) {
        DebugLog("LoadStringTable : (ERROR) : string table refused: %u strings of %u characters need %llu bytes, "
                 "the file holds %zu.\n",
                 count, characterCount, static_cast<unsigned long long>(needed), reader.Remaining());
        return false;
    }

    StringTable loaded;
    loaded.offsets.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = reader.U32();
        // Offsets ascend and stay inside the characters, so no string's
        // length can reach outside them.
        if (offset > characterCount || (i > 0 && offset < loaded.offsets[i - 1])) {
            DebugLog("LoadStringTable : (ERROR) : string table refused: offset %u of string %u is out of order "
                     "or past the %u characters.\n",
                     offset, i, characterCount);
            return false;
        }
        loaded.offsets[i] = offset;
    }
    loaded.characters.resize(characterCount);
    for (uint32_t i = 0; i < characterCount; ++i) loaded.characters[i] = reader.U16();

    loaded.lengths.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        // A string ends where the next begins, the last one at the character count. Offsets 0, 3,
        // 3 with 7 characters give lengths 3, 0 and 4, so equal offsets mean an empty string.
        const uint32_t end = i + 1 < count ? loaded.offsets[i + 1] : characterCount;
        loaded.lengths[i] = end - loaded.offsets[i];
        for (uint32_t c = loaded.offsets[i]; c < end; ++c) {
            // The key depends on the string's number, not on the character's position, so this can
            // only run string by string once the offsets are known.
            loaded.characters[c] = stringtable::ScrambleCharacter(loaded.characters[c], i);
        }
    }
    // Replaced only here, so each refusal above leaves the earlier table usable.
    table = std::move(loaded);
    return true;
}

bool LoadStringTable() {
    std::string contents;
    if (!platform::ReadWholeFile(stringtable::FILE_NAME, contents)) {
        DebugLog("Sfdat.dat not loaded.\n");
        return false;
    }
    return LoadStringTableFromBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()));
}

// Afterwards the count is 0 and GetString finds no string until the next load.
void FreeStringTable() { table = StringTable(); }

int GetString(int number, char* buffer, int size) {
    if (size <= 0 || buffer == nullptr || number < 0 || static_cast<size_t>(number) >= table.offsets.size()) {
        return 0;
    }
    const uint16_t* characters = table.characters.data() + table.offsets[number];
    const uint32_t length = table.lengths[number];
    int copied = 0;
    // One byte is kept for the terminator: size 4 and a 10-character string copy 3 characters.
    // Size 1 writes just the zero and returns 0, the same result as for an empty string.
    while (copied < size - 1 && static_cast<uint32_t>(copied) < length) {
        buffer[copied] = static_cast<char>(characters[copied] & 0xFF);
        ++copied;
    }
    buffer[copied] = '\0';
    return copied;
}

int GetStringCount() { return static_cast<int>(table.offsets.size()); }
