#include <string>

#include "core/ByteWriter.h"
#include "core/SaveGameLayout.h"
#include "core/math/Vector3.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "tools/forge/saves/RulesSaveWriter.h"

namespace forge {

namespace {

// A save of the demo folder's level 1 in the layout of the version, with
// two game flags and a few named characters.
GameSaveFixture DemoSave(uint32_t version) {
    GameSaveFixture save;
    save.version = version;
    save.name = "demo " + std::to_string(version);
    save.levelId = 1;
    save.variables = {{17, 77}, {1499, 3}};
    save.named.resize(3);
    save.named[1].state = 11;
    save.flags = {{2, "ORCGATE", 5}, {3, "WELL", -2}};
    return save;
}

}  // namespace

// A player character's thing record of a version-37 save: rendType, the
// thing's record, the rules part and the character record.
std::vector<uint8_t> SavedCharacterRecord(const Vector3& at) {
    ByteWriter bytes;
    bytes.U32(THING_TYPE_PLAYER_CHARACTER);
    cActorSaveData actor;
    actor.kindName = "fighter";
    actor.thingType = THING_TYPE_PLAYER_CHARACTER;
    actor.id = 200000001;
    actor.modelId = 22;
    actor.position = at;
    actor.Write(bytes);
    AppendActorPart(bytes, 37, 20, 12, 0, 0);
    CharacterSaveRecord fighter;
    fighter.classCount = 1;
    fighter.classOrder[0] = 0;
    fighter.classLevel[0] = 1;
    AppendCharacterRecord(bytes, 37, fighter);
    return bytes.Take();
}

std::vector<CorpusInput> SaveGameCorpus() {
    std::vector<CorpusInput> inputs;
    for (uint32_t version : {20u, 23u, 25u, 28u, 36u, 37u, 38u}) {
        inputs.push_back({"version-" + std::to_string(version), WriteGameSave(DemoSave(version))});
    }
    // Hostile words of a version-37 save: a thing count, a flag count and a
    // level id the file cannot hold, a version too old, the multiplayer flag
    // of a network save, and a file cut in its single-player part.
    const std::vector<uint8_t> plain = WriteGameSave(DemoSave(37));
    const size_t flagCount = save_layout::HEADER_SIZE + 4 + 1 + save_layout::CONVERSATION_SLOTS +
                             save_layout::DIALOGUE_VARIABLES * 2 + 22 * save_layout::NAMED_RECORD_SIZE + 4 +
                             save_layout::OPTION_BYTES;
    const auto patched = [&](size_t offset, std::vector<uint8_t> word) {
        std::vector<uint8_t> bytes = plain;
        for (size_t n = 0; n < word.size(); ++n) bytes[offset + n] = word[n];
        return bytes;
    };
    inputs.push_back({"thing-count-past-the-file",
                      patched(save_layout::THING_COUNT_OFFSET, {0xFF, 0xFF, 0xFF, 0x7F})});
    inputs.push_back({"flag-count-past-the-file", patched(flagCount, {0xFF, 0xFF, 0xFF, 0x7F})});
    inputs.push_back({"level-outside-the-table", patched(save_layout::HEADER_SIZE, {99, 0, 0, 0})});
    inputs.push_back({"version-19", patched(save_layout::VERSION_OFFSET, {19, 0, 0, 0})});
    inputs.push_back({"network-save", patched(save_layout::HEADER_SIZE + 4, {1})});
    inputs.push_back({"cut", std::vector<uint8_t>(plain.begin(), plain.begin() + 3000)});
    GameSaveFixture party = DemoSave(37);
    party.things.push_back(SavedCharacterRecord());
    party.selectedId = 200000001;
    party.groupLeader = 200000001;
    inputs.push_back({"a-character", WriteGameSave(party)});
    // The demo's own levels, a character at their start points: the markers
    // about it make the level's scenery, doors, chest and encounters.
    struct DemoLevel {
        const char* name;
        int32_t levelId;
        Vector3 start;
    };
    for (const DemoLevel& level : {DemoLevel{"ruins", DEMO_RUINS_LEVEL, DEMO_RUINS_START},
                                   DemoLevel{"cache", DEMO_CACHE_LEVEL, Vector3(300.0f, 100.0f, 0.0f)}}) {
        GameSaveFixture there = DemoSave(37);
        there.levelId = level.levelId;
        there.things.push_back(SavedCharacterRecord(level.start));
        there.selectedId = 200000001;
        there.groupLeader = 200000001;
        inputs.push_back({std::string(level.name) + "-a-character", WriteGameSave(there)});
    }
    return inputs;
}

}  // namespace forge
