#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A fixture that casts a spell or shows a visual effect: when it is used
// (activated, deactivated or broken, as its active state says), or by
// itself on its charge timer. It casts at its own caster level with the
// item as the caster, and has a number of charges (negative: unlimited).
class CEffectGeneratorItem : public cItem {
public:
    // Spell lists: the arcane, divine and powers tables, or a visual effect.
    static constexpr uint8_t LIST_VISUAL_EFFECT = 3;
    // Milliseconds of one unit of charge time: ready after 2.5 units, with
    // 10 units on the timer after a spawn.
    static constexpr float READY_UNIT = 2500.0f;
    static constexpr float SPAWN_UNIT = 10000.0f;

    CEffectGeneratorItem();

    // The timer starts full; a generator that is used gets one menu entry
    // by model; then the item's spawn.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Kind 0 shows the generator in blue; other kinds as any item.
    void SetHighlight(int32_t kind, bool on) override;
    // The timer runs; an automatic generator fires when ready.
    void TickEffects(float elapsed, bool endFlag) override;
    int32_t GetClassLevel(int32_t classId) const override;
    int32_t GetCharacterLevel() const override;
    // Each state change fires at the acting actor when the generator is
    // used and ready in the state reached.
    void Activate() override;
    void Deactivate() override;
    void Break() override;
    // An empty generator of the "eadsword" story without a conversation
    // tells the player so.
    void CheckActivation() override;
    void SaveKindData(itemSaveData& record) const override;
    bool LoadKindData(const itemSaveData& record, CWorld* owner) override;

    // The timer has run its charge time, a charge is left and the item is in
    // its active state.
    bool IsReady() const;
    // Casts at the target (-1: the generator itself): a visual effect of its
    // own, or the spell through the game master at the target or, for a
    // spell aimed at a point, 50 units before the generator. The timer
    // restarts and a limited charge is used up.
    void Fire(int32_t targetId);

    // 0 arcane, 1 divine, 2 powers, 3 a visual effect only; the spell (or
    // effect) and its caster level.
    uint8_t spellList = 0;
    uint16_t spellIndex = 0;
    uint8_t casterLevel = 0;
    uint16_t chargeTime = 0;
    // Milliseconds since the last firing.
    float timer = 0.0f;
    uint8_t automatic = 0;
    // Firings left; negative: unlimited.
    int8_t charges = -1;
    // The item state (offset + 14) in which it fires: 1 on break, 2 on
    // activate, 5 on deactivate.
    uint8_t activeStateOffset = 0;
    // The actor that used the generator last.
    int32_t firingTarget = -1;
};
