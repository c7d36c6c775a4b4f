/*
 * Decodes monster records and natural attacks from stored bytes, and keeps the installed monster
 * database in one object shared by the lookups. The two read functions fill only the caller's
 * structure; nothing reaches the shared tables until InstallMonsterTables takes over the finished
 * vectors. An index names the same monster in the record list and the attack list. Record
 * pointers, attack spans and name strings point into those tables, so they must not be kept across
 * a release or another install.
 */
#include "rules/MonsterTables.h"

#include <utility>

#include "core/ByteReader.h"

namespace layout = monster_table_layout;

namespace {

struct MonsterTables {
    std::vector<sMonsterRecord> records;
    std::vector<std::vector<sNaturalAttack>> attacks;
    std::vector<std::string> names;
    // Kept apart from the record count, so an installed database with no monsters still counts as
    // loaded.
    bool loaded = false;
};

MonsterTables tables;

}  // namespace

bool ReadMonsterRecord(ByteReader& reader, sMonsterRecord& record) {
    // Testing the full size first means a truncated record leaves both the caller's record and the
    // read position as they were; first() below also needs that many bytes to exist.
    if (!reader.Has(layout::MONSTER_RECORD_SIZE)) {
        reader.Fail();
        return false;
    }
    // A separate reader over just this record makes the Seek offsets count from the record's
    // start. The outer reader skips all 228 bytes at once and so stands at the first natural
    // attack, however many fields are decoded here.
    ByteReader stored(reader.Rest().first(layout::MONSTER_RECORD_SIZE));
    reader.Skip(layout::MONSTER_RECORD_SIZE);
    sMonsterRecord read;
    read.nameLine = stored.U32();
    read.figureType = stored.U32();
    read.textureVariant = stored.U32();
    read.sizeCategory = stored.U8();
    read.typeMaskLow = stored.U32();
    read.typeMaskHigh = stored.U32();
    read.experienceValue = stored.U32();
    read.hitDieSides = stored.U8();
    read.hitDice = stored.U8();
    read.hitPointBonus = stored.I8();
    read.initiative = stored.I8();
    read.speed = stored.I16();
    // A Seek stands wherever unread bytes lie between fields: speed ends at offset 31, armour
    // class sits at 33. Fields without one rely on the read before them ending exactly at their
    // offset, so the order of reads matters.
    stored.Seek(layout::ARMOR_CLASS);
    read.armorClass = stored.U8();
    stored.Seek(layout::MELEE_ATTACK_BONUS);
    read.meleeAttackBonus = stored.I8();
    read.rangedAttackBonus = stored.I8();
    read.naturalAttackCount = stored.U8();
    stored.Seek(layout::DAMAGE_THRESHOLD);
    read.damageThreshold = stored.U8();
    read.qualityMask = stored.U32();
    stored.Bytes(read.qualitySaveBonus, layout::QUALITY_BITS);
    stored.Seek(layout::SPELL_RESISTANCE);
    read.spellResistance = stored.I8();
    stored.Seek(layout::ALIGNMENT);
    read.alignment = stored.U8();
    stored.Seek(layout::SAVE_BASE);
    stored.Bytes(read.saveBase, layout::SAVE_KINDS);
    stored.Bytes(read.abilityScore, layout::ABILITIES);
    read.treasureLabel = stored.U16();
    stored.Bytes(read.powers, layout::POWER_SLOTS);
    stored.Bytes(read.powerRecharge, layout::POWER_SLOTS);
    stored.Seek(layout::ARCANE_SPELLS);
    for (int16_t& spell : read.arcaneSpells) spell = stored.I16();
    for (int16_t& spell : read.divineSpells) spell = stored.I16();
    stored.Bytes(read.aiPreferences, layout::AI_PREFERENCE_COUNT);
    stored.Bytes(read.classId, layout::CLASS_SLOTS);
    stored.Bytes(read.classLevel, layout::CLASS_SLOTS);
    stored.Seek(layout::FEAT_MASK);
    read.featMask = stored.U32();
    stored.Bytes(read.skillValue, layout::SKILLS);
    stored.Bytes(read.animationVariant, layout::ANIMATION_STATES);
    stored.Seek(layout::MONSTER_ID);
    read.monsterId = stored.U32();
    record = read;
    return true;
}

int32_t sMonsterRecord::GetUsableAttackCount() const {
    // A stored count of 12 gives 10, a count of 3 gives 3. Stepping through the file needs the raw
    // count, since that many attacks follow the record.
    return naturalAttackCount < MAX_NATURAL_ATTACKS ? naturalAttackCount : MAX_NATURAL_ATTACKS;
}

bool ReadNaturalAttack(ByteReader& reader, sNaturalAttack& attack) {
    sNaturalAttack read;
    read.kind = reader.U8();
    read.recharge = reader.U8();
    // The third of the nine bytes is unused; without the skip, reach and all later fields would be
    // read one byte early.
    reader.Skip(1);
    read.reach = reader.U16();
    read.nextAttack = reader.U8();
    read.damageDieSides = reader.U8();
    read.damageDiceCount = reader.U8();
    read.damageBonus = reader.U8();
    // The reader's failure is sticky, so one test after the last field covers all the reads, and a
    // partly read attack never reaches the caller.
    if (!reader.Ok()) return false;
    attack = read;
    return true;
}

void InstallMonsterTables(std::vector<sMonsterRecord> records, std::vector<std::vector<sNaturalAttack>> attacks,
                          std::vector<std::string> names) {
    // Pads with empty lists or cuts the surplus, so both vectors accept the same indexes: three
    // records with two lists give monster 2 an empty list.
    attacks.resize(records.size());
    tables.records = std::move(records);
    tables.attacks = std::move(attacks);
    tables.names = std::move(names);
    tables.loaded = true;
}

// Assigning a fresh object drops all three vectors and clears the loaded flag together; lookups
// then answer null, empty, 0, -1 or "".
void ReleaseMonsterTables() { tables = MonsterTables(); }

bool AreMonsterTablesLoaded() { return tables.loaded; }

const sMonsterRecord* GetMonsterRecord(int32_t index) {
    // The -1 of a failed FindMonsterIndexById may be passed straight in and yields null.
    if (index < 0 || static_cast<size_t>(index) >= tables.records.size()) return nullptr;
    return &tables.records[static_cast<size_t>(index)];
}

int32_t GetMonsterCount() { return static_cast<int32_t>(tables.records.size()); }

std::span<const sNaturalAttack> GetNaturalAttacks(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= tables.attacks.size()) return {};
    return tables.attacks[static_cast<size_t>(index)];
}

int32_t FindMonsterIndexById(uint32_t monsterId) {
    for (size_t i = 0; i < tables.records.size(); ++i) {
        if (tables.records[i].monsterId == monsterId) return static_cast<int32_t>(i);
    }
    return -1;
}

const char* GetMonsterName(uint32_t line) { return line < tables.names.size() ? tables.names[line].c_str() : ""; }
