#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math/Vector3.h"

class CBrelActor;
class CLight;
class CMissile;
class CScene;
class CVisualEffect;
class cActorList;
class cRenderedThing;
class cSoundPackage;
struct sSpellRecord;

// The visible and audible run of one spell cast by a rules actor or an
// interactive item: the caster plays its casting animation while a casting
// effect runs at its hands (state 0); the cast is ready (2) once that and
// the casting time are over, and launched (3) as a travel effect from the
// caster's hand or as a projectile; on arrival it is released (4) with an
// impact effect and sounds, and only then is the spell sent to the game
// master, which resolves it by the rules. It ends (caster kind -1) once its
// effects have finished; the owner then frees it.
//
// The caster owns the record in one of its ten spell-cast slots. The cast
// owns its visual effects; the projectile belongs to the thing registry and
// the light to the level's scene.
struct sSpellCast {
    static constexpr uint8_t STATE_CASTING = 0;
    static constexpr uint8_t STATE_READY = 2;
    static constexpr uint8_t STATE_LAUNCHED = 3;
    static constexpr uint8_t STATE_RELEASED = 4;
    // The caster kind of a cast that is over.
    static constexpr int8_t KIND_OVER = -1;
    // Casts of powers used without a casting animation.
    static constexpr int8_t KIND_QUICK_POWER = 8;
    // The target kinds that name the caster itself and a thing; any other
    // kind aims at a point. The bit of value 4 also makes the target point
    // follow the thing at launch.
    static constexpr uint8_t TARGET_CASTER = 2;
    static constexpr uint8_t TARGET_THING = 4;
    // The target point is kept this far above the aimed point.
    static constexpr float TARGET_LIFT = 50.0f;
    // The effect slots: the casting, travel and impact effects.
    static constexpr int EFFECT_COUNT = 5;
    static constexpr int CASTING_EFFECT = 0;
    static constexpr int TRAVEL_EFFECT = 3;
    static constexpr int IMPACT_EFFECT = 4;

    sSpellCast();
    // Unlinks the projectile, which may still fly, and destroys the sound
    // package; the effects go with the record.
    ~sSpellCast();
    sSpellCast(const sSpellCast&) = delete;
    sSpellCast& operator=(const sSpellCast&) = delete;

    // Starts the cast: the target point (the thing's or the caster's
    // position for target kinds 4 and 2, else the point; 50 units up), the
    // spell's row of the table of the caster kind (3 arcane, 4 divine, any
    // other the powers), the caster level (levelOverride when not 0, else
    // the caster's own), the casting animation with the hand-held items
    // hidden, the casting effect and the casting sound. An interactive item
    // casts at once. False for no caster, a spell the table lacks (with a
    // warning), or a casting effect that cannot start.
    bool Begin(CBrelActor* owner, uint16_t spell, int8_t kind, uint8_t targetKindGiven, int32_t targetThing,
               const Vector3& point, int32_t aimThing, int32_t levelOverride);
    // The per-frame step (dt ms): launch once the casting effect is over,
    // release once the travel effect is over, end once every effect has
    // finished; the effects and the projectile's light move along.
    void UpdateCasting(float dt);
    // The casting time (dt ms; rounds of 10,000 ms): once it has passed and
    // the casting effect is over the cast is ready, and launched at once
    // outside combat.
    void Tick(float dt);
    // Only when ready: the travel effect with its sounds, the projectile of
    // the spell's missile row with its light, the caster turned to the
    // target and in its release animation. A cast on the caster itself is
    // released at once.
    void Launch();
    // Only when launched: the projectile (when any) is taken out of the
    // world, the impact effect and sounds start, and when this machine
    // drives the caster the spell goes to the game master at the impact
    // (GAMEMESSAGE_SPELL, with the network flag), also when the impact
    // effect cannot start.
    void Release();
    // Ends the cast at any state: the caster leaves its casting animation
    // and shows its hand-held items, the effects, sounds and light go, and
    // the world's lighting returns to normal.
    void End();
    bool IsOver() const { return casterKind == KIND_OVER; }
    // The level's scene is going with its lights: the projectile's light is
    // forgotten and the effects make theirs again in the next scene.
    void ForgetLights();

    // Not owned.
    CBrelActor* caster = nullptr;
    uint16_t spellId = 0;
    // 3 arcane table, 4 divine table, others the powers table; -1 once over.
    int8_t casterKind = 0;
    const sSpellRecord* spellRecord = nullptr;
    // The projectile in flight, owned by the registry; null when none.
    CMissile* missile = nullptr;
    // The thing from whose body the travel effect and the projectile start;
    // -1 the caster's right hand.
    int32_t aimThingId = -1;
    // The light that follows the projectile, and the scene it lights.
    CLight* missileLight = nullptr;
    CScene* missileLightScene = nullptr;
    // Caster level given by the starter (an item's); 0 takes the caster's.
    int32_t casterLevelOverride = 0;
    int32_t casterLevel = 0;
    // Rounds the spell takes to cast.
    uint8_t castingTime = 0;
    uint8_t targetKind = 0;
    int32_t targetId = -1;
    Vector3 targetPoint;
    uint8_t state = STATE_CASTING;
    // Milliseconds since the start.
    float elapsed = 0.0f;
    std::array<std::unique_ptr<CVisualEffect>, EFFECT_COUNT> effects;
    cSoundPackage* sounds = nullptr;

private:
    // The animation-table row of the caster and spell.
    int32_t AnimationRow() const;
    bool IsItemCaster() const;
    // The caster's registry, or the main world's.
    cActorList* Things() const;
    cRenderedThing* FindThing(int32_t id) const;
    // Hides or shows the caster's hand-held items.
    void ShowHandItems(bool shown);
    // Whether another cast of the caster has not been released yet.
    bool CasterHasOtherCastUnderWay() const;
    // Starts an effect in a slot at the point for the owner; false (the
    // slot left empty) when it cannot start.
    bool StartEffect(int slot, uint16_t visual, const Vector3& at, cRenderedThing* owner);
    // Where the travel effect and the projectile start.
    Vector3 LaunchPoint(bool forEffect) const;
    void LaunchProjectile(const Vector3& start);
    // Plays the sounds of the spell's level for a visual at the point.
    void PlaySpellSounds(uint16_t visual, const Vector3& at);
    void PlaySound(const std::string& name, int32_t kind, const Vector3& at);
    CLight* LiveLight();
};

// The casting sound of a spell: "cast01.wav" to "cast20.wav" by the spell
// number mod 20 + 1.
std::string CastingSoundName(int32_t spellId);
// Travel and impact sounds of a spell level: level / 2 + 1, at most 4.
int32_t SpellSoundCount(int32_t level);
// Sound number of a travel or impact sound: "spell11.wav" .. "spell44.wav",
// the first number counting the sounds, the second the visual mod 4 + 1.
std::string SpellSoundName(int32_t number, int32_t visual);
