/*
 * Offers a menu entry chosen by the figure's model and, when activated, posts a level-load message
 * to the game object. Activation first makes sure that no player character is in a busy state,
 * then sends the request, then runs the item's own activation. The request carries the
 * destination, the entry marker, a party level for network games and a clock reading for a random
 * level. Destination and marker are kept in the item's kind data of a saved game.
 */
#include "rules/CTransporterItem.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/GameMessageAddress.h"
#include "core/LevelInfo.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "engine/figure/FigureTypeTable.h"
#include "rules/itemSaveData.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t TEXT_USE = 6;
constexpr int32_t TEXT_INDOOR_EXIT = 714;
constexpr int32_t TEXT_OUTDOOR_EXIT = 715;
constexpr int32_t TEXT_OLD_EXIT = 943;
// Models missing from the table keep TEXT_USE.
struct ModelText {
    int32_t model;
    int32_t text;
};
constexpr ModelText MODEL_TEXTS[] = {{143, 717}, {145, 717}, {146, 716},  {174, 942}, {195, 1001},
                                     {320, 1001}, {248, 69}, {252, 69},   {322, 1048}};
// Exits whose text says whether the level lies indoors.
constexpr int32_t EXIT_MODELS[] = {177, 241, 251, 283};
// Transporters below this model id are the older exits.
constexpr int32_t FIRST_NEW_MODEL = 80;
// Character states in which nobody may leave the level (casting).
constexpr int32_t BUSY_STATES[] = {6, 7, 8};
// The party level sent with a level change of a network game.
constexpr int32_t LEAST_PARTY_LEVEL = 6;
constexpr int32_t MOST_PARTY_LEVEL = 192;

template <size_t N>
bool Contains(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

}  // namespace

CTransporterItem::CTransporterItem() { interactiveType = INTERACTIVE_ITEM_TRANSPORTER; }

// Later rules win over earlier ones: the table, then the exit models, then the old models. Model
// 177 in an indoor level gets 714; model 50 gets 943 whatever its level. A level without
// information counts as outdoor.
bool CTransporterItem::Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
                             const Vector3& position) {
    int32_t text = TEXT_USE;
    for (const ModelText& entry : MODEL_TEXTS) {
        if (entry.model == figureTypeId) text = entry.text;
    }
    if (Contains(EXIT_MODELS, figureTypeId)) {
        const LevelInfo* level = GetLevelInfo(owner != nullptr ? owner->GetLevelId() : 0);
        text = level != nullptr && level->indoor != 0 ? TEXT_INDOOR_EXIT : TEXT_OUTDOOR_EXIT;
    }
    if (figureTypeId < FIRST_NEW_MODEL) text = TEXT_OLD_EXIT;
    AddMenuEntry(GetText(text));
    return cItem::Spawn(kindName, type, figureTypeId, owner, position);
}

void CTransporterItem::RequestLevelChange() {
    const FigureTypeRecord* record = FindFigureType(figureTypeId);
    const uint32_t delay = record != nullptr && record->animationCount > 0 ? ANIMATED_DELAY : 0;
    int32_t partyLevel = 0;
    if (IsNetworkGame()) {
        partyLevel = 0;
        if (registry != nullptr) {
            // The walk ends at the first thing of another type, so it relies on things of one type
            // standing together in the list.
            for (cRenderedThing* thing = registry->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
                 thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
                if (const auto* character = dynamic_cast<const CBrelActor*>(thing)) {
                    partyLevel += character->GetCharacterLevel() & 0xFF;
                }
            }
        }
        // One character of level 3 is sent as 6. A game that is not networked skips this and sends
        // 0.
        partyLevel = std::clamp(partyLevel, LEAST_PARTY_LEVEL, MOST_PARTY_LEVEL);
    }
    if (!authority && !HasGameControl()) return;
    int32_t randomWord = 0;
    if (destinationLevel == RANDOM_LEVEL) {
        // A transporter that is already active asks for no second random level; requests for fixed
        // levels are not held back here.
        if (state == STATE_ACTIVE) return;
        randomWord = static_cast<int32_t>(GetSystemTime());
    }
    PostFromItem(ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, destinationLevel, entryMarker, partyLevel, randomWord, 0, 0,
                 true, delay);
}

void CTransporterItem::Activate() {
    if (IsNetworkGame() && !HasGameControl()) return;
    if (registry != nullptr) {
        for (cRenderedThing* thing = registry->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            const auto* character = dynamic_cast<const cAnimatingThing*>(thing);
            if (character == nullptr) continue;
            for (int32_t busy : BUSY_STATES) {
                // One busy character stops the whole activation, the item's own part included.
                if (character->IsInState(busy)) return;
            }
        }
    }
    // The request goes first, so the state it reads is the one from before the item's own
    // activation. Without a valid level only that activation runs.
    if (IsLevelId(destinationLevel)) RequestLevelChange();
    cItem::Activate();
}

void CTransporterItem::SaveKindData(itemSaveData& record) const {
    record.kindData[layout::TRANSPORTER_LEVEL] = static_cast<uint8_t>(destinationLevel);
    char text[layout::TRANSPORTER_ENTRY_SIZE] = {};
    // Marker 12 becomes the digits 1 and 2, with the zeros of the cleared buffer behind them.
    std::snprintf(text, sizeof text, "%d", entryMarker);
    std::copy(std::begin(text), std::end(text), record.kindData.begin() + layout::TRANSPORTER_ENTRY);
}

bool CTransporterItem::LoadKindData(const itemSaveData& record, CWorld*) {
    destinationLevel = record.kindData[layout::TRANSPORTER_LEVEL];
    // The entry is read from its own bytes only: a text that fills them has
    // no terminator.
    const char* first = reinterpret_cast<const char*>(record.kindData.data() + layout::TRANSPORTER_ENTRY);
    const char* last = first + layout::TRANSPORTER_ENTRY_SIZE;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, std::find(first, last, '\0'), value);
    static_cast<void>(end);
    // An empty, non-numeric or overflowing text gives marker 0, not -1; a saved -1 is read back as
    // -1.
    entryMarker = error == std::errc() ? value : 0;
    return true;
}
