#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class File;
}

// One entry of a patch catalogue: the game file's name relative to the
// install folder (as stored, with backslashes), where its new body lies in
// the catalogue, how long it is, and the body's CRC-32.
struct sCatalogueEntry {
    std::string name;
    uint32_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
};

// The open patch catalogue "data.cat". Opening checks its table: the header
// and every record are complete, the count is at most 3000, every name ends
// inside its field and stays inside the install folder, no name is that of a
// backup (ending in ".qup") or names a file an earlier entry names (letter
// case and slashes aside, as the game's files are found), and the bodies lie
// after the table, in record order, inside the file. Each body is checked
// against its CRC-32 whenever it is read.
class cPatchCatalogue {
public:
    // Step results shared with the installer's form.
    static constexpr int RESULT_OK = 0;
    static constexpr int RESULT_NO_BYTES = 4;
    static constexpr int RESULT_BAD_DATA = 8;
    static constexpr int RESULT_NO_CATALOGUE = 9;

    cPatchCatalogue();
    ~cPatchCatalogue();
    cPatchCatalogue(const cPatchCatalogue&) = delete;
    cPatchCatalogue& operator=(const cPatchCatalogue&) = delete;

    // RESULT_OK when the catalogue at path opened and its table passed every
    // check (it stays open); RESULT_NO_CATALOGUE when it cannot be opened;
    // RESULT_BAD_DATA when it is short or fails a check. On failure one log
    // line tells why and the catalogue is closed and empty.
    int Open(std::string_view path);
    void Close();
    bool IsOpen() const;

    uint32_t GetCount() const { return static_cast<uint32_t>(entries_.size()); }
    // The entry at index, which must be below GetCount().
    const sCatalogueEntry& GetEntry(uint32_t index) const { return entries_[index]; }
    // Body length of the entry, -1 for an index outside 0..count-1.
    int64_t EntryLength(int index) const;
    // Reads the entry's body whole and checks it: RESULT_OK; RESULT_NO_BYTES
    // when no byte could be read (or the catalogue is closed); RESULT_BAD_DATA
    // when fewer bytes than its length were read or its CRC-32 differs.
    int ReadEntry(uint32_t index, std::vector<uint8_t>& body);

    // True when a stored name, joined to the install folder, stays inside
    // it: not empty, not absolute, no drive letter or other ':', and no
    // component that is empty, "." or "..". Either slash separates.
    static bool IsSafeName(std::string_view name);

    // The ending of the installer's backups of game files.
    static constexpr std::string_view BACKUP_SUFFIX = ".qup";

private:
    // Reads and checks the header and the records; false after logging why.
    bool ReadTable(int64_t fileSize);
    // False, after logging why, when the entry's name is a backup's or was
    // named by an earlier entry: the backup of one would then be the game
    // file of another.
    // `seen` holds the names of the entries before it and takes its own.
    static bool IsDistinctName(const std::string& name, uint32_t index, std::map<std::string, uint32_t>& seen);

    std::unique_ptr<platform::File> file_;
    std::vector<sCatalogueEntry> entries_;
    std::string path_;
};
