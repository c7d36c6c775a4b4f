/*
 * Checks a character against the rules one group at a time and stops at the first limit broken,
 * whose text Breach writes. The order matters: the class loop sums the levels and hit dice that
 * the later limits are worked out from, and the ability scores are bounded before their modifiers
 * are used. Counts and ids are checked before they serve as indexes. Nothing in the character is
 * changed, and breach is left as it was when every limit holds.
 */
#include "rules/CharacterLimits.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>

#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"

namespace {

constexpr int32_t CONSTITUTION = 2;
constexpr int32_t INTELLIGENCE = 3;
// Both bounds are for the score before the race's adjustment, which KeepsCharacterLimits adds to
// each.
constexpr int32_t LEAST_SCORE = 3;
constexpr int32_t MOST_SCORE = 18;
constexpr int32_t LEVELS_PER_ABILITY = 4;
constexpr int32_t LEVELS_PER_FEAT = 3;
constexpr int32_t BONUS_FEAT_CLASS = 0;
// Creation gives a feat, and one more to the versatile race.
constexpr int32_t CREATION_FEATS = 2;
// Feat bits the rules know.
constexpr uint32_t KNOWN_FEATS = (uint32_t{1} << 18) - 1;
// Bit 15, which lies inside KNOWN_FEATS, so the feat also counts towards the feat total.
constexpr uint32_t FEAT_TOUGHNESS = 0x8000;
constexpr int32_t TOUGHNESS_HIT_POINTS = 3;
// The most skill points a level gives beyond its class's and the
// Intelligence modifier (the versatile race), and the share of the first
// level.
constexpr int32_t EXTRA_SKILL_POINTS = 1;
constexpr int32_t FIRST_LEVEL_SKILL_SHARES = 4;

// Scores of 10 and 11 give 0, 18 gives 4 and 7 gives -2; the division drops the odd point.
int32_t Modifier(int32_t score) { return score / 2 - 5; }

// Returns false every time, so that a caller can write the text and fail in one return statement.
// Text beyond 159 characters is cut off. The attribute has the compiler check the arguments
// against the format.
__attribute__((format(printf, 2, 3))) bool Breach(std::string& breach, const char* format, ...) {
    char text[160];
    va_list words;
    va_start(words, format);
    std::vsnprintf(text, sizeof text, format, words);
    va_end(words);
    breach = text;
    return false;
}

}  // namespace

bool KeepsCharacterLimits(const CPlayerCharacter& character, std::string& breach) {
    if (character.experience > MAX_EXPERIENCE) {
        return Breach(breach, "experience is %u, the most is %u", character.experience, MAX_EXPERIENCE);
    }
    const int32_t classCount = character.classCount;
    // Must pass before the loop, which uses the count to index classOrder.
    if (classCount < 1 || classCount > CPlayerCharacter::CLASS_SLOTS) {
        return Breach(breach, "it has %d classes", classCount);
    }
    int32_t levels = 0;
    int32_t hitDice = 0;
    int32_t mostSkillPoints = 0;
    for (int32_t entry = 0; entry < classCount; ++entry) {
        const int32_t classId = character.classOrder[static_cast<size_t>(entry)];
        const sClassRecord* row = GetClassRecord(classId);
        if (row == nullptr || classId >= CPlayerCharacter::CLASS_SLOTS) {
            return Breach(breach, "class %d is no class", classId);
        }
        const int32_t level = character.classLevel[static_cast<size_t>(classId)];
        if (level < 1) return Breach(breach, "class %d has level %d", classId, level);
        levels += level;
        hitDice += level * row->hitDie;
        // Keeps the best skill points among the classes, not a sum; the limit below applies them
        // to every level, so it is an upper bound for mixed classes.
        mostSkillPoints = std::max<int32_t>(mostSkillPoints, row->skillPoints);
    }
    // At least level 1 is granted, whatever the table gives for low experience.
    const int32_t reached = std::max(LevelForExperience(character.experience), 1);
    if (levels > reached) {
        return Breach(breach, "it has %d levels, its experience of %u gives %d", levels, character.experience, reached);
    }
    const sRaceRecord* race = GetRaceRecord(character.race);
    if (race == nullptr) return Breach(breach, "race %d is no race", static_cast<int>(character.race));
    for (int32_t ability = 0; ability < CPlayerCharacter::ABILITIES; ++ability) {
        const int32_t score = character.abilityScore[static_cast<size_t>(ability)];
        const int32_t adjustment = race->adjustments[ability];
        // With an adjustment of -2 and 4 levels the score may be 1 to 17: 3 - 2 = 1, and 18 - 2 +
        // 1 = 17. The floor of 1 holds for larger penalties too.
        const int32_t least = std::max(LEAST_SCORE + adjustment, 1);
        const int32_t most = MOST_SCORE + adjustment + levels / LEVELS_PER_ABILITY;
        if (score < least || score > most) {
            return Breach(breach, "ability %d is %d, it may be %d to %d", ability, score, least, most);
        }
    }
    const bool tough = (character.featBits & FEAT_TOUGHNESS) != 0;
    // A negative Constitution modifier counts as 0, so it never lowers the limit. Five levels with
    // a hit die of 10, Constitution 14 and the feat give 50 + 5 * 2 + 3 = 63.
    const int32_t mostHitPoints = hitDice + levels * std::max(Modifier(character.abilityScore[CONSTITUTION]), 0) +
                                  (tough ? TOUGHNESS_HIT_POINTS : 0);
    if (character.maxHitPoints < 1 || character.maxHitPoints > mostHitPoints) {
        return Breach(breach, "its most hit points are %d, the rules give 1 to %d", character.maxHitPoints,
                      mostHitPoints);
    }
    if (character.hitPoints > character.maxHitPoints) {
        return Breach(breach, "it has %d hit points of %d", character.hitPoints, character.maxHitPoints);
    }
    // By now levels is at least 1 and no higher than the level the experience reaches.
    const int32_t highestRank = GetExperienceRecord(levels).highestClassSkillRank;
    for (int32_t skill = 0; skill < CPlayerCharacter::SKILLS; ++skill) {
        const int32_t rank = character.skillRank[static_cast<size_t>(skill)];
        if (rank > highestRank) return Breach(breach, "skill %d has rank %d, the most is %d", skill, rank, highestRank);
    }
    const int32_t perLevel =
        mostSkillPoints + std::max(Modifier(character.abilityScore[INTELLIGENCE]), 0) + EXTRA_SKILL_POINTS;
    // The first level counts four times, hence levels + 3. With 2 class points and Intelligence 14
    // a level gives 2 + 2 + 1 = 5, so three levels allow 5 * 6 = 30.
    const int32_t skillPoints = perLevel * (levels + FIRST_LEVEL_SKILL_SHARES - 1);
    if (character.unspentSkillPoints > skillPoints) {
        return Breach(breach, "it has %d skill points to spend, the most is %d",
                      static_cast<int>(character.unspentSkillPoints), skillPoints);
    }
    if ((character.featBits & ~KNOWN_FEATS) != 0) {
        return Breach(breach, "feat bits %x are no feats", character.featBits & ~KNOWN_FEATS);
    }
    const int32_t fighterLevels = character.classLevel[BONUS_FEAT_CLASS];
    // Class 0 adds one feat at its first level and one more at every second. Six levels, four of
    // them in class 0, allow 2 + 2 + 1 + 2 = 7.
    const int32_t mostFeats =
        CREATION_FEATS + levels / LEVELS_PER_FEAT + (fighterLevels > 0 ? 1 + fighterLevels / 2 : 0);
    const int32_t feats = std::popcount(character.featBits);
    if (feats > mostFeats) return Breach(breach, "it has %d feats, the most is %d", feats, mostFeats);
    size_t items = 0;
    for (const sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) ++items;
    if (items > MAX_CARRIED_ITEMS) {
        return Breach(breach, "it carries %zu items, the most is %zu", items, MAX_CARRIED_ITEMS);
    }
    return true;
}
