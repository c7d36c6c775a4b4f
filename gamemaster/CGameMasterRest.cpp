// The party's rest: who watches, who interrupts, and how much each member
// stays below its maximum hit points afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "gamemaster/CGameMaster.h"
#include "rules/cDiceSource.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "world/CWorld.h"
#include "world/markers/sEncounterRecord.h"

namespace {

constexpr int32_t TEXT_NO_REST_HERE = 262;
constexpr uint32_t REST_LENGTH_MS = 5000;
// Lies 200 ms behind REST_LENGTH_MS, so the encounter and the sleep arrive after the rest has been
// closed.
constexpr uint32_t INTERRUPTION_DELAY_MS = 5200;
constexpr int32_t SLEEP_SPELL_EFFECT = 69;
constexpr int32_t SLEEPING_STATE = 11;
constexpr int32_t DEAD_AT = -10;
constexpr float NO_DISTANCE = 1.0e11f;
constexpr int8_t FLAG_DEFEATED = 2;

// Classes and class features whose daily uses the rest restores.
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t CLASS_HOLY_WARRIOR = 2;
constexpr int32_t CLASS_DIVINE_WARRIOR = 6;
constexpr int32_t CLASS_SELF_HEALER = 7;
constexpr int32_t FEATURE_HEALING_TOUCH = 6;
constexpr int32_t FEATURE_SELF_HEALING = 8;

// Rest variant by level id: 1, 0, or -1 to keep the previous one.
int32_t RestVariantOf(int32_t levelId) {
    // The two tests together cover levels 0 to 45, so -1 is left for negative ids and those above
    // 45.
    if ((levelId >= 0 && levelId <= 3) || (levelId >= 6 && levelId <= 30) || levelId == 40 || levelId == 41) return 1;
    if (levelId == 4 || levelId == 5 || (levelId >= 31 && levelId <= 39) || (levelId >= 42 && levelId <= 45)) {
        return 0;
    }
    return -1;
}

// Spells of the level still unspent today. A level the caster has no
// spells of, or one cast beyond today's count (after a loss of Wisdom),
// leaves none rather than a debt.
int32_t UnspentSpells(const CBrelActor& member, int32_t casterClass, int32_t level) {
    // With 3 spells a day and 1 cast, 2 are left; with 4 cast the result is 0. The cast count is
    // kept by level alone, whichever class is asked about.
    const int32_t unspent = member.GetSpellsPerDay(casterClass, level) -
                            static_cast<int32_t>(member.divineSpellsCast[static_cast<size_t>(level)]);
    return std::max(unspent, 0);
}

// Unspent spells of the level weighted by how long they take to restore.
int32_t UnspentSpellTime(const CBrelActor& member, int32_t casterClass, int32_t level, int32_t classLevel) {
    // The class level adds to the weight up to the weight itself. For level 2 and class level 7 a
    // spell counts 10 + 7 = 17, for class level 12 it counts 10 + 10 = 20.
    const int32_t weight = 5 * level;
    return UnspentSpells(member, casterClass, level) * (weight + std::min(classLevel, weight));
}

// The need starts as the hit points a member lacks and is worked down to what stays missing after
// the rest, which is the number sent to the member.
struct sRestNeed {
    int32_t id = 0;
    int32_t need = 0;
};

}  // namespace

void CGameMaster::Rest() {
    const CParty& party = GetParty();
    // A party without members has nobody to rest (and nothing to share the
    // hit points among).
    if (restAllowed == 0 || party.GetMemberCount() <= 0 || world == nullptr) {
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_NO_REST_HERE});
        return;
    }
    const int32_t variant = RestVariantOf(world->GetLevelId());
    if (variant >= 0) restVariant = variant;
    PostToGame(GAMEMESSAGE_REST, {1, restVariant});
    const auto interrupters = std::count_if(restEncountersA.begin(), restEncountersA.end(),
                                            [](int32_t number) { return number != -1; });
    // The random number comes last in the condition, so it is drawn just when an interruption is
    // possible: single player and at least one encounter in the first list. Half of the draws
    // interrupt.
    if (!IsNetworkGame() && interrupters > 0 && NextRulesRandom() % 2 == 0) {
        InterruptRest();
        return;
    }

    std::vector<sRestNeed> needs;
    int32_t sumNeed = 0;
    int32_t spellTime = 0;
    int32_t level6 = 0;
    for (int32_t index = 0; index < party.GetMemberCount(); ++index) {
        const int32_t id = party.GetMember(index);
        const CBrelActor* member = FindActor(*world, id);
        if (member == nullptr) continue;
        const int32_t hp = member->GetHitPoints();
        if (hp <= DEAD_AT) continue;
        // Two hit points per character level are taken off as regained by the rest itself. A
        // maximum of 40, level 5 and 12 hit points give 40 - 10 - 12 = 18. Members below zero add
        // their need but, through the test that follows, no spells.
        int32_t need = member->GetMaxHitPoints(true) - 2 * member->GetCharacterLevel() - hp;
        if (hp >= 0) {
            const auto* character = dynamic_cast<const CPlayerCharacter*>(member);
            if (character != nullptr && member->GetClassLevel(CLASS_SELF_HEALER) > 6) {
                // Uses still left lower the need: 4 used of 10 takes off 6.
                need += character->GetClassFeatureUsed(FEATURE_SELF_HEALING) -
                        character->GetClassFeatureUses(FEATURE_SELF_HEALING);
            }
            need = std::max(need, 0);
            if (member->HasClass(CLASS_DIVINE)) {
                const int32_t fullLevel = member->GetClassLevel(CLASS_DIVINE);
                for (int32_t level = 1; level <= 4; ++level) {
                    spellTime += UnspentSpellTime(*member, CLASS_DIVINE, level, fullLevel);
                }
                level6 += UnspentSpells(*member, CLASS_DIVINE, 6);
            }
            if (member->GetClassLevel(CLASS_HOLY_WARRIOR) > 5) {
                const int32_t lateLevel = member->GetClassLevel(CLASS_HOLY_WARRIOR) - 5;
                for (int32_t level : {1, 3}) {
                    spellTime += UnspentSpellTime(*member, CLASS_HOLY_WARRIOR, level, lateLevel);
                }
            }
            if (member->GetClassLevel(CLASS_DIVINE_WARRIOR) > 5) {
                const int32_t lateLevel = member->GetClassLevel(CLASS_DIVINE_WARRIOR) - 5;
                for (int32_t level = 1; level <= 3; ++level) {
                    spellTime += UnspentSpellTime(*member, CLASS_DIVINE_WARRIOR, level, lateLevel);
                }
            }
            if (character != nullptr) {
                spellTime += character->GetClassFeatureUses(FEATURE_HEALING_TOUCH) -
                             character->GetClassFeatureUsed(FEATURE_HEALING_TOUCH);
            }
        }
        sumNeed += need;
        needs.push_back({id, need});
    }
    // The greatest need comes first, so the skips below go to the worst off. The stable sort keeps
    // party order among equals.
    std::stable_sort(needs.begin(), needs.end(),
                     [](const sRestNeed& a, const sRestNeed& b) { return a.need > b.need; });
    // Without possible interrupters each need is skipped and thus fully met. Otherwise one need is
    // met for each unspent level 6 spell.
    int32_t skip = interrupters > 0 ? level6 : static_cast<int32_t>(needs.size());
    // The divisor counts the whole party, including members passed over above; Rest has already
    // refused an empty one.
    const int32_t average = sumNeed / party.GetMemberCount();
    for (sRestNeed& entry : needs) {
        if (entry.need <= 0) continue;
        if (skip > 0) {
            entry.need = 0;
            --skip;
        } else {
            // The full need is charged, though the entry keeps just the part above the average.
            // Needs of 30, 10 and 2 in a party of three average 14 and become 16, 0 and 0; a spell
            // time of 50 falls to 8, and the next loop uses it to bring 16 down to 8.
            spellTime -= entry.need;
            entry.need = std::max(entry.need - average, 0);
        }
    }
    for (sRestNeed& entry : needs) {
        if (spellTime > entry.need) {
            spellTime -= entry.need;
            entry.need = 0;
        } else if (spellTime > 0) {
            entry.need -= spellTime;
            spellTime = 0;
        }
    }
    for (const sRestNeed& entry : needs) PostToThing(entry.id, GAMEMESSAGE_REST, {entry.need, 1}, REST_LENGTH_MS);
    PostToGame(GAMEMESSAGE_REST, {}, REST_LENGTH_MS);
}

// Relies on the checks in Rest: the world is dereferenced and the member count is a divisor.
void CGameMaster::InterruptRest() {
    PostToGame(GAMEMESSAGE_REST, {}, REST_LENGTH_MS);
    const CParty& party = GetParty();
    const int32_t count = party.GetMemberCount();
    int32_t watcher = party.GetMember(NextRulesRandom() % count);
    const CBrelActor* drawn = FindActor(*world, watcher);
    // If the drawn member cannot watch, the first able one in party order does. If none is able,
    // the drawn one stays.
    if (drawn == nullptr || drawn->GetHitPoints() < 1 || drawn->IsDisabled()) {
        for (int32_t index = 0; index < count; ++index) {
            const CBrelActor* member = FindActor(*world, party.GetMember(index));
            if (member != nullptr && member->GetHitPoints() > 0 && !member->IsDisabled()) {
                watcher = party.GetMember(index);
                break;
            }
        }
    }
    Vector3 watcherPosition;
    if (const CBrelActor* watching = FindActor(*world, watcher)) watching->GetPosition(watcherPosition);

    int32_t nearest = -1;
    float nearestDistance = NO_DISTANCE;
    // False means an unreadable record and ends the search; an empty place or a passed-over
    // encounter returns true so that the search goes on.
    auto consider = [&](int32_t number, bool onlyEmptyGroups) {
        if (number == -1) return true;
        sEncounterRecord record;
        if (!ReadEncounterRecord(world, number, record)) {
            DebugLog("WARNING: could not find encounter data in marker.cpp!\n");
            return false;
        }
        const bool defeated = GetGameFlagOfAnyKind(record.GetName().c_str()) == FLAG_DEFEATED;
        const bool emptyGroup = record.GetMinimumMembers() == 0 && record.GetMaximumMembers() == 0;
        // A defeated encounter drops out of the first list at once, but out of the second only if
        // its group is also empty.
        if (defeated && (!onlyEmptyGroups || emptyGroup)) return true;
        const Vector3 at = record.GetPosition();
        const float distance =
            Vector3(at.x - watcherPosition.x, at.y - watcherPosition.y, at.z - watcherPosition.z).Length();
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = number;
        }
        return true;
    };
    // The lists are read in turn, first A then B at each index, and a failure in either ends both.
    // At equal distance the earlier one stays.
    for (int32_t index = 0; index < REST_LIST_LENGTH; ++index) {
        if (!consider(restEncountersA[static_cast<size_t>(index)], false)) break;
        if (!consider(restEncountersB[static_cast<size_t>(index)], true)) break;
    }
    Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, {nearest, 1, watcher},
         INTERRUPTION_DELAY_MS);
    for (int32_t index = 0; index < count; ++index) {
        const int32_t id = party.GetMember(index);
        if (id == watcher) continue;
        PostToThing(id, GAMEMESSAGE_SPELL, {SLEEP_SPELL_EFFECT, 1, -1, -1, 1, 0, 0, 0, 1}, INTERRUPTION_DELAY_MS);
        // The sleeping state is set now, while the spell message arrives with the encounter.
        if (CBrelActor* sleeper = FindActor(*world, id)) sleeper->SetState(SLEEPING_STATE, true);
    }
}
