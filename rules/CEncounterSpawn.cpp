// Spawning an encounter group: copying its record and placing its monsters.
#include <cstring>
#include <memory>

#include "core/CGameClock.h"
#include "core/DebugLog.h"
#include "core/NetworkRole.h"
#include "core/LevelInfo.h"
#include "core/NamedCharacterRecord.h"
#include "core/StringTable.h"
#include "core/math/CBoundingBox.h"
#include "core/sGameState.h"
#include "audio/cSoundPackage.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEncounter.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "ui/cInterfaceManager.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/paths/CPathPlanner.h"
#include "world/sRandomDungeonState.h"
#include "world/CRandomDungeon.h"

namespace {

// A named creature already standing this near its spawn point is not made
// again; one farther away is taken out and made anew at the entry.
constexpr float UNIQUE_CREATURE_RANGE = 1200.0f;
// The point tested against the player characters' boxes lies this far above
// the spawn point.
constexpr float OVERLAP_TEST_HEIGHT = 24.0f;
// A creature entry whose monster has this type bit may stand inside a
// player character.
constexpr uint32_t OVERLAP_ALLOWED_TYPE_BIT = 1u << 18;
constexpr uint32_t GLOWING_FIGURE = 10;
constexpr uint32_t ALWAYS_VISIBLE_FIGURE = 3;
constexpr uint32_t SKIN_SIX_FIGURE = 32;
constexpr uint32_t SKIN_VARIANT_FIGURE = 40;
constexpr uint32_t SKIN_SIX = 6;
constexpr const char* ALWAYS_VISIBLE_ENCOUNTER = "DW03235";
// The stored-items creature and the creature whose items stay unequipped.
constexpr const char* STORED_ITEMS_TAG = "nottle";
constexpr const char* UNEQUIPPED_TAG = "emmeric";
// Item numbers from this one up are unique: never two in the world.
constexpr uint16_t FIRST_UNIQUE_ITEM = 875;
constexpr float EYE_HEIGHT = 60.0f;
// Text shown when a network random dungeon's guardian appears.
constexpr int GUARDIAN_TEXT = 982;
constexpr float GUARDIAN_TEXT_LIFE = 25000.0f;
constexpr int32_t NO_ITEM_ROW = 0xFFFF;

// Two empty tags count as the same.
bool SameTag(const char* a, const char* b) { return std::strncmp(a, b, CBrelActor::UNIQUE_TAG_LENGTH) == 0; }

// Null without a game state or game master; Spawn then places its monsters without stopping a
// clock.
CGameClock* GameClock() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMaster != nullptr ? state->gameMaster->GetGameClock() : nullptr;
}

// The random dungeon site the party is in, null outside one.
sRandomDungeonSite* CurrentSite() {
    if (!spRandomWorld || spRandomWorld->currentSite < 0 ||
        spRandomWorld->currentSite >= sRandomDungeonState::SITE_COUNT) {
        return nullptr;
    }
    return &spRandomWorld->sites[static_cast<size_t>(spRandomWorld->currentSite)];
}

// Whether the tag names a character of the named-character table whose
// first price factor is set.
bool IsFormerPartyMember(const char* tag) {
    const NamedCharacterRecord* table = GetNamedCharacters();
    if (table == nullptr) return false;
    for (int i = 0; i < NAMED_CHARACTER_COUNT; ++i) {
        if (table[i].merchantBuyFactor != 0.0f &&
            std::strncmp(table[i].name, tag, NamedCharacterRecord::TAG_LENGTH) == 0) {
            return true;
        }
    }
    return false;
}

// Makes an item object of an item-table row, gives it to the monster and
// enters it in the registry; null when it cannot be given.
CEquipment* GiveItem(CMonster& monster, CWorld& world, int32_t row) {
    auto item = std::make_unique<CEquipment>();
    item->SetItem(row, &world);
    // Kept because the registry takes over ownership below; the pointer stays good as long as the
    // registry holds the item.
    CEquipment* raw = item.get();
    // If the monster refuses the item, it is freed on return and never reaches the registry.
    if (!monster.AddToInventory(raw)) return nullptr;
    if (!world.GetActorList().Add(std::move(item))) return nullptr;
    return raw;
}

}  // namespace

// One object is passed through all PlaceEntry calls of a Spawn, so what an earlier entry decides
// holds for the later ones.
struct CEncounter::SpawnCall {
    // Tells a decision of "not hidden" from no decision yet, so IsSeenByParty runs at most once
    // per call.
    bool hiddenDecided = false;
    bool hidden = false;
    // Once set it stays set, so the treasure of entries placed after a former party member is
    // carried as well.
    bool formerPartyMember = false;
};

// Fills in the group from its record, then places entries in order until enough have a member. The
// early returns leave the group with its record data but no members; the fields for world and
// number are set even when the record is not found. Callers must heed the result, since a false
// group may already hold a copied record.
bool CEncounter::Spawn(int32_t number, int32_t instanceNumber, CWorld* owner, bool place, int32_t hunt) {
    world = owner;
    memberCount = 0;
    encounterNumber = number;
    instance = instanceNumber;
    CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr;
    if (markers == nullptr || !markers->GetEncounterData(number, record)) {
        DebugLog("WARNING: could not find encounter\n");
        return false;
    }
    if (IsNetworkGame()) {
        if (const sRandomDungeonSite* site = CurrentSite()) {
            // In a network game a site with its guardian at -1 spawns no encounter at all; Despawn
            // sets that value when the guardian's group is taken out.
            if (site->guardianEncounter == -1) return false;
            if (site->guardianEncounter == number) {
                char text[256] = {};
                if (GetString(GUARDIAN_TEXT, text, sizeof text) > 0) {
                    if (cInterfaceManager* interface = GetInterfaceManager()) {
                        interface->ShowMessage(text, 250, 500, GUARDIAN_TEXT_LIFE, 255.0f, 255.0f, 255.0f, false,
                                               false);
                    }
                }
            }
        }
    }
    active = 0;
    // Changed in the group's own copy of the record, from which PlaceEntry later reads the mode
    // for each monster. It comes before the return below, so a group that is not placed keeps it
    // too.
    if (hunt > 0) record.SetBehaviourMode(CMonster::MODE_HUNT);
    if (!place) return true;

    sGameState* state = GetGameState();
    // Put back on a network server after placing, so that whatever the monsters' setup does to the
    // game mode does not last.
    const int32_t savedMode = state != nullptr ? state->gameMode : 0;
    CGameClock* clock = GameClock();
    // Remembered so that a clock which was already stopped is not started at the end.
    const bool clockWasRunning = clock != nullptr && !clock->IsStopped();
    if (clockWasRunning) clock->Stop();

    int32_t wanted = 0;
    if (IsNetworkGame()) {
        // The record already holds the number to place; RollMonsterCount stores its roll there.
        // Rolling here again could give a different number.
        wanted = static_cast<int32_t>(record.GetMemberCount());
        DebugLog("Number of monsters %d on encounter %d\n", static_cast<int>(wanted), static_cast<int>(number));
    } else {
        // The maximum itself is left out of this roll: 2 to 5 places 2, 3 or 4.
        wanted = ChooseMonsterCount(record, false);
    }
    // The count stored in the record is kept to its 12 entries.
    const uint32_t entries = record.GetMemberCount() < static_cast<uint32_t>(MAX_MEMBERS)
                                 ? record.GetMemberCount()
                                 : static_cast<uint32_t>(MAX_MEMBERS);
    if (wanted > static_cast<int32_t>(entries)) wanted = static_cast<int32_t>(entries);
    // A count of 0 is raised to 1, yet a record without entries still places nobody, because the
    // loop below has nothing to walk.
    if (wanted == 0) wanted = 1;

    SpawnCall call;
    int32_t placed = 0;
    // A failed entry does not use up the count; a later one takes its turn. With 5 entries, 3
    // wanted and entry 1 failing, entries 0, 2 and 3 are placed and slot 1 stays free.
    for (uint32_t entry = 0; entry < entries && placed < wanted; ++entry) {
        if (PlaceEntry(entry, call)) ++placed;
    }
    // Set from the number placed and not through AddMember, because PlaceEntry stores each id in
    // the slot of its entry, which leaves gaps.
    memberCount = static_cast<uint32_t>(placed);

    if (clockWasRunning) clock->Start();
    if (IsNetworkServer() && state != nullptr) state->gameMode = savedMode;
    // A group that placed nobody would count as beaten at once.
    if (placed == 0) {
        DebugLog("WARNING: encounter %d placed no monster\n", static_cast<int>(number));
        return false;
    }
    return true;
}

// Gives one entry its member in stages: find the monster's record, look for a named creature
// already in the world, create the monster, test its place, register it, then set it up from the
// entry. Up to the registration a failure simply drops the new monster. A creature taken over from
// the world returns early and gets none of the setup or treasure below.
bool CEncounter::PlaceEntry(uint32_t entry, SpawnCall& call) {
    const uint32_t monsterNumber = record.GetMemberMonsterId(entry);
    const int32_t recordIndex = FindMonsterIndexById(monsterNumber);
    const sMonsterRecord* monsterRecord = GetMonsterRecord(recordIndex);
    if (monsterRecord == nullptr) {
        DebugLog("WARNING: could not locate monster %d in DB!\n", static_cast<int>(monsterNumber));
        return false;
    }
    cActorList& registry = world->GetActorList();
    const Vector3 spawnPoint = record.GetMemberPosition(entry);
    const std::string tag = record.GetMemberTag(entry);
    const bool creatureEntry = record.IsMemberNamed(entry);

    if (creatureEntry) {
        for (cRenderedThing* thing = registry.GetFirst(); thing != nullptr; thing = thing->next) {
            if (thing->thingType != THING_TYPE_PLAYER_CHARACTER && thing->thingType != THING_TYPE_CREATURE) continue;
            const auto* actor = dynamic_cast<const CBrelActor*>(thing);
            if (actor == nullptr || !SameTag(actor->uniqueTag, tag.c_str())) continue;
            Vector3 where;
            thing->GetPosition(where);
            if ((where - spawnPoint).Length() <= UNIQUE_CREATURE_RANGE) {
                // Not made twice: a creature standing near is the entry's
                // member, so that the group is not empty (a group of nobody
                // would be beaten at once, or given up by the game master).
                // A party member of the tag stays the party's.
                if (thing->thingType != THING_TYPE_CREATURE) return false;
                memberIds[entry] = static_cast<int32_t>(thing->id);
                return true;
            }
            // The walk ends right after the removal, so the next pointer of a removed thing is not
            // read. The entry then goes on to make a new creature.
            registry.Remove(thing->id, true);
            break;
        }
    }

    // Owned here until the registry takes it, so each return before that frees the monster.
    auto monster = std::make_unique<CMonster>();
    const int32_t type = creatureEntry ? THING_TYPE_CREATURE : THING_TYPE_MONSTER;
    const char* name = GetMonsterName(monsterRecord->nameLine);
    if (!monster->Spawn(name != nullptr ? name : "", type, static_cast<int32_t>(monsterRecord->figureType), world,
                        spawnPoint)) {
        DebugLog("WARNING: monster %d in encounter %s has no model\n", static_cast<int>(entry),
                 record.GetName().c_str());
        return false;
    }
    // Must be set before the monster is registered. With a base of 5000, entry 3 asks for 5003, so
    // the ids tell the entries apart even when some are not placed.
    monster->id = static_cast<ThingId>(instance + static_cast<int32_t>(entry));

    const Vector3 testPoint(spawnPoint.x, spawnPoint.y, spawnPoint.z + OVERLAP_TEST_HEIGHT);
    // Relies on the registry keeping things of one type next to each other: the walk stops at the
    // first thing that is not a player character.
    for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        CBoundingBox box;
        thing->GetBoundsCopy(box);
        if (!box.ContainsPoint(testPoint.x, testPoint.y, testPoint.z)) continue;
        DebugLog("WARNING: monster %d in encounter %s tried to spawn inside actor %s", static_cast<int>(entry),
                 record.GetName().c_str(), thing->name.c_str());
        // Only a named creature with the type bit may stay; any other monster is given up and its
        // entry counts as not placed.
        if (!creatureEntry || (monsterRecord->typeMaskLow & OVERLAP_ALLOWED_TYPE_BIT) == 0) return false;
        break;
    }

    if (monsterRecord->figureType == GLOWING_FIGURE) {
        monster->tint.Set(1.0f, 0.0f, 1.0f, 1.0f);
        monster->SetLightingMode(LIGHTING_FLAT);
        // Comes after the tint is set, so that the glow is the tint saved for this monster.
        monster->SaveTint();
    }
    // Taken before the move below, which leaves the unique pointer empty.
    CMonster* placed = monster.get();
    if (!registry.Add(std::move(monster))) return false;
    // Read from the monster after it was added, so the group remembers the id it really has in the
    // registry.
    const int32_t id = static_cast<int32_t>(placed->id);

    const float facing = static_cast<float>(record.GetMemberHeading(entry));
    // The heading goes to the figure's skin as well as to the monster, so that the model and the
    // monster's facing agree.
    if (placed->figure) {
        if (NmFigureSkin* skin = placed->figure->GetFigure()) skin->SetHeading(facing);
    }
    placed->SetFacing(facing);
    // A save does not keep this value; LoadedMonsterAwareness finds it again from the same record
    // entry.
    placed->awarenessRadius = MemberAwareness(record, entry);

    uint32_t variant = monsterRecord->textureVariant;
    if (monsterRecord->figureType == SKIN_SIX_FIGURE) variant = SKIN_SIX;
    // Variant 0 normally means the figure is left as it is, but figure 40 has it set explicitly.
    // Figure 32 always gets variant 6, whatever its record says.
    if ((variant != 0 || monsterRecord->figureType == SKIN_VARIANT_FIGURE) && placed->figure) {
        placed->figure->SetTextureVariant(0, static_cast<int>(variant));
    }
    const int16_t hitPoints = record.GetMemberHitPoints(entry);
    // An entry with 0 or fewer hit points does not have its recorded state applied.
    if (hitPoints > 0) placed->SetState(record.GetMemberState(entry), true);

    std::array<uint8_t, CBrelActor::AI_PREFERENCES> preferences{};
    for (uint32_t i = 0; i < preferences.size(); ++i) preferences[i] = record.GetMemberAiPreference(entry, i);
    placed->InitFromDatabase(static_cast<uint16_t>(recordIndex), static_cast<int8_t>(record.GetBehaviourMode()),
                             encounterNumber, preferences, hitPoints, record.GetMemberFaction(entry));
    // Follows InitFromDatabase so that the entry's own maximum is the last one set.
    placed->SetMaxHitPoints(record.GetMemberMaxHitPoints(entry));
    DebugLog("%s %d %d/%d\n", placed->name.c_str(), static_cast<int>(id), static_cast<int>(placed->GetHitPoints()),
             static_cast<int>(placed->GetMaxHitPoints(true)));
    memberIds[entry] = id;
    // The tag must be in place before the checks further down, which read uniqueTag to choose how
    // items are given.
    placed->SetUniqueId(tag.c_str());
    CMarkerManager* levelMarkers = world->GetMarkerManager();
    // Only entry 0 does this, so a group is not activating markers once per monster. If entry 0 is
    // not placed, no other entry takes over.
    if (entry == 0 && levelMarkers != nullptr) levelMarkers->ActivateMarkersNear(placed, true, 0);
    placed->InitBehaviour(record.GetMemberPatrolCount(entry));

    // Hidden spawn, decided once per call.
    const LevelInfo* level = GetLevelInfo(world->GetLevelId());
    if (level != nullptr && level->sharedAmbience != 0 && monsterRecord->figureType != ALWAYS_VISIBLE_FIGURE &&
        record.GetName() != ALWAYS_VISIBLE_ENCOUNTER) {
        // The first monster to get here decides for the group: if the party cannot see it or reach
        // it, the later monsters that pass the test above are hidden too, even if one of them
        // stands in view.
        if (!call.hiddenDecided) {
            call.hiddenDecided = true;
            call.hidden = !IsSeenByParty(*placed);
        }
        if (call.hidden) placed->visible = 0;
    }

    // Levels without reverb leave the monster's sounds unfiltered.
    if (placed->soundPackage != nullptr && level != nullptr && level->reverbAmount != 0.0f) {
        placed->soundPackage->AddFilterToAll(cSoundPackage::REVERB_FILTER,
                                             {level->reverbTime, level->reverbAmount,
                                              static_cast<float>(level->reverbThird), 0.0f, 0.0f, 0.0f, 0.0f});
    }

    // Must run before GiveTreasure, which reads the flag set here to choose between carrying and
    // equipping.
    if (IsFormerPartyMember(placed->uniqueTag)) {
        call.formerPartyMember = true;
        if (SameTag(STORED_ITEMS_TAG, placed->uniqueTag) && !IsNetworkGame()) GiveStoredItems(*placed);
    }
    GiveTreasure(*placed, record.GetMemberTreasure(entry), call);
    return true;
}

// Any one member with a line of sight is enough, and only when nobody has one is the costlier path
// search tried. Without a leader or path nodes the answer is no, which hides the group.
bool CEncounter::IsSeenByParty(const CMonster& monster) const {
    const sGameState* state = GetGameState();
    const CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master != nullptr) {
        const CParty& party = master->GetParty();
        for (int32_t member = 0; member < party.GetMemberCount(); ++member) {
            if (world->LineOfSight(static_cast<int32_t>(monster.id), party.GetMember(member), 0.0f, EYE_HEIGHT,
                                   0.0f)) {
                return true;
            }
        }
    }
    // Otherwise the group shows when the party's leader can walk to it.
    const cRenderedThing* leader =
        world->GetActorList().FindById(static_cast<ThingId>(world->GetGroup().GetLeaderId()));
    CPathNodeList* nodes = world->GetPathNodeList(0);
    if (leader == nullptr || nodes == nullptr) return false;
    Vector3 from;
    Vector3 to;
    leader->GetPosition(from);
    monster.GetPosition(to);
    // Needed only for the search; the result says whether a way exists and the path itself is
    // dropped.
    CPath path(static_cast<int32_t>(leader->id));
    return FindPath(from, to.x, to.y, to.z, *nodes, path, false, -1);
}

void CEncounter::GiveStoredItems(CMonster& monster) {
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr ? state->gameMaster : nullptr;
    if (master == nullptr) return;
    for (int32_t i = 0; i < master->GetCriticalPathItemCount(); ++i) {
        const int32_t row = FindItemIndexById(static_cast<uint16_t>(master->GetCriticalPathItem(i)));
        // An id without a row in the item table is passed over and the rest are still given.
        if (row < 0) continue;
        if (CEquipment* item = GiveItem(monster, *world, row)) item->carried = 1;
    }
    // Emptying the list keeps the same items from being handed out a second time.
    master->criticalPathItemCount = 0;
}

void CEncounter::GiveTreasure(CMonster& monster, uint16_t label, const SpawnCall& call) {
    const sTreasureRecord* treasure = GetTreasureRecord(FindTreasureIndexByLabel(label));
    // A label without a treasure record gives nothing, and the monster is placed all the same.
    if (treasure == nullptr) return;
    cActorList& registry = world->GetActorList();
    for (const sTreasureEntry& slot : treasure->entries) {
        const sItemRecord* row = GetItemRecord(slot.itemIndex);
        if (slot.itemIndex == NO_ITEM_ROW || row == nullptr) continue;
        // Checked against the registry, where GiveItem also enters what it makes. If a label lists
        // item 900 twice, the second is skipped because the first is already there; item 100 would
        // be given twice.
        if (row->itemId >= FIRST_UNIQUE_ITEM) {
            bool exists = false;
            // Like the walk over player characters, this needs equipment to be grouped together in
            // the registry.
            for (const cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_EQUIPMENT);
                 thing != nullptr && thing->thingType == THING_TYPE_EQUIPMENT && !exists; thing = thing->next) {
                const auto* other = dynamic_cast<const CEquipment*>(thing);
                const sItemRecord* otherRow = other != nullptr ? other->GetRecord() : nullptr;
                exists = otherRow != nullptr && otherRow->itemId == row->itemId;
            }
            if (exists) continue;
        }
        CEquipment* item = GiveItem(monster, *world, slot.itemIndex);
        // An item that cannot be given is left out, and the next slot is still tried.
        if (item == nullptr) continue;
        if (call.formerPartyMember) {
            item->carried = 1;
        } else if (!SameTag(monster.uniqueTag, UNEQUIPPED_TAG)) {
            monster.EquipInventoryItem(static_cast<int32_t>(item->id), row->slotMask);
            // An item has a visible flag of its own, so equipment of a hidden group has to be
            // hidden separately or it would show without its wearer.
            if (call.hidden) item->visible = 0;
        }
    }
}
