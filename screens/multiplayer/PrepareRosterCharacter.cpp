#include "screens/multiplayer/PrepareRosterCharacter.h"

#include <memory>
#include <vector>

#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr float LOBBY_HEADING = 30.0f;
constexpr float TURN_AT_ONCE = 10000.0f;
constexpr float POSE_ELAPSED_MS = 100000.0f;
// The restoring spell effect that brings the hit points to their maximum.
constexpr int32_t RESTORE_EFFECT = 58;

// Items with a model join the registry and are worn again; every item takes
// the character as its owner and the flat colour.
void ReadyItems(CPlayerCharacter& character, cActorList& registry) {
    std::vector<std::unique_ptr<CEquipment>> withModels = character.TakeLoadedItemsWithModels();
    for (std::unique_ptr<CEquipment>& item : withModels) registry.Add(std::move(item));
    const auto owner = static_cast<int32_t>(character.id);
    for (sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        CEquipment* item = entry->item;
        if (item == nullptr) continue;
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && record->modelIndex != -1 && entry->equipped != 0) {
            entry->equipped = 0;
            if (!character.SwapEquipment(static_cast<int32_t>(item->id), entry->slotMask, true, false)) {
                character.GetInventoryPages().AddItemToPage(entry, entry->page);
            }
        }
        item->SetOwnerId(owner);
        item->SetLightingMode(LIGHTING_FLAT);
    }
}

}  // namespace

void PlaceInLobbyPose(cAnimatingThing& thing) {
    thing.SetPosition(0.0f, 0.0f, 0.0f);
    if (thing.figure) {
        if (NmFigureSkin* figure = thing.figure->GetFigure()) {
            figure->SetHeading(LOBBY_HEADING);
            figure->SetTurnRate(TURN_AT_ONCE);
        }
        thing.figure->Update();
        thing.figure->SetVisible(true);
    }
    thing.cAnimatingThing::Update(POSE_ELAPSED_MS);
}

void PrepareRosterCharacter(CPlayerCharacter& character) {
    CWorld* world = character.world;
    if (world == nullptr) return;
    ReadyItems(character, world->GetActorList());
    PlaceInLobbyPose(character);
    character.ApplySpellEffect(RESTORE_EFFECT, 0, 0, 0, 0, 0, 0, 0, false, true);
    for (std::unique_ptr<CGameEffect>& effect : character.gameEffects) {
        if (!effect) continue;
        effect->End(false);
        effect.reset();
    }
}
