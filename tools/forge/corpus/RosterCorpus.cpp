// Seeds of the roster-file harness: whole roster files of a carrying
// character, and the files the roster must refuse.
#include "core/ByteWriter.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/saves/RulesSaveWriter.h"

namespace forge {

namespace {

constexpr int32_t CURRENT_VERSION = 37;
// The harness's character figure.
constexpr int32_t CHARACTER_FIGURE = 22;

std::vector<uint8_t> RosterFile(uint32_t kind, uint16_t knownSpellCount) {
    ByteWriter bytes;
    bytes.U32(kind);
    cActorSaveData thing;
    thing.kindName = "Saved hero";
    thing.thingType = THING_TYPE_PLAYER_CHARACTER;
    thing.id = 200000001;
    thing.modelId = CHARACTER_FIGURE;
    thing.Write(bytes);
    AppendActorPart(bytes, CURRENT_VERSION, 12, 12, 2, 0);
    AppendInventoryEntry(bytes, 1, 0x40, 0);
    AppendEquipmentRecord(bytes, 12, 0, 3);
    AppendInventoryEntry(bytes, 0, 0, 0);
    AppendEquipmentRecord(bytes, 13, 1, 4);
    CharacterSaveRecord record;
    record.classCount = 1;
    record.classOrder[0] = 3;
    record.classLevel[3] = 1;
    record.knownSpells = {0, 1, 2, 3, 4, 6, 10};
    record.knownSpellCount = knownSpellCount;
    AppendCharacterRecord(bytes, CURRENT_VERSION, record);
    return bytes.Take();
}

}  // namespace

std::vector<CorpusInput> RosterFileCorpus() {
    std::vector<uint8_t> cut = RosterFile(THING_TYPE_PLAYER_CHARACTER, 7);
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> cutInThing = RosterFile(THING_TYPE_PLAYER_CHARACTER, 7);
    cutInThing.resize(4 + cActorSaveData::SIZE / 2);
    return {
        {"caster", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7)},
        {"regression-monster-kind", RosterFile(THING_TYPE_MONSTER, 7)},
        {"regression-spell-count", RosterFile(THING_TYPE_PLAYER_CHARACTER, 900)},
        {"regression-cut-short", cut},
        {"regression-cut-in-the-thing-record", cutInThing},
    };
}

}  // namespace forge
