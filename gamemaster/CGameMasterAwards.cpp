// Experience and treasure awards, and the treasure requests of piles and
// containers.
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/cDiceSource.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CContainerItem.h"
#include "rules/CEquipment.h"
#include "rules/CTreasure.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// A character of this level or above gains no more experience.
constexpr int32_t LEVEL_CAP = 32;
// Share kept of an award when the character's other classes lie apart.
constexpr double MULTICLASS_SHARE = 0.8;
// Lies above a usual class level, so the first other class found lowers it. With no other class
// the spread is 0 - 20 = -20, and the award stays whole.
constexpr int32_t LOWEST_CLASS_START = 20;
// p1 of a treasure message that carries gold.
constexpr int32_t TREASURE_GOLD_WORD = -2;

// Items a network game never hands out: model-bearing items of these icon
// rows, and these item rows.
constexpr int32_t NETWORK_EXCLUDED_ICONS[] = {39, 44, 62, 67, 70, 71, 72, 73, 74, 75, 76, 77, 78};
constexpr int32_t NETWORK_EXCLUDED_ITEMS[] = {7,   35,  37,  109, 131, 132, 149, 154, 160, 204, 205, 209, 210,
                                              650, 689, 702, 706, 742, 779, 780, 781, 782, 824, 865, 917};

template <size_t N>
bool Contains(const int32_t (&list)[N], int32_t value) {
    for (int32_t entry : list) {
        if (entry == value) return true;
    }
    return false;
}

// The item list is checked before the record lookup, so a listed row is excluded even if it has no
// record. The icon rule needs a record with a model; an unlisted item without one stays allowed.
bool IsExcludedFromNetworkGames(uint16_t itemIndex) {
    if (Contains(NETWORK_EXCLUDED_ITEMS, itemIndex)) return true;
    const sItemRecord* item = GetItemRecord(itemIndex);
    return item != nullptr && item->modelIndex != -1 && Contains(NETWORK_EXCLUDED_ICONS, item->iconIndex);
}

// An entry whose count is already rolled. It is held back until the gold recipients are known,
// because a refused award must not have posted anything.
struct KeptEntry {
    uint16_t itemIndex;
    uint16_t count;
};

}  // namespace

// Works out the share from the spread between the character's classes and posts it as a message;
// the actor is not changed here. An unknown actor or a null world ends the call without an award.
void CGameMaster::AwardExperience(int32_t actorId, int32_t amount, uint32_t delayMs) {
    const CBrelActor* actor = world != nullptr ? FindActor(*world, actorId) : nullptr;
    if (actor == nullptr) return;
    const sRaceRecord* race = GetRaceRecord(actor->GetRace());
    int32_t favoured = race != nullptr ? race->favouredClass : ANY_CLASS;
    // Reached for a race that favours no class and for a missing race record alike. The highest
    // class level then counts as favoured; the strict comparison leaves a tie with the lower class
    // id.
    if (favoured == ANY_CLASS) {
        int32_t best = 0;
        for (int32_t classId = 0; classId < CLASS_COUNT; ++classId) {
            if (!actor->HasClass(classId)) continue;
            const int32_t level = actor->GetClassLevel(classId);
            if (level > best) {
                best = level;
                favoured = classId;
            }
        }
    }
    int32_t highest = 0;
    int32_t lowest = LOWEST_CLASS_START;
    for (int32_t classId = 0; classId < CLASS_COUNT; ++classId) {
        if (classId == favoured || !actor->HasClass(classId)) continue;
        const int32_t level = actor->GetClassLevel(classId);
        if (level > highest) highest = level;
        if (level < lowest) lowest = level;
    }
    // The favoured class is left out of the spread. With levels 7 (favoured), 5 and 3 the spread
    // is 5 - 3 = 2, so 1000 becomes 800; with 7, 5 and 4 it is 1 and the award stays 1000. The
    // cast drops fractions: 101 gives 80.
    if (highest - lowest > 1) amount = static_cast<int32_t>(amount * MULTICLASS_SHARE);
    if (actor->GetCharacterLevel() < LEVEL_CAP && actor->GetHitPoints() > 0) {
        PostToThing(actorId, GAMEMESSAGE_AWARD_EXPERIENCE, {amount}, delayMs);
    }
}

// Returns false in one case: the treasure holds gold and no living member can take it. Everything
// else returns true, including a label without a record, and HandleTreasureRequest clears the
// source's label on true.
bool CGameMaster::AwardTreasure(int32_t label, int32_t sourceId, const Vector3& point, int32_t extra1,
                                int32_t extra2) {
    const int32_t x = TruncateToWord(point.x);
    const int32_t y = TruncateToWord(point.y);
    const int32_t z = TruncateToWord(point.z);
    const bool network = IsNetworkGame();
    // Shared by the lambda and the loop over the kept entries. It decides at the end whether the
    // source of a network award still gets its own message.
    bool posted = false;
    // In a network game the items a pile already holds are announced, one
    // message each.
    const auto announcePileItems = [&] {
        // Outside a network game the pointer stays null and the lambda does nothing, so it can be
        // called without a check.
        const auto* pile = network && world != nullptr ? dynamic_cast<const CTreasure*>(FindThing(*world, sourceId))
                                                       : nullptr;
        if (pile == nullptr || pile->thingType != THING_TYPE_TREASURE) return;
        for (const sInventory* entry = pile->items.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item == nullptr) continue;
            PostToGame(GAMEMESSAGE_TREASURE, {entry->item->itemIndex, 1, sourceId, x, y, z, extra1, extra2});
            posted = true;
        }
        // The receiver's machine removes the pile with its copies.
        if (posted) handedOutPiles[sourceId] = extra2;
    };
    // The range is tested before the cast, which would otherwise wrap: 65536 would become 0 and
    // look up the treasure labelled 0.
    const int32_t index = label < 0 || label > 0xFFFF ? -1 : FindTreasureIndexByLabel(static_cast<uint16_t>(label));
    const sTreasureRecord* treasure = GetTreasureRecord(index);
    if (treasure == nullptr) {
        announcePileItems();
        DebugLog("CGameMaster::AwardTreasure : (ERROR) : function called with no treasure label.\n");
        return true;
    }
    // Set before the gold test below, so an award that is refused for lack of recipients is
    // recorded here too.
    if (sGameState* state = GetGameState()) state->lastTreasure = index;

    std::vector<KeptEntry> kept;
    bool gold = false;
    for (const sTreasureEntry& entry : treasure->entries) {
        if (entry.itemIndex == TREASURE_NO_ENTRY) continue;
        // The gold marker is tested first, so it is not looked up as an item row.
        if (network && entry.itemIndex != TREASURE_GOLD && IsExcludedFromNetworkGames(entry.itemIndex)) continue;
        uint16_t count = entry.minimum;
        // The upper bound is exclusive: 10 to 20 gives 10 + (0 to 9), so 19 at most. A maximum
        // equal to or below the minimum gives the minimum. The rolls are local to this call, so a
        // refused award is rolled anew at the next opening.
        if (entry.maximum > entry.minimum) {
            count = static_cast<uint16_t>(entry.minimum + NextRulesRandom() % (entry.maximum - entry.minimum));
        }
        kept.push_back({entry.itemIndex, count});
        if (entry.itemIndex == TREASURE_GOLD) gold = true;
    }

    // Gold goes to the living members of the parties. Without any, nothing is
    // handed out at all, so that the whole award waits for the next opening.
    std::vector<int32_t> recipients;
    for (const std::unique_ptr<CParty>& party : parties) {
        // The null test stands first in the condition, so an empty party slot ends the loop before
        // its member count is read.
        for (int32_t m = 0; party != nullptr && m < party->GetMemberCount(); ++m) {
            const CBrelActor* member = world != nullptr ? FindActor(*world, party->GetMember(m)) : nullptr;
            // The limit of one party's size applies to all parties together; further living
            // members get no share.
            if (member != nullptr && !member->IsDisabled() && member->GetHitPoints() > 0 &&
                recipients.size() < static_cast<size_t>(CParty::MAX_MEMBERS)) {
                recipients.push_back(party->GetMember(m));
            }
        }
    }
    // Must come before the first post, or part of the loot would be handed out now and again at
    // the next opening. It also guarantees that the division by the recipient count below never
    // divides by zero.
    if (gold && recipients.empty()) return false;

    announcePileItems();
    for (const KeptEntry& entry : kept) {
        if (entry.itemIndex == TREASURE_GOLD) {
            const int32_t n = static_cast<int32_t>(recipients.size());
            // The remainder goes out one piece each to the first recipients. 17 gold among 5 gives
            // a share of 3 and a rest of 2, so two get 4 and three get 3.
            const int32_t share = entry.count / n;
            const int32_t rest = entry.count % n;
            for (int32_t r = 0; r < n; ++r) {
                PostToThing(recipients[static_cast<size_t>(r)], GAMEMESSAGE_TREASURE,
                            {TREASURE_GOLD_WORD, share + (r < rest ? 1 : 0)});
            }
            // The game gets the undivided amount with source and position, besides the two-word
            // messages that carry the members' shares.
            PostToGame(GAMEMESSAGE_TREASURE, {TREASURE_GOLD_WORD, entry.count, sourceId, x, y, z, extra1, extra2});
        } else {
            PostToGame(GAMEMESSAGE_TREASURE, {entry.itemIndex, entry.count, sourceId, x, y, z, extra1, extra2});
        }
        posted = true;
    }
    // An empty treasure message goes back to the source if it still exists. In a network game it
    // is left out once anything was posted.
    if (world != nullptr && FindThing(*world, sourceId) != nullptr && (!network || !posted)) {
        Post(ADDRESS_THING, sourceId, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, {});
    }
    return true;
}

// Takes the label from p1 and passes p2 and p3 through as the two extra words. A request during
// combat is dropped with the label untouched, so it can be made again later.
void CGameMaster::HandleTreasureRequest(const sGameMessage& message) {
    if (world == nullptr) return;
    cRenderedThing* sender = FindThing(*world, message.senderId);
    // When the sender's id finds nothing, p2 is tried as a handle in the actor list.
    if (sender == nullptr) sender = world->GetActorList().FindByHandle(static_cast<uint32_t>(message.p2));
    if (sender == nullptr || IsCombatRunning()) return;
    auto* pile = sender->thingType == THING_TYPE_TREASURE ? dynamic_cast<CTreasure*>(sender) : nullptr;
    auto* container = dynamic_cast<CContainerItem*>(sender);
    // The label in the request must still be the one the thing holds. After an award the label is
    // replaced, so a repeated request for the same loot no longer matches.
    const bool matches = (pile != nullptr && pile->treasureLabel == message.p1) ||
                         (container != nullptr && container->treasureLabel == message.p1);
    if (!matches) return;
    // The label is cleared once the loot was handed out, so a pile whose
    // gold found no living recipient can be opened again.
    if (!AwardTreasure(message.p1, message.senderId, Vector3(0.0f, 0.0f, 0.0f), message.p2, message.p3)) return;
    if (pile != nullptr) pile->SetTreasureLabel(CTreasure::NO_LABEL);
    if (container != nullptr) container->treasureLabel = -1;
}
