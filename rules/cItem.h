#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/math/Vector3.h"
#include "rules/CBrelActor.h"

class cFileHandle;
class CWorld;
struct itemSaveData;
struct sGameMessage;
struct sTrapRecord;

// Kinds of interactive item, fixed by each class's constructor.
enum InteractiveItemType : int32_t {
    INTERACTIVE_ITEM_PLAIN = 0,
    INTERACTIVE_ITEM_OBSTRUCTION = 1,
    INTERACTIVE_ITEM_CONSUMER = 2,
    INTERACTIVE_ITEM_CONTAINER = 3,
    INTERACTIVE_ITEM_EFFECT_GENERATOR = 4,
    INTERACTIVE_ITEM_TRANSPORTER = 5,
};

// An interactive item of a level (thing type 8): a door, chest, lever,
// altar, statue, wall segment, portal or trapped fixture that the party
// clicks on. It is a rules actor, so it has hit points, effects and an
// inventory; on top it has a display name from the level's strings, an
// interaction menu shown in a bubble, a state among the exclusive animation
// states 14 to 19, an optional conversation run when it is activated,
// deactivated or broken, an optional trap of the trap table, and its save
// record. The kinds (obstruction, consumer, container, effect generator,
// transporter) give it its job; a plain item only animates, talks or breaks.
//
// The item talks through the message queue: requests and menu choices come
// to its address (2, id); it answers the acting character, the game master
// (14, 0), the game object (6, 0) and the level (1, 0). Only the machine
// that drives the item posts its conversation, encounter and trap messages.
class cItem : public CBrelActor {
public:
    // Item states: the animation state the item shows, kept in its state
    // byte as well.
    static constexpr uint8_t STATE_INITIAL = 14;
    static constexpr uint8_t STATE_BROKEN = 15;
    static constexpr uint8_t STATE_ACTIVE = 16;
    // Grows in; only the figure of model 174 uses it.
    static constexpr uint8_t STATE_APPEARING = 17;
    static constexpr uint8_t STATE_MOVING = 18;
    static constexpr uint8_t STATE_INACTIVE = 19;
    static constexpr uint16_t NO_TRAP_ID = 0xFFFF;
    static constexpr int DIALOGUE_NAME_LENGTH = 8;
    // The display name and every menu entry are blocks of this size, the
    // terminator included.
    static constexpr int TEXT_BLOCK_SIZE = 80;
    static constexpr int TRAP_ATTEMPTS = 10;
    // Distance in the ground plane within which a character reaches an item.
    static constexpr float REACH = 108.0f;
    // Frames during which a second left click starts no interaction.
    static constexpr int32_t BUSY_FRAMES = 5;

    cItem();
    // Release, then the rules actor's destruction.
    ~cItem() override;

    // Per frame: the busy countdown, the queued messages, the push and the
    // rules actor's update; the figure of model 174 fades with its
    // appearing and vanishing states.
    void Update(float dt) override;
    // The animating thing's spawn, then the display name from the level's
    // strings, the base menu entry, the broken look of a breakable item
    // without hit points, and the destination at the spawn point.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Frees the menu entries, then the rules actor's release.
    void Release() override;
    // Closes the open bubble.
    void HideInfoBubble() override;
    // The thing type 8, the interactive type, the rules actor's record and
    // the item's record; false with a log line when a write fails.
    bool SaveFile(cFileHandle* file) override;
    // Highlight kind 1 on shows a live trap in red and marks it noticed;
    // off restores the saved tint.
    void SetHighlight(int32_t kind, bool on) override;
    // Open obstructions and transporters, the passages of models 72 and 79,
    // and the wreck of a broken wall of models 86 and 158-160.
    bool IsNonBlocking() const override;
    // Forgets the level's active markers; switching on state 15, 16 or 19
    // breaks, activates or deactivates the item before the state is set.
    void SetState(int32_t state, bool on) override;
    // One message of the item's address.
    void HandleMessage(const sGameMessage& message) override;
    // Reads what SaveFile wrote after the two leading words, which the
    // save-game reader has taken to choose the class; then spawns the item
    // into the world in its saved state. False with a log line on a short
    // read, an unknown interactive type or a failed spawn.
    bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) override;
    // A trapped item casts its trap's spell at the row's caster level:
    // class 3 for the arcane list, 4 divine, 8 powers; 0 without a trap.
    int32_t GetClassLevel(int32_t classId) const override;
    int32_t GetCharacterLevel() const override;
    // Only damage of kind 0 harms a breakable item that is not broken: the
    // amount floats over it in red (orange with the colour flag) and at 0 hit
    // points or less it breaks. False, and nothing happens, while combat runs
    // for an item that talks when broken.
    bool TakeDamage(int32_t kind, int32_t amount, int32_t attackerId, uint8_t colourFlag) override;

    // A left click: the selected character is sent to carry out the item's
    // own action (or to break a breakable item offering nothing else).
    virtual void BeginInteraction();
    // A right click: the menu bubble for the selected character, or only
    // the name for a monster or a character of another machine.
    virtual void ShowInteractionMenu();
    // The state changes, each with its game flag and conversation:
    // Activate to 16, Deactivate to 19, Break to 15.
    virtual void Activate();
    virtual void Deactivate();
    virtual void Break();
    // Opens the menu bubble with the display name as its title.
    virtual void ShowBubble();
    // The bubble's title: one line, or for a name of 27 characters or more
    // two lines split at the last space among characters 26 down to 1 (the
    // space dropped; without one, an empty first line).
    static std::vector<std::string> GetTitleLines(const std::string& name);
    // What a kind notices after an interaction step; nothing here.
    virtual void CheckActivation();
    virtual void CheckPassage();
    virtual void CheckOpen();
    // Moves a pushed item; items are never pushable, so nothing here.
    virtual void UpdatePush(float dt);
    // The state a save records: the highest item state whose animation
    // flag is set (else the state byte), except that a transporter that
    // started the level change and, in an automatic save, the portals are
    // stored as they must come back.
    uint8_t GetSavedState() const;
    // The kind's bytes of the save record.
    virtual void SaveKindData(itemSaveData& record) const;
    // Takes the kind's bytes of a loaded record; false refuses the record.
    virtual bool LoadKindData(const itemSaveData& record, CWorld* owner);

    // Copies at most 8 characters of the name (null clears it).
    void SetDialogueName(const char* name);
    // A trap row of the table, or -1 for none; any other value is refused
    // (false, logged) and leaves the item without a trap.
    bool SetTrapIndex(int32_t index);
    // The trap's row, null without a trap.
    const sTrapRecord* GetTrap() const;
    // Records an actor against the trap in the first free slot; nothing once
    // all ten are used.
    void AddTrapSpotter(int32_t actorId);
    bool IsTrapSpotter(int32_t actorId) const;
    // The trap's spell, cast by the item as an action of its own: at the
    // actor of the id for a trap aimed at actors (when there is one), else
    // at the item's point plus the trap's offset turned by the item's
    // heading. The trap is spent afterwards; nothing without a trap.
    void FireTrap(int32_t actorId);
    // Whether the point is within REACH of the item's reach point for it.
    bool IsWithinReach(const Vector3& point);
    // The point of the item's footprint nearest the given point, at the
    // point's height: on the segment between the two corners of the
    // footprint nearest to it.
    Vector3 GetReachPoint(const Vector3& point);
    // Generators of models 260-282 and the transporter of model 255 stand
    // as scenery: clicks do nothing.
    bool HasStaticModel() const;
    // Obstructions and transporters: walking and sight treat them as
    // passable when they stand open.
    bool IsOpen() const override;
    // The item's state when it is an obstruction.
    int32_t GetObstructionState() const override;
    // The unique tag is empty (all zero).
    bool IsTagEmpty() const;
    // Current plus temporary hit points above 0.
    bool HasHitPointsLeft() const { return GetHitPoints() > 0; }
    // The item no longer bars the way: active, one of the two open door
    // models, or breakable and broken.
    bool StandsOpen() const;
    // An obstruction whose figure still plays its swing open or shut: a
    // request then leaves it as it goes, so that a second click made while
    // a door swings does not turn it back.
    bool IsSwinging() const;
    const char* GetDisplayName() const { return displayName; }
    int32_t GetMenuCount() const { return menuCount; }
    // Menu entry n, empty outside the entries in use.
    std::string GetMenuEntry(int32_t n) const;
    // The kind, which picks the item's sounds.
    int32_t GetItemKind() const override { return interactiveType; }

    char dialogueName[DIALOGUE_NAME_LENGTH + 1] = {};
    // When the conversation runs: 1 on break, 2 on activate (an obstruction
    // also on break), 5 on deactivate.
    uint8_t dialogueTrigger = 0;
    // Gold the item holds for the party to take.
    uint32_t gold = 0;
    // Entry of the level's item names; an index past the names gives
    // entry 0.
    uint32_t nameIndex = 0;
    char displayName[TEXT_BLOCK_SIZE] = {};
    uint8_t breakable = 1;
    // Always 0: items are never pushed.
    uint8_t pushable = 0;
    // The marker gave the item a trap word.
    uint8_t trapMarker = 0;
    uint16_t trapId = NO_TRAP_ID;
    // Row of the trap table, -1 none (see SetTrapIndex).
    int8_t trapIndex = -1;
    uint8_t trapNoticed = 0;
    // The trap fired or was disarmed.
    uint8_t trapSpent = 0;
    // Actors recorded against the trap, -1 free.
    int32_t trapAttempts[TRAP_ATTEMPTS];
    int32_t bubbleWidget = -1;
    // The point of the last move order.
    Vector3 destination;
    // Set once the item was activated, deactivated or broken.
    uint8_t changed = 0;
    uint8_t state = STATE_INITIAL;
    int32_t interactiveType = INTERACTIVE_ITEM_PLAIN;
    // The actor that started the current interaction, -1 none.
    int32_t interactingActor = -1;
    // The menu count after the spawn.
    int32_t menuCountAtSpawn = 0;
    int32_t busyCountdown = 0;
    // The heading (degrees) the item was placed with; a saved item without
    // a figure saves it.
    float heading = 0.0f;
    // Set when its marker took the item out of the level.
    uint8_t removedByMarker = 0;

protected:
    // The entries in use come first; an obstruction keeps spare blocks
    // after them. Each entry holds at most TEXT_BLOCK_SIZE - 1 characters.
    std::vector<std::string> menuEntries;
    int32_t menuCount = 0;

    // Appends an entry after the entries in use.
    void AddMenuEntry(const std::string& text);
    // String-table text by number (empty when the table has none).
    static std::string GetText(int32_t number);
    // Replaces entry n, growing the blocks when needed.
    void SetMenuEntry(int32_t n, const std::string& text);
    // Frees every entry; the count becomes 0.
    void FreeMenu();
    // The item's state as a kind-3 game flag under its unique tag (nothing
    // for an empty tag or without a game master).
    void SetItemGameFlag(int32_t value) const;
    // Runs the item's conversation for a state change: the trigger must
    // match; a missing conversation shows the caller's error line.
    void PlayDialogue(uint8_t trigger, const char* caller, bool atOnce);
    // Starts a visual effect fastened to the item in the first free slot,
    // aimed upward; null when all ten slots are taken or the id is unknown.
    CVisualEffect* AttachItemEffect(int32_t effectId);
    // Whether this machine drives the game (in a network game).
    static bool HasGameControl();
    static bool IsCombatRunning();
    // Posts from the item's address, or from the game master's.
    void PostFromItem(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1, int32_t p2 = 0,
                      int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0, int32_t p6 = 0, bool network = true,
                      uint32_t delay = 0) const;
    static void PostFromGameMaster(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1,
                                   int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0, int32_t p6 = 0);
    // A text of the string table to the game object's message panel.
    static void ShowGameText(int32_t number);

private:
    // The menu choice (GAMEMESSAGE_INTERACT from the bubble).
    void ChooseMenuEntry(int32_t selection);
    // A request of an acting thing (GAMEMESSAGE_ITEM_REQUEST).
    void HandleRequest(const sGameMessage& message);
    // The trap's spell when the item breaks.
    void FireTrapOnBreak();
    // The bubble of the given entries and title lines.
    void OpenBubble(const std::vector<std::string>& entries, const std::vector<std::string>& titleLines);
    // The figure of model 174 grows in and fades out with its states.
    void UpdateFadingFigure();
};
