#include "audio/cSoundSystem.h"

#include "audio/cSoundPackage.h"

cSoundSystem::cSoundSystem() { volumes_.fill(MAX_VOLUME); }

cSoundSystem::~cSoundSystem() { Shutdown(); }

bool cSoundSystem::Init(const char* redistFolder) {
    static_cast<void>(redistFolder);
    started_ = true;
    return true;
}

void cSoundSystem::Shutdown() { started_ = false; }

cSoundPackage* cSoundSystem::CreatePackage() {
    packages_.push_back(std::make_unique<cSoundPackage>());
    return packages_.back().get();
}

cSoundPackage* cSoundSystem::DestroyPackage(cSoundPackage* package) {
    for (auto held = packages_.begin(); held != packages_.end(); ++held) {
        if (held->get() == package) {
            packages_.erase(held);
            return nullptr;
        }
    }
    return package;
}

void cSoundSystem::UpdateAll() {}

void cSoundSystem::StopAll() {}

void cSoundSystem::PauseAll() {}

void cSoundSystem::ResumeAll() {}

int32_t cSoundSystem::GetChannelVolume(int channel) const {
    if (channel < 0 || channel >= CHANNEL_COUNT) return 0;
    return volumes_[static_cast<std::size_t>(channel)];
}

void cSoundSystem::SetChannelVolume(int channel, int32_t level) {
    if (channel < 0 || channel >= CHANNEL_COUNT) return;
    if (level < 0) level = 0;
    if (level > MAX_VOLUME) level = MAX_VOLUME;
    volumes_[static_cast<std::size_t>(channel)] = level;
}

void cSoundSystem::SetListenerPosition(float x, float y, float z) { listenerPosition_ = {x, y, z}; }

void cSoundSystem::SetListenerOrientation(float faceX, float faceY, float faceZ, float upX, float upY, float upZ) {
    listenerOrientation_ = {faceX, faceY, faceZ, upX, upY, upZ};
}
