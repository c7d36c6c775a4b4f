#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/figure/CFigureOwner.h"
#include "things/cRenderedThing.h"

class CFigureInstance;
class cSoundPackage;

// The exclusive action states of an animating thing. At most one is set by
// SetState; the animation update plays their animations and sounds.
enum ActionState : int32_t {
    STATE_IDLE = 0,
    STATE_READY = 1,
    STATE_WALK = 2,
    STATE_ATTACK = 3,
    STATE_HIT = 4,
    STATE_DEATH = 5,
    STATE_CAST_READY = 6,
    STATE_CAST_ONE_HANDED = 7,
    STATE_CAST_TWO_HANDED = 8,
    STATE_RUN = 9,
    STATE_SPECIAL = 10,
    STATE_LYING = 11,
    STATE_TURN = 12,
    STATE_PUSH = 13,
    STATE_ITEM_ACTIVE = 14,
    STATE_ITEM_BREAK = 15,
    STATE_ITEM_OPEN = 16,
    STATE_ITEM_ANIMATION_3 = 17,
    STATE_ITEM_MOVE = 18,
    STATE_ITEM_CLOSE = 19,
    STATE_ITEM_ANIMATION_0 = 20,
    // Its end forces a transition time of 0.
    STATE_CUT = 21,
};

// A rendered thing shown as a skinned, animated figure: it owns one figure
// instance and one sound package, keeps the 22 exclusive action states with
// up to five sounds each, and plays them in its update. It is the figure's
// owner: the figure moves it (root motion) and its skins read its colouring.
// The rules classes below it answer the few rules values the animation
// needs (attack variant, item kind, pending item action).
class cAnimatingThing : public cRenderedThing, public CFigureOwner {
public:
    static constexpr int STATE_COUNT = 22;
    static constexpr int SOUND_VARIANTS = 5;
    static constexpr int STANCE_COUNT = 12;

    cAnimatingThing();
    // Release, then the rendered thing's destruction.
    ~cAnimatingThing() override;

    // The animation update: advances and poses the figure, keeps attacks
    // and hits from moving the thing for good, follows the sounds, and
    // starts and ends the states' animations and sounds. A dt of 0 leaves
    // the sounds where they are; a dt of exactly 100000 starts states
    // without their sounds.
    void Update(float dt) override;
    // Makes the sound package and the figure of the model id, places it and
    // loads the sounds of character figures (and, for items, of their
    // active state); then the rendered thing's spawn. False when the figure
    // cannot be made or a character's model is not in the figure-type table.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Frees the figure instance and destroys the sound package.
    void Release() override;
    // Draws the figure's skin, and in debug mode its bounds and path.
    void Draw(CD3DRenderer& renderer) override;
    // Writes the position into the figure, then into the thing.
    void SetPosition(const Vector3& position) override;
    using cRenderedThing::GetPosition;
    // The position taken at the start of the last update.
    Vector3& GetVisualPosition(Vector3& out) const override;
    // forward x up: (-cos h, -sin h, 0) for the figure heading h.
    Vector3& GetRightVector(Vector3& out) const override;
    // Always (0, 0, 1).
    Vector3& GetUpVector(Vector3& out) const override;
    // (sin h, -cos h, 0): heading 0 faces -y, heading 90 faces +x.
    Vector3& GetForwardVector(Vector3& out) const override;
    // The figure's bone bounds.
    void GetExtents(Vector3& minimum, Vector3& maximum) override;
    int32_t HasFigure() const override;
    // A box set to the figure's extents.
    void GetBoundsCopy(CBoundingBox& out) override;
    // The refreshed world box; true.
    bool GetBoundingBox(CBoundingBox& out) override;
    // The expanded box's edges in the ring colour, while the render debug
    // keys are on; never for player characters.
    void DebugDrawBounds(CD3DRenderer& renderer) override;
    // The figure's footprint radius.
    float ComputeModelRadius() override;
    // Whether the segment meets one of the figure's bone boxes, bones in
    // order, each computed when not computed yet (bones without a box are
    // passed over); hit, when given, is the first meeting point. False
    // without a figure.
    bool SegmentHitsBoneBox(const Vector3& a, const Vector3& b, bool slopedOnly, Vector3* hit) const;
    // Nothing to rebind; true.
    bool RebindTextureAnims() override;
    // The rest-pose bounds turned by the heading and moved to the figure.
    void ReloadModelBounds() override;
    // The figure's heading in radians.
    float GetFacing() const override;

    // Clears walking, running and pushing.
    virtual void StopMoving();
    // Sets a state on or off; setting one clears all the others.
    virtual void SetState(int32_t state, bool on);

    // States 1-21: the state's flag. State 0: whether any of states 2 to 20
    // is set (idle, ready and state 21 alone are no state).
    bool IsInState(int32_t state) const;
    float GetFacingDegrees() const;
    // The stance's entry for states 0-4 of a figure with stances, else the
    // default action table's animation.
    int32_t GetActionAnimation(int32_t state) const;
    // Takes a weapon stance 0-11: the weapon's swing sound and the two
    // attack sounds; a player character in no state shows the stance's idle
    // or ready pose and hides its figure for a moment.
    void SetWeaponStance(int32_t stance);
    // The sounds of an interactive item, loaded once.
    bool SpawnInteractiveItemModel();
    // The sound of one state of a creature figure, and for the attack state
    // count - 1 further variants.
    void SpawnMonsterModel(int32_t state, int32_t variant, int32_t count);
    // The walking and running sounds of a character's equipment variant.
    void UpdateEquipmentModel(int32_t variant);

    // The figure's owner.
    void SetPosition(float x, float y, float z) override;
    void GetPosition(float out[3]) const override;
    bool IsInShadowPass() const override { return shadowPass != 0; }
    bool WasPosedThisFrame() const override { return poseUpdated != 0; }
    bool IsOwnerVisible() const override { return visible != 0; }
    bool CastsShadow() const override { return castsShadow != 0; }
    bool HasSilhouette() const override { return silhouette != 0; }
    int GetLightingMode() const override { return lightingMode; }
    float GetAlpha() const override { return alpha; }
    float GetBrightness() const override { return brightness; }
    ColorValue GetTint() const override { return tint; }
    int GetThingType() const override { return thingType; }
    int GetModelNumber() const override { return figureTypeId; }
    float GetCollisionRadius() const override { return collisionRadius; }
    float GetFootHeight() const override { return cRenderedThing::GetFootHeight(); }
    bool IsBusy() const override { return IsInState(STATE_IDLE); }
    // The scroll of the world's backdrop view (its top-left pixel), by which
    // an idle figure's stored screen projection is shifted.
    void GetViewOffset(float& x, float& y) const override;
    const cAnimatingThing* AsAnimating() const override { return this; }
    const NodeListElement* GetLightList() const override;
    ColorValue GetAmbientColour() const override;

    // Answer of HasFigure: every animating thing counts as figure-bearing.
    int32_t isFigure = 1;
    // The next update advances the figure by 10000 ms.
    uint8_t skipAhead = 0;
    uint8_t idleTimerRunning = 0;
    int32_t idleSince = 0;
    // Interactive items: when their sounds are loaded.
    int32_t nextItemSoundTry = 0;
    // Hidden for a stance change; shown again 400 ms later.
    uint8_t hiddenForSwap = 0;
    int32_t hiddenSince = 0;
    // The thing's sounds (the sound system's package), null when none.
    cSoundPackage* soundPackage = nullptr;
    // Per state, up to five sound slots of the package (-1 none).
    int16_t actionSounds[STATE_COUNT][SOUND_VARIANTS];
    int32_t weaponSound = -1;
    uint8_t startedStates[STATE_COUNT] = {};
    uint8_t states[STATE_COUNT] = {};
    std::unique_ptr<CFigureInstance> figure;
    // The position at the start of the last update; sounds are added here.
    Vector3 framePosition;
    uint8_t stance = 0;
    // A character-style figure that takes its animations from its stance.
    uint8_t hasStances = 0;
    // Three death animations (47, 48, 49).
    uint8_t threeDeaths = 0;
    // savedPosition holds where an attack or hit began.
    uint8_t positionSaved = 0;
    Vector3 savedPosition;
    // The action sounds are not played.
    uint8_t muted = 0;
    uint8_t itemSoundsLoaded = 0;
    // SetWeaponStance loads no sounds.
    uint8_t noWeaponSounds = 0;

protected:
    // The rules values the animation reads of the rules classes: the attack
    // variant of a monster or player character (-1 none), the kind of an
    // interactive item (0 none) and its pending action (-1 none).
    virtual int32_t GetAttackVariant() const;
    virtual int32_t GetItemKind() const;
    virtual int32_t GetPendingItemAction() const;

private:
    // Adds or replaces one sound of the package at the frame position;
    // the slot, -1 when it could not be had.
    int32_t PutSound(int32_t slot, const std::string& fileName, bool looping);
    int32_t AddActionSound(int32_t state, int32_t variant, const std::string& fileName, bool looping);
    void LoadCharacterSounds(const std::string& base);
    // The sound base of a character-style figure ("6m" for "6mm/6mm.nat"),
    // empty when the model is not in the figure-type table.
    bool GetCharacterSoundBase(std::string& out) const;
    // The slots of the state that hold a sound.
    int32_t CountSounds(int32_t state) const;
    // Draws one of the filled slots of the state and plays it when asked.
    void PlayStateSound(int32_t soundState, bool play);
    void StopSoundsOf(int32_t state);
    // Whether a slot holds a sound that MoveSounds places.
    bool HasPlacedSounds() const;
    void MoveSounds(const Vector3& where);
    Vector3 SoundPoint(const Vector3& position) const;
    void StartState(int32_t state, float dt, float& rate);
    bool StateStillPlays(int32_t state, float dt) const;
    void EndState(int32_t state, bool anyStateSet, float rate);
    void StartAnimation(int32_t animation, bool looping, bool reverse, float transition, float rate);
};
