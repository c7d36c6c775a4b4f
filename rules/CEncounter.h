#pragma once

#include <array>
#include <cstdint>

#include "world/markers/sEncounterRecord.h"

class CMonster;
class CWorld;
class cRenderedThing;

// An encounter group: up to 12 monsters a level places together (the guards
// of a room, a wandering band, a fight's reinforcements), spawned from one
// encounter record of the level's marker map. The game master creates one
// when an encounter marker fires, when a fight needs reinforcements and at
// level start; the group remembers its members' thing ids, answers
// membership questions for combat and takes its members out of the world
// again.
class CEncounter {
public:
    static constexpr int MAX_MEMBERS = 12;

    CEncounter();

    // Copies record number of the level and, with place set, creates its
    // monsters; the slot of a member is the entry it was made from. False
    // when the record cannot be found, when a network random-dungeon level
    // forbids the encounter, or when placing made no monster at all.
    bool Spawn(int32_t number, int32_t instanceNumber, CWorld* owner, bool place, int32_t hunt);
    // Removes the members from the world (named creatures stay when
    // removeCreatures is clear).
    void Despawn();
    // Stores the id in the first free slot; false when all 12 are used.
    bool AddMember(int32_t thingId);
    // Whether the id is a member; free slots (-1) are passed over.
    bool HasMember(int32_t thingId) const;
    void SetActive(bool on) { active = on ? 1 : 0; }
    bool IsActive() const { return active != 0; }

    // The member id of a slot, -1 for a free slot or one outside 0..11.
    int32_t GetMemberId(int32_t slot) const;

    // Fills a network game's random-dungeon encounter record with monsters
    // from a stream of the game state's dungeon difficulty and rolls how many
    // of them to place (minimum to maximum, both included); the record is
    // then marked as rolled. False, the record untouched, when it cannot be
    // filled.
    static bool RollMonsterCount(sEncounterRecord& record);
    // How many of a record's entries to place: all for a maximum of 0, else
    // the roll between minimum and maximum (the maximum itself only with
    // includeMaximum), at most the entry count and at least 1.
    static int32_t ChooseMonsterCount(const sEncounterRecord& record, bool includeMaximum);
    // The radius within which the monster of an entry notices the party,
    // from the entry's awareness in feet.
    static float MemberAwareness(const sEncounterRecord& record, uint32_t entry);
    // The awareness of a monster loaded from a save, which keeps none of its
    // own: that of the entry of its encounter it was made from, told by its
    // kind, its tag and, among entries alike in those, the spawn point
    // nearest to it. 0 when its encounter or no such entry is found.
    static float LoadedMonsterAwareness(const CMonster& monster, CWorld& world);

    // Number of the encounter record in the level, -1 none.
    int32_t encounterNumber = -1;
    sEncounterRecord record;
    // When clear, Despawn leaves the named creatures (thing type 3).
    uint8_t removeCreatures = 1;
    // Base thing id of the group: entry i asks for instance + i.
    int32_t instance = 0;
    // Thing ids of the members by entry; -1 free.
    std::array<int32_t, MAX_MEMBERS> memberIds;
    uint32_t memberCount = 0;
    // The world whose registry holds the members (not owned).
    CWorld* world = nullptr;
    // The group takes part in a running fight.
    uint8_t active = 0;

private:
    // What one spawn call decides once for all its monsters.
    struct SpawnCall;
    // Creates the monster of an entry, or takes the named creature of the
    // entry's tag that stands near its place as it; true when the entry has
    // its member.
    bool PlaceEntry(uint32_t entry, SpawnCall& call);
    // Whether a party member sees the monster, or else the party's leader
    // has a way to it.
    bool IsSeenByParty(const CMonster& monster) const;
    // The story items the game master keeps go to the monster's pack.
    void GiveStoredItems(CMonster& monster);
    // The items of the member's treasure label, equipped at once unless the
    // monster keeps them in its pack.
    void GiveTreasure(CMonster& monster, uint16_t label, const SpawnCall& call);
};
