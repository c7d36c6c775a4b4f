/*
 * Adds the sound of a triggered marker to the host's sound package and plays it. Name, host and
 * package are checked first, and the repetition, volume, range and position fields are read once
 * for every kind. The sound kind then decides who keeps the slot: effects and speech are
 * registered with the host under the marker's key, while streams and music go into the host's two
 * music slots and fade what played there. Every path reports true, including a refused name or a
 * missing package.
 */
#include <string>

#include "audio/cSoundPackage.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/cMarkerHost.h"
#include "world/markers/detail/MarkerTriggers.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

// Sound kinds of a sound marker.
enum MarkerSoundKind : uint8_t {
    MARKER_SOUND_POSITIONAL = 0,
    MARKER_SOUND_FLAT = 1,
    MARKER_SOUND_STREAM = 2,
    MARKER_SOUND_MUSIC = 3,
    MARKER_SOUND_SPEECH = 4,
};
// Kinds and channels of the sound package.
constexpr int32_t SOUND_2D = 0;
constexpr int32_t SOUND_POSITIONED = 2;
constexpr int32_t SOUND_STREAM = 3;
constexpr int32_t SOUND_XMI = 4;
constexpr int32_t CHANNEL_EFFECTS = 1;
constexpr int32_t CHANNEL_MUSIC = 2;
constexpr int32_t CHANNEL_SPEECH = 3;
constexpr int32_t CENTRE_PAN = 64;
constexpr float FLAT_RANGE = 600.0f;
constexpr int32_t FADE_OUT = 0;

// Without a game state no combat is assumed, so flat sounds, streams and music may start.
bool CombatRuns() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
}

// Slot -1 stands for no sound and is answered here, so the package is never asked about it.
bool IsPlaying(cSoundPackage& package, int32_t slot) { return slot != -1 && package.IsPlaying(slot); }

}  // namespace

bool TriggerSoundMarker(CMarkerManager& markers, const sMarkerRecord& marker, uint32_t key) {
    const std::string name = marker.GetSoundName();
    if (name.empty()) return true;
    // The name becomes part of a path below the sound folder.
    if (!cFileHandle::IsSafeName(name)) {
        DebugLog("TriggerMarker( MARKER_TYPE_SOUND ) : (ERROR) : refused the sound name %s.\n", name.c_str());
        return true;
    }
    cMarkerHost* host = markers.GetHost();
    cSoundPackage* package = host != nullptr ? host->GetSoundPackage() : nullptr;
    if (package == nullptr) return true;
    const int16_t repetition = marker.I16(layout::SOUND_REPETITION);
    // Repetition 3 gives loop 1 with count 3, -1 gives loop 1 with count 0, and 0 or any other
    // negative value gives loop 0 with count 0.
    const int32_t loop = repetition > 0 || repetition == -1 ? 1 : 0;
    const int32_t count = repetition > 0 ? repetition : 0;
    const int32_t volume = marker.U8(layout::SOUND_VOLUME);
    const float range = marker.U16(layout::SOUND_RANGE) * MARKER_RANGE_UNIT;
    const Vector3 at = marker.GetPosition();
    // Sounds that are not placed get the origin as their position; the marker's own point matters
    // only for the positioned kinds.
    auto add = [&](const char* file, int32_t kind, int32_t channel, bool placed, float radius, uint8_t last) {
        return placed ? package->AddSound(file, kind, channel, loop, count, volume, CENTRE_PAN, at.x, at.y, at.z,
                                          radius, last)
                      : package->AddSound(file, kind, channel, loop, count, volume, CENTRE_PAN, 0.0f, 0.0f, 0.0f,
                                          radius, last);
    };
    // A failed add (-1) is dropped before the host hears of it, so only real slots are registered
    // under the key.
    auto keep = [&](int32_t slot) {
        if (slot == -1) return;
        host->RegisterMarkerSound(slot, key);
        package->Play(slot);
    };
    switch (marker.U8(layout::SOUND_KIND)) {
        case MARKER_SOUND_POSITIONAL:
            keep(add(name.c_str(), SOUND_POSITIONED, CHANNEL_EFFECTS, true, range, 0));
            break;
        case MARKER_SOUND_FLAT:
            if (!CombatRuns()) keep(add(name.c_str(), SOUND_2D, CHANNEL_MUSIC, false, FLAT_RANGE, 0));
            break;
        case MARKER_SOUND_STREAM: {
            // Tested before the add, so a stream refused during combat takes no slot.
            if (CombatRuns()) break;
            const std::string file = ".\\Data\\Sound\\" + name;
            const int32_t slot = add(file.c_str(), SOUND_STREAM, CHANNEL_MUSIC, false, FLAT_RANGE, 0);
            // Leaving here, ahead of the fades, keeps the current music running when the new
            // stream could not be added.
            if (slot == -1) break;
            if (IsPlaying(*package, host->GetMarkerMusicSlot())) package->Fade(host->GetMarkerMusicSlot(), FADE_OUT);
            if (host->GetMusicSlot() != -1) package->Fade(host->GetMusicSlot(), FADE_OUT);
            host->SetMarkerMusicSlot(slot);
            package->Play(slot);
            break;
        }
        case MARKER_SOUND_MUSIC: {
            if (CombatRuns()) break;
            const int32_t music = host->GetMusicSlot();
            const char* musicName = host->GetMusicName();
            // Triggering the marker again while its track plays lets it run on instead of
            // restarting it. The null test must come before the comparison, since a std::string
            // cannot be compared with a null pointer.
            if (music != -1 && musicName != nullptr && name == musicName && package->IsPlaying(music)) break;
            const int32_t slot = add(name.c_str(), SOUND_XMI, CHANNEL_MUSIC, false, FLAT_RANGE, 0);
            if (IsPlaying(*package, host->GetMarkerMusicSlot()) || slot == -1) break;
            if (music != -1) package->Fade(music, FADE_OUT);
            host->SetMusic(slot, name.c_str());
            package->Play(slot);
            break;
        }
        case MARKER_SOUND_SPEECH:
            keep(add(name.c_str(), SOUND_POSITIONED, CHANNEL_SPEECH, true, range, 1));
            break;
        default:
            break;
    }
    return true;
}
