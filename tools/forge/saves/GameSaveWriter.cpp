/*
 * Builds a whole saved game from a fixture, section by section, in the order of the file. The
 * fixture's version decides which fields exist, where the level id stands and how long several
 * records are. Helpers append the larger sections to a shared ByteWriter, and nothing written is
 * patched later, so counts are taken from the fixture's lists before their contents go out.
 * WriteGameSaveFiles adds the companion file beside the save.
 */
#include "tools/forge/saves/GameSaveWriter.h"

#include <algorithm>
#include <cstring>

#include "core/ByteWriter.h"
#include "core/SaveGameLayout.h"
#include "core/SaveGameRecords.h"
#include "gamemaster/GameMasterSaveLayout.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/ForgeFile.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/cMarkerStateStorage.h"

namespace forge {

namespace {

namespace gm = gm_save_layout;

// An empty conversation slot.
constexpr uint8_t EMPTY_CONVERSATION = 255;

// Writes the single-player story at a fixed length for the version: the conversation slots, the
// whole variable array, then the named records. What the fixture leaves out still takes up its
// place.
void AppendStory(ByteWriter& out, const GameSaveFixture& fixture) {
    for (int32_t slot = 0; slot < save_layout::CONVERSATION_SLOTS; ++slot) out.U8(EMPTY_CONVERSATION);
    std::vector<uint16_t> variables(save_layout::DIALOGUE_VARIABLES, 0);
    for (const auto& [number, value] : fixture.variables) {
        // Numbers outside the array are dropped. For a number given twice the later value wins:
        // {5, 1} then {5, 9} stores 9.
        if (number >= 0 && number < save_layout::DIALOGUE_VARIABLES) variables[static_cast<size_t>(number)] = value;
    }
    for (uint16_t value : variables) out.U16(value);
    for (int n = 0; n < save_layout::NamedRecordsForVersion(fixture.version); ++n) {
        NamedCharacterRecord record;
        // Entries past the end of the fixture's list keep the default record, and fixture entries
        // beyond the version's number are left out.
        if (static_cast<size_t>(n) < fixture.named.size()) record = fixture.named[static_cast<size_t>(n)];
        uint8_t bytes[save_layout::NAMED_RECORD_SIZE];
        EncodeNamedCharacter(record, bytes);
        out.Bytes(bytes, sizeof bytes);
    }
}

void AppendFlags(ByteWriter& out, const std::vector<GameSaveFlag>& flags) {
    out.U32(static_cast<uint32_t>(flags.size()));
    for (size_t n = 0; n < flags.size(); ++n) {
        // These zeros fill the record up to the offset of its kind byte.
        out.Zeros(gm::FLAG_KIND);
        out.U8(flags[n].kind);
        out.FixedString(flags[n].identifier, gm::FLAG_IDENTIFIER_LENGTH);
        out.I8(flags[n].value);
        out.Zeros(2);
        // The last word tells whether another flag follows: three flags end in 1, 1 and 0. An
        // empty list writes the count alone.
        out.U32(n + 1 < flags.size() ? 1u : 0u);
    }
}

// Builds the record in one shape and copies only its leading bytes, as many as the version's size
// asks for. The scratch record must therefore be at least as long as the largest size requested.
void AppendRegistry(ByteWriter& out, const GameSaveFixture& fixture) {
    const auto version = static_cast<int32_t>(fixture.version);
    ByteWriter record;
    record.I32(fixture.selectedId);
    record.Zeros(ActorListSaveData::HIGHLIGHT_COUNT + 3);
    record.I32(-1);
    record.I32(-1);
    out.Bytes(record.Data().data(), ActorListSaveData::SizeForVersion(version));
}

// The record is built in a writer of its own so that it can be cut to the version's size at the
// end, as in AppendRegistry. Unused rest, encounter and party entries hold -1, while the critical
// path slots are zeros.
void AppendGameMaster(ByteWriter& out, const GameSaveFixture& fixture) {
    ByteWriter record;
    record.U8(0);
    record.Zeros(3);
    record.I32(0);
    for (int i = 0; i < gm::REST_LIST_LENGTH; ++i) record.I32(-1);
    record.I32(0);
    for (int i = 0; i < gm::REST_LIST_LENGTH; ++i) record.I32(-1);
    record.U8(0);
    record.Zeros(3);
    record.Zeros(static_cast<size_t>(gm::CRITICAL_PATH_SLOTS) * 4);
    for (int i = 0; i < gm::ENCOUNTER_SLOTS; ++i) {
        record.I32(-1);
        record.I32(-1);
    }
    record.I32(fixture.partyCount);
    // All six member slots are written whatever partyCount says, which keeps the record's length
    // fixed.
    for (int32_t member : fixture.partyMembers) record.I32(member);
    out.Bytes(record.Data().data(), gm::RecordSizeForVersion(static_cast<int32_t>(fixture.version)));
}

void AppendGroup(ByteWriter& out, const GameSaveFixture& fixture) {
    out.I32(fixture.groupLeader);
    out.I32(0);
    out.U8(1);
    out.Zeros(3);
    // Older saves end the group's part before this float.
    if (static_cast<int32_t>(fixture.version) >= cGroupSaveLayout::FIRST_FACING_VERSION) out.F32(0.0f);
}

}  // namespace

std::vector<uint8_t> WriteGameSave(const GameSaveFixture& fixture) {
    const uint32_t version = fixture.version;
    ByteWriter out;
    sSaveHeader header;
    header.name = fixture.name;
    header.version = version;
    // The header's count comes from the list itself, so it agrees with the records appended
    // further down.
    header.thingCount = static_cast<int32_t>(fixture.things.size());
    uint8_t headerBytes[save_layout::HEADER_SIZE];
    EncodeSaveHeader(header, headerBytes);
    out.Bytes(headerBytes, sizeof headerBytes);
    // The level id is written once in either layout: here for newer versions, after the flags for
    // older ones. The two conditions must stay exact opposites.
    if (version >= save_layout::FIRST_LEVEL_AT_HEAD_VERSION) out.I32(fixture.levelId);
    out.U8(fixture.multiplayer);
    // Any value but 0 selects the session's section, and the story is then left out altogether.
    if (fixture.multiplayer != 0) {
        const auto section = fixture.session.Write();
        out.Bytes(section.data(), section.size());
    } else {
        AppendStory(out, fixture);
    }
    out.F32(fixture.clock);
    if (version >= save_layout::FIRST_OPTIONS_VERSION) out.Bytes(fixture.options, sizeof fixture.options);
    AppendFlags(out, fixture.flags);
    if (version < save_layout::FIRST_LEVEL_AT_HEAD_VERSION) out.I32(fixture.levelId);
    // The fixture keeps no maps in its automap; the level's markers have no saved states.
    out.I32(0);
    out.U32(0);
    // The records go out as given, with no length before them, so each must already be in the
    // layout of the fixture's version.
    for (const std::vector<uint8_t>& thing : fixture.things) out.Bytes(thing.data(), thing.size());
    AppendRegistry(out, fixture);
    const int32_t levels = static_cast<int32_t>(version) >= cMarkerStateStorage::FIRST_FULL_VERSION
                               ? cMarkerStateStorage::LEVEL_COUNT
                               : cMarkerStateStorage::OLD_LEVEL_COUNT;
    // One zero word per level, and the number of levels depends on the version.
    for (int32_t level = 0; level < levels; ++level) out.U32(0);
    AppendGameMaster(out, fixture);
    AppendGroup(out, fixture);
    return out.Take();
}

bool WriteGameSaveFiles(std::string_view folder, uint32_t number, const GameSaveFixture& fixture) {
    const std::string path = SavePath(folder, SaveFileName(number));
    // The companion is tried only after the save itself was written. If the companion then fails,
    // the result is false though the save has been written.
    return WriteFile(path, WriteGameSave(fixture)) &&
           WriteFile(StatePathOf(path), std::vector<uint8_t>(clOBJECTSTATEMGR::FILE_SIZE, 0));
}

}  // namespace forge
