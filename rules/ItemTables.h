#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/ItemTableLayout.h"

class ByteReader;

// Item kinds the rules tell apart.
enum ItemKind : uint16_t {
    ITEM_KIND_MELEE = 1,
    // Launchers and thrown weapons: their reach counts ten and five times.
    ITEM_KIND_LAUNCHER = 2,
    ITEM_KIND_THROWN = 3,
    // Armour: its armour-class bonus adds to the best other bonus of its type.
    ITEM_KIND_ARMOR = 4,
    ITEM_KIND_SHIELD = 5,
    // 6, 9, 10 and 11 are used up by charges.
    ITEM_KIND_CHARGED = 6,
    ITEM_KIND_TRUE_NAMED = 7,
    ITEM_KIND_CHARGED_9 = 9,
    ITEM_KIND_SCROLL = 10,
    ITEM_KIND_CHARGED_11 = 11,
};

// Equip-slot bits the rules test.
enum ItemSlot : uint16_t {
    ITEM_SLOT_BODY = 0x04,
    ITEM_SLOT_AMMUNITION = 0x08,
    ITEM_SLOT_HAND = 0x40,
};

// The size category of body armour tells how heavy it is; this one is heavy.
constexpr uint8_t HEAVY_ARMOR_SIZE = 5;

// A property index of an item record that names no property.
constexpr uint16_t NO_ITEM_PROPERTY = 0xFFFF;
// A name index that names no line of the item names.
constexpr uint32_t NO_ITEM_NAME = 0xFFFFFFFF;
// The icon index of the launcher that shoots without ammunition.
constexpr int32_t SLING_ICON = 11;
// Rows of the inventory icon table.
constexpr int32_t ITEM_ICON_COUNT = 87;
// Rows of the model-name table.
constexpr int32_t ITEM_MODEL_COUNT = 36;
// The model of an item record without one.
constexpr const char* NO_ITEM_MODEL_NAME = "nomodel.wsm";

// One row of the item table: what an item is.
struct sItemRecord {
    uint16_t kind = 0;
    // Name lines of the unidentified and the identified item.
    uint32_t genericName = NO_ITEM_NAME;
    uint32_t trueName = NO_ITEM_NAME;
    // Row of the model-name table, -1 none.
    int32_t modelIndex = -1;
    // Row of the inventory icon table, -1 none.
    int32_t iconIndex = -1;
    uint32_t value = 0;
    int16_t weight = 0;
    // Cells taken on the inventory grid.
    uint8_t height = 0;
    uint8_t width = 0;
    // Slots the item can be worn in (ItemSlot bits and others).
    uint16_t slotMask = 0;
    // Bit n: class n may use the item.
    uint16_t classMask = 0;
    // Size category of the item, against the wielder's.
    uint8_t size = 0;
    // Damage-type bits 1, 2 and 4; bits 0 and 2 also choose the stance.
    uint8_t damageTypes = 0;
    uint8_t damageDieSides = 0;
    uint8_t damageDiceCount = 0;
    int8_t enhancement = 0;
    // Lowest natural roll that threatens a critical hit.
    uint8_t criticalThreat = 0;
    uint8_t criticalMultiplier = 0;
    // Reach in feet.
    uint16_t reach = 0;
    // World units per millisecond of the item's missile.
    float missileSpeed = 0.0f;
    int8_t armorBonus = 0;
    uint8_t maxDexterityBonus = 0;
    int8_t checkPenalty = 0;
    // Spell-failure chance in percent.
    uint8_t spellFailure = 0;
    // Speed adjustment for wearers of base speed 60 or more, and below.
    int8_t speedAdjustFast = 0;
    int8_t speedAdjustSlow = 0;
    // 255 none; below 98 a texture variant; 98 and above an overlay.
    uint8_t appearance = 255;
    // Missile kind of a launcher.
    int16_t missileKind = 0;
    uint8_t hasCharges = 0;
    // Charges a new item object gets.
    uint8_t initialCharges = 0;
    // The item must not be lost.
    uint8_t criticalPath = 0;
    uint8_t selfIdentifying = 0;
    // Property indexes; NO_ITEM_PROPERTY none.
    uint16_t propertyIds[item_table_layout::ITEM_PROPERTY_SLOTS] = {NO_ITEM_PROPERTY, NO_ITEM_PROPERTY,
                                                                     NO_ITEM_PROPERTY};
    // Conversation run when the item is taken; empty none.
    char conversation[item_table_layout::ITEM_CONVERSATION_LENGTH + 1] = {};
    // The number by which saves and scripts name the item.
    uint16_t itemId = 0;
};

// Spell lists of an item property's spell.
enum ItemSpellList : uint8_t {
    ITEM_SPELL_ARCANE = 0,
    ITEM_SPELL_DIVINE = 1,
    ITEM_SPELL_POWER = 2,
    ITEM_SPELL_NONE = 255,
};

// One row of the item-property table: a magic property and its bonuses.
struct sItemProperty {
    uint32_t name = NO_ITEM_NAME;
    // Creature types the property works against; 0 or all ones always.
    uint64_t creatureMask = 0;
    // Bonuses of kinds 18, 19, 43, 12, 14, 15 and 16.
    int8_t attackBonus = 0;
    int8_t damageBonus = 0;
    int8_t criticalBonus = 0;
    int8_t armorClassBonus = 0;
    int8_t fortitudeBonus = 0;
    int8_t reflexBonus = 0;
    int8_t willBonus = 0;
    // Ability 0-5 that the ability bonus raises (kinds 0-5).
    uint8_t abilityIndex = 0;
    int8_t abilityBonus = 0;
    // Bonuses of kinds 40 and 30.
    int8_t bonus40 = 0;
    int8_t bonus30 = 0;
    // The property's spell, cast when the item is used.
    uint8_t casterLevel = 0;
    uint16_t spellIndex = 0;
    // Stacking category of the bonuses.
    uint8_t bonusType = 0;
    uint8_t spellList = ITEM_SPELL_NONE;
};

// Reads one stored record field by field; false (the reader's sticky
// failure) when the bytes run out.
bool ReadItemRecord(ByteReader& reader, sItemRecord& record);
bool ReadItemProperty(ByteReader& reader, sItemProperty& property);

// The item tables every world reads: installed once by the world's set-up
// when it has loaded them, released with it. Installing checks every
// reference a record holds (property, model, icon and name indexes, a
// property's spell) against the tables and treats one out of range as none,
// with one log line that counts them.
void InstallItemTables(std::vector<sItemProperty> properties, std::vector<sItemRecord> items,
                       std::vector<std::string> names);
void ReleaseItemTables();
bool AreItemTablesLoaded();

// Rows by index; null outside the table.
const sItemRecord* GetItemRecord(int32_t index);
const sItemProperty* GetItemProperty(int32_t index);
// The spell table a property's spell list selects: arcane, divine, or the
// powers for any other list.
int8_t CasterKindOfSelector(uint8_t list);
int32_t GetItemCount();
int32_t GetItemPropertyCount();
// The index of the first record with the item id, -1 when none.
int32_t FindItemIndexById(uint16_t itemId);
// A line of the item names; "" outside the names.
const char* GetItemName(uint32_t line);
// The model file of a model-table row; NO_ITEM_MODEL_NAME outside 0-35.
const char* GetItemModelName(int32_t modelIndex);
