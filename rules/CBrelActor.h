#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "things/cActor.h"

class CEquipment;
class CGameEffect;

// One entry of an actor's inventory list.
struct sInventory {
    // The item's world object. While the item is in the world the thing
    // registry holds it; the entry only points at it.
    CEquipment* item = nullptr;
    uint8_t equipped = 0;
    uint8_t flag = 0;
    uint16_t slotMask = 0;
    uint8_t row = 0;
    uint8_t column = 0;
    uint8_t page = 0;
    std::unique_ptr<sInventory> next;
};

// The world object that obeys the tabletop rules: hit points, game effects
// and an inventory. Characters, creatures and interactive items derive from
// it. So far it answers the queries of the game object; actions, damage and
// the effects' own work are not built yet.
class CBrelActor : public cActor {
public:
    static constexpr int EFFECT_SLOTS = 10;

    CBrelActor();
    ~CBrelActor() override;

    // Whether a slot holds an effect whose type is the low byte of type.
    bool HasGameEffect(int32_t type) const;
    // Whether an active effect's type has the category in the effect-type
    // table.
    bool HasEffectOfCategory(int32_t category) const;
    // Whether an active effect leaves the actor helpless (categories 2-4).
    bool IsDisabled() const;
    // Appends an item to the inventory list; false for no item.
    bool AddToInventory(CEquipment* item);
    // Current plus temporary hit points.
    int32_t GetHitPoints() const { return hitPoints + tempHitPoints; }

    int32_t maxHitPoints = 1;
    int32_t hitPoints = 1;
    int32_t tempHitPoints = 0;
    // Head of the inventory list.
    std::unique_ptr<sInventory> inventory;
    std::array<std::unique_ptr<CGameEffect>, EFFECT_SLOTS> gameEffects;
};
