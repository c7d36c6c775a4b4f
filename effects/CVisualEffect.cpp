/*
 * Plays one visual effect as a set of particle emitters driven by a millisecond clock. Starting
 * copies a table definition, takes texture and mesh references, builds and sizes an emitter per
 * component and marks them active. Update then starts each component when its time comes, places
 * it, steps it and stops it, and Terminate gives everything back. The static table must be built
 * before Start is called. Emitters work on their own template copies, while resource records and
 * the recently used texture cache are shared between effects. Lights live in a scene that may be
 * replaced during the effect, so stored light pointers are checked against the current scene.
 */
#include "effects/CVisualEffect.h"

#include <cmath>

#include "core/DebugLog.h"
#include "core/sGameState.h"
#include "effects/CParticleSystem.h"
#include "effects/MapBoneName.h"
#include "effects/ParticleFrameList.h"
#include "effects/ParticleResource.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/CScene.h"
#include "engine/textures/CTextureManager.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Effects whose emitters keep their own offsets from the aim point, and keep
// the position they were started at.
constexpr int FIRE_FIELD_EFFECT = 127;
constexpr int FIRE_FIELD_IMPACT_EFFECT = 128;
// Effect 229 adds each emitter's offset to its aim point; like 211 it is not moved to the target's
// position when a component starts.
constexpr int SPLIT_MISSILE_EFFECT = 229;
constexpr int BOLT_EFFECT = 211;
// The effect whose components wait for the target's current animation and
// take its translucency.
constexpr int WOUND_EFFECT = 301;
constexpr float DEFAULT_LIGHT_RANGE = 160.0f;
// Compared for exact equality, so it must be stored as is and never come out of arithmetic.
constexpr float OPEN_ENDED = -1.0f;

CScene* CurrentScene() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? state->world->GetScene() : nullptr;
}

const char* NameOf(const ParticleResource* record) { return record != nullptr ? record->name : ""; }

// Each channel x 255 truncated, back to [0, 1].
ColorValue Quantised(const ColorValue& colour) {
    // A channel of 0.5 becomes 127.5, is cut to 127 and returns as about 0.498. Negative channels
    // and NaN fail the comparison and become 0.
    const auto quantise = [](float channel) {
        float value = channel * 255.0f;
        value = value > 0.0f ? std::trunc(value) / 255.0f : 0.0f;
        ClampUnit(value);
        return value;
    };
    return ColorValue{quantise(colour.a), quantise(colour.r), quantise(colour.g), quantise(colour.b)};
}

// Passes the same two colours as the fade-in in StartComponent but with the rate negated. A rate
// of 0 leaves the light as it is.
void StartLightFadeOut(CLight& light, const VisualEffectComponent& component) {
    if (component.fadeOutRate != 0.0f) light.SetColourFade(true, ColorValue{}, component.lightColour, -component.fadeOutRate);
}

// Moves the texture id to the front of the cache. An id the cache does not
// list yet takes the last place's reference back and a reference of its own;
// a texture that failed to load (-1) takes no place.
void RememberTexture(int32_t id, const char* name) {
    int found = -1;
    for (int k = 0; k < EFFECT_TEXTURE_CACHE_SIZE; ++k) {
        if (EffectTextureCache[k] == id) {
            found = k;
            break;
        }
    }
    if (found >= 0) {
        // A listed texture already has the cache's reference, so only the order changes and no
        // count is touched.
        for (int k = found; k > 0; --k) EffectTextureCache[k] = EffectTextureCache[k - 1];
        EffectTextureCache[0] = id;
        return;
    }
    CTextureManager* textures = GetParticleTextureManager();
    if (id < 0 || textures == nullptr) return;
    // Each filled place holds one reference, so the texture falling off the end must give its
    // reference back before the shift overwrites its id.
    const int32_t last = EffectTextureCache[EFFECT_TEXTURE_CACHE_SIZE - 1];
    if (last >= 0) textures->RemoveTextureRef(last);
    for (int k = EFFECT_TEXTURE_CACHE_SIZE - 1; k > 0; --k) EffectTextureCache[k] = EffectTextureCache[k - 1];
    EffectTextureCache[0] = textures->AddTextureRef(name, 1);
}

}  // namespace

CVisualEffect::CVisualEffect() = default;

CVisualEffect::~CVisualEffect() { Terminate(); }

bool CVisualEffect::InitVisualEffectData() {
    // Must come before the places are set to -1: overwriting them first would lose the ids whose
    // references still have to be returned.
    FreeVisualEffectData();
    for (int32_t& place : EffectTextureCache) place = -1;
    BuildVisualEffectTable();
    return true;
}

bool CVisualEffect::FreeVisualEffectData() {
    for (VisualEffectDef& definition : gVisualEffectTable) definition.components.reset();
    CTextureManager* textures = GetParticleTextureManager();
    for (int32_t& place : EffectTextureCache) {
        if (place >= 0 && textures != nullptr) textures->RemoveTextureRef(place);
        // A place is emptied only when its reference could be given back; without a manager the id
        // stays.
        if (textures != nullptr) place = -1;
    }
    return true;
}

// An object plays one effect in its life: started_ is set by InitParticleSystem and not cleared by
// Terminate, so a second Start is refused even after termination.
bool CVisualEffect::Start(int id, const Vector3& origin, cRenderedThing* targetThing) {
    if (id < 0 || id >= VISUAL_EFFECT_COUNT) return false;
    if (started_) {
        DebugLog("CVisualEffect::Start : (ERROR) : effect %d is already started\n", effectId);
        return false;
    }
    // Both fields must be set before the emitters are built, because GrowByLevel reads the effect
    // number and FitToTarget reads the target.
    effectId = id;
    target = targetThing;
    return StartFromDefinition(gVisualEffectTable[id], origin);
}

bool CVisualEffect::StartFromDefinition(const VisualEffectDef& source, const Vector3& origin) {
    const bool result = InitParticleSystem(source, origin);
    elapsedTime = 0.0f;
    return result;
}

// Takes one reference per call, even for a texture this effect already uses, and records each one
// separately so that Terminate returns exactly as many as were taken.
void CVisualEffect::TakeTexture(int32_t index) {
    ParticleResource* record = GetParticleTexture(index);
    if (record == nullptr) return;
    CTextureManager* textures = GetParticleTextureManager();
    const int32_t id = textures != nullptr ? textures->AddTextureRef(record->name, 1) : -1;
    record->handle = id;
    if (id == -1) DebugLog("CVisualEffect::InitParticleSystem : failed to load texture %s\n", record->name);
    // A failed load is recorded too, with -1, which makes Terminate log it and skip the release.
    textures_.push_back(Reference{index, id});
    RememberTexture(id, record->name);
}

void CVisualEffect::TakeMesh(int32_t index) {
    ParticleResource* record = GetParticleMesh(index);
    if (record == nullptr) return;
    CModelCache* models = GetParticleModelCache();
    // Meshes use 0 as the failed handle, where textures use -1; Terminate tests each list against
    // its own value.
    const int32_t id = models != nullptr ? models->Load(record->name, 1) : 0;
    record->handle = id;
    if (id == 0) DebugLog("CVisualEffect::InitParticleSystem : failed to load mesh %s\n", record->name);
    meshes_.push_back(Reference{index, id});
}

// Adds caster level times a per-level increment to the size slots of the emitter's own template
// copy, leaving the shared template alone. It must run before SetPosition, which adds
// PositionOffset to the position. At level 0 the slots keep their values, but the offsets of
// effects 127 and 128 become zero.
void CVisualEffect::GrowByLevel(CParticleSystem& emitter) const {
    ParticleTemplate& t = emitter.Template;
    if (!t.LevelScaled) return;
    const auto level = static_cast<float>(casterLevel);
    if (effectId == FIRE_FIELD_EFFECT || effectId == FIRE_FIELD_IMPACT_EFFECT) t.PositionOffset *= level;
    ParticleTypeParams& P = t.TypeParams;
    // With 2.0 in the slot, 0.5 in the increment slot and level 4, the slot becomes 2.0 + 4 x 0.5
    // = 4.0.
    const auto grow = [&](int slot, int increment) { P.SetF(slot, P.F(slot) + level * P.F(increment)); };
    switch (t.EmitterType) {
    case EMITTER_SHELL:
        grow(0, 7);
        grow(1, 8);
        grow(2, 9);
        break;
    case EMITTER_VORTEX: grow(0, 1); break;
    case EMITTER_RING:
        grow(4, 5);
        grow(6, 7);
        grow(12, 13);
        grow(14, 15);
        grow(16, 9);
        grow(17, 11);
        break;
    default: break;
    }
}

// Scales the emitter by the target's collision radius relative to reference sizes held in the
// template. It runs after GrowByLevel, so the level growth is scaled along with the base size.
void CVisualEffect::FitToTarget(CParticleSystem& emitter) const {
    ParticleTemplate& t = emitter.Template;
    if (!t.FitToFigure || target == nullptr) return;
    const float size = target->collisionRadius;
    if (t.FitReferenceSize != 0.0f) {
        // A target of radius 30 against a reference of 20 gives k = 1.5. The mesh scale is
        // replaced by k, while the start size and offset height are multiplied by it.
        const float k = size / t.FitReferenceSize;
        t.MeshUniformScale = k;
        t.StartSize *= k;
        if (t.FitOffsetHeight) t.PositionOffset.z *= k;
    }
    ParticleTypeParams& P = t.TypeParams;
    const auto fit = [&](int slot, int reference) {
        // A reference of 0 means this slot is not fitted, and the test also keeps the division
        // defined.
        if (P.F(reference) != 0.0f) P.SetF(slot, P.F(slot) * (size / P.F(reference)));
    };
    switch (t.EmitterType) {
    case EMITTER_SHELL:
        fit(0, 10);
        fit(1, 10);
        fit(2, 10);
        break;
    case EMITTER_VORTEX: fit(0, 22); break;
    case EMITTER_RING:
        fit(4, 31);
        fit(6, 32);
        break;
    case EMITTER_ORBIT: fit(0, 5); break;
    default: break;
    }
}

bool CVisualEffect::InitParticleSystem(const VisualEffectDef& source, const Vector3& origin) {
    if (started_) {
        DebugLog("CVisualEffect::InitParticleSystem : (ERROR) : effect %d is already started\n", effectId);
        return false;
    }
    // Set before anything can fail, so an effect whose start failed halfway cannot be started
    // again on top of the references it already holds.
    started_ = true;
    CopyVisualEffectDef(source, definition);
    const int32_t count = definition.componentCount;
    if (count > 0) emitters = std::make_unique<std::unique_ptr<CParticleSystem>[]>(count);
    for (int32_t k = 0; k < count; ++k) definition.components[k].pending = 1;

    for (int32_t k = 0; k < count; ++k) {
        VisualEffectComponent& component = definition.components[k];
        // Counted before the component takes anything, so that Terminate's clean-up loop also
        // covers a component that fails partway.
        processed_ = k + 1;
        const ParticleTemplate* t = component.particleTemplate;
        if (t == nullptr) return false;
        if (t->Texture != 0) TakeTexture(t->Texture);
        if ((t->Flags & EMF_FRAME_ANIM) && t->FrameList != nullptr) {
            for (int32_t f = 0; f < t->FrameList->count; ++f) TakeTexture(t->FrameList->frames[f]);
        }
        if (t->MeshIndex != 0) TakeMesh(t->MeshIndex);

        auto emitter = std::make_unique<CParticleSystem>();
        if (!emitter->Start(*t)) return false;
        GrowByLevel(*emitter);
        FitToTarget(*emitter);
        // SetPosition adds PositionOffset on top of this point, whereas StartPoint keeps the point
        // without the offset.
        const Vector3 start = origin + t->Position;
        emitter->SetPosition(start);
        emitter->Template.StartPoint = start;
        emitters[k] = std::move(emitter);
    }

    duration = definition.duration;
    for (int32_t k = 0; k < count; ++k) {
        VisualEffectComponent& component = definition.components[k];
        // Lifetime is in seconds and durations are in milliseconds: 1.5 becomes 1500. Every
        // emitter exists here, because the loop above returns at the first failure.
        if (component.duration == 0.0f) component.duration = emitters[k]->Template.Lifetime * 1000.0f;
    }
    if (duration == 0.0f) {
        for (int32_t k = 0; k < count; ++k) {
            const VisualEffectComponent& component = definition.components[k];
            // The effect lasts until its latest component ends: a start at 500 with a duration of
            // 1500 gives 2000. An open-ended component adds -1 here and so does not extend the
            // effect.
            const float end = component.startTime + component.duration;
            if (end > duration) duration = end;
        }
    }
    StartEmitters();
    return true;
}

// Activates late components as well. They emit nothing until Update reaches their start time and
// steps them, but being active they keep IsFinished false until then.
bool CVisualEffect::StartEmitters() {
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        if (!emitters || !emitters[k]) return false;
        emitters[k]->Active = 1;
    }
    return true;
}

void CVisualEffect::StopEmitters() {
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        VisualEffectComponent& component = definition.components[k];
        if (emitters && emitters[k]) emitters[k]->Active = 0;
        if (CLight* light = LiveLight(component)) StartLightFadeOut(*light, component);
    }
}

// For an open-ended effect this turns false at the moment of arrival, although Update lets the
// arrived emitter go on for its component's duration.
bool CVisualEffect::IsRunning() const {
    if (duration != OPEN_ENDED) return elapsedTime < duration;
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        if (!emitters || !emitters[k]) continue;
        if (definition.components[k].arrivalTimed && emitters[k]->Template.Arrived) return false;
    }
    return true;
}

// With no components, as before a start or after Terminate, nothing can be active and the result
// is true.
bool CVisualEffect::IsFinished() const {
    if (finished) return true;
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        if (!emitters || !emitters[k]) continue;
        if (emitters[k]->Active || emitters[k]->LiveCount > 0) return false;
    }
    return true;
}

const CFigureInstance* CVisualEffect::TargetFigure() const {
    // The cast yields null both for a null target and for a thing that does not animate, so
    // callers need only the one test.
    const auto* animating = dynamic_cast<const cAnimatingThing*>(target);
    return animating != nullptr ? animating->figure.get() : nullptr;
}

bool CVisualEffect::BonePosition(const VisualEffectComponent& component, Vector3& out) const {
    const CFigureInstance* figure = TargetFigure();
    if (figure == nullptr) return false;
    out = MapBoneName(*figure, component.boneName);
    if (component.secondBoneName[0] != '\0') {
        // Bones at (0, 0, 10) and (4, 0, 20) give the midpoint (2, 0, 15).
        out = 0.5f * out + 0.5f * MapBoneName(*figure, component.secondBoneName);
    }
    return true;
}

// The stored pointer is compared but not followed until the scene is known to hold it. Dropping a
// stale light sets pending, so the next Update that finds the component due runs StartComponent
// again, which makes a new light and also places the emitter anew.
CLight* CVisualEffect::LiveLight(VisualEffectComponent& component) {
    if (component.light == nullptr) return nullptr;
    const CScene* scene = CurrentScene();
    // A scene made where the old one stood is another scene.
    if (scene != nullptr && scene == component.lightScene && scene->GetSerial() == component.lightSceneSerial &&
        scene->HoldsLight(component.light)) {
        return component.light;
    }
    component.light = nullptr;
    component.lightScene = nullptr;
    component.pending = 1;
    return nullptr;
}

void CVisualEffect::ForgetLights() {
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        VisualEffectComponent& component = definition.components[k];
        // Unlit components are left alone, since setting pending would place their emitters anew
        // for no reason.
        if (!component.lightFlag) continue;
        component.light = nullptr;
        component.lightScene = nullptr;
        component.pending = 1;
    }
}

void CVisualEffect::StartComponent(VisualEffectComponent& component, CParticleSystem& emitter) {
    // Cleared whether or not a light could be made, so a missing scene does not cause a new
    // attempt each frame.
    component.pending = 0;
    CScene* scene = component.lightFlag ? CurrentScene() : nullptr;
    if (scene != nullptr) {
        CLight* light = scene->AddDynamicLight();
        component.light = light;
        component.lightScene = light != nullptr ? scene : nullptr;
        component.lightSceneSerial = light != nullptr ? scene->GetSerial() : 0;
        if (light != nullptr) {
            light->state = CLight::STATE_ON;
            light->range = component.lightRange != 0.0f ? component.lightRange : DEFAULT_LIGHT_RANGE;
            light->colour = Quantised(component.lightColour);
            light->lightsBackdrop = 1;
            light->lightFlag = 0;
            if (component.fadeInRate != 0.0f) {
                light->SetColourFade(true, ColorValue{}, component.lightColour, component.fadeInRate);
            }
        }
    }

    Vector3 at;
    // The first matching case decides. A bone start whose target has no figure leaves the emitter
    // where it is, while one without any target falls through to the aim point test.
    if (component.startAtBone && target != nullptr) {
        if (BonePosition(component, at)) emitter.SetPosition(at);
    } else if (component.startAtAimPoint) {
        emitter.SetPosition(emitter.Template.Target);
    } else if (target != nullptr && effectId != FIRE_FIELD_EFFECT && effectId != BOLT_EFFECT &&
               effectId != SPLIT_MISSILE_EFFECT) {
        target->GetPosition(at);
        emitter.SetPosition(at);
    }
}

// The three placements are not exclusive: each later one overrides the earlier, so a followed bone
// wins over rising above the target, which wins over plain following.
void CVisualEffect::PlaceEveryFrame(const VisualEffectComponent& component, CParticleSystem& emitter) const {
    if (target == nullptr) return;
    Vector3 at;
    if (component.followTarget) {
        target->GetPosition(at);
        emitter.SetPosition(at);
    }
    if (component.riseAboveTarget) {
        target->GetPosition(at);
        // A collision radius of 20 puts the emitter 40 above the target's position, before its own
        // offset is added.
        at.z += 2.0f * target->collisionRadius;
        emitter.SetPosition(at);
    }
    if (component.followBone && BonePosition(component, at)) emitter.SetPosition(at);
}

void CVisualEffect::StopComponent(const VisualEffectComponent& component, CParticleSystem& emitter) const {
    emitter.Active = 0;
    if (component.light != nullptr) StartLightFadeOut(*component.light, component);
}

void CVisualEffect::Update(float dt) {
    elapsedTime += dt;
    const CFigureInstance* figure = TargetFigure();
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        VisualEffectComponent& component = definition.components[k];
        CParticleSystem* emitter = emitters ? emitters[k].get() : nullptr;
        if (emitter == nullptr) continue;
        // Called for its side effect: from here on component.light is either null or held by the
        // current scene, which StopComponent and the light placement below rely on.
        LiveLight(component);
        const float start = effectId == WOUND_EFFECT && figure != nullptr ? figure->GetLength() : component.startTime;
        if (start <= elapsedTime) {
            if (component.pending) StartComponent(component, *emitter);
            PlaceEveryFrame(component, *emitter);
            if (component.arrivalTimed) {
                if (emitter->Template.Arrived) {
                    // 0 stands for not yet arrived, so the time is recorded once. Arrival at 800
                    // with a duration of 300 stops the component at 1100.
                    if (component.arrivalTime == 0.0f) component.arrivalTime = elapsedTime;
                    if (component.duration != OPEN_ENDED && component.arrivalTime != 0.0f &&
                        component.arrivalTime + component.duration <= elapsedTime) {
                        StopComponent(component, *emitter);
                    }
                }
            } else if (component.duration != OPEN_ENDED && !definition.persistent &&
                       component.startTime + component.duration <= elapsedTime) {
                // A start of 200 and a duration of 500 stop the component at 700. The persistent
                // flag holds off this stop and the one for the whole effect, but not the arrival
                // stop above.
                StopComponent(component, *emitter);
            }
            // Copied each frame before the step, so the particles take the target's present
            // translucency.
            if (effectId == WOUND_EFFECT && k == 0 && target != nullptr) emitter->Template.FixedAlpha = target->alpha;
            // Emitters count in seconds, so 16 ms becomes 0.016. A stopped emitter is still
            // stepped, which lets its live particles run out.
            emitter->Update(dt * 0.001f);
        }
        // Done after the step so that the light sits where the emitter has just moved.
        if (component.light != nullptr) {
            const Vector3& p = emitter->Template.Position;
            component.light->SetPosition(p.x, p.y, p.z);
        }
    }
    // The test for a positive duration keeps both the open-ended value -1 and 0 from stopping the
    // effect.
    if (duration > 0.0f && elapsedTime >= duration && !definition.persistent) StopEmitters();
}

// The template's own Position, added at the start, is not added here. A component that follows its
// target or a bone is placed again at the next Update after its start time.
void CVisualEffect::SetPosition(const Vector3& origin) {
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        if (emitters && emitters[k]) emitters[k]->SetPosition(origin);
        if (CLight* light = LiveLight(definition.components[k])) light->SetPosition(origin.x, origin.y, origin.z);
    }
}

void CVisualEffect::Transform(const Vector3& direction) {
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        if (emitters && emitters[k]) emitters[k]->SetDirection(direction);
    }
}

void CVisualEffect::AimAt(const Vector3& point, const cRenderedThing* figureOwner) {
    const auto* owner = dynamic_cast<const cAnimatingThing*>(figureOwner);
    const CFigureInstance* ownerFigure = owner != nullptr ? owner->figure.get() : nullptr;
    for (int32_t k = 0; k < definition.componentCount; ++k) {
        CParticleSystem* emitter = emitters ? emitters[k].get() : nullptr;
        if (emitter == nullptr) continue;
        Vector3 aim = point;
        // Emitters spread around the start stay spread the same way at the end: an offset of (10,
        // 0, 0) turns the aim (100, 0, 0) into (110, 0, 0).
        if (effectId == FIRE_FIELD_EFFECT || effectId == SPLIT_MISSILE_EFFECT) aim += emitter->Template.PositionOffset;
        emitter->AimAt(aim.x, aim.y, aim.z);
        const VisualEffectComponent& component = definition.components[k];
        // Replaces the aim just set, which stays in force when there is no figure. The emitter's
        // offset is not added to a bone.
        if (component.aimAtBone && ownerFigure != nullptr) {
            const Vector3 bone = MapBoneName(*ownerFigure, component.aimBoneName);
            emitter->AimAt(bone.x, bone.y, bone.z);
        }
    }
}

// Returns what was taken, also after a start that failed partway. The lists and counts end up
// empty, so the destructor's call after an explicit one finds nothing left to release.
void CVisualEffect::Terminate() {
    CTextureManager* textures = GetParticleTextureManager();
    CModelCache* models = GetParticleModelCache();
    for (const Reference& taken : textures_) {
        ParticleResource* record = GetParticleTexture(taken.index);
        if (taken.handle == -1) {
            DebugLog("CVisualEffect::Terminate : texture %s not loaded\n", NameOf(record));
            continue;
        }
        if (textures == nullptr) continue;
        textures->RemoveTextureRef(taken.handle);
        // The record is shared, so its handle is reset only once the manager no longer knows the
        // texture, and only if the record still carries this handle and not one from a later load.
        if (!textures->IsKnownTexture(taken.handle) && record != nullptr && record->handle == taken.handle) {
            record->handle = -1;
        }
    }
    textures_.clear();
    for (const Reference& taken : meshes_) {
        ParticleResource* record = GetParticleMesh(taken.index);
        if (taken.handle == 0) {
            DebugLog("CVisualEffect::Terminate : mesh %s not loaded\n", NameOf(record));
            continue;
        }
        if (models == nullptr) continue;
        models->Release(taken.handle);
        if (models->Get(taken.handle) == nullptr && record != nullptr && record->handle == taken.handle) {
            record->handle = 0;
        }
    }
    meshes_.clear();
    for (int32_t k = 0; k < processed_ && k < definition.componentCount; ++k) {
        if (emitters) emitters[k].reset();
        VisualEffectComponent& component = definition.components[k];
        // A light whose scene was replaced comes back as null and is not removed, having gone with
        // that scene. This needs the component array, which is therefore freed after the loop.
        if (CLight* light = LiveLight(component)) component.lightScene->RemoveLight(light);
        component.light = nullptr;
        component.lightScene = nullptr;
    }
    processed_ = 0;
    emitters.reset();
    definition.components.reset();
    definition.componentCount = 0;
}
