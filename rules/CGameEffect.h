#pragma once

#include <array>
#include <cstdint>

#include "core/math/Vector3.h"

class CBrelActor;
class CLight;
class CScene;
class CVisualEffect;
class cFileHandle;
class cSoundPackage;

// One timed condition on one rules actor: a spell's lasting result, a class
// ability, a poison, the dying state, or an area that keeps applying a spell
// effect to whoever stands in it. Everything it does is driven by its type's
// row of the effect-type table and the few types with cases of their own.
//
// Time is counted in milliseconds; a round is 10,000 ms and durations are
// whole rounds (0 or less never runs out). Outside combat the holder ticks
// its effects with the frame time and the end flag set; in combat the fight
// ticks a combatant's effects by one round per turn, and by one more round
// with the end flag when it ends.
//
// The holder's effect slot owns the record. The visual effect belongs to
// the holder's visual-effect slots, the light to the level's scene and the
// sound package to the sound system: the effect only refers to them.
class CGameEffect {
public:
    static constexpr int AFFECTED_COUNT = 30;
    static constexpr int32_t ROUND_MS = 10000;

    CGameEffect();
    // An effect of the type that was never started (tests and bonus rules).
    explicit CGameEffect(int16_t effectType);
    // Destroys the sound package it still holds; the visual effect stays
    // with the holder and the light with its scene.
    ~CGameEffect();
    CGameEffect(const CGameEffect&) = delete;
    CGameEffect& operator=(const CGameEffect&) = delete;

    // Starts the effect on its holder: the duration is the type's base
    // rounds plus the given rounds; the visual effect, sounds, area members,
    // change of sides and the type's own start follow. A type-74 effect on
    // a holder that already has one becomes void (type -1).
    void Init(int16_t source, int16_t effectType, int32_t rounds, CBrelActor* holder, int32_t caster,
              int32_t level, const Vector3& centre);
    // After loading: the holder becomes the owning actor and the visual
    // effect, the light and the display state are made again.
    void Restore(CBrelActor* owner);
    // Duration = the type's base rounds + extra rounds; both timers 0.
    void Restart(int16_t extraRounds);
    // Advances the timers by dt milliseconds: the periodic action when its
    // period has passed, then the end at the end of combat or of the
    // duration. Nothing while suspended.
    void Tick(float dt, bool endFlag);
    // The per-frame work: the highlighting cone, the fade of the dead, the
    // end of dying, the light that follows the holder, area membership.
    void Update(float dt);
    // Writes the 180-byte record, the words of its references as zero;
    // false when the write fails.
    bool SaveFile(cFileHandle* file) const;
    // Reads the record of a save of the version (176 bytes before version
    // 30) into the effect; its references stay as they are. False, the
    // effect untouched, on a short read, a type the table lacks or an
    // elapsed time beyond the integers' milliseconds (logged).
    bool LoadFile(cFileHandle* file, int32_t saveVersion);
    // The level's scene is going: the light is forgotten, and the light
    // effect makes it again in the next scene with its next update.
    void ForgetLight();
    // Undoes the effect and sets its type to -1; quiet keeps the texts and
    // messages of the end from being sent. Ending an ended effect only
    // clears it.
    void End(bool quiet);
    // The effect's contribution to a typed bonus of a kind and bonus type:
    // the entries of its type's row with that bonus type, where entry 0
    // takes the effect's parameter when the creator gave one (its value
    // counts for its kind). Kind 17 counts for each saving throw (14-16) and
    // kind 21 for attack and damage (18, 19). A row restricted to an
    // opponent's creature type gives nothing unless the holder's current
    // opponent has it. 0 for an ended effect.
    int8_t GetBonus(int32_t kind, int32_t type) const;
    // Whole rounds gone: the elapsed time over ROUND_MS, cut toward zero.
    int64_t RoundsGone() const;
    // Rounds left: duration - whole rounds gone (0 to the duration), -1 when
    // the duration never runs out.
    int32_t RoundsLeft() const;

    // Spell effect that created the effect, -1 none.
    int16_t sourceSpellEffect = -1;
    // Row of the effect-type table; -1 when the effect has ended.
    int16_t type = -1;
    // Milliseconds since the last periodic action and since the start; the
    // elapsed time grows to at most a round less than 2^31 ms.
    float periodTimer = 0.0f;
    float elapsed = 0.0f;
    // Rounds; 0 or less never runs out.
    int32_t duration = 0;
    // The actor holding the effect.
    CBrelActor* target = nullptr;
    // Parameter kind (-1 none) and value given by the creator.
    int8_t paramKind = -1;
    int8_t paramValue = 0;
    // Non-zero: the effect does not tick.
    uint8_t suspended = 0;
    // The dynamic light of type 34 and the scene it was added to with that
    // scene's serial.
    CLight* light = nullptr;
    CScene* lightScene = nullptr;
    uint64_t lightSceneSerial = 0;
    CVisualEffect* visualEffect = nullptr;
    int32_t casterId = -1;
    // The caster level; type 4 counts its fade delay down in it (ms).
    int32_t casterLevel = 0;
    // The actors inside an area effect, or the summoned weapon of type 62;
    // -1 free.
    std::array<int32_t, AFFECTED_COUNT> affectedIds;
    Vector3 point;
    cSoundPackage* soundPackage = nullptr;
    // The game was in combat when the effect started.
    uint8_t beganInCombat = 0;

private:
    // The periodic action of the type; the caller clears the period timer.
    void RunPeriodicAction();
    void TakePeriodicDamage(int32_t amount);
    // Type 73 sends its spell effect to its members, type 69 keeps its
    // members webbed, the dying bleed or stabilise.
    void TickSpellZone();
    void TickWeb();
    void TickDying();
    // Starts the visual effect of the type's row (with its two sounds when
    // starting) after stopping those of the holder's other effects.
    void StartVisual(bool withSounds);
    // Whether the visual and the area are placed at the stored point: the
    // point types and the spell areas, when every coordinate of the point
    // is set.
    bool UsesStoredPoint() const;
    Vector3 AreaCentre() const;
    float AreaRadius() const;
    // Affects one actor inside the area (the next effect type for rounds,
    // or the area's spell effect); true when it is to be recorded.
    bool AffectAreaMember(CBrelActor& member, int32_t rounds);
    void GatherArea();
    void UpdateArea();
    void EndAreaMembers();
    // The change of sides starting or ending.
    void ChangeSides(bool starting);
    void UpdateCone();
    void UpdateFade(float dt);
    void MakeLight(bool fadeIn);
    // The light while the holder's scene still holds it; a light whose
    // scene went is forgotten.
    CLight* LiveLight();
    void UpdateLight();
    void ApplyInvisibility();
    void UndoInvisibility();
    void SummonWeapon();
    void StartType();
    void UndoType(bool quiet);
    // The end of a suspending effect resumes the periodic effects, unless
    // another suspending effect remains.
    void ResumeSuspended();

    // Set while End runs, so that an end reached again from inside it (the
    // holder going down) undoes nothing twice.
    bool ending_ = false;
};
