/*
 * Turns a constant table of starting equipment into item records. AddDemoStartingItems walks the
 * table once and, for each row, appends a record to the caller's items and a name to the caller's
 * names, so both lists grow in step. The table holds what differs between items, while the loop
 * fills in what they share and derives the dice, the critical values and the charges from a row's
 * die sides and kind.
 */
#include "tools/forge/demo/DemoRosterItems.h"

#include <cstdint>

#include "tools/forge/demo/DemoItemIcons.h"

namespace forge {

namespace {

// Slot bits that go into a record's slotMask: the armour rows carry 0x04 and the weapon rows 0x40.
// A row with 0, such as the rations, names no slot.
constexpr uint16_t BODY = 0x04;
constexpr uint16_t WEAPON_HAND = 0x40;
// The model every carried demo item has (hidden while carried).
constexpr int32_t CARRIED_MODEL = 14;
constexpr uint8_t MEDIUM = 4;
constexpr uint8_t SMALL = 3;

// The rows below are filled by position, so the order of these fields is the order of the table's
// columns. Many neighbours are small integers, and swapping two fields would move their values
// without a compile error.
struct StartingItem {
    uint16_t id;
    const char* name;
    uint16_t kind;
    int32_t icon;
    uint8_t width;
    uint8_t height;
    uint16_t slots;
    uint8_t dieSides;
    int8_t armour;
    uint8_t size;
    uint32_t value;
    uint16_t weight;
};

// Icons are the pictures of the demo's item icons; values are in gold, weights
// in pounds.
constexpr StartingItem STARTING_ITEMS[] = {
    {6, "leather armour", ITEM_KIND_ARMOR, demo_icon::ARMOUR, 2, 3, BODY, 0, 2, MEDIUM, 10, 15},
    {11, "dagger", ITEM_KIND_MELEE, demo_icon::DAGGER, 1, 2, WEAPON_HAND, 4, 0, SMALL, 2, 1},
    {14, "quarterstaff", ITEM_KIND_MELEE, demo_icon::QUARTERSTAFF, 1, 4, WEAPON_HAND, 6, 0, MEDIUM, 1, 4},
    {15, "travelling cloak", 0, demo_icon::CLOAK, 2, 2, 0, 0, 0, MEDIUM, 3, 1},
    {16, "hand axe", ITEM_KIND_MELEE, demo_icon::HAND_AXE, 1, 2, WEAPON_HAND, 6, 0, SMALL, 6, 3},
    {17, "rations", 0, demo_icon::RATIONS, 1, 1, 0, 0, 0, SMALL, 1, 1},
    {19, "short bow", ITEM_KIND_LAUNCHER, demo_icon::BOW, 1, 3, WEAPON_HAND, 6, 0, MEDIUM, 30, 2},
    {27, "broadsword", ITEM_KIND_MELEE, demo_icon::LONG_SWORD, 1, 3, WEAPON_HAND, 8, 0, MEDIUM, 15, 4},
    {30, "small leather armour", ITEM_KIND_ARMOR, demo_icon::SMALL_ARMOUR, 2, 2, BODY, 0, 2, SMALL, 8, 8},
    {43, "small staff", ITEM_KIND_MELEE, demo_icon::STAFF, 1, 3, WEAPON_HAND, 6, 0, SMALL, 1, 3},
    {90, "short sword", ITEM_KIND_MELEE, demo_icon::SHORT_SWORD, 1, 2, WEAPON_HAND, 6, 0, SMALL, 10, 2},
    {510, "great axe", ITEM_KIND_MELEE, demo_icon::GREAT_AXE, 2, 3, WEAPON_HAND, 12, 0, MEDIUM, 20, 12},
    {549, "studded leather", ITEM_KIND_ARMOR, demo_icon::STUDDED_ARMOUR, 2, 3, BODY, 0, 3, MEDIUM, 25, 20},
    {550, "scale mail", ITEM_KIND_ARMOR, demo_icon::SCALE_ARMOUR, 2, 3, BODY, 0, 4, MEDIUM, 50, 30},
    {677, "walking staff", ITEM_KIND_MELEE, demo_icon::STAFF, 1, 3, WEAPON_HAND, 6, 0, SMALL, 1, 3},
    {774, "healing draught", ITEM_KIND_CHARGED_9, demo_icon::POTION, 1, 1, 0, 0, 0, SMALL, 5, 1},
    {907, "heavy mace", ITEM_KIND_MELEE, demo_icon::MACE, 1, 3, WEAPON_HAND, 8, 0, MEDIUM, 12, 8},
};

}  // namespace

// Nothing here looks for an id that items already holds, so the table's ids must be new to the
// list, and a second call would append every item again.
void AddDemoStartingItems(std::vector<sItemRecord>& items, std::vector<std::string>& names) {
    for (const StartingItem& starting : STARTING_ITEMS) {
        sItemRecord item;
        item.itemId = starting.id;
        item.kind = starting.kind;
        // The index is read before the name is appended at the end of the loop: with 40 names
        // present the first row gets 40 and the next 41. Both name fields share the one line.
        item.genericName = static_cast<uint32_t>(names.size());
        item.trueName = item.genericName;
        item.modelIndex = CARRIED_MODEL;
        item.iconIndex = starting.icon;
        item.width = starting.width;
        item.height = starting.height;
        item.slotMask = starting.slots;
        item.classMask = 0xFF;
        item.size = starting.size;
        item.damageDieSides = starting.dieSides;
        // An item rolls one die or none: the great axe's 12 sides give 1 to 12, and the rations' 0
        // sides give no dice. Without dice the critical fields keep the record's own defaults.
        item.damageDiceCount = starting.dieSides != 0 ? 1 : 0;
        if (starting.dieSides != 0) {
            item.criticalThreat = DEMO_CRITICAL_THREAT;
            item.criticalMultiplier = DEMO_CRITICAL_MULTIPLIER;
        }
        item.armorBonus = starting.armour;
        item.value = starting.value;
        item.weight = starting.weight;
        // A draught is drunk once: it comes with its one charge (without any,
        // its holder's next finished action throws it away as spent).
        if (starting.kind == ITEM_KIND_CHARGED_9) {
            item.hasCharges = 1;
            item.initialCharges = 1;
        }
        items.push_back(item);
        names.emplace_back(starting.name);
    }
}

}  // namespace forge
