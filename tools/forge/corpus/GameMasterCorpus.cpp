#include "core/ByteWriter.h"
#include "gamemaster/GameMasterSaveLayout.h"
#include "tools/forge/corpus/FuzzCorpus.h"

namespace forge {

namespace {

namespace layout = gm_save_layout;

// A game master record: rest state, critical-path items, the encounter
// links and the party's ids, the counts given.
std::vector<uint8_t> SaveRecord(uint8_t criticalPathCount, int32_t partyCount) {
    ByteWriter bytes;
    bytes.U8(1);
    bytes.Zeros(3);
    bytes.I32(1);
    for (int i = 0; i < layout::REST_LIST_LENGTH; ++i) bytes.I32(i < 2 ? 4 + i : -1);
    bytes.I32(2);
    for (int i = 0; i < layout::REST_LIST_LENGTH; ++i) bytes.I32(-1);
    bytes.U8(criticalPathCount);
    bytes.Zeros(3);
    for (int i = 0; i < layout::CRITICAL_PATH_SLOTS; ++i) bytes.U32(i < 3 ? 900 + i : 0);
    for (int i = 0; i < layout::ENCOUNTER_SLOTS; ++i) {
        bytes.I32(i == 0 ? 3 : (i == 1 ? 5 : -1));
        bytes.I32(i == 1 ? -2 : -1);
    }
    bytes.I32(partyCount);
    for (int i = 0; i < layout::PARTY_SLOTS; ++i) bytes.I32(i < 2 ? 200000001 + i : -1);
    return bytes.Take();
}

std::vector<uint8_t> GameFlags() {
    ByteWriter bytes;
    bytes.U32(2);
    for (const char* name : {"ORCS0001", "door1"}) {
        bytes.Zeros(layout::FLAG_KIND);
        bytes.U8(2);
        bytes.FixedString(name, layout::FLAG_IDENTIFIER_LENGTH);
        bytes.I8(2);
        bytes.Zeros(layout::FLAG_RECORD_SIZE - layout::FLAG_VALUE - 1);
    }
    return bytes.Take();
}

}  // namespace

std::vector<CorpusInput> GameMasterSaveCorpus() {
    return {
        {"record", SaveRecord(3, 2)},
        {"flags", GameFlags()},
        // A critical-path count past the list's 200 places and a party count
        // past six were once taken as they stood.
        {"regression-counts-past-their-lists", SaveRecord(250, 9)},
    };
}

}  // namespace forge
