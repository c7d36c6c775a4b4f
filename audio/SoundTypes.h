#pragma once

#include <array>
#include <cstdint>

// The vocabulary of every call into the audio layer.

// What a sound plays (the kind argument of cSoundPackage::AddSound).
enum SoundKind : int32_t {
    SOUND_KIND_2D = 0,       // a sample with volume and pan
    SOUND_KIND_3D = 1,       // a mono sample on the 3D provider
    SOUND_KIND_FAKE_3D = 2,  // a sample whose pan and volume follow its place
    SOUND_KIND_STREAM = 3,   // a file streamed from disk
    SOUND_KIND_XMI = 4,      // an XMI MIDI sequence
    SOUND_KIND_DLS = 5,      // the instrument set of the MIDI synthesiser
};
constexpr uint32_t SOUND_KIND_LAST = SOUND_KIND_DLS;

// The one request word of a sound, carried out at the next update.
enum SoundRequest : int32_t {
    SOUND_REQUEST_NONE = 0,
    SOUND_REQUEST_PLAY = 1,
    SOUND_REQUEST_STOP = 2,
    SOUND_REQUEST_PAUSE = 3,
    SOUND_REQUEST_RESUME = 4,
};

// The nine parameter words of a sound.
enum SoundParameter : int32_t {
    SOUND_PARAMETER_VOLUME = 0,         // percent, 0-100
    SOUND_PARAMETER_CHANNEL_LEVEL = 1,  // 0-127
    SOUND_PARAMETER_LOOP = 2,           // loop flag, 0 or 1
    SOUND_PARAMETER_LOOP_COUNT = 3,     // 0 repeats forever
    SOUND_PARAMETER_PAN = 4,            // 0 left, 64 centre, 127 right
    SOUND_PARAMETER_REVERB_LEVEL = 5,   // 0-127
    SOUND_PARAMETER_REVERB_REFLECT = 6,
    SOUND_PARAMETER_REVERB_DECAY = 7,
    SOUND_PARAMETER_PLAYBACK_RATE = 8,  // samples per second
};
constexpr int SOUND_PARAMETER_COUNT = 9;

// Volume channels and their level range.
enum SoundChannel : int32_t {
    SOUND_CHANNEL_INSTRUMENTS = 0,
    SOUND_CHANNEL_EFFECTS = 1,
    SOUND_CHANNEL_MUSIC = 2,
    SOUND_CHANNEL_SPEECH = 3,
};
constexpr int SOUND_CHANNEL_COUNT = 4;
constexpr int32_t SOUND_MAX_LEVEL = 127;

// Filter numbers 0-18 name the filters of the sound device by name; 19
// stands for any other. 14 is the level reverb.
constexpr int32_t SOUND_FILTER_COUNT = 20;
constexpr int32_t SOUND_FILTER_REVERB = 14;
constexpr int SOUND_FILTER_VALUES = 7;
using SoundFilterValues = std::array<float, SOUND_FILTER_VALUES>;

// One filter of a package's list.
struct SoundFilterEntry {
    int32_t filter = 0;
    SoundFilterValues values{};
};
