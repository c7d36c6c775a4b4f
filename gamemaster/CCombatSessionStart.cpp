// The start of a fight, groups joining it, sides changing, and its end with
// the tally, treasure, game flags, conversation and experience.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/cCombatantHolding.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/MonsterTables.h"
#include "rules/TreasureTables.h"
#include "rules/cDiceSource.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"
#include "world/sRandomDungeonState.h"
#include "world/CRandomDungeon.h"

namespace {

// This caps only the radius taken from an encounter record; WidenRadius runs after the cap and may
// pass it. A record of 250 feet starts at 200, and a combatant 230 feet out then makes it 240.
constexpr int32_t MAX_AREA_FEET = 200;
// A combatant beyond the radius widens it to this many feet past it.
constexpr int32_t AREA_MARGIN_FEET = 10;
// World units in a foot: positions and distances are in world units, while radiusFeet is in feet,
// so one side must be converted before they are compared.
constexpr float FEET = 12.0f;
// This encounter centres on its own point, keeps its recorded radius at the start without
// widening, and has its own pair of outcomes when the party loses.
constexpr const char* DUEL_ENCOUNTER = "DW03014";
// The encounter whose fight centres on its own point as the duel does.
constexpr const char* CENTRED_ENCOUNTER = "CPC1001";
// Encounter outcomes (game flags of kind 2).
constexpr int32_t FLAG_KIND_ENCOUNTER = 2;
// AddReinforcements reads this value back, so a group flagged with it is not brought into a later
// fight.
constexpr int8_t OUTCOME_BEATEN = 2;
constexpr int8_t OUTCOME_PARTY_HELD = 1;
constexpr int8_t OUTCOME_DUEL_FOES_STANDING = 4;
constexpr int8_t OUTCOME_DUEL_NO_ONE_STANDING = 7;
// A wiped-out party is told after this delay.
constexpr uint32_t DEFEAT_DELAY_MS = 1000;
// The wait before experience is given; the longer one applies as soon as an encounter names a
// conversation, even if that conversation is not found or its speaker cannot talk.
constexpr uint32_t AWARD_DELAY_MS = 500;
constexpr uint32_t AWARD_DELAY_CONVERSATION_MS = 3000;
constexpr uint32_t AFTER_COMBAT_DELAY_MS = 2000;
// Beaten encounters leave the game master's list this long after the fight.
constexpr uint32_t REMOVAL_DELAY_MS = 7000;
// Multiplied by the site's number, and paid in full to each survivor rather than shared.
constexpr int32_t DUNGEON_GUARDIAN_EXPERIENCE = 1000;
// Starting value for the nearest-thing search, so large that the first able candidate replaces it.
constexpr float NO_DISTANCE = 1.0e9f;
// Speakers of a conversation that need no actor.
constexpr const char* ACTORLESS_SPEAKERS[] = {"TheDM", "DM", "nobody"};

// True in a single-player game and on the server. A network client gets false, and JoinCombat then
// makes no initiative roll of its own.
bool IsLocalGameMasterMachine() { return !IsNetworkGame() || IsNetworkServer(); }

}  // namespace

// What the end of a fight counts.
struct CCombatSession::Tally {
    // Player characters still up. Empty means the party did not win; EndCombat may add one held
    // character here when nobody stands on the field.
    std::vector<int32_t> survivors;
    // Creatures and monsters still up, whether or not they were enemies of the party. EndCombat
    // may raise it to 1 for a held creature.
    int32_t foesStanding = 0;
    int32_t fallen = 0;
    // Raw sum over the monsters that are down, before the network doubling and the division among
    // survivors.
    int32_t experience = 0;
    // Tells a total defeat (zero) from a loss in which some of the party is merely held.
    int32_t heldCharacters = 0;
    int32_t heldCreatures = 0;
    // The held thing nearest the centre, up and able, -1 none.
    int32_t nearestHeld = -1;
    // Kept beside the id because it decides which side the last held one counts for.
    int32_t nearestHeldType = -1;
};

// The per-combatant arrays run in parallel: row k means the same combatant in all of them, so a
// new array needs its starting value here too. A full table returns false and changes nothing.
// Duplicate ids are not looked for.
bool CCombatSession::AppendCombatant(int32_t id, uint16_t combatantFlags) {
    if (combatantCount >= MAX_COMBATANTS) return false;
    ids[combatantCount] = id;
    flags[combatantCount] = combatantFlags;
    initiative[combatantCount] = 0;
    initiativeModifier[combatantCount] = 0;
    stripSlot[combatantCount] = -1;
    enemies[combatantCount].fill(-1);
    opportunityTargets[combatantCount].fill(-1);
    opportunityCount[combatantCount] = 0;
    ++combatantCount;
    return true;
}

// A row is a fixed list in which -1 marks a free slot, and holes are refilled first: adding 4 to
// {7, -1, 9} gives {7, 4, 9}. The result is false for a bad row or a full list, and true if unique
// is set and the id is there already. Without unique the same id can be stored twice.
bool CCombatSession::AddEnemy(uint32_t row, int32_t id, bool unique) {
    if (row >= MAX_COMBATANTS) return false;
    if (unique) {
        for (int32_t enemy : enemies[row]) {
            if (enemy == id) return true;
        }
    }
    for (int32_t& enemy : enemies[row]) {
        if (enemy != -1) continue;
        enemy = id;
        return true;
    }
    return false;
}

// Clears each copy of the id, since AddEnemy can store duplicates, and leaves holes instead of
// closing the list up. Readers must therefore skip -1 and not stop at it.
void CCombatSession::RemoveEnemy(uint32_t row, int32_t id) {
    if (row >= MAX_COMBATANTS) return;
    for (int32_t& enemy : enemies[row]) {
        if (enemy == id) enemy = -1;
    }
}

// Tests a pair of rows by faction. The same faction is never hostile, and neither is an allied
// faction facing a player character. Alliance shields only player characters: an allied guard and
// a monster of another faction are still hostile to each other. The answer is the same with i and
// j swapped.
bool CCombatSession::AreHostile(uint32_t i, uint32_t j, int8_t alliedA, int8_t alliedB) const {
    if (ids[i] == -1 || ids[j] == -1) return false;
    const int32_t factionI = Faction(ids[i]);
    const int32_t factionJ = Faction(ids[j]);
    if (factionI == factionJ) return false;
    // Allied means one of the two factions named by the caller's encounter, or one marked for the
    // whole session. The range check keeps a negative or too large faction number from indexing
    // the table.
    const auto allied = [&](int32_t faction) {
        if (faction == alliedA || faction == alliedB) return true;
        return faction >= 0 && faction < FACTIONS && alliedFactions[static_cast<size_t>(faction)] != 0;
    };
    if (allied(factionI) && ThingType(ids[j]) == THING_TYPE_PLAYER_CHARACTER) return false;
    if (allied(factionJ) && ThingType(ids[i]) == THING_TYPE_PLAYER_CHARACTER) return false;
    return true;
}

// Grows the radius until it covers the placed combatants and never shrinks it, so a caller that
// moves the centre must first set the radius back to its base value.
void CCombatSession::WidenRadius() {
    for (uint32_t k = 0; k < combatantCount && k < MAX_COMBATANTS; ++k) {
        const cRenderedThing* thing = Thing(ids[k]);
        if (thing == nullptr) continue;
        Vector3 position;
        thing->GetPosition(position);
        const float distance = (position - centre).Length();
        if (distance > static_cast<float>(radiusFeet) * FEET) {
            // At 1500 units from the centre the distance is 125 feet, so a radius of 100 becomes
            // 135. The inner limit keeps the added margin from overflowing the integer.
            radiusFeet = AREA_MARGIN_FEET + std::min(TruncateToWord(distance / FEET), INT32_MAX - AREA_MARGIN_FEET);
        }
    }
}

// Builds the session afresh from one encounter and the parties, then opens the first turn. A
// surprise of -1 means none: everyone is aware and the round is 0. From 0 up the party waits, from
// -2 down the encounter's members wait, and in both cases the round starts at -1, which leaves one
// round ahead of round 0.
void CCombatSession::StartCombat(const PartyArray* partyArray, uint32_t count, CEncounter* encounter, int32_t surprise,
                                 CWorld* owner) {
    if (encounter == nullptr) return;
    sGameState* state = GetGameState();
    if (state != nullptr && state->cheatKeys != 0) {
        // Presses made before the fight do not count.
        platform::GetKeyState().Query(platform::KEY_BACK);
        platform::GetKeyState().Query('0');
    }
    world = owner;
    const std::string name = encounter->record.GetName();
    if (state != nullptr) {
        std::memset(state->combatEncounterName, 0, sizeof state->combatEncounterName);
        std::strncpy(state->combatEncounterName, name.c_str(), sGameState::ENCOUNTER_NAME_LENGTH);
    }
    encounters.fill(nullptr);
    encounters[0] = encounter;
    encounterCount = 1;
    removeAfterCombat.fill(0);
    parties = partyArray;
    partyCount = static_cast<uint8_t>(count);
    // An encounter that is already active locks the fight: AddEncounter refuses further groups
    // until EndCombat clears the lock.
    joinLocked = encounter->IsActive() ? 1 : 0;
    round = static_cast<int16_t>(surprise == -1 ? 0 : -1);
    current = 0;
    combatantCount = 0;
    // The lists must be emptied before the rows are filled, because the hostility pass below adds
    // enemies without looking for duplicates.
    ids.fill(-1);
    for (std::array<int32_t, MAX_COMBATANTS>& row : enemies) row.fill(-1);
    reinforcementPending =
        encounter->record.GetReinforcement() != -1 && encounter->record.GetReinforcementTrigger() == 0 ? 1 : 0;

    // The encounter's members take the first rows and the party follows. A combatant that no
    // longer fits is dropped silently, since the result of AppendCombatant is not used.
    for (int32_t id : encounter->memberIds) {
        if (id != -1) AppendCombatant(id, surprise <= -2 ? COMBATANT_WAITING : COMBATANT_AWARE);
    }
    for (uint32_t p = 0; parties != nullptr && p < partyCount && p < parties->size(); ++p) {
        const CParty* party = (*parties)[p].get();
        if (party == nullptr) continue;
        for (int32_t m = 0; m < party->GetMemberCount(); ++m) {
            AppendCombatant(party->GetMember(m), surprise >= 0 ? COMBATANT_WAITING : COMBATANT_AWARE);
        }
    }

    if (name == DUEL_ENCOUNTER || name == CENTRED_ENCOUNTER) {
        centre = encounter->record.GetPosition();
    } else {
        // The centre is the mean position of those that have a thing in the world. With none
        // placed the sum stays at the origin, which also avoids dividing by zero.
        Vector3 sum(0.0f, 0.0f, 0.0f);
        int32_t placed = 0;
        for (uint32_t k = 0; k < combatantCount; ++k) {
            const cRenderedThing* thing = Thing(ids[k]);
            if (thing == nullptr) continue;
            Vector3 position;
            thing->GetPosition(position);
            sum = sum + position;
            ++placed;
        }
        centre = placed > 0 ? sum * (1.0f / static_cast<float>(placed)) : sum;
    }
    radiusFeet = encounter->record.GetRadiusFeet();
    // The cap comes before the widening: in the other order a distant combatant could end up
    // outside the area.
    if (radiusFeet > MAX_AREA_FEET) radiusFeet = MAX_AREA_FEET;
    if (name != DUEL_ENCOUNTER) WidenRadius();

    // The combat music track from the two sides' character levels.
    int32_t highestMember = 0;
    // Members are counted from the encounter's own list and the party from the combatant rows, so
    // a party member that found no room does not weigh in.
    int32_t memberSum = 0;
    int32_t highestParty = 0;
    int32_t partySum = 0;
    for (int32_t id : encounter->memberIds) {
        const CBrelActor* actor = id != -1 ? Actor(id) : nullptr;
        if (actor == nullptr) continue;
        const int32_t level = actor->GetCharacterLevel() & 0xFF;
        highestMember = std::max(highestMember, level);
        memberSum += level;
    }
    for (uint32_t k = 0; k < combatantCount; ++k) {
        const CBrelActor* actor = IsPartyMember(ids[k]) ? Actor(ids[k]) : nullptr;
        if (actor == nullptr) continue;
        const int32_t level = actor->GetCharacterLevel() & 0xFF;
        highestParty = std::max(highestParty, level);
        partySum += level;
    }
    // If the strongest member outranks the strongest party character, the track is the gap: 9
    // against 6 gives 3. Otherwise it is the ratio of the level sums in whole numbers: four
    // members of level 3 against levels 4 and 2 give 12 / 6 = 2. A party sum of zero gives 0.
    const int32_t track =
        highestMember > highestParty ? highestMember - highestParty : (partySum != 0 ? memberSum / partySum : 0);
    PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_STARTS, track});

    RollInitiative();
    RebuildInitiativeStrip(false);
    const int8_t alliedA = encounter->record.GetAlliedFaction(0);
    const int8_t alliedB = encounter->record.GetAlliedFaction(1);
    // Each ordered pair is visited, so both rows of a hostile pair receive the other's id.
    for (uint32_t i = 0; i < combatantCount; ++i) {
        PostToThing(ids[i], GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_MODE, 1});
        for (uint32_t j = 0; j < combatantCount; ++j) {
            if (AreHostile(i, j, alliedA, alliedB)) AddEnemy(i, ids[j], false);
        }
        opportunityCount[i] = 0;
    }
    active = 1;
    // This lies past the last row (7 for 6 combatants, whose rows end at 5), so nobody is the
    // current combatant when NextTurn is called.
    current = combatantCount + 1;
    NextTurn(true);
    combatStartTime = GetSystemTime();
}

// Adds a whole group to the running fight. The checks come before any change, so false leaves the
// session as it was: no encounter, no free encounter slot, too few rows for its member count, a
// locked fight, or a group that is already in. With reroll set, everyone's initiative is rolled
// again.
bool CCombatSession::AddEncounter(CEncounter* encounter, bool reroll) {
    if (encounter == nullptr || encounterCount >= MAX_ENCOUNTERS ||
        combatantCount + encounter->memberCount > static_cast<uint32_t>(MAX_COMBATANTS) || joinLocked != 0) {
        return false;
    }
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] == encounter) return false;
    }
    encounters[encounterCount++] = encounter;
    if (encounter->record.GetReinforcement() != -1 && encounter->record.GetReinforcementTrigger() == 0) {
        reinforcementPending = 1;
    }
    // Rows from here on are the newcomers; the hostility loops below depend on this split.
    const uint32_t first = combatantCount;
    Vector3 sum(0.0f, 0.0f, 0.0f);
    for (int32_t id : encounter->memberIds) {
        const cRenderedThing* thing = id != -1 ? Thing(id) : nullptr;
        // Creatures and members without a thing in the world get no row, so fewer rows may be
        // added than the member count tested above.
        if (thing == nullptr || thing->thingType == THING_TYPE_CREATURE) continue;
        if (!AppendCombatant(id, 0)) break;
        PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_MODE, 1});
        Vector3 position;
        thing->GetPosition(position);
        sum = sum + position;
    }
    const uint32_t added = combatantCount - first;
    // The centre moves halfway to the newcomers' mean position: from x = 0 with newcomers around x
    // = 240 it goes to 120. If none were added it stays, and no division by zero takes place.
    if (added > 0) centre = (centre + sum * (1.0f / static_cast<float>(added))) * 0.5f;
    // The centre has moved, so earlier widening no longer fits. The radius restarts from the
    // largest encounter's, capped, and is widened again for all combatants.
    radiusFeet = std::min(LargestEncounterRadius(), MAX_AREA_FEET);
    WidenRadius();

    const int8_t alliedA = encounter->record.GetAlliedFaction(0);
    const int8_t alliedB = encounter->record.GetAlliedFaction(1);
    // Older rows are matched only against newcomers and newcomers against everyone. Pairs of older
    // combatants are left out because their lists are already filled and AddEnemy is not asked to
    // look for duplicates here.
    for (uint32_t i = 0; i < first; ++i) {
        for (uint32_t j = first; j < combatantCount; ++j) {
            if (AreHostile(i, j, alliedA, alliedB)) AddEnemy(i, ids[j], false);
        }
    }
    for (uint32_t i = first; i < combatantCount; ++i) {
        for (uint32_t j = 0; j < combatantCount; ++j) {
            if (AreHostile(i, j, alliedA, alliedB)) AddEnemy(i, ids[j], false);
        }
    }
    for (uint32_t k = 0; k < combatantCount; ++k) {
        if (ids[k] != -1) opportunityCount[k] = 0;
    }
    // A charmed combatant fights the enemies of its charmer, itself excepted.
    for (uint32_t k = 0; k < combatantCount; ++k) {
        const CBrelActor* actor = Actor(ids[k]);
        if (actor == nullptr) continue;
        for (const std::unique_ptr<CGameEffect>& effect : actor->gameEffects) {
            const sEffectType* row = effect ? GetEffectType(effect->type) : nullptr;
            if (row == nullptr || row->category != EFFECT_CATEGORY_CHANGED_SIDES) continue;
            // A charmer outside this fight has no enemy row to copy, so its effect is passed over.
            const int32_t source = IndexOf(effect->casterId);
            if (source < 0 || Thing(effect->casterId) == nullptr) continue;
            for (int32_t enemy : enemies[static_cast<size_t>(source)]) {
                // The charmer's list may well hold the charmed combatant from before it was
                // turned, hence the test against its own id. Duplicates are refused because the
                // row was already filled above.
                if (enemy != -1 && enemy != ids[k]) AddEnemy(k, enemy, true);
            }
        }
    }
    if (reroll) RollInitiative();
    return true;
}

// Brings a group in without disturbing the order of those already fighting: only the new rows are
// rolled for, and they start as waiting. If AddEncounter refuses, nothing is changed.
bool CCombatSession::JoinCombat(CEncounter* encounter) {
    const uint32_t first = combatantCount;
    if (!AddEncounter(encounter, false)) return false;
    for (uint32_t k = first; k < combatantCount; ++k) {
        flags[k] |= COMBATANT_WAITING;
        const CBrelActor* actor = Actor(ids[k]);
        const int32_t modifier = actor != nullptr ? actor->GetInitiative() : 0;
        initiativeModifier[k] = static_cast<int16_t>(modifier);
        // On a network client the value stays at the 0 set by AppendCombatant.
        if (IsLocalGameMasterMachine()) initiative[k] = static_cast<int16_t>(RollDice(10, 1) + modifier);
    }
    return true;
}

// Calls in the reinforcement of each encounter whose trigger matches. Encounters added on the way
// extend the loop, so a reinforcement with a matching trigger of its own is handled in the same
// call. The test of active stops the loop once the fight is over.
void CCombatSession::AddReinforcements(int32_t trigger) {
    for (uint32_t slot = 0; slot < encounterCount && active != 0; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr) continue;
        const int32_t number = encounter->record.GetReinforcement();
        if (number == -1 || encounter->record.GetReinforcementTrigger() != trigger) continue;
        // Cleared before the lookup, so the mark is gone even if the record is missing or its
        // group was already beaten.
        reinforcementPending = 0;
        sEncounterRecord reinforcement;
        if (!ReadEncounterRecord(world, number, reinforcement)) {
            DebugLog("WARNING: could not find encounter data in marker!\n");
            continue;
        }
        if (owner_ == nullptr ||
            owner_->GetGameFlag(reinforcement.GetName().c_str(), FLAG_KIND_ENCOUNTER) == OUTCOME_BEATEN) {
            continue;
        }
        // The game master lets a group that sees the fight join it already.
        CEncounter* arrived = owner_->AddEncounter(number, 0, -1);
        if (arrived == nullptr) continue;
        NotifyTurn(GetCurrentCombatant(), false);
        bool joined = false;
        // A group that has joined by itself would be refused by AddEncounter as a duplicate, and
        // that would look like a failure. It is recognised here and only the initiative is rolled
        // again.
        for (uint32_t other = 0; other < encounterCount && !joined; ++other) joined = encounters[other] == arrived;
        if (joined) {
            RollInitiative();
        } else if (!AddEncounter(arrived, true)) {
            // A failed arrival ends the fight only for trigger 0; for other triggers the fight
            // goes on without the group. The return matters because EndCombat may have reset the
            // encounter list this loop walks.
            if (trigger == 0) {
                DebugLog("WARNING: couldn't add reinforcment encounter, terminating combat.\n");
                EndCombat();
                return;
            }
            continue;
        }
        // Newcomers under trigger 0 begin with a fresh round; under other triggers they enter the
        // round in progress.
        if (trigger == 0) NewRound();
    }
}

// Sets the party and one outsider against each other. If neither id is a party member nothing
// happens, and nothing happens either if the outsider belongs to no encounter in this fight. Only
// that one outsider turns, not the rest of its group.
void CCombatSession::MakeHostile(int32_t a, int32_t b) {
    int32_t side = -1;
    if (IsPartyMember(a)) {
        side = b;
    } else if (IsPartyMember(b)) {
        side = a;
    }
    if (side == -1) return;
    const CParty* party = FirstParty();
    const int32_t sideIndex = IndexOf(side);
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] == nullptr || !encounters[slot]->HasMember(side)) continue;
        for (int32_t m = 0; m < party->GetMemberCount(); ++m) {
            const int32_t member = party->GetMember(m);
            const int32_t memberIndex = IndexOf(member);
            // The two directions are written separately, since either side may have no combatant
            // row. Repeated calls are harmless because duplicates are refused.
            if (sideIndex >= 0) AddEnemy(static_cast<uint32_t>(sideIndex), member, true);
            if (memberIndex >= 0) AddEnemy(static_cast<uint32_t>(memberIndex), side, true);
        }
    }
}

// Adjusts how a stands towards the group of b: with changed set a is made their foe, without it
// the enmity is dropped. A party containing b is looked for first; failing that, the members of
// b's encounter that share its faction are used. If a is not in the fight nothing is done.
void CCombatSession::UpdateHostility(int32_t a, int32_t b, bool changed) {
    const int32_t aIndex = IndexOf(a);
    if (aIndex < 0) return;
    const uint32_t aRow = static_cast<uint32_t>(aIndex);
    const auto isEnemyOfA = [&](int32_t id) { return AreEnemies(a, id); };
    // Holds for an actor that is under no side-changing effect. An id without an actor is not
    // steady, so it gains no new enmity.
    const auto steady = [&](int32_t id) {
        const CBrelActor* actor = Actor(id);
        return actor != nullptr && !actor->HasSideChangeEffect();
    };
    for (uint32_t p = 0; parties != nullptr && p < partyCount && p < parties->size(); ++p) {
        const CParty* party = (*parties)[p].get();
        if (party == nullptr || !party->IsMember(b)) continue;
        for (int32_t m = 0; m < party->GetMemberCount(); ++m) {
            const int32_t member = party->GetMember(m);
            if (member == a) continue;
            const int32_t memberIndex = IndexOf(member);
            if (!changed) {
                // Enmity is dropped in both directions, and here without the steady test, so a
                // turned party member is cleared as well.
                if (memberIndex >= 0) RemoveEnemy(static_cast<uint32_t>(memberIndex), a);
                RemoveEnemy(aRow, member);
            } else if (!isEnemyOfA(member) && steady(member)) {
                AddEnemy(aRow, member, true);
                if (memberIndex >= 0) AddEnemy(static_cast<uint32_t>(memberIndex), a, true);
            }
        }
        // Combatants outside the party that are under a side-changing effect follow it: a enters
        // or leaves their lists together with the party's.
        for (uint32_t c = 0; c < combatantCount; ++c) {
            const int32_t other = ids[c];
            if (other == -1 || other == a || party->IsMember(other)) continue;
            const CBrelActor* actor = Actor(other);
            if (actor == nullptr || !actor->HasSideChangeEffect()) continue;
            if (changed) {
                AddEnemy(c, a, true);
            } else {
                RemoveEnemy(c, a);
            }
        }
        return;
    }
    // Reached only when no party holds b, because the party branch above returns.
    const int32_t slot = EncounterOf(b);
    if (slot < 0) return;
    const CEncounter& encounter = *encounters[static_cast<size_t>(slot)];
    int32_t bEntry = -1;
    for (int32_t entry = 0; entry < CEncounter::MAX_MEMBERS; ++entry) {
        if (encounter.GetMemberId(entry) == b) bEntry = entry;
    }
    if (bEntry < 0) return;
    // The faction is read from the encounter record by entry number, not from the actor, so b must
    // first be found among the entries. The comparison in the loop below uses the same source.
    const int8_t faction = encounter.record.GetMemberFaction(static_cast<uint32_t>(bEntry));
    // The source stands with its faction: whom it turned is no foe of its own.
    for (int32_t entry = 0; entry < CEncounter::MAX_MEMBERS; ++entry) {
        const int32_t member = encounter.GetMemberId(entry);
        if (member == -1 || member == a ||
            encounter.record.GetMemberFaction(static_cast<uint32_t>(entry)) != faction) {
            continue;
        }
        const int32_t memberIndex = IndexOf(member);
        if (!changed) {
            // A member under a side-changing effect keeps a on its own list; only the entry in a's
            // row is removed for it.
            if (memberIndex >= 0 && steady(member)) RemoveEnemy(static_cast<uint32_t>(memberIndex), a);
            RemoveEnemy(aRow, member);
        } else if (!isEnemyOfA(member) && steady(member)) {
            AddEnemy(aRow, member, true);
        }
    }
}

// --- The end of a fight ---

bool CCombatSession::TurnNeutralsHostile() {
    const CParty* party = FirstParty();
    const int32_t leader = party != nullptr ? party->GetMember(0) : -1;
    // Without a leader, or with a creature in the first place of the party, nobody is turned and
    // the fight may end.
    if (leader == -1 || ThingType(leader) == THING_TYPE_CREATURE) return false;
    bool turned = false;
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr || !encounter->record.FightsToTheEnd()) continue;
        for (int32_t member : encounter->memberIds) {
            // Those down, under a side-changing effect, already enemies or of the creature type
            // are passed over. Skipping existing enemies keeps the same member from holding up the
            // end again and again.
            const CBrelActor* actor = member != -1 ? Actor(member) : nullptr;
            if (actor == nullptr || !IsUp(*actor) || actor->HasSideChangeEffect() || AreEnemies(member, leader) ||
                actor->thingType == THING_TYPE_CREATURE) {
                continue;
            }
            MakeHostile(leader, member);
            PostToThing(leader, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_END_SIDE_CHANGE});
            turned = true;
        }
    }
    return turned;
}

// Counts both sides and takes each combatant out of combat mode, undoing the message sent when it
// entered. Only those with a row are counted; held things are added afterwards by
// RestoreHeldThings.
void CCombatSession::TallyCombatants(Tally& tally) {
    for (uint32_t k = 0; k < combatantCount; ++k) {
        opportunityCount[k] = 0;
        const int32_t id = ids[k];
        const CBrelActor* actor = Actor(id);
        if (actor == nullptr) continue;
        PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ROUND_TICK, ROUND_MS, 1});
        if (IsUp(*actor)) {
            if (actor->thingType == THING_TYPE_PLAYER_CHARACTER) {
                tally.survivors.push_back(id);
            } else if (actor->thingType == THING_TYPE_CREATURE || actor->thingType == THING_TYPE_MONSTER) {
                ++tally.foesStanding;
            }
        } else if (actor->thingType == THING_TYPE_MONSTER) {
            // Only a monster that is down brings experience; one still up adds to the foes
            // instead. A creature that is down is counted nowhere.
            const auto* monster = dynamic_cast<const CMonster*>(actor);
            const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr;
            if (record != nullptr) tally.experience += static_cast<int32_t>(record->experienceValue);
        } else if (actor->thingType == THING_TYPE_PLAYER_CHARACTER) {
            ++tally.fallen;
        }
        PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_MODE, 0});
    }
}

// Returns held things to the world and counts them. It must run after TallyCombatants, because
// whether anyone still stands decides if a nearest held thing is looked for. Monsters in the
// holding are passed over.
void CCombatSession::RestoreHeldThings(Tally& tally) {
    cCombatantHolding* holding = GetCombatantHolding();
    if (holding == nullptr || world == nullptr) return;
    const bool nobodyStands = tally.survivors.empty() && tally.foesStanding == 0;
    float best = NO_DISTANCE;
    for (int index = 0; index < holding->GetCount(); ++index) {
        cRenderedThing* thing = holding->Get(index);
        if (thing == nullptr || thing->thingType == THING_TYPE_MONSTER) continue;
        // Id, type, position and ability are read before Restore hands the thing back to the
        // world, and only these copies are used afterwards.
        const int32_t id = static_cast<int32_t>(thing->id);
        const int32_t type = thing->thingType;
        const auto* actor = dynamic_cast<const CBrelActor*>(thing);
        Vector3 position;
        thing->GetPosition(position);
        const bool able = actor != nullptr && IsUp(*actor) && !actor->IsDisabled();
        holding->Restore(world->GetActorList(), index);
        PostToThing(id, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_MODE, 0});
        if (type == THING_TYPE_PLAYER_CHARACTER) ++tally.heldCharacters;
        if (type == THING_TYPE_CREATURE) ++tally.heldCreatures;
        const float distance = (position - centre).Length();
        // An equal distance does not replace the earlier find, so the first in holding order wins
        // a tie.
        if (nobodyStands && able && distance < best) {
            best = distance;
            tally.nearestHeld = id;
            tally.nearestHeldType = type;
        }
    }
}

// Treasure needs a clear field: one foe standing or one creature held and none is placed. The
// outcome flags are set in either case, so a win with foes left still marks the encounters as
// beaten.
void CCombatSession::AwardWin(const Tally& tally) {
    if (tally.foesStanding == 0 && tally.heldCreatures == 0) {
        for (uint32_t slot = 0; slot < encounterCount; ++slot) {
            const CEncounter* encounter = encounters[slot];
            if (encounter == nullptr) continue;
            const uint16_t label = encounter->record.GetTreasureId();
            if (FindTreasureIndexByLabel(label) < 0) continue;
            // The treasure goes where the first listed member is, or to that entry's recorded
            // position if its thing is gone. This starting value serves an encounter without any
            // listed member.
            Vector3 where = encounter->record.GetMemberPosition(0);
            for (int32_t entry = 0; entry < CEncounter::MAX_MEMBERS; ++entry) {
                const int32_t member = encounter->GetMemberId(entry);
                if (member == -1) continue;
                if (const cRenderedThing* thing = Thing(member)) {
                    thing->GetPosition(where);
                } else {
                    where = encounter->record.GetMemberPosition(static_cast<uint32_t>(entry));
                }
                break;
            }
            Post(ADDRESS_GAME_MASTER, 1, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE,
                 {label, IsNetworkGame() ? encounter->instance : -1, TruncateToWord(where.x),
                  TruncateToWord(where.y), TruncateToWord(where.z)});
        }
    }
    PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_ENDED, 0, tally.fallen});
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr) continue;
        // In a network game the flag travels as a message to the game; otherwise it is set
        // directly on the owner.
        if (IsNetworkGame()) {
            PostToGame(GAMEMESSAGE_FIGHT_COMMAND,
                       {FIGHT_ENCOUNTER_FLAG, encounter->encounterNumber, FLAG_KIND_ENCOUNTER, OUTCOME_BEATEN});
        } else if (owner_ != nullptr) {
            owner_->SetGameFlag(encounter->record.GetName().c_str(), FLAG_KIND_ENCOUNTER, OUTCOME_BEATEN);
        }
        if (owner_ != nullptr) owner_->ClearEngagement(encounter->encounterNumber);
    }
}

// Records a lost fight in which some characters were held. Ordinary encounters get the held
// outcome; the duel gets one of two, depending on whether a foe still stands, and a held creature
// that EndCombat counted as standing is included in that.
void CCombatSession::MarkLoss(const Tally& tally) {
    for (uint32_t slot = 0; slot < encounterCount && owner_ != nullptr; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr) continue;
        const std::string name = encounter->record.GetName();
        int8_t outcome = OUTCOME_PARTY_HELD;
        if (name == DUEL_ENCOUNTER) {
            outcome = tally.foesStanding == 0 ? OUTCOME_DUEL_NO_ONE_STANDING : OUTCOME_DUEL_FOES_STANDING;
        }
        owner_->SetGameFlag(name.c_str(), FLAG_KIND_ENCOUNTER, outcome);
    }
    PostToGame(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_ENDED, 0, tally.fallen});
}

// False only if the speaker is found in the world and is down or disabled. Speakers that need no
// actor, a missing world and a speaker that is not found all give true, so absence does not
// silence a conversation.
bool CCombatSession::SpeakerCanTalk(int32_t conversation) const {
    const std::string speaker = GetConversationSpeaker(conversation);
    for (const char* nobody : ACTORLESS_SPEAKERS) {
        if (speaker == nobody) return true;
    }
    if (world == nullptr) return true;
    for (cRenderedThing* thing = world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (!IsCreatureType(thing->thingType)) continue;
        const auto* actor = dynamic_cast<const CBrelActor*>(thing);
        if (actor == nullptr || std::strncmp(actor->uniqueTag, speaker.c_str(), CBrelActor::UNIQUE_TAG_LENGTH) != 0) {
            continue;
        }
        // The first actor with the matching tag decides; later ones with the same tag are not
        // looked at.
        return IsUp(*actor) && !actor->IsDisabled();
    }
    return true;
}

// Plays the conversation, shares out the experience and clears the beaten encounters. Without
// survivors it only resets the combat state, and EndCombat then calls RemoveBeatenEncounters
// itself.
void CCombatSession::PlayAfterCombat(const Tally& tally) {
    // The first encounter naming a conversation gives it.
    std::string name;
    for (uint32_t slot = 0; slot < encounterCount && name.empty(); ++slot) {
        if (encounters[slot] != nullptr) name = encounters[slot]->record.GetConversation();
    }
    const int32_t conversation = name.empty() ? -1 : Find_Conversation(name.c_str());
    const bool speakerCanTalk = conversation >= 0 && SpeakerCanTalk(conversation);
    sGameState* state = GetGameState();
    if (!IsNetworkGame() && state != nullptr) state->combatState = COMBAT_STATE_NONE;
    // This return also protects the division by the number of survivors below.
    if (tally.survivors.empty()) return;
    const uint32_t awardDelay = name.empty() ? AWARD_DELAY_MS : AWARD_DELAY_CONVERSATION_MS;
    // A conversation that exists but whose speaker cannot talk is skipped without a message; only
    // a name that cannot be found is reported on screen.
    if (conversation >= 0) {
        if (speakerCanTalk) GetConversationStarter().PlayConversation(conversation, 0);
    } else if (!name.empty()) {
        char text[128];
        std::snprintf(text, sizeof text, "ERROR: (CCombatSession::EndCombat) : Unable to find post-combat dialogue %s.",
                      name.c_str());
        if (cInterfaceManager* interface = GetInterfaceManager()) {
            interface->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
        }
    }
    int32_t total = tally.experience;
    if (IsNetworkGame()) total *= 2;
    // Each survivor gets a tenth of an equal part, with the remainder dropped: 2400 points for 4
    // survivors give 2400 / 40 = 60 each, or 120 in a network game, where the total was doubled.
    const int32_t share = total / (10 * static_cast<int32_t>(tally.survivors.size()));
    for (int32_t survivor : tally.survivors) {
        if (owner_ != nullptr) owner_->AwardExperience(survivor, share, awardDelay);
    }
    RemoveBeatenEncounters(tally, awardDelay);
}

// Queues the removal of encounters with nobody left who counts, and pays for a dungeon guardian.
// It reads the holding, so it must run before EndCombat clears that.
void CCombatSession::RemoveBeatenEncounters(const Tally& tally, uint32_t awardDelay) {
    cCombatantHolding* holding = GetCombatantHolding();
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        const CEncounter* encounter = encounters[slot];
        if (encounter == nullptr) continue;
        const int8_t alliedA = encounter->record.GetAlliedFaction(0);
        const int8_t alliedB = encounter->record.GetAlliedFaction(1);
        int32_t standing = 0;
        for (int32_t member : encounter->memberIds) {
            if (member == -1) continue;
            if (!tally.survivors.empty() && ThingType(member) == THING_TYPE_MONSTER) {
                PostToThing(member, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_AFTER_COMBAT}, AFTER_COMBAT_DELAY_MS);
            }
            const CBrelActor* actor = Actor(member);
            // Members that are down, disabled or turned do not keep an encounter on the list.
            if (actor == nullptr || !IsUp(*actor) || actor->IsDisabled() || actor->HasSideChangeEffect()) continue;
            bool held = false;
            for (int index = 0; holding != nullptr && index < holding->GetCount() && !held; ++index) {
                held = holding->Get(index) == actor;
            }
            const int32_t faction = actor->GetFaction();
            // Held members and those of the encounter's two allied factions do not count either,
            // so a group of which only friendly members remain is removed as beaten.
            if (!held && faction != alliedA && faction != alliedB) ++standing;
        }
        // A mark in removeAfterCombat forces the removal even with members standing. The slot
        // numbers match those of the encounters array.
        if (standing == 0 || removeAfterCombat[slot] != 0) {
            Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER,
                 {encounter->encounterNumber, 0, 1}, REMOVAL_DELAY_MS);
        }
        if (IsNetworkGame() && spRandomWorld && spRandomWorld->currentSite >= 0 &&
            spRandomWorld->currentSite < sRandomDungeonState::SITE_COUNT && !tally.survivors.empty()) {
            sRandomDungeonSite& site = spRandomWorld->sites[static_cast<size_t>(spRandomWorld->currentSite)];
            if (site.guardianEncounter == encounter->encounterNumber) {
                // Clearing the guardian first means this site cannot pay again in a later fight.
                site.guardianEncounter = -1;
                // The site's dungeon number counts from 1.
                const int32_t amount = DUNGEON_GUARDIAN_EXPERIENCE * (spRandomWorld->currentSite + 1);
                // Site index 2 is dungeon 3 and gives 3000 to each survivor, on top of the share
                // from the monsters.
                for (int32_t survivor : tally.survivors) {
                    if (owner_ != nullptr) owner_->AwardExperience(survivor, amount, awardDelay);
                }
            }
        }
    }
}

// Ends the fight and settles it. False means that neutrals turned hostile and the fight goes on;
// true means it is over, or that none was running. The order counts: tally, held things, flags and
// treasure, conversation and experience, then the holding and the session are cleared.
bool CCombatSession::EndCombat() {
    joinLocked = 0;
    if (active == 0) return true;
    // Asked before anything is tallied or posted, so a fight that goes on has not yet sent its end
    // messages.
    if (TurnNeutralsHostile()) return false;
    alliedFactions.fill(0);
    Tally tally;
    TallyCombatants(tally);
    RestoreHeldThings(tally);
    // With nobody up on the field, the held one nearest the centre decides: a character makes it a
    // win with one survivor, a creature leaves a foe standing. If no held one is able, both counts
    // stay zero.
    if (tally.survivors.empty() && tally.foesStanding == 0) {
        if (tally.nearestHeldType == THING_TYPE_PLAYER_CHARACTER) {
            tally.survivors.push_back(tally.nearestHeld);
        } else if (tally.nearestHeld != -1) {
            tally.foesStanding = 1;
        }
    }
    sGameState* state = GetGameState();
    if (!tally.survivors.empty()) {
        AwardWin(tally);
    } else if (tally.heldCharacters == 0) {
        // Total defeat: nobody is up and no character is held. The message is delayed and the
        // fight closes at once, without conversation, experience or encounter removal.
        Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_COMBAT_ENDED, 1},
             DEFEAT_DELAY_MS);
        if (state != nullptr) state->combatState = COMBAT_STATE_TRANSITION;
        Reset();
        return true;
    } else {
        MarkLoss(tally);
    }
    // Foes left standing lose their noticed mark, whichever side won.
    if (tally.foesStanding > 0) {
        for (uint32_t slot = 0; slot < encounterCount; ++slot) {
            if (encounters[slot] == nullptr) continue;
            for (int32_t member : encounters[slot]->memberIds) {
                if (cRenderedThing* thing = member != -1 ? Thing(member) : nullptr) thing->noticed = 0;
            }
        }
    }
    PlayAfterCombat(tally);
    // PlayAfterCombat returns early without survivors, so the removal is done here; with survivors
    // it has already been done, and a second call would post it twice.
    if (tally.survivors.empty()) RemoveBeatenEncounters(tally, AWARD_DELAY_MS);
    if (cCombatantHolding* holding = GetCombatantHolding()) holding->Clear();
    // Last, because the steps above still read the encounters, the centre and the combatant rows.
    Reset();
    return true;
}
