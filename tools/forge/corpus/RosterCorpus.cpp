// Seeds of the roster-file harness and of the received-character harness:
// whole character files of a carrying character, and the files the roster
// and the lobby must refuse.
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/saves/CharacterFileWriter.h"

namespace forge {

namespace {

// Both corpora vary one carrying character through these parameters. The spell count is stored as
// given and not taken from the list, which has seven entries: 7 agrees with it, while 900 claims
// far more than the record lists.
std::vector<uint8_t> RosterFile(uint32_t kind, uint16_t knownSpellCount, int32_t id = 200000001) {
    CharacterFileSpec spec;
    spec.kind = kind;
    spec.id = id;
    spec.items = {{1, 0x40, 12, 0, 3}, {0, 0, 13, 1, 4}};
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 3;
    spec.record.classLevel[3] = 1;
    spec.record.knownSpells = {0, 1, 2, 3, 4, 6, 10};
    spec.record.knownSpellCount = knownSpellCount;
    return CharacterFile(spec);
}

}  // namespace

std::vector<CorpusInput> RosterFileCorpus() {
    std::vector<uint8_t> cut = RosterFile(THING_TYPE_PLAYER_CHARACTER, 7);
    cut.resize(cut.size() / 2);
    std::vector<uint8_t> cutInThing = RosterFile(THING_TYPE_PLAYER_CHARACTER, 7);
    // Four bytes and half an actor record are kept, so the data ends inside the thing record,
    // whereas the other cut depends on the length of the whole file.
    cutInThing.resize(4 + cActorSaveData::SIZE / 2);
    return {
        {"caster", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7)},
        {"regression-monster-kind", RosterFile(THING_TYPE_MONSTER, 7)},
        {"regression-spell-count", RosterFile(THING_TYPE_PLAYER_CHARACTER, 900)},
        {"regression-cut-short", cut},
        {"regression-cut-in-the-thing-record", cutInThing},
    };
}

// The accepted case uses id 216777350. The three refused ids change nothing else, so a refusal
// there can only come from the id; the monster kind likewise differs in its kind alone, and the
// cut file lacks just its last 40 bytes.
std::vector<CorpusInput> ReceivedCharacterCorpus() {
    std::vector<uint8_t> cut = RosterFile(THING_TYPE_PLAYER_CHARACTER, 7, 216777350);
    cut.resize(cut.size() - 40);
    return {
        {"received", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7, 216777350)},
        {"refused-ready-made-id", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7, 200000001)},
        {"refused-own-id", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7, 200000007)},
        {"refused-monster-id", RosterFile(THING_TYPE_PLAYER_CHARACTER, 7, 300000005)},
        {"refused-monster-kind", RosterFile(THING_TYPE_MONSTER, 7, 216777350)},
        {"refused-cut-short", cut},
    };
}

}  // namespace forge
