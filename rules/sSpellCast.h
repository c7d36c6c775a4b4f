#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class CBrelActor;
class CMissile;

// The running cast of one spell by a rules actor. So far it holds what the
// projectile and the impact need: the caster, the spell and its target, the
// projectile in flight and the cast's state (0 casting, 2 ready, 3 launched,
// 4 released). The casting animation, the visual effects, the sounds and
// the missile light are not made yet.
struct sSpellCast {
    static constexpr uint8_t STATE_CASTING = 0;
    static constexpr uint8_t STATE_READY = 2;
    static constexpr uint8_t STATE_LAUNCHED = 3;
    static constexpr uint8_t STATE_RELEASED = 4;
    // The target kinds that name the caster itself and a thing.
    static constexpr uint8_t TARGET_CASTER = 2;
    static constexpr uint8_t TARGET_THING = 4;
    // The target point is kept this far above the aimed point.
    static constexpr float TARGET_LIFT = 50.0f;

    sSpellCast() = default;
    // Unlinks the projectile, which may still fly, from the cast.
    ~sSpellCast();
    sSpellCast(const sSpellCast&) = delete;
    sSpellCast& operator=(const sSpellCast&) = delete;

    // Only in the launched state: the cast is released, its projectile (when
    // any) is taken out of the main world's registry and destroyed, and
    // when this machine drives the caster the spell goes to the game master
    // at the impact point (GAMEMESSAGE_SPELL, with the network flag).
    void Release();

    // Not owned.
    CBrelActor* caster = nullptr;
    uint16_t spellId = 0;
    // 3 arcane table, 4 divine table, others the powers table; -1 once over.
    int8_t casterKind = 0;
    // The projectile in flight, owned by the registry; null when none.
    CMissile* missile = nullptr;
    int32_t casterLevelOverride = 0;
    uint8_t targetKind = 0;
    int32_t targetId = -1;
    Vector3 targetPoint;
    uint8_t state = STATE_CASTING;
};
