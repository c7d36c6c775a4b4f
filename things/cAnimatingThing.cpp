/*
 * Turns the states of a character, creature, monster or item into figure animations and positioned
 * sounds. Spawn builds the figure and the sound package, and the sound loaders fill a table of
 * package slots by state and variant. SetState and StopMoving merely flip flags; Update compares
 * these with the flags of started states and calls StartState, StateStillPlays or EndState
 * accordingly. Update also advances the figure and copies its position back to the thing, so
 * figure and thing must be moved together through SetPosition. Release gives up the figure and the
 * package.
 */
#include "things/cAnimatingThing.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/SystemTime.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/figure/CFigureBoneBoxes.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/FigureTypeTable.h"
#include "engine/figure/NmFigureSkin.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/rand/Random.h"
#include "things/ThingTables.h"
#include "things/cActor.h"
#include "things/detail/PlayState.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

constexpr float DEGREES_TO_RADIANS = 0.01745328f;
// Common options of every sound of an animating thing: positioned ("fake
// 3D") on the effects channel, full volume, centred, heard 600 units away.
constexpr int32_t SOUND_VOLUME = 100;
constexpr int32_t SOUND_PAN = 64;
constexpr float SOUND_RANGE = 600.0f;

// A dt of this size applies states without their sounds; one of 10000 runs
// animations to their end.
constexpr float SILENT_STEP = 100000.0f;
constexpr float SKIP_AHEAD_STEP = 10000.0f;
// How long a player character's figure stays hidden after a stance change; Update shows it again
// once more than this has passed.
constexpr int32_t SWAP_HIDE_MS = 400;
// Five minutes: a thing at rest for longer is put back each frame to where the frame began, so its
// idle animation cannot carry it away.
constexpr int32_t IDLE_REPLACE_MS = 300000;
// Compared with a squared length, so the limit is a distance of 4 units.
constexpr float PUSHED_BACK_SQUARED = 16.0f;
// The transition StartState uses outside the stance table, and the one EndState uses when a stance
// figure settles out of combat after an attack or a hit.
constexpr float STANDARD_TRANSITION = 200.0f;
constexpr float SPAWN_ANIMATION_RATE = 0.5f;
constexpr float BOUNDS_MARGIN = 20.0f;

// Figure-type ids with a fixed role in the animation.
constexpr int32_t CREATURE_MODEL_LIMIT = 14;  // creature figures are 0 to 13
constexpr int32_t MODEL_PORTAL = 174;
constexpr int32_t MODEL_SPIRE = 218;
constexpr int32_t MODEL_RESTLESS_CREATURE = 22;
constexpr int32_t MODEL_DOUBLE_ATTACK_ORC = 7;
constexpr int32_t MODEL_NO_BREAK_DOOR = 71;
constexpr int32_t MODEL_SLOW_DOOR = 75;
constexpr int32_t MODEL_ONE_CAST_CREATURE = 1;
constexpr int32_t MODEL_ONCE_ONLY = 198;
constexpr int32_t ITEM_KIND_OBSTRUCTION = 1;
constexpr int32_t ITEM_KIND_CONTAINER = 3;

// The states whose animation loops: their sounds stop when another starts.
bool IsLoopingState(int32_t state) { return DefaultActionTable[state].looping != 0; }

// Null when the services are not there; callers then go on without sound.
cSoundSystem* GetSounds() {
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetSoundSystem() : nullptr;
}

// Milliseconds from then to now on the wrapping 32-bit clock.
int32_t Elapsed(uint32_t now, int32_t then) { return static_cast<int32_t>(now - static_cast<uint32_t>(then)); }

// The first length characters of path, from after their last slash.
std::string AfterLastSlash(const char* path, size_t length) {
    std::string text(path, length);
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// The path without its last cut characters, then after its last slash.
std::string PathStem(const char* path, size_t cut) {
    const size_t length = std::strlen(path);
    return AfterLastSlash(path, length > cut ? length - cut : 0);
}

// The path without its last cut characters, folders kept.
std::string PathStemKeepingFolders(const char* path, size_t cut) {
    const size_t length = std::strlen(path);
    return std::string(path, length > cut ? length - cut : 0);
}

// The decimal digits of a number that is 0 or more; nothing for a negative
// one (no variant).
std::string VariantDigits(int32_t variant) { return variant >= 0 ? std::to_string(variant) : std::string(); }

// Items whose close state plays its own animation forwards. StartState closes the other items by
// running the opening animation in reverse.
bool IsItemCloseModel(int32_t model) { return model == 71 || model == MODEL_PORTAL || (model >= 260 && model <= 264); }

}  // namespace

// -1 marks an empty sound slot. Slot 0 is a valid package slot, so zeroed entries would make a new
// thing play and move sounds it never added.
cAnimatingThing::cAnimatingThing() {
    for (auto& slots : actionSounds) {
        for (int16_t& slot : slots) slot = -1;
    }
}

// The qualified call runs this class's Release without virtual dispatch.
cAnimatingThing::~cAnimatingThing() { cAnimatingThing::Release(); }

// The figure is released before it is deleted. The package goes back through the sound system that
// made it, so without a sound system the pointer is left as it is.
void cAnimatingThing::Release() {
    if (figure) {
        figure->Release();
        figure.reset();
    }
    if (cSoundSystem* sounds = GetSounds(); sounds != nullptr && soundPackage != nullptr) {
        soundPackage = sounds->DestroyPackage(soundPackage);
    }
}

// Variant 0 adds nothing to the attack's base animation and picks the first attack sound.
int32_t cAnimatingThing::GetAttackVariant() const { return 0; }

// Kind 0 is neither an obstruction nor a container, so the special cases for those two do not
// apply.
int32_t cAnimatingThing::GetItemKind() const { return 0; }

// -1 means no action is waiting; Update then lets an item whose animation has ended keep its pose.
int32_t cAnimatingThing::GetPendingItemAction() const { return -1; }

// Replaces the sound in a slot of 0 or more and adds a new one for a negative slot. The sound is
// placed at framePosition; MoveSounds shifts it later. Gives the slot, or -1 without a package, so
// callers that replace a sound test the result before they overwrite a slot number they hold.
int32_t cAnimatingThing::PutSound(int32_t slot, const std::string& fileName, bool looping) {
    if (soundPackage == nullptr) return -1;
    const uint8_t loop = looping ? 1 : 0;
    if (slot >= 0) {
        return soundPackage->ReplaceSound(slot, fileName.c_str(), SOUND_KIND_FAKE_3D, SOUND_CHANNEL_EFFECTS, loop, 0,
                                          SOUND_VOLUME, SOUND_PAN, framePosition.x, framePosition.y,
                                          framePosition.z, SOUND_RANGE);
    }
    return soundPackage->AddSound(fileName.c_str(), SOUND_KIND_FAKE_3D, SOUND_CHANNEL_EFFECTS, loop, 0,
                                  SOUND_VOLUME, SOUND_PAN, framePosition.x, framePosition.y, framePosition.z,
                                  SOUND_RANGE, 0);
}

// This adds a new package slot and overwrites the table entry without stopping the sound that was
// there. A caller that reloads a state has to stop the old slots first, as SpawnMonsterModel does.
// State and variant index the table unchecked.
int32_t cAnimatingThing::AddActionSound(int32_t state, int32_t variant, const std::string& fileName,
                                        bool looping) {
    const int32_t slot = PutSound(-1, fileName, looping);
    actionSounds[state][variant] = static_cast<int16_t>(slot);
    return slot;
}

// The figure type's record is looked up first, so a type without one fails even when it has a
// substitute voice. A substitute is used by its whole file name; the figure's own path loses its
// last 5 characters.
bool cAnimatingThing::GetCharacterSoundBase(std::string& out) const {
    const FigureTypeRecord* record = FindFigureType(figureTypeId);
    if (record == nullptr) return false;
    const char* voice = GetVoiceSubstitute(figureTypeId);
    out = voice != nullptr ? PathStem(voice, 0) : PathStem(record->figurePath, 5);
    return true;
}

// File numbers start at 1 and table slots at 0: base "x" puts "xht1.wav" to "xht3.wav" into slots
// 0 to 2 of STATE_HIT. The slots are filled from the front, which the random choice through
// CountSounds needs.
void cAnimatingThing::LoadCharacterSounds(const std::string& base) {
    for (int i = 1; i <= 3; ++i) {
        AddActionSound(STATE_HIT, i - 1, base + "ht" + std::to_string(i) + ".wav", IsLoopingState(STATE_HIT));
    }
    for (int i = 1; i <= 2; ++i) {
        AddActionSound(STATE_DEATH, i - 1, base + "death" + std::to_string(i) + ".wav", IsLoopingState(STATE_DEATH));
    }
    for (int i = 1; i <= 2; ++i) AddActionSound(STATE_PUSH, i - 1, base + "push" + std::to_string(i) + ".wav", false);
    AddActionSound(STATE_WALK, 0, base + "walk.wav", IsLoopingState(STATE_WALK));
    AddActionSound(STATE_RUN, 0, base + "run.wav", IsLoopingState(STATE_RUN));
}

// May be called again on a thing already spawned: the old package and figure are given up first. A
// figure that cannot be made is cleared before false is returned. A missing character sound base
// also gives false, but leaves the new figure and package in place until Release or the next
// Spawn.
bool cAnimatingThing::Spawn(const char* kindName, int32_t type, int32_t model, CWorld* owner,
                            const Vector3& where) {
    cSoundSystem* sounds = GetSounds();
    if (sounds != nullptr) {
        if (soundPackage != nullptr) soundPackage = sounds->DestroyPackage(soundPackage);
        soundPackage = sounds->CreatePackage();
    }
    if (figure) {
        figure->Release();
        figure.reset();
    }
    figure.reset(new (std::nothrow) CFigureInstance());
    if (!figure) return false;
    if (!figure->Create(model, owner != nullptr ? owner->GetFigureCache() : nullptr, this)) {
        figure->Release();
        figure.reset();
        return false;
    }
    figureTypeId = model;
    world = owner;
    thingType = type;

    // The figure has to stand at its place and be posed there before the bounds are read, since
    // the model radius below comes from them.
    SetPosition(where);
    framePosition = where;
    figure->Update();
    // Cleared so that the first Update does not pull the thing back to a position saved before
    // this spawn.
    positionSaved = 0;
    if (type == THING_TYPE_INTERACTIVE_ITEM) figure->GetBoneBoxes()->ComputeBounds();
    CBoundingBox box;
    GetBoundsCopy(box);
    // Corners 0 and 2 lie opposite each other on one face, so this is half the face's diagonal: a
    // face of 60 by 80 gives a radius of 50.
    modelRadius = (box.corners[0] - box.corners[2]).Length() * 0.5f;
    stance = 0;
    hasStances = 0;
    threeDeaths = HasThreeDeathAnimations(model) ? 1 : 0;

    if (IsCharacterStyleModel(model)) {
        hasStances = 1;
        if (soundPackage != nullptr) {
            std::string base;
            if (!GetCharacterSoundBase(base)) {
                DebugLog("WARNING: could not locate model for spawned PC.\n");
                return false;
            }
            LoadCharacterSounds(base);
        }
        figure->StartAnimation(0, true, false, 0.0f, 0.0f, SPAWN_ANIMATION_RATE);
    } else if (type == THING_TYPE_CREATURE || type == THING_TYPE_MONSTER) {
        figure->StartAnimation(0, true, false, 0.0f, 0.0f, SPAWN_ANIMATION_RATE);
    } else if (type == THING_TYPE_INTERACTIVE_ITEM) {
        // An item that is already active needs its sounds at once. The others load them from
        // Update after a random 5 to 64 seconds, which spreads the loading of many items over
        // time.
        if (states[STATE_ITEM_ACTIVE]) SpawnInteractiveItemModel();
        const int32_t seconds = platform::Random() % 60 + 5;
        nextItemSoundTry = static_cast<int32_t>(GetSystemTime() + static_cast<uint32_t>(seconds) * 1000u);
    }
    return cRenderedThing::Spawn(kindName, type, model, owner, where);
}

// Loads an item's sounds once: fixed names for some models, open and close sounds built from the
// figure's file name, and move and break sounds by material. Without a package the loaded flag is
// set all the same, which ends the tries from Update. When the figure type has no record the flag
// stays clear, and Update calls again on its next pass.
bool cAnimatingThing::SpawnInteractiveItemModel() {
    if (soundPackage == nullptr || itemSoundsLoaded) {
        itemSoundsLoaded = 1;
        return true;
    }
    const int32_t model = figureTypeId;
    struct FixedSound {
        int32_t state;
        const char* name;
        bool looping;
    };
    const FixedSound portal[] = {{STATE_IDLE, "portal.wav", true},
                                 {STATE_ITEM_ACTIVE, "portal.wav", true},
                                 {STATE_ITEM_OPEN, "portal_close.wav", false},
                                 {STATE_ITEM_CLOSE, "portal_close.wav", false}};
    const FixedSound spire[] = {{STATE_IDLE, "spnspire.wav", true}, {STATE_ITEM_ACTIVE, "spnspire.wav", true}};
    const FixedSound orrery = {STATE_ITEM_OPEN, "orrerytk.wav", false};
    const FixedSound orreryIdle = {STATE_ITEM_ACTIVE, "orrerid.wav", false};
    const FixedSound treeFall = {STATE_ITEM_OPEN, "treefall.wav", false};
    const FixedSound soulVessel = {STATE_ITEM_BREAK, "soulvessl.wav", false};
    const FixedSound trapFall = {STATE_ITEM_BREAK, "trapfall_smash.wav", false};
    auto add = [this](const FixedSound& sound) { AddActionSound(sound.state, 0, sound.name, sound.looping); };
    if (model == MODEL_PORTAL) {
        for (const FixedSound& sound : portal) add(sound);
    } else if (model == MODEL_SPIRE) {
        for (const FixedSound& sound : spire) add(sound);
    } else if (model >= 260 && model <= 264) {
        add(orrery);
    } else if (model >= 265 && model <= 273) {
        add(orreryIdle);
    } else if (model == 255) {
        add(treeFall);
    } else if (model == 191) {
        add(soulVessel);
    } else if (model == 187) {
        add(trapFall);
    }

    const bool opens = (model >= 67 && model <= 79) || model == 112 || model == 113 || model == 145 ||
                       model == 151 || model == 240 || model == 246 || model == 303;
    if (opens) {
        const FigureTypeRecord* record = FindFigureType(model);
        if (record == nullptr) {
            DebugLog("WARNING: could not locate model for spawned interactive item.\n");
            return false;
        }
        const std::string base = PathStem(record->figurePath, 4);
        // These two models have two sounds for each action, "_open1" and "_open2" in slots 0 and
        // 1, and StartState picks one at random. With a single sound the name carries no number.
        const int count = model == 112 || model == 113 ? 2 : 1;
        for (int i = 1; i <= count; ++i) {
            const std::string number = count > 1 ? std::to_string(i) : std::string();
            AddActionSound(STATE_ITEM_OPEN, i - 1, base + "_open" + number + ".wav", false);
            AddActionSound(STATE_ITEM_CLOSE, i - 1, base + "_close" + number + ".wav", false);
        }
    }

    int32_t material = -1;
    int32_t breakSound = 0;
    if (GetModelMaterial(model, material, breakSound)) {
        const std::string materialName = GetMaterialName(material);
        AddActionSound(STATE_ITEM_MOVE, 0, materialName + "_move.wav", true);
        AddActionSound(STATE_ITEM_BREAK, 0, materialName + "_break" + std::to_string(breakSound) + ".wav",
                       IsLoopingState(STATE_ITEM_BREAK));
    }
    itemSoundsLoaded = 1;
    return true;
}

// Loads one state's sound for a figure without stances; figures with stances got theirs in Spawn.
// The name comes from the figure path plus the animation's name, or from the clip path when the
// type lists explicit clips. A variant of 0 or more is appended as digits. Count is how many slots
// to stop and, for an attack, to fill, capped at SOUND_VARIANTS.
void cAnimatingThing::SpawnMonsterModel(int32_t state, int32_t variant, int32_t count) {
    if (hasStances || soundPackage == nullptr) return;
    if (state < 0 || state >= STATE_COUNT) return;
    const FigureTypeRecord* record = FindFigureType(figureTypeId);
    if (record == nullptr) {
        DebugLog("WARNING: could not locate model for spawned monster.\n");
        return;
    }
    const int32_t animation = DefaultActionTable[state].animation;
    std::string name;
    bool named = false;
    if (record->explicitClips == nullptr) {
        if (animation >= 0 && animation < MONSTER_ANIM_COUNT) {
            name = PathStemKeepingFolders(record->figurePath, 4) + MonsterAnimNames[animation];
            named = true;
        }
    } else {
        // The first clip whose action matches wins. Its path sits in a fixed array, so the length
        // is bounded by the array's size rather than by a terminator.
        for (int32_t clip = 0; clip < record->animationCount && !named; ++clip) {
            const FigureTypeAnim& entry = record->explicitClips[clip];
            if (entry.actionId != animation) continue;
            const std::string path(entry.clipPath, strnlen(entry.clipPath, sizeof entry.clipPath));
            name = PathStemKeepingFolders(path.c_str(), 4);
            named = true;
        }
    }
    const std::string digits = VariantDigits(variant);
    name += digits + ".wav";

    const int32_t slots = count < SOUND_VARIANTS ? count : SOUND_VARIANTS;
    // The old sounds are stopped while their slot numbers are still known; the entries are
    // overwritten below.
    for (int32_t slot = 0; slot < slots; ++slot) {
        if (actionSounds[state][slot] != -1) soundPackage->Stop(actionSounds[state][slot], false);
    }
    // An animation with no name has no sound. Clearing slot 0 is enough to silence the state,
    // because StartState and PlayStateSound look at that slot first.
    if (!named) {
        actionSounds[state][0] = -1;
        return;
    }
    // The idle sound loops whatever the action table says.
    const bool looping = state == STATE_IDLE || IsLoopingState(state);
    AddActionSound(state, 0, name, looping);
    if (state != STATE_ATTACK) return;
    // The further attack sounds count up the number in the attack's name:
    // at1 becomes at2, at3 and so on.
    const size_t cut = 5 + digits.size();
    for (int32_t slot = 1; slot < slots; ++slot) {
        name = name.substr(0, name.size() > cut ? name.size() - cut : 0) + std::to_string(slot + 1) + digits + ".wav";
        AddActionSound(state, slot, name, looping);
    }
}

// Swaps the walk and run sounds for those of an equipment variant. The base is the first letter of
// the figure's file name: "m" with variant 2 gives "mwalk2.wav" and "mrun2.wav". When a sound
// cannot be put in, the old slot number is kept.
void cAnimatingThing::UpdateEquipmentModel(int32_t variant) {
    if (soundPackage == nullptr) return;
    const FigureTypeRecord* record = FindFigureType(figureTypeId);
    if (record == nullptr) return;
    const std::string base = PathStem(record->figurePath, 5).substr(0, 1);
    const std::string digits = VariantDigits(variant);
    const int32_t walk =
        PutSound(actionSounds[STATE_WALK][0], base + "walk" + digits + ".wav", IsLoopingState(STATE_WALK));
    if (walk >= 0) actionSounds[STATE_WALK][0] = static_cast<int16_t>(walk);
    const int32_t run = PutSound(actionSounds[STATE_RUN][0], base + "run" + digits + ".wav", IsLoopingState(STATE_RUN));
    if (run >= 0) actionSounds[STATE_RUN][0] = static_cast<int16_t>(run);
}

// Stores the stance, swaps the weapon's and the wielder's attack sounds, and restarts the rest
// animation of a player character. A stance outside the table changes nothing, since the number
// later indexes WeaponStanceTable unchecked.
void cAnimatingThing::SetWeaponStance(int32_t n) {
    if (n < 0 || n >= WEAPON_STANCE_COUNT) {
        DebugLog("cAnimatingThing::SetWeaponStance : (ERROR) : stance %d is out of range.\n", static_cast<int>(n));
        return;
    }
    stance = static_cast<uint8_t>(n);
    // The stance is already stored here, but a thing without weapon sounds also skips the restart
    // of its animation further down.
    if (noWeaponSounds) return;
    const int32_t attack = WeaponStanceTable[n][STANCE_ATTACK];
    if (soundPackage != nullptr) {
        const int32_t slot = PutSound(weaponSound, std::string(CharacterAnimNames[attack]) + ".wav", false);
        // A failed replacement keeps the old slot number, so the earlier sound can still be
        // stopped and moved.
        if (slot >= 0 || weaponSound < 0) weaponSound = slot;
    }
    // Player characters and figures numbered 14 and up have two attack voices of their own besides
    // the weapon's sound. Creature figures, 0 to 13, keep the attack sounds they have, which
    // StartState picks by attack variant.
    if (soundPackage != nullptr && (thingType == THING_TYPE_PLAYER_CHARACTER || figureTypeId >= CREATURE_MODEL_LIMIT)) {
        for (int i = 1; i <= 2; ++i) {
            int16_t& slot = actionSounds[STATE_ATTACK][i - 1];
            if (slot != -1) soundPackage->Stop(slot, false);
            std::string base;
            if (!GetCharacterSoundBase(base)) {
                DebugLog("WARNING: could not locate model for spawned monster.\n");
                return;
            }
            const int32_t put = PutSound(slot, base + CharacterAnimNames[attack] + std::to_string(i) + ".wav", false);
            if (put >= 0 || slot < 0) slot = static_cast<int16_t>(put);
        }
    }
    // IsInState(STATE_IDLE) is true when a busy state is set, so this runs for a character at
    // rest. One in action keeps its animation and takes up the new stance when EndState brings it
    // back to rest.
    if (thingType == THING_TYPE_PLAYER_CHARACTER && !IsInState(STATE_IDLE) && figure) {
        const int32_t record = InCombat() ? STATE_READY : STATE_IDLE;
        const int32_t animation = WeaponStanceTable[n][InCombat() ? STANCE_READY : STANCE_IDLE];
        figure->StartAnimation(animation, DefaultActionTable[record].looping != 0, false, 0.0f,
                               DefaultActionTable[record].time, 1.0f);
        // The figure is hidden while it changes to the new pose; Update shows it again when
        // SWAP_HIDE_MS has passed.
        hiddenForSwap = 1;
        hiddenSince = static_cast<int32_t>(GetSystemTime());
        figure->SetVisible(false);
    }
}

void cAnimatingThing::GetViewOffset(float& x, float& y) const {
    const CWorldMapData* map = world != nullptr ? world->GetWorldMapData() : nullptr;
    x = map != nullptr ? map->viewLeft : 0.0f;
    y = map != nullptr ? map->viewTop : 0.0f;
}

void cAnimatingThing::Draw(CD3DRenderer& renderer) {
    RebindTextureAnims();
    if (figure && figure->GetFigure() != nullptr) {
        // The refresh flag is lent to the skin for the draw and taken back with whatever value the
        // draw leaves. Update reads it too: while it is set, an item is posed anew even if its
        // animation has ended.
        skinMemo.refreshScreenMatrix = figureRefresh != 0 ? 1 : 0;
        figure->GetFigure()->DrawSkin();
        figureRefresh = skinMemo.refreshScreenMatrix;
        // Set here and not cleared in this method, so one translucent draw marks the thing from
        // then on.
        if (skinMemo.translucent) transparent = 1;
    }
    const sGameState* state = GetGameState();
    if (state == nullptr || state->renderDebugKeys == 0) return;
    // The displays flip once per drawn thing and frame while their chord is
    // held, and stay as they are for the rest of the run.
    static bool showBounds = false;
    static bool showPaths = false;
    platform::KeyState& keys = platform::GetKeyState();
    if (keys.IsDown(platform::KEY_ALT) && keys.IsDown('B')) showBounds = !showBounds;
    if (showBounds) DebugDrawBounds(renderer);
    if (keys.IsDown(platform::KEY_ALT) && keys.IsDown('P')) showPaths = !showPaths;
    const auto* actor = dynamic_cast<const cActor*>(this);
    if (showPaths && actor != nullptr && actor->path) DebugDrawPath(renderer, *actor->path);
}

void cAnimatingThing::DebugDrawBounds(CD3DRenderer& renderer) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->renderDebugKeys == 0 || thingType == THING_TYPE_PLAYER_CHARACTER) return;
    platform::gfx::RenderDevice* device = renderer.GetDevice();
    if (device == nullptr) return;
    CBoundingBox box;
    GetExpandedBounds(box, BOUNDS_MARGIN);
    struct LineVertex {
        float x, y, z;
        uint32_t colour;
    };
    const uint32_t colour = ColorToARGB(ringColour);
    LineVertex corners[CBoundingBox::CORNER_COUNT];
    for (int c = 0; c < CBoundingBox::CORNER_COUNT; ++c) {
        corners[c] = {box.corners[c].x, box.corners[c].y, box.corners[c].z, colour};
    }
    // The top face, the bottom face and the four uprights.
    const uint16_t edges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
    device->DrawIndexedPrimitive(platform::gfx::PrimitiveType::LineList,
                                 platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE, corners,
                                 CBoundingBox::CORNER_COUNT, edges, 24, 0);
}

// Moves figure and thing together. Update reads the figure's position back into the thing, so a
// move that left the figure behind would be undone in the next frame.
void cAnimatingThing::SetPosition(const Vector3& where) {
    if (figure && figure->GetFigure() != nullptr) figure->GetFigure()->SetPosition(NmVector3{where.x, where.y, where.z});
    cRenderedThing::SetPosition(where);
}

void cAnimatingThing::SetPosition(float x, float y, float z) { SetPosition(Vector3(x, y, z)); }

void cAnimatingThing::GetPosition(float out[3]) const {
    out[0] = position.x;
    out[1] = position.y;
    out[2] = position.z;
}

// The position taken at the start of the last Update, before the animation moved the figure; after
// Spawn, the place of the spawn.
Vector3& cAnimatingThing::GetVisualPosition(Vector3& out) const {
    out = framePosition;
    return out;
}

float cAnimatingThing::GetFacingDegrees() const {
    return figure && figure->GetFigure() != nullptr ? figure->GetFigure()->GetCurrentHeading() : 0.0f;
}

float cAnimatingThing::GetFacing() const { return GetFacingDegrees() * DEGREES_TO_RADIANS; }

// Heading 0 faces along negative y: it gives (0, -1, 0), and heading 90 gives (1, 0, 0). The
// vector lies in the ground plane and has length 1.
Vector3& cAnimatingThing::GetForwardVector(Vector3& out) const {
    const float h = GetFacingDegrees() * DEGREES_TO_RADIANS;
    out = Vector3(std::sin(h), -std::cos(h), 0.0f);
    return out;
}

Vector3& cAnimatingThing::GetUpVector(Vector3& out) const {
    out = Vector3(0.0f, 0.0f, 1.0f);
    return out;
}

Vector3& cAnimatingThing::GetRightVector(Vector3& out) const {
    Vector3 ahead;
    Vector3 up;
    // The order of the operands sets the side: swapping them would give the left vector.
    out = CrossProduct(GetForwardVector(ahead), GetUpVector(up));
    return out;
}

// Reads the current bounds of the figure's bone boxes as they were last computed. Without a figure
// or boxes both corners are the origin, which makes an empty box there.
void cAnimatingThing::GetExtents(Vector3& minimum, Vector3& maximum) {
    minimum = Vector3(0.0f, 0.0f, 0.0f);
    maximum = Vector3(0.0f, 0.0f, 0.0f);
    if (!figure || figure->GetBoneBoxes() == nullptr) return;
    const float* low = figure->GetBoneBoxes()->GetCurrentMin();
    const float* high = figure->GetBoneBoxes()->GetCurrentMax();
    minimum = Vector3(low[0], low[1], low[2]);
    maximum = Vector3(high[0], high[1], high[2]);
}

// Answers from the isFigure flag, not from whether a figure is held; code that uses the figure
// tests the pointer itself.
int32_t cAnimatingThing::HasFigure() const { return isFigure; }

void cAnimatingThing::GetBoundsCopy(CBoundingBox& out) {
    Vector3 minimum;
    Vector3 maximum;
    GetExtents(minimum, maximum);
    out.SetExtents(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z);
}

// Brings worldBox up to date first, unlike GetBoundsCopy, which takes the bone boxes' extents as
// they stand.
bool cAnimatingThing::GetBoundingBox(CBoundingBox& out) {
    RefreshBounds();
    out = worldBox;
    return true;
}

// Tests the bone boxes one after the other and stops at the first that is hit. The hit point
// therefore belongs to the first bone in order and need not be the nearest to a. It is asked for
// only when hit is given.
bool cAnimatingThing::SegmentHitsBoneBox(const Vector3& a, const Vector3& b, bool slopedOnly, Vector3* hit) const {
    if (!figure) return false;
    CFigureBoneBoxes* bones = figure->GetBoneBoxes();
    if (bones == nullptr) return false;
    for (int bone = 0; bone < bones->GetBoneCount(); ++bone) {
        if (bones->IsEmptyBox(bone)) continue;
        // World boxes are computed on demand, so a bone box already computed is reused.
        if (!bones->GetWorldBox(bone).computed) bones->ComputeBoneBox(bone);
        const CFigureBoneBoxes::WorldBox& world = bones->GetWorldBox(bone);
        Vector3 corners[CBoundingBox::CORNER_COUNT];
        for (int c = 0; c < CBoundingBox::CORNER_COUNT; ++c) {
            corners[c] = Vector3(world.corners[c][0], world.corners[c][1], world.corners[c][2]);
        }
        CBoundingBox box;
        box.SetCorners(corners);
        if (hit != nullptr ? box.SegmentHitPoint(a, b, *hit, slopedOnly) : box.SegmentHits(a, b, slopedOnly)) {
            return true;
        }
    }
    return false;
}

float cAnimatingThing::ComputeModelRadius() {
    return figure && figure->GetBoneBoxes() != nullptr ? figure->GetBoneBoxes()->GetFootprintRadius() : 0.0f;
}

bool cAnimatingThing::RebindTextureAnims() { return true; }

// Builds worldBox from the bounds of the rest pose, turned by the heading and moved to the
// figure's position. It does not follow the current animation. Without a figure or its parts the
// old box stays.
void cAnimatingThing::ReloadModelBounds() {
    if (!figure || figure->GetBoneBoxes() == nullptr || figure->GetFigure() == nullptr) return;
    float low[3];
    float high[3];
    figure->GetBoneBoxes()->GetRestBounds(low, high);
    worldBox.SetExtents(low[0], low[1], low[2], high[0], high[1], high[2]);
    const float h = GetFacingDegrees() * DEGREES_TO_RADIANS;
    const NmVector3& at = figure->GetFigure()->GetPosition();
    Matrix4 turn;
    turn.Identity();
    // The matrix works on row vectors, with the translation in the last row. The model's negative
    // y axis turns to (sin h, -cos h), the same direction GetForwardVector gives.
    turn[0] = Vector4(std::cos(h), std::sin(h), 0.0f, 0.0f);
    turn[1] = Vector4(-std::sin(h), std::cos(h), 0.0f, 0.0f);
    turn[3] = Vector4(at.x, at.y, at.z, 1.0f);
    worldBox.Transform(turn);
}

// Clears just the flags. The next Update finds these states started but no longer set, and
// EndState then stops their sounds and returns the figure to rest.
void cAnimatingThing::StopMoving() {
    states[STATE_WALK] = 0;
    states[STATE_RUN] = 0;
    states[STATE_PUSH] = 0;
}

// Switching a state on clears all the others, so one state at a time is set through here;
// switching one off leaves the rest alone. The started flags are not touched, because Update needs
// the difference to see what began and what ended. A number out of range is ignored.
void cAnimatingThing::SetState(int32_t state, bool on) {
    if (state < 0 || state >= STATE_COUNT) return;
    states[state] = on ? 1 : 0;
    if (!on) return;
    for (int32_t other = 0; other < STATE_COUNT; ++other) {
        if (other != state) states[other] = 0;
    }
}

// For STATE_IDLE the answer is turned round: true when one of the states from STATE_WALK to
// STATE_ITEM_ANIMATION_0 is set. Callers that want a thing at rest therefore test
// !IsInState(STATE_IDLE). For other states it reads the flag, and a number out of range gives
// false.
bool cAnimatingThing::IsInState(int32_t state) const {
    if (state == STATE_IDLE) {
        for (int32_t busy = STATE_WALK; busy <= STATE_ITEM_ANIMATION_0; ++busy) {
            if (states[busy]) return true;
        }
        return false;
    }
    return state > 0 && state < STATE_COUNT && states[state] != 0;
}

int32_t cAnimatingThing::GetActionAnimation(int32_t state) const {
    if (state < 0 || state >= STATE_COUNT) return -1;
    // State numbers below STANCE_RUN serve directly as columns of the stance table, so the order
    // of the two enumerations has to stay matched.
    if (hasStances && state < STANCE_RUN) return WeaponStanceTable[stance][state];
    return DefaultActionTable[state].animation;
}

const NodeListElement* cAnimatingThing::GetLightList() const {
    return world != nullptr ? world->GetLightList() : nullptr;
}

ColorValue cAnimatingThing::GetAmbientColour() const {
    return world != nullptr ? world->figureLightColour : CFigureOwner::GetAmbientColour();
}

void cAnimatingThing::StartAnimation(int32_t animation, bool looping, bool reverse, float transition, float rate) {
    if (figure) figure->StartAnimation(animation, looping, reverse, 0.0f, transition, rate);
}

void cAnimatingThing::StopSoundsOf(int32_t state) {
    if (soundPackage == nullptr) return;
    for (int16_t slot : actionSounds[state]) {
        if (slot != -1) soundPackage->Stop(slot, false);
    }
}

// Used as the divisor of a random choice, so callers first check that slot 0 is filled; a count of
// 0 would divide by zero. The choice also expects the filled slots to come first: with slots 0 and
// 1 filled it draws 0 or 1.
int32_t cAnimatingThing::CountSounds(int32_t state) const {
    int32_t filled = 0;
    for (int16_t slot : actionSounds[state]) {
        if (slot != -1) ++filled;
    }
    return filled;
}

// Plays one of the state's sounds at random. The random number is drawn even when play is false,
// so muting a thing does not shift the sequence for later draws.
void cAnimatingThing::PlayStateSound(int32_t soundState, bool play) {
    if (soundPackage == nullptr || actionSounds[soundState][0] == -1) return;
    const int16_t slot = actionSounds[soundState][platform::Random() % CountSounds(soundState)];
    if (play && slot != -1) soundPackage->Play(slot);
}

// Projects the point onto the screen and back onto the ground, so a sound sits where the thing
// appears to stand. The screen position is cut to whole pixels on the way. Needs a world;
// MoveSounds checks for it.
Vector3 cAnimatingThing::SoundPoint(const Vector3& where) const {
    Vector3 screen;
    world->WorldToView(where, screen);
    Vector3 ground;
    world->ScreenToGround(ground, static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y));
    return ground;
}

// Lets MoveSounds skip both projections for a thing with nothing to move. It has to look at the
// same slots as MoveSounds: the states from STATE_READY up and the weapon sound.
bool cAnimatingThing::HasPlacedSounds() const {
    if (weaponSound != -1) return true;
    for (int32_t state = STATE_READY; state < STATE_COUNT; ++state) {
        for (int16_t slot : actionSounds[state]) {
            if (slot != -1) return true;
        }
    }
    return false;
}

void cAnimatingThing::MoveSounds(const Vector3& where) {
    if (soundPackage == nullptr || world == nullptr || !HasPlacedSounds()) return;
    const Vector3 point = SoundPoint(where);
    for (int32_t state = STATE_READY; state < STATE_COUNT; ++state) {
        for (int16_t slot : actionSounds[state]) {
            if (slot != -1) soundPackage->SetSoundPosition(slot, point.x, point.y, point.z);
        }
    }
    if (weaponSound != -1) soundPackage->SetSoundPosition(weaponSound, point.x, point.y, point.z);
}

// Begins a state: marks it started, stops the looping sounds, plays the state's sound and starts
// its animation. The rate is shared by reference, so a value set here also holds for states
// handled later in the same Update. An animation chosen here must be known to StateStillPlays, or
// Update ends the state on its next pass.
void cAnimatingThing::StartState(int32_t k, float dt, float& rate) {
    startedStates[k] = 1;
    // Loops of each state are stopped, not just those of the last one; otherwise a walk or idle
    // loop would go on under the new sound.
    for (int32_t looping = 0; looping < STATE_COUNT; ++looping) {
        if (IsLoopingState(looping)) StopSoundsOf(looping);
    }
    const bool item = thingType == THING_TYPE_INTERACTIVE_ITEM;
    const int32_t model = figureTypeId;
    const bool obstruction = item && GetItemKind() == ITEM_KIND_OBSTRUCTION;
    if (obstruction && (k == STATE_ITEM_BREAK || k == STATE_ITEM_OPEN || k == STATE_ITEM_CLOSE)) {
        if (model == 240) {
            rate = 0.4f;
        } else if (model == 247 || model == 241 || model == 318) {
            rate = 0.98f;
        } else if (model != MODEL_NO_BREAK_DOOR) {
            rate = 0.1f;
        }
    }

    const bool combat = InCombat();
    // In combat a figure with stances walks with the running sound and, further down, the running
    // animation.
    const int32_t soundState = k == STATE_WALK && hasStances && combat ? STATE_RUN : k;
    if (soundPackage != nullptr && actionSounds[soundState][0] != -1) {
        // Creature figures tie the attack sound to the attack variant so that it fits the
        // animation; a variant without a sound falls back to slot 0. Other sounds are drawn at
        // random.
        const bool variantSound = model < CREATURE_MODEL_LIMIT && k == STATE_ATTACK;
        const bool alwaysHeard = model == MODEL_PORTAL || model == MODEL_SPIRE;
        const int32_t filled = CountSounds(soundState);
        int32_t chosen = 0;
        if (variantSound) {
            const int32_t variant = GetAttackVariant();
            chosen = variant >= 0 && variant < filled ? variant : 0;
        } else {
            chosen = platform::Random() % filled;
        }
        const int16_t slot = actionSounds[soundState][chosen];
        // The portal and the spire are heard even when the thing is muted or the step is the
        // silent one.
        if (slot != -1 && (alwaysHeard || (dt != SILENT_STEP && !muted))) soundPackage->Play(slot);
    }
    if (k == STATE_ATTACK && weaponSound != -1 && !muted && soundPackage != nullptr) soundPackage->Play(weaponSound);

    const ActionRecord& record = DefaultActionTable[k];
    // A state without an animation in the table has done its work once its sound is played; the
    // figure keeps what it is showing.
    if (record.animation < 0) return;
    // Walking and running drop the random rate from Update and play at a fixed pace, with player
    // characters out of combat walking a quarter faster.
    if (k == STATE_WALK || k == STATE_RUN) rate = 1.0f;
    if (k == STATE_WALK && thingType == THING_TYPE_PLAYER_CHARACTER && !combat) rate = 1.25f;

    // Figures with stances take these states from the row of the stance. For a player character
    // the attack variant is added to the stance's attack animation, so attack variants have to
    // follow one another in number.
    if (hasStances && k < STANCE_RUN) {
        const uint8_t* entries = WeaponStanceTable[stance];
        int32_t animation = entries[k];
        float transition = DefaultActionTable[STATE_IDLE].time;
        if (k == STATE_ATTACK && thingType == THING_TYPE_PLAYER_CHARACTER) {
            animation = entries[STANCE_ATTACK] + GetAttackVariant();
            transition = DefaultActionTable[STATE_ATTACK].time;
        } else if (k == STATE_WALK && combat) {
            animation = entries[STANCE_RUN];
        }
        StartAnimation(animation, record.looping != 0, false, transition, rate);
        return;
    }
    int32_t animation = record.animation;
    bool looping = record.looping != 0;
    bool reverse = false;
    // One case at most applies, and the order decides which: an item of the last model that closes
    // is caught by the first case and keeps its looping setting.
    if (k == STATE_ITEM_CLOSE && item && !IsItemCloseModel(model)) {
        animation = DefaultActionTable[STATE_ITEM_OPEN].animation;
        reverse = true;
        if (model == MODEL_SLOW_DOOR) rate = 0.8f;
    } else if (k == STATE_ITEM_BREAK && obstruction && model != MODEL_NO_BREAK_DOOR) {
        // A broken obstruction falls by playing its opening animation forwards.
        animation = DefaultActionTable[STATE_ITEM_OPEN].animation;
    } else if (k == STATE_ATTACK && model < CREATURE_MODEL_LIMIT) {
        animation = record.animation + GetAttackVariant();
    } else if (k == STATE_DEATH && threeDeaths) {
        // The number drawn is not stored; StateStillPlays asks the figure for its current
        // animation instead.
        animation = FIRST_DEATH_VARIANT_ACTION + platform::Random() % DEATH_VARIANT_COUNT;
    } else if (k == STATE_CAST_READY && model == MODEL_ONE_CAST_CREATURE) {
        looping = false;
    } else if (model == MODEL_ONCE_ONLY) {
        looping = false;
    }
    StartAnimation(animation, looping, reverse, STANDARD_TRANSITION, rate);
}

// Whether an animation StartState may have chosen for the state is still playing. The checks
// follow its cases: the table's animation, the stance's, the running one for a combat walk, the
// attack variants, and the opening animation for closing or breaking obstructions. Without a
// figure it is false, so a state lasts just until the next Update.
bool cAnimatingThing::StateStillPlays(int32_t k, float dt) const {
    if (!figure) return false;
    const int32_t model = figureTypeId;
    const int32_t tableAnimation = k == STATE_DEATH && threeDeaths ? figure->GetAnimationId()
                                                                   : DefaultActionTable[k].animation;
    if (figure->IsAnimationPlaying(tableAnimation, dt)) return true;
    const uint8_t* entries = WeaponStanceTable[stance];
    if (hasStances && k < STANCE_RUN) {
        if (figure->IsAnimationPlaying(entries[k], 0.0f)) return true;
        if (k == STATE_WALK && InCombat() && figure->IsAnimationPlaying(entries[STANCE_RUN], 0.0f)) return true;
    }
    if (k == STATE_ATTACK && model < CREATURE_MODEL_LIMIT &&
        figure->IsAnimationPlaying(DefaultActionTable[STATE_ATTACK].animation + GetAttackVariant(), 0.0f)) {
        return true;
    }
    if (k == STATE_ATTACK && thingType == THING_TYPE_PLAYER_CHARACTER &&
        figure->IsAnimationPlaying(entries[STANCE_ATTACK] + GetAttackVariant(), 0.0f)) {
        return true;
    }
    const bool obstruction = thingType == THING_TYPE_INTERACTIVE_ITEM && GetItemKind() == ITEM_KIND_OBSTRUCTION;
    const bool opening = k == STATE_ITEM_CLOSE || (k == STATE_ITEM_BREAK && model != MODEL_NO_BREAK_DOOR);
    return obstruction && opening && figure->IsAnimationPlaying(DefaultActionTable[STATE_ITEM_OPEN].animation, dt);
}

// Ends a state: stops its looping sounds and, when no other state is set, brings the figure back
// to its rest animation and plays the rest sound. Called by Update in the pass after a state's
// flag was found cleared or its animation ended.
void cAnimatingThing::EndState(int32_t k, bool anyStateSet, float rate) {
    startedStates[k] = 0;
    if (k == STATE_IDLE) return;
    const bool item = thingType == THING_TYPE_INTERACTIVE_ITEM;
    if (item) {
        const int32_t kind = GetItemKind();
        // Obstructions and containers hold the last pose, so an opened one stays open. Other items
        // go back to rest only after opening or closing. A dead figure likewise keeps its final
        // pose.
        if ((k != STATE_ITEM_OPEN && k != STATE_ITEM_CLOSE) || kind == ITEM_KIND_OBSTRUCTION ||
            kind == ITEM_KIND_CONTAINER) {
            return;
        }
    } else if (k == STATE_DEATH) {
        return;
    }
    const bool combat = InCombat();
    float transition = DefaultActionTable[k].time;
    if (k == STATE_WALK && hasStances && combat) transition = DefaultActionTable[STATE_RUN].time;
    bool skipRestSound = false;
    for (int32_t variant = 0; variant < SOUND_VARIANTS; ++variant) {
        const int16_t slot = actionSounds[k][variant];
        if (slot == -1) continue;
        // A cut that has a sound changes to the rest pose without a transition and without the
        // idle sound.
        if (k == STATE_CUT) {
            transition = 0.0f;
            skipRestSound = true;
            continue;
        }
        if (!IsLoopingState(k) || soundPackage == nullptr) continue;
        soundPackage->Stop(slot, false);
        // A walk in combat played the running sound, so that one is stopped along with the walk's.
        if (k == STATE_WALK && actionSounds[STATE_RUN][variant] != -1) {
            soundPackage->Stop(actionSounds[STATE_RUN][variant], false);
        }
    }
    // Another state is set and brings its own animation. It may already have started earlier in
    // this pass, and the rest animation would replace it.
    if (anyStateSet) return;

    const int32_t model = figureTypeId;
    int32_t soundState = STATE_IDLE;
    bool idlePath = true;
    if (hasStances && combat) {
        StartAnimation(WeaponStanceTable[stance][STANCE_READY], true, false, transition, rate);
        soundState = STATE_READY;
        idlePath = false;
    } else if (hasStances) {
        const float settle = k == STATE_ATTACK || k == STATE_HIT ? STANDARD_TRANSITION : transition;
        StartAnimation(WeaponStanceTable[stance][STANCE_IDLE], true, false, settle, rate);
    } else if (item && (model == MODEL_PORTAL || model == MODEL_ONCE_ONLY || model == 292 || model == 318)) {
        return;
    } else if (item) {
        StartAnimation(DefaultActionTable[STATE_ITEM_ACTIVE].animation, true, false, transition, rate);
        soundState = STATE_ITEM_ACTIVE;
        idlePath = false;
    } else {
        // The second attack of this figure returns to idle with a longer transition of 400.
        if (k == STATE_ATTACK && model == MODEL_DOUBLE_ATTACK_ORC && GetAttackVariant() == 1) transition = 400.0f;
        // Idle is marked set and started together, because its animation begins right here; with
        // the started flag clear, StartState would begin it a second time.
        states[STATE_IDLE] = 1;
        startedStates[STATE_IDLE] = 1;
        StartAnimation(DefaultActionTable[STATE_IDLE].animation, DefaultActionTable[STATE_IDLE].looping != 0, false,
                       transition, rate);
    }
    if (skipRestSound && idlePath) return;
    PlayStateSound(soundState, !muted);
}

// Advances the figure, settles where the thing stands, moves its sounds and then runs the states.
// The position comes first, so sounds that begin in this frame start at the new place.
void cAnimatingThing::Update(float dt) {
    const uint32_t now = GetSystemTime();
    if (hiddenForSwap && Elapsed(now, hiddenSince) > SWAP_HIDE_MS) {
        hiddenForSwap = 0;
        if (figure) figure->SetVisible(true);
    }
    if (thingType == THING_TYPE_INTERACTIVE_ITEM && Elapsed(now, nextItemSoundTry) >= 0) SpawnInteractiveItemModel();
    // Holds for one frame: the large step runs the current animation to its end.
    if (skipAhead) {
        skipAhead = 0;
        dt = SKIP_AHEAD_STEP;
    }
    GetPosition(framePosition);
    const bool wasSaved = positionSaved != 0;
    // The position is saved when an attack or a hit begins and held until both are over. The old
    // flag is kept in wasSaved, so the first frame after the end can still be told apart.
    positionSaved = states[STATE_ATTACK] || states[STATE_HIT] ? 1 : 0;
    if (!wasSaved && positionSaved) savedPosition = framePosition;

    Vector3 posed = framePosition;
    if (figure && figure->GetFigure() != nullptr) {
        figure->AdvanceTime(dt);
        const bool item = thingType == THING_TYPE_INTERACTIVE_ITEM;
        // An item at rest with no pending action and no refresh asked for keeps its last pose and
        // bounds, which spares the work for scenery that does not move.
        if (item && !figure->IsAnimationPlaying(figure->GetAnimationId(), dt) && GetPendingItemAction() == -1 &&
            figureRefresh == 0) {
            poseUpdated = 0;
        } else {
            poseUpdated = 1;
            figure->Update();
            if (item) figure->GetBoneBoxes()->ComputeBounds();
        }
        const NmVector3& at = figure->GetFigure()->GetPosition();
        posed = Vector3(at.x, at.y, at.z);
        if (wasSaved) {
            const Vector3 moved = posed - savedPosition;
            // The attack or hit is over: the thing returns to where it began, so the movement
            // inside such an animation does not add up over many blows.
            if (!positionSaved) {
                DebugLog("AnimatingUpdate -- id %i restoring saved position vec x %f y %f mag %f\n",
                         static_cast<int>(id), static_cast<double>(moved.x), static_cast<double>(moved.y),
                         static_cast<double>(moved.Length()));
                posed = savedPosition;
            } else {
                Vector3 ahead;
                GetForwardVector(ahead);
                // While the action lasts, a figure more than 4 units behind its start is brought
                // halfway back: 6 units behind becomes 3. The negative product with the forward
                // vector means the movement was backwards; forward movement is left alone.
                if (moved.LengthSquared() > PUSHED_BACK_SQUARED && moved * ahead < 0.0f) {
                    posed = savedPosition + moved * 0.5f;
                }
            }
            // Written back to the figure, so the next frame's animation goes on from the corrected
            // place.
            figure->GetFigure()->SetPosition(NmVector3{posed.x, posed.y, posed.z});
        }
    }
    // Only the base part is needed, since the figure already stands at this position.
    cRenderedThing::SetPosition(posed);
    Vector3 heard = posed;
    // This creature is put back in each frame at rest, without waiting five minutes, so its idle
    // animation cannot move it.
    if (thingType == THING_TYPE_CREATURE && figureTypeId == MODEL_RESTLESS_CREATURE && !IsInState(STATE_IDLE)) {
        SetPosition(framePosition);
        heard = framePosition;
    }
    if (!IsInState(STATE_IDLE)) {
        if (!idleTimerRunning) {
            idleTimerRunning = 1;
            idleSince = static_cast<int32_t>(now);
        }
        // The start time is not renewed here, so the thing is put back in each further frame until
        // a busy state resets the timer.
        if (Elapsed(now, idleSince) > IDLE_REPLACE_MS) {
            SetPosition(framePosition);
            heard = framePosition;
        }
    } else {
        idleTimerRunning = 0;
    }

    // Taken before the loop below, so EndState sees the states as they stood at the start of the
    // pass.
    bool anyStateSet = false;
    for (int32_t state = STATE_READY; state < STATE_COUNT; ++state) {
        if (states[state]) anyStateSet = true;
    }
    // A step of 0 leaves the sounds where they are.
    if (dt != 0.0f) MoveSounds(heard);

    // A random rate from 0.90 to 1.09, drawn once for each Update, keeps like figures from moving
    // in step.
    float rate = static_cast<float>(platform::Random() % 20 + 90) / 100.0f;
    for (int32_t k = 0; k < STATE_COUNT; ++k) {
        // Set but not started begins the state, set and started checks whether it still plays,
        // started but no longer set ends it. A state whose animation runs out is cleared in this
        // pass and ended in the next Update.
        if (states[k] && !startedStates[k]) {
            StartState(k, dt, rate);
        } else if (states[k]) {
            // Moving an item has no natural end: the state lasts until something clears it.
            if (k != STATE_ITEM_MOVE && !StateStillPlays(k, dt)) states[k] = 0;
        } else if (startedStates[k]) {
            EndState(k, anyStateSet, rate);
        }
    }
    cRenderedThing::Update(dt);
}
