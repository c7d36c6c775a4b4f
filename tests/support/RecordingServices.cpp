/*
 * Puts a recording object in place of the global system services and restores the previous ones on
 * destruction, so nested objects must go away in reverse order of their making. Calls are logged
 * in public members, and model loads and releases are passed on to modelCache when one is set.
 */
#include "tests/support/RecordingServices.h"

#include "engine/scene/CModelCache.h"
#include "net/session/cNetworkObject.h"

namespace testsupport {

RecordingServices::RecordingServices() : previous_(GetSystemServices()) { SetSystemServices(this); }

RecordingServices::~RecordingServices() { SetSystemServices(previous_); }

bool RecordingServices::LoadModel(const char* fileName, int, int32_t& id) {
    if (!hasModelCache) return false;
    loaded.emplace_back(fileName);
    // Without a cache, loads share the same id until the test changes nextModelId.
    id = modelCache != nullptr ? modelCache->Load(fileName, 0) : nextModelId;
    return true;
}

void RecordingServices::ReleaseModel(int32_t id) {
    released.push_back(id);
    if (modelCache != nullptr) modelCache->Release(id);
}

void RecordingServices::UpdateSounds() { ++soundUpdates; }

cNetworkSession* RecordingServices::GetNetworkSession() { return networkObject; }

bool RecordingServices::SendNetworkMessage(const sGameMessage& message) {
    if (networkObject == nullptr) return false;
    sent.push_back(message);
    return true;
}

}  // namespace testsupport
