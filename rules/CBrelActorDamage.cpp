// Damage, healing, ability changes and the game effects placed on a rules
// actor: the tabletop rules of dying and death.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/sEffectType.h"
#include "rules/sSpellCast.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"

namespace ctx = rules_context;

namespace {

// Damage kinds: ordinary with its number shown, ordinary unseen; any other
// kind is non-lethal.
constexpr int32_t DAMAGE_SHOWN = 0;
// The slots of the items held in the hands, drawn with the figure.
constexpr uint16_t HAND_SLOTS = 0x60;
constexpr int32_t DAMAGE_UNSEEN = 2;

// Effect types the damage rules name.
constexpr int32_t TYPE_DYING = 0;
constexpr int32_t TYPE_HELPLESS = 3;
constexpr int32_t TYPE_DEAD = 4;
constexpr int32_t TYPE_STUCK = 22;
constexpr int32_t TYPE_SUSPENDS_PERIODIC = 28;
constexpr int32_t TYPE_POISONED = 29;
constexpr int32_t TYPE_KNOCKED_DOWN = 40;
constexpr int32_t TYPE_SHIELDED = 41;
constexpr int32_t TYPE_DRAINED = 50;
constexpr int32_t TYPE_FAVOUR = 12;
constexpr int32_t TYPE_DISFAVOUR = 13;

// Spell-effect kinds (the row's category) the actor acts on.
constexpr uint8_t KIND_DAMAGE = 7;
constexpr uint8_t KIND_SET_TO = 8;
constexpr uint8_t KIND_HEAL = 9;
constexpr uint8_t KIND_RESTORE_FULLY = 10;
constexpr uint8_t KIND_DISINTEGRATE = 22;
constexpr uint8_t KIND_RAISE = 31;
// The ability kinds run in ability order, so the kind minus 32 is the ability's index: kind 34
// gives 2, Constitution, and kind 37 gives 5, the last.
constexpr uint8_t KIND_ABILITY_FIRST = 32;
constexpr uint8_t KIND_ABILITY_LAST = 37;
constexpr uint8_t KIND_RESTORATION = 39;
constexpr uint8_t KIND_DISPEL = 41;

// Spell effects with cases of their own.
constexpr int32_t EFFECT_MINOR_WOUND = 3;
constexpr int32_t EFFECT_DISPEL_ALL = 20;
constexpr int32_t EFFECT_SLOW_DEATH = 21;
constexpr int32_t EFFECT_UNDEAD_HEAL_FIRST = 26;
constexpr int32_t EFFECT_UNDEAD_HEAL_LAST = 29;
constexpr int32_t EFFECT_SUSPEND_PERIODIC = 42;
constexpr int32_t EFFECT_SELF_ONLY = 45;
constexpr int32_t EFFECT_DISINTEGRATE = 46;
constexpr int32_t EFFECT_RAISE = 57;
constexpr int32_t EFFECT_RESURRECT = 58;
constexpr int32_t EFFECT_DRAIN = 79;
constexpr int32_t EFFECT_SAVE_NEGATES = 105;
constexpr int32_t EFFECT_LINGERING = 107;
constexpr uint8_t NO_KIND = 255;

// Duration flags of a spell effect.
constexpr uint8_t DURATION_BY_LEVEL = 0x04;
// The divided and capped flags count only when DURATION_BY_LEVEL is set too; StartSpellGameEffect
// applies the cap before the divisor.
constexpr uint8_t DURATION_LEVEL_DIVIDED = 0x10;
constexpr uint8_t DURATION_LEVEL_CAPPED = 0x20;

// The saving throw that evasion-trained classes always make.
constexpr uint8_t SAVE_KIND_EVASION = 2;
constexpr uint8_t SAVE_NEGATES = 1;
constexpr int32_t CLASS_ROGUE = 5;
constexpr int32_t CLASS_MONK = 7;
// These levels must be exceeded, not just reached: evasion begins at rogue level 10 and monk level
// 9.
constexpr int32_t ROGUE_EVASION_LEVEL = 9;
constexpr int32_t MONK_EVASION_LEVEL = 8;

// Creature-type bits: undead are healed by harm and harmed by healing;
// trapped kinds die when held inside another thing.
constexpr int TYPE_BIT_UNDEAD = 26;
constexpr int TYPE_BIT_TRAPPED_18 = 18;
constexpr int TYPE_BIT_TRAPPED_20 = 20;
// The figure of an immaterial creature, and the figures that leave no
// corpse effect.
constexpr int32_t FIGURE_UNTOUCHABLE = 33;
constexpr int32_t FIGURE_NOT_HEALED = 1;
constexpr int32_t FIGURE_NO_CORPSE_3 = 3;
constexpr int32_t FIGURE_NO_CORPSE_4 = 4;
constexpr int32_t FIGURE_NO_CORPSE_5 = 5;
constexpr uint32_t VARIANT_NO_CORPSE = 2;
constexpr int32_t CORPSE_EFFECT = 301;
constexpr int32_t HEALING_EFFECT = 12;
// The monster whose death passes its remaining damage to its brood.
constexpr uint32_t MONSTER_BROOD_MOTHER = 152;
constexpr uint32_t MONSTER_BROOD = 154;

// Abilities.
constexpr int32_t ABILITY_STRENGTH = 0;
constexpr int32_t ABILITY_CONSTITUTION = 2;
constexpr int32_t ABILITY_INTELLIGENCE = 3;
constexpr int32_t ABILITY_COUNT = 6;
// String numbers of the abilities' short names.
constexpr int32_t ABILITY_SHORT_NAME_FIRST = 219;

// Texts: no damage, a broken cast, stabilised, dispel failures.
constexpr int32_t TEXT_NO_DAMAGE = 756;
constexpr int32_t TEXT_CAST_BROKEN = 299;
constexpr int32_t TEXT_STABILISED = 815;
constexpr int32_t TEXT_DISPEL_FAILED = 871;

// Sub-codes: the game object's fight commands and the actor's actions.
constexpr int32_t FIGHT_PARTY_LOST = 2;
constexpr uint32_t PARTY_LOST_DELAY_MS = 1000;
constexpr int32_t ACTION_END_EFFECTS = 9;
// Hit-point results of actions.
constexpr int32_t RESULT_FIRST_AID = 10;
constexpr int32_t RESULT_HEALING = 11;
constexpr int32_t RESULT_HIT_POINTS = 12;
constexpr int32_t TARGET_KIND_CHARACTER = 2;
constexpr int32_t TARGET_KIND_THING = 4;

// A hit-point total. ApplyDyingRound compares it for equality.
constexpr int32_t DEAD_AT = -10;
// Where a revived character follows its leader.
const Vector3 REJOIN_OFFSET(0.0f, 50.0f, 0.0f);

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// An amount as the byte an ability change or a game effect keeps: beyond a
// byte it saturates instead of wrapping round to the other sign.
int8_t AmountByte(int32_t amount) { return static_cast<int8_t>(Clamp(amount, INT8_MIN, INT8_MAX)); }

// The one is shifted as a 64-bit value, so bits above 31 of the type mask can be tested as well.
bool HasTypeBit(const CBrelActor& actor, int bit) { return (actor.GetTypeMask() & (uint64_t{1} << bit)) != 0; }

// Null for an actor that is not a CMonster, and possibly for a monster too, so callers check
// before they read the record.
const sMonsterRecord* RecordOf(const CBrelActor& actor) {
    const auto* monster = dynamic_cast<const CMonster*>(&actor);
    return monster != nullptr ? monster->GetRecord() : nullptr;
}

bool IsNonPlayerCreature(const CBrelActor& actor) {
    return actor.thingType == THING_TYPE_CREATURE || actor.thingType == THING_TYPE_MONSTER;
}

// The ability's short name, "?" when the string table has none.
std::string ShortName(int32_t ability) {
    char text[64] = {};
    if (GetString(ABILITY_SHORT_NAME_FIRST + ability, text, sizeof text) == 0) return "?";
    return text;
}

// The value is printed with its sign, so a gain of 2 reads "+2" after the ability's short name and
// a loss reads "-2".
void FloatAbilityChange(CBrelActor& actor, int32_t ability, int32_t value, int32_t red, int32_t green,
                        int32_t blue) {
    char text[96] = {};
    std::snprintf(text, sizeof text, "%s %+d", ShortName(ability).c_str(), value);
    actor.ShowFloatingText(text, red, green, blue, true);
}

void PostToActor(int32_t actorId, const ctx::Message& message) {
    ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, actorId, message);
}

}  // namespace

// The total counts temporary hit points, which are kept apart, so they are taken off before the
// rest is stored: a total of 15 with 5 temporary points stores 10.
void CBrelActor::SetTotalHitPoints(int32_t total) { SetHitPoints(total - tempHitPoints); }

// Called once the hit points have been changed, so the logged remainder is the one after the
// damage.
void CBrelActor::LogDamage(int32_t damage) const {
    DebugLog("player %s taking damage %d and remaining hitpoints %d\n", name.c_str(), damage, GetHitPoints());
}

// Ordinary entry for damage: temporary hit points soak it first. The result is false only when the
// damage was refused outright; no damage at all, or a hit on an actor already down, still returns
// true. ApplySpellEffect relies on this to decide whether a disintegration fades the figure.
bool CBrelActor::TakeDamage(int32_t kind, int32_t amount, int32_t attackerId, uint8_t saved) {
    return LoseHitPoints(kind, amount, attackerId, saved, true);
}

// Filters out damage that may not land, then splits by kind: non-lethal damage is only added up,
// the other kinds come off the hit points. Afterwards IsDown decides between a mere hit reaction
// and FallDown. With temporaryFirst false the temporary hit points are left alone, as the loss
// through Constitution needs.
bool CBrelActor::LoseHitPoints(int32_t kind, int32_t amount, int32_t attackerId, uint8_t saved,
                               bool temporaryFirst) {
    if (leaving_) return false;
    if (thingType == THING_TYPE_CREATURE && figureTypeId == FIGURE_UNTOUCHABLE) return false;
    const sGameState* state = GetGameState();
    // With cheat keys on, holding Control refuses damage for whichever actor is being hit, players
    // and monsters alike.
    if (state != nullptr && state->cheatKeys != 0 && GetInputManager().IsControlHeld()) return false;
    if (kind == DAMAGE_SHOWN && amount == 0) {
        ctx::FloatString(*this, TEXT_NO_DAMAGE, 0, 255, 0);
        LogDamage(0);
        return true;
    }
    // An actor already down loses nothing more. This also stops the fall from running twice when
    // FallDown places its effect and AddGameEffect deals lethal damage again.
    if (IsDown()) {
        LogDamage(0);
        return true;
    }
    // Damage that gets this far ends being knocked down, non-lethal damage included, as the kinds
    // are told apart only below.
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (gameEffects[slot] && gameEffects[slot]->type == TYPE_KNOCKED_DOWN) EndAndFreeEffect(slot, false);
    }
    // The number floats in red, or in orange when the saving throw was made. Unseen damage skips
    // the number but still costs hit points.
    if (kind == DAMAGE_SHOWN) {
        ctx::FloatNumber(*this, amount, 255, saved != 0 ? 128 : 0, 0);
        if (state != nullptr && state->combatLog != 0) DebugLog("*** DAMAGE TAKEN: %d***\n", amount);
    } else if (kind != DAMAGE_UNSEEN) {
        // Non-lethal damage gathers in its own counter and leaves the hit points as they are, so
        // it never leads to FallDown from here.
        states[STATE_HIT] = 1;
        subdualDamage += amount;
        LogDamage(amount);
        return true;
    }
    int32_t rest = amount;
    // Things of type THING_TYPE_CREATURE keep their hit points; for them only the reaction below
    // follows.
    if (thingType != THING_TYPE_CREATURE) {
        // With 8 temporary points, 5 damage leaves 3 of them and nothing reaches the real hit
        // points. With 5 temporary points, 8 damage uses them up and 3 goes through. When both are
        // equal, the second branch leaves 0 and 0.
        if (temporaryFirst && tempHitPoints > amount) {
            tempHitPoints -= amount;
            rest = 0;
        } else if (temporaryFirst) {
            rest = amount - tempHitPoints;
            tempHitPoints = 0;
        }
        SetHitPoints(hitPoints - rest);
    }
    UpdateHealthBand();
    if (!IsDown()) {
        cActorList* things = GetThings();
        const cRenderedThing* attacker =
            attackerId >= 0 && things != nullptr ? things->FindById(static_cast<ThingId>(attackerId)) : nullptr;
        // Only the first known attacker is remembered and faced; later ones do not turn the actor.
        // The id is kept even when no thing with that id is found. An id of -1 stands for no
        // attacker, which is what spell effects and ability loss pass.
        if (attackerId >= 0 && firstAttackerId == -1) {
            firstAttackerId = attackerId;
            if (attacker != nullptr) {
                Vector3 at;
                attacker->GetPosition(at);
                FaceTowards(at);
            }
        }
        SetState(STATE_HIT, true);
        LogDamage(rest);
        return true;
    }
    // What is handed on is the damage left after the temporary hit points, not the full amount.
    FallDown(kind, rest, attackerId, saved);
    LogDamage(rest);
    return true;
}

// Works only on an actor that already counts as down, the very case in which LoseHitPoints stops
// early. The amount comes straight off the hit points, with no soaking by temporary ones, and the
// whole fall is then run without an attacker.
void CBrelActor::FallFromDamage(int32_t kind, int32_t amount) {
    if (leaving_ || !IsDown()) return;
    SetHitPoints(hitPoints - amount);
    UpdateHealthBand();
    FallDown(kind, amount, -1, 0);
    LogDamage(amount);
}

// Carries out the fall once the hit points are already down: breaks off what the actor was doing,
// ends its effects, then marks a player character as dying and anything else as dead. The order
// matters, since EndOwnEffects would also end the dying or dead effect if that were placed first.
void CBrelActor::FallDown(int32_t kind, int32_t rest, int32_t attackerId, uint8_t saved) {
    const int32_t ownId = static_cast<int32_t>(id);
    StopMoving();
    // A fall breaks the first cast that has not yet reached its target.
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        // Casts that are over or already released are passed over; the break below means at most
        // one cast is broken per fall.
        if (!cast || cast->IsOver() || cast->state >= sSpellCast::STATE_RELEASED) continue;
        cast->End();
        if (cThingRelations* game = GetThingRelations()) game->ShowFloatingText(TEXT_CAST_BROKEN, ownId);
        break;
    }
    EndOwnEffects();
    // Only an actor with authority set reports the fall to the game master, and the report is
    // marked for the network.
    if (authority != 0) {
        ctx::Message status;
        status.code = GAMEMESSAGE_ACTOR_STATUS;
        status.network = true;
        ctx::Post(ADDRESS_THING, ownId, ADDRESS_GAME_MASTER, 0, status);
    }
    SetState(STATE_DEATH, true);
    pulseOn = 0;
    pulseScale = 1.0f;
    const sGameState* state = GetGameState();
    const int32_t combat = state != nullptr ? state->combatState : COMBAT_STATE_NONE;
    cActorList* things = GetThings();
    if (thingType == THING_TYPE_PLAYER_CHARACTER) {
        CGameMaster* master = ctx::GetGameMaster();
        // Outside combat the party is lost when no member has more than 0 hit points. This actor's
        // own loss is already booked, so it no longer counts as standing. In any other combat
        // state no such test is made here.
        if (combat == COMBAT_STATE_NONE && master != nullptr) {
            bool anyStanding = false;
            const CParty& party = master->GetParty();
            for (int32_t slot = 0; slot < party.GetMemberCount(); ++slot) {
                const auto* member = dynamic_cast<const CBrelActor*>(
                    things != nullptr ? things->FindById(static_cast<ThingId>(party.GetMember(slot))) : nullptr);
                if (member != nullptr && member->GetHitPoints() > 0) anyStanding = true;
            }
            if (!anyStanding) {
                ctx::Message lost;
                lost.code = GAMEMESSAGE_FIGHT_COMMAND;
                lost.p1 = FIGHT_PARTY_LOST;
                lost.p2 = 1;
                // The loss is announced one second later rather than at once.
                lost.delay = PARTY_LOST_DELAY_MS;
                lost.network = true;
                ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, lost);
            }
        }
        // A player character does not die at once: it gets the dying effect, and ApplyDyingRound
        // then counts its hit points.
        AddGameEffect(-1, TYPE_DYING, 0, -1, -1, 0, -1, 0, 0, 0);
        if (world != nullptr) {
            cGroup& group = world->GetGroup();
            // The fallen actor leaves the group before the leader is asked for, so the selection
            // goes to the leader of those who remain. During combat proper the selection is left
            // alone.
            group.RemoveMember(ownId);
            if ((combat == COMBAT_STATE_NONE || combat == COMBAT_STATE_CONVERSATION) && things != nullptr) {
                things->SelectById(group.GetLeaderId());
            }
        }
    } else {
        AddGameEffect(-1, TYPE_DEAD, 0, -1, -1, 0, -1, 0, 0, 0);
        const sMonsterRecord* record = RecordOf(*this);
        // The walk stops at the first thing that is not a monster, so it counts on the list
        // keeping monsters together. The brood has a different monster number, so a brood member
        // falling here does not start this walk again.
        if (record != nullptr && record->monsterId == MONSTER_BROOD_MOTHER && things != nullptr) {
            for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_MONSTER);
                 thing != nullptr && thing->thingType == THING_TYPE_MONSTER; thing = thing->next) {
                auto* brood = dynamic_cast<CMonster*>(thing);
                const sMonsterRecord* broodRecord = brood != nullptr ? brood->GetRecord() : nullptr;
                if (broodRecord != nullptr && broodRecord->monsterId == MONSTER_BROOD) {
                    brood->TakeDamage(kind, rest, attackerId, saved);
                }
            }
        }
    }
    // From here on it is only about the corpse effect, for monsters that are not undead. Figures 3
    // and 4 never get it, and figure 5 goes without only when its record has texture variant 2.
    if (thingType != THING_TYPE_MONSTER || HasTypeBit(*this, TYPE_BIT_UNDEAD)) return;
    if (figureTypeId == FIGURE_NO_CORPSE_4 || figureTypeId == FIGURE_NO_CORPSE_3) return;
    const sMonsterRecord* record = RecordOf(*this);
    if (figureTypeId == FIGURE_NO_CORPSE_5 && record != nullptr && record->textureVariant == VARIANT_NO_CORPSE) return;
    AttachVisualEffect(CORPSE_EFFECT);
}

// Places an effect in a free slot after settling conflicts with those already active, then checks
// whether the actor can still live with it. False means that nothing was placed: an unknown type,
// an actor leaving or down, a refusal by an active effect, or no free slot.
bool CBrelActor::AddGameEffect(int32_t sourceSpellEffect, int32_t type, int32_t duration, int32_t casterId,
                               int8_t paramKind, int8_t paramValue, int32_t casterLevel, int32_t x, int32_t y,
                               int32_t z) {
    const sEffectType* row = GetEffectType(type);
    if (row == nullptr) {
        DebugLog("WARNING: effect type %d is not an effect, dropped.\n", type);
        return false;
    }
    if (leaving_) return false;
    // A monster that is down accepts only the dead effect, and a player character only dead or
    // dying. FallDown depends on these exceptions, because the actor is already down when it
    // places them.
    if (IsDown() && thingType == THING_TYPE_MONSTER && type != TYPE_DEAD) return false;
    if (IsDown() && thingType == THING_TYPE_PLAYER_CHARACTER && type != TYPE_DEAD && type != TYPE_DYING) return false;
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        CGameEffect* active = gameEffects[slot].get();
        const sEffectType* activeRow = active != nullptr ? GetEffectType(active->type) : nullptr;
        if (activeRow == nullptr) continue;
        for (int k = 0; k < sEffectType::ENTRIES; ++k) {
            // If the new type names an active one as excluded, the new effect is refused and the
            // actor shows the name of the active one.
            if (row->excludedTypes[k] != -1 && row->excludedTypes[k] == active->type) {
                ctx::Message refusal;
                refusal.code = GAMEMESSAGE_SHOW_TEXT;
                refusal.p1 = activeRow->name;
                refusal.p3 = 255;
                PostToActor(static_cast<int32_t>(id), refusal);
                return false;
            }
            // The other way round, an active type that excludes the new one gives way to it. An
            // active type that lists the lesser ward also gives way to the greater one.
            const int32_t listed = activeRow->excludedTypes[k];
            if (listed != -1 && (listed == type || (listed == EFFECT_TYPE_LESSER_WARD &&
                                                    type == EFFECT_TYPE_GREATER_WARD))) {
                EndAndFreeEffect(slot, false);
                // The loop must stop here: the effect behind active may just have been freed, and
                // the next entry would read its type.
                break;
            }
        }
    }
    // Ended effects may still occupy their slots; clearing them first makes room for the new one.
    SweepEndedEffects();
    bool placed = false;
    for (std::unique_ptr<CGameEffect>& slot : gameEffects) {
        if (slot) continue;
        slot = std::make_unique<CGameEffect>();
        CGameEffect* effect = slot.get();
        // The parameters are filled in before Init, so they are already in place when the effect
        // starts.
        effect->paramKind = paramKind;
        effect->paramValue = paramValue;
        // The start may bring the actor down and end the effect at once; it
        // is not freed while it starts.
        ++effectWalks_;
        effect->Init(static_cast<int16_t>(sourceSpellEffect), static_cast<int16_t>(type), duration, this, casterId,
                     casterLevel,
                     Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
        --effectWalks_;
        // A periodic effect begins suspended when the actor already carries the effect that holds
        // such effects back, so the order in which the two arrive does not matter.
        if (row->category == EFFECT_CATEGORY_PERIODIC && HasGameEffect(TYPE_SUSPENDS_PERIODIC)) effect->suspended = 1;
        placed = true;
        break;
    }
    // The effect may have taken the last level, and an actor of level 0 dies by damage equal to
    // its hit points. The fall calls AddGameEffect again and comes back here, but TakeDamage then
    // returns early because the actor is down or the amount is 0.
    if (GetCharacterLevel() == 0) {
        // Creatures with either trapped bit die when they cannot act and overlap another thing.
        // Both lethal checks run even when no slot was free.
        TakeDamage(DAMAGE_SHOWN, GetHitPoints(), -1, 0);
    } else if ((IsDisabled() || HasGameEffect(TYPE_STUCK) || HasGameEffect(TYPE_HELPLESS)) &&
               (HasTypeBit(*this, TYPE_BIT_TRAPPED_18) || HasTypeBit(*this, TYPE_BIT_TRAPPED_20)) &&
               IsOverlappingAny()) {
        TakeDamage(DAMAGE_SHOWN, GetHitPoints(), -1, 0);
    }
    if (!placed) {
        DebugLog("WARNING: Could not apply new game effect.\n");
        return false;
    }
    return true;
}

// Ends the effect but frees it only when no walk is under way. During a walk the object stays in
// its slot, because a caller further up may still hold a pointer to it, and SweepEndedEffects
// clears it later.
void CBrelActor::EndAndFreeEffect(int slot, bool quiet) {
    std::unique_ptr<CGameEffect>& effect = gameEffects[static_cast<size_t>(slot)];
    if (!effect) return;
    effect->End(quiet);
    if (effectWalks_ == 0) effect.reset();
}

// An ended effect is recognised by its type of -1. While any walk is open nothing is freed, so a
// nested call is harmless and the slot waits for a later sweep.
void CBrelActor::SweepEndedEffects() {
    if (effectWalks_ != 0) return;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect && effect->type == -1) effect.reset();
    }
}

// Effects are ended but not freed, so the slots stay filled until the next sweep. With all false,
// only the first match ends. Negative types are turned away because ended effects carry -1 and
// would otherwise match.
void CBrelActor::EndEffectsByType(int32_t type, bool all) {
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect || effect->type != type || type < 0) continue;
        effect->End(false);
        if (!all) return;
    }
}

// Quietly ends what the actor carries, and also the side-changing effects it cast on others, so
// nobody stays turned by a caster who has fallen. The slots are not freed here.
void CBrelActor::EndOwnEffects() {
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect) effect->End(true);
    }
    cActorList* things = GetThings();
    if (things == nullptr) return;
    cRenderedThing* thing = nullptr;
    // The walk starts at the first player character, or failing that the first creature, or
    // failing that the first monster. It then runs on while the things are of a creature type, so
    // it needs the list to keep these kinds together in this order.
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER}) {
        if (thing == nullptr) thing = things->GetFirstOfType(type);
    }
    const int32_t ownId = static_cast<int32_t>(id);
    for (; thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
        auto* actor = dynamic_cast<CBrelActor*>(thing);
        if (actor == nullptr) continue;
        for (std::unique_ptr<CGameEffect>& effect : actor->gameEffects) {
            const sEffectType* row = effect ? GetEffectType(effect->type) : nullptr;
            if (row != nullptr && row->category == EFFECT_CATEGORY_CHANGED_SIDES && effect->casterId == ownId) {
                effect->End(true);
            }
        }
    }
}

// A positive delta is harm: it adds to the damage or drain held against the ability. The two are
// stored apart so that they can be lifted separately. Constitution then moves hit points by the
// change in its modifier, and a score of 0 in Constitution or Strength brings the actor down.
void CBrelActor::ChangeAbility(int32_t ability, int8_t delta, bool drain) {
    if (ability < 0 || ability >= ABILITY_COUNT) {
        DebugLog("WARNING: ability %d is not an ability, change dropped.\n", ability);
        return;
    }
    // Read before the store changes, since the hit points follow the difference between the two
    // modifiers, not the points of damage.
    const int32_t before = GetAbilityModifier(ability);
    int8_t& store = drain ? abilityDrain[static_cast<size_t>(ability)] : abilityDamage[static_cast<size_t>(ability)];
    // Saturated: repeated damage must never wrap round into a higher score.
    store = static_cast<int8_t>(Clamp(store + delta, INT8_MIN, INT8_MAX));
    const int32_t change = GetAbilityModifier(ability) - before;
    if (ability == ABILITY_CONSTITUTION) {
        if (GetAbilityScore(ability) == 0) {
            TakeDamage(DAMAGE_SHOWN, GetHitPoints(), -1, 0);
        } else if (change > 0) {
            // If the modifier falls from +2 to +1 at level 5, change is -1 and the loss below is
            // 5. A change that leaves the modifier alone gives a loss of 0.
            RegainConstitutionHitPoints(GetCharacterLevel() * change);
        } else {
            LoseConstitutionHitPoints(GetCharacterLevel() * -change);
        }
    } else if (ability == ABILITY_STRENGTH) {
        if (GetAbilityScore(ability) == 0) {
            // The hit points are saved before the lethal damage wipes them out, held within a
            // byte, so that RestoreAbilities can give them back. A value of 0 there means nothing
            // is stored.
            strengthHitPointStore = static_cast<uint8_t>(Clamp(GetHitPoints(), 0, 255));
            TakeDamage(DAMAGE_SHOWN, GetHitPoints(), -1, 0);
            // The fall has just placed the dying effect on a player character. This message asks
            // for that effect to end, so that an actor without strength lies helpless instead of
            // dying.
            ctx::Message lying;
            lying.code = GAMEMESSAGE_ACTION;
            lying.p1 = ACTION_END_EFFECTS;
            lying.p2 = TYPE_DYING;
            PostToActor(static_cast<int32_t>(id), lying);
        } else {
            SetState(STATE_HIT, true);
        }
    }
    // The sign is turned round: a delta of 2 costs the ability 2 points and is shown as -2.
    FloatAbilityChange(*this, ability, -delta, 255, 0, 255);
}

void CBrelActor::LoseConstitutionHitPoints(int32_t loss) {
    // The permanent maximum keeps one hit point per level.
    const int32_t level = GetCharacterLevel();
    // With a maximum of 12 at level 5, a loss of 10 is cut to 7 and the maximum ends at 5. If the
    // maximum is already below the level, the inner max makes the limit 0 rather than negative.
    loss = Clamp(loss, 0, std::max(maxHitPoints - level, 0));
    // Keeps account of what was taken, so that regaining or restoring Constitution knows how much
    // of the maximum to return.
    constitutionHitPointLoss = static_cast<uint8_t>(Clamp(constitutionHitPointLoss + loss, 0, UINT8_MAX));
    // The hit points fall with the maximum. Temporary hit points have nothing
    // to do with Constitution: they neither soak the loss nor join the
    // maximum.
    LoseHitPoints(DAMAGE_SHOWN, loss, -1, 0, false);
    SetMaxHitPoints(maxHitPoints - loss);
}

// Gives back no more than was recorded as lost: with 3 recorded, a gain of 5 returns 3. Only the
// maximum rises; the current hit points stay where they are.
void CBrelActor::RegainConstitutionHitPoints(int32_t gain) {
    const int32_t regained = Clamp(gain, 0, constitutionHitPointLoss);
    SetMaxHitPoints(maxHitPoints + regained);
    constitutionHitPointLoss = static_cast<uint8_t>(constitutionHitPointLoss - regained);
}

// Posts the request to end the dying effect and the text, and sets the lying state at once. Hit
// points are not touched; callers that heal set them afterwards.
void CBrelActor::Stabilise() {
    const int32_t ownId = static_cast<int32_t>(id);
    ctx::Message lying;
    lying.code = GAMEMESSAGE_ACTION;
    lying.p1 = ACTION_END_EFFECTS;
    lying.p2 = TYPE_DYING;
    PostToActor(ownId, lying);
    ctx::Message text;
    text.code = GAMEMESSAGE_SHOW_TEXT;
    text.p1 = TEXT_STABILISED;
    text.p3 = 255;
    PostToActor(ownId, text);
    SetState(STATE_LYING, true);
}

// Takes back what a fall or a fade did to the actor: membership in the group, visibility, opacity
// and pose. Hit points are left to the caller.
void CBrelActor::Revive() {
    if (thingType == THING_TYPE_PLAYER_CHARACTER && world != nullptr) {
        world->GetGroup().AddFollower(static_cast<int32_t>(id), REJOIN_OFFSET);
    }
    visible = 1;
    alpha = 1.0f;
    SetState(STATE_IDLE, true);
    ShowHeldItems();
}

void CBrelActor::ShowHeldItems() {
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr) continue;
        // Only items equipped in a hand slot are made visible, while the opacity below is restored
        // for everything carried, so an item drawn later is not left faded.
        if (entry->equipped != 0 && (entry->slotMask & HAND_SLOTS) != 0) entry->item->visible = 1;
        entry->item->alpha = 1.0f;
    }
}

// Applies one row of the spell-effect table in stages: saving throw, visual, the immediate action
// of its kind, then the lasting part. Leaving the switch by break still reaches
// ResolveEndingEffects, so an effect whose damage was warded off can still end others or start a
// game effect. Only a return ends it all.
void CBrelActor::ApplySpellEffect(int32_t effectIndex, uint8_t casterLevel, int32_t amount, int32_t casterId,
                                  int32_t durationBonus, int32_t x, int32_t y, int32_t z, bool saved,
                                  bool noRegroup) {
    const sSpellEffect* row = GetSpellEffect(effectIndex);
    if (row == nullptr) {
        DebugLog("WARNING: spell effect %d is not in the spell-effect table, dropped.\n", effectIndex);
        return;
    }
    const int32_t ownId = static_cast<int32_t>(id);
    if (row->saveKind == SAVE_KIND_EVASION && row->saveEffect == SAVE_NEGATES &&
        (GetClassLevel(CLASS_ROGUE) > ROGUE_EVASION_LEVEL || GetClassLevel(CLASS_MONK) > MONK_EVASION_LEVEL)) {
        saved = true;
    }
    const sGameState* state = GetGameState();
    // The character sheet shows the actor while play is held behind it.
    if (state != nullptr && state->gameMode == GAME_MODE_MODAL) {
        ctx::Message refresh;
        refresh.code = GAMEMESSAGE_INVENTORY;
        refresh.network = true;
        ctx::Post(ADDRESS_THING, ownId, ADDRESS_CHARACTER_SHEET, 0, refresh);
    }
    cActorList* things = GetThings();
    const cRenderedThing* caster = things != nullptr && casterId != -1
                                       ? things->FindById(static_cast<ThingId>(casterId))
                                       : nullptr;
    // The visual takes the first free slot and is turned by the direction from the actor to the
    // caster. With all slots taken it is simply not shown, and the spell works regardless.
    if (row->targetVisual != -1) {
        for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
            if (visualEffects[slot]) continue;
            visualEffects[slot] = std::make_unique<CVisualEffect>();
            CVisualEffect* shown = visualEffects[slot].get();
            shown->casterLevel = casterLevel;
            Vector3 position;
            GetPosition(position);
            if (!shown->Start(row->targetVisual, position, this)) {
                FreeVisualEffect(slot);
            } else if (caster != nullptr) {
                Vector3 casterPosition;
                caster->GetPosition(casterPosition);
                shown->Transform(casterPosition - position);
            }
            break;
        }
    }
    // On the caster, this effect skips the action of its kind and only starts its game effect. On
    // anyone else it is the reverse: the action runs, and StartSpellGameEffect places nothing.
    const uint8_t kind = effectIndex == EFFECT_SELF_ONLY && casterId == ownId ? NO_KIND : row->category;
    switch (kind) {
    case KIND_DAMAGE:
        if (effectIndex == EFFECT_MINOR_WOUND && HasGameEffect(TYPE_SHIELDED)) break;
        if (effectIndex == EFFECT_LINGERING) ongoingDamage += amount;
        // For undead monsters these effects heal instead, up to the maximum: 10 hit points plus 8
        // with a maximum of 15 gives 15.
        if (thingType == THING_TYPE_MONSTER && HasTypeBit(*this, TYPE_BIT_UNDEAD) &&
            effectIndex >= EFFECT_UNDEAD_HEAL_FIRST && effectIndex <= EFFECT_UNDEAD_HEAL_LAST) {
            int32_t healed = GetHitPoints() + amount;
            if (healed > GetMaxHitPoints(true)) healed = GetMaxHitPoints(true);
            SetTotalHitPoints(healed);
            UpdateHealthBand();
        } else {
            TakeDamage(DAMAGE_SHOWN, amount, -1, saved ? 1 : 0);
        }
        break;
    case KIND_SET_TO:
        // Brings the hit points down to the amount and never raises them: from 30 with an amount
        // of 10, the damage is 20.
        if (amount < GetHitPoints()) TakeDamage(DAMAGE_SHOWN, GetHitPoints() - amount, -1, saved ? 1 : 0);
        break;
    case KIND_HEAL:
        // Living non-player creatures gain the amount up to their maximum, though the floating
        // number shows the amount in full.
        if (IsNonPlayerCreature(*this) && !HasTypeBit(*this, TYPE_BIT_UNDEAD)) {
            int32_t healed = GetHitPoints() + amount;
            if (healed > GetMaxHitPoints(false)) healed = GetMaxHitPoints(false);
            SetTotalHitPoints(healed);
            UpdateHealthBand();
            ctx::FloatNumber(*this, amount, 0, 255, 0);
        } else if (IsNonPlayerCreature(*this)) {
            // Healing harms undead, except those with figure 1, which are left untouched.
            if (figureTypeId != FIGURE_NOT_HEALED) TakeDamage(DAMAGE_SHOWN, amount, -1, saved ? 1 : 0);
        } else if (thingType == THING_TYPE_PLAYER_CHARACTER && GetAbilityScore(ABILITY_STRENGTH) != 0 &&
                   GetAbilityScore(ABILITY_CONSTITUTION) != 0 && GetCharacterLevel() >= 1) {
            if (IsDown()) {
                if (amount <= 0) {
                    Stabilise();
                } else {
                    Revive();
                }
            }
            const int32_t former = GetHitPoints();
            // For a player character the amount is the new total, not an addition, which is why an
            // amount of 0 or less only stabilises above. Going from -4 with an amount of 3 revives
            // the character at 3 and floats 7, the difference.
            SetTotalHitPoints(amount);
            UpdateHealthBand();
            if (GetHitPoints() != former) ctx::FloatNumber(*this, GetHitPoints() - former, 0, 255, 0);
        }
        break;
    case KIND_RESTORE_FULLY: RestoreFully(); break;
    case KIND_DISINTEGRATE: {
        if (effectIndex == EFFECT_SAVE_NEGATES && saved) break;
        const bool taken = TakeDamage(DAMAGE_SHOWN, amount, -1, saved ? 1 : 0);
        // No fade when the damage was refused or the save was made.
        if (!taken || saved) break;
        if (effectIndex == EFFECT_DISINTEGRATE || effectIndex == EFFECT_SLOW_DEATH) {
            fadeActive = 1;
            fadeOpacity = 1.0f;
            fadeRate = effectIndex == EFFECT_DISINTEGRATE ? 1.0f : 0.75f;
            fadeTarget = 0.0f;
        }
        break;
    }
    case KIND_RAISE:
        // RaiseFromDead returns false when the actor is not to regroup, and then neither ending
        // effects nor a game effect follow.
        if (!RaiseFromDead(effectIndex, noRegroup)) return;
        break;
    case KIND_RESTORATION: RestoreAbilities(); break;
    default:
        if (kind >= KIND_ABILITY_FIRST && kind <= KIND_ABILITY_LAST) {
            // The amount is held within a signed byte, so 200 counts as 127 instead of turning
            // negative and raising the ability.
            ChangeAbility(kind - KIND_ABILITY_FIRST, AmountByte(amount), effectIndex == EFFECT_DRAIN);
        }
        break;
    }
    if (!ResolveEndingEffects(effectIndex, amount)) return;
    StartSpellGameEffect(effectIndex, casterLevel, amount, casterId, durationBonus, x, y, z);
}

// Lets the spell effect end active effects that list it, and finds out whether an active effect
// forbids the new one. False means that no game effect may start. The caller must already have
// checked that the index has a row, as it is read here without a test.
bool CBrelActor::ResolveEndingEffects(int32_t effectIndex, int32_t amount) {
    const sSpellEffect* row = GetSpellEffect(effectIndex);
    const sEffectType* started = GetEffectType(row->gameEffectType);
    int failures = 0;
    bool stop = false;
    // The open walk keeps ended effects in memory, since active is still read after End below.
    ++effectWalks_;
    for (int slot = 0; slot < EFFECT_SLOTS && !stop; ++slot) {
        CGameEffect* active = gameEffects[slot].get();
        const sEffectType* activeRow = active != nullptr ? GetEffectType(active->type) : nullptr;
        if (activeRow == nullptr) continue;
        for (int k = 0; k < sEffectType::ENTRIES; ++k) {
            if (activeRow->endingSpellEffects[k] != -1 && activeRow->endingSpellEffects[k] == effectIndex) {
                // An effect cast by someone else resists a dispel whose amount is below its caster
                // level plus 11: at level 5 it takes 16 to end it. The actor's own effects do not
                // resist, and ending effects of other kinds need no such check.
                const bool resisted = row->category == KIND_DISPEL && active->casterId != static_cast<int32_t>(id) &&
                                      amount < active->casterLevel + 11;
                if (resisted) {
                    ++failures;
                } else {
                    active->End(false);
                }
                break;
            }
            // The type to be started may name spell effects that block it. The test for -1 matters
            // because effects placed by the rules themselves have -1 as their source and would
            // otherwise match an unused entry.
            if (started != nullptr && started->endingSpellEffects[k] != -1 &&
                started->endingSpellEffects[k] == active->sourceSpellEffect) {
                if (effectIndex == EFFECT_DISPEL_ALL) active->End(false);
                stop = true;
                break;
            }
        }
        // The effect may have been ended just above, in which case its type is -1 and it must not
        // be marked.
        if (!stop && effectIndex == EFFECT_SUSPEND_PERIODIC && active->type >= 0 &&
            activeRow->category == EFFECT_CATEGORY_PERIODIC) {
            active->suspended = 1;
        }
    }
    // The count has to drop before the sweep, which does nothing while a walk is open.
    --effectWalks_;
    SweepEndedEffects();
    if (stop) return false;
    if (row->category == KIND_DISPEL && failures > 0) ctx::FloatString(*this, TEXT_DISPEL_FAILED, 0, 255, 0);
    return true;
}

// Works out the duration and places the game effect of the spell, if its row has one. Things of
// type THING_TYPE_CREATURE never receive it.
void CBrelActor::StartSpellGameEffect(int32_t effectIndex, uint8_t casterLevel, int32_t amount, int32_t casterId,
                                      int32_t durationBonus, int32_t x, int32_t y, int32_t z) {
    const sSpellEffect* row = GetSpellEffect(effectIndex);
    if (row->gameEffectType == -1 || thingType == THING_TYPE_CREATURE) return;
    int32_t rounds = static_cast<int32_t>(row->duration);
    if ((row->diceFlags & DURATION_BY_LEVEL) != 0) {
        int32_t level = casterLevel;
        // A duration of 3 at caster level 12, with a cap of 10 and a divisor of 2, gives 10, then
        // 5, then 15 rounds. The division rounds down, so a low level can give 0 rounds before the
        // bonus.
        if ((row->diceFlags & DURATION_LEVEL_CAPPED) != 0 && row->levelCap != -1 && row->levelCap < level) {
            level = row->levelCap;
        }
        if ((row->diceFlags & DURATION_LEVEL_DIVIDED) != 0 && row->levelDivisor != -1 && row->levelDivisor != 0) {
            level /= row->levelDivisor;
        }
        rounds *= level;
    }
    int32_t type = row->gameEffectType;
    cActorList* things = GetThings();
    const cRenderedThing* caster =
        things != nullptr && casterId != -1 ? things->FindById(static_cast<ThingId>(casterId)) : nullptr;
    // The same spell favours the caster's side and hinders the other: when one of the two is a
    // monster and the other is not, the type is switched. Without a known caster it stays a
    // favour.
    if (type == TYPE_FAVOUR && caster != nullptr && caster->thingType != thingType &&
        (caster->thingType == THING_TYPE_MONSTER || thingType == THING_TYPE_MONSTER)) {
        type = TYPE_DISFAVOUR;
    }
    if (effectIndex == EFFECT_SELF_ONLY && casterId != static_cast<int32_t>(id)) return;
    AddGameEffect(effectIndex, type, durationBonus + rounds, casterId, static_cast<int8_t>(row->category),
                  AmountByte(amount), casterLevel, x, y, z);
    // If the effect disables the actor during its own turn, the game master is told, so that it
    // learns of the change while the turn is still active.
    if (turnActive != 0 && IsDisabled() && authority != 0) {
        ctx::Message status;
        status.code = GAMEMESSAGE_ACTOR_STATUS;
        status.network = true;
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, status);
    }
}

// Brings the dead back into play. Hit points, abilities and poison are handled only for the raise
// and resurrect effects; others of this kind just make the figure stand again. Returns false when
// noRegroup is set, which makes the caller stop.
bool CBrelActor::RaiseFromDead(int32_t effectIndex, bool noRegroup) {
    if (effectIndex == EFFECT_RAISE || effectIndex == EFFECT_RESURRECT) {
        if (effectIndex == EFFECT_RAISE) {
            const sMonsterRecord* record = RecordOf(*this);
            const bool byHitDice = IsNonPlayerCreature(*this) && record != nullptr;
            // A raised monster with a record returns with as many hit points as it has hit dice,
            // others with one per level. Resurrection gives the full maximum instead.
            SetTotalHitPoints(byHitDice ? record->hitDice : GetCharacterLevel());
            LiftAbilities(1);
        } else {
            SetTotalHitPoints(GetMaxHitPoints(false));
            LiftAbilities(3);
        }
        for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
            if (gameEffects[slot] && gameEffects[slot]->type == TYPE_POISONED) EndAndFreeEffect(slot, false);
        }
    }
    // The corpse visual was attached by FallDown and would otherwise stay on a living figure.
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (visualEffects[slot] && visualEffects[slot]->effectId == CORPSE_EFFECT) FreeVisualEffect(slot);
    }
    if (thingType == THING_TYPE_PLAYER_CHARACTER && !noRegroup && world != nullptr) {
        world->GetGroup().AddFollower(static_cast<int32_t>(id), REJOIN_OFFSET);
    }
    SetState(STATE_IDLE, true);
    visible = 1;
    alpha = 1.0f;
    ShowHeldItems();
    transparent = 0;
    UpdateHealthBand();
    return !noRegroup;
}

// Raises each ability below the floor up to it by reducing the harm held against it, temporary
// damage before drain. With a score of 0, a floor of 3, damage 2 and drain 5, the lift of 3 clears
// the damage and takes the remaining 1 from the drain, leaving 4.
void CBrelActor::LiftAbilities(int32_t floor) {
    for (int32_t ability = 0; ability < ABILITY_COUNT; ++ability) {
        const int32_t score = GetAbilityScore(ability);
        if (score >= floor) continue;
        int32_t lift = floor - score;
        int8_t& damage = abilityDamage[static_cast<size_t>(ability)];
        int8_t& drain = abilityDrain[static_cast<size_t>(ability)];
        if (damage >= lift) {
            damage = static_cast<int8_t>(damage - lift);
            continue;
        }
        lift -= damage;
        damage = 0;
        drain = static_cast<int8_t>(drain - lift);
    }
}

void CBrelActor::RestoreFully() {
    // The maximum gets back what Constitution took before the record is cleared; in the reverse
    // order the loss would be permanent.
    SetMaxHitPoints(GetMaxHitPoints(false) + constitutionHitPointLoss);
    constitutionHitPointLoss = 0;
    strengthHitPointStore = 0;
    abilityDrain.fill(0);
    abilityDamage.fill(0);
    for (int slot = 0; slot < EFFECT_SLOTS; ++slot) {
        if (gameEffects[slot] && gameEffects[slot]->type == TYPE_DRAINED) EndAndFreeEffect(slot, false);
    }
    // Measured before the hit points are set, since afterwards the difference would be gone. The
    // IsDown test below likewise has to come before the new total.
    ctx::FloatNumber(*this, GetMaxHitPoints(false) - GetHitPoints(), 0, 255, 0);
    if (thingType == THING_TYPE_PLAYER_CHARACTER && IsDown()) Revive();
    SetTotalHitPoints(GetMaxHitPoints(false));
    UpdateHealthBand();
}

// Clears ability damage and drain, except drained Intelligence, and undoes their cost in hit
// points. Unlike RestoreFully, it does not heal to the maximum.
void CBrelActor::RestoreAbilities() {
    SetMaxHitPoints(GetMaxHitPoints(false) + constitutionHitPointLoss);
    constitutionHitPointLoss = 0;
    // A stored value means the actor fell through Strength 0, so it gets those hit points back and
    // stands up.
    if (strengthHitPointStore != 0) {
        SetTotalHitPoints(strengthHitPointStore);
        strengthHitPointStore = 0;
        Revive();
    }
    for (int32_t ability = 0; ability < ABILITY_COUNT; ++ability) {
        const int32_t drain = abilityDrain[static_cast<size_t>(ability)];
        const int32_t damage = abilityDamage[static_cast<size_t>(ability)];
        // Only the first changed ability is shown, its drain in preference to its damage; the
        // break leaves the others unannounced.
        if (drain == 0 && damage == 0) continue;
        FloatAbilityChange(*this, ability, drain != 0 ? drain : damage, 0, 255, 0);
        break;
    }
    // Saved before the fill and put back after it, so drained Intelligence survives while damage
    // to it is healed.
    const int8_t keptDrain = abilityDrain[ABILITY_INTELLIGENCE];
    abilityDrain.fill(0);
    abilityDamage.fill(0);
    abilityDrain[ABILITY_INTELLIGENCE] = keptDrain;
}

// Applies the hit-point outcome of an action aimed at this actor. Results for another target
// return at once and leave the pending action in place; for this one it is cleared at the end,
// whatever the result.
void CBrelActor::ApplyHitPointResult(int32_t result, int32_t targetKind, int32_t targetId, int32_t amount) {
    if ((targetKind != TARGET_KIND_CHARACTER && targetKind != TARGET_KIND_THING) ||
        targetId != static_cast<int32_t>(id)) {
        return;
    }
    if (result == RESULT_FIRST_AID) {
        // First aid ends dying effects first, then periodic ones. The text and the lying pose
        // belong to the first pass only, hence the continue.
        for (int32_t category : {EFFECT_CATEGORY_DYING, EFFECT_CATEGORY_PERIODIC}) {
            for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
                const sEffectType* row = effect ? GetEffectType(effect->type) : nullptr;
                if (row != nullptr && row->category == category) effect->End(false);
            }
            if (category != EFFECT_CATEGORY_DYING) continue;
            ctx::Message text;
            text.code = GAMEMESSAGE_SHOW_TEXT;
            text.p1 = TEXT_STABILISED;
            text.p3 = 255;
            PostToActor(targetId, text);
            SetState(STATE_LYING, true);
        }
    } else if (result == RESULT_HEALING || result == RESULT_HIT_POINTS) {
        if (result == RESULT_HEALING) {
            AttachVisualEffect(HEALING_EFFECT);
            if (thingType == THING_TYPE_PLAYER_CHARACTER && IsDown()) {
                // Judged on the total the healing will give: from -4, 3 points leave -1 and only
                // stabilise, while 5 points reach 1 and revive. It must come before the new total
                // is set, as IsDown reads the present state.
                if (GetHitPoints() + amount < 1) {
                    Stabilise();
                } else {
                    Revive();
                }
            }
        }
        ctx::FloatNumber(*this, amount, 0, 255, 0);
        SetTotalHitPoints(GetHitPoints() + amount);
        UpdateHealthBand();
    }
    pendingAction = -1;
    pendingActionArg = -1;
}

// The value is the new total, not a loss. The test is for equality, so the count has to land on
// -10 exactly; then all dying effects end and no number is shown.
void CBrelActor::ApplyDyingRound(int32_t value) {
    SetTotalHitPoints(value);
    if (GetHitPoints() == DEAD_AT) {
        EndEffectsByType(TYPE_DYING, true);
        return;
    }
    ctx::FloatNumber(*this, GetHitPoints(), 255, 0, 0);
}
