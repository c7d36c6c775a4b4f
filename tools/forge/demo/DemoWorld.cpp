#include "tools/forge/demo/DemoWorld.h"

#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerConditions.h"
#include "tools/forge/random/MonsterInfoWriter.h"
#include "tools/forge/tables/TableFileWriter.h"

namespace forge {

namespace {

MonsterTableFile DemoMonsters() {
    sMonsterRecord rat;
    rat.nameLine = 0;
    rat.figureType = 14;
    rat.hitDieSides = 4;
    rat.hitDice = 1;
    rat.treasureLabel = 1;
    rat.monsterId = 100;
    sMonsterRecord wolf = rat;
    wolf.nameLine = 1;
    wolf.hitDieSides = 8;
    wolf.hitDice = 2;
    wolf.naturalAttackCount = 1;
    wolf.monsterId = 200;
    sNaturalAttack bite;
    bite.reach = 5;
    bite.damageDieSides = 6;
    bite.damageDiceCount = 1;
    MonsterTableFile file;
    file.records = {rat, wolf};
    file.attacks = {{}, {bite}};
    return file;
}

ItemTableFile DemoItems() {
    sItemRecord sword;
    sword.kind = 1;
    sword.genericName = 0;
    sword.trueName = 0;
    sword.modelIndex = 14;
    sword.width = 1;
    sword.height = 3;
    sword.damageDieSides = 6;
    sword.damageDiceCount = 1;
    sword.itemId = 1;
    sItemRecord shield = sword;
    shield.kind = 5;
    shield.genericName = 1;
    shield.trueName = 1;
    shield.modelIndex = 12;
    shield.height = 2;
    shield.damageDieSides = 0;
    shield.damageDiceCount = 0;
    shield.armorBonus = 1;
    shield.itemId = 2;
    sTreasureRecord loot;
    loot.label = 1;
    loot.entries[0] = {TREASURE_GOLD, 5, 25};
    loot.entries[1] = {0, 1, 2};
    ItemTableFile file;
    file.items = {sword, shield};
    file.treasures = {loot};
    return file;
}

}  // namespace

bool WriteDemoWorld(std::string_view folder) {
    const std::vector<MonsterInfoRow> creatures = {
        {"rat", 100, 0, 0, 60, {0, 3}},
        {"wolf", 200, 0, 20, 385, {2, 1}},
    };
    LevelFilesDesc level = MakeSmallLevel("test");
    // The greeting plays when the party first arrives, while "visited" is 0.
    sMarkerRecord greeting = MakeDialogueMarker({130, 130, 0}, DEMO_GREETING);
    greeting.SetCondition(0, CONDITION_DIALOGUE_VARIABLE, DEMO_VISITED_VARIABLE, 0);
    level.markers.push_back(greeting);
    return WriteTableFiles(folder, DemoMonsters(), {"rat", "wolf"}, DemoItems(), {"short sword", "shield"}) &&
           WriteMonsterInfo(folder, creatures) && WriteLevelFiles(folder, level);
}

}  // namespace forge
