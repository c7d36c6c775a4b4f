/*
 * Forges well-formed monster and item tables through the table writers and derives the damaged
 * inputs from copies of their bytes. The patches address fixed byte offsets, so a change of the
 * file layout must be followed here.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/tables/TableFileWriter.h"

namespace forge {

std::vector<CorpusInput> MonsterTableCorpus() {
    sMonsterRecord rat;
    rat.monsterId = 100;
    sMonsterRecord wolf;
    wolf.nameLine = 1;
    wolf.naturalAttackCount = 2;
    wolf.monsterId = 200;
    sNaturalAttack bite;
    bite.reach = 5;
    MonsterTableFile file;
    file.records = {rat, wolf};
    // Entry n holds the attacks of record n: none for the rat, two for the wolf, matching its
    // naturalAttackCount of 2.
    file.attacks = {{}, {bite, bite}};
    const std::vector<uint8_t> good = BuildMonsterTableFile(file);
    return {
        {"two-monsters", good},
        {"regression-count-beyond-the-file", PatchedWord(good, 4, 0x7FFFFFFF)},
        {"regression-attacks-beyond-the-file", PatchedWord(good, 8 + monster_table_layout::NATURAL_ATTACK_COUNT, 0xFF)},
    };
}

std::vector<CorpusInput> ItemTableCorpus() {
    ItemTableFile file;
    file.properties.resize(1);
    file.items.resize(2);
    sTreasureRecord loot;
    loot.label = 7;
    loot.entries[0] = {TREASURE_GOLD, 10, 20};
    file.treasures = {loot};
    // The good bytes stay unchanged; the cut input copies all but the last seven.
    const std::vector<uint8_t> good = BuildItemTableFile(file);
    return {
        {"one-property-two-items", good},
        {"regression-property-count", PatchedWord(good, 8, 0x40000000)},
        {"regression-treasures-cut", std::vector<uint8_t>(good.begin(), good.end() - 7)},
    };
}

}  // namespace forge
