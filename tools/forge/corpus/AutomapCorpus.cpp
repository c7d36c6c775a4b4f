// Seeds of the automap section harness: maps of the levels whose world-map
// files the harness writes, with flags, objects and visited tiles.
#include <string>

#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/saves/AutomapSectionWriter.h"

namespace forge {

std::vector<CorpusInput> AutomapSectionCorpus() {
    ForgedMap rhon;
    rhon.levelId = 10;
    rhon.columns = 2;
    rhon.rows = 2;
    rhon.flags = {{0.25f, 0.5f, "camp"}, {0.75f, 0.25f, std::string(255, 'n')}};
    rhon.objects = {{7, 0.5f, 0.5f, 16, 22, {0.0f, 1.0f, 0.0f}, 0xFFFFFFFFu, 4}};
    rhon.tiles.assign(64, 0);
    rhon.tiles[5] = 1;
    ForgedMap overland;
    overland.levelId = 4;
    overland.columns = 3;
    overland.rows = 1;
    overland.detail = 0;
    ForgedMap dungeon;
    dungeon.levelId = 3;
    dungeon.dungeonNumber = 2;
    dungeon.dungeonLevel = 1;
    dungeon.columns = 1;
    dungeon.rows = 1;
    // A grid saved wider than the level's current file once made every
    // later section misread.
    ForgedMap changed = rhon;
    changed.columns = 5;
    changed.rows = 3;
    ForgedMap unended = rhon;
    unended.flags = {{0.5f, 0.5f, std::string(300, 'x')}};
    ForgedMap greedy = rhon;
    greedy.flags.clear();
    std::vector<uint8_t> hugeCount = BuildAutomapSection({greedy});
    hugeCount[4 + 24 + 3] = 0x7F;
    return {
        {"three-maps", BuildAutomapSection({overland, rhon, dungeon})},
        {"none", BuildAutomapSection({})},
        {"regression-changed-grid", BuildAutomapSection({changed, dungeon})},
        {"regression-unended-note", BuildAutomapSection({unended})},
        {"regression-flag-count", hugeCount},
    };
}

}  // namespace forge
