/*
 * Moves ownership of things between the actor registry and a list of held records. Adding pulls
 * out the carried items and then their holder; restoring hands back the holder and then the items.
 * Restored entries stay in the list as empty slots, so indices remain valid until the list is
 * cleared.
 */
#include "gamemaster/cCombatantHolding.h"

#include "core/DebugLog.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"

namespace {

cCombatantHolding* theHolding = nullptr;

}  // namespace

cCombatantHolding* GetCombatantHolding() { return theHolding; }

void SetCombatantHolding(cCombatantHolding* holding) { theHolding = holding; }

cCombatantHolding::cCombatantHolding() = default;

cCombatantHolding::~cCombatantHolding() = default;

void cCombatantHolding::Add(cActorList& registry, int32_t thingId) {
    cRenderedThing* thing = registry.FindById(static_cast<ThingId>(thingId));
    if (thing == nullptr) return;
    // Checked before anything is removed, so a full list leaves both the thing and its items in
    // the registry.
    if (held_.size() >= MAX_HELD) {
        DebugLog("CGame::AddCombatant : (ERROR) : no room to take actor %d out of the world.\n",
                 static_cast<int>(thingId));
        return;
    }
    Held record;
    if (const auto* actor = dynamic_cast<const CBrelActor*>(thing)) {
        for (const sInventory* entry = actor->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item == nullptr || static_cast<int32_t>(entry->item->id) < 0) continue;
            std::unique_ptr<cRenderedThing> item = registry.Remove(entry->item->id, false);
            // Remove may yield nothing, and a null must not enter the list because Restore
            // dereferences each item.
            if (item) record.items.push_back(std::move(item));
        }
    }
    record.thing = registry.Remove(static_cast<ThingId>(thingId), false);
    held_.push_back(std::move(record));
}

cRenderedThing* cCombatantHolding::Get(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return held_[static_cast<size_t>(index)].thing.get();
}

bool cCombatantHolding::Restore(cActorList& registry, int index) {
    // The thing's pointer is null once it has been moved back, so a second restore of the same
    // index fails here.
    if (index < 0 || index >= GetCount() || !held_[static_cast<size_t>(index)].thing) return false;
    Held& record = held_[static_cast<size_t>(index)];
    record.thing->alpha = 1.0f;
    registry.Add(std::move(record.thing));
    for (std::unique_ptr<cRenderedThing>& item : record.items) {
        if (item->id == 0) continue;
        item->alpha = 1.0f;
        registry.Add(std::move(item));
    }
    record.items.clear();
    return true;
}

void cCombatantHolding::Clear() { held_.clear(); }
