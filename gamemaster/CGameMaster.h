#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "core/math/Vector3.h"
#include "gamemaster/CCombatSession.h"
#include "gamemaster/sInventoryTransaction.h"
#include "rules/CParty.h"

class CBrelActor;
class CEncounter;
class CGameClock;
class CMonster;
class CPlayerCharacter;
class CWorld;
class cActorList;
class cFileHandle;
class cItem;
class cRenderedThing;
struct sGameMessage;
struct sSpellRecord;
struct sSpellSpread;

// The referee of the game. One instance lives for the whole run; the game
// object creates it and the game state points at it. Once a frame Update
// takes every message addressed to (14, 0) and either answers it, relays it
// with the network flag so that every machine of a session sees it, or hands
// it to the encounter, award and combat rules below. On a network client the
// game master referees nothing: the server decides and its answers arrive as
// forwarded messages.
//
// It owns the level's encounter groups (at most 10, packed from slot 0), the
// party (slot 0 of the parties; the only one ever made) and the embedded
// combat session. The game flags it reads and writes live in the game state.
class CGameMaster {
public:
    static constexpr int MAX_ENCOUNTERS = 10;
    static constexpr int MAX_PARTIES = 6;
    static constexpr int MAX_PENDING_TARGETS = 30;
    static constexpr int MAX_CRITICAL_PATH_ITEMS = 200;
    static constexpr int REST_LIST_LENGTH = 10;
    static constexpr int MARKER_PLAYERS = 6;
    static constexpr uint32_t TRANSACTION_TIMEOUT_MS = 2000;

    CGameMaster();
    // Clear, then the combat session's reset.
    ~CGameMaster();
    CGameMaster(const CGameMaster&) = delete;
    CGameMaster& operator=(const CGameMaster&) = delete;

    // --- Core and dispatch ---

    // The per-frame step (dt in milliseconds): the debug experience key,
    // the message dispatch, then, in play mode on frames of 2 ms or more,
    // either the combat session's update or the engagement step. False only
    // while no level was started (ready clear).
    bool Update(float dt);
    // Drains and handles the game master's messages; a network client drops
    // them all.
    void HandleMessage();
    // Handles one message by its code; codes without a rule are dropped.
    void Dispatch(const sGameMessage& message);
    // Takes and drops every message addressed to the game master (network
    // clients, whose host referees). Returns how many were dropped.
    int FlushMessages();
    // Only once a level was started: ends the fight without awards, deletes
    // the encounters (despawning their members) and the parties, and drops
    // the game master's queued messages. The game object calls it before a
    // save is loaded and when it leaves a level.
    void Clear();

    // The clock the game master reads game time from (not owned).
    void SetGameClock(CGameClock* clock) { gameClock_ = clock; }
    CGameClock* GetGameClock() const { return gameClock_; }

    // Whether a fight runs.
    bool IsCombatRunning() const { return combat.active != 0; }
    // The thing id of the combatant whose turn it is, -1 when none.
    int32_t GetCurrentCombatant() const { return combat.GetCurrentCombatant(); }
    // The players' party. Slot 0 always holds one, so the reference stays
    // valid; a new level or a loaded game replaces it by a new party.
    CParty& GetParty() { return *parties[0]; }
    const CParty& GetParty() const { return *parties[0]; }
    // Replaces a named creature of the game master's world by a player
    // character with its name, look, place, hit points, classes, abilities,
    // feats, spells and items, entered in the world's registry; the
    // creature is removed and deleted. Null, the creature staying, when the
    // game master has no world or the character's figure cannot be made.
    CPlayerCharacter* ConvertToPlayerCharacter(CMonster* creature);

    // --- Encounters and level start ---

    // Starts a level in the world: the party from its player characters,
    // the encounters from the creatures already placed (nothing new is
    // made), the rest and attendance state reset. False when the world's
    // group is missing.
    bool InitLevel(CWorld* levelWorld);
    // The encounter of the number: the held one (taking the instance when it
    // is 1 or more) or a newly spawned one; null when the list is full, the
    // spawn fails or, during a fight, a network server's combatants cannot
    // see it or it cannot join (its creatures are taken away again).
    CEncounter* AddEncounter(int32_t number, int32_t instance, int32_t spawnArgument);
    // The handling of GAMEMESSAGE_SPAWN_ENCOUNTER (spawn or removal).
    bool SpawnEncounter(const sGameMessage& message);
    // Removes the first held encounter of the number (and instance unless it
    // is -1), despawning its members (creatures stay unless removeCreatures
    // is set). During a fight an encounter taking part is only marked for
    // removal when the fight ends. False when none is held.
    bool RemoveEncounter(int32_t number, int32_t removeCreatures, int32_t instance);
    // Despawns and deletes every encounter; sends nothing.
    void RemoveAllEncounters();
    // Whether the held encounter of the number spawns named creatures (its
    // record's first member is a creature entry); false when none is held.
    bool IsEncounterActive(int32_t number, int32_t unused) const;
    bool HasEncounter(int32_t number) const;
    // A network client's encounter list follows the server's: local
    // encounters whose number is not among the first pairCount received
    // pairs are removed.
    void SyncEncounterList(int32_t pairCount);
    // The encounter in a slot, null outside the used slots.
    CEncounter* GetEncounter(int32_t slot) const;

    // --- Awards ---

    // Experience for an actor, cut to 80 per cent when two of its classes
    // other than the favoured one are more than one level apart; nothing
    // for a missing, fallen or level-32 actor.
    void AwardExperience(int32_t actorId, int32_t amount, uint32_t delayMs);
    // Hands out the treasure row of the label for the source thing: gold
    // shared among the living party members, items created by the game
    // object at the point; in a network game the items a source pile holds
    // are announced first. False, with nothing handed out, when the row holds
    // gold that no living party member could take (the source should keep
    // its label).
    bool AwardTreasure(int32_t label, int32_t sourceId, const Vector3& point, int32_t extra1, int32_t extra2);

    // --- Game flags, rest attendance, critical-path items, save record ---

    // The value of the first flag of the kind whose id matches over 8
    // characters ignoring case, -1 when there is none.
    int32_t GetGameFlag(const char* id, int32_t kind) const;
    // Sets the first flag of the kind whose id matches, or appends one; ids
    // beginning "1ZZ", "2ZZ" or "3ZZ" keep their state in the object-state
    // buffer and are ignored. The level's active markers are forgotten so
    // that their conditions are tested afresh. Always true.
    bool SetGameFlag(const char* id, int32_t kind, int8_t value);
    // The value of the first flag of any kind whose id matches, -1 when none.
    int32_t GetGameFlagOfAnyKind(const char* id) const;
    // A player character entered or left the active rest marker: rest is
    // allowed while every group member stands in it.
    void AddPlayerAtMarker(int32_t id);
    void RemovePlayerAtMarker(int32_t id);
    // Keeps the item id of a story item whose carrier left the world, so
    // that the next spawned encounter carries it again; false with a log
    // line when 200 are kept already.
    bool AddCriticalPathItem(uint32_t itemId);
    int32_t GetCriticalPathItemCount() const { return criticalPathItemCount; }
    uint32_t GetCriticalPathItem(int32_t index) const;
    // The game master's record of a saved game (gmSaveData); false on a
    // failed write or a null file.
    bool SaveFile(cFileHandle* file);
    // Reads the record of a save of the version after InitLevel of the
    // loaded level; false on a short read or a null file.
    bool LoadFile(cFileHandle* file, int32_t version);

    // Ends the multi-target spell selection being made.
    void CancelTargetSelection();
    // Clears the engagement links that name the held encounter of the
    // number (its party link and its own).
    void ClearEngagement(int32_t number);

    // --- Awareness and engagement ---

    // GAMEMESSAGE_ENCOUNTER_EVENT: a blocking obstruction a character walked
    // into, or a creature and a thing that met. Outside a fight the notice
    // checks of both and the event's own terms link the party and the
    // encounter; during a fight a monster's encounter joins it.
    void HandleEncounterEvent(const sGameMessage& message);
    // Whether the noticer notices the other (an opposed hiding and watching
    // contest); linking the two groups when it does. False unless one of
    // them belongs to the party and the other to an encounter.
    bool NoticeCheck(int32_t noticerId, int32_t otherId);
    // Plays the conversation of an encounter member; a conversation that
    // cannot be found is named on the message panel. Nothing while a fight
    // runs or for a thing that belongs to no encounter.
    void InitiateDialogue(int32_t memberId);
    // The engagement step of a frame without a fight: the first linked
    // encounter talks or fights, else the first party link does; one a frame.
    void Engage();

    // --- Inventory transactions ---

    // The newest transaction record of the item, null when none.
    sInventoryTransaction* FindTransaction(int32_t item) const;
    // Unlinks and frees the newest record of the item; the others stay.
    void RemoveTransaction(int32_t item);
    // Rolls back every transfer whose receiver has not answered within
    // TRANSACTION_TIMEOUT_MS of game-clock time: the giver keeps the item
    // and the receiver is told to remove it.
    void TimeOutTransactions();

    // --- Rest ---

    // The party's rest request: refused outside a rest marker; otherwise
    // the rest begins and, in a single-player game with interrupting
    // encounters, half of the time the nearest of them breaks it off;
    // otherwise every member is told how far below its maximum hit points
    // it stays. A party without members is refused like a rest outside a
    // marker.
    void Rest();

    // --- Actions ---

    // Referees an action request of the actor (the kind and its words as
    // the action message carries them): refuses it with a text, or approves
    // it by sending the action back to the actor (and to the target where
    // the kind says so): skill uses, equipping, item powers and scrolls,
    // arcane and divine casts, monster abilities and the use of interactive
    // items with their keys, locks and traps. Returns
    // whether the action counts as taken in a fight; never for an
    // interactive item acting.
    bool HandleAction(int32_t actorId, int32_t kind, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6);

    // --- Skills ---

    // A skill check: d20 + skill value + key-ability modifier + armour check
    // penalty, +2 with the skill-focus feat and the class it goes with; the
    // roll is reported to the game object. 0 (no roll) when the skill may
    // not be used untrained and the actor has no ranks.
    int32_t SkillCheck(CBrelActor& actor, int32_t skill);

    // --- Spells ---

    // GAMEMESSAGE_ACTION sub-code that ends an actor's action; with p2 1 it
    // tells a caster that its target selection is complete.
    static constexpr int32_t ACTION_STOP = 8;

    // A released spell (GAMEMESSAGE_SPELL from its caster): the caster
    // level, the amount and extra duration rolled once, then every target
    // the spell reaches resolved in turn. Dropped when the caster, the
    // target thing or the spell's effect row does not exist.
    void ResolveSpell(const sGameMessage& message);
    // Resolves the spell of the message against one target; true when the
    // resolved spell was sent to it.
    bool ApplySpellToTarget(const sGameMessage& message, int32_t targetId, int32_t casterId, int32_t amount,
                            int32_t durationRoll, int32_t casterLevel);
    // An area spell on one thing: inside the area and of the sides the
    // effect affects. True when it was reached.
    bool ApplyAreaSpellToThing(int32_t amount, cRenderedThing* thing, const sGameMessage& message,
                               int32_t effectIndex, const Vector3& point, int32_t casterId, int32_t durationRoll,
                               int32_t casterLevel);
    // A hit-dice budget spell on the combatants inside its area, weakest
    // first.
    void ApplyHitDiceBudgetSpell(const sGameMessage& message, int32_t effectIndex, const Vector3& point,
                                 int32_t casterId, int32_t durationRoll, int32_t hitDiceLimit, int32_t casterLevel);
    // Whether the target stands inside the effect's area cast by the caster
    // at the point.
    bool IsInSpellArea(const Vector3& point, int32_t effectIndex, int32_t targetId, int32_t casterKind,
                       int32_t casterId, int32_t casterLevel);
    // Whether the candidate may join the caster's pending selection; changes
    // nothing, but tells a caster whose selection is over to stop.
    bool CanAddSpellTarget(int32_t spellNumber, int32_t casterKind, int32_t casterId, int32_t candidateId);
    // Takes the next target of a multi-target spell (itemId -1 unless an
    // item casts it); false when the target was refused.
    bool AddSpellTarget(int32_t spellNumber, int32_t casterKind, int32_t casterId, int32_t targetId, int32_t itemId);
    // GAMEMESSAGE_ACTION (code 50) before the action handler: who may act
    // while a fight runs, a caster's further targets without a further
    // action, the refusal of an actor out of actions, and the action spent
    // afterwards.
    void PreDispatchAction(const sGameMessage& message);
    // The amount a spell effect rolls at the caster level.
    int32_t RollSpellAmount(int32_t effectIndex, int32_t casterKind, int32_t casterId, int32_t casterLevel);

    // The world whose level is played (not owned).
    CWorld* world = nullptr;
    // Encounter groups of the level, packed from slot 0.
    std::array<std::unique_ptr<CEncounter>, MAX_ENCOUNTERS> encounters;
    std::array<std::unique_ptr<CParty>, MAX_PARTIES> parties;
    // Per encounter slot: -1 idle, -2 its dialogue has run, -3 engage
    // without dialogue, 0..5 the party it engages.
    std::array<int32_t, MAX_ENCOUNTERS> encounterLinks;
    // Per party slot: -1 or the encounter slot it engages.
    std::array<int32_t, MAX_PARTIES> partyLinks;
    // The multi-target spell selection being made, caster -1 when none.
    int32_t pendingCaster = -1;
    int32_t pendingSpell = 0;
    int32_t pendingKind = 0;
    int32_t pendingAimedTarget = -1;
    int32_t pendingTargetCount = 0;
    int32_t pendingHitDice = 0;
    std::array<int32_t, MAX_PENDING_TARGETS> pendingTargets;
    int32_t pendingTargetLimit = 0;
    // Set once the level was started (InitLevel); cleared by Clear.
    uint8_t ready = 0;
    uint32_t encounterCount = 0;
    uint32_t partyCount = 0;
    // Ids of the story items of removed characters and creatures.
    std::array<uint32_t, MAX_CRITICAL_PATH_ITEMS> criticalPathItems{};
    uint8_t criticalPathItemCount = 0;
    // The fight the game master runs.
    CCombatSession combat;
    // Every group member stands inside the rest marker.
    uint8_t restAllowed = 0;
    // Set by the game object when its windows are created after a level
    // start in a network game.
    uint8_t levelEntered = 0;
    // 0 or 1 by level, sent to the game object when a rest starts.
    int32_t restVariant = 0;
    // The rest marker the party stands in: the encounters that may
    // interrupt a rest (-1 empty), the number found (-1: no rest marker).
    std::array<int32_t, REST_LIST_LENGTH> restEncountersA;
    int32_t restEncounterCount = 0;
    std::array<int32_t, REST_LIST_LENGTH> restEncountersB;
    // The player characters inside the rest marker, -1 free.
    std::array<int32_t, MARKER_PLAYERS> markerPlayers;
    // Item transfers waiting for the receiver's answer, newest first.
    std::unique_ptr<sInventoryTransaction> transactions;
    // The piles of this level of a network game whose goods the game master
    // handed to a character (the pile's id to the character's): the pile
    // keeps its own copies of them until the machine that plays the
    // character removes it.
    std::map<int32_t, int32_t> handedOutPiles;

    // On a network server, whether the machine that sent a message acting
    // for a thing drives that thing (by the session's actor-controller map);
    // always true elsewhere.
    bool SenderControls(const sGameMessage& message, int32_t thingId) const;
    // On a network server, whether the machine that sent a removal may
    // remove the thing: another machine only removes a treasure pile it
    // emptied, one that holds no goods (gold does not count: a pile of gold
    // alone goes once it is opened) or whose goods the game master handed
    // to a character that machine plays.
    bool MayRemove(const sGameMessage& message) const;
    // The thing a removal names: the thing of the id p1, or, where nothing
    // stands under the id or a pile of another marker key does (the
    // machines' ids of a pile may differ, its key does not), the thing of
    // the key p2; null when it names nothing (a key of 0 names nothing).
    static cRenderedThing* FindRemovalTarget(cActorList& registry, const sGameMessage& message);

private:
    // The spell steps of their own.
    void ApplyAreaSpellToAll(int32_t amount, const sGameMessage& message, int32_t effectIndex, const Vector3& point,
                             int32_t casterId, int32_t durationRoll, int32_t casterLevel);
    // The refusals of particular spells by particular targets; a spell that
    // makes a target fall asleep may lengthen its extra duration.
    bool IsRefusedByTarget(const CBrelActor& caster, const CBrelActor& target, const sSpellRecord& record,
                           int32_t effectIndex, int32_t level, uint64_t mask, int32_t& durationRoll);
    static const sSpellSpread* SpreadOf(int32_t casterKind, int32_t spellNumber);
    bool IsPendingTarget(int32_t id) const;
    // Whether the candidate is near enough to the targets chosen so far.
    bool IsNearPendingTargets(int32_t spellNumber, const sSpellSpread& spread, int32_t candidateId);
    // The level that scales a spread: the caster's, or the caster level of
    // the item that casts the spell.
    int32_t GetSelectionLevel(int32_t casterKind, int32_t casterId, int32_t itemId);
    // Whether the actor's item of the id casts the pending spell.
    bool ItemCastsPendingSpell(const CBrelActor& actor, int32_t itemId) const;
    // Text 259 over an actor out of actions; it stops and keeps a potion.
    void RefuseSpentActor(const CBrelActor& actor, const sGameMessage& message);
    // Tells the caster its selection is complete and ends it.
    void FinishTargetSelection(int32_t casterId);
    // The dispatch of each code that has a rule of its own.
    void RelayPartyChange(const sGameMessage& message);
    void ApproveOutsideCombat(const sGameMessage& message);
    void HandleSpawnMessage(const sGameMessage& message);
    void HandleTreasureRequest(const sGameMessage& message);
    void RollClassHitPoints(const sGameMessage& message);
    void EchoLevelUpChoices(const sGameMessage& message);
    void RelayRemoveThing(const sGameMessage& message);
    // The inventory transaction protocol (request, added, not added, drop).
    void HandleInventory(const sGameMessage& message);
    void RequestTransfer(const sGameMessage& message);
    void CompleteTransfer(const sGameMessage& message);
    void RejectTransfer(const sGameMessage& message);
    void RequestDrop(const sGameMessage& message);
    // The terms of a trade request: approved at the price, refused because
    // the party cannot pay, or no merchant takes part (both with the
    // requester told).
    enum class TradeTerms { Approved, Refused, NoMerchant };
    TradeTerms PriceTrade(const sGameMessage& message, int32_t& price) const;
    // Moves the gold of a completed trade.
    void PayForTrade(const sInventoryTransaction& record);
    // The rest's interruption by the nearest interrupting encounter.
    void InterruptRest();
    // The action kinds and their steps; each returns whether the action
    // counts as taken.
    bool UseSkill(CBrelActor& actor, int32_t skill, int32_t targetKind, int32_t p4, int32_t p5, int32_t p6);
    bool HealSelf(CBrelActor& actor);
    bool HealOther(CBrelActor& actor, int32_t targetKind, int32_t targetId);
    // The healing touch on an undead foe in a fight: a sure touch that
    // harms it by the uses left.
    bool TouchUndead(CBrelActor& actor, CBrelActor& target, int32_t targetKind);
    void Search(CBrelActor& actor, cItem* item);
    // The steps that may draw attacks of opportunity set provoking.
    bool Interact(CBrelActor& actor, int32_t interaction, int32_t itemId, int32_t p4, int32_t p5, int32_t p6,
                  bool& provoking);
    bool Push(CBrelActor& actor, cItem& item, int32_t x, int32_t y, int32_t z);
    // A blow at the item; a trap set to fire when it breaks goes off first.
    bool Strike(CBrelActor& actor, cItem& item, int32_t p4, int32_t p5, int32_t p6);
    bool UseItem(CBrelActor& actor, cItem& item, int32_t interaction, int32_t p4, int32_t p5, int32_t p6,
                 bool& provoking);
    // The power of a carried item, a scroll read first when its spell is
    // above the reader.
    bool UseItemPower(CBrelActor& actor, int32_t itemId, int32_t targetKind, int32_t p4, int32_t p5, int32_t p6,
                      bool& provoking);
    // Whether a reader keeps a scroll's spell; a failed reading may hurt.
    bool ReadScroll(CBrelActor& actor, int32_t spellLevel, int32_t casterLevel);
    // An arcane or divine cast with its failures, its range, the
    // concentration it needs and the foes that recognise it; the cast tail
    // tells the actor whether the spell goes off.
    bool CastSpell(CBrelActor& actor, int32_t kind, int32_t spell, int32_t targetKind, int32_t p4, int32_t p5,
                   int32_t p6);
    // Whether the cast is lost to a concentration check under effect 68 or
    // ongoing damage; a lost cast spends an action and ends the selection.
    bool LosesConcentration(CBrelActor& actor, const sSpellRecord& record, bool selecting);
    // Whether the spell's point (or a creature or breakable item that its
    // area around the point would reach) lies in range.
    bool IsCastPointInRange(CBrelActor& actor, int32_t casterKind, int32_t spell, const Vector3& point,
                            int32_t casterLevel);
    // The first able foe that recognises the spell names it.
    void IdentifySpell(const CBrelActor& actor, const sSpellRecord& record);
    bool UseMonsterAbility(CBrelActor& actor, int32_t power, int32_t targetKind, int32_t p4, int32_t p5, int32_t p6,
                           bool& provoking);
    // Whether nothing stands in the way of using the item; taken turns
    // false when a creature in a door's way refuses it.
    bool MayUse(CBrelActor& actor, cItem& item, bool& taken);
    // Every party member gives up its first item of the record id; whether
    // any did.
    bool GiveUpPartyItem(int32_t recordId);
    // The debug experience key: 1000 experience to every party member.
    void AwardDebugExperience();
    // Whether a network server should drop a spawn whose encounter was won
    // or talked with already.
    bool IsSpawnFiltered(const sGameMessage& message);
    // The server sends its encounter list to the clients when it changed.
    void SendEncounterList();
    // Whether some member of the encounter sees some combatant.
    bool SeesACombatant(const CEncounter& encounter) const;
    // The slot of the last held encounter of the number, -1 when none.
    int32_t FindLastSlot(int32_t number) const;

    CGameClock* gameClock_ = nullptr;
    // The sender and first parameter of the last encounter event of the
    // current HandleMessage call (-1 none): its reverse is dropped.
    int32_t lastEventSender_ = -1;
    int32_t lastEventTarget_ = -1;
};
