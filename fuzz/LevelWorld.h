#pragma once

#include <cstdint>
#include <memory>

#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/window/HeadlessWindow.h"
#include "world/markers/CMarkerPartitionManager.h"

class cNetworkSession;

// What the harnesses that start a world share: the system services a
// started world asks for (an 800 x 600 headless display, the backdrop
// streamer, the marker partition cache, optionally a multiplayer session;
// no model cache), a message queue and a game state, installed for
// the process, over the demo world's tables in the scratch folder.
namespace fuzzsupport {

class WorldServices final : public cSystemServices {
public:
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    CD3DDisplay* GetDisplay() override { return display; }
    CBackdropTiles* GetBackdropTiles() override { return tiles; }
    CMarkerPartitionManager* GetMarkerPartitionManager() override { return partitions; }
    bool IsServer() const override { return server; }
    bool IsClient() const override { return client; }
    cNetworkSession* GetNetworkSession() override { return network; }

    CD3DDisplay* display = nullptr;
    CBackdropTiles* tiles = nullptr;
    CMarkerPartitionManager* partitions = nullptr;
    cNetworkSession* network = nullptr;
    bool server = false;
    bool client = false;
};

struct WorldSystem {
    platform::gfx::DrawSystem drawSystem{nullptr};
    platform::HeadlessWindow window;
    CD3DDisplay display;
    std::unique_ptr<CBackdropTiles> tiles;
    CMarkerPartitionManager partitions;
    WorldServices services;
    cMessageManager queue;
    sGameState state;
    // False when a part could not be made: the harness then does nothing.
    bool ready = false;
};

// Made on first use and kept for the process: the services installed, the
// demo world's tables and every figure a level may name written (item
// figures with a still opening clip, the character figure 22), no cache
// things kept.
WorldSystem& SharedWorldSystem();

}  // namespace fuzzsupport
