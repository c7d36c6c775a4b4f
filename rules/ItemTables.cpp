/*
 * Keeps the loaded item, property and name tables and answers lookups in them by index, id or name
 * line. A loader decodes records with the two Read functions and passes the finished vectors to
 * InstallItemTables, which takes them over and replaces bad cross-references by their "none"
 * values. The lookups then read this one shared set. Pointers they return lead into it and end
 * with the next install or release.
 */
#include "rules/ItemTables.h"

#include <cstddef>
#include <utility>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "rules/SpellTables.h"
#include "rules/detail/RowOrNull.h"

namespace {

struct ItemTables {
    std::vector<sItemProperty> properties;
    std::vector<sItemRecord> items;
    std::vector<std::string> names;
    bool loaded = false;
};

ItemTables tables;

// The models of items and treasure piles, by model index.
constexpr const char* MODEL_NAMES[ITEM_MODEL_COUNT] = {
    "2hndswd.wsm",      "arrow.wsm",      "axe.wsm",         "battleaxe.wsm",     "brdaxe.wsm",    "dagger.wsm",
    "falchion.wsm",     "halberd.wsm",    "longbow.wsm",     "mase.wsm",          "pike.wsm",      "scimitar.wsm",
    "shield.wsm",       "shortbow.wsm",   "shortsword.wsm",  "slingshot.wsm",     "spear.wsm",     "staff.wsm",
    "2hwarhammer.wsm",  "warhammer.wsm",  "combathammer.wsm", "deathbane.wsm",    "flameblade.wsm", "helmcleaver.wsm",
    "magichammer.wsm",  "mountinfist.wsm", "spikemase.wsm",  "stfoflight.wsm",    "wand.wsm",      "pouch.wsm",
    "book.wsm",         "shieldsm.wsm",   "club.wsm",        "cultshld.wsm",      "drowshld.wsm",  "mnstshld.wsm",
};

// Counts references out of range and replaces each with its "none".
class ReferenceCheck {
public:
    explicit ReferenceCheck(const ItemTables& loaded) : tables_(loaded) {}

    // A line equal to the name count is already out of range: with 10 names, 9 is the last valid
    // line.
    void Name(uint32_t& line) {
        if (line != NO_ITEM_NAME && line >= tables_.names.size()) Clear(line, NO_ITEM_NAME);
    }
    void Index(int32_t& index, int32_t count) {
        if (index != -1 && (index < 0 || index >= count)) Clear(index, -1);
    }
    void Property(uint16_t& id) {
        if (id != NO_ITEM_PROPERTY && id >= tables_.properties.size()) Clear(id, NO_ITEM_PROPERTY);
    }
    // Only the selector is cleared; the spell index keeps its value, so the selector must be
    // checked before the index is used.
    void Spell(sItemProperty& property) {
        // The selector is the index into the small array below, so larger values have to leave
        // first.
        if (property.spellList > ITEM_SPELL_POWER) return;
        const int32_t kinds[] = {CASTER_KIND_ARCANE, CASTER_KIND_DIVINE, CASTER_KIND_POWER};
        if (GetSpellRecord(kinds[property.spellList], property.spellIndex) == nullptr) {
            Clear(property.spellList, static_cast<uint8_t>(ITEM_SPELL_NONE));
        }
    }
    int Count() const { return count_; }

private:
    // Both arguments share one type T, so the "none" value must have exactly the field's type;
    // hence the cast in Spell.
    template <typename T>
    void Clear(T& field, T none) {
        field = none;
        ++count_;
    }

    // Refers to the installed tables, whose entries change during the check while their sizes, the
    // limits tested, do not.
    const ItemTables& tables_;
    int count_ = 0;
};

}  // namespace

// Decodes the 72 bytes of a record field by field; the order of the reads is the file format.
// Everything goes into a local copy first, so the caller's record stays untouched when the data
// runs short.
bool ReadItemRecord(ByteReader& reader, sItemRecord& record) {
    sItemRecord read;
    read.kind = reader.U16();
    read.genericName = reader.U32();
    read.trueName = reader.U32();
    read.modelIndex = reader.I32();
    read.iconIndex = reader.I32();
    read.value = reader.U32();
    read.weight = reader.I16();
    read.height = reader.U8();
    read.width = reader.U8();
    read.slotMask = reader.U16();
    read.classMask = reader.U16();
    read.size = reader.U8();
    read.damageTypes = reader.U8();
    read.damageDieSides = reader.U8();
    read.damageDiceCount = reader.U8();
    read.enhancement = reader.I8();
    read.criticalThreat = reader.U8();
    read.criticalMultiplier = reader.U8();
    read.reach = reader.U16();
    read.missileSpeed = reader.F32();
    read.armorBonus = reader.I8();
    read.maxDexterityBonus = reader.U8();
    read.checkPenalty = reader.I8();
    read.spellFailure = reader.U8();
    read.speedAdjustFast = reader.I8();
    read.speedAdjustSlow = reader.I8();
    read.appearance = reader.U8();
    read.missileKind = reader.I16();
    read.hasCharges = reader.U8();
    read.initialCharges = reader.U8();
    read.criticalPath = reader.U8();
    read.selfIdentifying = reader.U8();
    for (uint16_t& id : read.propertyIds) id = reader.U16();
    reader.Bytes(read.conversation, item_table_layout::ITEM_CONVERSATION_LENGTH);
    read.itemId = reader.U16();
    // One test after the last field covers all the reads above.
    if (!reader.Ok()) return false;
    record = read;
    return true;
}

bool ReadItemProperty(ByteReader& reader, sItemProperty& property) {
    sItemProperty read;
    read.name = reader.U32();
    // The mask is stored low word first. Separate statements fix the order of the two reads, which
    // one combined expression would leave open, and the 64-bit type makes the shift by 32 valid.
    // Low 1 and high 1 give 0x100000001.
    const uint64_t low = reader.U32();
    const uint64_t high = reader.U32();
    read.creatureMask = low | (high << 32);
    read.attackBonus = reader.I8();
    read.damageBonus = reader.I8();
    read.criticalBonus = reader.I8();
    read.armorClassBonus = reader.I8();
    read.fortitudeBonus = reader.I8();
    read.reflexBonus = reader.I8();
    read.willBonus = reader.I8();
    read.abilityIndex = reader.U8();
    read.abilityBonus = reader.I8();
    read.bonus40 = reader.I8();
    read.bonus30 = reader.I8();
    // Without this skip the fields after it would be read two bytes early.
    reader.Skip(item_table_layout::PROPERTY_UNREAD_LENGTH);
    read.casterLevel = reader.U8();
    read.spellIndex = reader.U16();
    read.bonusType = reader.U8();
    read.spellList = reader.U8();
    if (!reader.Ok()) return false;
    property = read;
    return true;
}

void InstallItemTables(std::vector<sItemProperty> properties, std::vector<sItemRecord> items,
                       std::vector<std::string> names) {
    tables.properties = std::move(properties);
    tables.items = std::move(items);
    tables.names = std::move(names);
    tables.loaded = true;
    // The check runs after the move because it compares against the sizes of the new tables.
    ReferenceCheck check(tables);
    for (sItemRecord& item : tables.items) {
        check.Name(item.genericName);
        check.Name(item.trueName);
        check.Index(item.modelIndex, ITEM_MODEL_COUNT);
        check.Index(item.iconIndex, ITEM_ICON_COUNT);
        for (uint16_t& id : item.propertyIds) check.Property(id);
    }
    for (sItemProperty& property : tables.properties) {
        check.Name(property.name);
        check.Spell(property);
    }
    // One warning gives the total, so an item with two bad property ids adds 2 to it.
    if (check.Count() > 0) {
        DebugLog("InstallItemTables : (WARNING) : %d references out of range in the item tables are treated as none.\n",
                 check.Count());
    }
}

// Assigning a fresh object empties all three tables and clears the loaded flag together.
void ReleaseItemTables() { tables = ItemTables(); }

bool AreItemTablesLoaded() { return tables.loaded; }

const sItemRecord* GetItemRecord(int32_t index) { return RowOrNull(tables.items, index); }

// Any selector other than arcane or divine falls through to power, including ITEM_SPELL_NONE, so
// callers must test for "none" themselves.
int8_t CasterKindOfSelector(uint8_t list) {
    if (list == ITEM_SPELL_ARCANE) return CASTER_KIND_ARCANE;
    if (list == ITEM_SPELL_DIVINE) return CASTER_KIND_DIVINE;
    return CASTER_KIND_POWER;
}

const sItemProperty* GetItemProperty(int32_t index) { return RowOrNull(tables.properties, index); }

int32_t GetItemCount() { return static_cast<int32_t>(tables.items.size()); }

int32_t GetItemPropertyCount() { return static_cast<int32_t>(tables.properties.size()); }

// Scans from the start and returns the first match, so if two items share an id, the one with the
// lower index is found. The cost grows with the number of items.
int32_t FindItemIndexById(uint16_t itemId) {
    for (size_t index = 0; index < tables.items.size(); ++index) {
        if (tables.items[index].itemId == itemId) return static_cast<int32_t>(index);
    }
    return -1;
}

// Gives an empty string, not null, for a line outside the table, so the result can be used as text
// directly.
const char* GetItemName(uint32_t line) {
    if (line >= tables.names.size()) return "";
    return tables.names[line].c_str();
}

// The cleared index -1 also ends here and gets the substitute name.
const char* GetItemModelName(int32_t modelIndex) {
    if (modelIndex < 0 || modelIndex >= ITEM_MODEL_COUNT) return NO_ITEM_MODEL_NAME;
    return MODEL_NAMES[modelIndex];
}
