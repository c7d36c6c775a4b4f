// The rules actor's effect slots: ticking and updating its game effects and
// visual effects, and freeing those that are over.
#include <memory>

#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "rules/CBrelActor.h"
#include "rules/CGameEffect.h"
#include "rules/sSpellCast.h"

// Keeps the actor's effect slots and spell casts running and empties a slot once its content is
// over. Visual effects are owned by their slot, while game effects and readyEffect hold plain
// pointers to them, so freeing one clears those pointers first. TickEffects and UpdateCasts go
// through the game effects with effectWalks_ raised and sweep the ended ones after lowering it
// again. ForgetSceneLights passes the loss of the scene's lights on to effects and casts.
CVisualEffect* CBrelActor::NewVisualEffect() {
    for (std::unique_ptr<CVisualEffect>& slot : visualEffects) {
        if (slot) continue;
        slot = std::make_unique<CVisualEffect>();
        return slot.get();
    }
    return nullptr;
}

// Returns null when every slot is taken. The slot keeps ownership, so the caller's pointer is good
// only until FreeVisualEffect empties that slot.
CVisualEffect* CBrelActor::AttachVisualEffect(int32_t effectId) {
    CVisualEffect* effect = NewVisualEffect();
    if (effect == nullptr) return nullptr;
    Vector3 position;
    GetPosition(position);
    effect->Start(effectId, position, this);
    return effect;
}

void CBrelActor::FreeVisualEffect(int slot) {
    std::unique_ptr<CVisualEffect>& effect = visualEffects[static_cast<size_t>(slot)];
    if (!effect) return;
    ForgetVisualEffect(effect.get());
    effect->Terminate();
    effect.reset();
}

void CBrelActor::ForgetVisualEffect(const CVisualEffect* effect) {
    for (std::unique_ptr<CGameEffect>& game : gameEffects) {
        if (game && game->visualEffect == effect) game->visualEffect = nullptr;
    }
    if (readyEffect == effect) readyEffect = nullptr;
}

void CBrelActor::TickEffects(float elapsed, bool endFlag) {
    ++effectWalks_;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect) effect->Tick(elapsed, endFlag);
    }
    --effectWalks_;
    SweepEndedEffects();
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast) continue;
        // Tested before the tick, so a cast that ends during its tick keeps its slot until a later
        // pass; UpdateCasts tests after its update and frees it in the same call.
        if (cast->IsOver()) {
            cast.reset();
        } else {
            cast->Tick(elapsed);
        }
    }
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (visualEffects[slot] && visualEffects[slot]->IsFinished()) FreeVisualEffect(slot);
    }
}

void CBrelActor::UpdateCasts(float elapsed, bool force) {
    const sGameState* state = GetGameState();
    const bool playing = state != nullptr && state->gameMode == GAME_MODE_PLAY;
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast) continue;
        cast->UpdateCasting(elapsed);
        if (cast->IsOver()) cast.reset();
    }
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (!visualEffects[slot]) continue;
        if (playing) visualEffects[slot]->Update(elapsed);
        // Outside play an effect is not updated, yet a finished one is still freed, and force
        // frees it whatever its state.
        if (force || visualEffects[slot]->IsFinished()) FreeVisualEffect(slot);
    }
    ++effectWalks_;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect) effect->Update(elapsed);
    }
    --effectWalks_;
    SweepEndedEffects();
}

void CBrelActor::ForgetSceneLights() {
    for (std::unique_ptr<CVisualEffect>& effect : visualEffects) {
        if (effect) effect->ForgetLights();
    }
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect) effect->ForgetLight();
    }
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (cast) cast->ForgetLights();
    }
}
