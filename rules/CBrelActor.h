#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/Vector3.h"
#include "things/cActor.h"

class CEquipment;
class CGameEffect;
class CInventoryPaging;
class CObstructionItem;
class CParty;
class CPath;
class CVisualEffect;
class cActorList;
class cFileHandle;
struct sItemRecord;
class cRenderedThing;
class CWorld;
struct sSpellCast;
struct sSpellRecord;

// One entry of an actor's inventory list. An entry that is not equipped lies
// on a page of the actor's pages object.
struct sInventory {
    // The item's world object. While the item is in the world the thing
    // registry holds it; the entry only points at it.
    CEquipment* item = nullptr;
    uint8_t equipped = 0;
    // Set by the inventory sheet.
    uint8_t flag = 0;
    // Equip slots the entry takes (0x08 ammunition, 0x20 and 0x40 hand-held
    // models).
    uint16_t slotMask = 0;
    // Grid cell and page on the pages object.
    uint8_t row = 0;
    uint8_t column = 0;
    uint8_t page = 0;
    std::unique_ptr<sInventory> next;
};

// The item-table record of an entry's item, null without an item or a
// record.
const sItemRecord* GetEntryRecord(const sInventory* entry);

// One entry of the AI's cache of target scores.
struct ScoreCacheEntry {
    int32_t thingId = -1;
    float score = 0.0f;
};

// The world object that obeys the tabletop rules: hit points, temporary hit
// points and non-lethal damage, ability damage and drain, game effects,
// visual effects, an inventory with its pages, the spells cast today, and
// the state of the AI's turn and of the current action. Monsters, player
// characters and interactive items derive from it and give the rules values
// through the virtual operations, which answer neutral defaults here.
// Hit points in the rules always mean hitPoints + tempHitPoints.
class CBrelActor : public cActor {
public:
    static constexpr int EFFECT_SLOTS = 10;
    static constexpr int SPELL_CAST_SLOTS = 10;
    static constexpr int SPELL_LEVELS = 10;
    static constexpr int SCORE_CACHE_SIZE = 30;
    static constexpr int AI_PREFERENCES = 10;
    static constexpr int ABILITIES = 6;
    static constexpr int UNIQUE_TAG_LENGTH = 8;
    // Weapon stances of the figure.
    static constexpr int32_t STANCE_NONE = 0;

    CBrelActor();
    // Ends every game effect quietly and every spell cast.
    ~CBrelActor() override;

    // The actor's messages: interactions, inventory changes, the turn, moves,
    // fight commands, actions (hit-point results, equipping, item powers,
    // spells), resolved spells and floating texts; the rest goes to the
    // actor's movement. Spell numbers and effect types outside their tables
    // are dropped with a warning.
    void HandleMessage(const sGameMessage& message) override;
    // The frame: the ready mark, the turn time, fades, effects outside
    // combat, the push, the movement or animation, the casts, the hand-held
    // items and the wait for the end of the turn.
    void Update(float dt) override;
    // Starts an interaction of the kind with a thing: a push (kind 8) walks
    // behind the thing first; any other kind faces the thing and tells it.
    void BeginInteraction(int32_t kind, int32_t thingId, const Vector3& point);
    // Starts an attack of the kind on the target: faces it, and for a ranged
    // attack (kinds 1 and 2) finds the launcher and its ammunition, uses one
    // shot and launches the missile. ammunitionKind -1 looks them up; any
    // other kind flies at the given speed (only kind 2 launches a missile).
    void BeginAttack(int32_t kind, int32_t targetId, int32_t ammunitionKind, float speed);
    // The push under way: the actor turns to the thing, then moves it along
    // and follows; the push ends when the actor stops.
    void UpdatePush();
    // Starts a spell cast in the first free cast slot; false (with a
    // warning) when all ten are taken or the cast cannot start.
    bool StartSpellCast(uint16_t spell, int8_t casterKind, uint8_t targetKind, int32_t targetThing,
                        const Vector3& point, int32_t aimThing, int32_t levelOverride);

    // Rules values; each subclass answers its own.
    virtual void ComputeActionRange();
    virtual bool ChooseAction(int32_t mode, int32_t& kind, int32_t& spellNumber, int32_t& score, int32_t& range,
                              float& missileSpeed, int32_t& effectIndex);
    virtual void Approach();
    virtual void ChooseAttack();
    virtual void MoveAndAttack(float elapsed);
    virtual int32_t GetNaturalAttackCount() const;
    virtual int32_t GetAttackBonus(int32_t index, bool melee, bool withBonus) const;
    virtual int32_t GetArmorClass(bool armour, bool shield, bool dexterity, bool a4, bool a5, bool touch,
                                  bool withoutBonuses, bool base) const;
    virtual int32_t GetMovementRate() const;
    virtual int32_t GetEncumbrance() const;
    virtual int32_t GetInitiative() const;
    virtual int32_t GetSkillValue(int32_t skill) const;
    virtual int32_t GetSavingThrow(int32_t kind, uint32_t maskLow, uint32_t maskHigh) const;
    virtual int32_t GetAbilityScore(int32_t ability) const;
    virtual int32_t GetAbilityModifier(int32_t ability) const;
    virtual bool HasFeat(uint32_t bits) const;
    virtual int32_t GetFaction() const;
    virtual bool AddToInventory(CEquipment* item);
    virtual bool EquipItem(int32_t itemId, int32_t equip);
    virtual int32_t GetRace() const;
    virtual bool HasClass(int32_t classId) const;
    virtual int32_t GetClassLevel(int32_t classId) const;
    virtual int32_t GetCharacterLevel() const;
    virtual int32_t GetSizeCategory() const;
    virtual int32_t LocateEquipment(int32_t itemId) const;
    // Sets the maximum and lowers the hit points to it when above.
    virtual void SetMaxHitPoints(int32_t value);
    // Sets the hit points and keeps the dead flag of the named characters
    // whose name starts with the actor's unique tag: set below -9, clear
    // otherwise.
    virtual void SetHitPoints(int32_t value);
    virtual int32_t GetSpellResistance() const;
    virtual bool HasUniqueId(int32_t id) const;
    // Takes damage: kind 0 shows the amount floating, kind 2 shows nothing,
    // any other kind is non-lethal and only adds to subdualDamage.
    // Temporary hit points absorb first. An actor brought down stops, ends
    // its own effects, asks the game master to end its turn and falls: a
    // player character starts dying (effect 0), anyone else is dead (effect
    // 4). False only for the things no damage reaches (a creature of figure
    // 33; any actor while the cheat keys and Control are held).
    virtual bool TakeDamage(int32_t kind, int32_t amount, int32_t attackerId, uint8_t saved);
    // The fall of an actor already at 0 hit points or below that has not
    // fallen (its temporary hit points kept it up until now): it loses the
    // amount and falls as damage of the kind makes it fall.
    void FallFromDamage(int32_t kind, int32_t amount);
    // The actor's share of a resolved spell effect: its visual effect, the
    // amount by the row's kind (damage, healing, restoring, raising, ability
    // damage), the effects the spell effect ends and the game effect it
    // starts (duration rounds scaled by the caster level as the row says,
    // plus the rolled duration bonus). Effect indices outside the table are
    // dropped with a warning.
    virtual void ApplySpellEffect(int32_t effectIndex, uint8_t casterLevel, int32_t amount, int32_t casterId,
                                  int32_t durationBonus, int32_t x, int32_t y, int32_t z, bool saved,
                                  bool noRegroup);
    uint64_t GetTypeMask() const override;

    // The actor's part of a saved game or roster file: the thing's own
    // record, the pages, the rules record (hit points, spells cast, counts,
    // ability drain and damage, unique tag), each inventory entry with its
    // item's record, and each game effect. False with a log line when a
    // write fails.
    bool SaveFile(cFileHandle* file) override;
    // Reads what SaveFile wrote in a save of the version: saves before
    // version 34 hold only the thing's record, versions 34 and 35 the short
    // rules record. The loaded items are not entered in the registry. False
    // with a log line on a short read or a record that cannot be, leaving
    // what was read so far.
    virtual bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion);
    using cActor::LoadFile;
    // The item objects the last loads made for the inventory entries, for
    // the save-game reader to enter in the registry; the actor frees those
    // it still holds when it goes.
    std::vector<std::unique_ptr<CEquipment>> TakeLoadedItems();
    // Those of them whose item record has a model (the things the registry
    // holds); the actor keeps the others.
    std::vector<std::unique_ptr<CEquipment>> TakeLoadedItemsWithModels();

    // The maximum, plus the temporary hit points when withTemp is set.
    int32_t GetMaxHitPoints(bool withTemp) const;
    // Current plus temporary hit points.
    int32_t GetHitPoints() const override { return hitPoints + tempHitPoints; }
    const char* GetUniqueTag() const override { return uniqueTag; }
    bool GetRulesTarget(int32_t& target) const override {
        target = targetId;
        return true;
    }
    void ClearRulesTarget() override { targetId = -1; }
    bool GetPendingAction(int32_t& action, int32_t& argument) const override {
        action = pendingAction;
        argument = pendingActionArg;
        return true;
    }
    int32_t GetRecordedLevel() const override { return recordedLevel; }
    // Hit points below 1.
    bool IsDown() const override;
    // Whether the hit points are at most tenths tenths of the maximum (with
    // temporary hit points).
    bool IsHealthAtOrBelow(int32_t tenths) const;
    // Copies at most 8 characters of the text into the unique tag.
    void SetUniqueId(const char* text);

    // Places a new game effect under the exclusion rules: refused (false,
    // the excluding effect's name shown) while an active effect's type is
    // excluded by the new type; active effects that exclude the new type end
    // first. A monster that is down takes only effect 4, a player character
    // that is down only effects 0 and 4. An actor without a level, or a
    // trapped kind held inside another thing, is destroyed by it. False with
    // a warning when all ten slots are taken.
    bool AddGameEffect(int32_t sourceSpellEffect, int32_t type, int32_t duration, int32_t casterId, int8_t paramKind,
                       int8_t paramValue, int32_t casterLevel, int32_t x, int32_t y, int32_t z);
    // Ability damage (or drain) of delta on ability 0-5: a lower
    // Constitution modifier takes a level's worth of hit points per point
    // from the hit points and the maximum alike (never leaving less than one
    // per level on the maximum, temporary hit points untouched), a higher
    // one gives back to the maximum what Constitution took, and a score of 0
    // kills; Strength at 0 leaves the actor helpless.
    void ChangeAbility(int32_t ability, int8_t delta, bool drain);
    // Ends the first active effect of the type, or all of them; the records
    // are freed by the next effect tick.
    void EndEffectsByType(int32_t type, bool all);
    // Ends every own effect quietly, and every side change that this actor
    // caused in the player characters, creatures and monsters of its world.
    void EndOwnEffects();
    // Starts visual effect id at the actor, fastened to it, in the first free
    // visual-effect slot; null when all ten are taken.
    CVisualEffect* AttachVisualEffect(int32_t id);
    // A new, not yet started visual effect in the first free slot; null
    // when all ten are taken.
    CVisualEffect* NewVisualEffect();
    // A hit-point result of an action (first aid, healing) sent to the actor:
    // result kind, target kind (2 or 4), target id and amount.
    void ApplyHitPointResult(int32_t result, int32_t targetKind, int32_t targetId, int32_t amount);
    // The dying effect's round: the hit points become the value; at exactly
    // -10 the dying ends in death, otherwise the value floats in red.
    void ApplyDyingRound(int32_t value);

    // The visual effects make their component lights again, and a light
    // effect its light, in the next level's scene.
    void ForgetSceneLights() override;
    // Ticks every game effect (freeing those that ended), frees the casts
    // that are over and ticks the others' casting time, and frees the visual
    // effects that finished.
    virtual void TickEffects(float elapsed, bool endFlag);
    // The per-frame step of the casts (freeing those that are over), the
    // visual effects and the game effects; force frees every visual effect.
    void UpdateCasts(float elapsed, bool force);
    // The actor asks to end its turn: it waits while a missile flies,
    // something still acts or combat is not running, then tells the game
    // master.
    void EndAction();

    // Whether a slot holds an effect whose type is the low byte of type.
    bool HasGameEffect(int32_t type) const override;
    // Whether an active effect's type has the category in the effect-type
    // table.
    bool HasEffectOfCategory(int32_t category) const;
    // An active effect leaves the actor helpless (categories 2 to 4).
    bool IsDisabled() const;
    // An active effect changed the actor's side (category 26).
    bool HasSideChangeEffect() const;
    // Not disabled and under neither effect 70 nor effect 66.
    bool CanMove() const;

    // The total typed bonus of a kind from the active game effects and the
    // items that count: an item counts when its record is in the item table,
    // it suits one of the actor's classes, it is equipped or needs no slot,
    // and, as ammunition, a launcher other than the sling is equipped.
    int8_t GetBonus(int32_t kind) const;
    // Spells per day of a spell level for a caster kind: kind 3 from the
    // arcane table with Charisma bonus spells, kinds 2, 4 and 6 from the
    // divine tables of the actor's divine classes with Wisdom bonus spells,
    // others none. Interactive items always get 1. 0 when the table entry
    // is 0 or the ability is too low.
    int32_t GetSpellsPerDay(int32_t casterKind, int32_t spellLevel) const;
    void ResetSpellsCast();
    // False under effect 49, 70, 66 or 1, or with an Intelligence score
    // below 2.
    bool CanUseSpells() const;

    // The first entry whose item has the thing id, null when none.
    sInventory* FindItem(int32_t itemId) const;
    // The first entry whose equip-slot mask shares a bit with the mask.
    sInventory* FindItemBySlot(uint16_t mask) const;
    // Sets the flag byte of the item's entry; nothing when not carried.
    void SetItemFlag(int32_t itemId, uint8_t value);
    // Appends a new entry for the item to the end of the inventory list
    // (unequipped, on no page) and returns it; null for no item.
    sInventory* AppendInventoryEntry(CEquipment* item);
    // Carries a new item as a container does: a new unequipped entry placed
    // on the pages and appended at the end of the list; the item is hidden,
    // carried and owned by the actor. False (nothing changed) for no item or
    // when the pages cannot place it.
    bool AddToInventoryPages(CEquipment* item);
    // Takes the item off its page, unlinks and frees its entry and clears
    // the item's carried mark; false when the item is not carried.
    bool RemoveInventoryItem(int32_t itemId);
    CInventoryPaging& GetInventoryPages() const { return *inventoryPages; }
    // Takes the first item used up (no charges left, a kind used by
    // charges) out of the inventory and the world, unequipping it first.
    void DiscardSpentItem();

    // Attacks the current combatant made in this combat turn: the game
    // object's mirror in a network game, else the game master's fight; 0
    // without either.
    int32_t GetCombatAttacksThisTurn() const;

    // Kind (1 melee, 2 launcher, 3 thrown) of the first equipped weapon, 0
    // without one.
    int32_t GetWieldedWeaponKind() const;
    // Reach in feet: that weapon's reach, at least 9, ten times for a
    // launcher and five times for a thrown weapon whose reach is 9 or more;
    // without a weapon 9 for an unarmed fighter (class 7), else 0.
    int32_t GetWeaponRange() const;
    // Whether a point lies strictly within that reach (feet x 12) of the
    // actor; an actor without weapon or unarmed training reaches nothing.
    bool IsInWeaponRange(float x, float y, float z) const;
    // An equipped body armour of the heavy size is worn.
    bool IsWearingHeavyArmor() const;
    // The position lowered by 50 on its second axis.
    void GetFootPosition(Vector3& out) const;
    // Whether a thing may be attacked now: the actor is not busy, the
    // target stands within weapon reach and in sight (eye height 60). When
    // it may and this machine drives the actor, the attack is asked of the
    // game master: a melee or unarmed attack at once, a ranged one unless
    // the actor waits more than 2500 ms for a missile.
    bool CanAttack(int32_t targetId);

    // The health ring from the hit points' share of the maximum (with
    // temporary hit points): 0, 1 or 2 while up; at 0 or below 0 for a
    // player character and 3 (no ring) for anyone else, and the ring hidden.
    virtual void UpdateHealthBand();
    // The figure's weapon stance from the equipped weapons (the last one in
    // the list wins; none gives stance 0), one higher with a shield while
    // the table has that stance.
    void UpdateWeaponStance();

    int32_t maxHitPoints = 1;
    int32_t hitPoints = 1;
    // Non-lethal damage taken.
    int32_t subdualDamage = 0;
    int32_t tempHitPoints = 0;
    // Ties the actor to its record among the named characters.
    char uniqueTag[UNIQUE_TAG_LENGTH + 1] = {};
    // Hit points lost since the end of the actor's last turn to periodic
    // effects.
    int32_t ongoingDamage = 0;
    // Elapsed turn time over the combat turn time limit, and the elapsed
    // milliseconds of the current turn.
    float turnTimeFraction = 0.0f;
    float turnTimeElapsed = 0.0f;
    // The AI chose a move point of its own.
    uint8_t hasPlannedPosition = 0;
    Vector3 plannedPosition;
    // System time at the start of the actor's turn.
    int32_t turnStartTime = 0;
    // The AI's target scan: the thing reached, the best candidate with its
    // distance and score, the passes, the best door and disabled enemies.
    cRenderedThing* scanCursor = nullptr;
    float scanBestDistance = 0.0f;
    float scanBestScore = 0.0f;
    cRenderedThing* scanBest = nullptr;
    uint8_t scanFirstPass = 0;
    float doorBestDistance = 0.0f;
    uint8_t doorOpen = 0;
    int32_t scanDisabledSeen = 0;
    uint8_t scanSecondPass = 0;
    // Opacity fades: when a fade-out ends with removeWhenFaded set, the
    // actor is taken out of play and fadedOut is set.
    uint8_t removeWhenFaded = 0;
    uint8_t fadedOut = 0;
    uint8_t fadeActive = 0;
    float fadeOpacity = 0.0f;
    // Opacity change per second (positive fades out) and the opacity the
    // fade stops at.
    float fadeRate = 0.0f;
    float fadeTarget = 0.0f;
    // Spells cast today per spell level, from the arcane and divine tables.
    std::array<uint8_t, SPELL_LEVELS> arcaneSpellsCast{};
    std::array<uint8_t, SPELL_LEVELS> divineSpellsCast{};
    // Head of the inventory list (owned).
    std::unique_ptr<sInventory> inventory;
    // Accumulated offset of a pushed thing.
    Vector3 pushDestination;
    // The thing the actor interacts with and how (8 push).
    int32_t interactionTarget = -1;
    int32_t interactionKind = -1;
    // The action waiting for the actor's arrival or turn, and its argument.
    int32_t pendingAction = -1;
    int32_t pendingActionArg = -1;
    // The class of the actor's current action, -1 none: a left click on the
    // play screen first aborts an action of class ACTION_CLASS_ABORTED_BY_CLICK
    // of a character driven here.
    int32_t actionClass = -1;
    static constexpr int32_t ACTION_CLASS_ABORTED_BY_CLICK = 5;
    // A spell with several targets is being cast; the AI finished choosing
    // them; targets chosen so far.
    uint8_t multiTargetCast = 0;
    uint8_t multiTargetDone = 0;
    int32_t multiTargetCount = 0;
    // Creature-type mask of the opponent of the attack or spell being
    // resolved; all ones when none.
    uint64_t opponentTypeMask = ~uint64_t{0};
    std::array<int8_t, ABILITIES> abilityDrain{};
    std::array<int8_t, ABILITIES> abilityDamage{};
    // Maximum hit points taken by Constitution loss, and the hit points the
    // actor had when its Strength fell to 0.
    uint8_t constitutionHitPointLoss = 0;
    uint8_t strengthHitPointStore = 0;
    // A player controls the actor.
    uint8_t playerControlled = 0;
    // AI tuning bytes.
    std::array<uint8_t, AI_PREFERENCES> aiPreferences;
    // The AI turn machine: its step, target, planned path length and
    // target position, actions sent, ranges and timers.
    uint8_t aiStep = 0;
    int32_t targetId = -1;
    float targetDistance = 0.0f;
    Vector3 targetPosition;
    uint8_t actionsDone = 0;
    // Range of the chosen action and reach of the actor's actions, in feet.
    int32_t plannedActionRange = 0;
    int32_t actionRange = 0;
    uint8_t scoreCacheCount = 0;
    float aiTimer = 0.0f;
    // Milliseconds the turn must still wait (a flying missile).
    float waitTimer = 0.0f;
    // The first thing that hit the actor since its creation or its last
    // combat, -1 none.
    int32_t firstAttackerId = -1;
    uint8_t endTurnPending = 0;
    uint8_t turnActive = 0;
    std::unique_ptr<CInventoryPaging> inventoryPages;
    // The visual effect that shows the actor's turn is ready.
    uint8_t readyEffectShown = 0;
    CVisualEffect* readyEffect = nullptr;
    std::array<ScoreCacheEntry, SCORE_CACHE_SIZE> scoreCache;
    std::array<std::unique_ptr<CGameEffect>, EFFECT_SLOTS> gameEffects;
    std::array<std::unique_ptr<CVisualEffect>, EFFECT_SLOTS> visualEffects;
    std::array<std::unique_ptr<sSpellCast>, SPELL_CAST_SLOTS> spellCasts;
    // The level a player character was last recorded on, -1 none.
    int32_t recordedLevel = -1;

    // The registry of the actor's world (or the one holding it), null when
    // neither is known.
    cActorList* GetThings() const;

    // One step of the AI's combat turn, when this machine drives the actor.
    void PlanTurn(float elapsed);
    // One candidate of the incremental target scan; mode 0..3 the side of
    // the target to attack from, 4 any side. True when the scan ended with
    // a target, a door or nothing left to do.
    bool ScanTargets(int32_t mode, int32_t ignored);
    // The candidate's target score for the weight (11 the steady base, lower
    // weights spread it by a d20); the score cache keeps a candidate's score
    // and takes a new one only when it lies closer to the base.
    float ScoreTarget(int32_t weight, const CBrelActor& candidate);
    // Stores a score for the thing in the cache: an existing entry keeps its
    // value when the new one is 0; a new entry while the cache has room.
    void SetCachedScore(int32_t thingId, float score);
    // Walks away from the threat (-1: the nearest standing enemy) to an
    // escape path node or straight away by twice the movement rate; false,
    // with the step unchanged, when no path leads there or another machine
    // drives the actor.
    bool Flee(int32_t threatId);
    // An equipped item of the melee kind.
    bool WieldsMeleeWeapon() const;
    // This machine speaks for the actor: in a network game the machine of
    // the player who plays it while a player does (its local-control byte),
    // and the host, which plans its turns, while the computer plays it;
    // always outside a network game.
    bool IsLocallyControlled() const;

protected:
    // Gives back to the maximum up to gain of the hit points Constitution
    // took.
    void RegainConstitutionHitPoints(int32_t gain);
    // A visual effect of the slots is freed: every reference to it is
    // dropped (the game effects' and the ready mark here).
    virtual void ForgetVisualEffect(const CVisualEffect* effect);
    // Plans a path from the actor to the goal into way without setting out;
    // the planner's answer (way tells a walk cut short).
    bool PlanPathTo(const Vector3& goal, int32_t thingId, CPath& way);
    // The target scan starts afresh: no candidate seen, the first pass.
    void ResetScan();
    // Turns the actor and its figure toward the point.
    void FaceTowards(const Vector3& point);

private:
    std::vector<std::unique_ptr<CEquipment>> loadedItems_;

    // The body of TakeDamage; temporaryFirst false leaves the temporary hit
    // points out of it.
    bool LoseHitPoints(int32_t kind, int32_t amount, int32_t attackerId, uint8_t saved, bool temporaryFirst);
    // The hit points and the maximum fall by the loss, as far as one hit
    // point per level allows; the loss is remembered for restoration.
    void LoseConstitutionHitPoints(int32_t loss);

    // Ends the effect of a slot and frees it; while the effects are being
    // walked (ticked or updated) the ended record stays for the walk to
    // free, so that no effect is freed while it runs.
    void EndAndFreeEffect(int slot, bool quiet);
    // Frees every ended effect unless a walk runs.
    void SweepEndedEffects();
    // Frees the visual effect of a slot after the game effects and the ready
    // mark that point to it forget it.
    void FreeVisualEffect(int slot);
    // The hit points (current plus temporary) become the total: the
    // temporary hit points stay as they are.
    void SetTotalHitPoints(int32_t total);
    // Tells the thing the actor interacts with (when any) that the
    // interaction ended; only the machine that drives the actor speaks.
    void TellInteractionEnded() const;
    // Tells the thing the actor interacted with that the interaction ended,
    // then clears the interaction and the pending action.
    void ClearActionFields();
    // Whether something the actor started still runs: a busy animation
    // state (a special gesture does not count) or a chosen target still
    // falling.
    bool IsActivityRunning() const;
    // The dying player character is stabilised: it lies, no longer dying.
    void Stabilise();
    // The actor stands up again: seen, whole and (a player character) back
    // in the party's group.
    void Revive();
    // The actor is seen again with what it holds: the items worn in its
    // hands are drawn (worn elsewhere or packed, an item has no place on the
    // figure and stays hidden), every item fully opaque.
    void ShowHeldItems();
    // The actor was brought down by damage of the kind; rest is what the
    // temporary hit points did not absorb.
    void FallDown(int32_t kind, int32_t rest, int32_t attackerId, uint8_t saved);
    // Raising (spell effects 57 and 58: hit points and abilities back) and
    // the return to the living; false when no-regroup ends the application.
    bool RaiseFromDead(int32_t effectIndex, bool noRegroup);
    // The full restoring kind: the maximum, the drain and damage of every
    // ability, the effects of type 50.
    void RestoreFully();
    // Restoration: the maximum and the Strength store, the drain and damage
    // of every ability but the drain of Intelligence.
    void RestoreAbilities();
    // Lifts every ability whose score is below the floor to it, first out of
    // the damage, then out of the drain.
    void LiftAbilities(int32_t floor);
    // The spell effect's interaction with the active effects: those it ends,
    // and whether an active effect stops the application (false).
    bool ResolveEndingEffects(int32_t effectIndex, int32_t amount);
    // The game effect a spell effect starts on the actor.
    void StartSpellGameEffect(int32_t effectIndex, uint8_t casterLevel, int32_t amount, int32_t casterId,
                              int32_t durationBonus, int32_t x, int32_t y, int32_t z);
    // The debug line of every damage taken.
    void LogDamage(int32_t damage) const;
    // Message handling by code.
    void HandleInventoryMessage(const sGameMessage& message);
    void HandleFightCommand(const sGameMessage& message);
    void HandleAction(const sGameMessage& message);
    // The actor's combat turn starts.
    void StartTurn();
    // The fight ended for the actor; stayReady keeps it in its combat stance.
    void EndCombatTurn(bool stayReady);
    // A move order: dropped when another actor's turn runs, turned into a
    // push while an interaction waits; false when it is not to be followed.
    bool AcceptMove(const sGameMessage& message);
    // The item goes into the last treasure pile near the actor, or a new one.
    void DropItem(int32_t itemId);
    // A spell cast from the spell tables (action 4, 5 or 6).
    void CastSpell(const sGameMessage& message);
    // A power of a carried item (action 3).
    void UseItemPower(const sGameMessage& message);
    // Starts the cast a spell or item-power message asks for: at a thing
    // (p4, aimed from p5) or at the point p4..p6.
    bool StartMessageCast(const sGameMessage& message, uint16_t spell, int8_t casterKind, int32_t levelOverride);
    // Attacking or casting at an enemy ends invisibility: a cast at a thing
    // that is an enemy, or an offensive spell at a point.
    void EndInvisibility();
    void EndInvisibilityAgainst(const sGameMessage& message, const sSpellRecord& spell);
    // A character's weapon effect runs along the weapon in its hand while it
    // attacks.
    void PlaceWeaponEffect();
    // Each hand-held item takes its place on the figure.
    void PlaceHandItems();
    // Plans the actor's path to the goal (the thing it walks to, -1 none)
    // and sets out; false when the level has no way there.
    bool PlanPath(const Vector3& goal, int32_t thingId);
    // The fade of the actor's opacity.
    void UpdateFade(float dt);
    // Draws the actor and its items with or without transparency.
    void SetTransparent(bool on);

    // The nearest enemy creature that is up and not disabled, null when none.
    cRenderedThing* FindNearestThreat() const;
    // Whether an active effect has the effect type or the same first bonus
    // type in the effect-type table.
    bool HasEffectLike(int32_t effectType) const;
    // The hurt ally (or the actor itself) with the best target score above 0
    // that a spell effect may help, null when none.
    CBrelActor* FindSupportTarget(int32_t effectIndex);
    // The best healing power among the carried items: its score (0 none),
    // the item and the power's slot.
    int32_t ChooseHealingItem(int32_t& itemId, int32_t& power) const;
    // The target scan: the next enemy the pass takes as a candidate (null at
    // the end of the chain), its weighing against the best so far, a point
    // on the way from which a ranged actor sees it (false when none), and
    // the end of the target passes (true when it ends the scan).
    CBrelActor* NextScanCandidate(cActorList& things);
    void WeighCandidate(int32_t mode, CBrelActor& candidate);
    bool FindFiringPoint(const CBrelActor& candidate, Vector3& point, float& counted);
    bool EndTargetPass();
    // Whether a pending spell with several targets may take the candidate
    // as a further one.
    bool IsSpellTargetAllowed(const CBrelActor& candidate) const;
    // The door scan: the next door weighed (false), or its end (true); the
    // door's distance plus a party member's distance from it.
    bool ScanNextDoor(int32_t mode, cActorList& things);
    void WeighDoor(const CObstructionItem& door);
    bool EndDoorScan(int32_t mode);
    // The steps of the turn machine that take more than a line.
    void PlanCastsStep();
    void PlanRetreatStep();
    void PlanSupportStep();
    void PlanShareStep();
    void PlanApproachStep();
    void PlanWalkingStep(float elapsed);
    void PlanCastStep(float elapsed);
    void PlanInteractStep();
    void PlanFinishStep(float elapsed);

    // Effect walks under way (nested walks count).
    int effectWalks_ = 0;
    // Set while the actor is destroyed.
    bool leaving_ = false;
};

// Whether every member of the party is gone, disabled or down.
bool IsPartyDefeated(const CParty& party);
