#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/CBrelActor.h"

class CVisualEffect;
namespace rules_context {
struct Message;
}
struct sSpellEffect;

// A command stored under a quick-slot key or issued last from the action
// menu: message code (0 none), parameter, argument and flags.
struct sQuickCommand {
    uint32_t code = 0;
    uint32_t parameter = 0;
    uint32_t argument = 0;
    uint32_t flags = 0;
};

// A party member: a rules actor with a race, up to eight classes with their
// levels, ability scores, skill ranks, feats, class abilities, gold,
// experience, the arcane spells a class-3 caster knows, class-feature uses
// and ten quick slots. It answers the rules values from its own record and
// the character tables. Saved in the game and as a roster file through the
// same record.
class CPlayerCharacter : public CBrelActor {
public:
    static constexpr int CLASS_SLOTS = 8;
    // Marks an unused entry of classOrder.
    static constexpr uint8_t NO_CLASS = 50;
    static constexpr int FEATURE_SLOTS = 10;
    static constexpr int SKILLS = 13;
    static constexpr int MAX_KNOWN_SPELLS = 43;
    static constexpr int QUICK_SLOTS = 10;
    static constexpr int SPECIAL_ACTIONS = 22;
    static constexpr int HIGHLIGHT_TYPES = 5;

    CPlayerCharacter();
    ~CPlayerCharacter() override;

    // The record: the thing type 2, the rules actor's part and the 336-byte
    // character record. False with a log line when a write fails.
    bool SaveFile(cFileHandle* file) override;
    // Reads what SaveFile wrote, in the layout of the save version (-1 the
    // current one). Feat and class-ability bits are added to those already
    // set. A record whose counts, race or class ids lie outside the tables
    // is refused with a log line and nothing of it is taken. False on a
    // short read.
    bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) override;

    // Adds feat bits.
    void SetFlags(uint32_t bits) { featBits |= bits; }
    // Appends a known arcane spell unless known or the list is full (43).
    void AddUniqueId(int32_t spell);
    // Hands the item id of every carried story item to the game master, so
    // that it survives the character leaving play; only in a single-player
    // game with a game master.
    void RegisterCriticalPathItems();
    void LeaveStoryItems() override { RegisterCriticalPathItems(); }

    // Rules values.
    int32_t GetNaturalAttackCount() const override;
    int32_t GetAttackBonus(int32_t index, bool melee, bool withBonus) const override;
    int32_t GetArmorClass(bool armour, bool shield, bool dexterity, bool a4, bool a5, bool touch, bool withoutBonuses,
                          bool base) const override;
    int32_t GetMovementRate() const override;
    int32_t GetEncumbrance() const override;
    int32_t GetInitiative() const override;
    int32_t GetSkillValue(int32_t skill) const override;
    int32_t GetSavingThrow(int32_t kind, uint32_t maskLow, uint32_t maskHigh) const override;
    int32_t GetAbilityScore(int32_t ability) const override { return GetAbilityScore(ability, true); }
    int32_t GetAbilityModifier(int32_t ability) const override;
    bool HasFeat(uint32_t bits) const override { return (featBits & bits) != 0; }
    bool AddToInventory(CEquipment* item) override;
    int32_t GetRace() const override { return race; }
    bool HasClass(int32_t classId) const override;
    int32_t GetClassLevel(int32_t classId) const override { return GetClassLevelAdjusted(classId, true); }
    int32_t GetCharacterLevel() const override;
    int32_t GetSizeCategory() const override;
    int32_t LocateEquipment(int32_t itemId) const override;
    void SetMaxHitPoints(int32_t value) override;
    void SetHitPoints(int32_t value) override;
    int32_t GetSpellResistance() const override;
    bool HasUniqueId(int32_t spell) const override;
    uint64_t GetTypeMask() const override;

    // The base score, or with modifiers the score less damage and drain
    // plus the typed bonus, or an ability setting when one is active.
    int32_t GetAbilityScore(int32_t ability, bool withModifiers) const;
    // The level in a class, with level bonuses applied when asked: negative
    // levels are used up by the classes taken earlier, positive ones count
    // for the first class only. At least 0.
    int32_t GetClassLevelAdjusted(int32_t classId, bool applyBonuses) const;
    // Uses of class feature 1-9 spent since the last rest, and allowed per
    // rest.
    int32_t GetClassFeatureUsed(int32_t feature) const;
    int32_t GetClassFeatureUses(int32_t feature) const;
    // Gains experience: at most one level beyond the current, held below
    // the next level while a level-up is pending, never above 496000.
    void AddExperience(int32_t amount);
    // Sets canLevelUp when the experience allows a further level.
    void CheckLevelUp();
    // Spends skill points of a level gained in a class on its class skills,
    // then a quarter (even) on its cross-class skills at double cost; the
    // rest is kept for the next time.
    void DistributeSkillPoints(int32_t classId, int32_t points);
    // Heavy-load limit of the character's Strength and size.
    int32_t GetCarryingCapacity() const;
    // Weight of every carried item, at least 0.
    int32_t GetCarriedWeight() const;
    // Equips a carried item into the slot bits, or puts it back on the
    // pages with slots 0. Refused (false) for an item the character's
    // classes cannot use, a hand item after an attack of the combat turn, a
    // busy figure (unless forced), body armour in combat, or an item too
    // large to wield. Hit points follow a change of the Constitution
    // modifier.
    bool SwapEquipment(int32_t itemId, uint16_t slots, bool forced, bool broadcast);

    // In play: the character's messages (interactions, the targets picked
    // for its pending action, key commands, fight commands, actions, rest,
    // gold, experience and levels), its frame, and the poses it takes while
    // a screen covers the play view.
    void HandleMessage(const sGameMessage& message) override;
    void Update(float dt) override;
    // Records the highlight of a thing type; type 0 tints a character whose
    // equipped item of kind 4 or 8 has a property.
    void SetHighlight(int32_t type, bool on) override;
    // The arrival radius back to 24 for the character this machine's player
    // controls, or for any character outside a network game.
    void ResetArrivalRadius() override;
    // Quick slot n (0-9): storing keeps the last command; using an empty
    // slot does nothing, a targeted command waits for its target again, any
    // other is asked of the game master at once.
    void StoreQuickSlot(int32_t slot);
    void UseQuickSlot(int32_t slot);
    // Whether the spell of the caster kind may be cast at the thing: the two
    // divine spells that raise the fallen need a fallen target.
    bool CheckSpellTarget(int32_t casterKind, int32_t spell, int32_t thingId);
    // A night's rest: hit points back to the maximum less the hit points
    // lost, ability damage healed by a point, timed effects ended, the
    // spells and class-feature uses of the day restored; with identify set
    // the self-identifying items become known.
    void Rest(int32_t hitPointsLost, bool identify);
    // A level in the class: the ability raised (-1 none), the hit points
    // gained, feats every third level and the class's abilities.
    void ApplyLevel(int32_t classId, int32_t ability, int32_t gained);
    // Poses the character for a screen that covers the play view, and back.
    void HideForScreen();
    void RestoreAfterScreen();

    // Automatic turns while playerControlled is 0: the AI turn's action
    // range, the best spell of a mode, the choice between melee, ranged
    // weapon and spell, and the weapon attacks.
    void ComputeActionRange() override;
    bool ChooseAction(int32_t mode, int32_t& kind, int32_t& spellNumber, int32_t& score, int32_t& range,
                      float& missileSpeed, int32_t& effectIndex) override;
    void ChooseAttack() override;
    void MoveAndAttack(float elapsed) override;

    // The pop-up action menu at the mouse over the play view: page 0 or 5
    // the main menu, 6 equipment, 7 skills, 8 arcane spells, 9 divine
    // spells, 10 special actions; a character the player cannot command now
    // shows its info bubble instead. Nothing while a menu of the character
    // is open.
    void OpenActionMenu(int32_t page);
    // Whether any menu of the character (its action menu and the lists under
    // it, or its information box) is open.
    bool IsActionMenuOpen() const;
    // The two-line bubble: name, hit points and armour class.
    void ShowInfoBubble();
    // The menus; each gives its widget id, -1 when it has nothing to offer.
    // A sub-menu hangs at the main menu's entry while the main menu is open,
    // otherwise it is a menu of its own.
    int32_t BuildMainMenu();
    int32_t BuildEquipmentMenu(int32_t entry);
    int32_t BuildSkillsMenu(int32_t entry);
    int32_t BuildArcaneMenu(int32_t entry);
    int32_t BuildDivineMenu(int32_t entry);
    int32_t BuildSpecialActionsMenu(int32_t entry);
    // The entry chosen in the menu widget: an action asked of the game
    // master at once, or the pending action waiting for its target.
    void OnMenuChoice(int32_t menuId, int32_t entry);
    // Closes whatever menu of the character is open and forgets its lists.
    void HideInfoBubble() override;
    // The main menu's title: hit points and armour class.
    std::string GetMainMenuTitle() const;

    // One menu of the action menu: its widget (-1 closed), its entry texts
    // and what each entry stands for (an item, skill, spell or action).
    struct sMenuList {
        int32_t id = -1;
        std::vector<std::string> texts;
        std::vector<int32_t> values;
    };
    // The main menu or the info bubble (topIsBubble set), the equipment
    // menu and its weapons, armour and item-power children, the skills and
    // special-actions menus, the spell-level menus and their spell lists.
    sMenuList topMenu;
    uint8_t topIsBubble = 0;
    sMenuList inventoryMenu;
    sMenuList weaponsMenu;
    sMenuList armourMenu;
    sMenuList powersMenu;
    sMenuList skillsMenu;
    sMenuList specialMenu;
    sMenuList arcaneMenu;
    sMenuList divineMenu;
    std::array<sMenuList, SPELL_LEVELS> arcaneLevels;
    std::array<sMenuList, SPELL_LEVELS> divineLevels;

    // Saved with the record; nothing reads it.
    uint32_t keptWord = 0xFFFFFFFFu;
    std::array<uint8_t, 3> markerBytes = {1, 1, 1};
    // Race 0-5 and the creation choice byte.
    uint8_t race = 0;
    uint8_t creationChoice = 0;
    // The sex value a conversation asks after (1 answers the sword's
    // question); not saved, 0 until something sets it.
    uint8_t sex = 0;
    // 0-8: below 3, 3-5 and above 5 select the alignment bits of the type
    // mask.
    uint8_t alignment = 0;
    // Network player slot owning the character, -1 none.
    int32_t ownerSlot = -1;
    // The level the character belongs to, -1 when it goes wherever the
    // party goes.
    int32_t levelBinding = -1;
    uint16_t unspentSkillPoints = 0;
    // Made from a non-player creature: never written back to the roster.
    uint8_t fromNonPlayer = 0;
    uint8_t classCount = 0;
    // Classes in the order taken; NO_CLASS beyond classCount.
    std::array<uint8_t, CLASS_SLOTS> classOrder;
    // Level per class id 0-7.
    std::array<uint8_t, CLASS_SLOTS> classLevel{};
    std::array<uint8_t, FEATURE_SLOTS> featureUsesSpent{};
    std::array<uint8_t, 6> abilityScore{};
    std::array<uint8_t, SKILLS> skillRank{};
    uint32_t featBits = 0;
    uint32_t classAbilityBits = 0;
    uint32_t gold = 0;
    uint32_t experience = 0;
    std::array<uint16_t, MAX_KNOWN_SPELLS> knownSpells{};
    uint16_t knownSpellCount = 0;
    // Flags of the multiplayer screens: lobbyFlag is saved, lobbyMark not.
    uint8_t lobbyFlag = 0;
    uint8_t lobbyMark = 0;
    // The character has a roster file to be written back.
    uint8_t rosterBacked = 1;
    // Special attacks under way and the visual effects they show (held in
    // the actor's visual-effect slots).
    uint8_t tradeEffectActive = 0;
    CVisualEffect* tradeEffect = nullptr;
    uint8_t unarmedStrikeActive = 0;
    CVisualEffect* unarmedStrikeEffect = nullptr;
    uint8_t specialAttackActive = 0;
    CVisualEffect* specialAttackEffect = nullptr;
    // The action carried out on arrival at the target, -1 none.
    int32_t arrivalActionKind = -1;
    int32_t arrivalActionArg = -1;
    // The walk of the arrival the character last looked at: its kind and
    // target, whether the character has been on its way since it was set,
    // and how long it has waited for the walk to begin (a walk ordered
    // through the game master or the party's group begins a frame or more
    // after the order).
    int32_t watchedArrivalKind = -1;
    int32_t watchedArrivalTarget = -1;
    uint8_t arrivalWalkSeen = 0;
    float arrivalWaitMs = 0.0f;
    // The experience allows a new level.
    uint8_t canLevelUp = 0;
    std::array<uint8_t, SPECIAL_ACTIONS> specialActionAvailable{};
    // Skin variant chosen at creation.
    uint32_t textureVariant = 1;
    // Which of three attack animations the figure plays.
    uint8_t attackVariant = 0;
    sQuickCommand lastCommand;
    std::array<sQuickCommand, QUICK_SLOTS> quickSlot{};
    uint8_t leaveCombatOffered = 0;
    std::array<uint8_t, HIGHLIGHT_TYPES> highlightFlags{};
    // One of the characters the world makes for a new party, and a copy of
    // another player's character received in a network game; neither saved.
    uint8_t isTemplate = 0;
    uint8_t receivedCopy = 0;

protected:
    int32_t GetAttackVariant() const override { return attackVariant; }
    // The special attacks' effects go with the slot that held them.
    void ForgetVisualEffect(const CVisualEffect* effect) override;

private:
    // Posts a text of the string table for the game object to show with the
    // character's name.
    void ShowText(int32_t text, bool network) const;
    void RefreshPartyPanel() const;
    // Base texture variant of the figure (98 and 99 the overlays).
    void SetFigureTexture(int32_t variant);
    // Clears the entry's equipped byte and slots and hides its item.
    static void MarkUnequipped(sInventory& entry);
    // Maximum and current hit points follow a change of the Constitution
    // modifier times the character level; a character that was down and is
    // up again rejoins its group and stands.
    void FollowConstitution(int32_t modifierBefore);

    // Play. A fallen character stands up again: back in its group, drawn,
    // opaque, standing, its equipped items shown.
    void GetUp();
    // Below 1 hit point and no longer dying (the dying effect is gone).
    bool IsFallen() const;
    // Posts to the game master, or shows a text, when this machine drives
    // the character.
    void PostToGameMaster(const rules_context::Message& message) const;
    void ShowPlayerText(int32_t text) const;
    // A floating text over the game view, without a name.
    void ShowFloating(int32_t text) const;
    void PlayCharacterSound(const char* name);
    void FaceThing(int32_t thingId);
    // The interaction waiting for the arrival is asked of the game master
    // when the target is in sight; the arrival ends either way.
    void ActOnArrival();
    // The visual effects of the special attacks under way, and the attack
    // animation of the unarmed fighter.
    void StartAttackEffects();
    // Ends every running spell cast; true when one ended.
    bool EndSpellCasts();
    void ClearArrival();
    void HandleInteraction(const sGameMessage& message);
    void HandleKeyCommand(const sGameMessage& message);
    void HandleCharacterFightCommand(const sGameMessage& message);
    void HandleCharacterAction(const sGameMessage& message);
    void HandleLevelMessage(const sGameMessage& message);
    // The point or thing picked for the pending action.
    void PickPoint(const sGameMessage& message);
    void PickThing(const sGameMessage& message);
    // The target flags and range code of the pending action; false (with a
    // warning for a skill or spell that does not exist) when it has none.
    bool ReadPendingTarget(uint32_t& flags, int32_t& rangeCode);
    void ClearPending();
    // Walks to targetId, arriving within the radius.
    void WalkToTarget(float arrival);
    // Adds the first feat of the class's preference row, among its first
    // entries, that the character lacks.
    void AddPreferredFeat(int32_t classId, int32_t entries);
    void AddClassAbilities(int32_t classId);
    // The frame's steps: presence in the party's view, the walk and run,
    // the computer's spell under way, the action on arrival, and the end of
    // the special attacks' effects.
    void UpdatePresence();
    // True when the computer's turn goes on with a spell still being cast
    // at a valid target; a cast whose target was lost or left its range
    // ends.
    bool UpdateComputerCast();
    void UpdateArrival(float dt);
    void StopSpecialAttackEffects();

    // Automatic turns: the feet the character may still move in its turn
    // (all of its rate under effect 60, none under 61, else half), and what
    // the things inside a spell's area at the target add to the spell's
    // score in the mode.
    int32_t GetTurnMovementBudget() const;
    int32_t ScoreSpellArea(int32_t mode, const sSpellEffect& effect, int32_t effectIndex, const CBrelActor& target,
                           int32_t casterKind, int32_t casterLevel) const;

    // Action menu: a new menu of the list's texts, top-level at the mouse (titled: with the title
    // frame) or the child of the parent's entry, its disabled marks cleared
    // (-1 when none was made or the list is empty).
    int32_t AddActionMenu(sMenuList& list, int32_t parentId, int32_t entry, bool titled,
                          const std::vector<std::string>& title);
    int32_t BuildSpellMenu(int32_t entry, int32_t casterKind);
    // The spells of a level the menu lists (none above the highest level),
    // sorted by name; the highest level whose spells the ability allows.
    sMenuList ListSpells(int32_t casterKind, int32_t level, int32_t highestLevel) const;
    int32_t GetHighestMenuSpellLevel(int32_t casterKind) const;
    // The equipped items' armour check penalty, not better than the load's.
    int32_t GetArmourCheckPenalty() const;
    // The quick slot holding the action with the parameter and argument, -1
    // when none does.
    int32_t GetQuickSlotOf(int32_t parameter, int32_t argument) const;
    void HandToComputer();
    // A copy follows its character's hand-over to the computer on the
    // machine that plays it.
    void FollowHandToComputer(const sGameMessage& message);
    // A member of the game master's party.
    bool IsPartyMember() const;
    void ChooseItemPower(int32_t itemId);
    void ChooseSkill(int32_t skill);
    void ChooseSpecialAction(int32_t entry);
    void ChooseSpell(int32_t casterKind, int32_t spell);
};
