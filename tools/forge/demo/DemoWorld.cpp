#include "tools/forge/demo/DemoWorld.h"

#include "core/LevelInfo.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/demo/DemoRosterItems.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoItemIcons.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerConditions.h"
#include "tools/forge/random/MonsterInfoWriter.h"
#include "tools/forge/tables/TableFileWriter.h"

namespace forge {

namespace {

// The treasure label of the merchant's goods.
constexpr uint16_t MERCHANT_GOODS = 2;
constexpr int32_t FIRST_GAME_LEVEL = 32;

MonsterTableFile DemoMonsters() {
    // The rat and the wolf (monsters 100 and 200) are beasts: they wear the
    // demo's beast figure.
    sMonsterRecord rat;
    rat.nameLine = 0;
    rat.figureType = DEMO_WOLF_FIGURE;
    rat.hitDieSides = 4;
    rat.hitDice = 1;
    rat.treasureLabel = 1;
    rat.monsterId = 100;
    sMonsterRecord merchant = rat;
    merchant.nameLine = 2;
    merchant.hitDieSides = 8;
    merchant.hitDice = 3;
    merchant.figureType = DEMO_MERCHANT_FIGURE;
    merchant.treasureLabel = 0;
    merchant.monsterId = DEMO_MERCHANT_MONSTER;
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
    // The demo levels' creatures: rules values of their own, abilities of an
    // ordinary person or beast.
    auto creature = [](uint32_t nameLine, uint32_t figure, uint32_t id, uint8_t hitDice, uint8_t armour,
                       int8_t attack) {
        sMonsterRecord record;
        record.nameLine = nameLine;
        record.figureType = figure;
        record.sizeCategory = 4;
        record.hitDieSides = 8;
        record.hitDice = hitDice;
        record.speed = 30;
        record.armorClass = armour;
        record.meleeAttackBonus = attack;
        record.experienceValue = 100u * hitDice;
        record.treasureLabel = 0;
        for (uint8_t& score : record.abilityScore) score = 10;
        record.monsterId = id;
        return record;
    };
    sMonsterRecord hermit = creature(3, DEMO_HERMIT_FIGURE, DEMO_HERMIT_MONSTER, 1, 10, 0);
    sMonsterRecord greyWolf = creature(4, DEMO_WOLF_FIGURE, DEMO_WOLF_MONSTER, 1, 12, 1);
    greyWolf.naturalAttackCount = 1;
    sMonsterRecord ghoul = creature(5, DEMO_GHOUL_FIGURE, DEMO_GHOUL_MONSTER, 2, 13, 2);
    ghoul.naturalAttackCount = 1;
    sNaturalAttack wolfBite = bite;
    wolfBite.damageDieSides = 4;
    sNaturalAttack claw = bite;
    claw.damageDieSides = 3;
    MonsterTableFile file;
    file.records = {rat, wolf, merchant, hermit, greyWolf, ghoul};
    file.attacks = {{}, {bite}, {}, {}, {wolfBite}, {claw}};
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
    sword.criticalThreat = DEMO_CRITICAL_THREAT;
    sword.criticalMultiplier = DEMO_CRITICAL_MULTIPLIER;
    sword.itemId = 1;
    sword.value = 10;
    sword.iconIndex = demo_icon::LONG_SWORD;
    sword.weight = 3;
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
    shield.value = 8;
    shield.iconIndex = demo_icon::SHIELD;
    shield.weight = 6;
    // What the ready-made party carries (item ids from 301, which the game
    // hands to the party's members): a long sword, a sling, arrows, a
    // quiver, a ring, an amulet and a potion.
    auto carried = [](uint16_t id, uint16_t kind, uint32_t name, int32_t icon, uint8_t width, uint8_t height,
                      uint16_t slots) {
        sItemRecord item;
        item.kind = kind;
        item.genericName = name;
        item.trueName = name;
        item.iconIndex = icon;
        // Carried items are world objects with the sword's model, hidden
        // while carried.
        item.modelIndex = 14;
        item.width = width;
        item.height = height;
        item.slotMask = slots;
        item.classMask = 0xFF;
        item.size = 4;
        item.itemId = id;
        return item;
    };
    sItemRecord longSword = carried(301, 1, 2, demo_icon::LONG_SWORD, 1, 3, 0x40);
    longSword.damageDieSides = 8;
    longSword.damageDiceCount = 1;
    longSword.criticalThreat = DEMO_CRITICAL_THREAT;
    longSword.criticalMultiplier = DEMO_CRITICAL_MULTIPLIER;
    longSword.weight = 4;
    longSword.value = 15;
    sItemRecord sling = carried(302, 2, 3, demo_icon::SLING, 1, 2, 0x40);
    sling.damageDieSides = 4;
    sling.damageDiceCount = 1;
    sling.criticalThreat = DEMO_CRITICAL_THREAT;
    sling.criticalMultiplier = DEMO_CRITICAL_MULTIPLIER;
    sling.value = 6;
    sling.weight = 1;
    sItemRecord arrows = carried(303, 3, 4, demo_icon::ARROWS, 1, 2, 0x8);
    arrows.value = 2;
    arrows.weight = 1;
    sItemRecord quiver = carried(304, 8, 5, demo_icon::QUIVER, 1, 2, 0x8);
    quiver.value = 3;
    quiver.weight = 1;
    // The ring and the amulet are plain kinds that are never used up; the
    // potion is a kind used up by its charges, so it comes with one (without
    // any, a holder's next finished action throws it away as spent).
    // A ring sold to the merchant pays for all three of his goods.
    sItemRecord ring = carried(305, 0, 6, demo_icon::RING, 1, 1, 0x80 | 0x100);
    ring.value = 60;
    sItemRecord amulet = carried(306, 0, 7, demo_icon::AMULET, 1, 1, 0x2);
    amulet.value = 30;
    sItemRecord potion = carried(307, 9, 8, demo_icon::POTION, 1, 1, 0);
    potion.value = 5;
    potion.weight = 1;
    potion.hasCharges = 1;
    potion.initialCharges = 1;
    sTreasureRecord loot;
    loot.label = 1;
    loot.entries[0] = {TREASURE_GOLD, 5, 25};
    loot.entries[1] = {0, 1, 2};
    // The merchant's goods: a long sword, a shield and a potion (rows of
    // the item table).
    sTreasureRecord goods;
    goods.label = MERCHANT_GOODS;
    goods.entries[0] = {2, 1, 1};
    goods.entries[1] = {1, 1, 1};
    goods.entries[2] = {8, 1, 1};
    // The wolves' hoard: gold and a potion; the cache's chest: gold and a
    // long sword.
    sTreasureRecord hoard;
    hoard.label = DEMO_DEN_TREASURE;
    hoard.entries[0] = {TREASURE_GOLD, 20, 40};
    hoard.entries[1] = {8, 1, 2};
    sTreasureRecord chest;
    chest.label = DEMO_CACHE_TREASURE;
    chest.entries[0] = {TREASURE_GOLD, 50, 100};
    chest.entries[1] = {2, 1, 2};
    ItemTableFile file;
    file.items = {sword, shield, longSword, sling, arrows, quiver, ring, amulet, potion};
    file.treasures = {loot, goods, hoard, chest};
    return file;
}

// The merchant by the start of a level, spawned as soon as the party stands
// there.
void AddMerchant(LevelFilesDesc& level) {
    level.markers.push_back(MakeEncounterMarker({180, 90, 0}, static_cast<uint32_t>(level.encounters.size()), 100));
    level.encounters.push_back(MakeDemoMerchant(DEMO_MERCHANT_PLACE));
}

// The hermit's charm, worn like the amulet (the table's item 7), comes after
// every other item so that theirs keep their places in the table.
void AddCharm(std::vector<sItemRecord>& items, std::vector<std::string>& names) {
    constexpr size_t AMULET = 7;
    sItemRecord charm = items.at(AMULET);
    charm.itemId = static_cast<uint16_t>(DEMO_CHARM_ITEM);
    charm.genericName = static_cast<uint32_t>(names.size());
    charm.trueName = charm.genericName;
    charm.value = 40;
    items.push_back(charm);
    names.emplace_back("hermit's charm");
}

}  // namespace

sEncounterRecord MakeDemoMerchant(const Vector3& at) {
    sEncounterRecord shop = MakeEncounter(DEMO_MERCHANT_ENCOUNTER, {DEMO_MERCHANT_MONSTER}, {at}, 12);
    NameEncounterMember(shop, 0, DEMO_MERCHANT, DEMO_MERCHANT, MERCHANT_GOODS);
    return shop;
}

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
    AddMerchant(level);
    // A new game starts on level 32 at its starting point 0 (the one the
    // single-player menu names), where the party shows over the farthest
    // backdrop. The demo folder's ruins (WriteDemoLevels) take its place.
    LevelFilesDesc first = MakeSmallLevel(GetLevelInfo(FIRST_GAME_LEVEL)->name);
    first.markers.push_back(MakeActorStartMarker({100, 100, 0}, 0, 0));
    first.backdropDepth = 0xFFFF;
    AddMerchant(first);
    ItemTableFile items = DemoItems();
    std::vector<std::string> itemNames = {"short sword", "shield", "long sword", "sling", "arrows",
                                          "quiver",      "ring",   "amulet",     "potion"};
    AddDemoStartingItems(items.items, itemNames);
    AddCharm(items.items, itemNames);
    return WriteTableFiles(folder, DemoMonsters(), {"rat", "wolf", DEMO_MERCHANT, "hermit", "grey wolf", "ghoul"},
                           items, itemNames) &&
           WriteMonsterInfo(folder, creatures) && WriteLevelFiles(folder, level) && WriteLevelFiles(folder, first);
}

}  // namespace forge
