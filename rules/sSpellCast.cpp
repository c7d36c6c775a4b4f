/*
 * Carries one spell cast from its first gesture to the message that reports its release. Begin
 * records caster, target and level and starts the casting show, Launch sends out the travel effect
 * and perhaps a projectile, Release shows the impact and posts GAMEMESSAGE_SPELL, and End tears
 * the cast down. Within a cast the state goes from casting through ready and launched to released;
 * Launch and Release return unless the state before theirs is set, so neither runs twice.
 * UpdateCasting and Tick drive these steps as time passes. The missile and its light live outside
 * the cast, which keeps only plain pointers to them.
 */
#include "rules/sSpellCast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "effects/MapBoneName.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;

namespace {

// One row of the casting animations: the states of casting and release and
// the value handed to the travel effect.
struct CastAnimation {
    // Set on the caster by Begin and cleared by Launch, or by End if the cast stops earlier.
    int32_t castingState;
    int32_t releaseState;
};

// Indexed by AnimationRow. In row 0, for example, the caster holds STATE_CAST_READY while casting
// and changes to STATE_CAST_ONE_HANDED at launch.
constexpr CastAnimation CAST_ANIMATIONS[] = {
    {STATE_CAST_READY, STATE_CAST_ONE_HANDED}, {STATE_CAST_READY, STATE_CAST_TWO_HANDED},
    {STATE_CAST_TWO_HANDED, STATE_CAST_ONE_HANDED}, {STATE_IDLE, STATE_CAST_ONE_HANDED},
    {STATE_IDLE, STATE_CAST_READY}, {STATE_IDLE, STATE_CAST_TWO_HANDED},
    {STATE_IDLE, STATE_SPECIAL}, {STATE_CAST_READY, STATE_CAST_ONE_HANDED},
    {STATE_IDLE, STATE_CAST_TWO_HANDED},
};
constexpr int32_t CAST_ANIMATION_COUNT = static_cast<int32_t>(std::size(CAST_ANIMATIONS));
// Figures that cast with rows of their own: the figure of kind 1, and the
// figures below the first with weapon stances.
constexpr int32_t FIGURE_KIND_ONE = 1;
constexpr int32_t ROW_FIGURE_KIND_ONE = 3;
constexpr int32_t FIRST_STANCE_FIGURE = 14;
constexpr int32_t ROW_SMALL_FIGURE = 7;

// The projectiles: model and speed in units per millisecond.
struct MissileRow {
    const char* model;
    float speed;
};
// The spell record's missileRow indexes this table, and -1 there means that the spell has no
// projectile.
constexpr MissileRow MISSILE_ROWS[] = {
    {"fireball.wsm", 0.4f}, {"arrow.wsm", 0.5f}, {"missile.wsm", 0.5f}, {"mmissile.wsm", 0.5f}};
constexpr float MISSILE_ARRIVAL = 10.0f;
constexpr float MISSILE_LIGHT_RANGE = 180.0f;
constexpr float MISSILE_LIGHT_FADE = 0.5f;

// Where the travel effect starts: the caster's right hand, or the jaw of a
// power's breath; on an aim thing its root bone, or 12 above it.
constexpr const char* RIGHT_HAND_BONE = "Bip01_R_Hand";
constexpr const char* JAW_BONE = "drjaw1";
constexpr const char* ROOT_BONE = "Bip01";
constexpr int32_t BREATH_SPELL = 2;
constexpr float AIM_THING_LIFT = 12.0f;
// Travel visuals that fall from above the target, that reach out 100 feet,
// that reach by the caster level, and that sound of lightning.
constexpr uint16_t FALLING_VISUAL_A = 127;
constexpr uint16_t FALLING_VISUAL_B = 229;
constexpr float FALL_HEIGHT = 1000.0f;
constexpr uint16_t LINE_VISUAL = 39;
constexpr float LINE_LENGTH = 1200.0f;
constexpr uint16_t LEVEL_LINE_VISUAL = 92;
constexpr uint16_t LIGHTNING_VISUAL = 211;
// The arcane spell whose travel effect stays where it started.
constexpr uint16_t STILL_TRAVEL_SPELL = 21;

// Spell sounds play on the effects channel, centred.
constexpr int32_t SOUND_CHANNEL = 1;
constexpr int32_t SOUND_VOLUME = 100;
constexpr int32_t SOUND_PAN = 64;
constexpr float SOUND_RANGE = 600.0f;
constexpr int32_t MOST_SPELL_SOUNDS = 4;
constexpr int32_t CASTING_SOUNDS = 20;
// Tick divides the elapsed time by this, so a record's casting time counts in rounds of 10000 ms.
constexpr float ROUND_MS = 10000.0f;
// The world's lighting returns to normal at this rate when a cast ends.
constexpr float LIGHTING_RETURN_RATE = 1.0f;
constexpr uint16_t HAND_SLOT_LEFT = 0x20;
constexpr uint16_t HAND_SLOT_RIGHT = 0x40;

// Null when there are no system services; callers then go without sound.
cSoundSystem* SoundSystem() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

Vector3 Lifted(Vector3 point, float height) {
    point.z += height;
    return point;
}

// The caster's world, or the main one.
CWorld* WorldOf(const CBrelActor* caster) {
    if (caster != nullptr && caster->world != nullptr) return caster->world;
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

CScene* SceneOf(const CBrelActor* caster) {
    CWorld* world = WorldOf(caster);
    return world != nullptr ? world->GetScene() : nullptr;
}

// The world position of a bone of the thing's figure; false when the thing
// has no figure or the figure lacks the bone.
bool BonePosition(const cRenderedThing& thing, const char* bone, Vector3& out) {
    // The part is looked up before MapBoneName is asked, so a figure without the bone gives false
    // and the caller can choose another point.
    const auto* animating = dynamic_cast<const cAnimatingThing*>(&thing);
    if (animating == nullptr || !animating->figure || animating->figure->GetFigure() == nullptr) return false;
    const NmFigure* figure = animating->figure->GetFigure();
    if (figure->FindPart(BoneNameHash(bone)) == nullptr) return false;
    out = MapBoneName(*animating->figure, bone);
    return true;
}

// The result is not normalised: its length is the distance between the points, which Launch and
// LaunchProjectile rely on.
Vector3 Direction(const Vector3& from, const Vector3& to) {
    return Vector3(to.x - from.x, to.y - from.y, to.z - from.z);
}

}  // namespace

// The spell number wraps around the 20 casting sounds: spell 0 gives cast01.wav, spell 19
// cast20.wav and spell 47 cast08.wav (47 % 20 + 1 = 8).
std::string CastingSoundName(int32_t spellId) {
    char name[16] = {};
    std::snprintf(name, sizeof name, "cast%02d.wav", static_cast<int>(spellId % CASTING_SOUNDS + 1));
    return name;
}

// Higher spells sound fuller: levels 0 and 1 play one sound, level 5 plays three (5 / 2 + 1), and
// from level 6 on the cap of four holds.
int32_t SpellSoundCount(int32_t level) { return std::min(level / 2 + 1, MOST_SPELL_SOUNDS); }

// The second digit picks one of four variants by the visual: sound 2 of visual 10 is spell23.wav,
// since 10 % 4 + 1 = 3.
std::string SpellSoundName(int32_t number, int32_t visual) {
    char name[24] = {};
    std::snprintf(name, sizeof name, "spell%d%d.wav", static_cast<int>(number), static_cast<int>(visual % 4 + 1));
    return name;
}

sSpellCast::sSpellCast() = default;

sSpellCast::~sSpellCast() {
    // The missile belongs to the actor list and can outlast the cast, so its back pointer is
    // cleared, though only while it still points to this cast.
    if (missile != nullptr && missile->spellCast == this) missile->spellCast = nullptr;
    cSoundSystem* soundSystem = SoundSystem();
    if (sounds != nullptr && soundSystem != nullptr) soundSystem->DestroyPackage(sounds);
}

bool sSpellCast::IsItemCaster() const { return caster != nullptr && caster->thingType == THING_TYPE_INTERACTIVE_ITEM; }

// An item or actor without a list of its own falls back to the main list, so target ids can still
// be looked up.
cActorList* sSpellCast::Things() const {
    cActorList* things = caster != nullptr ? caster->GetThings() : nullptr;
    return things != nullptr ? things : ctx::GetMainThings();
}

// An id of -1 stands for no thing and gives null, as does an id that is no longer in the list.
// Callers look things up again at each step instead of keeping pointers, because a target can
// vanish during the cast.
cRenderedThing* sSpellCast::FindThing(int32_t id) const {
    cActorList* things = Things();
    return things != nullptr && id != -1 ? things->FindById(static_cast<ThingId>(id)) : nullptr;
}

// Starts from the record's row and, except for quick powers, replaces it by the caster's figure.
// Figure 1 is tested first because it is also below 14: it gets row 3, the other figures below 14
// get row 7, and figures from 14 up keep the record's row. A row outside the table becomes 0, so
// the result can index CAST_ANIMATIONS directly.
int32_t sSpellCast::AnimationRow() const {
    int32_t row = spellRecord != nullptr ? static_cast<int32_t>(spellRecord->castAnimation) : 0;
    if (casterKind != KIND_QUICK_POWER && caster != nullptr) {
        if (caster->figureTypeId == FIGURE_KIND_ONE) {
            row = ROW_FIGURE_KIND_ONE;
        } else if (caster->figureTypeId < FIRST_STANCE_FIGURE) {
            row = ROW_SMALL_FIGURE;
        }
    }
    return row >= 0 && row < CAST_ANIMATION_COUNT ? row : 0;
}

// Needs a caster. The slot mask is compared as a whole, so an equipped item whose mask has further
// bits set keeps its visibility.
void sSpellCast::ShowHandItems(bool shown) {
    for (sInventory* entry = caster->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr || entry->equipped == 0) continue;
        if (entry->slotMask == HAND_SLOT_LEFT || entry->slotMask == HAND_SLOT_RIGHT) entry->item->visible = shown;
    }
}

// Looks for a cast of the same caster that has not yet been released. UpdateCasting asks this
// before it shows the hand items again, since the other cast still wants them hidden.
bool sSpellCast::CasterHasOtherCastUnderWay() const {
    for (const std::unique_ptr<sSpellCast>& other : caster->spellCasts) {
        if (other && other.get() != this && !other->IsOver() && other->state < STATE_RELEASED) return true;
    }
    return false;
}

// The effect enters its slot only after it has started, so a failure leaves the slot as it was. A
// success replaces and destroys the effect that was there.
bool sSpellCast::StartEffect(int slot, uint16_t visual, const Vector3& at, cRenderedThing* owner) {
    auto effect = std::make_unique<CVisualEffect>();
    effect->casterLevel = casterLevel;
    if (!effect->Start(visual, at, owner)) return false;
    effects[static_cast<size_t>(slot)] = std::move(effect);
    return true;
}

void sSpellCast::PlaySound(const std::string& name, int32_t kind, const Vector3& at) {
    cSoundSystem* soundSystem = SoundSystem();
    if (soundSystem == nullptr) return;
    // The package is created with the first sound and kept for the rest of the cast; End or the
    // destructor destroys it.
    if (sounds == nullptr) sounds = soundSystem->CreatePackage();
    if (sounds == nullptr) return;
    const int32_t slot =
        sounds->AddSound(name.c_str(), kind, SOUND_CHANNEL, 0, 0, SOUND_VOLUME, SOUND_PAN, at.x, at.y, at.z,
                         SOUND_RANGE, 0);
    if (slot != -1) sounds->Play(slot);
}

// The two lightning visuals play one fixed sound in place of the set chosen by spell level. The
// spell record must be set.
void sSpellCast::PlaySpellSounds(uint16_t visual, const Vector3& at) {
    if (visual == LINE_VISUAL || visual == LIGHTNING_VISUAL) {
        PlaySound("lightnin.wav", SOUND_KIND_FAKE_3D, at);
        return;
    }
    const int32_t count = SpellSoundCount(spellRecord->level);
    for (int32_t n = 1; n <= count; ++n) PlaySound(SpellSoundName(n, visual), SOUND_KIND_FAKE_3D, at);
}

// Returns false without touching the cast when there is no owner or the table has no such spell.
// For an actor the cast is then left in the casting state for UpdateCasting and Tick to carry on;
// for an item it is launched before the call returns.
bool sSpellCast::Begin(CBrelActor* owner, uint16_t spell, int8_t kind, uint8_t targetKindGiven, int32_t targetThing,
                       const Vector3& point, int32_t aimThing, int32_t levelOverride) {
    if (owner == nullptr) return false;
    const sSpellRecord* record = GetSpellRecord(kind, spell);
    if (record == nullptr) {
        DebugLog("WARNING: sSpellCast::Begin : spell %u of table %d does not exist.\n", static_cast<unsigned>(spell),
                 static_cast<int>(kind));
        return false;
    }
    state = STATE_CASTING;
    elapsed = 0.0f;
    caster = owner;
    spellId = spell;
    casterKind = kind;
    targetKind = targetKindGiven;
    targetId = targetThing;
    aimThingId = aimThing;
    casterLevelOverride = levelOverride;
    spellRecord = record;
    const cRenderedThing* aimed = targetKind == TARGET_THING ? FindThing(targetId) : nullptr;
    // A target thing that cannot be found falls through to the given point. Launch looks it up
    // again and ends the cast if it is still missing.
    if (targetKind == TARGET_THING && aimed != nullptr) {
        targetPoint = PositionOf(*aimed);
    } else if (targetKind == TARGET_CASTER) {
        targetPoint = PositionOf(*caster);
    } else {
        targetPoint = point;
    }
    // The stored target point is raised by TARGET_LIFT. Launch keeps to this when it reads the
    // target's position anew, and Release takes the lift off again to find the impact point.
    targetPoint.z += TARGET_LIFT;
    // A nonzero override wins. Otherwise arcane and divine spells use the low byte of the level in
    // that class, and other kinds use the character level.
    if (casterLevelOverride != 0) {
        casterLevel = casterLevelOverride;
    } else if (kind == CASTER_KIND_ARCANE || kind == CASTER_KIND_DIVINE) {
        casterLevel = caster->GetClassLevel(kind) & 0xFF;
    } else {
        casterLevel = caster->GetCharacterLevel();
    }
    castingTime = record->castingTime;
    // Items and quick powers have no casting gesture, so the state and the hand items are left
    // alone.
    if (!IsItemCaster() && casterKind != KIND_QUICK_POWER) {
        caster->SetState(CAST_ANIMATIONS[AnimationRow()].castingState, true);
        ShowHandItems(false);
    }
    const Vector3 at = PositionOf(*caster);
    if (record->castVisual != NO_SPELL_VISUAL &&
        !StartEffect(CASTING_EFFECT, record->castVisual, at, IsItemCaster() ? nullptr : caster)) {
        return false;
    }
    // An item does not wait: casting time, casting sound and world lighting are passed over, and
    // Launch needs the ready state to be set first.
    if (IsItemCaster()) {
        state = STATE_READY;
        Launch();
        return true;
    }
    PlaySound(CastingSoundName(spellId), SOUND_KIND_2D, at);
    const CVisualEffect* casting = effects[CASTING_EFFECT].get();
    CWorld* lit = WorldOf(caster);
    // A casting visual with this flag also changes the light of the whole world; End sets the
    // lighting target back.
    if (casting != nullptr && casting->definition.secondFlag != 0 && lit != nullptr) {
        lit->SetLightingTarget(1, casting->definition.reserved, casting->definition.colour,
                               casting->definition.colour);
    }
    return true;
}

// Advances the cast by at most one step a call, judged by whether its effects and missile are
// done, and then updates the effects. In the ready state it only updates them, so a cast that Tick
// held back during combat stays there until Launch is called.
void sSpellCast::UpdateCasting(float dt) {
    if (IsOver() || caster == nullptr || spellRecord == nullptr) return;
    if (state == STATE_CASTING) {
        const CVisualEffect* casting = effects[CASTING_EFFECT].get();
        // Without a casting visual there is nothing to wait for, so the cast launches at the first
        // update.
        if (spellRecord->castVisual == NO_SPELL_VISUAL || (casting != nullptr && !casting->IsRunning())) {
            state = STATE_READY;
            Launch();
        }
    } else if (state == STATE_LAUNCHED) {
        CVisualEffect* travel = effects[TRAVEL_EFFECT].get();
        // While a missile is in flight the cast stays launched, however long the travel effect
        // runs; here only its light and effect are moved along with it.
        if (missile != nullptr) {
            if (CLight* light = LiveLight()) {
                const Vector3 at = PositionOf(*missile);
                light->SetPosition(at.x, at.y, at.z);
            }
        }
        if (spellRecord->travelVisual != NO_SPELL_VISUAL && travel != nullptr) {
            if (missile != nullptr) {
                if (!(casterKind == CASTER_KIND_ARCANE && spellId == STILL_TRAVEL_SPELL)) {
                    // The travel effect is turned along the line from where the cast set out to
                    // the missile. If the aim thing has gone, the caster serves as the origin.
                    const cRenderedThing* aim = aimThingId != -1 ? FindThing(aimThingId) : caster;
                    const Vector3 from = Lifted(PositionOf(aim != nullptr ? *aim : *caster), TARGET_LIFT);
                    const Vector3 at = PositionOf(*missile);
                    travel->SetPosition(at);
                    travel->Transform(Direction(from, at));
                }
            } else if (!travel->IsRunning()) {
                Release();
            }
        } else if (missile == nullptr) {
            Release();
        }
    } else if (state == STATE_RELEASED) {
        // Hand items come back only when neither release gesture is playing and no other cast of
        // this caster needs the hands empty.
        if (!IsItemCaster() && !caster->IsInState(STATE_CAST_ONE_HANDED) &&
            !caster->IsInState(STATE_CAST_TWO_HANDED) && !CasterHasOtherCastUnderWay()) {
            ShowHandItems(true);
        }
        // The impact effect belongs to the target, so the cast ends before that effect is updated
        // again once the thing has gone.
        if (spellRecord->impactVisual != NO_SPELL_VISUAL && effects[IMPACT_EFFECT] && targetKind == TARGET_THING &&
            FindThing(targetId) == nullptr) {
            End();
            return;
        }
        // Empty slots count as finished, so a cast without any effects ends at the first update
        // after its release.
        const bool allFinished = std::all_of(effects.begin(), effects.end(), [](const auto& effect) {
            return !effect || effect->IsFinished();
        });
        if (allFinished) {
            End();
            return;
        }
    }
    for (std::unique_ptr<CVisualEffect>& effect : effects) {
        if (effect) effect->Update(dt);
    }
}

// Makes the cast ready once its casting time has passed and the casting effect has stopped. With a
// casting time of 1, that is not before 10000 ms; with 0, the effect alone decides.
void sSpellCast::Tick(float dt) {
    if (IsOver()) return;
    elapsed += dt;
    // The comparison relies on the order of the states: from STATE_READY on, the casting time no
    // longer matters.
    if (static_cast<float>(castingTime) > elapsed / ROUND_MS || state >= STATE_READY) return;
    if (effects[CASTING_EFFECT] && effects[CASTING_EFFECT]->IsRunning()) return;
    state = STATE_READY;
    // During combat the cast waits in the ready state for a separate call of Launch.
    if (!ctx::IsCombatRunning()) Launch();
}

// Gives the start of the travel effect, or of the projectile when forEffect is false. The two can
// differ: the quick power with spell 2 starts its effect at the jaw but would start a projectile
// at the right hand. Where the bone or the aim thing is missing, a point above the caster or aim
// thing is used.
Vector3 sSpellCast::LaunchPoint(bool forEffect) const {
    const Vector3 raised = Lifted(PositionOf(*caster), TARGET_LIFT);
    if (aimThingId == -1) {
        const bool breath = casterKind == KIND_QUICK_POWER && spellId == BREATH_SPELL && forEffect;
        Vector3 hand;
        return BonePosition(*caster, breath ? JAW_BONE : RIGHT_HAND_BONE, hand) ? hand : raised;
    }
    const cRenderedThing* aim = FindThing(aimThingId);
    if (aim == nullptr) return raised;
    if (!forEffect) return Lifted(PositionOf(*aim), TARGET_LIFT);
    Vector3 root;
    return BonePosition(*aim, ROOT_BONE, root) ? root : Lifted(PositionOf(*aim), AIM_THING_LIFT);
}

void sSpellCast::Launch() {
    if (state != STATE_READY || caster == nullptr || spellRecord == nullptr) return;
    // The state changes before anything else, so a second call returns at once and Release, which
    // needs this state, can be called further down.
    state = STATE_LAUNCHED;
    const CastAnimation& animation = CAST_ANIMATIONS[AnimationRow()];
    cRenderedThing* aimedThing = nullptr;
    if ((targetKind & TARGET_THING) != 0 && targetId != -1) {
        aimedThing = FindThing(targetId);
        if (aimedThing == nullptr) {
            End();
            return;
        }
        // The target may have moved since Begin, so its position is read again.
        targetPoint = Lifted(PositionOf(*aimedThing), TARGET_LIFT);
    }
    const uint16_t travelVisual = spellRecord->travelVisual;
    if (travelVisual != NO_SPELL_VISUAL) {
        Vector3 start = LaunchPoint(true);
        if (travelVisual == FALLING_VISUAL_A || travelVisual == FALLING_VISUAL_B) {
            // These visuals start 1000 units straight above the target instead of at the caster.
            start = Lifted(targetPoint, FALL_HEIGHT);
        }
        if (!StartEffect(TRAVEL_EFFECT, travelVisual, start, IsItemCaster() ? nullptr : caster)) return;
        CVisualEffect& travel = *effects[TRAVEL_EFFECT];
        Vector3 aimPoint = targetPoint;
        const Vector3 way = Direction(start, targetPoint);
        const float length = way.Length();
        // Line visuals run on through the target to a fixed reach. Dividing by the length gives
        // the unit direction, hence the test for zero. LEVEL_LINE_VISUAL reaches 100 feet plus 10
        // for each caster level: 150 feet at level 5.
        if ((travelVisual == LINE_VISUAL || travelVisual == LEVEL_LINE_VISUAL) && length > 0.0f) {
            const float reach = travelVisual == LINE_VISUAL
                                    ? LINE_LENGTH
                                    : static_cast<float>(casterLevel * 10 + 100) * UNITS_PER_FOOT;
            aimPoint = Vector3(start.x + way.x / length * reach, start.y + way.y / length * reach,
                               start.z + way.z / length * reach);
        }
        travel.Transform(way);
        travel.AimAt(aimPoint, (targetKind & TARGET_THING) != 0 ? aimedThing : nullptr);
        // The effect starts at the aim thing although an actor caster is its owner, so its
        // components are kept from starting at or following bones.
        if (aimThingId != -1) {
            for (int32_t n = 0; n < travel.definition.componentCount; ++n) {
                travel.definition.components[static_cast<size_t>(n)].followBone = 0;
                travel.definition.components[static_cast<size_t>(n)].startAtBone = 0;
            }
        }
        PlaySpellSounds(travelVisual, start);
    }
    // A spell on the caster, whether by target kind or by the caster's own id, has no way to
    // travel: it is released at once, without a turn or a projectile.
    const bool atCaster = targetKind == TARGET_CASTER ||
                          (targetKind == TARGET_THING && targetId == static_cast<int32_t>(caster->id));
    if (atCaster) {
        Release();
    } else {
        if (!IsItemCaster()) {
            const float heading = HeadingDegrees(PositionOf(*caster), targetPoint);
            caster->facing = heading;
            if (caster->figure && caster->figure->GetFigure() != nullptr) caster->figure->GetFigure()->SetHeading(heading);
        }
        if (spellRecord->missileRow != -1) LaunchProjectile(LaunchPoint(false));
    }
    // The casting state is cleared before the release state is set, so that the release gesture
    // follows the casting one.
    if (!IsItemCaster() && !IsOver()) {
        caster->SetState(animation.castingState, false);
        caster->SetState(animation.releaseState, true);
    }
}

// On any early failure the missile pointer stays null, and UpdateCasting then releases the cast as
// soon as no travel effect is running.
void sSpellCast::LaunchProjectile(const Vector3& start) {
    const int32_t row = spellRecord->missileRow;
    cActorList* things = caster->GetThings();
    if (row < 0 || row >= static_cast<int32_t>(std::size(MISSILE_ROWS)) || things == nullptr) return;
    const MissileRow& kind = MISSILE_ROWS[row];
    auto projectile = std::make_unique<CMissile>();
    if (!projectile->Create("missile", THING_TYPE_MISSILE, kind.model, caster->world, start)) return;
    const Vector3 way = Direction(start, targetPoint);
    projectile->speed = kind.speed;
    // Distance over speed gives the flight time in milliseconds: 200 units at 0.4 take 500 ms.
    projectile->lifetime = way.Length() / kind.speed;
    projectile->tint = ColorValue{0.0f, 1.0f, 1.0f, 1.0f};
    projectile->SetForward(way);
    projectile->SetTarget(targetPoint, MISSILE_ARRIVAL);
    CMissile* flying = projectile.get();
    // The list takes ownership here, so the plain pointer is taken beforehand, and cast and
    // missile are linked only once the list has accepted it.
    if (!things->Add(std::move(projectile))) return;
    flying->spellCast = this;
    missile = flying;
    // UpdateCasting now moves the travel effect along with the missile, so the effect must not
    // head for the target by itself.
    if (effects[TRAVEL_EFFECT]) effects[TRAVEL_EFFECT]->target = nullptr;
    CScene* scene = SceneOf(caster);
    CLight* light = scene != nullptr ? scene->AddDynamicLight() : nullptr;
    if (light == nullptr) return;
    missileLight = light;
    missileLightScene = scene;
    light->SetPosition(start.x, start.y, start.z);
    light->range = MISSILE_LIGHT_RANGE;
    light->SetRangeFade(true, 0.0f, MISSILE_LIGHT_RANGE, MISSILE_LIGHT_FADE);
    light->SetColourFade(true, ColorValue{}, light->colour, MISSILE_LIGHT_FADE);
}

// The light belongs to the scene, which may have dropped it or been replaced. The stored pointer
// is therefore given out only if the caster's present scene is the one that made the light and
// still holds it; otherwise both pointers are forgotten.
CLight* sSpellCast::LiveLight() {
    if (missileLight == nullptr) return nullptr;
    const CScene* scene = SceneOf(caster);
    if (scene != nullptr && scene == missileLightScene && scene->HoldsLight(missileLight)) return missileLight;
    missileLight = nullptr;
    missileLightScene = nullptr;
    return nullptr;
}

// Clears away the missile, shows the impact and, where the caster has authority, reports the spell
// to the game master.
void sSpellCast::Release() {
    if (state != STATE_LAUNCHED) return;
    state = STATE_RELEASED;
    if (missile != nullptr) {
        // The link is cut on both sides before the missile is removed, so neither object is left
        // pointing to the other.
        CMissile* flying = missile;
        missile = nullptr;
        flying->spellCast = nullptr;
        if (cActorList* things = Things()) things->Remove(flying->id, true);
    }
    if (CLight* light = LiveLight()) light->SetColourFade(true, light->colour, ColorValue{}, -MISSILE_LIGHT_FADE);
    cRenderedThing* impactOwner = nullptr;
    // This point serves for spells aimed at a place and for a target thing that has vanished;
    // otherwise the position of the thing or caster replaces it.
    Vector3 impact = Lifted(targetPoint, -TARGET_LIFT);
    if (targetKind == TARGET_THING) {
        impactOwner = FindThing(targetId);
        if (impactOwner != nullptr) impact = PositionOf(*impactOwner);
    } else if (targetKind == TARGET_CASTER && caster != nullptr) {
        impactOwner = caster;
        impact = PositionOf(*caster);
    }
    if (caster == nullptr) return;
    const uint16_t impactVisual = spellRecord != nullptr ? spellRecord->impactVisual : NO_SPELL_VISUAL;
    // The spell is resolved also when its impact cannot be shown.
    if (impactVisual != NO_SPELL_VISUAL && StartEffect(IMPACT_EFFECT, impactVisual, impact, impactOwner)) {
        effects[IMPACT_EFFECT]->Transform(Direction(PositionOf(*caster), impact));
        PlaySpellSounds(impactVisual, impact);
    }
    // Without authority the cast ends its part with the visuals and sounds and posts no message.
    if (caster->authority == 0) return;
    const bool atThing = targetKind == TARGET_THING || targetKind == TARGET_CASTER;
    ctx::Message spell;
    spell.code = GAMEMESSAGE_SPELL;
    spell.p1 = casterKind;
    spell.p2 = spellId;
    spell.p3 = targetKind;
    // p4 to p6 carry either a thing's id and two zeros or the impact point, whose fractions are
    // cut off: 10.7 becomes 10 and -3.9 becomes -3.
    spell.p4 = atThing ? targetId : static_cast<int32_t>(impact.x);
    spell.p5 = atThing ? 0 : static_cast<int32_t>(impact.y);
    spell.p6 = atThing ? 0 : static_cast<int32_t>(impact.z);
    spell.p7 = casterLevelOverride;
    spell.network = true;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(caster->id), ADDRESS_GAME_MASTER, 0, spell);
}

// Drops the light pointers without touching the lights themselves, unlike End, which removes the
// missile's light from its scene.
void sSpellCast::ForgetLights() {
    missileLight = nullptr;
    missileLightScene = nullptr;
    for (std::unique_ptr<CVisualEffect>& effect : effects) {
        if (effect) effect->ForgetLights();
    }
}

// Can be called in any state, also for a cast without a caster.
void sSpellCast::End() {
    if (!IsOver() && caster != nullptr && !IsItemCaster()) {
        // AnimationRow depends on casterKind, so this must happen before the kind is overwritten
        // below.
        caster->SetState(CAST_ANIMATIONS[AnimationRow()].castingState, false);
        ShowHandItems(true);
    }
    casterKind = KIND_OVER;
    state = STATE_RELEASED;
    for (std::unique_ptr<CVisualEffect>& effect : effects) {
        if (effect) effect->Terminate();
        effect.reset();
    }
    cSoundSystem* soundSystem = SoundSystem();
    if (sounds != nullptr && soundSystem != nullptr) soundSystem->DestroyPackage(sounds);
    sounds = nullptr;
    // LiveLight has just confirmed that the stored scene still holds this light, so the scene
    // pointer can be used here.
    if (CLight* light = LiveLight()) missileLightScene->RemoveLight(light);
    missileLight = nullptr;
    missileLightScene = nullptr;
    if (CWorld* lit = WorldOf(caster)) lit->SetLightingTarget(0, LIGHTING_RETURN_RATE, ColorValue{}, ColorValue{});
}
