// Seeds of the network-save harness: saves of a network session of the
// demo folder's level in several layouts, with a campaign in a dungeon, on
// the demo's network level with a character, and the hostile ones a joiner
// must refuse.
#include <string>

#include "core/SaveGameLayout.h"
#include "net/session/NetSaveSection.h"
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/demo/DemoNetworkGame.h"
#include "tools/forge/saves/GameSaveWriter.h"

namespace forge {

namespace {

GameSaveFixture SessionSave(uint32_t version) {
    GameSaveFixture save;
    save.version = version;
    save.name = "session " + std::to_string(version);
    save.levelId = 1;
    save.multiplayer = 1;
    save.session.campaignSeed = 4242;
    save.session.difficulty = 40;
    save.session.encounterSeed = 17;
    save.flags = {{2, "BRIDGE", 4}};
    return save;
}

}  // namespace

std::vector<CorpusInput> NetworkSaveCorpus() {
    std::vector<CorpusInput> inputs;
    for (uint32_t version : {20u, 25u, 36u, 37u, 38u}) {
        inputs.push_back({"version-" + std::to_string(version), WriteGameSave(SessionSave(version))});
    }
    GameSaveFixture inDungeon = SessionSave(37);
    inDungeon.session.currentDungeon = 0;
    inDungeon.session.currentLevel = 0;
    inputs.push_back({"in-a-dungeon", WriteGameSave(inDungeon)});
    GameSaveFixture party = SessionSave(37);
    party.things.push_back(SavedCharacterRecord());
    party.selectedId = 200000001;
    party.groupLeader = 200000001;
    inputs.push_back({"a-character", WriteGameSave(party)});
    // The demo's network level, where a pack of wolves waits by the start.
    GameSaveFixture pack = SessionSave(37);
    pack.levelId = DEMO_NETWORK_LEVEL;
    pack.things.push_back(SavedCharacterRecord());
    pack.selectedId = 200000001;
    pack.groupLeader = 200000001;
    inputs.push_back({"network-level-a-character", WriteGameSave(pack)});
    // Hostile: a session's part cut short, a dungeon outside the campaign,
    // the flag of a single-player save.
    const std::vector<uint8_t> plain = WriteGameSave(SessionSave(37));
    const size_t section = save_layout::HEADER_SIZE + 4 + 1;
    inputs.push_back({"cut-in-the-session", std::vector<uint8_t>(plain.begin(), plain.begin() + section + 10)});
    std::vector<uint8_t> outOfRange = plain;
    outOfRange[section + 4] = 20;
    inputs.push_back({"dungeon-outside-the-campaign", outOfRange});
    std::vector<uint8_t> single = plain;
    single[section - 1] = 0;
    inputs.push_back({"single-player-flag", single});
    return inputs;
}

}  // namespace forge
