/*
 * Builds the text of the character sheet's skills tab as one flat list. BuildText empties the
 * shared entries, then appends three groups in a fixed order: skills, feats and class features,
 * each led by a heading that is left out when the group is empty. The helpers above it turn a
 * feature bit into a use number or a bonus, which decides how that feature's line is written.
 * Without a character the list stays empty.
 */
#include "screens/frontend/CSkillsSheet.h"

#include <cstdio>
#include <optional>
#include <string>

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/CharacterTables.h"
#include "screens/frontend/CFullStatsSheet.h"
#include "screens/frontend/ScreenWidgets.h"

namespace {

// Skills 11 and 12 are never listed.
constexpr int32_t LISTED_SKILLS = 11;
constexpr int32_t RANGER_CLASS = 2;
constexpr int32_t CLERIC_CLASS = 5;
constexpr int32_t UNARMED_CLASS = 7;
constexpr uint32_t FEATURE_WITH_EXTRA_LINE = 0x100;

// Text longer than 1023 characters is cut, because snprintf stops at the buffer's size and ends it
// with a zero.
std::string Format(const char* format, auto... values) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// The use number of a feature bit that shows uses left, 0 for none.
int32_t UseOfFeature(uint32_t bit) {
    switch (bit) {
        case 0x2: return 6;
        case 0x4: return 5;
        case 0x8: return 4;
        case 0x10: return 1;
        case 0x80: return 7;
        case 0x1000: return 8;
        case 0x10000: return 9;
        default: return 0;
    }
}

// The bonus a favoured-enemy bit gives, which may be 0 or below (it is shown
// all the same); none for the other bits.
std::optional<int32_t> BonusOfFeature(uint32_t bit, int32_t rangerLevel) {
    // Integer division makes the bonuses grow at each fifth level. At level 10 the four bits give
    // 3, 2, 1 and 0; at level 4 they give 1, 0, -1 and -2. A value of 0 is a real bonus here,
    // which is why the result is an optional and not a plain number.
    switch (bit) {
        case 0x40000: return rangerLevel / 5 + 1;
        case 0x80000: return rangerLevel / 5;
        case 0x100000: return rangerLevel / 5 - 1;
        case 0x200000: return rangerLevel / 5 - 2;
        default: return std::nullopt;
    }
}

}  // namespace

CSkillsSheet::CSkillsSheet() : CTabSheet(3) {}

CSkillsSheet::~CSkillsSheet() = default;

void CSkillsSheet::BuildText() {
    entries.clear();
    firstEntry = 0;
    const CPlayerCharacter* character = Character();
    if (character == nullptr) return;
    const CPlayerCharacter& pc = *character;
    bool heading = false;
    for (int32_t k = 0; k < LISTED_SKILLS; ++k) {
        const sSkillRecord* skill = GetSkillRecord(k);
        // A skill without ranks is still listed when its record marks it as usable untrained.
        if (skill == nullptr || (pc.skillRank[static_cast<size_t>(k)] == 0 && skill->untrained == 0)) continue;
        // The heading waits for the first skill that passes the test, so a group with no lines
        // gets no heading. The flag is reset before each of the next two groups.
        if (!heading) AddEntry(ScreenText(824), std::string(), true);
        heading = true;
        const int32_t penalty = skill->checkPenalty != 0 ? SheetCheckPenalty(pc) : 0;
        const int32_t value = pc.GetSkillValue(k) + pc.GetAbilityModifier(skill->keyAbility) + penalty;
        AddEntry(Format("%s (%d)", ScreenText(static_cast<int32_t>(skill->name)).c_str(), value),
                 ScreenText(static_cast<int32_t>(skill->description)));
    }
    heading = false;
    for (int32_t n = 0; n < FEAT_COUNT; ++n) {
        const sFeatRecord* feat = GetFeatRecord(n);
        // The feat's table index is also its bit number, so the order of the table must match the
        // bits HasFeat tests.
        if (feat == nullptr || !pc.HasFeat(1u << n)) continue;
        if (!heading) AddEntry(ScreenText(234), std::string(), true);
        heading = true;
        AddEntry(ScreenText(static_cast<int32_t>(feat->name)), ScreenText(static_cast<int32_t>(feat->description)));
    }
    heading = false;
    const int32_t rangerLevel = pc.GetClassLevel(RANGER_CLASS);
    for (int32_t n = 0; n < CLASS_FEATURE_COUNT; ++n) {
        const uint32_t bit = 1u << n;
        const sClassFeatureRecord* feature = GetClassFeatureRecord(n);
        if (feature == nullptr || (pc.classAbilityBits & bit) == 0) continue;
        if (!heading) AddEntry(ScreenText(607), std::string(), true);
        heading = true;
        const std::string name = ScreenText(static_cast<int32_t>(feature->name));
        const std::string tooltip = ScreenText(static_cast<int32_t>(feature->description));
        const int32_t use = UseOfFeature(bit);
        const std::optional<int32_t> bonus = BonusOfFeature(bit, rangerLevel);
        if (use != 0) {
            const int32_t total = pc.GetClassFeatureUses(use);
            int32_t left = total - pc.GetClassFeatureUsed(use);
            // Use 9, reached through bit 0x10000, is the one whose remainder is held at zero.
            if (use == 9 && left < 0) left = 0;
            AddEntry(Format("%s (%d / %d)", name.c_str(), left, total), tooltip);
        } else if (bonus.has_value()) {
            AddEntry(Format("%s +%d", name.c_str(), *bonus), tooltip);
        } else {
            AddEntry(name, tooltip);
        }
        // The extra line follows its feature directly and needs level 10 in class 5 or level 9 in
        // class 7.
        if (bit == FEATURE_WITH_EXTRA_LINE &&
            (pc.GetClassLevel(CLERIC_CLASS) > 9 || pc.GetClassLevel(UNARMED_CLASS) > 8)) {
            AddEntry(ScreenText(1002), ScreenText(1003));
        }
    }
}
