/*
 * Computes a player character's rules values from class levels, race, worn items and active
 * effects, and changes its inventory, experience and save record. Scores and rates are worked out
 * anew on each call, so a change of equipment shows at the next one; GetAbilityScore feeds
 * GetAbilityModifier, which feeds armour class, initiative, saves and hit points. classLevel is
 * indexed by class id, while classOrder lists the ids in the order taken and only its first
 * classCount entries count. SwapEquipment changes the worn items and has FollowConstitution carry
 * a changed constitution into the hit points.
 */
#include "rules/CPlayerCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/RulesFormulas.h"
#include "rules/RulesSaveLayout.h"
#include "rules/cBonusTally.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"

namespace layout = rules_save_layout::pc;

namespace {

constexpr int32_t RENDER_TYPE = 2;

// Abilities and effects the character rules read.
constexpr int32_t STRENGTH = 0;
constexpr int32_t DEXTERITY = 1;
constexpr int32_t CONSTITUTION = 2;
constexpr int32_t WISDOM = 4;
constexpr int32_t CHARISMA = 5;
constexpr int32_t EFFECT_FEEBLE = 2;
constexpr int32_t EFFECT_ARMOUR_LOOSENED = 5;
constexpr int32_t EFFECT_DIVINE_POWER = 18;
constexpr int32_t EFFECT_HASTE = 60;

// Classes the rules tell apart: the one that rages, the one trained against
// favoured enemies, the divine caster, the one with divine grace and the
// unarmed fighter.
constexpr int32_t CLASS_RAGE = 1;
constexpr int32_t CLASS_FAVOURED_ENEMIES = 2;
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t CLASS_GRACE = 6;
constexpr int32_t CLASS_UNARMED = UNARMED_FIGHTER_CLASS;
// Skills whose value comes from a class level, not from ranks.
constexpr int32_t SKILL_GRACE_FEATURE = 11;
constexpr int32_t SKILL_UNARMED_FEATURE = 12;

// Feats tested by value.
constexpr uint32_t FEAT_QUICK_REFLEXES = 0x1;
constexpr uint32_t FEAT_FORTITUDE = 0x10;
constexpr uint32_t FEAT_WILL = 0x20;
constexpr uint32_t FEAT_REFLEX = 0x40;
constexpr uint32_t FEAT_FLEET = 0x100;
constexpr uint32_t FEAT_EXTRA_FEATURE = 0x20000;

// Equip-slot bits of the two hands.
constexpr uint16_t SLOT_HANDS = 0x60;

// Texts shown to the player.
constexpr int32_t TEXT_QUICK_REFLEXES = 310;
constexpr int32_t TEXT_SAVE_FEAT_FIRST = 311;
constexpr int32_t TEXT_EXPERIENCE = 284;
constexpr int32_t TEXT_TOO_LARGE = 931;
constexpr int32_t TEXT_WRONG_CLASS = 947;
constexpr int32_t TEXT_ALREADY_ATTACKED = 1005;

// The item any character may swap in any state (a summoned weapon).
constexpr uint16_t ITEM_ID_ALWAYS_SWAPPED = 23;
// Texture codes of the two overlays; 255 names none.
constexpr uint8_t OVERLAY_FIRST = 98;
constexpr uint8_t OVERLAY_SECOND = 99;
constexpr uint8_t NO_TEXTURE_CODE = 255;
// Damage kind that shows no number.
constexpr int32_t DAMAGE_KIND_SILENT = 2;
// Action sub-code that cancels the selected action.
constexpr int32_t ACTION_CANCEL = 8;

// Below these hit points a character is dead rather than dying.
constexpr int32_t DEAD_AT = -10;
// Movement rates of fast races, the berserker's bonus and where it counts.
constexpr int32_t FAST_RACE_MOVEMENT = 60;
constexpr int32_t RAGE_BONUS = 20;
constexpr int32_t RAGE_LEAST_FAST = 50;
constexpr int32_t RAGE_LEAST_SLOW = 30;
constexpr uint32_t EXPERIENCE_PER_LEVEL_STEP = 1000;
constexpr int32_t SIZE_SMALL = 3;

// Whether a 64-bit opponent mask names an opponent: all ones is none.
bool HasOpponent(uint64_t mask) {
    // A mask of 0 counts as an opponent; only ones in both halves stand for none. Without this
    // test the all-ones mask would match the type bits tested in GetSkillValue.
    const auto low = static_cast<uint32_t>(mask);
    const auto high = static_cast<uint32_t>(mask >> 32);
    return (low & high) != 0xFFFFFFFFu;
}

// Whether an item is too large to wield in one hand of the size.
bool IsTooLargeForOneHand(const sItemRecord& record, int32_t size) {
    // A launcher above size 3 needs both hands whatever the character's size: at size 4 a launcher
    // of size 4 is too large for one hand, another item of size 4 is not.
    return record.size > size || (record.kind == ITEM_KIND_LAUNCHER && record.size > 3);
}

// Writes one field of the whole quick bar, so the record holds four arrays one after the other
// rather than one entry per slot. ReadWords takes each array back from its own offset in the
// layout.
void WriteWords(ByteWriter& writer, const std::array<sQuickCommand, CPlayerCharacter::QUICK_SLOTS>& slots,
                uint32_t sQuickCommand::*field) {
    for (const sQuickCommand& slot : slots) writer.U32(slot.*field);
}

void ReadWords(ByteReader& reader, size_t offset, std::array<sQuickCommand, CPlayerCharacter::QUICK_SLOTS>& slots,
               uint32_t sQuickCommand::*field) {
    reader.Seek(offset);
    for (sQuickCommand& slot : slots) slot.*field = reader.U32();
}

// A flag stored as a word of the layout's width: set only by the value 1.
bool ReadFlagWord(ByteReader& reader, size_t offset, size_t width) {
    reader.Seek(offset);
    return (width == 4 ? reader.U32() : reader.U16()) == 1;
}

}  // namespace

CPlayerCharacter::CPlayerCharacter() {
    classOrder.fill(NO_CLASS);
    playerControlled = 1;
    targetId = -1;
}

CPlayerCharacter::~CPlayerCharacter() { HideInfoBubble(); }

// The file gets three parts in order: the type word, the base actor's record and the character's
// own record. LoadFile starts with the second, so the type word has to be read before it is
// called. A failed write returns false and leaves the earlier parts in the file.
bool CPlayerCharacter::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    ByteWriter type;
    type.U32(RENDER_TYPE);
    if (file->Write(type.Data().data(), type.Size(), 1) < 1) {
        DebugLog("CPlayerCharacter::SaveFile : Unable to write out rendType to file.");
        return false;
    }
    if (!CBrelActor::SaveFile(file)) return false;

    const size_t spells = std::min<size_t>(knownSpellCount, MAX_KNOWN_SPELLS);
    ByteWriter record;
    record.Bytes(markerBytes.data(), layout::MARKER_BYTE_COUNT);
    record.U8(race);
    record.U8(creationChoice);
    record.U8(alignment);
    record.U8(classCount);
    record.U8(lobbyFlag);
    record.I8(static_cast<int8_t>(ownerSlot));
    record.Bytes(classOrder.data(), layout::CLASS_SLOTS);
    record.Bytes(classLevel.data(), layout::CLASS_SLOTS);
    record.Bytes(featureUsesSpent.data(), layout::FEATURE_SLOTS);
    record.Bytes(abilityScore.data(), abilityScore.size());
    record.Bytes(skillRank.data(), layout::SKILLS);
    // Fills the gap up to the feat bits with zeros. The fields above must end at or before that
    // offset, because the unsigned subtraction would wrap to a huge count; a field added above has
    // to come out of this gap.
    record.Zeros(layout::LAYOUT_35.featBits - record.Size());
    record.U32(featBits);
    record.U32(classAbilityBits);
    record.U32(gold);
    record.U32(experience);
    for (size_t n = 0; n < layout::KNOWN_SPELL_SLOTS; ++n) record.U16(n < spells ? knownSpells[n] : 0);
    record.U16(static_cast<uint16_t>(spells));
    record.U32(textureVariant);
    WriteWords(record, quickSlot, &sQuickCommand::code);
    WriteWords(record, quickSlot, &sQuickCommand::parameter);
    WriteWords(record, quickSlot, &sQuickCommand::argument);
    WriteWords(record, quickSlot, &sQuickCommand::flags);
    record.U16(fromNonPlayer != 0 ? 1 : 0);
    record.U16(rosterBacked != 0 ? 1 : 0);
    record.U16(unspentSkillPoints);
    record.U16(0);
    record.U32(keptWord);
    if (file->Write(record.Data().data(), record.Size(), 1) < 1) {
        DebugLog("CPlayerCharacter::SaveFile : Unable to write out PCSaveData to file.");
        return false;
    }
    return true;
}

// Reads the base record, then a character record whose size and offsets depend on the save
// version, -1 meaning the current one. The base part has already been taken when the character
// part is refused, so after a false return the object may be half loaded.
bool CPlayerCharacter::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    if (file == nullptr) return false;
    if (saveVersion == -1) saveVersion = rules_save_layout::CURRENT_VERSION;
    if (!CBrelActor::LoadFile(file, owner, saveVersion)) return false;
    ringStyle = 0;

    // Offsets equal to layout::NONE mark fields that a version does not have; those members keep
    // the value they had, except ownerSlot, which is set to -1 first. The buffer has the size of
    // LAYOUT_35, so a layout's size must not exceed it.
    const layout::Layout& form = layout::LayoutForVersion(saveVersion);
    uint8_t bytes[layout::LAYOUT_35.size] = {};
    if (ReadGameFile(bytes, form.size, 1, file) < 1) {
        DebugLog("CPlayerCharacter::LoadFile: Can't read PCSaveData record.\n");
        return false;
    }
    ByteReader reader(bytes, form.size);

    // Counts and table indexes are checked before anything is taken: the
    // rules index their tables with them.
    reader.Seek(layout::RACE);
    const uint8_t savedRace = reader.U8();
    reader.Seek(layout::CLASS_COUNT);
    const uint8_t savedClassCount = reader.U8();
    std::array<uint8_t, CLASS_SLOTS> savedOrder{};
    reader.Seek(form.classOrder);
    reader.Bytes(savedOrder.data(), layout::CLASS_SLOTS);
    reader.Seek(form.knownSpellCount);
    const uint16_t savedSpellCount = reader.U16();
    const bool badClass = std::any_of(savedOrder.begin(), savedOrder.end(),
                                      [](uint8_t id) { return id >= CLASS_COUNT && id != NO_CLASS; });
    // NO_CLASS passes as an empty class slot. The spell count bounds a loop below that writes into
    // knownSpells without another test, so this test is what keeps it inside the array.
    if (savedRace >= RACE_COUNT || savedClassCount > CLASS_SLOTS || badClass || savedSpellCount > MAX_KNOWN_SPELLS) {
        DebugLog(
            "CPlayerCharacter::LoadFile: (ERROR) : PCSaveData record out of range (race %u, %u classes, %u "
            "spells).\n",
            static_cast<unsigned>(savedRace), static_cast<unsigned>(savedClassCount),
            static_cast<unsigned>(savedSpellCount));
        return false;
    }

    reader.Seek(layout::MARKER_BYTES);
    reader.Bytes(markerBytes.data(), layout::MARKER_BYTE_COUNT);
    race = savedRace;
    reader.Seek(layout::CREATION_CHOICE);
    creationChoice = reader.U8();
    alignment = reader.U8();
    classCount = savedClassCount;
    if (form.lobbyFlag != layout::NONE) {
        reader.Seek(form.lobbyFlag);
        lobbyFlag = reader.U8();
    }
    ownerSlot = -1;
    if (form.ownerSlot != layout::NONE) {
        reader.Seek(form.ownerSlot);
        ownerSlot = reader.I8();
        const cMessageManager* queue = GetMessageManager();
        const cMessageForwarder* session = queue != nullptr ? queue->GetForwarder() : nullptr;
        if (ownerSlot != -1 && session != nullptr && ownerSlot != session->GetLocalPlayerId()) visible = 0;
    }
    classOrder = savedOrder;
    reader.Seek(form.classLevel);
    reader.Bytes(classLevel.data(), layout::CLASS_SLOTS);
    reader.Seek(form.featureUsesSpent);
    reader.Bytes(featureUsesSpent.data(), layout::FEATURE_SLOTS);
    reader.Seek(form.abilityScore);
    reader.Bytes(abilityScore.data(), abilityScore.size());
    reader.Seek(form.skillRank);
    reader.Bytes(skillRank.data(), layout::SKILLS);
    reader.Seek(form.featBits);
    SetFlags(reader.U32());
    // This read and the next two continue where the feat bits ended, so the four words must lie
    // next to each other in every layout. The ability bits are added to those already set instead
    // of replacing them.
    classAbilityBits |= reader.U32();
    gold = reader.U32();
    experience = reader.U32();
    UpdateWeaponStance();
    reader.Seek(form.knownSpells);
    for (uint16_t n = 0; n < savedSpellCount; ++n) knownSpells[n] = reader.U16();
    knownSpellCount = savedSpellCount;
    reader.Seek(form.textureVariant);
    textureVariant = reader.U32();
    ReadWords(reader, form.quickCodes, quickSlot, &sQuickCommand::code);
    ReadWords(reader, form.quickParameters, quickSlot, &sQuickCommand::parameter);
    ReadWords(reader, form.quickArguments, quickSlot, &sQuickCommand::argument);
    ReadWords(reader, form.quickFlags, quickSlot, &sQuickCommand::flags);
    fromNonPlayer = ReadFlagWord(reader, form.fromNonPlayer, form.fromNonPlayerWidth) ? 1 : 0;
    if (form.rosterBacked != layout::NONE) {
        rosterBacked = ReadFlagWord(reader, form.rosterBacked, form.fromNonPlayerWidth) ? 1 : 0;
    }
    if (form.unspentSkillPoints != layout::NONE) {
        reader.Seek(form.unspentSkillPoints);
        unspentSkillPoints = reader.U16();
    }
    if (form.keptWord != layout::NONE) {
        reader.Seek(form.keptWord);
        keptWord = reader.U32();
    }
    return true;
}

// A spell already known or a full list is ignored without a sign to the caller; HasUniqueId tells
// afterwards whether the spell is in the list.
void CPlayerCharacter::AddUniqueId(int32_t spell) {
    if (HasUniqueId(spell) || knownSpellCount >= MAX_KNOWN_SPELLS) return;
    knownSpells[knownSpellCount++] = static_cast<uint16_t>(spell);
}

bool CPlayerCharacter::HasUniqueId(int32_t spell) const {
    for (uint16_t n = 0; n < knownSpellCount && n < MAX_KNOWN_SPELLS; ++n) {
        if (knownSpells[n] == spell) return true;
    }
    return false;
}

void CPlayerCharacter::RegisterCriticalPathItems() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMaster == nullptr || state->networkGame != 0) return;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && record->criticalPath != 0) state->gameMaster->AddCriticalPathItem(record->itemId);
    }
}

// The base score loses damage and drain and gains the ability's bonus: 16 with 3 damage and a
// bonus of 4 gives 17. A positive setting of 19 would then be returned in place of the 17. Without
// withModifiers the stored score comes back as it is, and an unknown ability gives 0.
int32_t CPlayerCharacter::GetAbilityScore(int32_t ability, bool withModifiers) const {
    if (ability < 0 || ability >= ABILITY_COUNT) return 0;
    int32_t score = abilityScore[static_cast<size_t>(ability)];
    if (!withModifiers) return score;
    score = score - (abilityDamage[static_cast<size_t>(ability)] + abilityDrain[static_cast<size_t>(ability)]) +
            GetBonus(ability);
    // The setting bonuses must follow one another in ability order, because the ability is added
    // to the first one's number.
    const int32_t setting = GetBonus(BONUS_SET_STRENGTH + ability);
    if (setting > 0) {
        // Giant strength keeps a score above 18 that a setting would lower.
        if (ability == STRENGTH && HasGameEffect(EFFECT_DIVINE_POWER) && score > 18) return score;
        return setting;
    }
    if (score < 0) score = 0;
    if (score < 1 && HasGameEffect(EFFECT_FEEBLE)) score = 1;
    return score;
}

// For abilities other than dexterity the score alone decides. Dexterity is held down by the worn
// body armour and by the load, the lower limit winning: modifier 5, armour limit 3 and load limit
// 4 give 3. A modifier below both limits passes unchanged.
int32_t CPlayerCharacter::GetAbilityModifier(int32_t ability) const {
    const int32_t modifier = AbilityModifier(GetAbilityScore(ability));
    if (ability != DEXTERITY) return static_cast<int8_t>(modifier);
    int32_t cap = 100;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (!entry->equipped || entry->slotMask != ITEM_SLOT_BODY || record == nullptr ||
            record->kind != ITEM_KIND_ARMOR) {
            continue;
        }
        cap = record->maxDexterityBonus;
        break;
    }
    if (const sLoadRecord* load = GetLoadRecord(GetEncumbrance())) cap = std::min(cap, load->highestDexterityModifier);
    return static_cast<int8_t>(std::min(modifier, cap));
}

bool CPlayerCharacter::HasClass(int32_t classId) const {
    return classId >= 0 && classId < CLASS_SLOTS && classLevel[static_cast<size_t>(classId)] != 0;
}

// A negative level bonus is used up by the classes in the order taken. With -3 and classes of
// level 2 and 5, the first drops to 0 and the remaining -1 leaves the second at 4, which agrees
// with GetCharacterLevel's 7 - 3.
int32_t CPlayerCharacter::GetClassLevelAdjusted(int32_t classId, bool applyBonuses) const {
    if (classId < 0 || classId >= CLASS_SLOTS) return 0;
    int32_t level = classLevel[static_cast<size_t>(classId)];
    int32_t bonus = GetBonus(BONUS_LEVEL);
    if (bonus < 0) {
        for (int32_t n = 0; n < classCount && n < CLASS_SLOTS && bonus < 0; ++n) {
            const uint8_t taken = classOrder[static_cast<size_t>(n)];
            if (taken == classId || taken >= CLASS_SLOTS) break;
            bonus += classLevel[taken];
            if (bonus > 0) bonus = 0;
        }
    }
    // A positive bonus counts for the first class only, so the class levels still add up to the
    // character level.
    if (bonus > 0 && (classCount == 0 || classOrder[0] != classId)) bonus = 0;
    if (applyBonuses) level += bonus;
    return std::max(level, 0);
}

int32_t CPlayerCharacter::GetCharacterLevel() const {
    int32_t level = GetBonus(BONUS_LEVEL);
    for (int32_t n = 0; n < classCount && n < CLASS_SLOTS; ++n) {
        const uint8_t taken = classOrder[static_cast<size_t>(n)];
        if (taken < CLASS_SLOTS) level += classLevel[taken];
    }
    return std::max(level, 0);
}

int32_t CPlayerCharacter::GetSizeCategory() const {
    const sRaceRecord* row = GetRaceRecord(race);
    return row != nullptr ? row->size : 0;
}

namespace {

// Whether the character fights unarmed: nothing in its hands, no armour
// and no shield worn.
bool FightsUnarmed(const sInventory* inventory) {
    for (const sInventory* entry = inventory; entry != nullptr; entry = entry->next.get()) {
        if (!entry->equipped) continue;
        if ((entry->slotMask & SLOT_HANDS) != 0) return false;
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && (record->kind == ITEM_KIND_ARMOR || record->kind == ITEM_KIND_SHIELD)) return false;
    }
    return true;
}

}  // namespace

// Rounds the attack bonus up to steps of 5, or of 3 for the unarmed fighter: 11 gives 3 attacks,
// and unarmed 9 gives 3 too. The result is at least 1 before haste adds one more. The divisors
// must agree with those in GetAttackBonus, which spaces the attacks by them.
int32_t CPlayerCharacter::GetNaturalAttackCount() const {
    const int32_t divisor = HasClass(CLASS_UNARMED) && FightsUnarmed(inventory.get()) ? 3 : 5;
    const int32_t bonus = GetAttackBonus(0, false, false);
    int32_t count = bonus / divisor + (bonus % divisor > 0 ? 1 : 0);
    count = std::max(count, 1);
    if (HasGameEffect(EFFECT_HASTE)) ++count;
    return static_cast<int8_t>(count);
}

int32_t CPlayerCharacter::GetAttackBonus(int32_t index, bool, bool withBonus) const {
    int32_t total = 0;
    int32_t divisor = 5;
    const bool unarmed = FightsUnarmed(inventory.get());
    for (int32_t n = 0; n < classCount && n < CLASS_SLOTS; ++n) {
        const uint8_t taken = classOrder[static_cast<size_t>(n)];
        const sClassRecord* row = GetClassRecord(taken);
        if (row == nullptr) continue;
        const sAttackRecord& attacks = GetAttackRecord(GetClassLevel(taken));
        if (taken == CLASS_DIVINE && HasGameEffect(EFFECT_DIVINE_POWER)) {
            total += attacks.bonus[ATTACK_GOOD][0];
        } else if (taken == CLASS_UNARMED && unarmed) {
            // Assigns instead of adding: the unarmed column replaces what earlier classes gave,
            // and the break keeps later classes out.
            total = attacks.bonus[ATTACK_UNARMED][0];
            divisor = 3;
            break;
        } else {
            total += attacks.bonus[row->attackColumn][0];
        }
    }
    if (HasGameEffect(EFFECT_HASTE)) {
        // The extra attack from haste has an index past the normal ones and is made at the full
        // bonus. With a total of 11 there are three normal attacks at 11, 6 and 1; index 3 becomes
        // 0 and gets 11 again rather than -4.
        const int32_t perRound = std::max(total / divisor + (total % divisor > 0 ? 1 : 0), 1);
        if (index >= perRound) index = 0;
    }
    total -= index * divisor;
    if (withBonus) {
        if (race == 1 && (opponentTypeMask & 0xC) != 0) total += 1;
        total += GetBonus(BONUS_ATTACK);
    }
    return static_cast<int16_t>(total);
}

// Starts at 10 plus the size modifier and adds the parts asked for, with the first equipped item
// of each kind counting. touch drops armour and shield but not dexterity. The unnamed flags have
// no effect here.
int32_t CPlayerCharacter::GetArmorClass(bool armour, bool shield, bool dexterity, bool, bool, bool touch,
                                        bool withoutBonuses, bool) const {
    int32_t armourClass = 10 + GetSizeModifier(GetSizeCategory());
    const sItemRecord* armourRow = nullptr;
    const sItemRecord* shieldRow = nullptr;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (!entry->equipped || record == nullptr) continue;
        if (record->kind == ITEM_KIND_ARMOR && armourRow == nullptr) armourRow = record;
        if (record->kind == ITEM_KIND_SHIELD && shieldRow == nullptr) shieldRow = record;
    }
    int32_t armourBonus = 0;
    int32_t shieldBonus = 0;
    if (armourRow != nullptr && armour && !touch) armourBonus = armourRow->armorBonus;
    if (shieldRow != nullptr && shield && !touch) shieldBonus = shieldRow->armorBonus;
    armourClass += armourBonus + shieldBonus;
    if (dexterity) armourClass += GetAbilityModifier(DEXTERITY);
    if (!withoutBonuses) armourClass += GetBonus(BONUS_ARMOR_CLASS);
    // Takes back at most 4 and no more than was counted above: a bonus of 7 loses 4, a bonus of 3
    // loses 3, and with touch nothing is lost.
    if (armour && HasGameEffect(EFFECT_ARMOUR_LOOSENED)) armourClass -= std::min(armourBonus + shieldBonus, 4);
    // Tests what is worn, not the flags: a caller that leaves armour out of the sum does not gain
    // this bonus for an armoured character. A negative sum, from low wisdom, is ignored.
    if (HasClass(CLASS_UNARMED) && armourRow == nullptr && shieldRow == nullptr) {
        const int32_t unarmed =
            GetUnarmedDamageRecord(GetClassLevel(CLASS_UNARMED)).armourClassBonus + GetAbilityModifier(WISDOM);
        if (unarmed > 0) armourClass += unarmed;
    }
    return static_cast<int16_t>(armourClass);
}

// Two ways lead to the rate: with body armour the race's rate is changed by armour or load,
// without it the unarmed fighter's table may replace the race's rate. Changes from other worn
// items, the fleet feat, the floor of 0 and the halving when blinded then follow in that order.
int32_t CPlayerCharacter::GetMovementRate() const {
    const sRaceRecord* raceRow = GetRaceRecord(race);
    int32_t rate = raceRow != nullptr ? raceRow->movement : 0;
    const bool fastRace = rate >= FAST_RACE_MOVEMENT;
    const sLoadRecord* load = GetLoadRecord(GetEncumbrance());
    const sItemRecord* armourRow = nullptr;
    bool shieldWorn = false;
    int32_t changes = 0;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (!entry->equipped || record == nullptr) continue;
        if (record->kind == ITEM_KIND_ARMOR && entry->slotMask == ITEM_SLOT_BODY) {
            armourRow = record;
        } else {
            changes += fastRace ? record->speedAdjustFast : record->speedAdjustSlow;
        }
        if (record->kind == ITEM_KIND_SHIELD) shieldWorn = true;
    }
    if (armourRow != nullptr) {
        const int32_t armourChange = fastRace ? armourRow->speedAdjustFast : armourRow->speedAdjustSlow;
        const int32_t loadChange = load == nullptr ? 0 : fastRace ? load->movementChangeFast : load->movementChangeSlow;
        // Takes the larger reduction alone, not the sum: -20 for armour and -10 for load give -20.
        rate += std::min(armourChange, loadChange);
        // In armour the bonus of 20 needs a rate above the limit: a fast race reduced from 60 to
        // 50 gets nothing, since 50 is not above 50.
        if (HasClass(CLASS_RAGE) && rate > (fastRace ? RAGE_LEAST_FAST : RAGE_LEAST_SLOW)) {
            rate += RAGE_BONUS;
        }
    } else {
        const bool small = GetSizeCategory() == SIZE_SMALL;
        if (HasClass(CLASS_UNARMED) && !shieldWorn) {
            const sUnarmedDamageRecord& unarmed = GetUnarmedDamageRecord(GetClassLevel(CLASS_UNARMED));
            rate = small ? unarmed.movementSize3 : unarmed.movementSize4;
        }
        if (load != nullptr) rate += small ? load->movementChangeSlow : load->movementChangeFast;
        if (HasClass(CLASS_RAGE)) rate += RAGE_BONUS;
    }
    rate += 2 * changes;
    // The fraction is cut off: 50 becomes 62, and 31 after the halving for blindness.
    if (HasFeat(FEAT_FLEET)) rate = static_cast<int32_t>(static_cast<float>(rate) * 1.25f);
    rate = std::max(rate, 0);
    if (HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) rate /= 2;
    return static_cast<int16_t>(rate);
}

int32_t CPlayerCharacter::GetEncumbrance() const {
    const int32_t weight = GetCarriedWeight();
    // Compares the weight with whole thirds of the capacity. For size 4 and a capacity of 100 a
    // third is 33: up to 33 gives 0, up to 66 gives 1, up to 99 gives 2 and 100 already gives 3,
    // because the remainder is dropped.
    int32_t third = GetCarryingCapacity() / 3;
    if (GetSizeCategory() < 4) third = 3 * third / 4;
    if (weight <= third) return 0;
    if (weight > 3 * third) return 3;
    return weight > 2 * third ? 2 : 1;
}

int32_t CPlayerCharacter::GetInitiative() const {
    int32_t initiative = GetBonus(BONUS_INITIATIVE) + GetAbilityModifier(DEXTERITY);
    // With this feat the getter has a visible effect: each call posts a text, unless the character
    // is at -10 or below or this side lacks authority. Calling it repeatedly repeats the text.
    if (HasFeat(FEAT_QUICK_REFLEXES)) {
        initiative += 4;
        if (authority != 0 && GetHitPoints() > DEAD_AT) ShowText(TEXT_QUICK_REFLEXES, true);
    }
    return static_cast<int16_t>(initiative);
}

int32_t CPlayerCharacter::GetSkillValue(int32_t skill) const {
    if (skill < 0 || skill >= SKILLS) return 0;
    // These two skills answer early, so race, bonuses and blindness do not change them: the class
    // gives a flat 1, and without it the stored rank counts.
    if (skill == SKILL_GRACE_FEATURE) return HasClass(CLASS_GRACE) ? 1 : skillRank[SKILL_GRACE_FEATURE];
    if (skill == SKILL_UNARMED_FEATURE) {
        return GetClassLevel(CLASS_UNARMED) > 6 ? 1 : skillRank[SKILL_UNARMED_FEATURE];
    }
    int32_t value = skillRank[static_cast<size_t>(skill)];
    const bool searchSkill = skill == 2 || skill == 3;
    if (race == 2 && (searchSkill || skill == 7)) value += 2;
    if (race == 5 && (searchSkill || skill == 7)) value += 1;
    if (race == 4 && (skill == 1 || skill == 2)) value += 2;
    if (race == 4 && skill == 0) value += 4;
    const int32_t favoured = GetClassLevel(CLASS_FAVOURED_ENEMIES);
    // The class level sets the size of the bonus, and only the first matching type counts. At
    // level 10 the first type gives 10 / 5 + 1 = 3 and the second 10 / 5 = 2; types further down
    // need higher levels and give less.
    if (searchSkill && favoured > 0 && HasOpponent(opponentTypeMask)) {
        const auto mask = static_cast<uint32_t>(opponentTypeMask);
        constexpr uint32_t FAVOURED_THIRD = 0x2000u | 0x10000000u | 0x20000000u;
        if ((mask & 0x1000u) != 0) {
            value += favoured / 5 + 1;
        } else if (favoured > 4 && (mask & 0x800000u) != 0) {
            value += favoured / 5;
        } else if (favoured > 9 && (mask & FAVOURED_THIRD) == FAVOURED_THIRD) {
            value += favoured / 5 - 1;
        } else if (favoured > 14 && (mask & 0x80u) != 0) {
            value += favoured / 5 - 2;
        }
    }
    value += GetBonus(BONUS_SKILLS);
    const sSkillRecord* row = GetSkillRecord(skill);
    if (row != nullptr && row->keyAbility == DEXTERITY && HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) value -= 4;
    return static_cast<int8_t>(value);
}

// kind is 0 for fortitude, 1 for reflex and 2 for will; the two tables, the text number and the
// bonus number below rely on that order. The masks matter only for race and class extras, so zero
// masks leave the conditional ones out.
int32_t CPlayerCharacter::GetSavingThrow(int32_t kind, uint32_t maskLow, uint32_t maskHigh) const {
    if (kind < 0 || kind > 2) return 0;
    int32_t save = 0;
    for (int32_t n = 0; n < classCount && n < CLASS_SLOTS; ++n) {
        const uint8_t taken = classOrder[static_cast<size_t>(n)];
        const sClassRecord* row = GetClassRecord(taken);
        if (row == nullptr) continue;
        const sExperienceRecord& level = GetExperienceRecord(GetClassLevel(taken));
        // saveKind is read in two ways. Under SAVE_RULE_ONLY it names the one good save, otherwise
        // the one poor save. With saveKind 1, kinds 0 and 2 are poor in the first case and good in
        // the second.
        const bool good = row->saveRule == SAVE_RULE_ONLY ? kind == row->saveKind : kind != row->saveKind;
        save += good ? level.goodSave : level.poorSave;
    }
    static constexpr int32_t SAVE_ABILITY[3] = {CONSTITUTION, DEXTERITY, WISDOM};
    static constexpr uint32_t SAVE_FEAT[3] = {FEAT_FORTITUDE, FEAT_REFLEX, FEAT_WILL};
    save += GetAbilityModifier(SAVE_ABILITY[kind]);
    if (HasFeat(SAVE_FEAT[kind])) {
        save += 2;
        const sGameState* state = GetGameState();
        const bool frontEnd = state != nullptr && state->gameMode == GAME_MODE_FRONT_END;
        // The feat's text is 311, 312 or 313 by kind, posted on each call outside the front end,
        // so this getter too has a visible effect.
        if (!frontEnd && authority != 0) ShowText(TEXT_SAVE_FEAT_FIRST + kind, true);
    }
    if (race == 1 && (maskLow & 0x80008000u) != 0) save += 2;
    if ((race == 2 || race == 5) && (maskHigh & 0x40u) != 0) save += 2;
    if (race == 4) save += (maskHigh & 0x10u) != 0 ? 3 : 1;
    const int32_t grace = GetAbilityModifier(CHARISMA);
    if (HasClass(CLASS_GRACE) && grace > 0) {
        DebugLog("Divine Grace used.\n");
        save += grace;
    }
    if (GetClassLevel(CLASS_UNARMED) > 2 && (maskHigh & 0x40u) != 0) save += 2;
    save += GetBonus(BONUS_FORTITUDE + kind);
    return static_cast<int8_t>(save);
}

int32_t CPlayerCharacter::GetSpellResistance() const {
    int32_t resistance = GetBonus(BONUS_SPELL_RESISTANCE);
    const int32_t unarmed = GetClassLevel(CLASS_UNARMED);
    // From level 13 on the class gives its level plus 10, thus 23 at level 13.
    if (unarmed > 12) resistance += unarmed + 10;
    return std::max(resistance, 0);
}

uint64_t CPlayerCharacter::GetTypeMask() const {
    constexpr uint64_t HUMANOID = 0x2000;
    // The upper half carries one alignment group: values 0 to 2 set bit 33, 3 to 5 bit 34 and 6
    // upward bit 35. The lower half carries only the fixed type bit.
    uint64_t high = 4;
    if (alignment <= 2) high = 2;
    if (alignment >= 6) high = 8;
    return (high << 32) | HUMANOID;
}

int32_t CPlayerCharacter::GetClassFeatureUsed(int32_t feature) const {
    return feature >= 0 && feature < FEATURE_SLOTS ? featureUsesSpent[static_cast<size_t>(feature)] : 0;
}

// Gives the total number of uses, not what is left; the spent count is kept apart in
// featureUsesSpent. Feature 1 at class level 8 gives 8 / 4 + 1 = 3. An unknown feature or a
// missing class gives 0.
int32_t CPlayerCharacter::GetClassFeatureUses(int32_t feature) const {
    const int32_t charisma = GetAbilityModifier(CHARISMA);
    int32_t uses = 0;
    switch (feature) {
        case 1:
            if (HasClass(CLASS_RAGE)) uses = GetClassLevel(CLASS_RAGE) / 4 + 1;
            break;
        case 4:
            if (HasClass(CLASS_DIVINE) || GetClassLevel(CLASS_GRACE) >= 3) {
                // Low charisma can make this negative, such as -4 + 3 = -1; the max at the end
                // turns it into 0.
                uses = charisma + (HasFeat(FEAT_EXTRA_FEATURE) ? 7 : 3);
            }
            break;
        case 5:
            if (GetClassLevel(CLASS_GRACE) >= 2) uses = 1;
            break;
        case 6:
            if (HasClass(CLASS_GRACE) && charisma >= 1) uses = GetClassLevel(CLASS_GRACE) * charisma;
            break;
        case 7:
            if (HasClass(CLASS_UNARMED)) uses = GetClassLevel(CLASS_UNARMED);
            break;
        case 8:
            if (GetClassLevel(CLASS_UNARMED) >= 7) uses = 2 * GetClassLevel(CLASS_UNARMED);
            break;
        case 9:
            if (GetClassLevel(CLASS_UNARMED) >= 15) uses = 1;
            break;
        default:
            break;
    }
    return std::max(uses, 0);
}

int32_t CPlayerCharacter::GetCarryingCapacity() const {
    const int32_t strength = GetAbilityScore(STRENGTH);
    int32_t capacity = 0;
    // The table is read directly up to 29. Strength 34 takes the entry for 24 times 4 to the power
    // 3 - 2, so 4 times; strength 42 takes the entry for 22 times 16.
    if (strength <= 29) {
        capacity = GetCarryingCapacityEntry(strength);
    } else {
        // Every ten points above 29 carry four times as much. The product is
        // held to the 16 bits the rules store it in instead of wrapping.
        const auto factor = static_cast<int64_t>(std::pow(4.0, strength / 10 - 2));
        capacity =
            static_cast<int32_t>(std::min<int64_t>(factor * GetCarryingCapacityEntry(20 + strength % 10), UINT16_MAX));
    }
    if (GetSizeCategory() == SIZE_SMALL) capacity = static_cast<int32_t>(static_cast<float>(capacity) * 0.75f);
    return capacity;
}

int32_t CPlayerCharacter::GetCarriedWeight() const {
    int32_t weight = 0;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (const sItemRecord* record = GetEntryRecord(entry)) weight += record->weight;
    }
    return std::max(weight, 0);
}

bool CPlayerCharacter::AddToInventory(CEquipment* item) {
    if (!AddToInventoryPages(item)) return false;
    item->alpha = alpha;
    return true;
}

// Gives the slots the item could go to. 0 covers three cases alike: not carried, already equipped,
// or without a record; only the first is logged.
int32_t CPlayerCharacter::LocateEquipment(int32_t itemId) const {
    const sInventory* entry = FindItem(itemId);
    if (entry == nullptr) {
        DebugLog("Warning: could not locate equipment.\n");
        return 0;
    }
    const sItemRecord* record = GetEntryRecord(entry);
    return entry->equipped || record == nullptr ? 0 : record->slotMask;
}

void CPlayerCharacter::SetMaxHitPoints(int32_t value) {
    CBrelActor::SetMaxHitPoints(value);
    RefreshPartyPanel();
}

void CPlayerCharacter::SetHitPoints(int32_t value) {
    CBrelActor::SetHitPoints(value);
    RefreshPartyPanel();
}

void CPlayerCharacter::RefreshPartyPanel() const { GetWindowService().RefreshPartyPanel(); }

void CPlayerCharacter::ShowText(int32_t text, bool network) const {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    const auto self = static_cast<int32_t>(id);
    queue->PostMessage(ADDRESS_THING, self, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, text, self, 0, 0, 0, 0, 0, network,
                       0, 0, 0, 0, 0);
}

void CPlayerCharacter::AddExperience(int32_t amount) {
    // rows is the table row of the next level; at the end of the table no experience is added at
    // all.
    const int32_t rows = LevelForExperience(experience) + 1;
    if (rows >= LEVEL_TABLE_ROWS) return;
    const uint32_t before = experience;
    // The sum is formed in 64 bits, since unsigned 32-bit arithmetic would wrap for a loss larger
    // than the experience held. The line after the clamp holds the result at 0 or above.
    if (static_cast<int64_t>(experience) + amount >= MAX_EXPERIENCE)
        amount = static_cast<int32_t>(MAX_EXPERIENCE - experience);
    experience = static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(experience) + amount, 0));
    const uint32_t nextLevel = GetExperienceRecord(rows).experience;
    if (experience >= nextLevel) {
        // One award can raise the character by one level only. With thresholds of 3000 and 6000
        // ahead, 2500 plus 5000 is held at 5999.
        if (rows + 1 < LEVEL_TABLE_ROWS && experience >= GetExperienceRecord(rows + 1).experience) {
            experience = GetExperienceRecord(rows + 1).experience - 1;
        }
        cWindowService& windows = GetWindowService();
        // A level-up still waiting or open blocks the next one: the experience stops one point
        // short of the threshold, and the text is not shown.
        if (canLevelUp != 0 || windows.IsLevelUpOpenFor(*this)) {
            experience = nextLevel - 1;
            return;
        }
        const sGameState* state = GetGameState();
        const bool inPlay =
            state != nullptr && state->combatState == COMBAT_STATE_NONE && state->gameMode == GAME_MODE_PLAY;
        // Outside normal play, or when the window service declines, the level-up is only
        // remembered in canLevelUp.
        if (!inPlay || !windows.OfferLevelUp(*this)) canLevelUp = 1;
    }
    if (experience != before) ShowText(TEXT_EXPERIENCE, false);
}

void CPlayerCharacter::CheckLevelUp() {
    int64_t level = 0;
    for (int32_t n = 0; n < classCount && n < CLASS_SLOTS; ++n)
        level += GetClassLevel(classOrder[static_cast<size_t>(n)]);
    // The threshold for level n is 1000 * n * (n + 1) / 2, thus 1000, 3000 and 6000 for levels 1,
    // 2 and 3. The flag is set here but never cleared.
    if (experience > EXPERIENCE_PER_LEVEL_STEP * level * (level + 1) / 2) canLevelUp = 1;
}

namespace {

// Raises the ranks of a run of skills of a class's skill row in passes from
// the one with the lowest rank, one rank per skill and pass, while the
// points last, a pass raised something and the rank stays below the cap.
void RaiseSkills(std::array<uint8_t, CPlayerCharacter::SKILLS>& ranks, int32_t classId, int32_t first, int32_t count,
                 int32_t cap, int32_t cost, int32_t& points) {
    // Also keeps count from being 0 in the modulo below.
    if (count <= 0) return;
    int32_t start = 0;
    int32_t lowest = 99;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t skill = GetClassSkill(classId, first + n);
        if (skill >= 0 && ranks[static_cast<size_t>(skill)] < lowest) {
            lowest = ranks[static_cast<size_t>(skill)];
            start = n;
        }
    }
    // Going round from the lowest rank evens the ranks out. Ranks 3, 1, 2 with cap 4, cost 1 and 4
    // points: the first pass starts at the second skill and gives 4, 2, 3 with 1 point left, the
    // next gives 4, 3, 3. raised ends the loop once a pass finds nothing below the cap; leftover
    // points would otherwise keep it running.
    bool raised = true;
    while (raised && points >= cost) {
        raised = false;
        for (int32_t step = 0; step < count && points >= cost; ++step) {
            const int32_t skill = GetClassSkill(classId, first + (start + step) % count);
            if (skill < 0 || ranks[static_cast<size_t>(skill)] >= cap) continue;
            ++ranks[static_cast<size_t>(skill)];
            points -= cost;
            raised = true;
        }
    }
}

}  // namespace

// Spends new and earlier unspent points, first on class skills, then on cross-class ones together
// with whatever the first run left. The ranks change in place, and what remains replaces
// unspentSkillPoints.
void CPlayerCharacter::DistributeSkillPoints(int32_t classId, int32_t points) {
    const sClassRecord* row = GetClassRecord(classId);
    if (row == nullptr) return;
    points += unspentSkillPoints;
    int32_t crossPoints = 0;
    if (row->crossClassSkillCount != 0) {
        crossPoints = points / 4;
        // Made even because a cross-class rank costs two points. Of 22 points, 22 / 4 = 5 becomes
        // 4 for cross-class skills and 18 stay for class skills.
        if (crossPoints % 2 != 0) --crossPoints;
        points -= crossPoints;
    }
    const int32_t cap = GetExperienceRecord(GetCharacterLevel()).highestClassSkillRank;
    RaiseSkills(skillRank, classId, 0, row->classSkillCount, cap, 1, points);
    crossPoints += points;
    // A cross-class rank costs two points; an odd point left over is kept.
    RaiseSkills(skillRank, classId, row->classSkillCount, row->crossClassSkillCount, cap / 2, 2, crossPoints);
    unspentSkillPoints = static_cast<uint16_t>(std::max(crossPoints, 0));
}

void CPlayerCharacter::SetFigureTexture(int32_t variant) {
    if (figure) figure->SetTextureVariant(0, variant);
}

// Only clears the worn state and hides the item's thing; putting the entry into the inventory
// pages is left to the caller.
void CPlayerCharacter::MarkUnequipped(sInventory& entry) {
    entry.equipped = 0;
    entry.slotMask = 0;
    if (entry.item != nullptr) entry.item->visible = 0;
}

// Puts an item into the given slots, or takes it off when slots is 0. The attack, class and state
// tests come before a pending action is cancelled and the swap is announced; the other worn items
// are examined before one of them has to make room. forced skips the state test and, when putting
// an item on, the constitution update. An item that is not carried gives false.
bool CPlayerCharacter::SwapEquipment(int32_t itemId, uint16_t slots, bool forced, bool broadcast) {
    sInventory* entry = FindItem(itemId);
    const sItemRecord* row = entry != nullptr ? GetEntryRecord(entry) : nullptr;
    if (row == nullptr) return false;
    const sGameState* state = GetGameState();
    const bool inCombat = state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
    const bool anyState = row->itemId == ITEM_ID_ALWAYS_SWAPPED;

    // Builds one bit per class held, bit n for class id n; a single bit shared with the item's
    // class mask is enough.
    uint16_t classBits = 0;
    for (int32_t classId = 0; classId < CLASS_SLOTS; ++classId) {
        if (HasClass(classId)) classBits |= static_cast<uint16_t>(1u << classId);
    }
    if (!anyState && (row->slotMask & SLOT_HANDS) != 0 && inCombat && GetCombatAttacksThisTurn() > 0) {
        if (IsLocallyControlled()) ShowText(TEXT_ALREADY_ATTACKED, true);
        return false;
    }
    if ((row->classMask & classBits) == 0) {
        if (IsLocallyControlled()) ShowText(TEXT_WRONG_CLASS, false);
        return false;
    }
    const bool posing =
        states[STATE_READY] || states[STATE_WALK] || states[STATE_DEATH] || states[STATE_RUN] || states[STATE_LYING];
    if (!forced && !anyState && IsInState(STATE_IDLE) && !posing) return false;

    // Taken before equipped or slotMask changes, because FollowConstitution compares it with the
    // modifier after the swap.
    const int32_t constitutionBefore = GetAbilityModifier(CONSTITUTION);
    cMessageManager* queue = GetMessageManager();
    const auto self = static_cast<int32_t>(id);
    if (queue != nullptr && pendingAction != -1) {
        queue->PostMessage(ADDRESS_THING, self, ADDRESS_THING, self, GAMEMESSAGE_ACTION, ACTION_CANCEL, 0, 0, 0, 0, 0,
                           0, false, 0, 0, 0, 0, 0);
    }
    if (queue != nullptr && broadcast && state != nullptr && state->networkGame != 0 && IsLocallyControlled()) {
        queue->PostMessage(ADDRESS_THING, self, ADDRESS_THING, self, GAMEMESSAGE_EQUIPMENT_SWAP, itemId, slots, 0, 0, 0,
                           0, 0, true, 0, 0, 0, 0, 0);
    }

    // The texture codes the other equipped items keep in use.
    int32_t armourCode = -1;
    bool overlayFirst = false;
    bool overlaySecond = false;
    const int32_t size = GetSizeCategory();
    sInventory* displaced = nullptr;
    // One walk serves two ends: it collects the texture codes the other worn items still need, and
    // it finds the first item in the way. An item is in the way when it shares a slot, or when
    // both go to the hands and the one already held is too large for one hand, so a shield also
    // displaces a large weapon from the other hand.
    for (sInventory* other = inventory.get(); other != nullptr; other = other->next.get()) {
        const sItemRecord* otherRow = GetEntryRecord(other);
        if (other == entry || !other->equipped || otherRow == nullptr) continue;
        if (otherRow->appearance == OVERLAY_FIRST) {
            overlayFirst = true;
        } else if (otherRow->appearance == OVERLAY_SECOND) {
            overlaySecond = true;
        } else if (otherRow->appearance != NO_TEXTURE_CODE) {
            armourCode = otherRow->appearance;
        }
        const bool sameSlot = (other->slotMask & slots) != 0;
        const bool largeInHand =
            (slots & SLOT_HANDS) != 0 && (other->slotMask & SLOT_HANDS) != 0 && IsTooLargeForOneHand(*otherRow, size);
        if (displaced == nullptr && (sameSlot || largeInHand)) displaced = other;
    }
    if (row->slotMask == ITEM_SLOT_BODY && inCombat) return false;

    if (slots == 0) {
        if (registry != nullptr && registry->IsHighlighted(0) && row->kind == ITEM_KIND_ARMOR &&
            row->propertyIds[0] != NO_ITEM_PROPERTY && entry->item != nullptr) {
            entry->item->RestoreTint();
        }
        if (armourCode != -1) {
            // The texture number is the code plus ten times the variant, so code 3 and variant 2
            // give 23. With no code left among the other worn items the variant alone is used.
            SetFigureTexture(armourCode + 10 * static_cast<int32_t>(textureVariant));
        } else {
            SetFigureTexture(static_cast<int32_t>(textureVariant));
            UpdateEquipmentModel(-1);
        }
        if (overlayFirst) SetFigureTexture(OVERLAY_FIRST);
        if (overlaySecond) SetFigureTexture(OVERLAY_SECOND);
        MarkUnequipped(*entry);
        UpdateWeaponStance();
        inventoryPages->AddItem(entry);
        FollowConstitution(constitutionBefore);
        return true;
    }
    if ((row->slotMask & slots) == 0) {
        MarkUnequipped(*entry);
        inventoryPages->AddItem(entry);
        return false;
    }
    if ((slots & SLOT_HANDS) != 0 && IsTooLargeForOneHand(*row, size)) {
        // An item one size above the character is held in both hands; beyond that it is refused.
        // At size 4, an item of size 5 empties the hands first and one of size 6 is turned down.
        if (row->size > size + 1) {
            if (IsLocallyControlled()) ShowText(TEXT_TOO_LARGE, true);
            return false;
        }
        for (sInventory* other = inventory.get(); other != nullptr; other = other->next.get()) {
            if (other == entry || !other->equipped || (other->slotMask & SLOT_HANDS) == 0) continue;
            // Room in the pages is claimed before the item is marked unequipped, so a full
            // inventory leaves this item worn.
            if (!inventoryPages->AddItem(other)) {
                DebugLog("Warning: not enought room to swap equipment back into inventory grid.\n");
                return false;
            }
            MarkUnequipped(*other);
            // Already stored by this loop; without the reset the step below would add it to the
            // pages a second time.
            if (other == displaced) displaced = nullptr;
        }
    }
    if (displaced != nullptr) {
        // The new item leaves the pages only further down, so the displaced one cannot count on
        // that place and needs room elsewhere.
        if (!inventoryPages->AddItem(displaced)) {
            DebugLog("Warning: not enought room to swap equipment back into inventory grid.\n");
            return false;
        }
        MarkUnequipped(*displaced);
    }
    entry->equipped = 1;
    entry->slotMask = slots;
    // Runs after the entry is marked equipped so that the new modifier includes the item.
    if (!forced) FollowConstitution(constitutionBefore);
    inventoryPages->RemoveItem(itemId);
    UpdateWeaponStance();
    if ((slots & SLOT_HANDS) != 0 && entry->item != nullptr) entry->item->visible = 1;
    // Codes below 98 change the body's texture and model, the last digit choosing the model; 98
    // and 99 set only their overlay texture, and 255 passes both tests and changes nothing.
    if (row->appearance < OVERLAY_FIRST) {
        SetFigureTexture(row->appearance + 10 * static_cast<int32_t>(textureVariant));
        UpdateEquipmentModel(row->appearance % 10);
    } else if (row->appearance == OVERLAY_FIRST || row->appearance == OVERLAY_SECOND) {
        SetFigureTexture(row->appearance);
    }
    return true;
}

void CPlayerCharacter::FollowConstitution(int32_t modifierBefore) {
    // Each modifier point is worth one hit point per level, on the maximum and the current value
    // alike: level 5 and a modifier going from 2 to 4 give +10.
    const int32_t change = (GetAbilityModifier(CONSTITUTION) - modifierBefore) * GetCharacterLevel();
    if (change == 0) return;
    // Has to be read before the hit points change; a gain can bring a character that was down back
    // above 0, and it then gets up.
    const bool wasDown = GetHitPoints() < 1;
    SetMaxHitPoints(GetMaxHitPoints(true) + change);
    if (GetHitPoints() + change < 1) {
        TakeDamage(DAMAGE_KIND_SILENT, std::abs(change), -1, 0);
    } else {
        SetHitPoints(hitPoints + change);
    }
    if (wasDown && GetHitPoints() >= 1) GetUp();
}

// Makes the character a follower of the group again and restores its visibility, opacity and idle
// state. Worn items are things of their own and have to be shown separately.
void CPlayerCharacter::GetUp() {
    if (world != nullptr) world->GetGroup().AddFollower(static_cast<int32_t>(id), Vector3(0.0f, 50.0f, 0.0f));
    visible = 1;
    alpha = 1.0f;
    transparent = 0;
    SetState(STATE_IDLE, true);
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped && entry->item != nullptr) entry->item->visible = 1;
    }
}

// Each pointer that refers to the effect is cleared, so that none is followed once the effect is
// gone; a new effect pointer in this class needs a line here too.
void CPlayerCharacter::ForgetVisualEffect(const CVisualEffect* effect) {
    CBrelActor::ForgetVisualEffect(effect);
    if (tradeEffect == effect) tradeEffect = nullptr;
    if (unarmedStrikeEffect == effect) unarmedStrikeEffect = nullptr;
    if (specialAttackEffect == effect) specialAttackEffect = nullptr;
}
