/*
 * Turns the character's current values into the text entries of a tab. BuildText starts from an
 * empty list and adds lines in a fixed order, two of them for certain classes only, then brings
 * the list to a fixed length. The helpers above it walk the inventory through ForEachEquipped, so
 * an item counts only while it is equipped and has a record. Totals come mostly from the character
 * itself, while the tooltips explain them part by part.
 */
#include "screens/frontend/CFullStatsSheet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/StringTable.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

// The longest list, with both class-dependent lines, has exactly 16 entries; without them it has
// 14.
constexpr int32_t ENTRY_COUNT = 16;
constexpr int32_t CATEGORY_NO_DEXTERITY = 12;
constexpr int32_t BONUS_ATTACK = 18;
constexpr int32_t BONUS_INITIATIVE = 40;
constexpr uint32_t FEAT_QUICK_REFLEXES = 0x1;
constexpr int32_t ARCANE_CLASS = 3;
constexpr int32_t UNARMED_CLASS = 7;
constexpr uint16_t KIND_MELEE = 1;
constexpr uint16_t KIND_RANGED = 2;
constexpr uint16_t KIND_ARMOUR = 4;
constexpr uint16_t KIND_SHIELD = 5;
// Two slot bits, 0x20 and 0x40; an item with either bit occupies a hand.
constexpr uint16_t HAND_SLOTS = 0x60;
constexpr uint16_t BODY_SLOT = 4;
// Doubles as the mark for "no limit": BuildText prints "--" when it gets this value back.
constexpr int32_t NO_DEXTERITY_LIMIT = 100;
constexpr int32_t SMALL_SIZE = 3;

// Arguments pass through to snprintf, so strings must be given as c_str(). Results longer than
// 1023 characters are cut.
std::string Format(const char* format, auto... values) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string Text(int32_t number) { return ScreenText(number); }

template <class Visit>
void ForEachEquipped(const CPlayerCharacter& character, Visit visit) {
    for (const sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped != 0 && record != nullptr) visit(*entry, *record);
    }
}

bool HasEquippedKind(const CPlayerCharacter& character, uint16_t kind) {
    bool found = false;
    ForEachEquipped(character, [&](const sInventory&, const sItemRecord& record) { found |= record.kind == kind; });
    return found;
}

int32_t ArmourSum(const CPlayerCharacter& character, uint16_t kind) {
    int32_t sum = 0;
    ForEachEquipped(character, [&](const sInventory&, const sItemRecord& record) {
        if (record.kind == kind) sum += record.armorBonus;
    });
    return sum;
}

int32_t SizeModifierOf(const CPlayerCharacter& character) { return GetSizeModifier(character.GetSizeCategory()); }

// The attack values of a round, " %d" then " / %d" for each further one.
std::string AttackList(const CPlayerCharacter& character, int32_t extra) {
    // The leading space separates the first value from the label the caller puts before it. Base
    // values 6 and 1 with an extra of 2 give " 8 / 3"; a count of zero gives an empty string.
    const int32_t count = character.GetNaturalAttackCount();
    std::string list;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t value = character.GetAttackBonus(k, false, false) + extra;
        list += k == 0 ? Format(" %d", value) : Format(" / %d", value);
    }
    return list;
}

// A negative number brings its own minus sign, so only zero and above get a written plus.
std::string Breakdown(int32_t value, int32_t text) {
    return value >= 0 ? Format("\n +%d (%s)", value, Text(text).c_str())
                      : Format("\n %d (%s)", value, Text(text).c_str());
}

// Lists the parts of the armour class one per line and sums them in remainder. If the full value
// differs, the difference becomes a last line: parts 10 + 4 + 1 + 2 + 0 make 17, so a full value
// of 18 adds "+1".
std::string ArmourTooltip(const CPlayerCharacter& character) {
    const bool noDexterity = character.HasEffectOfCategory(CATEGORY_NO_DEXTERITY);
    const int32_t armour = ArmourSum(character, KIND_ARMOUR);
    const int32_t shield = ArmourSum(character, KIND_SHIELD);
    const int32_t dexterity = noDexterity ? 0 : character.GetAbilityModifier(1);
    const int32_t size = SizeModifierOf(character);
    std::string text = Format("10 (%s)", Text(541).c_str());
    text += Breakdown(armour, 542);
    text += Breakdown(shield, 543);
    text += Breakdown(dexterity, 538);
    text += Breakdown(size, 544);
    int32_t remainder = 10 + armour + shield + dexterity + size;
    // The armour and shield tests look at the summed bonuses, so an equipped piece with a bonus of
    // 0 does not stop this part.
    if (character.HasClass(UNARMED_CLASS) && !character.IsDisabled() && armour == 0 && shield == 0) {
        const int32_t levelPart = character.GetClassLevel(UNARMED_CLASS) / 5;
        const int32_t wisdom = character.GetAbilityModifier(4);
        // The two parts count together or not at all. At level 10 the level part is 10 / 5 = 2: a
        // wisdom modifier of -1 leaves 1 and both lines appear, while -2 leaves 0 and neither
        // does.
        if (wisdom + levelPart > 0) {
            text += Breakdown(wisdom, 877);
            text += Format("\n +%d (%s)", levelPart, Text(878).c_str());
            remainder += wisdom + levelPart;
        }
    }
    const int32_t full = character.GetArmorClass(true, true, true, true, true, false, false, false);
    if (full != remainder) text += Breakdown(full - remainder, 957);
    return text;
}

// The first equipped body armour with a limit below 100 decides, and later ones are ignored. The
// load can only lower the result: armour allowing 4 under a load allowing 3 gives 3.
int32_t DexterityLimit(const CPlayerCharacter& character) {
    int32_t limit = NO_DEXTERITY_LIMIT;
    bool found = false;
    ForEachEquipped(character, [&](const sInventory& entry, const sItemRecord& record) {
        if (found || entry.slotMask != BODY_SLOT || record.kind != KIND_ARMOUR) return;
        if (record.maxDexterityBonus < NO_DEXTERITY_LIMIT) {
            limit = record.maxDexterityBonus;
            found = true;
        }
    });
    const sLoadRecord* load = GetLoadRecord(character.GetEncumbrance() & 0xFF);
    if (load != nullptr) limit = std::min(limit, load->highestDexterityModifier);
    return limit;
}

int32_t SpellFailure(const CPlayerCharacter& character) {
    int32_t sum = 0;
    ForEachEquipped(character, [&](const sInventory&, const sItemRecord& record) { sum += record.spellFailure; });
    return sum;
}

}  // namespace

// Penalties are compared as signed numbers and the two sources do not add up: items at -2 and -1
// with a load at -6 give min(-3, -6) = -6.
int32_t SheetCheckPenalty(const CPlayerCharacter& character) {
    int32_t sum = 0;
    ForEachEquipped(character, [&](const sInventory&, const sItemRecord& record) { sum += record.checkPenalty; });
    const sLoadRecord* load = GetLoadRecord(character.GetEncumbrance() & 0xFF);
    if (load != nullptr) sum = std::min(sum, load->checkPenalty);
    return sum;
}

CFullStatsSheet::CFullStatsSheet() : CTabSheet(5) {}

CFullStatsSheet::~CFullStatsSheet() = default;

void CFullStatsSheet::BuildText() {
    // Cleared before the character is looked up, so without a character the tab is empty instead
    // of showing old numbers.
    entries.clear();
    firstEntry = 0;
    const CPlayerCharacter* character = Character();
    if (character == nullptr) return;
    const CPlayerCharacter& pc = *character;
    const int32_t size = SizeModifierOf(pc);
    // The attack bonus counts for melee with an equipped melee item or with both hand slots empty.
    // A ranged weapon in hand, with no melee item equipped, therefore leaves it out.
    const bool meleeBonus = HasEquippedKind(pc, KIND_MELEE) || [&] {
        bool handsFull = false;
        ForEachEquipped(pc, [&](const sInventory& entry, const sItemRecord&) {
            handsFull |= (entry.slotMask & HAND_SLOTS) != 0;
        });
        return !handsFull;
    }();
    // These sums are only the extras; AttackList adds them to the base value of each attack in the
    // round.
    const int32_t melee = size + pc.GetAbilityModifier(0) + (meleeBonus ? pc.GetBonus(BONUS_ATTACK) : 0);
    const int32_t ranged =
        size + pc.GetAbilityModifier(1) + (HasEquippedKind(pc, KIND_RANGED) ? pc.GetBonus(BONUS_ATTACK) : 0);
    AddEntry(Text(242), std::string(), true);
    AddEntry(Text(245) + AttackList(pc, 0));
    AddEntry(Text(243) + AttackList(pc, melee));
    AddEntry(Text(244) + AttackList(pc, ranged));
    AddEntry(Text(246), std::string(), true);
    const int32_t saveTexts[3][2] = {{247, 226}, {248, 227}, {249, 229}};
    // Runs in step with saveTexts: row n is the label for kind saveKinds[n], so both must be
    // reordered together.
    const int32_t saveKinds[3] = {1, 0, 2};
    for (int n = 0; n < 3; ++n) {
        AddEntry(Format("%s (%s) %d", Text(saveTexts[n][0]).c_str(), Text(saveTexts[n][1]).c_str(),
                        pc.GetSavingThrow(saveKinds[n], 0, 0)));
    }
    // The same effect sets the dexterity part to 0 in the tooltip.
    const bool dexterity = !pc.HasEffectOfCategory(CATEGORY_NO_DEXTERITY);
    const int32_t armourClass = pc.GetArmorClass(true, true, dexterity, true, true, false, false, false);
    AddEntry(Format("%s: %d", Text(540).c_str(), armourClass), ArmourTooltip(pc));
    // The tooltip names the parts, but the number in the entry comes from GetInitiative and is not
    // added up from them.
    std::string initiative = Format("%d (%s)", static_cast<int32_t>(pc.GetBonus(BONUS_INITIATIVE)), Text(537).c_str());
    if (pc.HasFeat(FEAT_QUICK_REFLEXES)) initiative += Format(" + 4 (%s)", Text(539).c_str());
    AddEntry(Format("%s: %d", Text(536).c_str(), pc.GetInitiative()), initiative);
    const int32_t limit = DexterityLimit(pc);
    AddEntry(limit == NO_DEXTERITY_LIMIT ? Format("%s  --", Text(930).c_str())
                                         : Format("%s %d", Text(930).c_str(), limit));
    AddEntry(Format("%s %d", Text(872).c_str(), SheetCheckPenalty(pc)));
    if (pc.HasClass(ARCANE_CLASS) || pc.HasClass(UNARMED_CLASS)) {
        AddEntry(Format("%s %d%%", Text(873).c_str(), SpellFailure(pc)));
    }
    AddEntry(Format("%s %d", Text(240).c_str(), static_cast<int32_t>(static_cast<uint16_t>(pc.GetMovementRate()) >> 1)));
    if (pc.HasClass(UNARMED_CLASS)) {
        const int32_t level = pc.GetClassLevel(UNARMED_CLASS);
        const sUnarmedDamageRecord& row = GetUnarmedDamageRecord(level);
        int32_t dice = 1;
        int32_t sides = row.dieSize4;
        if (pc.GetSizeCategory() == SMALL_SIZE) {
            sides = row.dieSize3;
            // For this size, levels above 15 roll two dice of half the size, which keeps the
            // highest roll: a dieSize3 of 12 becomes 2d6.
            if (level > 15) {
                dice = 2;
                sides /= 2;
            }
        }
        AddEntry(Format("%s %dd%d", Text(958).c_str(), dice, sides));
    }
    AddEntry(Format("%s %d", Text(1033).c_str(), pc.GetSpellResistance()));
    // Pads the list with empty entries up to 16 when class lines were left out.
    entries.resize(ENTRY_COUNT);
}
