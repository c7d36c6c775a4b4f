/*
 * Loads the sounds of a level into the sound package and then steers them while the level runs.
 * LoadLevelSounds turns a level id into a base file name, stores the package's slots in the handle
 * tables and starts the bank, the music and the loops of the current hour. UpdateAmbience works
 * from those tables with the frame time: it swaps the day and night loops, rolls for one-shots and
 * gives the level music back after a stream that replaced it. Combat music fades the level music
 * out and later in again. A handle of -1 marks an empty place and is tested before the package is
 * called.
 */
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "core/DebugLog.h"
#include "core/LevelInfo.h"
#include "platform/debug/DebugOutput.h"
#include "platform/rand/Random.h"
#include "world/CLevel.h"
#include "world/CRandomDungeon.h"
#include "world/CWorld.h"
#include "world/sRandomDungeonState.h"

// Indexes the handle tables without a range check, so it must hold SET_DAY or SET_NIGHT.
int32_t CLevel::ambienceSet = CLevel::SET_DAY;

namespace {

constexpr int32_t VOLUME = 100;
constexpr int32_t PAN = 64;
constexpr float RANGE = 600.0f;
constexpr int32_t CHANNEL_BANK = 0;
constexpr int32_t CHANNEL_EFFECTS = 1;
constexpr int32_t CHANNEL_MUSIC = 2;
constexpr int32_t PAN_PARAMETER = 4;
// A one-shot's pan lies this far from one side.
constexpr int32_t PAN_SPREAD = 33;
constexpr int32_t PAN_RIGHT = 127;
// Slot k of the one-shots starts on average once every k minutes.
constexpr float ONE_SHOT_PERIOD_MS = 60000.0f;
// The first float beyond the 32-bit integers.
constexpr float INT32_LIMIT = 2147483648.0f;
constexpr float NIGHT_FROM = 18.0f;
constexpr float NIGHT_UNTIL = 5.0f;

// The multiplayer levels, whose music, like the random dungeon's, is loaded
// with the level.
bool IsMultiplayerLevel(int32_t id) { return id >= 42 && id <= 45; }
// The levels whose names the multiplayer levels 42 to 45 borrow.
constexpr int32_t BORROWED_NAMES[4] = {37, 33, 36, 39};
// The levels whose sounds the random dungeon's depths 0 to 4 borrow.
constexpr int32_t DEPTH_NAMES[5] = {37, 28, 23, 25, 7};

// An unknown id and an entry without a name both give the empty string, which LoadLevelSounds
// takes as a level without sounds.
const char* LevelName(int32_t id) {
    const LevelInfo* info = GetLevelInfo(id);
    return info != nullptr && info->name != nullptr ? info->name : "";
}

// Night on an outdoor level after 18.0 or before 5.0 hours, the bounds
// included when asked.
bool IsNightAt(bool indoor, float clock, bool inclusive) {
    if (indoor) return false;
    // Night spans midnight, hence "or" between the two tests: 23.0 passes the first, 2.0 the
    // second, 12.0 neither. The two forms differ only at exactly 18.0 and 5.0.
    return inclusive ? (clock >= NIGHT_FROM || clock <= NIGHT_UNTIL) : (clock > NIGHT_FROM || clock < NIGHT_UNTIL);
}

}  // namespace

std::string CLevel::SoundBaseName(int32_t id) {
    // The range test keeps the index within 0 to 3: level 43 takes entry 1, the name of level 33.
    if (IsMultiplayerLevel(id)) return LevelName(BORROWED_NAMES[id - 42]);
    if (id != RANDOM_LEVEL) return LevelName(id);
    const sRandomDungeonSite* site = spRandomWorld ? spRandomWorld->CurrentSite() : nullptr;
    if (site == nullptr) return "";
    const int32_t depth = site->currentLevel;
    // Depths outside the table get no name instead of reading past its end; depth 2 borrows from
    // level 23.
    if (depth < 0 || depth >= static_cast<int32_t>(std::size(DEPTH_NAMES))) return "";
    return LevelName(DEPTH_NAMES[depth]);
}

bool CLevel::IsNight(float clock, bool inclusive) const { return IsNightAt(outdoorFlag != 0, clock, inclusive); }

// Only forgets the slots: the package is not told, so a sound that is playing is not stopped by
// this.
void CLevel::ResetSoundHandles() {
    for (auto& slot : oneShotHandles) slot.fill(-1);
    for (auto& loop : loopHandles) loop.fill(-1);
    for (MarkerSound& pair : markerSounds) pair = MarkerSound{};
}

void CLevel::ResetMusicHandles() {
    dlsHandle = -1;
    musicHandle = -1;
    alternativeHandle = -1;
    musicName.clear();
}

int32_t CLevel::AddSound(const std::string& name, int32_t kind, int32_t channel, bool loop) {
    // Without a package every handle becomes -1, and the callers' tests for -1 then keep them from
    // using the null pointer.
    if (soundPackage_ == nullptr) return -1;
    return soundPackage_->AddSound(name.c_str(), kind, channel, loop ? 1 : 0, 0, VOLUME, PAN, 0.0f, 0.0f, 0.0f, RANGE,
                                   0);
}

// A sound that gets no handle is not a failure; only a bank or music that was added but will not
// play returns false, which leaves the later tables unfilled.
bool CLevel::LoadLevelSounds(int32_t id) {
    const std::string base = SoundBaseName(id);
    const bool withMusic = id == RANDOM_LEVEL || IsMultiplayerLevel(id);
    if (base.empty()) {
        DebugLog("CLevel::LoadLevelSounds : (WARNING) : level %d has no sound name; it plays no sounds.\n",
                 static_cast<int>(id));
        return true;
    }
    // The bank comes before the music because an XMI sequence takes its instruments from it.
    // FadeMusic and UpdateAmbience likewise count the music as present only when both handles are
    // set.
    dlsHandle = AddSound(base + ".dls", SOUND_KIND_DLS, CHANNEL_BANK, false);
    if (dlsHandle != -1 && !soundPackage_->Play(dlsHandle)) {
        platform::WriteDebugOutput("ERROR: problem loading dls file.\n");
        return false;
    }
    if (withMusic) {
        musicHandle = AddSound(base + "1.xmi", SOUND_KIND_XMI, CHANNEL_MUSIC, true);
        if (musicHandle != -1) {
            musicName = base + "1.xmi";
            if (!soundPackage_->Play(musicHandle)) {
                platform::WriteDebugOutput("ERROR: problem playing xmi file.\n");
                return false;
            }
        }
    }
    for (int n = 0; n < STING_COUNT; ++n) {
        stingHandles[static_cast<size_t>(n)] =
            AddSound(base + "e" + std::to_string(n) + ".wav", SOUND_KIND_2D, CHANNEL_MUSIC, false);
    }
    for (int n = 0; n < COMBAT_STREAM_COUNT; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, ".\\data\\sound\\combat0%d.wav", n + 1);
        combatHandles[static_cast<size_t>(n)] = AddSound(name, SOUND_KIND_STREAM, CHANNEL_MUSIC, true);
    }
    // The level being loaded decides indoor or outdoor: the level's own
    // flag still holds the level loaded before.
    const LevelInfo* info = GetLevelInfo(id);
    // For the base "x" an indoor level asks for "x_amb1.wav" and "x_ambloop1.wav", an outdoor one
    // for "x_ambd1.wav" by day and "x_ambn1.wav" by night. Shared ambience puts "dung" in place of
    // "x".
    const std::string ambience = (info != nullptr && info->sharedAmbience == 1 ? std::string("dung") : base) + "_amb";
    // A level missing from the table counts as indoor, so it gets the single set without a day or
    // night letter.
    const bool indoor = info == nullptr || info->indoor != 0;
    const float clock = world_ != nullptr ? world_->clock : 12.0f;
    const int current = IsNightAt(indoor, clock, true) ? SET_NIGHT : SET_DAY;
    if (indoor) {
        // The day set is enough here, since IsNightAt answers day for an indoor level at every
        // hour.
        AddAmbienceSet(ambience, SET_DAY, current);
    } else {
        AddAmbienceSet(ambience + "d", SET_DAY, current);
        AddAmbienceSet(ambience + "n", SET_NIGHT, current);
    }
    // The set whose loops play is the set of the moment: the next switch
    // fades these loops and not those of the set the level before left.
    ambienceSet = current;
    return true;
}

void CLevel::AddAmbienceSet(const std::string& ambienceName, int set, int currentSet) {
    const size_t s = static_cast<size_t>(set);
    for (int k = 0; k < ONE_SHOT_COUNT; ++k) {
        oneShotHandles[static_cast<size_t>(k)][s] =
            AddSound(ambienceName + std::to_string(k + 1) + ".wav", SOUND_KIND_2D, CHANNEL_EFFECTS, false);
    }
    for (int k = 0; k < LOOP_COUNT; ++k) {
        const int32_t handle =
            AddSound(ambienceName + "loop" + std::to_string(k + 1) + ".wav", SOUND_KIND_2D, CHANNEL_EFFECTS, true);
        loopHandles[static_cast<size_t>(k)][s] = handle;
        // Loops of the other set are loaded but stay silent until UpdateAmbience switches to them.
        if (handle != -1 && set == currentSet) soundPackage_->Play(handle);
    }
}

void CLevel::UpdateAmbience(float t) {
    if (soundPackage_ == nullptr) return;
    cSoundPackage& package = *soundPackage_;
    const float clock = world_ != nullptr ? world_->clock : 12.0f;
    const int32_t wanted = IsNight(clock, false) ? SET_NIGHT : SET_DAY;
    // Old and new loops fade in the same frame, so they cross over. The set is stored only after
    // the loop, which still needs the old value to find the loops to fade out.
    if (wanted != ambienceSet) {
        for (int k = 0; k < LOOP_COUNT; ++k) {
            const int32_t from = loopHandles[static_cast<size_t>(k)][static_cast<size_t>(ambienceSet)];
            const int32_t to = loopHandles[static_cast<size_t>(k)][static_cast<size_t>(wanted)];
            if (from != -1) package.Fade(from, 0);
            if (to != -1) {
                package.Fade(to, 1);
                package.Play(to);
            }
        }
        ambienceSet = wanted;
    }
    // The one-shot sounds are rolled for by the frame time: a frame that took
    // no time rolls nothing, and a very short one the rarest chance.
    for (int k = 1; k <= ONE_SHOT_COUNT && t > 0.0f; ++k) {
        const int32_t handle = oneShotHandles[static_cast<size_t>(k - 1)][static_cast<size_t>(ambienceSet)];
        if (handle == -1 || package.IsPlaying(handle)) continue;
        // A 16 ms frame gives slot 1 a chance of 1 in 3750, and 3750 such frames last 60 seconds;
        // slot 3 gets 1 in 11250, or three minutes. Dividing by the frame time keeps the average
        // the same at other frame rates.
        const float chance = ONE_SHOT_PERIOD_MS * static_cast<float>(k) / t;
        // Converting a float beyond the integer range is undefined in C++, so a huge quotient is
        // capped first.
        const int32_t q = chance >= INT32_LIMIT ? INT32_MAX : static_cast<int32_t>(chance);
        // A frame longer than k minutes truncates q to 0, which must not reach the modulo.
        if (q <= 0 || platform::Random() % q != 1) continue;
        // Gives 0 to 32 or 95 to 127, so a one-shot comes from one side and not from the middle.
        const int32_t pan = platform::Random() % 2 == 0 ? platform::Random() % PAN_SPREAD
                                                       : PAN_RIGHT - platform::Random() % PAN_SPREAD;
        package.SetParameter(handle, PAN_PARAMETER, pan);
        package.Play(handle);
    }
    if (dlsHandle != -1 && musicHandle != -1 && package.IsPaused(musicHandle) && alternativeHandle != -1 &&
        !package.IsPlaying(alternativeHandle)) {
        // Cleared so that FadeMusic acts on the level music again and this branch does not run a
        // second time for the same stream.
        alternativeHandle = -1;
        package.Fade(musicHandle, 1);
        package.Resume(musicHandle);
    }
}

void CLevel::FadeMusic(bool fadeIn) {
    if (soundPackage_ == nullptr) return;
    const bool music = dlsHandle != -1 && musicHandle != -1;
    // A replacing stream takes the fade in alone; the level music beneath it is left as it is
    // until UpdateAmbience resumes it. A fade out applies to both.
    if (alternativeHandle != -1) {
        soundPackage_->Fade(alternativeHandle, fadeIn ? 1 : 0);
        if (!fadeIn && music) soundPackage_->Fade(musicHandle, 0);
        return;
    }
    if (music) soundPackage_->Fade(musicHandle, fadeIn ? 1 : 0);
}

// Covers the loops and one-shots of both sets; music, stings, combat streams and marker sounds are
// not touched.
void CLevel::FadeOutAllSounds() {
    if (soundPackage_ == nullptr) return;
    for (size_t s = 0; s < SET_COUNT; ++s) {
        for (const auto& loop : loopHandles) {
            if (loop[s] != -1) soundPackage_->Fade(loop[s], 0);
        }
        for (const auto& shot : oneShotHandles) {
            if (shot[s] != -1) soundPackage_->Fade(shot[s], 0);
        }
    }
}

void CLevel::PlayCombatMusic(int n) {
    if (soundPackage_ == nullptr) return;
    FadeMusic(false);
    if (n < 0) n = 0;
    // The same n picks the stream and the sting, so it is held to the shorter table: 9 becomes 5.
    if (n > STING_COUNT - 1) n = STING_COUNT - 1;
    const int32_t stream = combatHandles[static_cast<size_t>(n)];
    if (stream != -1) {
        soundPackage_->Fade(stream, 1);
        soundPackage_->Play(stream);
    }
    // A missing sting gives way to the nearest lower one that is loaded.
    for (int sting = n; sting >= 0; --sting) {
        const int32_t handle = stingHandles[static_cast<size_t>(sting)];
        if (handle == -1) continue;
        soundPackage_->Fade(handle, 1);
        soundPackage_->Play(handle);
        break;
    }
}

void CLevel::StopCombatMusic() {
    if (soundPackage_ == nullptr) return;
    // Which sting was started is not recorded, and it may be a lower one than asked for, so the
    // whole table is searched for what is playing.
    for (int32_t handle : stingHandles) {
        if (handle != -1 && soundPackage_->IsPlaying(handle)) soundPackage_->Fade(handle, 0);
    }
    for (int32_t handle : combatHandles) {
        if (handle != -1 && soundPackage_->IsPlaying(handle)) soundPackage_->Fade(handle, 0);
    }
    FadeMusic(true);
}

// Keys are not compared here: a key registered twice takes two places, and each StopMarkerSound
// call frees one of them.
void CLevel::RegisterMarkerSound(int32_t slot, uint32_t key) {
    for (MarkerSound& pair : markerSounds) {
        if (pair.handle != -1) continue;
        pair.handle = slot;
        pair.key = key;
        return;
    }
}

void CLevel::StopMarkerSound(uint32_t key) {
    for (MarkerSound& pair : markerSounds) {
        // Free places carry key 0, so the handle is tested too; otherwise a key of 0 would match
        // an empty place.
        if (pair.handle == -1 || pair.key != key) continue;
        if (soundPackage_ != nullptr) soundPackage_->Stop(pair.handle, false);
        pair = MarkerSound{};
        return;
    }
}
