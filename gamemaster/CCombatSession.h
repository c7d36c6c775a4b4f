#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3.h"

class CBrelActor;
class CEncounter;
class CGameMaster;
class CParty;
class CWorld;
class cRenderedThing;
struct sGameMessage;

// Combatant flags.
enum CombatantFlag : uint16_t {
    // Not in the order yet (surprised at the start or joined during the
    // fight): takes no turn and is shown apart until the next round.
    COMBATANT_WAITING = 0x1,
    COMBATANT_RAN = 0x2,
    COMBATANT_DEFENSIVE = 0x4,
    COMBATANT_POWER_TRADE = 0x8,
    COMBATANT_EXPERTISE_TRADE = 0x10,
    // A follow-up attack is pending; the turn does not end while it is set.
    COMBATANT_FOLLOW_UP = 0x20,
    COMBATANT_SPECIAL_ATTACK = 0x40,
    COMBATANT_RANGED = 0x80,
    COMBATANT_FOLLOW_UP_USED = 0x100,
    COMBATANT_RAGED = 0x200,
    COMBATANT_FLEEING = 0x400,
    // Aware at the start of the fight; cleared for all when round 1 begins.
    COMBATANT_AWARE = 0x800,
};

// Sub-codes of GAMEMESSAGE_FIGHT_COMMAND (p1) the session sends.
enum CombatFightCommand : int32_t {
    FIGHT_COMBAT_STARTS = 0,
    FIGHT_INITIATIVE_STRIP = 1,
    FIGHT_COMBAT_ENDED = 2,
    FIGHT_COMBATANT_REMOVED = 4,
    FIGHT_ENCOUNTER_FLAG = 5,
    FIGHT_TURN_STATE = 6,
    FIGHT_ACTION_BUDGET = 7,
    FIGHT_CURRENT_COMBATANT = 8,
    FIGHT_COMBAT_MODE = 15,
    FIGHT_ROUND_TICK = 16,
    FIGHT_TAKE_DAMAGE = 17,
    FIGHT_AFTER_COMBAT = 18,
    FIGHT_FLEE = 20,
    FIGHT_END_SIDE_CHANGE = 21,
};

// The turn-based fight the game master runs (embedded in it): up to 30
// combatants in initiative order from up to 10 encounter groups and the
// players' party, whose turn it is and what that turn may still spend, who
// is the enemy of whom, the fight's area, the turn time limit and the round
// counter. It drives the actors through messages (turn start and end, round
// ticks, combat mode) and reports the turn to the game object, which mirrors
// it for the interface and the other machines of a network game.
//
// The per-combatant arrays are parallel and indexed by the place in the
// initiative order; sorting moves a combatant's id, flags, initiative,
// modifier and enemy and opportunity rows together.
class CCombatSession {
public:
    static constexpr int MAX_COMBATANTS = 30;
    static constexpr int MAX_ENCOUNTERS = 10;
    static constexpr int FACTIONS = 6;
    // Enemies within this many units threaten each other (9 feet).
    static constexpr float THREAT_RANGE = 108.0f;
    // One round of game effects.
    static constexpr int32_t ROUND_MS = 10000;

    using PartyArray = std::array<std::unique_ptr<CParty>, 6>;

    // The game master whose encounters, flags and awards the fight uses; a
    // session without one (tests) leaves those out.
    explicit CCombatSession(CGameMaster* owner = nullptr);
    ~CCombatSession();
    CCombatSession(const CCombatSession&) = delete;
    CCombatSession& operator=(const CCombatSession&) = delete;

    // --- Queries ---

    // Index of the combatant in the order, -1 when idle or not a combatant.
    int32_t IndexOf(int32_t id) const;
    // The number of the encounter in a slot of the fight, -1 for none.
    int32_t GetEncounterId(int32_t slot) const;
    // Whether b is on a's enemy row (a a combatant, neither id -1).
    bool AreEnemies(int32_t a, int32_t b) const;
    // Enemies standing less than 108 units apart, b up and not disabled.
    bool Threatens(int32_t a, int32_t b) const;
    // Whether the combatant may not yet act against attacks in the first
    // round: a surprised one through the surprise round, and in round 0
    // until its own turn. False when idle or from round 1; true for an id
    // that is no combatant.
    bool IsFlatFooted(int32_t id) const;
    // Whether the current combatant's actions of the turn are spent: with
    // one action left, only a budget of 1 or a move of more than 60 units
    // keeps it.
    bool IsActionSpent() const;
    // The thing id of the combatant whose turn it is, -1 when none.
    int32_t GetCurrentCombatant() const;

    // --- The turn loop ---

    // The per-frame step while active (dt in milliseconds): the turn time
    // limit, combatants that faded out, the end of the fight and the debug
    // damage key. Outside a network game the turn's time stands still while
    // the player has a menu of the member whose turn it is open, so that it
    // does not run out while he reads it.
    void Update(float dt);
    // Whether the turn is a single-player member's whose action menu or
    // information box is open.
    bool IsPlayerReadingAMenu() const;
    // Gives the turn to the next combatant that can act; after the last, a
    // new round.
    void NextTurn(bool advance);
    // Counts an action of the current combatant up (or down) and reports
    // the turn; a spent budget sends the turn-end notice unless keepTurn.
    void ChangeActionsUsed(bool increase, bool keepTurn);
    // Takes a combatant out of the fight: the game object holds the thing
    // and its items until the fight ends; its entry stays and is skipped.
    void RemoveCombatant(int32_t index);
    // Kind 5 moves the combatant to the end of the order; any other kind
    // sets its initiative to its initiative bonus + 20. The caller sorts.
    void SetInitiative(int32_t id, int32_t kind);
    void RollInitiative();
    // Higher initiative first, ties to the higher modifier, full ties keep
    // their order.
    void SortByInitiative();
    // Sends the initiative strip to the game object.
    void RebuildInitiativeStrip(bool highlight);
    // Makes the session idle (nothing is freed).
    void Reset();
    // The turn-start (begin) or turn-end notice to an actor.
    void NotifyTurn(int32_t id, bool begin);
    // The messages the game master hands to the session while a fight runs:
    // the end-turn key, the current combatant's report that its turn is
    // over, its move requests and its action requests. True when it ended a
    // turn on the actor's report or carried out a move.
    bool HandleCombatMove(const sGameMessage& message);

    // --- Attacks ---

    // Threatening enemies that are able and see the current combatant take
    // their attacks of opportunity before it acts; a caster of a spell
    // (action kinds 4 and 5) hit by one must keep its concentration. True
    // when the spell of the level being cast is lost.
    bool ProvokeCastingAttacks(int32_t actionKind, int32_t spellLevel);
    // Whether the defender is concealed from the attacker: an invisibility
    // or concealment it cannot see through, or a thing near it holding the
    // darkness effect.
    bool IsConcealed(const CBrelActor& defender, const CBrelActor& attacker) const;
    // A melee blow against an object; false when it is out of reach or the
    // attacker has nothing to strike with. outDamage receives the damage.
    bool StrikeObject(CBrelActor& attacker, CBrelActor& target, int32_t attackIndex, int32_t* outDamage);
    // One melee attack, in turn or (from another combatant than the current
    // one) as an attack of opportunity. False when no attack could be made:
    // no usable attack, the natural attack index outside those the attacker
    // has, out of reach, or over the limit of attacks out of turn.
    // outDamage receives the damage of a hit, outSneak whether precision
    // damage was added; either may be null.
    bool ResolveAttack(CBrelActor& attacker, CBrelActor& target, int32_t naturalAttackIndex, int32_t* outDamage,
                       bool* outSneak, bool provokedByMovement);
    // One combat action of kind 0-14 of the current combatant against the
    // target; extra is the natural attack index of the attack kinds. Kinds
    // above 14 do nothing.
    void ResolveAction(int32_t targetId, int32_t kind, int32_t extra);
    // One ranged attack; *naturalAttackIndex becomes 1 when a natural
    // attack entry says the wielded weapon shoots. False when none could be
    // made (no launcher or thrown weapon, an index outside the attacks the
    // attacker has, the target out of range).
    bool ResolveRangedAttack(CBrelActor& attacker, CBrelActor& target, int32_t* naturalAttackIndex, bool* outSneak);
    // A touch: sure hits without damage; ranged uses Dexterity and ignores
    // armour; spellEffect -1 none, 47 gains against metal armour. *hit says
    // whether it hit. Always true.
    bool ResolveTouchAttack(CBrelActor& attacker, CBrelActor& target, bool sure, bool* hit, bool ranged,
                            int32_t spellEffect);
    // The actor turns or destroys the undead of the fight near it. True.
    bool TurnUndead(CBrelActor& actor);

    // --- Start and end ---

    // Starts a fight between the parties and the encounter. surprise -1: no
    // surprise; 0 or more: the party is surprised; -2 or less: the
    // encounter is.
    void StartCombat(const PartyArray* partyArray, uint32_t count, CEncounter* encounter, int32_t surprise,
                     CWorld* owner);
    // Adds an encounter's members (creatures excepted) to the running fight,
    // rerolling everyone's initiative when asked. False (nothing changed)
    // for an 11th encounter, more than 30 combatants, a locked fight or an
    // encounter already in it.
    bool AddEncounter(CEncounter* encounter, bool reroll);
    // Adds an encounter whose members wait for the next round.
    bool JoinCombat(CEncounter* encounter);
    // Brings in the reinforcements of the trigger (0: the fight was won; n:
    // round n begins).
    void AddReinforcements(int32_t trigger);
    // When one of the two is a member of party 0, the other's encounter and
    // party 0 become mutual enemies.
    void MakeHostile(int32_t a, int32_t b);
    // Actor a changes sides (a side-changing effect starts or ends, b its
    // source or a itself): changed false takes a out of the enmity of b's
    // side (b's party, or b and the members of b's faction in its
    // encounter), changed true makes b's side a's enemies again.
    void UpdateHostility(int32_t a, int32_t b, bool changed);
    // Ends the fight with its awards; false when neutral members of a
    // fight-to-the-end group turned hostile and the fight goes on.
    bool EndCombat();

    uint8_t active = 0;
    CWorld* world = nullptr;
    std::array<CEncounter*, MAX_ENCOUNTERS> encounters{};
    std::array<uint8_t, MAX_ENCOUNTERS> removeAfterCombat{};
    uint8_t encounterCount = 0;
    const PartyArray* parties = nullptr;
    uint8_t partyCount = 0;
    Vector3 centre;
    int32_t radiusFeet = 0;
    uint8_t reinforcementPending = 0;
    uint8_t joinLocked = 0;
    // -1 during a surprise round, then 0, 1, ...
    int16_t round = 0;
    uint32_t combatantCount = 0;
    // Thing ids in initiative order; -1 marks one taken out of the fight.
    std::array<int32_t, MAX_COMBATANTS> ids;
    std::array<uint16_t, MAX_COMBATANTS> flags{};
    std::array<int16_t, MAX_COMBATANTS> initiative{};
    std::array<int16_t, MAX_COMBATANTS> initiativeModifier{};
    // Slot in the initiative strip, -1 when not shown.
    std::array<int8_t, MAX_COMBATANTS> stripSlot;
    // Index of the combatant whose turn it is; combatantCount + 1 before the
    // first turn.
    uint32_t current = 1;
    int32_t actionsUsed = 0;
    int32_t actionBudget = 0;
    uint32_t attacksThisTurn = 0;
    int32_t lastTargetId = -1;
    uint8_t turnTimerRunning = 0;
    float turnTimer = 0.0f;
    float turnElapsed = 0.0f;
    // Per combatant the ids of its enemies; free entries -1.
    std::array<std::array<int32_t, MAX_COMBATANTS>, MAX_COMBATANTS> enemies;
    std::array<std::array<int32_t, MAX_COMBATANTS>, MAX_COMBATANTS> opportunityTargets;
    Vector3 moveStartPosition;
    std::array<int8_t, MAX_COMBATANTS> opportunityCount{};
    // Factions 0..5 allied to the players in this fight.
    std::array<uint8_t, FACTIONS> alliedFactions{};
    uint32_t combatStartTime = 0;
    float distanceMoved = 0.0f;

private:
    struct Tally;

    // Moves and actions of the current combatant (HandleCombatMove).
    bool HandleMoveRequest(const sGameMessage& message);
    bool HandleActionRequest(const sGameMessage& message);
    // Enemies whose threatened area the mover leaves on its way to the end
    // point attack it.
    void ProvokeMovementAttacks(CBrelActor& mover, const Vector3& end);
    // The walk order to an actor.
    void OrderWalk(const CBrelActor& actor, const Vector3& to, bool run) const;
    // Whether another combatant threatening the target stands on another
    // side of it than the attacker; a guarding class level can deny it.
    bool IsFlankedBy(const CBrelActor& attacker, const CBrelActor& target) const;
    // Whether a flat-footed target loses its Dexterity bonus; withClassGuard
    // lets its class levels keep it.
    bool LosesDexterity(const CBrelActor& target, bool withClassGuard) const;
    // The combatant flags of an id, 0 for one that is not a combatant.
    uint16_t FlagsOf(int32_t id) const;
    // The current combatant's index, -1 when no turn was given.
    int32_t CurrentIndex() const;
    // A follow-up attack pending for the combatant is used up.
    void ConsumeFollowUp(int32_t index);
    // An attacker sensitive to light attacks outdoors at midday.
    bool IsLightSensitiveNow(const CBrelActor& attacker) const;
    // The powers of an attacking monster that strike with its hits.
    void PostMonsterHitPowers(const CBrelActor& attacker, int32_t targetId) const;
    // The two become enemies after an attack when they were not.
    void HostilityStep(int32_t targetId, int32_t attackerId);
    // Kinds 5 and 6: the combatant's place in the order changes.
    void MoveInOrder(int32_t id, int32_t kind);
    // Kinds 13 and 14: the special attack's spell after a damaging blow.
    void FollowUnarmedSpecial(CBrelActor& attacker, CBrelActor& target, int32_t kind, int32_t damage);

    // Starts the current combatant's turn: counters, budget and notices.
    void BeginTurn();
    void NewRound();
    // The flight check of a new round.
    void CheckFlight();
    // The combatant takes a turn: present, not waiting, up, not disabled
    // and not paralysed.
    bool CanAct(uint32_t index) const;
    // Whether some standing combatant still has a standing enemy (or a
    // non-enemy under a side change); with dyingKeepsFight an enemy still
    // falling counts as standing.
    bool IsFightGoingOn(bool dyingKeepsFight) const;
    // Whether combatant k keeps the fight going (the test above for one).
    bool KeepsFightGoing(uint32_t k, bool dyingKeepsFight) const;
    // The fight is over: reinforcements when pending, else the end; true
    // when the fight stopped.
    bool ResolveFightOver();
    // Skips the combatants that cannot act from current on, ticking each.
    void SkipUnableCombatants();
    void PostTurnState(uint16_t combatantFlags);
    // The enemy rule between two combatants for an encounter's allied
    // factions.
    bool AreHostile(uint32_t i, uint32_t j, int8_t alliedA, int8_t alliedB) const;
    // Writes id into the first free entry of the row (no duplicates when
    // unique is set); false when the row is full.
    bool AddEnemy(uint32_t row, int32_t id, bool unique);
    void RemoveEnemy(uint32_t row, int32_t id);
    // Appends a combatant; false when 30 are in the fight.
    bool AppendCombatant(int32_t id, uint16_t combatantFlags);
    // The radius widened to cover every combatant farther than it.
    void WidenRadius();
    // The largest area radius in feet of the encounters in the fight.
    int32_t LargestEncounterRadius() const;
    // The encounter slot holding the id as a member, -1 none.
    int32_t EncounterOf(int32_t id) const;
    const CParty* FirstParty() const;
    bool IsPartyMember(int32_t id) const;
    int32_t Faction(int32_t id) const;
    int32_t ThingType(int32_t id) const;
    cRenderedThing* Thing(int32_t id) const;
    CBrelActor* Actor(int32_t id) const;
    void SwapCombatants(uint32_t a, uint32_t b);
    // The steps of EndCombat.
    bool TurnNeutralsHostile();
    void TallyCombatants(Tally& tally);
    void RestoreHeldThings(Tally& tally);
    void AwardWin(const Tally& tally);
    void MarkLoss(const Tally& tally);
    // The post-combat conversation and the experience of the survivors.
    void PlayAfterCombat(const Tally& tally);
    // Whether the speaker of a conversation needs no actor, or stands and
    // can talk.
    bool SpeakerCanTalk(int32_t conversation) const;
    void RemoveBeatenEncounters(const Tally& tally, uint32_t awardDelay);

    CGameMaster* owner_ = nullptr;
};

// The time limit of a combat turn in milliseconds from the game state's
// combat speed v: (10 - v) × 5000, or -1 (no limit) when v is 0 or there is
// no game state.
float GetCombatTurnTimeLimit();
// The share (0 to 1) of the turn that the main world's selected character
// has used, for the bar under the cursor: all of it while the character's
// turn is not running. False, used untouched, when no bar shows: no main
// world, no selected rules actor, one that is hit, or no turn time limit.
bool GetSelectedTurnTimeUsed(float& used);
// Whether a text the fight's rules send is the refusal of an order (no action
// left, the target out of range, a move too far and the like): it is for the
// player who gave the order, not for everyone who watches the fight.
bool IsCombatRefusalText(int32_t text);
