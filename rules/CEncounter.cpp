/*
 * Keeps the member ids of an encounter group, works out how many monsters a record should place
 * and takes the group out of the world again. memberIds can have gaps, because a slot belongs to a
 * record entry that may have failed to spawn; walks over it therefore pass over -1 and stop once
 * memberCount used slots are seen. The static functions need no group: they work on a record, or
 * look one up through the level's markers.
 */
#include "rules/CEncounter.h"

#include "core/NetworkRole.h"
#include "core/sGameState.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/cDiceSource.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CRandomDungeon.h"
#include "world/CRandomStream.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/sRandomDungeonState.h"

namespace {

// The behaviour byte of a record whose member count a network game rolled.
constexpr uint8_t COUNT_ROLLED = 128;
// World units in a foot; an awareness of 30 feet becomes a radius of 360.
constexpr float FEET = 12.0f;

// The record's entries, its stored count kept to the 12 slots.
int32_t EntryCount(const sEncounterRecord& record) {
    // Compared as unsigned before the cast, so a huge stored count ends up as 12 and not as a
    // negative number.
    const uint32_t stored = record.GetMemberCount();
    return static_cast<int32_t>(stored > static_cast<uint32_t>(CEncounter::MAX_MEMBERS) ? CEncounter::MAX_MEMBERS
                                                                                          : stored);
}

}  // namespace

CEncounter::CEncounter() { memberIds.fill(-1); }

bool CEncounter::AddMember(int32_t thingId) {
    for (int32_t& slot : memberIds) {
        if (slot != -1) continue;
        slot = thingId;
        ++memberCount;
        return true;
    }
    return false;
}

bool CEncounter::HasMember(int32_t thingId) const {
    uint32_t compared = 0;
    for (int32_t slot : memberIds) {
        if (compared >= memberCount) break;
        if (slot == -1) continue;
        if (slot == thingId) return true;
        // Counts used slots only. With ids in slots 0 and 2 and a memberCount of 2, the free slot
        // 1 does not end the search early.
        ++compared;
    }
    return false;
}

int32_t CEncounter::GetMemberId(int32_t slot) const {
    if (slot < 0 || slot >= MAX_MEMBERS) return -1;
    return memberIds[static_cast<size_t>(slot)];
}

void CEncounter::Despawn() {
    if (world == nullptr) return;
    cActorList& registry = world->GetActorList();
    uint32_t handled = 0;
    for (int32_t id : memberIds) {
        if (handled >= memberCount) break;
        if (id == -1) continue;
        // Counted before the lookup, so a member that has already left the registry still uses up
        // its place in memberCount.
        ++handled;
        const cRenderedThing* thing = registry.FindById(static_cast<ThingId>(id));
        if (thing == nullptr) continue;
        if (removeCreatures != 0 || thing->thingType != THING_TYPE_CREATURE) {
            registry.Remove(static_cast<ThingId>(id), true);
        }
    }
    // A beaten dungeon guardian does not come back on any machine.
    if (IsNetworkServer() && spRandomWorld && spRandomWorld->currentSite >= 0 &&
        spRandomWorld->currentSite < sRandomDungeonState::SITE_COUNT) {
        sRandomDungeonSite& site = spRandomWorld->sites[static_cast<size_t>(spRandomWorld->currentSite)];
        // Spawn refuses every encounter of a network game's site whose guardian is -1, so this
        // also ends further spawning there.
        if (site.guardianEncounter == encounterNumber) site.guardianEncounter = -1;
    }
}

int32_t CEncounter::ChooseMonsterCount(const sEncounterRecord& record, bool includeMaximum) {
    const int32_t entries = EntryCount(record);
    const int32_t minimum = record.GetMinimumMembers();
    const int32_t maximum = record.GetMaximumMembers();
    int32_t count = entries;
    if (maximum != 0) {
        // Handled apart because the roll without the maximum would otherwise divide by zero.
        if (maximum == minimum) {
            count = maximum;
        } else if (includeMaximum) {
            // A maximum below the minimum places the minimum.
            count = maximum < minimum ? minimum : NextRulesRandom() % (maximum - minimum + 1) + minimum;
        } else {
            // For a minimum of 2 and a maximum of 5 this gives 2 to 4, while the branch above
            // gives 2 to 5.
            count = NextRulesRandom() % (maximum - minimum) + minimum;
        }
    }
    // The limits come last and override the roll: a roll of 5 with 3 entries places 3, and a
    // record without entries still yields 1.
    if (count > entries) count = entries;
    if (count == 0) count = 1;
    return count;
}

bool CEncounter::RollMonsterCount(sEncounterRecord& record) {
    const sGameState* state = GetGameState();
    CRandomStream stream(state != nullptr ? state->levelDifficulty : 0);
    // Work is done on a copy, so a filling that fails halfway leaves the caller's record as it
    // was.
    sEncounterRecord filled = record;
    if (!CRandomDungeon::FillEncounter(stream, filled)) return false;
    // The roll replaces the member count itself, which is the number Spawn reads in a network game
    // instead of rolling again.
    filled.SetMemberCount(static_cast<uint32_t>(ChooseMonsterCount(filled, true)));
    filled.SetBehaviourMode(COUNT_ROLLED);
    record = filled;
    return true;
}

float CEncounter::MemberAwareness(const sEncounterRecord& record, uint32_t entry) {
    return static_cast<float>(record.GetMemberAwarenessFeet(entry)) * FEET;
}

float CEncounter::LoadedMonsterAwareness(const CMonster& monster, CWorld& world) {
    if (monster.encounterId == -1) return 0.0f;
    sEncounterRecord found;
    CMarkerManager* markers = world.GetMarkerManager();
    if (markers == nullptr || !markers->GetEncounterData(monster.encounterId, found)) return 0.0f;
    Vector3 at;
    monster.GetPosition(at);
    const bool creature = monster.thingType == THING_TYPE_CREATURE;
    float awareness = 0.0f;
    // Negative means no entry has matched yet. On equal distances the earlier entry is kept.
    float nearest = -1.0f;
    for (int32_t entry = 0; entry < EntryCount(found); ++entry) {
        const auto member = static_cast<uint32_t>(entry);
        if (FindMonsterIndexById(found.GetMemberMonsterId(member)) != static_cast<int32_t>(monster.recordIndex) ||
            found.IsMemberNamed(member) != creature || found.GetMemberTag(member) != monster.uniqueTag) {
            continue;
        }
        const float distance = (found.GetMemberPosition(member) - at).Length();
        if (nearest >= 0.0f && distance >= nearest) continue;
        nearest = distance;
        awareness = MemberAwareness(found, member);
    }
    return awareness;
}
