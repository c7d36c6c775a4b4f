#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/math/Vector3.h"
#include "rules/CBrelActor.h"

struct sGameMessage;
struct sItemRecord;
struct sMonsterRecord;
struct sNaturalAttack;
struct sSpellEffect;
struct sSpellRecord;

// A creature whose rules values come from its record of the monster
// database; the object keeps only what differs between two monsters of one
// kind: encounter, faction, hit points, AI tuning, behaviour, patrol route,
// recharge counters and its information bubble. Thing type 4 for monsters,
// 3 for named non-player creatures.
class CMonster : public CBrelActor {
public:
    static constexpr int PATROL_SLOTS = 8;
    static constexpr int ATTACK_SLOTS = 10;
    static constexpr int POWER_SLOTS = 10;
    // Behaviour modes.
    static constexpr int8_t MODE_GUARD = 0;
    static constexpr int8_t MODE_HUNT = 1;
    static constexpr int8_t MODE_PATROL = 2;
    static constexpr int8_t MODE_GUARD_THEN_HUNT = 3;

    CMonster();
    // Closes the bubble and, in a single-player game, hands the item ids of
    // the story items the monster carries to the game master, unless it is
    // the one creature whose pack the game keeps elsewhere.
    ~CMonster() override;

    // The monster's record, null when the database holds none there.
    const sMonsterRecord* GetRecord() const;

    // Sets the monster up from its record once its model is spawned: its
    // encounter, behaviour, faction and AI bytes, its hit points (below 1:
    // laid out dead), its ring colour, recharge counters, animation clips,
    // innate powers and translucency.
    void InitFromDatabase(uint16_t index, int8_t mode, int32_t encounter,
                          const std::array<uint8_t, AI_PREFERENCES>& preferences, int32_t startHitPoints, int8_t side);
    // Sets up the idle behaviour: a hunter takes the nearest living party
    // character as its quarry, a patrol adds up to count path nodes within
    // 600 units (at most 8 in all), every other mode guards its place.
    void InitBehaviour(int32_t patrolCount);

    // The frame outside and inside a fight: the weapon stance, the deferred
    // set-up, noticing the party, guarding, patrolling and hunting, then the
    // rules actor's frame and, in the monster's combat turn, its plan.
    void Update(float dt) override;
    // The information bubble, the round counters, the attacks and effects
    // the game master grants and the damage it deals; the rest goes to the
    // rules actor.
    void HandleMessage(const sGameMessage& message) override;

    // The turn plan's monster parts: the reach of its actions, the best
    // spell or power for a mode (0 attack, 1 help, 2 heal), the walk toward
    // the party or back to its post, the choice between melee, ranged and
    // spell attacks, and the weapon attacks of the turn.
    void ComputeActionRange() override;
    bool ChooseAction(int32_t mode, int32_t& kind, int32_t& spellNumber, int32_t& score, int32_t& range,
                      float& missileSpeed, int32_t& effectIndex) override;
    void Approach() override;
    void ChooseAttack() override;
    void MoveAndAttack(float elapsed) override;
    // Table kinds of a chosen spell: arcane, divine, power.
    static constexpr int32_t KIND_ARCANE = 0;
    static constexpr int32_t KIND_DIVINE = 1;
    static constexpr int32_t KIND_POWER = 2;
    // The score of one spell or power row (its number in its table, of the
    // table kind) for the mode, against the target (null: the terms that
    // need one are left out), and the row's range in feet. Per-day limits
    // and recharging are the caller's.
    int32_t ScoreSpellRow(const sSpellRecord& row, int32_t number, int32_t kind, int32_t mode,
                          const CBrelActor* target, int32_t& range) const;
    // Feet the monster may still move in its turn beside its action: the
    // whole movement rate when hasted, none when slowed, else half.
    int32_t GetMovementAllowance() const;

    // Rules values from the record.
    int32_t GetNaturalAttackCount() const override;
    int32_t GetAttackBonus(int32_t index, bool melee, bool withBonus) const override;
    int32_t GetArmorClass(bool armour, bool shield, bool dexterity, bool a4, bool a5, bool touch, bool withoutBonuses,
                          bool base) const override;
    int32_t GetMovementRate() const override;
    int32_t GetInitiative() const override;
    int32_t GetSkillValue(int32_t skill) const override;
    int32_t GetSavingThrow(int32_t kind, uint32_t maskLow, uint32_t maskHigh) const override;
    int32_t GetAbilityScore(int32_t ability) const override;
    int32_t GetAbilityModifier(int32_t ability) const override;
    bool HasFeat(uint32_t bits) const override;
    int32_t GetFaction() const override { return faction; }
    bool AddToInventory(CEquipment* item) override { return AddToInventoryPages(item); }
    bool EquipItem(int32_t itemId, int32_t slotMask) override;
    bool HasClass(int32_t classId) const override;
    int32_t GetClassLevel(int32_t classId) const override;
    int32_t GetCharacterLevel() const override;
    int32_t GetSizeCategory() const override;
    int32_t GetSpellResistance() const override;
    bool HasUniqueId(int32_t) const override { return true; }
    uint64_t GetTypeMask() const override;

    // Equips a carried item into the slots (0 unequips it). Only creatures,
    // the one figure that wields and monsters with a weapon attack do;
    // false otherwise, for an item not carried, or one whose own slots do
    // not fit.
    bool EquipInventoryItem(int32_t itemId, int32_t slotMask);

    // Opens the information bubble (name, armour class, hit dice or
    // classes) unless one is open.
    void ShowInfoBubble();
    void HideInfoBubble() override;
    // The bubble's lines: creatures show their classes, monsters their hit
    // dice.
    std::vector<std::string> GetInfoBubbleLines() const;
    // Highlight kind 0 shows a monster whose record asks for it as a black
    // silhouette; off restores its tint.
    void SetHighlight(int32_t type, bool on) override;

    // The save record after the rules actor's part; a dead monster is not
    // written (true).
    bool SaveFile(cFileHandle* file) override;
    // Reads the rules actor's part and the monster's record and sets the
    // monster up from its record with the saved hit points and maximum.
    bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) override;

    // Index of the monster's record in the monster database.
    uint16_t recordIndex = 0;
    int32_t encounterId = -1;
    int8_t faction = -1;
    uint8_t patrolPointCount = 0;
    std::array<Vector3, PATROL_SLOTS> patrolPoints{};
    uint8_t patrolIndex = 0;
    float patrolWait = 0.0f;
    // Widget of the open information bubble, -1 none.
    int32_t bubbleId = -1;
    int32_t bubbleLineCount = 0;
    // The bubble's texts, each at most 79 characters.
    std::vector<std::string> bubbleLines;
    // Updates since the set-up.
    uint32_t frameCounter = 0;
    // Party member the monster hunts, -1 none.
    int32_t quarryId = -1;
    uint8_t behaviourInitPending = 0;
    uint8_t approaching = 0;
    // The weapon stance is refreshed at this system time after an
    // equipment change.
    uint8_t stancePending = 0;
    uint32_t stanceTime = 0;
    int8_t behaviourMode = -1;
    Vector3 homePosition;
    // Within this distance the monster notices the party, set from its
    // encounter entry's awareness in feet; 0 notices nobody. Apart from the
    // collision radius, which stays its body's.
    float awarenessRadius = 0.0f;
    // Rounds since each natural attack and power was last used.
    std::array<uint8_t, ATTACK_SLOTS> attackRounds{};
    std::array<uint8_t, POWER_SLOTS> powerRounds{};
    int8_t currentAttack = 0;

protected:
    int32_t GetAttackVariant() const override { return currentAttack; }

private:
    // The natural attacks the monster uses (at most ten), whether an index
    // names one of them, and whether that attack has recharged.
    std::span<const sNaturalAttack> GetUsableAttacks() const;
    bool IsAttackIndex(int32_t index) const;
    bool IsAttackReady(int32_t index) const;
    // The first carried item of one of the item kinds (equipped or not),
    // null when none; with equippedOnly only an equipped one.
    sInventory* FindCarriedWeapon(std::initializer_list<int32_t> kinds, bool equippedOnly) const;
    // Equips a carried weapon that is not yet in hand: in a network game by
    // asking every machine, else at once.
    void DrawWeapon(sInventory& entry);
    // Posts a message from the monster to the game master, when this
    // machine drives the monster.
    void PostToGameMaster(int32_t code, std::initializer_list<int32_t> parameters) const;
    void PostMoveTo(const Vector3& point) const;
    // Steps of the frame.
    bool CountsRunningCast();
    void NoticeParty();
    void UpdateIdleBehaviour(float elapsed);
    void UpdateHunt();
    void SeekDoorTowardParty(const Vector3& own);
    // The nearest living party character (by squared distance), -1 when
    // none.
    int32_t FindNearestPartyMember() const;
    // One weapon attack of the turn: the first, or one that follows.
    void StartFirstAttack();
    void StartFollowingAttack(float elapsed);
    // The foe on the monster's rear side becomes the target.
    void TurnToRearFoe();
    // The spell and power choice's parts.
    bool IsInReachOfPlan(int32_t rangeFeet) const;
    int32_t ScoreArea(int32_t mode, const sSpellEffect& effect, int32_t effectIndex, int32_t casterKind,
                      int32_t level, const CBrelActor& target, bool spell) const;
    // Whether a thing threatens in melee: it holds a melee weapon, or is an
    // unarmed fighter without a launcher.
    static bool IsMeleeThreat(const CBrelActor& actor);
    // The choice's three scores and its outcome.
    float ScoreMelee(float d, int32_t& reach) const;
    float ScoreRanged(float d, int32_t& reach, bool& hasRanged) const;
    void ChooseMelee(int32_t reach);

    // Whether the monster wields carried weapons at all.
    bool CanUseWeapons() const;
    // Whether an item needs both hands of the monster.
    bool IsTwoHanded(const sItemRecord& item) const;
};
