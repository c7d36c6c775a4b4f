#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3.h"
#include "effects/VisualEffectDef.h"

class CFigureInstance;
class CParticleSystem;
class cRenderedThing;

// One running spell, impact or status effect as the player sees it: one
// particle emitter per component of its definition, some drawing meshes,
// some carrying a coloured light, placed at a point or fastened to a target
// thing and the bones of its figure. Its owner creates it, starts it by
// number, updates it once a frame with the frame time in milliseconds, stops
// it early with StopEmitters and deletes it once IsFinished says so. The
// effect owns its emitters and lights and holds references on the textures
// and meshes of its templates.
class CVisualEffect {
public:
    CVisualEffect();
    // Terminate.
    ~CVisualEffect();
    CVisualEffect(const CVisualEffect&) = delete;
    CVisualEffect& operator=(const CVisualEffect&) = delete;

    // Builds the definition table and empties the texture cache. True. The
    // system object calls it once, after the particle engine (whose
    // templates the components point at).
    static bool InitVisualEffectData();
    // Frees every definition's components (the counts stay) and gives back
    // the texture cache's references while a texture manager exists. True.
    static bool FreeVisualEffectData();

    // Starts effect id (0 to 307) at the origin, fastened to the target (not
    // owned; null for none). False, with nothing changed, for an id outside
    // the table or an effect that was started before; false also when an
    // emitter cannot start (the owner then deletes the effect).
    bool Start(int effectId, const Vector3& origin, cRenderedThing* target);
    // Builds the components and emitters, then the elapsed time is 0.
    bool StartFromDefinition(const VisualEffectDef& definition, const Vector3& origin);
    // Copies the definition, takes the texture and mesh references of each
    // component's template, starts its emitter, grows and fits it and places
    // it at origin + the template's position; then works out the durations
    // and starts emission. False at the first emitter that cannot start: the
    // components before it keep what they took, the later ones have nothing.
    bool InitParticleSystem(const VisualEffectDef& definition, const Vector3& origin);

    // Sets every emitter active in component order; false at the first
    // component without an emitter.
    bool StartEmitters();
    // Stops emission of every emitter (live particles run out) and starts
    // the fade-out of every light that has a fade-out rate.
    void StopEmitters();
    // With a duration: elapsed time < duration. Open-ended (-1): false as
    // soon as an arrival-timed component's emitter arrives, true otherwise.
    bool IsRunning() const;
    // True when the finished flag is set or no emitter is active or has a
    // live particle.
    bool IsFinished() const;
    // One frame of dt milliseconds: components start when their time comes
    // (making their lights and placing their emitters), follow the target or
    // its bones, stop by their own timers, and their emitters step.
    void Update(float dt);
    // Every emitter to origin + its offset; every light to the origin.
    void SetPosition(const Vector3& origin);
    // Every emitter turns along the direction.
    void Transform(const Vector3& direction);
    // Aims every emitter at the point (effects 127 and 229: the point plus
    // each emitter's own offset); components that aim at a bone aim at that
    // bone of the figure owner when one is given.
    void AimAt(const Vector3& point, const cRenderedThing* figureOwner);
    // Releases everything the effect holds: texture and mesh references,
    // emitters and lights. Safe to call again.
    void Terminate();
    // After a level change the old scene has deleted its lights: the effect
    // forgets them, and each lit component makes a new light in the current
    // scene when it starts again.
    void ForgetLights();

    // The definition as started, with the effect's own components.
    VisualEffectDef definition;
    // One per component, null where the component has none.
    std::unique_ptr<std::unique_ptr<CParticleSystem>[]> emitters;
    // Milliseconds since the start.
    float elapsedTime = 0.0f;
    // Milliseconds: -1 open-ended, 0 never stops itself.
    float duration = 0.0f;
    cRenderedThing* target = nullptr;
    // Set by the owner before the start; grows emitters whose template asks
    // for it.
    int32_t casterLevel = 0;
    int32_t effectId = 0;
    // Set by an owner to declare the effect finished at once.
    uint8_t finished = 0;

private:
    // A texture or mesh reference the effect took, by its table index.
    struct Reference {
        int32_t index = 0;
        int32_t handle = 0;
    };

    void TakeTexture(int32_t index);
    void TakeMesh(int32_t index);
    void GrowByLevel(CParticleSystem& emitter) const;
    void FitToTarget(CParticleSystem& emitter) const;
    void StartComponent(VisualEffectComponent& component, CParticleSystem& emitter);
    void PlaceEveryFrame(const VisualEffectComponent& component, CParticleSystem& emitter) const;
    void StopComponent(const VisualEffectComponent& component, CParticleSystem& emitter) const;
    // The light of a component while it still belongs to the current scene;
    // a light whose scene was replaced is forgotten (and made again when the
    // component starts again).
    CLight* LiveLight(VisualEffectComponent& component);
    // The bone position (or the midpoint of the two bones) on the target's
    // figure; false without one.
    bool BonePosition(const VisualEffectComponent& component, Vector3& out) const;
    const CFigureInstance* TargetFigure() const;

    bool started_ = false;
    // Components that InitParticleSystem processed.
    int32_t processed_ = 0;
    std::vector<Reference> textures_;
    std::vector<Reference> meshes_;
};
