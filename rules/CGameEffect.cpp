/*
 * Runs one timed effect on an actor from start to end. Init reads the effect's table row and
 * starts its visual, sounds, area and type-specific change; Tick counts milliseconds, runs the
 * periodic action and ends the effect when its time is up; Update does the work that follows the
 * holder about, and End takes back what was started. A type of -1 marks an effect that was refused
 * or has ended, so callers test it after any step that may end the effect. Area effects record
 * their members in affectedIds. Visual, light and target are not saved: Restore sets them again
 * after LoadFile.
 */
#include "rules/CGameEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cFileHandle.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "gamemaster/CCombatSession.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/RulesSaveLayout.h"
#include "rules/cBonusTally.h"
#include "rules/cDiceSource.h"
#include "rules/detail/RulesContext.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace ctx = rules_context;

namespace {

// As a row's restriction this means the bonus counts against everyone; as the holder's opponent
// mask it makes a restricted bonus count for nothing. GetBonus tests both.
constexpr uint64_t ANYONE = ~uint64_t{0};
// An elapsed time beyond this many milliseconds cannot be counted in whole
// milliseconds (2^31).
constexpr float LARGEST_TIME_MS = 2147483648.0f;
// The elapsed time stops growing a round short of that, and a saved game's
// may not lie beyond it, so that a round's tick never passes the integers
// and a game saved with it loads again.
constexpr float MOST_ELAPSED_MS = LARGEST_TIME_MS - static_cast<float>(CGameEffect::ROUND_MS);

// Effect types with behaviour of their own.
constexpr int16_t TYPE_DYING = 0;
constexpr int16_t TYPE_RAGE = 1;
constexpr int16_t TYPE_DEAD = 4;
constexpr int16_t TYPE_TEMPORARY_HIT_POINTS = 14;
constexpr int16_t TYPE_TEMPORARY_HIT_POINTS_18 = 18;
constexpr int16_t TYPE_TEMPORARY_HIT_POINTS_31 = 31;
constexpr int16_t TYPE_AREA_15 = 15;
constexpr int16_t TYPE_CHANGED_SIDES = 26;
constexpr int16_t TYPE_MAGIC_CONE = 33;
constexpr int16_t TYPE_LIGHT = 34;
constexpr int16_t TYPE_DARKNESS = 35;
constexpr int16_t TYPE_INVISIBLE_SPHERE = 36;
// One above TYPE_INVISIBLE_SPHERE, because an area finds its members' effect by adding 1 to its
// own type. TYPE_WEBBED follows TYPE_WEB_AREA in the same way, so these numbers cannot be changed
// singly.
constexpr int16_t TYPE_INVISIBLE = 37;
constexpr int16_t TYPE_INVISIBLE_38 = 38;
constexpr int16_t TYPE_KNOCKED_DOWN = 40;
constexpr int16_t TYPE_POINT_AREA_44 = 44;
constexpr int16_t TYPE_POINT_AREA_46 = 46;
constexpr int16_t TYPE_POINT_AREA_48 = 48;
constexpr int16_t TYPE_TRAP_SENSE = 52;
constexpr int16_t TYPE_CHARM_AREA = 57;
constexpr int16_t TYPE_BLINK = 59;
constexpr int16_t TYPE_SUMMONED_WEAPON = 62;
constexpr int16_t TYPE_AREA_63 = 63;
constexpr int16_t TYPE_AREA_65 = 65;
constexpr int16_t TYPE_AREA_67 = 67;
constexpr int16_t TYPE_WEB_AREA = 69;
constexpr int16_t TYPE_WEBBED = 70;
constexpr int16_t TYPE_AREA_71 = 71;
constexpr int16_t TYPE_SPELL_ZONE = 73;
constexpr int16_t TYPE_ONCE = 74;
constexpr int16_t TYPE_DESTROYS_LEVELLESS = 76;
constexpr int16_t TYPE_GREATER_RAGE = 77;

// Categories that leave the holder helpless: paralysed, and helpless with
// control taken away.
constexpr uint8_t CATEGORY_PARALYSED = 2;
constexpr uint8_t CATEGORY_HELPLESS = 3;

// The spell effect that suspends the periodic effects.
constexpr int16_t SOURCE_SUSPENDING = 42;
// Parameter kinds of the periodic effects: hit-point damage of category 1
// and 15, and ability damage 32-37.
constexpr int8_t PARAM_HIT_POINT_DAMAGE = 22;
constexpr int8_t PARAM_PERIODIC_DAMAGE = 7;
constexpr int8_t PARAM_ABILITY_FIRST = 32;
constexpr int8_t PARAM_ABILITY_LAST = 37;

// Damage of a kind that shows no number.
constexpr int32_t DAMAGE_UNSEEN = 2;

// The class whose level doubles into the rage's hit points.
constexpr int32_t CLASS_RAGER = 1;
// Creature-type bits: creatures that change sides with their helplessness,
// and those that do not.
constexpr int TYPE_BIT_FOLLOWS_MASTER = 26;
constexpr int TYPE_BIT_MINDLESS = 18;
// The figure whose dead do not linger before fading.
constexpr int32_t FIGURE_FADES_AT_ONCE = 10;
constexpr int32_t DEAD_FADE_DELAY_MS = 5000;
constexpr float DEAD_FADE_PER_MS = 0.0005f;
// Figures from which a monster stands in combat stance.
constexpr uint32_t FIRST_STANCE_FIGURE = 14;
// The corpse's visual effect.
constexpr int32_t CORPSE_EFFECT = 301;
constexpr int32_t DEAD_BELOW = -10;

// Area radii in world units.
constexpr float RADIUS_AREA_15 = 1200.0f;
constexpr float RADIUS_POINT_48 = 180.0f;
constexpr float RADIUS_PER_LEVEL_63 = 120.0f;
constexpr float RADIUS_AREA_65 = 240.0f;
constexpr float RADIUS_SMALL = 120.0f;
constexpr float RADIUS_LARGE = 360.0f;
constexpr float WEB_REACH = 360.0f;
constexpr float DARKNESS_REACH = 240.0f;
// The spell-message kinds an area sends with its spell effect.
constexpr int32_t AREA_SPELL_KIND = 3;
constexpr int32_t AREA_SPELL_KIND_WIDE = 4;
constexpr int32_t SPELL_TARGET_THING = 4;

// The light of effect 34: a little ahead of the holder, above its head.
constexpr float LIGHT_AHEAD = 24.0f;
constexpr float LIGHT_ABOVE = 108.0f;
constexpr float LIGHT_RANGE = 540.0f;
constexpr float LIGHT_FADE_RATE = 0.2f;
// The cone of effect 33, in degrees.
constexpr float CONE_HALF_ANGLE = 45.0f;
// Opacity of a seen-through invisible character or item.
constexpr float SEE_THROUGH_ALPHA = 0.2f;

// Sounds of an effect: fake 3D, on channel 1, heard up to 600 units.
constexpr int32_t SOUND_KIND_POSITIONED = 2;
constexpr int32_t SOUND_CHANNEL = 1;
constexpr int32_t SOUND_VOLUME = 100;
constexpr int32_t SOUND_PAN = 0x40;
constexpr float SOUND_RANGE = 600.0f;

// Texts shown by effects: the rage ends, a levelled thing resists.
constexpr int32_t TEXT_RAGE_ENDS = 775;
constexpr int32_t TEXT_STABILISED = 815;
constexpr int32_t TEXT_RESISTS = 938;
// Sub-codes of the action and fight messages sent by effects.
constexpr int32_t ACTION_END_EFFECTS = 9;
constexpr int32_t FIGHT_RAGE_TIRED = 9;
constexpr int32_t FIGHT_HIT_POINTS = 17;

// The item id of the summoned weapon's record, and its hand slot.
constexpr uint16_t SUMMONED_WEAPON_ITEM = 23;
constexpr uint16_t HAND_SLOT = 0x40;

// A row's kind may cover several asked kinds, but not the other way round: a row for all saves
// answers a question about will, while a question about all saves is answered only by a row of
// exactly that kind. The range test needs the save kinds to be numbered in a run from fortitude to
// will.
bool KindCounts(int32_t rowKind, int32_t kind) {
    if (rowKind == kind) return true;
    if (rowKind == BONUS_ALL_SAVES) return kind >= BONUS_FORTITUDE && kind <= BONUS_WILL;
    if (rowKind == BONUS_ATTACK_AND_DAMAGE) return kind == BONUS_ATTACK || kind == BONUS_DAMAGE;
    return false;
}

// The 1 is widened to 64 bits before the shift, as the type mask has 64 bits.
bool HasTypeBit(const CBrelActor& actor, int bit) { return (actor.GetTypeMask() & (uint64_t{1} << bit)) != 0; }

bool IsItemOrCharacter(const cRenderedThing& thing) {
    return thing.thingType == THING_TYPE_PLAYER_CHARACTER || thing.thingType == THING_TYPE_INTERACTIVE_ITEM;
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }

// The first player character, creature or monster of the registry's chain.
cRenderedThing* FirstCreature(const cActorList& things) {
    // The callers walk on from the result by next and most stop at the first thing that is no
    // creature. That reaches all creatures only while the chain keeps its types in the order tried
    // here.
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER}) {
        if (cRenderedThing* first = things.GetFirstOfType(type)) return first;
    }
    return nullptr;
}

// Null stands for the id -1, for an id the registry no longer knows and for a thing that is no
// actor, so callers can treat all three as a member that is gone.
CBrelActor* FindActor(const cActorList* things, int32_t id) {
    if (things == nullptr || id == -1) return nullptr;
    return dynamic_cast<CBrelActor*>(things->FindById(static_cast<ThingId>(id)));
}

// Every item the actor carries takes the change.
template <typename Change>
void ForEachCarriedItem(CBrelActor& actor, bool equippedOnly, Change change) {
    // The next entry is read after the change has run, so a change must not remove entries from
    // the inventory.
    for (sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr && (!equippedOnly || entry->equipped != 0)) change(*entry->item);
    }
}

cSoundSystem* SoundSystem() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

// An actor that has a world gets that world's scene, even a null one; the game state's world is
// asked only for an actor without a world.
CScene* SceneOf(const CBrelActor& actor) {
    if (actor.world != nullptr) return actor.world->GetScene();
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? state->world->GetScene() : nullptr;
}

}  // namespace

// -1 marks a free entry. Entries left at 0 would be looked up as the thing with id 0.
CGameEffect::CGameEffect() { affectedIds.fill(-1); }

CGameEffect::CGameEffect(int16_t effectType) : type(effectType) { affectedIds.fill(-1); }

// The order and widths written here must stay in step with LoadFile. The zeros hold places that it
// skips: 4 bytes after the duration, 1 + 4 + 4 after the suspended flag and 4 after the point. The
// false result covers a null file as well as a failed write.
bool CGameEffect::SaveFile(cFileHandle* file) const {
    ByteWriter writer;
    writer.I16(sourceSpellEffect);
    writer.I16(type);
    writer.F32(periodTimer);
    writer.F32(elapsed);
    writer.I32(duration);
    writer.U32(0);
    writer.I8(paramKind);
    writer.I8(paramValue);
    writer.U8(suspended);
    writer.U8(0);
    // The light and the visual effect.
    writer.U32(0);
    writer.U32(0);
    writer.I32(casterId);
    writer.I32(casterLevel);
    for (int32_t id : affectedIds) writer.I32(id);
    writer.F32(point.x);
    writer.F32(point.y);
    writer.F32(point.z);
    // The sound package.
    writer.U32(0);
    writer.U8(beganInCombat);
    writer.Zeros(3);
    return file != nullptr && file->Write(writer.Data().data(), writer.Size(), 1) >= 1;
}

bool CGameEffect::LoadFile(cFileHandle* file, int32_t saveVersion) {
    namespace layout = rules_save_layout::game_effect;
    const size_t size = saveVersion >= layout::FIRST_LONG_VERSION ? layout::SIZE : layout::SHORT_SIZE;
    uint8_t bytes[layout::SIZE] = {};
    if (file == nullptr || ReadGameFile(bytes, size, 1, file) < 1) return false;
    ByteReader reader(bytes, size);
    // The first four fields wait in locals until type and elapsed time have been checked, so a
    // refused record leaves this effect unchanged.
    const int16_t savedSource = reader.I16();
    const int16_t savedType = reader.I16();
    const float savedPeriod = reader.F32();
    const float savedElapsed = reader.F32();
    // A type of -1 is let through: it is an effect that had already ended when it was saved, and
    // it has no table row.
    if (savedType != -1 && GetEffectType(savedType) == nullptr) {
        DebugLog("CGameEffect::LoadFile : effect type %d does not exist.\n", static_cast<int>(savedType));
        return false;
    }
    // The elapsed time is counted in whole milliseconds later on.
    if (!(savedElapsed > -LARGEST_TIME_MS && savedElapsed <= MOST_ELAPSED_MS)) {
        // A NaN is refused here too: comparisons with it are false, and the condition above
        // negates them instead of testing for values outside the range.
        DebugLog("CGameEffect::LoadFile : elapsed time %g ms lies beyond the integers.\n",
                 static_cast<double>(savedElapsed));
        return false;
    }
    sourceSpellEffect = savedSource;
    type = savedType;
    periodTimer = savedPeriod;
    elapsed = savedElapsed;
    duration = reader.I32();
    reader.Skip(4);
    paramKind = reader.I8();
    paramValue = reader.I8();
    suspended = reader.U8();
    reader.Skip(9);
    casterId = reader.I32();
    casterLevel = reader.I32();
    for (int32_t& id : affectedIds) id = reader.I32();
    point.x = reader.F32();
    point.y = reader.F32();
    point.z = reader.F32();
    reader.Skip(4);
    // The short record ends before this flag. Read as 0, it keeps the effect from being ended
    // together with a combat in Tick.
    beganInCombat = size == layout::SIZE ? reader.U8() : 0;
    return true;
}

// Only the sound package is released here. Changes made to the holder, such as hit points,
// visibility or control, are taken back by End, so an effect still running needs End before it is
// destroyed.
CGameEffect::~CGameEffect() {
    cSoundSystem* sounds = SoundSystem();
    if (soundPackage != nullptr && sounds != nullptr) sounds->DestroyPackage(soundPackage);
}

// Starts the effect on its holder, or leaves type at -1 when it cannot start. paramKind and
// paramValue are not set here, yet StartType reads paramValue for temporary hit points and webs,
// so they must be in place before the call. The order matters: visual, area and control come
// before the type's own start, and type is tested between steps because each may reach other
// effects and end this one.
void CGameEffect::Init(int16_t source, int16_t effectType, int32_t rounds, CBrelActor* holder, int32_t caster,
                       int32_t level, const Vector3& centre) {
    const sEffectType* row = GetEffectType(effectType);
    if (row == nullptr || holder == nullptr) {
        DebugLog("WARNING: CGameEffect::Init : effect type %d cannot start.\n", effectType);
        type = -1;
        return;
    }
    sourceSpellEffect = source;
    type = effectType;
    // The given rounds come on top of the row's own: a base of 3 and 2 given rounds last 5. Tick
    // lets only a duration above 0 run out.
    duration = row->baseRounds + rounds;
    periodTimer = 0.0f;
    elapsed = 0.0f;
    target = holder;
    casterId = caster;
    casterLevel = level;
    point = centre;
    beganInCombat = ctx::IsCombatRunning() ? 1 : 0;
    // A holder keeps one effect of this type, and the newcomer gives way. Setting type is enough,
    // without End, because nothing has been started yet.
    if (type == TYPE_ONCE) {
        for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
            if (!other || other.get() == this || other->type != TYPE_ONCE) continue;
            type = -1;
            return;
        }
    }
    if (row->visual != -1) StartVisual(true);
    if (row->category == EFFECT_CATEGORY_AREA) GatherArea();
    // Handing effects to members can end this one, which clears target. The row pointer would
    // still describe the old type, so the steps below must not run.
    if (type < 0) return;
    if (row->category == EFFECT_CATEGORY_CHANGED_SIDES) ChangeSides(true);
    if (row->category == CATEGORY_HELPLESS) {
        // A character merely loses player control. Any other holder gets a changed-sides effect as
        // well, provided its type mask has bit 26 and lacks bit 18.
        if (target->thingType == THING_TYPE_PLAYER_CHARACTER) {
            target->playerControlled = 0;
        } else if (HasTypeBit(*target, TYPE_BIT_FOLLOWS_MASTER) && !HasTypeBit(*target, TYPE_BIT_MINDLESS)) {
            target->AddGameEffect(-1, TYPE_CHANGED_SIDES, duration, casterId, -1, 0, casterLevel, 0, 0, 0);
        }
    }
    if (type < 0) return;
    StartType();
    if (type < 0 || target == nullptr) return;
    const bool stops = row->category == CATEGORY_PARALYSED ||
                       row->category == CATEGORY_HELPLESS;
    // Only an actor whose turn is running has a move and an action to break off.
    if (stops && target->turnActive != 0) {
        target->StopMoving();
        target->EndAction();
    }
}

// The stored point counts only for certain types and only when none of its coordinates is 0. With
// the point (500, 300, 0) the area is centred on the holder instead.
bool CGameEffect::UsesStoredPoint() const {
    const sEffectType* row = GetEffectType(type);
    const bool pointType = type == TYPE_POINT_AREA_48 || type == TYPE_POINT_AREA_44 || type == TYPE_POINT_AREA_46 ||
                           (row != nullptr && row->areaSpellEffect != -1);
    return pointType && point.x != 0.0f && point.y != 0.0f && point.z != 0.0f;
}

// Starts the row's visual and, for a fresh effect, its two sounds. Both callers have checked that
// the row has a visual, and target must be set. The visuals of the holder's other effects are
// stopped first, so that one shows at a time; five area types keep theirs.
void CGameEffect::StartVisual(bool withSounds) {
    const sEffectType* row = GetEffectType(type);
    for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
        if (!other || other.get() == this || other->visualEffect == nullptr) continue;
        const int16_t kept = other->type;
        if (kept == TYPE_AREA_65 || kept == TYPE_AREA_67 || kept == TYPE_WEB_AREA || kept == TYPE_AREA_71 ||
            kept == TYPE_SPELL_ZONE) {
            continue;
        }
        other->visualEffect->StopEmitters();
        other->visualEffect = nullptr;
    }
    const bool atPoint = UsesStoredPoint();
    const Vector3 origin = atPoint ? point : PositionOf(*target);
    visualEffect = target->NewVisualEffect();
    if (visualEffect == nullptr) {
        if (withSounds) DebugLog("CGameEffect::Init -- Couldn't add visual effect.\n");
    } else {
        // At a stored point no target is passed, so the visual is not tied to the holder.
        visualEffect->Start(row->visual, origin, atPoint ? nullptr : target);
    }
    cSoundSystem* sounds = SoundSystem();
    if (!withSounds || sounds == nullptr) return;
    soundPackage = sounds->CreatePackage();
    // The visual's number picks one of four sound variants: visual 7 gives 7 % 4 + 1 = 4, and the
    // loop plays spell14.wav and spell24.wav.
    const int32_t variant = row->visual % 4 + 1;
    for (int32_t first = 1; first <= 2; ++first) {
        char name[32] = {};
        std::snprintf(name, sizeof name, "spell%i%i.wav", first, variant);
        const int32_t slot = soundPackage->AddSound(name, SOUND_KIND_POSITIONED, SOUND_CHANNEL, 0, 0, SOUND_VOLUME,
                                                    SOUND_PAN, origin.x, origin.y, origin.z, SOUND_RANGE, 0);
        soundPackage->Play(slot);
    }
}

Vector3 CGameEffect::AreaCentre() const { return UsesStoredPoint() ? point : PositionOf(*target); }

// Types with a radius of their own are tested before the general rule, which would otherwise give
// them 120 or 360. An area of type 63 cast at level 5 reaches 5 * 120 = 600 units.
float CGameEffect::AreaRadius() const {
    const sEffectType* row = GetEffectType(type);
    if (type == TYPE_AREA_15) return RADIUS_AREA_15;
    if (type == TYPE_POINT_AREA_48) return RADIUS_POINT_48;
    if (type == TYPE_AREA_63) return static_cast<float>(casterLevel) * RADIUS_PER_LEVEL_63;
    if (type == TYPE_AREA_65) return RADIUS_AREA_65;
    if (type == TYPE_CHARM_AREA || row == nullptr || row->areaSpellEffect == -1) return RADIUS_SMALL;
    return RADIUS_LARGE;
}

// Brings the area's effect to one member in one of two ways. Without an area spell effect the
// member gets the effect numbered one above the area's type, and the result tells whether it took
// hold. With one, the caster is made to cast that spell on the member through a message to the
// game master.
bool CGameEffect::AffectAreaMember(CBrelActor& member, int32_t rounds) {
    const sEffectType* row = GetEffectType(type);
    if (row->areaSpellEffect == -1) {
        return member.AddGameEffect(sourceSpellEffect, type + 1, rounds, casterId, -1, 0, casterLevel, 0, 0, 0);
    }
    const bool isCaster = static_cast<int32_t>(member.id) == casterId;
    // Areas of type 63 and 15 spare their own caster, and a member whose activeFlag is 0 gets no
    // spell. Such a member still yields true below, so it is recorded and UpdateArea does not try
    // it again while it stays inside.
    if (!(isCaster && (type == TYPE_AREA_63 || type == TYPE_AREA_15)) && member.activeFlag != 0) {
        ctx::Message spell;
        spell.code = GAMEMESSAGE_SPELL;
        spell.p1 = type == TYPE_AREA_67 || type == TYPE_AREA_15 ? AREA_SPELL_KIND_WIDE : AREA_SPELL_KIND;
        spell.p2 = row->areaSpellEffect;
        spell.p3 = SPELL_TARGET_THING;
        spell.p4 = static_cast<int32_t>(member.id);
        spell.p7 = casterLevel;
        spell.network = true;
        ctx::Post(ADDRESS_THING, casterId, ADDRESS_GAME_MASTER, 0, spell);
    }
    return true;
}

// Fills affectedIds from its start with the creatures in reach when the area begins. Once
// AFFECTED_COUNT members are recorded the walk stops, and creatures later in the chain have to
// wait for UpdateArea to find a free entry.
void CGameEffect::GatherArea() {
    cActorList* things = target->GetThings();
    if (things == nullptr) return;
    const Vector3 centre = AreaCentre();
    const float radius = AreaRadius();
    int recorded = 0;
    for (cRenderedThing* thing = FirstCreature(*things);
         thing != nullptr && IsCreatureType(thing->thingType) && recorded < AFFECTED_COUNT; thing = thing->next) {
        auto* member = dynamic_cast<CBrelActor*>(thing);
        // An alpha of exactly 0 is what UpdateFade leaves on a body that has faded out, and such a
        // body is no longer affected.
        if (member == nullptr || member->alpha == 0.0f) continue;
        if (type == TYPE_CHARM_AREA && static_cast<int32_t>(member->id) == casterId) continue;
        if (Distance(PositionOf(*member), centre) > radius) continue;
        const int32_t memberId = static_cast<int32_t>(member->id);
        if (AffectAreaMember(*member, duration)) affectedIds[static_cast<size_t>(recorded++)] = memberId;
        // The hand-out may have ended this effect; target would then be null, and the next turn of
        // the loop would use it through type and caster tests that no longer hold.
        if (type < 0) return;
    }
}

// Keeps affectedIds in step with who stands in the area: it drops those who left the world, takes
// in newcomers and releases those who walked out. It runs from Update, with the same centre and
// radius as GatherArea, so an area around the holder moves with it.
void CGameEffect::UpdateArea() {
    cActorList* things = target->GetThings();
    if (things == nullptr) return;
    const sEffectType* row = GetEffectType(type);
    // Members that left the world are forgotten.
    for (int32_t& id : affectedIds) {
        if (id != -1 && things->FindById(static_cast<ThingId>(id)) == nullptr) id = -1;
    }
    const Vector3 centre = AreaCentre();
    const float radius = AreaRadius();
    for (cRenderedThing* thing = FirstCreature(*things); thing != nullptr && IsCreatureType(thing->thingType);
         thing = thing->next) {
        auto* member = dynamic_cast<CBrelActor*>(thing);
        if (member == nullptr || member->alpha == 0.0f) continue;
        const int32_t memberId = static_cast<int32_t>(member->id);
        if (type == TYPE_CHARM_AREA && memberId == casterId) continue;
        int32_t* entry = nullptr;
        for (int32_t& id : affectedIds) {
            if (id == memberId) entry = &id;
        }
        // The member's own effect may have ended early. Its entry is freed so that a member still
        // inside counts as a newcomer below and is affected again in the same pass.
        if (entry != nullptr && row->areaSpellEffect == -1 && !member->HasGameEffect(type + 1)) {
            *entry = -1;
            entry = nullptr;
        }
        const bool inside = Distance(PositionOf(*member), centre) <= radius;
        // The invisible sphere takes in no newcomers: it covers only those GatherArea found at the
        // start.
        if (entry == nullptr && inside && type != TYPE_INVISIBLE_SPHERE) {
            int32_t* free = nullptr;
            for (int32_t& id : affectedIds) {
                if (id == -1 && free == nullptr) free = &id;
            }
            // A newcomer gets the rounds the area has left, not its full duration: 3 of 5 if 2 are
            // gone. With no free entry it stays unaffected until one opens.
            if (free != nullptr && AffectAreaMember(*member, RoundsLeft())) *free = memberId;
        } else if (entry != nullptr && !inside) {
            // Whoever leaves a web stays webbed until that effect runs out by itself; it is merely
            // no longer recorded.
            if (type != TYPE_WEB_AREA) member->EndEffectsByType(type + 1, false);
            *entry = -1;
        }
        if (type < 0) return;
    }
}

// Must run while type still holds the area's number, because the members' effect is found as type
// + 1. The entries are cleared in any case, also for webs, whose members keep their effect.
void CGameEffect::EndAreaMembers() {
    const cActorList* things = target->GetThings();
    for (int32_t& id : affectedIds) {
        CBrelActor* member = FindActor(things, id);
        if (member != nullptr && type != TYPE_WEB_AREA) member->EndEffectsByType(type + 1, false);
        id = -1;
    }
}

// Moves the holder to the caster's side, or back when the effect ends. Hostility is changed only
// off a network client and in a running combat, while playerControlled is set on every machine.
void CGameEffect::ChangeSides(bool starting) {
    CCombatSession* combat = ctx::GetCombat();
    const int32_t holderId = static_cast<int32_t>(target->id);
    const bool isCharacter = target->thingType == THING_TYPE_PLAYER_CHARACTER;
    if (starting) {
        for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
            if (!other || other.get() == this) continue;
            const sEffectType* otherRow = GetEffectType(other->type);
            // Older changes of side end before this one sets control, because their End gives a
            // character back to the player and would otherwise overwrite the value set below. End
            // only marks them with type -1 here, so the list can be walked on.
            if (otherRow != nullptr && otherRow->category == EFFECT_CATEGORY_CHANGED_SIDES) other->End(false);
        }
        if (!IsNetworkClient() && ctx::IsCombatRunning() && combat != nullptr) {
            combat->UpdateHostility(holderId, casterId, false);
        }
        const CBrelActor* caster = FindActor(target->GetThings(), casterId);
        const bool casterIsCharacter = caster != nullptr && caster->thingType == THING_TYPE_PLAYER_CHARACTER;
        // A character stays under player control only when the caster is a player character too;
        // other holders get 0.
        target->playerControlled = isCharacter && casterIsCharacter ? 1 : 0;
        return;
    }
    if (IsNetworkClient()) {
        if (isCharacter) target->playerControlled = 1;
        return;
    }
    if (ctx::IsCombatRunning() && combat != nullptr) {
        combat->UpdateHostility(holderId, casterId, true);
        combat->UpdateHostility(holderId, holderId, false);
    }
    if (isCharacter) target->playerControlled = 1;
}

// Creates the light in the holder's scene and records scene and serial with it, so that LiveLight
// can tell later whether the pointer still holds. Init asks for a fade-in; a loaded game and a
// changed scene do not, so there the light does not brighten a second time.
void CGameEffect::MakeLight(bool fadeIn) {
    CScene* scene = SceneOf(*target);
    if (scene == nullptr) return;
    light = scene->AddDynamicLight();
    lightScene = scene;
    lightSceneSerial = scene->GetSerial();
    if (light == nullptr) return;
    light->state = CLight::STATE_ON;
    light->colour.Set(0.0f, 1.0f, 1.0f, 1.0f);
    light->range = LIGHT_RANGE;
    light->lightFlag = 1;
    light->lightsBackdrop = 0;
    if (fadeIn) light->SetColourFade(true, ColorValue{}, ColorValue{0.0f, 1.0f, 1.0f, 0.25f}, LIGHT_FADE_RATE);
    // The light just made counts as live, so this call goes on to place it and does not come back
    // to MakeLight.
    UpdateLight();
}

// Gives the light only while the holder's present scene is the one it was made in and still holds
// it. Otherwise both pointers are dropped without touching the light, which may have been
// destroyed with its scene. Code that uses the light goes through here first.
CLight* CGameEffect::LiveLight() {
    if (light == nullptr) return nullptr;
    const CScene* scene = target != nullptr ? SceneOf(*target) : nullptr;
    // A scene made where the old one stood is another scene.
    if (scene != nullptr && scene == lightScene && scene->GetSerial() == lightSceneSerial && scene->HoldsLight(light)) {
        return light;
    }
    light = nullptr;
    lightScene = nullptr;
    return nullptr;
}

// Lets go of the light without removing it from its scene, unlike the end of the light effect,
// which removes a light that is still live.
void CGameEffect::ForgetLight() {
    light = nullptr;
    lightScene = nullptr;
}

void CGameEffect::UpdateLight() {
    CLight* live = LiveLight();
    // A light its scene took with it comes again in the current scene.
    if (live == nullptr && type == TYPE_LIGHT && SceneOf(*target) != nullptr) {
        MakeLight(false);
        return;
    }
    if (live == nullptr) return;
    Vector3 forward;
    target->GetForwardVector(forward);
    // The height is dropped and the rest scaled to length 1, so the light stays 24 units ahead on
    // the level however the holder leans. A holder at (100, 50, 0) facing along x has it at (124,
    // 50, 108). Facing straight up leaves a zero vector, which is not normalized, and the light
    // hangs right above.
    forward.z = 0.0f;
    if (forward.Length() > 0.0f) forward.Normalize();
    const Vector3 at = PositionOf(*target) + forward * LIGHT_AHEAD + Vector3(0.0f, 0.0f, LIGHT_ABOVE);
    live->SetPosition(at.x, at.y, at.z);
}

// Makes the changes that belong to single effect types; whatever lasts on the holder is undone in
// UndoType, so a new case here usually needs its partner there. Restore does not call this,
// because hit points would be added a second time.
void CGameEffect::StartType() {
    switch (type) {
    case TYPE_RAGE:
    case TYPE_GREATER_RAGE: {
        // The gain is kept in paramValue so that UndoType takes off the same number even if the
        // class level has changed since. A class level of 5 gives 10, added to both current and
        // maximum hit points.
        paramValue = static_cast<int8_t>(2 * target->GetClassLevel(CLASS_RAGER));
        target->SetHitPoints(target->hitPoints + paramValue);
        target->SetMaxHitPoints(target->maxHitPoints + paramValue);
        break;
    }
    case TYPE_DEAD: {
        // The body and all it carries are shown and their own fading is switched off, since
        // UpdateFade drives their alpha from here on.
        target->fadeFlag = 0;
        target->visible = 1;
        ForEachCarriedItem(*target, false, [](CEquipment& item) {
            item.fadeFlag = 0;
            item.visible = 1;
        });
        // For this type casterLevel serves as a countdown in milliseconds: UpdateFade waits for it
        // to reach 0 before fading. Figure 10 starts at 0 and fades without the wait.
        casterLevel = target->figureTypeId == FIGURE_FADES_AT_ONCE ? 0 : DEAD_FADE_DELAY_MS;
        break;
    }
    case TYPE_TEMPORARY_HIT_POINTS:
    case TYPE_TEMPORARY_HIT_POINTS_18:
    case TYPE_TEMPORARY_HIT_POINTS_31: target->tempHitPoints += paramValue; break;
    case TYPE_LIGHT: MakeLight(true); break;
    case TYPE_DARKNESS: {
        cActorList* things = target->GetThings();
        if (things == nullptr) break;
        const Vector3 centre = PositionOf(*target);
        for (cRenderedThing* thing = FirstCreature(*things); thing != nullptr && IsCreatureType(thing->thingType);
             thing = thing->next) {
            auto* actor = dynamic_cast<CBrelActor*>(thing);
            if (actor != nullptr && Distance(PositionOf(*actor), centre) <= DARKNESS_REACH) {
                // Darkness puts out the light effects of all creatures within 240 units, the
                // holder included. Lights started later are not affected, as this is done once.
                actor->EndEffectsByType(TYPE_LIGHT, true);
            }
        }
        break;
    }
    case TYPE_INVISIBLE:
    case TYPE_INVISIBLE_38: ApplyInvisibility(); break;
    case 51:
    case 53:
    case 54:
    case 55:
    case 56: {
        CCombatSession* combat = ctx::GetCombat();
        const int32_t holderId = static_cast<int32_t>(target->id);
        // Hostility is left to the machine that is no client, and only matters while a combat
        // runs.
        if (!IsNetworkClient() && ctx::IsCombatRunning() && combat != nullptr) {
            combat->UpdateHostility(holderId, holderId, true);
        }
        break;
    }
    case TYPE_TRAP_SENSE:
        if (cActorList* things = target->GetThings()) things->HighlightType(1, true);
        break;
    case TYPE_CHARM_AREA:
        // The holder itself changes sides besides the members GatherArea finds. UndoType ends this
        // added effect by its type.
        target->AddGameEffect(-1, TYPE_CHANGED_SIDES, duration, casterId, -1, 0, casterLevel, 0, 0, 0);
        break;
    case TYPE_SUMMONED_WEAPON: SummonWeapon(); break;
    // These numbers lie one above the area types 63, 65 and 67, so they are what an area without a
    // spell effect hands to its members. Being caught breaks off a move once; it is not stopped
    // again later.
    case 64:
    case 66:
    case 68: target->StopMoving(); break;
    // Here paramValue holds the extra rounds, and Restart replaces the duration worked out in Init
    // with the row's base rounds plus that value.
    case TYPE_WEBBED: Restart(paramValue); break;
    case TYPE_DESTROYS_LEVELLESS: {
        // A holder of level 0 is dealt its hit points plus 10: at 6 hit points that is 16, which
        // reaches -10, the value DEAD_BELOW names. Others take no damage and at most see a text.
        if (target->GetCharacterLevel() == 0) {
            target->TakeDamage(0, target->GetHitPoints() + 10, -1, 0);
        } else if (target->activeFlag != 0) {
            ctx::Message text;
            text.code = GAMEMESSAGE_SHOW_TEXT;
            text.p1 = TEXT_RESISTS;
            text.p2 = 255;
            text.p4 = 255;
            ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(target->id), text);
        }
        break;
    }
    default: break;
    }
}

// Characters stay faintly visible, so only their alpha drops; other holders vanish by their
// visible flag. Carried items follow the same way, or weapons would float in the air. Running it
// twice does no harm, which lets Restore use it.
void CGameEffect::ApplyInvisibility() {
    if (IsItemOrCharacter(*target)) {
        target->alpha = SEE_THROUGH_ALPHA;
        target->fadeFlag = 0;
        ForEachCarriedItem(*target, false, [](CEquipment& item) {
            item.alpha = SEE_THROUGH_ALPHA;
            item.fadeFlag = 0;
        });
        return;
    }
    target->visible = 0;
    ForEachCarriedItem(*target, false, [](CEquipment& item) { item.visible = 0; });
}

// Creates the weapon, gives it to the registry, puts it in the holder's pages and then in its
// hand. Each failure leaves before affectedIds is written, so UndoType finds -1 and removes
// nothing.
void CGameEffect::SummonWeapon() {
    cActorList* things = target->GetThings();
    if (things == nullptr) return;
    int32_t index = FindItemIndexById(SUMMONED_WEAPON_ITEM);
    // If the tables lack the weapon's item id, the first record is used.
    if (index < 0) index = 0;
    auto weapon = std::make_unique<CEquipment>();
    weapon->SetItem(index, target->world);
    // The plain pointer is taken before the registry becomes the owner; weapon is empty after the
    // move. The id is read only once the registry has accepted the item.
    CEquipment* item = weapon.get();
    if (!things->Add(std::move(weapon))) return;
    const auto weaponId = static_cast<int32_t>(item->id);
    if (!target->AddToInventoryPages(item)) {
        // Without room in the pages nobody would hold the weapon, so it is taken out of the
        // registry again.
        things->Remove(item->id, true);
        return;
    }
    // The first entry carries the weapon's id to UndoType, and it goes into the save with the
    // other ids, so a loaded game can still remove the weapon.
    affectedIds[0] = weaponId;
    if (auto* character = dynamic_cast<CPlayerCharacter*>(target)) {
        character->SwapEquipment(weaponId, HAND_SLOT, true, false);
    } else if (sInventory* entry = target->FindItem(weaponId)) {
        // A holder that is no player character has its weapon equipped by hand: it leaves the
        // pages, while its inventory entry stays and is marked as worn in the hand slot.
        target->GetInventoryPages().RemoveItem(weaponId);
        entry->equipped = 1;
        entry->slotMask = HAND_SLOT;
    }
    item->tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    item->alpha = 1.0f;
    item->visible = 1;
}

// Ties a loaded effect to its holder and brings back what the save does not hold: the visual
// without sounds, the corpse's visual, the light without its fade, and invisibility. Timers,
// duration and parameters stay as loaded. The pointers are cleared and not released, so the effect
// must not own a running sound or light at this point.
void CGameEffect::Restore(CBrelActor* owner) {
    visualEffect = nullptr;
    light = nullptr;
    lightScene = nullptr;
    soundPackage = nullptr;
    target = owner;
    const sEffectType* row = GetEffectType(type);
    if (row == nullptr || target == nullptr) return;
    if (row->visual != -1) StartVisual(false);
    if (type == TYPE_DYING && target->GetHitPoints() <= DEAD_BELOW) target->AttachVisualEffect(CORPSE_EFFECT);
    if (type == TYPE_LIGHT) MakeLight(false);
    if (type == TYPE_INVISIBLE || type == TYPE_INVISIBLE_38) ApplyInvisibility();
}

// Starts the time over with a new duration, the row's base rounds plus the given ones. Type,
// members and the change made to the holder stay.
void CGameEffect::Restart(int16_t extraRounds) {
    const sEffectType* row = GetEffectType(type);
    duration = (row != nullptr ? row->baseRounds : 0) + extraRounds;
    periodTimer = 0.0f;
    elapsed = 0.0f;
}

// Advances the effect by dt milliseconds. A suspended effect gains neither period nor elapsed
// time, so it resumes where it stopped. The periodic action comes before the end tests, which lets
// an effect act once more in the tick in which it runs out.
void CGameEffect::Tick(float dt, bool endFlag) {
    if (suspended != 0 || type < 0 || target == nullptr) return;
    const sEffectType* row = GetEffectType(type);
    periodTimer += dt;
    elapsed = std::min(elapsed + dt, MOST_ELAPSED_MS);
    // The period is in seconds and the timer in milliseconds: a period of 6 is due at 6000. The
    // timer then restarts at 0 and the surplus is dropped, so a single tick of 13000 runs the
    // action once, not twice.
    if (row->period != -1 && periodTimer * 0.001f >= static_cast<float>(row->period)) {
        RunPeriodicAction();
        periodTimer = 0.0f;
        // The action can end the effect, as TickDying does; target is then null and the row is
        // that of the old type.
        if (type < 0) return;
    }
    // The end of a combat takes only effects that began in one, and of those the ones without a
    // limit of their own or whose row asks for it.
    if (beganInCombat != 0 && endFlag && (duration == -1 || row->combatEnd != 0)) {
        End(endFlag);
        return;
    }
    if (duration > 0 && RoundsGone() >= duration) End(endFlag);
}

// Spell zones and webs are picked by type before the category is looked at. In the periodic
// categories the effect's own parameter wins, and the row's first entry is used only when
// paramKind does not name a matching kind. Ability kinds 32 to 37 become abilities 0 to 5, so kind
// 34 changes ability 2.
void CGameEffect::RunPeriodicAction() {
    const sEffectType* row = GetEffectType(type);
    if (type == TYPE_SPELL_ZONE) {
        TickSpellZone();
    } else if (type == TYPE_WEB_AREA) {
        TickWeb();
    } else if (row->category == EFFECT_CATEGORY_DYING) {
        TickDying();
    } else if (row->category == EFFECT_CATEGORY_PERIODIC) {
        if (paramKind == PARAM_HIT_POINT_DAMAGE) {
            TakePeriodicDamage(paramValue);
        } else if (paramKind >= PARAM_ABILITY_FIRST && paramKind <= PARAM_ABILITY_LAST) {
            target->ChangeAbility(paramKind - PARAM_ABILITY_FIRST, paramValue, false);
        } else if (row->bonusKind[0] >= PARAM_ABILITY_FIRST && row->bonusKind[0] <= PARAM_ABILITY_LAST) {
            target->ChangeAbility(row->bonusKind[0] - PARAM_ABILITY_FIRST, row->bonusValue[0], false);
        }
    } else if (row->category == EFFECT_CATEGORY_PERIODIC_DAMAGE) {
        if (paramKind == PARAM_PERIODIC_DAMAGE) {
            TakePeriodicDamage(paramValue);
        } else if (row->bonusKind[0] == PARAM_PERIODIC_DAMAGE) {
            TakePeriodicDamage(row->bonusValue[0]);
        }
    }
}

void CGameEffect::TakePeriodicDamage(int32_t amount) {
    // The running total on the holder grows with each period and is set back to 0 in End.
    target->ongoingDamage += amount;
    target->TakeDamage(0, amount, -1, 0);
}

// Has the caster cast the zone's spell again on each recorded member. When the caster is gone or
// below 1 hit point, or the member is gone, the entry is freed and no spell is sent. A member with
// activeFlag 0 keeps its entry but is passed over this time.
void CGameEffect::TickSpellZone() {
    const sEffectType* row = GetEffectType(type);
    const cActorList* things = target->GetThings();
    for (int32_t& id : affectedIds) {
        if (id == -1) continue;
        const CBrelActor* member = FindActor(things, id);
        const CBrelActor* caster = FindActor(things, casterId);
        if (member == nullptr || caster == nullptr || caster->GetHitPoints() < 1) {
            id = -1;
            continue;
        }
        if (member->activeFlag == 0) continue;
        ctx::Message spell;
        spell.code = GAMEMESSAGE_SPELL;
        spell.p1 = AREA_SPELL_KIND;
        spell.p2 = row->areaSpellEffect;
        spell.p3 = SPELL_TARGET_THING;
        spell.p4 = id;
        spell.p7 = casterLevel;
        spell.network = true;
        ctx::Post(ADDRESS_THING, casterId, ADDRESS_GAME_MASTER, 0, spell);
    }
}

// Renews the webbed effect of members within 360 units of the web's point, so that it does not run
// out while they stay near. Members further off keep their entry and their remaining time.
void CGameEffect::TickWeb() {
    const cActorList* things = target->GetThings();
    for (int32_t& id : affectedIds) {
        if (id == -1) continue;
        CBrelActor* member = FindActor(things, id);
        if (member == nullptr) {
            id = -1;
            continue;
        }
        if (Distance(PositionOf(*member), point) >= WEB_REACH) continue;
        for (const std::unique_ptr<CGameEffect>& held : member->gameEffects) {
            if (!held || held->type != TYPE_WEBBED) continue;
            // With a paramValue of 3 the effect starts over with its base rounds plus 4.
            // paramValue itself does not change, so repeated renewals do not pile up.
            held->Restart(static_cast<int16_t>(held->paramValue + 1));
            break;
        }
    }
}

// Runs each period for a dying holder with hit points from -9 to 0. Above that it has recovered
// and at -10 or less it is dead; both end the effect, and UndoType tells the two apart.
void CGameEffect::TickDying() {
    const int32_t hitPoints = target->GetHitPoints();
    if (hitPoints > 0 || hitPoints < DEAD_BELOW + 1) {
        End(false);
        return;
    }
    // Only the host rolls; what comes of the roll goes to every machine, so
    // that the dying character bleeds, or lies stabilised, alike on all.
    if (IsNetworkClient()) return;
    const int32_t holderId = static_cast<int32_t>(target->id);
    if (RollDice(10, 1) == 1) {
        ctx::Message stabilised;
        stabilised.code = GAMEMESSAGE_ACTION;
        stabilised.p1 = ACTION_END_EFFECTS;
        stabilised.p2 = TYPE_DYING;
        stabilised.network = true;
        ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, holderId, stabilised);
        ctx::Message text;
        text.code = GAMEMESSAGE_SHOW_TEXT;
        text.p1 = TEXT_STABILISED;
        text.p3 = 255;
        text.network = true;
        ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, holderId, text);
        target->SetState(STATE_LYING, true);
        return;
    }
    ctx::Message bleeding;
    // The message carries the new value and not the loss, so a holder at -3 is sent -4. Hit points
    // are not changed here; at -9 the message carries -10, and the next period ends the effect.
    bleeding.code = GAMEMESSAGE_FIGHT_COMMAND;
    bleeding.p1 = FIGHT_HIT_POINTS;
    bleeding.p2 = hitPoints - 1;
    bleeding.p7 = 1;
    bleeding.network = true;
    ctx::Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, holderId, bleeding);
}

// Does the work that cannot wait for a period. A holder healed above 0 stops dying at once, and
// the return is needed since End clears target. The area comes last because its members' effects
// can end this one.
void CGameEffect::Update(float dt) {
    if (type < 0 || target == nullptr) return;
    const sEffectType* row = GetEffectType(type);
    if (type == TYPE_MAGIC_CONE) UpdateCone();
    if (type == TYPE_DEAD) UpdateFade(dt);
    if (type == TYPE_DYING && target->GetHitPoints() > 0) {
        End(false);
        return;
    }
    if (type == TYPE_LIGHT) UpdateLight();
    if (row->category == EFFECT_CATEGORY_AREA) UpdateArea();
}

// Lights up the magic things in front of the holder and turns the others off again as it turns.
// The holder and what it owns glow in any direction.
void CGameEffect::UpdateCone() {
    cActorList* things = target->GetThings();
    if (things == nullptr) return;
    const Vector3 origin = PositionOf(*target);
    Vector3 forward;
    target->GetForwardVector(forward);
    const float limit = std::cos(CONE_HALF_ANGLE * 3.14159265f / 180.0f);
    const int32_t holderId = static_cast<int32_t>(target->id);
    cRenderedThing* thing = FirstCreature(*things);
    while (thing != nullptr) {
        if (thing->thingType == THING_TYPE_MISSILE) {
            // Arriving at the missiles, the walk jumps to the first treasure, or to the first
            // interactive item if there is none, and it stops at types beyond those. Like
            // FirstCreature this relies on a chain ordered by type.
            thing = things->GetFirstOfType(THING_TYPE_TREASURE);
            if (thing == nullptr) thing = things->GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
            continue;
        }
        if (thing->thingType > THING_TYPE_INTERACTIVE_ITEM) break;
        if (thing == target || thing->GetOwnerId() == holderId) {
            thing->SetHighlight(0, true);
        } else {
            const Vector3 toward = PositionOf(*thing) - origin;
            const float length = toward.Length() * forward.Length();
            // The product of the two vectors divided by their lengths is the cosine of the angle
            // between them, to be at least cos 45, about 0.707. A thing 100 ahead and 50 aside has
            // 0.894 and lies inside; 50 ahead and 100 aside gives 0.447, outside. A length of 0
            // counts as inside, which also avoids dividing by it.
            const bool inside = length == 0.0f || (forward * toward) / length >= limit;
            thing->SetHighlight(0, inside);
        }
        thing = thing->next;
    }
}

void CGameEffect::UpdateFade(float dt) {
    if (casterLevel > 0) {
        // Only whole milliseconds are taken off: a step of 16.7 counts as 16.
        casterLevel -= static_cast<int32_t>(dt);
        return;
    }
    // At 0.0005 per millisecond a fully opaque body is gone after 2000 ms.
    target->alpha -= dt * DEAD_FADE_PER_MS;
    const bool gone = target->alpha <= 0.0f;
    if (gone) {
        // Set to exactly 0, because the area walks compare alpha with 0 to pass over faded bodies.
        target->alpha = 0.0f;
        target->visible = 0;
    }
    const float alpha = target->alpha;
    ForEachCarriedItem(*target, false, [alpha, gone](CEquipment& item) {
        item.alpha = alpha;
        if (gone) item.visible = 0;
    });
}

// Takes the effect off its holder and marks it as over with type -1; the object stays in the
// holder's list. All undoing comes first, since it needs type, target and row. With quiet set, the
// end of a rage does not tire the holder.
void CGameEffect::End(bool quiet) {
    // Undoing can end other effects or make the holder fall, which may lead back to this effect.
    // The flag keeps it from being undone twice.
    if (ending_) return;
    ending_ = true;
    const sEffectType* row = GetEffectType(type);
    if (row != nullptr && target != nullptr) {
        if (visualEffect != nullptr) {
            visualEffect->duration = 0.0f;
            visualEffect->StopEmitters();
            visualEffect = nullptr;
        }
        cSoundSystem* sounds = SoundSystem();
        if (soundPackage != nullptr && sounds != nullptr) soundPackage = sounds->DestroyPackage(soundPackage);
        // The members are released while type is still set, since their effect is looked up as
        // type + 1.
        if (row->category == EFFECT_CATEGORY_AREA) EndAreaMembers();
        if (row->category == EFFECT_CATEGORY_CHANGED_SIDES) ChangeSides(false);
        if (row->category == CATEGORY_HELPLESS && target->thingType == THING_TYPE_PLAYER_CHARACTER) {
            target->playerControlled = 1;
        }
        UndoType(quiet);
        const bool periodicDamage =
            (row->category == EFFECT_CATEGORY_PERIODIC && paramKind == PARAM_HIT_POINT_DAMAGE) ||
            (row->category == EFFECT_CATEGORY_PERIODIC_DAMAGE &&
             (paramKind == PARAM_PERIODIC_DAMAGE || row->bonusKind[0] == PARAM_PERIODIC_DAMAGE));
        if (periodicDamage && target != nullptr) target->ongoingDamage = 0;
    }
    // Needs target, so it has to come before the pointer is cleared. This effect still has its
    // type at that moment, and ResumeSuspended leaves it out by address.
    if (sourceSpellEffect == SOURCE_SUSPENDING && target != nullptr) ResumeSuspended();
    target = nullptr;
    periodTimer = 0.0f;
    elapsed = 0.0f;
    type = -1;
    ending_ = false;
}

// Two passes are needed: as long as another live effect from the same source is on the holder,
// nothing resumes. Only then are the effects of the periodic category set going again.
void CGameEffect::ResumeSuspended() {
    for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
        if (other && other.get() != this && other->type >= 0 && other->sourceSpellEffect == SOURCE_SUSPENDING) {
            return;
        }
    }
    for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
        const sEffectType* otherRow = other ? GetEffectType(other->type) : nullptr;
        if (otherRow != nullptr && otherRow->category == EFFECT_CATEGORY_PERIODIC) other->suspended = 0;
    }
}

// The counterpart of StartType, called from End with target and type still set. Types without a
// case have nothing more to take back.
void CGameEffect::UndoType(bool quiet) {
    const int32_t holderId = static_cast<int32_t>(target->id);
    switch (type) {
    case TYPE_DYING:
        if (target->GetHitPoints() <= DEAD_BELOW) {
            target->AttachVisualEffect(CORPSE_EFFECT);
        } else if (target->thingType == THING_TYPE_PLAYER_CHARACTER && target->GetHitPoints() <= 0 &&
                   IsNetworkClient()) {
            target->SetState(STATE_LYING, true);
        }
        break;
    case TYPE_RAGE:
    case TYPE_GREATER_RAGE: {
        // The end of a rage cannot bring the holder down: with a paramValue of 10, 15 hit points
        // become 5, but 8 stay 8. The maximum drops in both cases.
        if (target->GetHitPoints() - paramValue > 0) target->SetHitPoints(target->hitPoints - paramValue);
        target->SetMaxHitPoints(target->maxHitPoints - paramValue);
        if (!quiet) {
            ctx::Message tired;
            tired.code = GAMEMESSAGE_FIGHT_COMMAND;
            tired.p1 = FIGHT_RAGE_TIRED;
            tired.p2 = 1;
            ctx::Post(ADDRESS_THING, holderId, ADDRESS_THING, holderId, tired);
        }
        if (target->activeFlag != 0) {
            ctx::Message text;
            text.code = GAMEMESSAGE_SHOW_TEXT;
            text.p1 = TEXT_RAGE_ENDS;
            text.p2 = holderId;
            ctx::Post(ADDRESS_THING, holderId, ADDRESS_GAME, 0, text);
        }
        break;
    }
    case TYPE_TEMPORARY_HIT_POINTS:
    case TYPE_TEMPORARY_HIT_POINTS_18:
    case TYPE_TEMPORARY_HIT_POINTS_31: {
        target->tempHitPoints -= paramValue;
        // Damage may have used up part of these points since the start, so the difference can fall
        // below 0.
        if (target->tempHitPoints < 0) target->tempHitPoints = 0;
        // Kept up only by them, the holder now falls as a last hit point of
        // unseen damage makes it fall.
        if (target->GetHitPoints() < 1 && !target->HasGameEffect(TYPE_DYING) && !target->HasGameEffect(TYPE_DEAD)) {
            target->FallFromDamage(DAMAGE_UNSEEN, 1);
        }
        break;
    }
    case TYPE_MAGIC_CONE:
        if (cActorList* things = target->GetThings()) things->HighlightType(0, false);
        break;
    case TYPE_LIGHT:
        // LiveLight must come first: it clears lightScene when the scene has changed, and the
        // scene is used only if it returned a light.
        if (CLight* live = LiveLight()) lightScene->RemoveLight(live);
        light = nullptr;
        lightScene = nullptr;
        break;
    case TYPE_INVISIBLE:
    case TYPE_INVISIBLE_38: UndoInvisibility(); break;
    case TYPE_KNOCKED_DOWN: {
        bool stance = target->thingType == THING_TYPE_PLAYER_CHARACTER;
        // Player characters get up into combat stance, monsters only if their figure type is 14 or
        // more. A monster without a record and any other creature go to idle.
        if (const auto* monster = dynamic_cast<const CMonster*>(target)) {
            const sMonsterRecord* record = monster->GetRecord();
            stance = record != nullptr && record->figureType >= FIRST_STANCE_FIGURE;
        }
        target->SetState(stance ? STATE_READY : STATE_IDLE, true);
        break;
    }
    case TYPE_TRAP_SENSE:
        if (cActorList* things = target->GetThings()) things->HighlightType(1, false);
        break;
    case TYPE_CHARM_AREA: target->EndEffectsByType(TYPE_CHANGED_SIDES, false); break;
    case TYPE_BLINK: {
        // Blinking ends visible, unless an invisibility effect hides the holder through the same
        // flag. That concerns only holders that are no player characters, since characters are
        // made invisible through alpha.
        const bool staysHidden = target->thingType != THING_TYPE_PLAYER_CHARACTER &&
                                 (target->HasGameEffect(TYPE_INVISIBLE) || target->HasGameEffect(TYPE_INVISIBLE_38));
        target->visible = staysHidden ? 0 : 1;
        break;
    }
    case TYPE_SUMMONED_WEAPON: {
        const int32_t weaponId = affectedIds[0];
        // No weapon was handed out, or it has been taken back already.
        if (weaponId == -1) break;
        // The inventory entry points at the weapon, so it goes before the registry removes the
        // object.
        target->RemoveInventoryItem(weaponId);
        if (cActorList* things = target->GetThings()) things->Remove(static_cast<ThingId>(weaponId), true);
        affectedIds[0] = -1;
        break;
    }
    default: break;
    }
}

void CGameEffect::UndoInvisibility() {
    // Another invisibility on the holder keeps it hidden, so only the last one to end brings it
    // back into view.
    for (const std::unique_ptr<CGameEffect>& other : target->gameEffects) {
        if (other && other.get() != this && (other->type == TYPE_INVISIBLE || other->type == TYPE_INVISIBLE_38)) {
            return;
        }
    }
    if (IsItemOrCharacter(*target)) {
        target->alpha = 1.0f;
        target->fadeFlag = 1;
        ForEachCarriedItem(*target, false, [](CEquipment& item) {
            item.alpha = 1.0f;
            item.fadeFlag = 1;
        });
        return;
    }
    target->visible = 1;
    // Only equipped items are shown again, although all of them were hidden; what lies in the pack
    // stays out of sight.
    ForEachCarriedItem(*target, true, [](CEquipment& item) { item.visible = 1; });
}

// Adds up the row's entries of the asked bonus type, unlike an item, where the first match
// decides. An attack entry of 1 and an attack-and-damage entry of 2, both of the asked type, give
// 3 for attack and 2 for damage.
int8_t CGameEffect::GetBonus(int32_t kind, int32_t bonusType) const {
    const sEffectType* row = GetEffectType(type);
    if (row == nullptr) return 0;
    if (row->opponentRestriction != 0 && row->opponentRestriction != ANYONE) {
        // The restriction is a bit number here, not a mask: 5 tests bit 5 of the opponent's types.
        // Numbers from 64 up are turned away before the shift, which would be undefined for them.
        const uint32_t bit = static_cast<uint32_t>(row->opponentRestriction & 0xFFFFFFFF);
        if (target == nullptr || target->opponentTypeMask == ANYONE || bit >= 64) return 0;
        if ((target->opponentTypeMask & (uint64_t{1} << bit)) == 0) return 0;
    }
    int32_t sum = 0;
    for (int entry = 0; entry < sEffectType::ENTRIES; ++entry) {
        if (row->bonusType[entry] != bonusType) continue;
        // A set parameter takes the place of the row's first entry, but still under that entry's
        // bonus type. It must match the asked kind exactly, so a parameter for all saves does not
        // answer for will.
        if (entry == 0 && paramKind != -1) {
            if (paramKind == kind) sum += paramValue;
        } else if (row->bonusKind[entry] != -1 && KindCounts(row->bonusKind[entry], kind)) {
            sum += row->bonusValue[entry];
        }
    }
    return static_cast<int8_t>(sum);
}

// Counts full rounds only: just short of three rounds gives 2.
int64_t CGameEffect::RoundsGone() const {
    // Wider than the elapsed time can be: no conversion overflows.
    return static_cast<int64_t>(elapsed) / ROUND_MS;
}

// Gives -1 for an effect without a limit, otherwise 0 up to the duration: 5 rounds with 2 gone
// leave 3. The upper bound matters for a loaded game, whose elapsed time may be negative and would
// make more rounds remain than there were.
int32_t CGameEffect::RoundsLeft() const {
    if (duration <= 0) return -1;
    const int64_t left = int64_t{duration} - RoundsGone();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, duration));
}
