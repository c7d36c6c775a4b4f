// The player character's messages: interactions, key commands, the turn,
// gold, experience, fight commands for the class features and the special
// attacks, actions, and the messages of the level-up screen.
#include <algorithm>
#include <memory>

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/math/ColorValue.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "engine/figure/NmFigure.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "rules/cItem.h"
#include "rules/detail/RulesContext.h"
#include "rules/sSpellCast.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"

namespace ctx = rules_context;

namespace {

// A key command for the character (the key map's command number in p1).
constexpr int32_t CODE_KEY_COMMAND = 13;
// A colour for the character's figure (p1 0, the ARGB colour in p2).
constexpr int32_t CODE_SET_COLOUR = 72;
// Commands 0 to 11 open an action menu, and from 12 on the number minus 12 is a quick slot, so
// command 14 addresses slot 2.
constexpr int32_t FIRST_QUICK_SLOT_KEY = 12;

// Interactions: the push waits for a point, every other kind is walked to.
constexpr int32_t INTERACTION_PUSH = 8;
// Kept in pendingAction, while the equal ACTION_INTERACT goes into arrivalActionKind and p1 of an
// action message. PickPoint does not take this kind itself, so a picked point then goes on to
// CBrelActor::HandleMessage with the pending fields still set.
constexpr int32_t PENDING_INTERACTION = 7;
constexpr int32_t ACTION_INTERACT = 7;
constexpr float INTERACTION_ARRIVAL = 60.0f;
constexpr float EYE_HEIGHT = 60.0f;

// Fight sub-codes the character takes.
enum FightSubCode : int32_t {
    FIGHT_ATTACK = 0,
    FIGHT_ATTACK_SECOND = 1,
    // Starts an attack like the two codes above, but without StartAttackEffects, so no visual is
    // started and no new attackVariant is drawn.
    FIGHT_READY_LAST = 2,
    FIGHT_FEATURE_EFFECT = 4,
    FIGHT_SPECIAL_ATTACK = 7,
    FIGHT_TURN_UNDEAD = 8,
    FIGHT_RAGE = 9,
    FIGHT_FULL_TRADE = 10,
    FIGHT_HALF_TRADE = 11,
    FIGHT_CLASS6_ATTACK = 12,
    FIGHT_CLASS7_FIRST = 13,
    FIGHT_CLASS7_SECOND = 14,
    FIGHT_END_OF_COMBAT = 15,
    FIGHT_TAKE_DAMAGE = 17,
    FIGHT_FACE_AND_STRIKE = 19,
    FIGHT_IGNORED = 20,
};

// Action sub-codes the character takes.
constexpr int32_t ACTION_HIT_POINT_RESULT = 1;
constexpr int32_t ACTION_EQUIP = 2;
constexpr int32_t ACTION_CAST_ARCANE = 4;
constexpr int32_t ACTION_CAST_DIVINE = 5;
constexpr int32_t ACTION_DONE = 8;
// Hit-point results of a class feature that the character plays itself.
constexpr int32_t RESULT_LAY_ON_HANDS = 11;
constexpr int32_t RESULT_CLASS8_HEALING = 12;

// Class features counted in featureUsesSpent.
constexpr size_t FEATURE_RAGE = 1;
constexpr size_t FEATURE_TURN_UNDEAD = 4;
constexpr size_t FEATURE_CLASS6_ATTACK = 5;
constexpr size_t FEATURE_LAY_ON_HANDS = 6;
constexpr size_t FEATURE_CLASS7_FIRST = 7;
constexpr size_t FEATURE_CLASS8_HEALING = 8;
constexpr size_t FEATURE_ONCE_PER_WEEK = 9;

// Effects, visual effects and classes of the special attacks.
constexpr int32_t EFFECT_FEATURE = 80;
constexpr int32_t EFFECT_RAGE = 1;
constexpr int32_t EFFECT_FATIGUE = 2;
constexpr int32_t EFFECT_GREATER_RAGE = 77;
// From this level in CLASS_RAGER on, a rage uses the greater effect and a base of 3 instead of 2.
constexpr int32_t GREATER_RAGE_LEVEL = 15;
constexpr int32_t CLASS_RAGER = 1;
constexpr int32_t CLASS_UNARMED = 7;
constexpr int32_t TRADE_VISUAL = 2;
constexpr int32_t SPECIAL_ATTACK_VISUAL = 306;
// The first of three consecutive visuals; attackVariant 0 to 2 is added, giving 297, 298 or 299.
constexpr int32_t UNARMED_STRIKE_VISUAL = 297;
constexpr int32_t HEALING_VISUAL = 12;
constexpr uint16_t SLOT_SECOND_HAND = 0x20;
constexpr uint16_t SLOT_HAND = 0x40;
constexpr float ATTACK_SPEED = 0.1f;
constexpr uint32_t FEAT_EXTRA_TURNING = 0x20000;
constexpr int32_t CHARISMA = 5;
constexpr int32_t CONSTITUTION = 2;

// Texts shown to the player.
constexpr int32_t TEXT_CAST_ENDED = 299;
constexpr int32_t TEXT_OUT_OF_SIGHT = 298;
constexpr int32_t TEXT_UNREACHABLE = 983;
constexpr int32_t TEXT_NO_WALK = 830;
constexpr int32_t TEXT_EXTRA_TURNING = 384;
constexpr int32_t TEXT_RAGE = 328;
constexpr int32_t TEXT_FULL_TRADE = 327;
constexpr int32_t TEXT_HALF_TRADE = 324;

// The gold of a treasure message.
constexpr int32_t TREASURE_GOLD = -2;

constexpr int32_t SOUND_VOLUME = 100;
constexpr int32_t SOUND_PAN = 64;
// The character's own sounds play on the effects channel.
constexpr int32_t SOUND_CHANNEL = 1;
constexpr float SOUND_RANGE = 600.0f;

// One of three attack animations, from the rules generator.
uint8_t RandomAttackVariant() { return static_cast<uint8_t>(RollDice(3, 1) - 1); }

}  // namespace

// A case that returns has consumed the message, while one that breaks passes it on to CBrelActor.
// Changing a return to a break would therefore make the base class handle the message a second
// time.
void CPlayerCharacter::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_INTERACT: HandleInteraction(message); return;
        case GAMEMESSAGE_LBUTTON_UP: return;
        case GAMEMESSAGE_MENU_CHOICE:
            // A p1 of -1 carries no choice, yet the bubble is still hidden below, as it is for a
            // character outside the party.
            if (message.p1 != -1 && IsPartyMember()) OnMenuChoice(message.senderId, message.p1);
            HideInfoBubble();
            return;
        case CODE_KEY_COMMAND: HandleKeyCommand(message); return;
        case GAMEMESSAGE_ACTOR_STATUS:
            // Status 1 drops the three flags that fight commands set for StartAttackEffects. Until
            // then they stay set, so several attacks in a row can show the same effects. Both
            // branches go on to the base class.
            if (message.p1 == 1) {
                tradeEffectActive = 0;
                unarmedStrikeActive = 0;
                specialAttackActive = 0;
            } else {
                HideInfoBubble();
            }
            break;
        case GAMEMESSAGE_MOVE_TO:
            // Without player control the point is not a pick for the pending action, and the base
            // class gets the message instead.
            if (playerControlled == 0) break;
            PickPoint(message);
            return;
        case GAMEMESSAGE_TARGET:
            if (playerControlled == 0) break;
            PickThing(message);
            return;
        case GAMEMESSAGE_PARTY_CHANGED: FollowHandToComputer(message); return;
        case GAMEMESSAGE_EQUIPMENT_SWAP:
            // The machine that plays the character swapped it already.
            if (!IsLocallyControlled()) SwapEquipment(message.p1, static_cast<uint16_t>(message.p2), false, false);
            return;
        // This replaces the total, whereas GAMEMESSAGE_TREASURE adds to it: with 200 gold, a p1 of
        // 50 here leaves 50, but a treasure of 50 leaves 250.
        case GAMEMESSAGE_GM_NOTIFY: gold = static_cast<uint32_t>(message.p1); return;
        case GAMEMESSAGE_REST: Rest(message.p1, message.p2 != 0); return;
        case GAMEMESSAGE_FIGHT_COMMAND: HandleCharacterFightCommand(message); return;
        case GAMEMESSAGE_ACTION: HandleCharacterAction(message); return;
        case GAMEMESSAGE_TREASURE:
            // Other kinds of treasure are consumed without effect. The unsigned addition also
            // takes a negative p2: 200 gold and -50 leave 150.
            if (message.p1 == TREASURE_GOLD) gold += static_cast<uint32_t>(message.p2);
            return;
        case GAMEMESSAGE_AWARD_EXPERIENCE:
            // The machine that plays the character takes the award and
            // offers its level-up; a joiner reports the result to the host.
            if (localControl != 0) AddExperience(message.p1);
            return;
        case GAMEMESSAGE_LEVEL_UP_CLASS:
        case GAMEMESSAGE_LEVEL_UP_CHOICES: HandleLevelMessage(message); return;
        case CODE_SET_COLOUR:
            if (message.p1 == 0) ColorFromARGB(tint, static_cast<uint32_t>(message.p2));
            return;
        default: break;
    }
    CBrelActor::HandleMessage(message);
}

// Sends a copy marked for the network, so the caller's message stays unchanged. A machine that
// does not control the character sends nothing, which lets callers run the same code on each
// machine without testing for that themselves.
void CPlayerCharacter::PostToGameMaster(const ctx::Message& message) const {
    if (!IsLocallyControlled()) return;
    ctx::Message sent = message;
    sent.network = true;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, sent);
}

void CPlayerCharacter::ShowPlayerText(int32_t text) const {
    if (IsLocallyControlled()) ShowText(text, true);
}

// Unlike ShowPlayerText, this does not ask who controls the character; it needs the thing
// relations and is silent without them.
void CPlayerCharacter::ShowFloating(int32_t text) const {
    if (cThingRelations* game = GetThingRelations()) game->ShowFloatingText(text, -1);
}

// Returns true when at least one cast was still running, which callers use to decide whether to
// tell the player. Empty entries and finished casts are skipped, and ended casts stay in
// spellCasts, so a second call finds nothing new once IsOver reports them done.
bool CPlayerCharacter::EndSpellCasts() {
    bool ended = false;
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast || cast->IsOver()) continue;
        cast->End();
        ended = true;
    }
    return ended;
}

// Sets the arrival fields to -1, meaning nothing to do on arrival. It leaves targetId alone,
// because an action that was already sent may still concern that target; ActOnArrival resets it
// separately.
void CPlayerCharacter::ClearArrival() {
    arrivalActionKind = -1;
    arrivalActionArg = -1;
    watchedArrivalKind = -1;
}

// Asks the game master for the interaction recorded by HandleInteraction instead of performing it
// here. It needs targetId and arrivalActionArg to be set, and it drops both whether or not the
// target can be seen.
void CPlayerCharacter::ActOnArrival() {
    CWorld* home = world;
    if (home != nullptr && home->LineOfSight(static_cast<int32_t>(id), targetId, 0, EYE_HEIGHT, 0) != 0) {
        ctx::Message act;
        act.code = GAMEMESSAGE_ACTION;
        act.p1 = ACTION_INTERACT;
        act.p2 = arrivalActionArg;
        act.p3 = targetId;
        PostToGameMaster(act);
    } else {
        ShowPlayerText(TEXT_OUT_OF_SIGHT);
    }
    // This must come after the message is filled, since arrivalActionArg and targetId are read for
    // p2 and p3.
    ClearArrival();
    targetId = -1;
}

// The sender is the thing to interact with and p1 is the kind of interaction. The target is
// recorded first, and then the character either acts at once, walks up, or gives up with a text.
void CPlayerCharacter::HandleInteraction(const sGameMessage& message) {
    if (EndSpellCasts()) ShowPlayerText(TEXT_CAST_ENDED);
    // A push keeps the thing in pendingActionArg and returns before the arrival fields or targetId
    // are touched, so a walk already under way keeps its goal.
    if (message.p1 == INTERACTION_PUSH) {
        pendingAction = PENDING_INTERACTION;
        pendingActionArg = message.senderId;
        return;
    }
    arrivalActionKind = ACTION_INTERACT;
    arrivalActionArg = message.p1;
    targetId = message.senderId;
    const sGameState* state = GetGameState();
    // During combat no walk starts here, but the arrival fields and targetId keep the request.
    if (state != nullptr && state->combatState != COMBAT_STATE_NONE) return;
    const auto self = static_cast<int32_t>(id);
    CWorld* home = world;
    cActorList* things = GetThings();
    cRenderedThing* thing = things != nullptr ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    if (home == nullptr || thing == nullptr) {
        ClearArrival();
        return;
    }
    // The test for nearness to the group applies outside network games; in a network game the walk
    // below decides alone whether the target can be reached.
    if (!IsNetworkGame() && !home->GetGroup().IsNearThing(self, targetId)) {
        ShowFloating(TEXT_UNREACHABLE);
        ClearArrival();
        return;
    }
    Vector3 position;
    GetPosition(position);
    // An item can be used on the spot when it is within reach. Another kind of thing gives a null
    // pointer here and goes on to the walk, however close it is.
    auto* item = dynamic_cast<cItem*>(thing);
    if (item != nullptr && item->IsWithinReach(position)) {
        ActOnArrival();
        return;
    }
    // The radius is set before the walk is requested, so that the walk does not start with one
    // left over from an earlier target such as a touch spell.
    arrivalRadius = INTERACTION_ARRIVAL;
    if (!home->WalkThingTo(self, targetId, 0)) {
        ShowFloating(TEXT_NO_WALK);
        ClearArrival();
    }
}

void CPlayerCharacter::HandleKeyCommand(const sGameMessage& message) {
    if (message.p1 >= 0 && message.p1 < FIRST_QUICK_SLOT_KEY) {
        OpenActionMenu(message.p1);
        return;
    }
    // Negative commands passed the menu test above and end up below zero here, for example -1
    // becomes -13, so the range check drops them together with numbers past the last slot.
    const int32_t slot = message.p1 - FIRST_QUICK_SLOT_KEY;
    if (slot < 0 || slot >= QUICK_SLOTS) return;
    // A nonzero p2 stores the last command in the slot, and zero replays what the slot holds.
    if (message.p2 != 0) {
        StoreQuickSlot(slot);
    } else {
        UseQuickSlot(slot);
    }
}

// Plays a sound from the character's current position. It does nothing without a sound package,
// and an index of -1 from AddSound means there is nothing to play.
void CPlayerCharacter::PlayCharacterSound(const char* name) {
    if (soundPackage == nullptr) return;
    Vector3 at;
    GetPosition(at);
    const int32_t slot =
        soundPackage->AddSound(name, SOUND_KIND_2D, SOUND_CHANNEL, 0, 0, SOUND_VOLUME, SOUND_PAN, at.x, at.y, at.z,
                               SOUND_RANGE, 0);
    if (slot != -1) soundPackage->Play(slot);
}

// Turns towards the thing's current position; if the id is not found, the character keeps its
// facing.
void CPlayerCharacter::FaceThing(int32_t thingId) {
    cActorList* things = GetThings();
    const cRenderedThing* thing = things != nullptr ? things->FindById(static_cast<ThingId>(thingId)) : nullptr;
    if (thing == nullptr) return;
    Vector3 to;
    thing->GetPosition(to);
    FaceTowards(to);
}

// Starts the visuals for flags that earlier fight commands left set, and picks the attack
// animation of the unarmed class. It runs before BeginAttack so that the variant is settled when
// the attack starts.
void CPlayerCharacter::StartAttackEffects() {
    if (tradeEffectActive != 0) {
        if (CVisualEffect* effect = NewVisualEffect()) {
            // The effect starts at the character itself unless an equipped item in the hand slot
            // is found, in which case it starts at the first such item.
            Vector3 at;
            GetPosition(at);
            for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                // This compares the whole slot mask, so an item that also occupies another slot
                // does not match, unlike the bit test for armed hands further down.
                if (entry->equipped != 0 && entry->slotMask == SLOT_HAND && entry->item != nullptr) {
                    entry->item->GetPosition(at);
                    break;
                }
            }
            // The pointer is kept only if the effect really started, so tradeEffect is not
            // overwritten by a failed one.
            if (effect->Start(TRADE_VISUAL, at, this)) tradeEffect = effect;
        }
    }
    if (specialAttackActive != 0) specialAttackEffect = AttachVisualEffect(SPECIAL_ATTACK_VISUAL);
    // An equipped item in either hand forces variant 0, and empty hands draw 0, 1 or 2. Characters
    // without this class keep the attackVariant they had.
    if (HasClass(CLASS_UNARMED)) {
        bool armed = false;
        for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->equipped != 0 && (entry->slotMask & (SLOT_SECOND_HAND | SLOT_HAND)) != 0) armed = true;
        }
        attackVariant = armed ? 0 : RandomAttackVariant();
    }
    // This has to follow the choice of attackVariant, because the variant selects the visual:
    // variant 2 gives 299.
    if (unarmedStrikeActive != 0) unarmedStrikeEffect = AttachVisualEffect(UNARMED_STRIKE_VISUAL + attackVariant);
}

// Handles the commands that carry class features and leaves the rest to the base class. The
// feature cases mostly set a flag and count the use; the visuals follow when the next attack
// command arrives.
void CPlayerCharacter::HandleCharacterFightCommand(const sGameMessage& message) {
    const auto self = static_cast<int32_t>(id);
    switch (message.p1) {
        case FIGHT_ATTACK:
        case FIGHT_ATTACK_SECOND:
            StartAttackEffects();
            CBrelActor::HandleMessage(message);
            BeginAttack(message.p1, message.p2, -1, ATTACK_SPEED);
            return;
        case FIGHT_READY_LAST:
            CBrelActor::HandleMessage(message);
            BeginAttack(message.p1, message.p2, -1, ATTACK_SPEED);
            return;
        case FIGHT_FEATURE_EFFECT:
            AddGameEffect(-1, EFFECT_FEATURE, 0, self, -1, 0, GetCharacterLevel(), 0, 0, 0);
            return;
        case FIGHT_SPECIAL_ATTACK: BeginAttack(message.p1, message.p2, -1, ATTACK_SPEED); return;
        case FIGHT_TURN_UNDEAD:
            // The turning ends the pending action, so that the next pick on the map is not taken
            // as a target for it.
            pendingAction = -1;
            pendingActionArg = -1;
            ++featureUsesSpent[FEATURE_TURN_UNDEAD];
            SetState(STATE_CAST_TWO_HANDED, true);
            PlayCharacterSound("cast19.wav");
            // The use was counted above, so the comparison includes the present one. With a
            // Charisma modifier of 2 the limit is 5, and the sixth use is the first to show the
            // text.
            if (HasFeat(FEAT_EXTRA_TURNING) &&
                featureUsesSpent[FEATURE_TURN_UNDEAD] > GetAbilityModifier(CHARISMA) + 3) {
                ShowPlayerText(TEXT_EXTRA_TURNING);
            }
            return;
        case FIGHT_RAGE:
            // A p2 of zero starts the rage and counts a use; another value adds the fatigue
            // instead, without counting.
            if (message.p2 == 0) {
                ++featureUsesSpent[FEATURE_RAGE];
                const bool greater = GetClassLevel(CLASS_RAGER) >= GREATER_RAGE_LEVEL;
                // A Constitution modifier of 2 gives 4, or 5 for the greater rage. The result is
                // held at -2 or above: a modifier of -5 would give -3 and is raised to -2.
                const int32_t rounds =
                    std::max(GetAbilityModifier(CONSTITUTION) + (greater ? 3 : 2), static_cast<int32_t>(-2));
                AddGameEffect(-1, greater ? EFFECT_GREATER_RAGE : EFFECT_RAGE, rounds, self, -1, 0,
                              GetCharacterLevel(), 0, 0, 0);
                ShowPlayerText(TEXT_RAGE);
            } else {
                AddGameEffect(-1, EFFECT_FATIGUE, 0, self, -1, 0, GetCharacterLevel(), 0, 0, 0);
            }
            return;
        case FIGHT_FULL_TRADE:
        case FIGHT_HALF_TRADE:
            // Both trades share this flag and differ here just in the text. The visual starts with
            // the next attack, in StartAttackEffects.
            tradeEffectActive = 1;
            ShowPlayerText(message.p1 == FIGHT_FULL_TRADE ? TEXT_FULL_TRADE : TEXT_HALF_TRADE);
            return;
        case FIGHT_CLASS6_ATTACK:
            // The use is spent when the attack is announced, not when it hits.
            specialAttackActive = 1;
            ++featureUsesSpent[FEATURE_CLASS6_ATTACK];
            return;
        case FIGHT_CLASS7_FIRST:
            unarmedStrikeActive = 1;
            ++featureUsesSpent[FEATURE_CLASS7_FIRST];
            return;
        // Counts the use without setting a flag, so no visual follows from it.
        case FIGHT_CLASS7_SECOND: ++featureUsesSpent[FEATURE_ONCE_PER_WEEK]; return;
        case FIGHT_END_OF_COMBAT:
            // The arrival action is dropped because HandleInteraction may have recorded one during
            // combat without starting a walk. The base class still gets the message.
            leaveCombatOffered = 0;
            ClearArrival();
            break;
        case FIGHT_TAKE_DAMAGE:
            // A nonzero p7 leaves the damage to the base class; handling it here as well would
            // apply it twice.
            if (message.p7 != 0) break;
            if (message.p5 != 0) AttachVisualEffect(message.p6);
            TakeDamage(message.p2, message.p3, message.p4, static_cast<uint8_t>(message.p8));
            return;
        case FIGHT_FACE_AND_STRIKE:
            FaceThing(message.p2);
            // The variant is drawn whatever the class and whatever the hands hold, unlike in
            // StartAttackEffects.
            attackVariant = RandomAttackVariant();
            SetState(STATE_ATTACK, true);
            return;
        case FIGHT_IGNORED: return;
        default: break;
    }
    CBrelActor::HandleMessage(message);
}

void CPlayerCharacter::HandleCharacterAction(const sGameMessage& message) {
    const int32_t sub = message.p1;
    // EndSpellCasts stands last in the condition because it acts as well as tests: for the two
    // cast actions and the done action it must not run, or they would break off the very cast they
    // belong to.
    if (sub != ACTION_CAST_ARCANE && sub != ACTION_CAST_DIVINE && sub != ACTION_DONE && EndSpellCasts()) {
        ShowPlayerText(TEXT_CAST_ENDED);
    }
    switch (sub) {
        case ACTION_HIT_POINT_RESULT:
            // The animation and the count belong to the character named in p6. Others who receive
            // the result skip both and go straight to the base class.
            if (message.p6 == static_cast<int32_t>(id) && message.p2 == RESULT_LAY_ON_HANDS) {
                SetState(STATE_CAST_ONE_HANDED, true);
                PlayCharacterSound("spell11.wav");
                FaceThing(message.p4);
                // Adds the amount in p5 instead of a single use, so a result with p5 6 raises a
                // count of 4 to 10.
                featureUsesSpent[FEATURE_LAY_ON_HANDS] =
                    static_cast<uint8_t>(featureUsesSpent[FEATURE_LAY_ON_HANDS] + message.p5);
            } else if (message.p6 == static_cast<int32_t>(id) && message.p2 == RESULT_CLASS8_HEALING) {
                SetState(STATE_CAST_TWO_HANDED, true);
                PlayCharacterSound("spell11.wav");
                featureUsesSpent[FEATURE_CLASS8_HEALING] =
                    static_cast<uint8_t>(featureUsesSpent[FEATURE_CLASS8_HEALING] + message.p5);
                AttachVisualEffect(HEALING_VISUAL);
            }
            // The result still goes to the base class; what happens above is added to its handling
            // and does not replace it.
            break;
        case ACTION_EQUIP: SwapEquipment(message.p2, static_cast<uint16_t>(message.p3), false, false); return;
        case ACTION_DONE: ClearArrival(); break;
        default: break;
    }
    CBrelActor::HandleMessage(message);
}

// The same two codes travel both ways: from the level-up screen they are forwarded as a request,
// and from the game master they are applied. The character therefore does not change until the
// master answers.
void CPlayerCharacter::HandleLevelMessage(const sGameMessage& message) {
    const bool fromScreen = message.senderType == ADDRESS_LEVEL_UP;
    const bool fromMaster = message.senderType == ADDRESS_GAME_MASTER && message.senderId == 0;
    if (fromScreen) {
        // The choices of the machine that plays the character go to the
        // game master, wherever it runs.
        if (localControl == 0) return;
        // Only the fields that belong to the code are copied: p1 and p2 for the class, and p1 to
        // p6 for the choices.
        ctx::Message forward;
        forward.network = true;
        forward.code = message.code;
        forward.p1 = message.p1;
        forward.p2 = message.p2;
        if (message.code == GAMEMESSAGE_LEVEL_UP_CHOICES) {
            forward.p3 = message.p3;
            forward.p4 = message.p4;
            forward.p5 = message.p5;
            forward.p6 = message.p6;
        }
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, forward);
        return;
    }
    // A level message from another sender is dropped, so nothing but the game master's answer can
    // change the character here.
    if (!fromMaster) return;
    if (message.code == GAMEMESSAGE_LEVEL_UP_CLASS) {
        ApplyLevel(message.p1, message.p2, message.p3);
        return;
    }
    // Up to six spells, ended by the first -1: with 12, 30, -1, 40 the last one is not looked at.
    // An unknown spell is skipped without ending the list.
    for (const int32_t spell : {message.p1, message.p2, message.p3, message.p4, message.p5, message.p6}) {
        if (spell == -1) break;
        if (GetSpellRecord(CASTER_KIND_ARCANE, spell) == nullptr) {
            DebugLog("WARNING: CPlayerCharacter::HandleMessage : spell %d does not exist, not learnt.\n", spell);
            continue;
        }
        AddUniqueId(spell);
    }
}
