/*
 * Keeps a list of sounds addressed by slot and drives them through deferred requests. A control
 * call overwrites the single request field of a sound, and Update later turns whatever stands
 * there into a call on the sound, so of several requests made between two updates the last one
 * wins. Filters sit in a list shared by the whole package and are put on a sound after its start
 * succeeds. A slot is an index into the sound list, so sounds are swapped in place and not erased
 * one by one.
 */
#include "audio/cSoundPackage.h"

#include "audio/cSound2DObject.h"
#include "audio/cSound3DObject.h"
#include "audio/cSoundDLSObject.h"
#include "audio/cSoundFake3DObject.h"
#include "audio/cSoundObject.h"
#include "audio/cSoundStreamObject.h"
#include "audio/cSoundXMIObject.h"
#include "core/DebugLog.h"

cSoundPackage::cSoundPackage(cSoundSystem* system) : system_(system) {}

cSoundPackage::~cSoundPackage() {
    for (const std::unique_ptr<cSoundObject>& sound : sounds_) {
        if (sound->playing == 0) continue;
        // No Update will follow, so a positioned sound must not be left to begin a reverb tail
        // that nobody would end.
        sound->SetStopAtOnce(true);
        sound->Stop();
    }
    sounds_.clear();
    filters_.clear();
}

cSoundObject* cSoundPackage::GetSound(int32_t slot) const {
    if (slot < 0 || slot >= GetCount()) return nullptr;
    return sounds_[static_cast<size_t>(slot)].get();
}

std::unique_ptr<cSoundObject> cSoundPackage::MakeSound(int32_t slot, const char* name, int32_t kind,
                                                       int32_t channel, int32_t loop, int32_t loopCount,
                                                       int32_t volume, int32_t pan, float x, float y, float z,
                                                       float radius, uint8_t fullVolume) const {
    // A null result is how both a package without a system and an unknown kind reach the callers,
    // which turn it into -1.
    if (system_ == nullptr) return nullptr;
    cSoundSystem& system = *system_;
    switch (kind) {
        case SOUND_KIND_2D:
            return std::make_unique<cSound2DObject>(system, slot, name, channel, loop, loopCount, volume, pan);
        case SOUND_KIND_3D:
            return std::make_unique<cSound3DObject>(system, slot, name, channel, loop, loopCount, volume, x, y, z,
                                                    radius);
        case SOUND_KIND_FAKE_3D:
            return std::make_unique<cSoundFake3DObject>(system, slot, name, channel, loop, loopCount, x, y, z, radius,
                                                        fullVolume);
        case SOUND_KIND_STREAM:
            return std::make_unique<cSoundStreamObject>(system, slot, name, channel, loop, loopCount, volume, pan);
        case SOUND_KIND_XMI:
            return std::make_unique<cSoundXMIObject>(system, slot, name, channel, loop, loopCount, volume);
        case SOUND_KIND_DLS: return std::make_unique<cSoundDLSObject>(system, slot, name, channel);
        default: return nullptr;
    }
}

int32_t cSoundPackage::AddSound(const char* name, int32_t kind, int32_t channel, int32_t loop, int32_t loopCount,
                                int32_t volume, int32_t pan, float x, float y, float z, float radius,
                                uint8_t fullVolume) {
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, far above the
    // last kind.
    if (static_cast<uint32_t>(kind) > SOUND_KIND_LAST) return -1;
    // Taken before the push, so it equals the index the sound will get. A failed add uses up no
    // slot, and the next call gets the same number.
    const int32_t slot = GetCount();
    std::unique_ptr<cSoundObject> sound =
        MakeSound(slot, name, kind, channel, loop, loopCount, volume, pan, x, y, z, radius, fullVolume);
    if (!sound || !sound->HasImage()) return -1;
    sounds_.push_back(std::move(sound));
    return slot;
}

int32_t cSoundPackage::ReplaceSound(int32_t slot, const char* name, int32_t kind, int32_t channel, int32_t loop,
                                    int32_t loopCount, int32_t volume, int32_t pan, float x, float y, float z,
                                    float radius) {
    if (slot < 0 || slot >= GetCount() || static_cast<uint32_t>(kind) > SOUND_KIND_LAST) return -1;
    // The new sound is built in full before the old one is touched, which is what makes falling
    // back possible. A positioned sound made here gets 0 for full volume.
    std::unique_ptr<cSoundObject> sound =
        MakeSound(slot, name, kind, channel, loop, loopCount, volume, pan, x, y, z, radius, 0);
    if (!sound || !sound->HasImage()) {
        DebugLog("**** >>> SOUND PACKAGE: Sound replace of sound ");
        DebugLog("%s", name != nullptr ? name : "");
        DebugLog(" failed! Reverting to old sound!!!\n");
        return -1;
    }
    std::unique_ptr<cSoundObject>& held = sounds_[static_cast<size_t>(slot)];
    // The old sound is stopped while it still exists, since the assignment below destroys it. Its
    // playing state and any waiting request are not carried over.
    if (held->playing != 0) {
        held->SetStopAtOnce(true);
        held->Stop();
    }
    held = std::move(sound);
    return slot;
}

bool cSoundPackage::Play(int32_t slot) {
    cSoundObject* sound = GetSound(slot);
    if (sound == nullptr) return false;
    sound->request = SOUND_REQUEST_PLAY;
    return true;
}

bool cSoundPackage::Stop(int32_t slot, bool atOnce) {
    cSoundObject* sound = GetSound(slot);
    if (sound == nullptr) return false;
    // The flag takes effect immediately while the stop itself waits for Update, so a second Stop
    // before then decides how the sound ends.
    sound->SetStopAtOnce(atOnce);
    sound->request = SOUND_REQUEST_STOP;
    return true;
}

bool cSoundPackage::Pause(int32_t slot) {
    cSoundObject* sound = GetSound(slot);
    if (sound == nullptr) return false;
    sound->request = SOUND_REQUEST_PAUSE;
    return true;
}

bool cSoundPackage::Resume(int32_t slot) {
    cSoundObject* sound = GetSound(slot);
    if (sound == nullptr) return false;
    sound->request = SOUND_REQUEST_RESUME;
    return true;
}

bool cSoundPackage::IsPlaying(int32_t slot) const {
    const cSoundObject* sound = GetSound(slot);
    // Counting the waiting request makes this true straight after Play, before any Update has run.
    // A paused stream keeps its playing flag and therefore counts too.
    return sound != nullptr && (sound->playing != 0 || sound->request == SOUND_REQUEST_PLAY);
}

bool cSoundPackage::IsPaused(int32_t slot) const {
    const cSoundObject* sound = GetSound(slot);
    return sound != nullptr && sound->paused != 0;
}

bool cSoundPackage::StopAll() {
    for (int32_t slot = 0; slot < GetCount(); ++slot) Stop(slot, true);
    return true;
}

bool cSoundPackage::PauseAll() {
    for (int32_t slot = 0; slot < GetCount(); ++slot) Pause(slot);
    return true;
}

bool cSoundPackage::ResumeAll() {
    for (int32_t slot = 0; slot < GetCount(); ++slot) Resume(slot);
    return true;
}

void cSoundPackage::Fade(int32_t slot, int32_t mode) {
    if (cSoundObject* sound = GetSound(slot)) sound->Fade(mode);
}

void cSoundPackage::SetParameter(int32_t slot, int32_t parameter, int32_t value) {
    if (cSoundObject* sound = GetSound(slot)) sound->SetParameter(parameter, value);
}

void cSoundPackage::SetSoundPosition(int32_t slot, float x, float y, float z) {
    if (cSoundObject* sound = GetSound(slot)) sound->SetPosition(x, y, z);
}

void cSoundPackage::SetChannelVolume(int32_t channel, int32_t level) {
    // Idle sounds are told as well, so their stored channel level stays current.
    for (const std::unique_ptr<cSoundObject>& sound : sounds_) sound->ApplyChannelVolume(channel, level);
}

void cSoundPackage::Update() {
    for (int32_t slot = 0; slot < GetCount(); ++slot) UpdateSound(slot, *sounds_[static_cast<size_t>(slot)]);
}

// Carries out at most one waiting request for a sound and then lets it update itself. The order of
// the steps matters, because each step may consume the request that a later one tests.
void cSoundPackage::UpdateSound(int32_t slot, cSoundObject& sound) {
    // An idle sound answers only to stop and play; a pause or resume request stays recorded until
    // another replaces it.
    if (sound.playing == 0) {
        if (sound.request == SOUND_REQUEST_STOP) {
            sound.request = SOUND_REQUEST_NONE;
        } else if (sound.request == SOUND_REQUEST_PLAY) {
            if (sound.Play()) ApplyFilters(slot);
            // Cleared after Play because the channel check inside a start can itself leave a pause
            // or resume request. It is also cleared when the start was refused, so the start is
            // not retried every frame.
            sound.request = SOUND_REQUEST_NONE;
        }
        return;
    }
    // Playing again what already plays does nothing, but during a reverb tail the request is kept
    // for the restart further down.
    if (sound.request == SOUND_REQUEST_PLAY && !sound.IsInTail()) sound.request = SOUND_REQUEST_NONE;
    if (sound.paused == 0) {
        if (sound.request == SOUND_REQUEST_PAUSE) {
            sound.Pause();
            sound.request = SOUND_REQUEST_NONE;
        } else if (sound.request == SOUND_REQUEST_RESUME) {
            sound.request = SOUND_REQUEST_NONE;
        }
    } else if (sound.request == SOUND_REQUEST_RESUME) {
        sound.Resume();
        sound.request = SOUND_REQUEST_NONE;
    }
    if (sound.request == SOUND_REQUEST_STOP) {
        sound.Stop();
        sound.request = SOUND_REQUEST_NONE;
        // Skips the sound's own update in this frame; a sound that went into its tail is updated
        // from the next frame on.
        return;
    }
    if (sound.IsInTail() && sound.request == SOUND_REQUEST_PLAY) {
        sound.Play();
        sound.request = SOUND_REQUEST_NONE;
    }
    // Comes last, so a pause or resume that a fade asks for here is carried out in the next frame.
    sound.Update();
}

void cSoundPackage::AddFilter(int32_t filter, const SoundFilterValues& values) {
    if (filter < 0 || filter >= SOUND_FILTER_COUNT) return;
    // Entries are not merged: adding the same number twice keeps both, and a starting sound gets
    // them in the order added.
    filters_.push_back({filter, values});
}

void cSoundPackage::AddFilterToAll(int32_t filter, const SoundFilterValues& values) {
    // The range is tested again because AddFilter reports nothing back, and a bad number must not
    // reach the playing sounds.
    if (filter < 0 || filter >= SOUND_FILTER_COUNT) return;
    AddFilter(filter, values);
    for (int32_t slot = 0; slot < GetCount(); ++slot) {
        if (sounds_[static_cast<size_t>(slot)]->playing != 0) ApplyFilter(slot, filter, values);
    }
}

void cSoundPackage::ClearFilters() {
    // With an empty list the sounds are left alone, so a filter put on one directly through
    // ApplyFilter, which adds no entry, stays.
    if (filters_.empty()) return;
    for (const std::unique_ptr<cSoundObject>& sound : sounds_) {
        if (sound->playing != 0) sound->ClearFilter();
    }
    filters_.clear();
}

void cSoundPackage::ApplyFilters(int32_t slot) {
    for (const SoundFilterEntry& entry : filters_) ApplyFilter(slot, entry.filter, entry.values);
}

bool cSoundPackage::ApplyFilter(int32_t slot, int32_t filter, const SoundFilterValues& values) {
    cSoundObject* sound = GetSound(slot);
    return sound != nullptr && sound->SetFilter(filter, values);
}
