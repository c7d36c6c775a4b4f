#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cSystemServices.h"
#include "core/sGameMessage.h"

class cNetworkObject;

namespace testsupport {

// System services installed for the object's lifetime that record what code
// below the application asks of them. Loads answer with nextModelId, or load
// through modelCache when a test gives one; without a model cache
// (hasModelCache false) they fail like the system object's. The engine
// services are the test's own (null: none).
class RecordingServices final : public cSystemServices {
public:
    RecordingServices();
    ~RecordingServices() override;
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    bool LoadModel(const char* fileName, int flag, int32_t& id) override;
    void ReleaseModel(int32_t id) override;
    void UpdateSounds() override;
    CModelCache* GetModelCache() override { return modelCache; }
    CTextureManager* GetTextureManager() override { return textureManager; }
    cSoundSystem* GetSoundSystem() override { return soundSystem; }
    CD3DDisplay* GetDisplay() override { return display; }
    CBackdropTiles* GetBackdropTiles() override { return backdropTiles; }
    bool IsServer() const override { return server; }
    bool IsClient() const override { return client; }
    cNetworkSession* GetNetworkSession() override;
    CMarkerPartitionManager* GetMarkerPartitionManager() override { return markerPartitionManager; }
    // Keeps the message in sent; false without a network object.
    bool SendNetworkMessage(const sGameMessage& message) override;
    bool IsQuitRequested() const override { return quitting; }

    CModelCache* modelCache = nullptr;
    CTextureManager* textureManager = nullptr;
    cSoundSystem* soundSystem = nullptr;
    CD3DDisplay* display = nullptr;
    CBackdropTiles* backdropTiles = nullptr;
    bool server = false;
    bool client = false;
    bool quitting = false;
    cNetworkObject* networkObject = nullptr;
    CMarkerPartitionManager* markerPartitionManager = nullptr;
    std::vector<sGameMessage> sent;
    bool hasModelCache = true;
    int32_t nextModelId = 1;
    std::vector<std::string> loaded;
    std::vector<int32_t> released;
    int soundUpdates = 0;

private:
    cSystemServices* previous_;
};

}  // namespace testsupport
