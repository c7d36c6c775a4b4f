/*
 * Gives the action steps their shared helpers: posting panel lines and approvals as messages,
 * reading positions, and adding up spell failure from worn items. The summed chance is meant as
 * input to the armour roll, which is kept separate.
 */
#include "gamemaster/detail/ActionSupport.h"

#include "core/GameMessageCode.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "rules/cDiceSource.h"

void LogLine(int32_t text, int32_t thingId, int32_t number, int32_t time) {
    PostToGame(GAMEMESSAGE_SHOW_TEXT, {text, thingId, number, time});
}

void ApproveAction(int32_t actorId, std::initializer_list<int32_t> words, uint32_t delay) {
    PostToThing(actorId, GAMEMESSAGE_ACTION, words, delay);
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 at;
    thing.GetPosition(at);
    return at;
}

float Distance(const Vector3& a, const Vector3& b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Length(); }

int32_t EquippedSpellFailure(const CBrelActor& actor) {
    int32_t chance = 0;
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped == 0 || entry->item == nullptr) continue;
        if (const sItemRecord* record = entry->item->GetRecord()) chance += record->spellFailure;
    }
    return chance;
}

// The comparison is strict, so a chance of 20 loses the spell on 1 to 19 and a chance of 1 never
// does. A chance of zero or less rolls no die.
bool IsLostToArmour(int32_t failure) { return failure > 0 && RollDice(100, 1) < failure; }
