/*
 * Turns the three files of one tile into records in memory. Load reads all three whole before it
 * parses the first, so an unreadable file leaves the members of an earlier tile untouched, while a
 * refusal by a parser comes after the parsers before it have replaced theirs. Each parser works on
 * bytes in memory and changes its own members alone; the name is passed along just for the log
 * line.
 */
#include "world/RandomTileFiles.h"

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "platform/fs/File.h"
#include "world/RandomTileLayout.h"
#include "world/detail/RandomLevelStrings.h"

namespace layout = marker_map_layout;
namespace tile_layout = random_tile_layout;

namespace {

// Tile files are opened by their path from the working directory (tile
// names are plain names).
bool ReadTileFile(const std::string& path, std::string& bytes) {
    if (platform::ReadWholeFile(path, bytes)) return true;
    DebugLog("RandomTileFiles::Load : (ERROR) : cannot read %s\n", path.c_str());
    return false;
}

// The span views the string's own storage without a copy, so the string must outlive it and stay
// unchanged meanwhile.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool RandomTileFiles::Load(const std::string& name) {
    std::string encounterBytes;
    std::string text;
    std::string markerBytes;
    if (!ReadTileFile(tile_layout::ENCOUNTER_FOLDER + name + ".enc", encounterBytes) ||
        !ReadTileFile(tile_layout::STRING_FOLDER + name + ".str", text) ||
        !ReadTileFile(tile_layout::MARKER_FOLDER + name + ".mrk", markerBytes)) {
        return false;
    }
    if (!ParseEncounters(Bytes(encounterBytes), name)) return false;
    ParseStrings(text);
    return ParseMarkers(Bytes(markerBytes), name);
}

bool RandomTileFiles::ParseEncounters(std::span<const uint8_t> bytes, const std::string& name) {
    encounters.clear();
    ByteReader reader(bytes);
    // An empty file is accepted and gives no encounters.
    while (reader.Remaining() > 0 && encounters.size() < MAX_ENCOUNTERS) {
        sEncounterRecord encounter;
        reader.Bytes(encounter.bytes, layout::ENCOUNTER_HEADER_SIZE);
        const uint32_t count = encounter.GetMemberCount();
        // The order of these tests matters: the count is meaningful only after a whole header, and
        // it must be within the limit before it sizes the second read. A count of 3 reads 168
        // bytes behind the 56 of the header; 12 members fill the record's 728 bytes exactly.
        if (!reader.Ok() || count > layout::MAX_MEMBERS ||
            !reader.Bytes(encounter.bytes + layout::ENCOUNTER_HEADER_SIZE, count * layout::MEMBER_SIZE)) {
            DebugLog("RandomTileFiles::ParseEncounters : (ERROR) : %s.enc is cut short or has more than 12 members\n",
                     name.c_str());
            // Records already accepted are dropped too, so a refused file leaves no partial list.
            encounters.clear();
            return false;
        }
        encounters.push_back(encounter);
    }
    return true;
}

void RandomTileFiles::ParseStrings(std::string_view text) { lines = RandomLevelStrings::SplitTileLines(text); }

bool RandomTileFiles::ParseMarkers(std::span<const uint8_t> bytes, const std::string& name) {
    markers.clear();
    ByteReader reader(bytes);
    reader.Seek(tile_layout::MARKER_FILE_COUNT);
    const uint32_t count = reader.U32();
    const float x = reader.F32();
    const float y = reader.F32();
    const float z = reader.F32();
    if (!reader.Ok()) {
        DebugLog("RANDUNG: ERROR: Failed to read the initial camera position from the marker file.\n");
        return false;
    }
    // Testing against the bytes left keeps a huge count from reaching resize. With 300 bytes left,
    // 300 / 133 gives 2, so a count of 3 is refused; bytes behind the counted markers are ignored.
    if (count > reader.Remaining() / layout::MARKER_RECORD_SIZE) {
        DebugLog("RandomTileFiles::ParseMarkers : (ERROR) : %s.mrk holds fewer than its %u markers\n", name.c_str(),
                 count);
        return false;
    }
    // Set only after both checks: a refused file leaves the former camera and an empty marker
    // list.
    camera = Vector3(x, y, z);
    markers.resize(count);
    for (sMarkerRecord& marker : markers) reader.Bytes(marker.bytes, layout::MARKER_RECORD_SIZE);
    return true;
}
