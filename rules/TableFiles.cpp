#include "rules/TableFiles.h"

#include <utility>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTableLayout.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"

namespace {

bool ReadWhole(const char* name, std::string& bytes) {
    cFileHandle file;
    return file.Open(name, "rb") == 0 && file.ReadRest(bytes);
}

// Reads count records of the stored size with the reader function; false
// (nothing allocated) when the bytes left cannot hold them.
template <typename Record, typename Read>
bool ReadRecords(ByteReader& in, uint32_t count, size_t size, Read read, std::vector<Record>& out) {
    if (uint64_t{count} * size > in.Remaining()) return false;
    out.resize(count);
    for (Record& record : out) {
        if (!read(in, record)) return false;
    }
    return true;
}

bool LoadNames(const char* name, const char* failure, std::vector<std::string>& names) {
    std::string text;
    if (!ReadWhole(name, text)) {
        DebugLog("%s", failure);
        return false;
    }
    names = SplitNameTable(text);
    return true;
}

bool LoadCreatures() {
    namespace layout = monster_table_layout;
    std::string bytes;
    if (!ReadWhole("monsters.mon", bytes)) {
        DebugLog("Couldn't load monster file.\n");
        return false;
    }
    ByteReader in(bytes.data(), bytes.size());
    const uint32_t version = in.U32();
    const uint32_t count = in.U32();
    if (!in.Ok()) {
        DebugLog("ERROR: The monster file is cut short.\n");
        return false;
    }
    if (version != layout::FILE_VERSION) {
        DebugLog("ERROR: Invalid monster file version.\n");
        return false;
    }
    // Every monster takes at least its record: the count cannot ask for more.
    if (uint64_t{count} * layout::MONSTER_RECORD_SIZE > in.Remaining()) {
        DebugLog("ERROR: The monster file is cut short.\n");
        return false;
    }
    std::vector<sMonsterRecord> records(count);
    std::vector<std::vector<sNaturalAttack>> attacks(count);
    for (uint32_t m = 0; m < count; ++m) {
        if (!ReadMonsterRecord(in, records[m]) ||
            !ReadRecords(in, records[m].naturalAttackCount, layout::NATURAL_ATTACK_SIZE, ReadNaturalAttack,
                         attacks[m])) {
            DebugLog("ERROR: The monster file is cut short.\n");
            return false;
        }
    }
    std::vector<std::string> names;
    if (!LoadNames("monsters.str", "Couldn't load monster string file.\n", names)) return false;
    InstallMonsterTables(std::move(records), std::move(attacks), std::move(names));
    return true;
}

bool LoadItems() {
    namespace layout = item_table_layout;
    std::string bytes;
    if (!ReadWhole("ZEV.trs", bytes)) {
        DebugLog("Couldn't load treasure / equipment file.\n");
        return false;
    }
    ByteReader in(bytes.data(), bytes.size());
    const uint32_t version = in.U32();
    if (!in.Ok() || version != layout::FILE_VERSION) {
        DebugLog("ERROR: Invalid ZEV file version.\n");
        return false;
    }
    in.U32();
    std::vector<sItemProperty> properties;
    std::vector<sItemRecord> items;
    std::vector<sTreasureRecord> treasures;
    const bool read = ReadRecords(in, in.U32(), layout::ITEM_PROPERTY_SIZE, ReadItemProperty, properties) &&
                      ReadRecords(in, in.U32(), layout::ITEM_RECORD_SIZE, ReadItemRecord, items) &&
                      ReadRecords(in, in.U32(), layout::TREASURE_RECORD_SIZE, ReadTreasureRecord, treasures) &&
                      in.Ok();
    if (!read) {
        DebugLog("ERROR: The ZEV file is cut short.\n");
        return false;
    }
    std::vector<std::string> names;
    if (!LoadNames("zev.str", "Couldn't load ZEV string file.\n", names)) return false;
    InstallItemTables(std::move(properties), std::move(items), std::move(names));
    InstallTreasureTable(std::move(treasures));
    return true;
}

// Pieces of the text between separators, empty pieces skipped.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(separators, at);
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        at = end;
    }
    return pieces;
}

// Pieces of the text between line ends, empty pieces skipped: a line feed,
// or a carriage return that no line feed follows (a carriage return before
// a line feed stays in its piece).
std::vector<std::string_view> LinePieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        const bool end = at == text.size() || text[at] == '\n' ||
                         (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
        if (!end) continue;
        if (at > start) pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return pieces;
}

}  // namespace

bool LoadTableFiles() {
    if (!AreMonsterTablesLoaded() && !LoadCreatures()) return false;
    if (!AreItemTablesLoaded() && !LoadItems()) return false;
    return true;
}

void ReleaseTableFiles() {
    ReleaseMonsterTables();
    ReleaseItemTables();
    ReleaseTreasureTable();
}

std::vector<std::string> SplitNameTable(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // The entry count: the pieces between line ends, counted while the
    // length they and their line ends cover stays below the text's size. A
    // lone carriage return ends a line here as it does for the names.
    size_t count = 0;
    size_t covered = 0;
    for (std::string_view piece : LinePieces(text)) {
        if (count > 0 && covered >= text.size()) break;
        ++count;
        covered += piece.size() + 1;
    }
    std::vector<std::string> names(count);
    const std::vector<std::string_view> lines = Pieces(text, "\r\n");
    for (size_t i = 0; i < count && i < lines.size(); ++i) names[i] = std::string(lines[i]);
    return names;
}
