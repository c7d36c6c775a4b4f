// The cursor update of every frame: which cursor picture tells the player
// what a click would do with the selected character, the highlight of the
// thing under the mouse, the pulsing tint of targets and the preview of the
// things a pending area spell would hit. It only reads the world and the
// rules; it changes highlight flags, tints and the cursor.
#include <cmath>

#include "core/ShortName.h"
#include "core/cInputManager.h"
#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "game/sCursorFeedback.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/cItem.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/CCursorInterface.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathPlanner.h"

namespace {

// Pending actions of the selected character (the rules' pending action).
constexpr int32_t PENDING_FEAT = 0;
constexpr int32_t PENDING_SKILL = 1;
// Run tests the actions from PENDING_ITEM_POWER to PENDING_POWER as one range, 3 to 6, so the
// spell-like actions must keep consecutive values.
constexpr int32_t PENDING_ITEM_POWER = 3;
constexpr int32_t PENDING_ARCANE = 4;
constexpr int32_t PENDING_DIVINE = 5;
constexpr int32_t PENDING_POWER = 6;
constexpr int32_t PENDING_DIRECT = 7;

// Target bits of a spell: a thing, a point on the ground.
constexpr uint8_t TARGETS_THING = 4;
constexpr uint8_t TARGETS_POINT = 8;
// Range bits of a touch spell.
constexpr uint8_t RANGE_TOUCH = 2;
// Spells aimed at interactive items even when they are not hostile.
constexpr int32_t DIVINE_ITEM_SPELL_A = 2;
constexpr int32_t DIVINE_AREA_ITEM_SPELL = 30;
constexpr int32_t ARCANE_ITEM_SPELL = 3;

// Skills and feats whose targets the cursor marks.
constexpr int32_t SKILL_ANYWHERE = 7;
constexpr int32_t SKILL_ITEM_A = 8;
constexpr int32_t SKILL_ITEM_B = 9;
constexpr int32_t SKILL_ACTOR_A = 10;
constexpr int32_t SKILL_ACTOR_B = 11;
constexpr int32_t FEAT_ON_MEMBER = 7;
constexpr int32_t FEAT_ON_OTHER_FIRST = 12;
constexpr int32_t FEAT_ON_OTHER_LAST = 14;

// Items the cursor treats by their model.
constexpr int32_t MODEL_SOUL_BALL = 125;
constexpr int32_t MODEL_SOUL_DUST = 139;
constexpr int32_t MODEL_SCENERY_A = 240;
constexpr int32_t MODEL_GENERATOR_FIRST = 260;
constexpr int32_t MODEL_GENERATOR_LAST = 282;
constexpr int32_t MODEL_STATIC_TRANSPORTER = 255;
constexpr int32_t MODEL_SPENT_A = 318;
constexpr int32_t MODEL_PASSAGE_A = 77;
constexpr int32_t MODEL_PASSAGE_B = 159;
constexpr int32_t MODEL_NOT_A_TARGET = 187;
constexpr uint8_t STATE_SPENT = 15;
constexpr uint8_t STATE_USED = 16;
constexpr uint8_t TRIGGER_ON_BREAK = 1;

constexpr float REACH = 108.0f;
constexpr float SIGHT_HEIGHT = 60.0f;
constexpr float POINT_SIGHT_UNUSED = 50.0f;
// With dt in milliseconds, the way from PULSE_LOW to PULSE_HIGH takes 0.5 / 0.0005 = 1000 ms, so a
// full pulse up and down lasts about two seconds.
constexpr float PULSE_PER_MS = 0.0005f;
constexpr float PULSE_LOW = 0.5f;
constexpr float PULSE_HIGH = 1.0f;
constexpr float MOVED_FAR = 60.0f;
constexpr int32_t SMALL_BUDGET = 3;
constexpr float FEET = 12.0f;
constexpr float RANGE_PENALTY_STEP = 1.2f;
constexpr int32_t RANGE_PENALTY = -2;
// Turn flag that lets the combatant attack whatever it has spent.
constexpr int32_t FLAG_FREE_ATTACK = 0x20;
// A whole turn's run covers this many times the movement rate, fewer in
// heavy armour.
constexpr float RUN_FACTOR = 24.0f;
constexpr float HEAVY_ARMOR_RUN_FACTOR = 18.0f;
// Game effect that forbids running.
constexpr int32_t EFFECT_NO_RUN = 2;
// Item-table kinds of weapons.
constexpr uint16_t KIND_MELEE = 1;
constexpr uint16_t KIND_RANGED = 2;

// Radii of the area effects that are not spell areas.
struct AreaRadius {
    int16_t effectType;
    float radius;
};
constexpr AreaRadius AREA_RADII[] = {{15, 1200.0f}, {48, 180.0f}, {65, 240.0f}, {57, 120.0f}};
constexpr int16_t AREA_BY_LEVEL = 63;
constexpr float AREA_PER_LEVEL = 120.0f;
constexpr float AREA_DEFAULT = 360.0f;
constexpr float AREA_SMALL = 120.0f;

// Gives -1 for no thing, the same value the selection, hover and path code uses for "none".
int32_t IdOf(const cRenderedThing* thing) { return thing != nullptr ? static_cast<int32_t>(thing->id) : -1; }

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// A thing that is no CBrelActor counts as having 0 hit points, which the callers treat like a dead
// one.
int32_t HitPoints(const cRenderedThing& thing) {
    const auto* actor = dynamic_cast<const CBrelActor*>(&thing);
    return actor != nullptr ? actor->GetHitPoints() : 0;
}

int32_t CasterKindOfList(uint8_t list) {
    switch (list) {
        case ITEM_SPELL_ARCANE: return CASTER_KIND_ARCANE;
        case ITEM_SPELL_DIVINE: return CASTER_KIND_DIVINE;
        case ITEM_SPELL_POWER: return CASTER_KIND_POWER;
        default: return -1;
    }
}

// The combat actions a walk of the length costs the actor.
int32_t MovesFor(float length, const CBrelActor& actor) {
    // One action covers six times the movement rate, and a started stretch counts in full. At rate
    // 30 a step is 180 units: a length of 100 costs 1, 400 costs 3, and exactly 180 already costs
    // 2. A rate of zero or less gives 1 and avoids the division.
    const float step = static_cast<float>(actor.GetMovementRate()) * 6.0f;
    if (step <= 0.0f) return 1;
    return static_cast<int32_t>(length / step) + 1;
}

}  // namespace

// One frame of the cursor update, with what the rules need between steps.
class CursorFrame {
public:
    // Dereferences the world and the game state without a check, so both must exist; UpdateCursor
    // makes sure of that. The object lives for one frame, and what must last longer is kept in
    // sCursorFeedback.
    CursorFrame(CGame& game, sCursorFeedback& keep, cInterfaceManager& interface)
        : game_(game), keep_(keep), interface_(interface), world_(*game.GetWorld()),
          things_(world_.GetActorList()), state_(*GetGameState()) {}

    void Run(float dt);

private:
    void SetCursor(int32_t slot) { interface_.SetCursorType(slot); }
    int32_t CurrentCursor() const {
        return interface_.GetCursor() != nullptr ? interface_.GetCursor()->GetCursorType() : CURSOR_DEFAULT;
    }
    bool InCombat() const { return state_.combatState == COMBAT_STATE_COMBAT; }
    // Gives the thing the current pulse colour. previewActive tells later frames that there are
    // tints to take back, while tinted_ stops ResetPreview from removing this one within the same
    // frame.
    void Tint(cRenderedThing& thing) {
        ColorFromARGB(thing.tint, keep_.pulseColour);
        thing.tint = {Clamp01(thing.tint.a), Clamp01(thing.tint.r), Clamp01(thing.tint.g), Clamp01(thing.tint.b)};
        keep_.previewActive = true;
        thing.SetLightingMode(LIGHTING_FLAT);
        tinted_ = true;
    }
    // Remembers the id along with the ring, because Run uses hoverId to take the ring away once
    // the mouse has left the thing.
    void Highlight(cRenderedThing& thing) {
        thing.ringShown = 1;
        keep_.hoverId = IdOf(&thing);
    }
    void Pulse(float dt);
    void ResetPreview(bool spellBranch);
    bool Ordinary();
    bool AttackRules();
    void Directing();
    void SpellTargeting();
    bool AimedSpell(CGame::sAimedSpell& aimed) const;
    void SkillTargeting(int32_t skill);
    void FeatTargeting(int32_t feat);
    void WalkCursor();
    bool GroundUnderMouse(Vector3& point) const;
    bool PlanOwnPath(const Vector3& goal, int32_t goalThing, CPath& path) const;

    CGame& game_;
    sCursorFeedback& keep_;
    cInterfaceManager& interface_;
    CWorld& world_;
    cActorList& things_;
    sGameState& state_;
    Vector3 ray_[2];
    CBrelActor* sel_ = nullptr;
    cRenderedThing* hov_ = nullptr;
    int32_t pickedId_ = -1;
    // Set when the mouse, the selection or the picked thing has changed. Path and sight tests are
    // costly, so much of the targeting code keeps the old cursor while this is false.
    bool changed_ = false;
    bool tinted_ = false;
    // Set when a preview or skill has painted things on purpose; ResetPreview(true) then leaves
    // the tints alone.
    bool keepTint_ = false;
};

// Finds the thing under the mouse, takes back the ring and tint of the previous one, and then lets
// exactly one kind of targeting choose the cursor, by the pending action of the selected
// character. The clean-up must come first, because the targeting steps set new rings and tints.
void CursorFrame::Run(float dt) {
    const cInputManager& input = GetInputManager();
    if (input.GetInputMode() == INPUTMODE_INTERFACE || input.GetInputMode() == INPUTMODE_TEXT) {
        SetCursor(CURSOR_DEFAULT);
        return;
    }
    const int32_t moved = std::abs(input.GetMouseX() - keep_.mouseX) + std::abs(input.GetMouseY() - keep_.mouseY);
    keep_.mouseX = input.GetMouseX();
    keep_.mouseY = input.GetMouseY();
    changed_ = moved != 0;
    bool selectionChanged = false;
    const int32_t selectedId = things_.GetSelectedId();
    if (selectedId != keep_.lastSelectedId) {
        keep_.lastSelectedId = selectedId;
        selectionChanged = true;
        changed_ = true;
    }
    ray_[0] = Vector3(0.0f, 0.0f, 0.0f);
    ray_[1] = Vector3(0.0f, 0.0f, -1.0f);
    world_.ScreenToRay(input.GetMouseX(), input.GetMouseY(), ray_);
    pickedId_ = things_.PickThing(ray_[0], ray_[1], true);
    hov_ = things_.FindById(static_cast<ThingId>(pickedId_));

    if (keep_.hoverId != -1 && (hov_ == nullptr || IdOf(hov_) != keep_.hoverId)) {
        cRenderedThing* old = things_.FindById(static_cast<ThingId>(keep_.hoverId));
        const auto* actor = dynamic_cast<const CBrelActor*>(old);
        // The ring stays on a player character whose turn is active and on the selected thing,
        // since there it marks more than the mouse position.
        const bool held = old != nullptr && old->thingType == THING_TYPE_PLAYER_CHARACTER && actor != nullptr &&
                          actor->turnActive != 0;
        if (old != nullptr && !held && IdOf(old) != selectedId) old->ringShown = 0;
        keep_.hoverId = -1;
        changed_ = true;
    }
    if (pickedId_ != keep_.lastPickedId) {
        keep_.lastPickedId = pickedId_;
        changed_ = true;
    }
    // tintedId follows the picked thing whether or not it was really tinted. The tint therefore
    // goes when the mouse moves to another thing, and also when a new selection makes the old
    // judgement of the target invalid.
    if (selectionChanged || (keep_.tintedId != -1 && keep_.tintedId != pickedId_)) {
        if (cRenderedThing* old = things_.FindById(static_cast<ThingId>(keep_.tintedId))) old->RestoreTint();
    }
    keep_.tintedId = pickedId_;
    Pulse(dt);

    cRenderedThing* selected = things_.FindById(static_cast<ThingId>(selectedId));
    sel_ = dynamic_cast<CBrelActor*>(selected);
    if (selected == nullptr || sel_ == nullptr || selected->thingType == THING_TYPE_CREATURE ||
        selected->thingType == THING_TYPE_MONSTER) {
        // Forgetting the selection makes the next frame see it as new. That sets changed_, so the
        // cursor is worked out afresh as soon as this state is over, even if the mouse has not
        // moved.
        keep_.lastSelectedId = -1;
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    // In combat the player can give no orders to a character in STATE_IDLE, nor, in a network
    // game, to one that is not controlled on this machine.
    if (InCombat() && (sel_->IsInState(STATE_IDLE) || (state_.networkGame != 0 && sel_->localControl == 0))) {
        keep_.lastSelectedId = -1;
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    const int32_t pending = sel_->pendingAction;
    if (pending == PENDING_DIRECT && sel_->pendingActionArg != -1) {
        Directing();
        return;
    }
    if (pending >= PENDING_ITEM_POWER && pending <= PENDING_POWER) {
        CGame::sAimedSpell aimed;
        // If no spell can be found for the action, control falls through to Ordinary, which treats
        // the thing under the mouse as if nothing were being aimed.
        if (AimedSpell(aimed)) {
            SpellTargeting();
            return;
        }
    }
    bool thingRemains = false;
    if (pending == PENDING_SKILL) {
        SkillTargeting(sel_->pendingActionArg);
        thingRemains = hov_ != nullptr;
    } else if (pending == PENDING_FEAT) {
        FeatTargeting(sel_->pendingActionArg);
        thingRemains = hov_ != nullptr;
    } else {
        thingRemains = Ordinary();
    }
    // Walking is offered when no thing has claimed the cursor and no action is pending. Skills and
    // feats thus end here even over bare floor.
    if (thingRemains || sel_->pendingAction != -1) return;
    WalkCursor();
}

// Moves the red part of the shared colour between 0.5 and 1.0 and turns round at each end; alpha,
// green and blue are kept. A frame of 16 ms changes red by 0.008. The limits are set exactly on
// turning, so a long frame cannot overshoot.
void CursorFrame::Pulse(float dt) {
    ColorValue colour;
    ColorFromARGB(colour, keep_.pulseColour);
    const float step = dt * PULSE_PER_MS;
    float red = Clamp01(colour.r);
    if (keep_.pulseRising) {
        red += step;
        if (red >= PULSE_HIGH) {
            red = PULSE_HIGH;
            keep_.pulseRising = false;
        }
    } else {
        red -= step;
        if (red > PULSE_HIGH) red = PULSE_HIGH;
        if (red <= PULSE_LOW) {
            red = PULSE_LOW;
            keep_.pulseRising = true;
        }
    }
    keep_.pulseColour = ColorToARGB(Clamp01(colour.a), red, Clamp01(colour.g), Clamp01(colour.b));
}

// Restores the tints of all creatures and interactive items, but just once after a preview:
// previewActive spares the walk through the list in other frames. A tint set in this frame blocks
// the reset. Spell and skill callers pass true so that keepTint_ can protect painted targets as
// well.
void CursorFrame::ResetPreview(bool spellBranch) {
    if (tinted_ || !keep_.previewActive) return;
    if (spellBranch && keepTint_) return;
    keep_.previewActive = false;
    for (cRenderedThing* thing = things_.GetFirst(); thing != nullptr; thing = thing->next) {
        if (IsCreatureType(thing->thingType) || thing->thingType == THING_TYPE_INTERACTIVE_ITEM) thing->RestoreTint();
    }
}

bool CursorFrame::GroundUnderMouse(Vector3& point) const { return world_.GetLevel().IntersectRay(ray_, point); }

// Plans for the selected character alone, from its visual position, and without a node list there
// is no path. Group movement goes through CGame::PlanMovePath instead.
bool CursorFrame::PlanOwnPath(const Vector3& goal, int32_t goalThing, CPath& path) const {
    CPathNodeList* nodes = world_.GetPathNodeList(0);
    if (nodes == nullptr) return false;
    path.ownerId = IdOf(sel_);
    Vector3 start;
    sel_->GetVisualPosition(start);
    return FindPath(start, goal.x, goal.y, goal.z, *nodes, path, false, goalThing);
}

// Chooses the cursor when no action is pending. True means the thing under the mouse has settled
// the matter, even where the cursor is left as it was; false lets Run treat the spot as a place to
// walk to.
bool CursorFrame::Ordinary() {
    if (hov_ == nullptr) return false;
    const int32_t type = hov_->thingType;
    if (IsCreatureType(type)) {
        Highlight(*hov_);
        if (InCombat()) return AttackRules();
        if (type == THING_TYPE_PLAYER_CHARACTER) {
            const bool member = game_.GetGameMaster() != nullptr &&
                                game_.GetGameMaster()->GetParty().IsMember(IdOf(hov_));
            SetCursor(member ? CURSOR_DEFAULT : CURSOR_JOIN);
            ResetPreview(false);
            return true;
        }
        // A dead monster is no target, so the player can walk to where it lies.
        if (type == THING_TYPE_MONSTER && HitPoints(*hov_) < 1) return false;
        int32_t slot = type == THING_TYPE_CREATURE ? CURSOR_DEFAULT : CURSOR_COMBAT;
        if (type == THING_TYPE_CREATURE && state_.networkGame != 0) {
            slot = CURSOR_TRADE;
        } else {
            // A record with the character's name overrides the slot chosen from its type. The loop
            // does not stop at a match, so with several matching records the last one counts.
            // Creatures in a network game get the trade cursor without this lookup.
            for (const NamedCharacterRecord& record : game_.NamedCharacters()) {
                if (SameShortName(record.name, hov_->name.c_str())) slot = record.state;
            }
        }
        SetCursor(slot);
        ResetPreview(false);
        return true;
    }
    if (type == THING_TYPE_MISSILE || type == THING_TYPE_EQUIPMENT) return true;
    if (type == THING_TYPE_TREASURE) {
        if (InCombat()) return false;
        // Treasure can be picked up from closer than 108 units, or from farther away if the
        // character may walk there first. Otherwise it counts as floor and gets a walk cursor.
        if (Distance3D(PositionOf(*hov_), PositionOf(*sel_)) < REACH || state_.moveAndAct != 0) {
            SetCursor(CURSOR_HAND);
            ResetPreview(false);
            return true;
        }
        return false;
    }
    auto* item = dynamic_cast<cItem*>(hov_);
    if (type != THING_TYPE_INTERACTIVE_ITEM || item == nullptr) return true;
    const int32_t model = item->figureTypeId;
    const int32_t kind = item->interactiveType;
    int32_t slot = CURSOR_HAND;
    // The first matching case wins, so the order of the chain is part of the rules. An item that
    // matches none keeps the hand cursor.
    if (InCombat() && item->dialogueName[0] != '\0' && item->dialogueTrigger == TRIGGER_ON_BREAK) {
        slot = CURSOR_NO_ACTION;
    } else if (kind == INTERACTIVE_ITEM_EFFECT_GENERATOR && item->state == STATE_SPENT &&
               ((model == MODEL_SOUL_BALL && item->name == "jsoulbal") ||
                (model == MODEL_SOUL_DUST && item->name == "souldust"))) {
        slot = CURSOR_MOVE;
    } else if (model == MODEL_SCENERY_A || (model >= MODEL_GENERATOR_FIRST && model <= MODEL_GENERATOR_LAST)) {
        slot = CURSOR_NO_ACTION;
    } else if (kind == INTERACTIVE_ITEM_TRANSPORTER) {
        slot = model == MODEL_STATIC_TRANSPORTER ? CURSOR_NO_ACTION : CURSOR_MOVE;
    } else if (kind == INTERACTIVE_ITEM_OBSTRUCTION && item->StandsOpen()) {
        // An open obstruction is something to walk through. Clearing the picked id makes
        // WalkCursor aim at the ground under the mouse; the passage models further down keep the
        // id, so there the path leads to the item itself.
        pickedId_ = -1;
        return false;
    } else if ((model == MODEL_SPENT_A || model == MODEL_SCENERY_A) && item->state == STATE_USED) {
        slot = CURSOR_NO_ACTION;
    } else if (kind == INTERACTIVE_ITEM_EFFECT_GENERATOR && item->activeFlag != 0) {
        slot = CURSOR_NO_ACTION;
    } else if (kind == INTERACTIVE_ITEM_OBSTRUCTION &&
               (model == MODEL_PASSAGE_A || (model == MODEL_PASSAGE_B && item->state == STATE_USED))) {
        return false;
    }
    SetCursor(slot);
    ResetPreview(false);
    return true;
}

bool CursorFrame::AttackRules() {
    // With nothing changed the earlier verdict stands and the cursor is left alone. The tint is
    // still applied again, because the pulse colour is new in each frame.
    if (!changed_) {
        const int32_t cursor = CurrentCursor();
        if (cursor == CURSOR_TARGET || cursor == CURSOR_COMBAT || cursor == CURSOR_COMBAT_NEUTRAL ||
            cursor == CURSOR_TARGET_NEUTRAL) {
            Tint(*hov_);
        } else {
            ResetPreview(false);
        }
        return true;
    }
    const Vector3 target = PositionOf(*hov_);
    const float distance = Distance3D(PositionOf(*sel_), target);
    bool inReach = false;
    if (hov_->thingType == THING_TYPE_MONSTER) {
        const auto* monster = dynamic_cast<const CBrelActor*>(hov_);
        // The monster's type mask is lent to the character for the range test and the old one put
        // back right after, so that pointing at a monster leaves no trace in the character's data.
        const uint64_t kept = sel_->opponentTypeMask;
        sel_->opponentTypeMask = monster != nullptr ? monster->GetTypeMask() : kept;
        inReach = sel_->IsInWeaponRange(target.x, target.y, target.z);
        sel_->opponentTypeMask = kept;
    } else {
        inReach = distance <= REACH;
    }
    const int32_t used = GetCombatActionsUsed();
    const int32_t budget = GetCombatActionBudget();
    if (!inReach) {
        // Out of reach the thing counts as none (this frame has changed, so
        // the walk cursor is chosen anew).
        if (state_.moveAndAct == 0) return false;
        CPath path;
        // Walking up must leave at least one action for the attack. With 0 of 2 actions used, a
        // walk that costs 1 passes, but one that costs 2 makes 0 + 2 >= 2 and the thing counts as
        // out of reach.
        if (!PlanOwnPath(target, IdOf(hov_), path) || used + MovesFor(path.GetLength(), *sel_) >= budget) {
            return false;
        }
    }
    // Only monsters are attacked here.
    if (hov_->thingType != THING_TYPE_MONSTER) {
        if (hov_ != sel_) return false;
        SetCursor(CURSOR_DEFAULT);
        ResetPreview(false);
        return true;
    }
    if (HitPoints(*hov_) < 1) return false;
    const bool inSight = world_.LineOfSight(IdOf(sel_), IdOf(hov_), 0, SIGHT_HEIGHT, 0) != 0;
    // Sight is demanded at this point just for a target within reach. For a farther one the walk
    // may still open the view; the weapon check below deals with ranged weapons.
    if (inReach && !inSight) {
        SetCursor(CURSOR_NO_ACTION);
        ResetPreview(false);
        return true;
    }
    const int32_t attacks = GetCombatAttacksThisTurn();
    const auto natural = static_cast<int32_t>(static_cast<uint8_t>(sel_->GetNaturalAttackCount()));
    const bool spent = IsCurrentTurnActionSpent();
    // While actions remain, an attack needs an unspent turn and an attack left. When the budget is
    // used up, the target must be in reach and a spent turn must already contain an attack, so
    // that a series can be finished: 2 of 2 used, 1 attack made and 2 possible is allowed.
    bool allowed = used < budget ? (!spent && attacks < natural) : (inReach && (!spent || attacks > 0) && attacks < natural);
    // Lets a started series go on while actions remain, too. With 1 of 2 actions used, the turn
    // spent, 1 attack made and 3 possible, the line above says no and this one yes.
    if (!(spent && attacks <= 0) && used < natural && attacks < natural) allowed = true;
    const sCombatTurnMirror& mirror = game_.GetTurnMirror();
    if ((mirror.combatantFlags & FLAG_FREE_ATTACK) != 0) {
        allowed = true;
    } else {
        const auto moved = static_cast<float>(mirror.distanceMoved);
        // Once an attack has been made, moving more than half the movement rate, at 12 units each,
        // ends the series: at rate 30 the limit is 15 * 12 = 180. With a budget below 3, more than
        // 60 units are enough. The free attack flag skips this test.
        const float halfRate = static_cast<float>(sel_->GetMovementRate() / 2) * FEET;
        if (((moved > MOVED_FAR && budget < SMALL_BUDGET) || halfRate < moved) && attacks > 0) {
            SetCursor(CURSOR_NO_ACTION);
            ResetPreview(false);
            return true;
        }
    }
    if (!allowed) {
        SetCursor(CURSOR_NO_ACTION);
        ResetPreview(false);
        return true;
    }
    const bool enemy = game_.AreEnemies(IdOf(sel_), IdOf(hov_));
    SetCursor(enemy ? CURSOR_COMBAT : CURSOR_COMBAT_NEUTRAL);
    // The first equipped weapon found decides. A melee weapon keeps the combat cursor set above,
    // while a ranged one switches to the target cursor or, without a line of sight, to the invalid
    // one.
    for (const sInventory* entry = sel_->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped == 0 || record == nullptr) continue;
        if (record->kind == KIND_MELEE) break;
        if (record->kind != KIND_RANGED) continue;
        if (!inSight) {
            SetCursor(CURSOR_TARGET_INVALID);
        } else {
            SetCursor(enemy ? CURSOR_TARGET : CURSOR_TARGET_NEUTRAL);
            // The label shows the penalty for distance: -2 for each full 1.2 weapon ranges. With a
            // range of 100 a step is 120 units, so a target 250 away gives 2 steps and -4, and one
            // 100 away gives 0.
            const float range = static_cast<float>(sel_->GetWeaponRange()) * RANGE_PENALTY_STEP;
            if (interface_.GetCursor() != nullptr && range > 0.0f) {
                interface_.GetCursor()->SetLabelNumber(RANGE_PENALTY * static_cast<int32_t>(distance / range));
            }
        }
        break;
    }
    Tint(*hov_);
    return true;
}

// Aims a move of the thing named by the pending action, not of the selected character. The path
// starts at that thing, but its cost is worked out with the selected character's movement rate and
// charged to the current turn.
void CursorFrame::Directing() {
    if (!changed_) return;
    cRenderedThing* directed = things_.FindById(static_cast<ThingId>(sel_->pendingActionArg));
    Vector3 goal;
    CPathNodeList* nodes = world_.GetPathNodeList(0);
    if (directed == nullptr || nodes == nullptr || !GroundUnderMouse(goal)) {
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    CPath path(IdOf(directed));
    if (!FindPath(PositionOf(*directed), goal.x, goal.y, goal.z, *nodes, path, false, -1)) {
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    const int32_t moves = InCombat() ? MovesFor(path.GetLength(), *sel_) : 0;
    // The move may use up the last action, since nothing has to follow it: 1 used plus 1 for the
    // move fits a budget of 2. This differs from the approach to an attack, which must leave one
    // over.
    if (state_.combatState != COMBAT_STATE_NONE && GetCombatActionsUsed() + moves > GetCombatActionBudget()) {
        SetCursor(CURSOR_NO_ACTION);
    } else {
        SetCursor(CURSOR_TARGET);
    }
}

// Finds the record, number and caster level of the spell behind the pending action. False means
// there is no record to aim with, and the contents of aimed must then not be used.
bool CursorFrame::AimedSpell(CGame::sAimedSpell& aimed) const {
    switch (sel_->pendingAction) {
        case PENDING_ITEM_POWER: {
            const auto* item = dynamic_cast<const CEquipment*>(things_.FindById(static_cast<ThingId>(sel_->pendingActionArg)));
            const sItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
            if (record == nullptr) return false;
            for (const uint16_t propertyId : record->propertyIds) {
                const sItemProperty* property = GetItemProperty(propertyId);
                if (property == nullptr) continue;
                const int32_t kind = CasterKindOfList(property->spellList);
                const sSpellRecord* spell = GetSpellRecord(kind, property->spellIndex);
                // An item may carry several properties. The first whose spell can target a thing
                // or a point is the one aimed, with the caster level of the property rather than
                // that of the character.
                if (spell == nullptr || (spell->targetFlags & (TARGETS_THING | TARGETS_POINT)) == 0) continue;
                aimed = {spell, kind, property->spellIndex, property->casterLevel};
                return true;
            }
            return false;
        }
        case PENDING_ARCANE:
        case PENDING_DIVINE: {
            const int32_t kind = sel_->pendingAction == PENDING_ARCANE ? CASTER_KIND_ARCANE : CASTER_KIND_DIVINE;
            aimed = {GetSpellRecord(kind, sel_->pendingActionArg), kind, sel_->pendingActionArg,
                     ClassCasterLevel(*sel_, kind)};
            break;
        }
        default:
            aimed = {GetSpellRecord(CASTER_KIND_POWER, sel_->pendingActionArg), CASTER_KIND_POWER,
                     sel_->pendingActionArg, sel_->GetCharacterLevel()};
            break;
    }
    return aimed.record != nullptr;
}

void CursorFrame::SpellTargeting() {
    CGame::sAimedSpell aimed;
    // The result needs no check here, because Run calls this method only after the same lookup has
    // succeeded, and nothing changes the pending action in between.
    AimedSpell(aimed);
    const sSpellRecord& spell = *aimed.record;
    // Decides whether breakable items are valid targets: they are for hostile spells and for the
    // three spells named by number.
    const bool itemSpell = spell.hostile != 0 || (aimed.casterKind == CASTER_KIND_DIVINE &&
                                                  (aimed.number == DIVINE_ITEM_SPELL_A ||
                                                   aimed.number == DIVINE_AREA_ITEM_SPELL)) ||
                           (aimed.casterKind == CASTER_KIND_ARCANE && aimed.number == ARCANE_ITEM_SPELL);
    Vector3 aim;
    bool aimed_ = false;
    // The area is centred on the thing under the mouse, or else on the ground there. If the ray
    // meets neither, no area is previewed.
    if (hov_ != nullptr) {
        aim = PositionOf(*hov_);
        aimed_ = true;
    } else {
        aimed_ = GroundUnderMouse(aim);
    }
    bool areaHit = false;
    if (aimed_) {
        for (int pass = 0; pass < 2; ++pass) {
            for (cRenderedThing* thing = things_.GetFirst(); thing != nullptr; thing = thing->next) {
                const bool wanted = pass == 0 ? IsCreatureType(thing->thingType)
                                              : thing->thingType == THING_TYPE_INTERACTIVE_ITEM;
                // Runs in each frame, changed or not, so that painted things follow the pulse. The
                // call can set keepTint_, which the later ResetPreview(true) respects, and
                // areaHit, which the ground case below reads.
                if (wanted) game_.PreviewSpellArea(aimed, *thing, keepTint_, aim, *sel_, keep_.pulseColour, areaHit);
            }
        }
    }
    // Height of the character's top above its own position, used as eye height for the sight
    // tests. A top at 172 with the position at z 100 gives 72.
    const float eye = sel_->GetTopHeight() - PositionOf(*sel_).z;
    if (hov_ != nullptr) {
        const bool actor = IsCreatureType(hov_->thingType);
        auto* item = dynamic_cast<cItem*>(hov_);
        if (actor) Highlight(*hov_);
        if ((spell.targetFlags & TARGETS_THING) == 0) {
            SetCursor(CURSOR_TARGET_INVALID);
            ResetPreview(true);
            return;
        }
        if (state_.networkGame != 0 && hov_->thingType == THING_TYPE_CREATURE) {
            SetCursor(CURSOR_TRADE);
            return;
        }
        if (InCombat() && item != nullptr && item->dialogueName[0] != '\0' &&
            item->dialogueTrigger == TRIGGER_ON_BREAK) {
            SetCursor(CURSOR_TARGET_INVALID);
            return;
        }
        const bool itemTarget = item != nullptr && item->breakable != 0 && itemSpell;
        if (!changed_) {
            if (CurrentCursor() == CURSOR_TARGET && (actor || itemTarget)) {
                Tint(*hov_);
            } else {
                ResetPreview(true);
            }
            return;
        }
        bool approach = false;
        // A touch spell can be cast after walking up to the target, so sight and range from the
        // present place are then not tested. In combat the walk must leave an action for the
        // spell. The range bits must equal RANGE_TOUCH exactly; a spell with further bits is
        // tested from where the caster stands.
        if (state_.moveAndAct != 0 && spell.rangeBits == RANGE_TOUCH) {
            if (state_.combatState == COMBAT_STATE_NONE) {
                approach = true;
            } else {
                CPath path;
                if (PlanOwnPath(PositionOf(*hov_), IdOf(hov_), path)) {
                    approach = GetCombatActionsUsed() + MovesFor(path.GetLength(), *sel_) < GetCombatActionBudget();
                }
            }
        }
        if (!approach) {
            if (world_.LineOfSight(IdOf(sel_), IdOf(hov_), 0, eye, 0) == 0 ||
                !IsPointInSpellRange(PositionOf(*sel_), IdOf(hov_), aimed.casterKind, aimed.number, aimed.level)) {
                SetCursor(CURSOR_TARGET_INVALID);
                ResetPreview(true);
                return;
            }
        }
        if (actor) {
            // A hostile spell marks enemies as full targets. A monster that is no enemy still gets
            // the neutral target cursor, while other creatures are refused. Spells that are not
            // hostile accept any actor.
            if (spell.hostile != 0) {
                if (game_.AreEnemies(IdOf(sel_), IdOf(hov_))) {
                    Tint(*hov_);
                    SetCursor(CURSOR_TARGET);
                } else {
                    SetCursor(hov_->thingType == THING_TYPE_MONSTER ? CURSOR_TARGET_NEUTRAL : CURSOR_TARGET_INVALID);
                    ResetPreview(true);
                }
            } else {
                Tint(*hov_);
                SetCursor(CURSOR_TARGET);
            }
            return;
        }
        if (itemTarget) {
            Tint(*hov_);
            keep_.tintedId = IdOf(hov_);
            SetCursor(CURSOR_TARGET);
        } else {
            SetCursor(CURSOR_TARGET_INVALID);
            ResetPreview(true);
        }
        return;
    }
    if ((spell.targetFlags & TARGETS_POINT) == 0) {
        SetCursor(CURSOR_TARGET_INVALID);
    } else {
        Vector3 ground;
        if (!GroundUnderMouse(ground) ||
            !IsDistanceInSpellRange(PositionOf(*sel_), ground, aimed.casterKind, aimed.number, aimed.level)) {
            SetCursor(areaHit ? CURSOR_TARGET : CURSOR_TARGET_INVALID);
        } else {
            const bool clear = world_.LineOfSightToPoint(IdOf(sel_), ground.x, ground.y, ground.z,
                                                         static_cast<int32_t>(POINT_SIGHT_UNUSED), 0, eye) != 0;
            SetCursor(clear ? CURSOR_TARGET : CURSOR_TARGET_INVALID);
        }
    }
    ResetPreview(true);
}

// Starts from the invalid cursor and improves it where skill and target fit: skills 10 and 11 work
// on creatures, 7 to 9 on items. Skill 7 ends with the target cursor wherever the mouse is, even
// over the floor.
void CursorFrame::SkillTargeting(int32_t skill) {
    SetCursor(CURSOR_TARGET_INVALID);
    if (hov_ != nullptr && IsCreatureType(hov_->thingType)) {
        Highlight(*hov_);
        if (skill == SKILL_ACTOR_A || skill == SKILL_ACTOR_B) {
            Tint(*hov_);
            keepTint_ = true;
            SetCursor(CURSOR_TARGET);
        }
    } else if (auto* item = dynamic_cast<cItem*>(hov_)) {
        // An obstruction that stands open offers the skills nothing to work on; skill 7 is exempt.
        if (item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && item->StandsOpen() && skill != SKILL_ANYWHERE) {
            SetCursor(CURSOR_NO_ACTION);
        } else if (item->figureTypeId == MODEL_NOT_A_TARGET) {
            hov_ = nullptr;
        } else if (skill == SKILL_ANYWHERE || skill == SKILL_ITEM_A || skill == SKILL_ITEM_B) {
            Tint(*hov_);
            keepTint_ = true;
            SetCursor(CURSOR_TARGET);
        }
    }
    if (skill == SKILL_ANYWHERE) SetCursor(CURSOR_TARGET);
    ResetPreview(true);
}

// Feat 7 accepts a party member other than the user, and feats 12 to 14 accept creatures outside
// the party. Anything else keeps the invalid cursor. A target tinted here survives the reset at
// the end, because Tint has set tinted_.
void CursorFrame::FeatTargeting(int32_t feat) {
    SetCursor(CURSOR_TARGET_INVALID);
    if (hov_ != nullptr && IsCreatureType(hov_->thingType)) {
        Highlight(*hov_);
        const bool member = game_.GetGameMaster() != nullptr &&
                            game_.GetGameMaster()->GetParty().IsMember(IdOf(hov_));
        if ((feat == FEAT_ON_MEMBER && member && hov_ != sel_) ||
            (feat >= FEAT_ON_OTHER_FIRST && feat <= FEAT_ON_OTHER_LAST && !member)) {
            Tint(*hov_);
            SetCursor(CURSOR_TARGET);
        }
    }
    ResetPreview(false);
}

void CursorFrame::WalkCursor() {
    // With nothing pending, the tints an earlier aim left go, also while the
    // pointer rests on the floor.
    ResetPreview(false);
    // In a combat state that is neither none nor full combat, the cursor stays as it is.
    if (state_.combatState != COMBAT_STATE_NONE && !InCombat()) return;
    if (!changed_) return;
    Vector3 goal;
    // Looked up by pickedId_ and not hov_, because Ordinary may have cleared the id to send the
    // walk to the ground behind an open obstruction.
    const cRenderedThing* picked = things_.FindById(static_cast<ThingId>(pickedId_));
    if (picked != nullptr) {
        goal = PositionOf(*picked);
    } else if (!GroundUnderMouse(goal)) {
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    Vector3 start;
    sel_->GetVisualPosition(start);
    if (!InCombat()) {
        CPath path;
        if (!game_.PlanMovePath(IdOf(sel_), start, goal, IdOf(picked), path)) {
            SetCursor(CURSOR_NO_ACTION);
        } else {
            SetCursor(state_.runMode != 0 ? CURSOR_RUN : CURSOR_WALK);
        }
        return;
    }
    CPath path;
    if (!PlanOwnPath(goal, IdOf(picked), path)) {
        SetCursor(CURSOR_NO_ACTION);
        return;
    }
    const float length = path.GetLength();
    const int32_t moves = MovesFor(length, *sel_);
    const int32_t used = GetCombatActionsUsed();
    const int32_t budget = GetCombatActionBudget();
    // Before any action is used, the cursor tells how far the walk goes. At rate 30 with a budget
    // of 2, a path of 170 costs 1 and leaves an action, 300 costs 2 and uses the turn up, and 500
    // is a run. Running ends at 30 * 24 = 720 units, or 540 in heavy armour, and is refused with a
    // budget of 1 or under the no-run effect.
    if (used == 0) {
        if (moves < budget) {
            SetCursor(CURSOR_ACTION);
        } else if (moves == budget) {
            SetCursor(CURSOR_WALK);
        } else {
            const float runFactor = sel_->IsWearingHeavyArmor() ? HEAVY_ARMOR_RUN_FACTOR : RUN_FACTOR;
            const bool tooFar = length > static_cast<float>(sel_->GetMovementRate()) * runFactor;
            SetCursor(tooFar || budget == 1 || sel_->HasGameEffect(EFFECT_NO_RUN) ? CURSOR_NO_ACTION : CURSOR_RUN);
        }
    } else if (used + moves < budget) {
        SetCursor(CURSOR_ACTION);
    } else if (used + moves == budget) {
        SetCursor(CURSOR_WALK);
    } else {
        SetCursor(CURSOR_NO_ACTION);
    }
}

// Checks what CursorFrame dereferences and runs one frame with a new object. The state that lasts
// from frame to frame, such as the last ids and the pulse, stays in cursorFeedback_.
void CGame::UpdateCursor(float dt) {
    CSystem* system = GetSystem();
    if (!world_ || system == nullptr || !system->interfaceManager || GetGameState() == nullptr) return;
    CursorFrame(*this, cursorFeedback_, *system->interfaceManager).Run(dt);
}

// A member of an active group gets the path the group would take with its leader; any other actor
// gets a path of its own. False means there is no world, no node list or no way to the goal.
bool CGame::PlanMovePath(int32_t actorId, const Vector3& start, const Vector3& goal, int32_t goalThingId,
                         CPath& path) {
    if (!world_) return false;
    CPathNodeList* nodes = world_->GetPathNodeList(0);
    if (nodes == nullptr) return false;
    cGroup& group = world_->GetGroup();
    if (group.IsActive() && group.IsMember(actorId)) {
        return group.FindLeaderPath(goal, start, false, path, goalThingId, *nodes);
    }
    path.ownerId = actorId;
    return FindPath(start, goal.x, goal.y, goal.z, *nodes, path, false, goalThingId);
}

// Paints one thing if the spell aimed at this point would catch it. The early returns leave the
// tint untouched; items take part only if they are breakable and the spell is hostile or the
// divine area spell named by number.
void CGame::PreviewSpellArea(const sAimedSpell& spell, cRenderedThing& thing, bool& keepTint, const Vector3& aim,
                             CBrelActor& caster, uint32_t colour, bool& areaHit) {
    if (spell.record == nullptr) return;
    if (thing.thingType == THING_TYPE_INTERACTIVE_ITEM) {
        const auto* item = dynamic_cast<const cItem*>(&thing);
        const sGameState* state = GetGameState();
        if (item == nullptr || item->breakable == 0) return;
        if (state != nullptr && state->combatState == COMBAT_STATE_COMBAT && item->dialogueName[0] != '\0' &&
            item->dialogueTrigger == TRIGGER_ON_BREAK) {
            return;
        }
        if (spell.record->hostile == 0 &&
            !(spell.casterKind == CASTER_KIND_DIVINE && spell.number == DIVINE_AREA_ITEM_SPELL)) {
            return;
        }
    } else if (!IsCreatureType(thing.thingType)) {
        return;
    }
    const sSpellEffect* effect = GetSpellEffect(spell.record->effectIndex);
    if (effect == nullptr) return;
    // Things outside are actively restored, so those the area has left lose their tint while the
    // aim moves.
    const auto paint = [&](bool inside) {
        if (inside) {
            ColorFromARGB(thing.tint, colour);
            thing.SetLightingMode(LIGHTING_FLAT);
        } else {
            thing.RestoreTint();
        }
    };
    if (effect->areaIndex != -1) {
        cursorFeedback_.previewActive = true;
        // Set even if this thing lies outside. The paint step has already settled its tint, and a
        // later ResetPreview(true) would otherwise wipe the tints of the things inside.
        keepTint = true;
        // For a spell with an area of its own the game master judges the hit, with the same centre
        // and caster level the cursor uses.
        const bool inside = gameMaster_ && gameMaster_->IsInSpellArea(aim, spell.record->effectIndex,
                                                                       static_cast<int32_t>(thing.id), 0,
                                                                       static_cast<int32_t>(caster.id), spell.level);
        paint(inside);
        if (inside) areaHit = true;
        return;
    }
    const sEffectType* type = GetEffectType(effect->gameEffectType);
    if (effect->gameEffectType == -1 || type == nullptr || type->category != EFFECT_CATEGORY_AREA) return;
    cursorFeedback_.previewActive = true;
    keepTint = true;
    // The later rules override the earlier ones. The radius starts at 120 or 360, effect type 63
    // replaces it with 120 per caster level, so level 5 gives 600, and a matching row of
    // AREA_RADII comes last. A thing exactly at the radius counts as inside.
    float radius = type->areaSpellEffect == -1 ? AREA_SMALL : AREA_DEFAULT;
    if (effect->gameEffectType == AREA_BY_LEVEL) radius = static_cast<float>(spell.level) * AREA_PER_LEVEL;
    for (const AreaRadius& row : AREA_RADII) {
        if (row.effectType == effect->gameEffectType) radius = row.radius;
    }
    Vector3 position;
    thing.GetPosition(position);
    paint(Distance3D(position, aim) <= radius);
}
