#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cSystemServices.h"

namespace platform {
class Window;
}  // namespace platform
namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
}  // namespace platform::gfx

class CBackdropTiles;
class CD3DDisplay;
class CD3DRenderer;
class CMarkerPartitionManager;
class CTextureManager;
class CTextureManagerFigureSource;
class cMovieScreen;
class CModelCache;
class cInterfaceManager;
class cNetworkObject;
class cClientObject;
class cServerObject;
class cSoundSystem;
struct sGameMessage;

// The save name of the running game that a rejoining player is sent.
inline constexpr char SESSION_SNAPSHOT_NAME[] = "Snapshot";
// A save of the running network game for a rejoining player: its file name,
// its bytes and those of its object-state file (empty when the save has
// none); both files are removed again. False when no save can be made.
bool TakeSessionSnapshot(std::string& fileName, std::vector<uint8_t>& bytes, std::vector<uint8_t>& states);

// The engine system object: creates, owns and releases every engine service,
// stamps the system time once a frame, and owns the network object of a
// multiplayer session. Services are read directly through the fields; a null
// field means the service was not created. Code below the application reaches
// the few services it needs through cSystemServices.
class CSystem : public cSystemServices {
public:
    // Port of every game session, unless the [platform] setting "port"
    // (1 .. 65529) names another (the session also uses the next six ports).
    // A joining machine's connections are made from the address of the
    // setting "address" when it names one (machines sharing a host).
    static constexpr int32_t GAME_PORT = DEFAULT_GAME_PORT;
    static int32_t GamePort();
    // Further tries after a server fails to start, and the wait before each.
    static constexpr int SERVER_RETRIES = 3;
    static constexpr uint32_t SERVER_RETRY_WAIT_MS = 3000;

    // Stamps the system time; nothing is created yet.
    CSystem();
    // Releases what still exists.
    virtual ~CSystem();
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    // Stamps the system time and steps the network object, unless a worker
    // thread holds the session's engine this frame.
    virtual void Tick();
    // Creates the services in their fixed order; false at the first failure,
    // leaving what was created for Shutdown. Refused on an initialised object.
    virtual bool Init(platform::Window* window, bool fullScreen);
    // Releases every service that exists, in reverse order of creation; safe
    // after a failed Init or none.
    virtual void Shutdown();

    // False when a session exists already.
    bool StartClient() override;
    // False when a session exists already or the server cannot start after
    // its retries; then no network object is left behind.
    bool StartServer(const char* password) override;
    // False when no network object exists. The object is destroyed under
    // the session's engine lock, so no worker thread still reads it.
    bool StopNetwork() override;
    // Hands a message to the network object; false without one.
    bool SendNetworkMessage(const sGameMessage& message) override;

    bool LoadModel(const char* fileName, int flag, int32_t& id) override;
    void ReleaseModel(int32_t id) override;
    void UpdateSounds() override;
    platform::gfx::DrawSystem* GetDrawSystem() override;
    platform::gfx::Surface* GetBackBuffer() override;
    platform::gfx::RenderDevice* GetRenderDevice() override;
    CModelCache* GetModelCache() override { return modelCache.get(); }
    CTextureManager* GetTextureManager() override { return textureManager.get(); }
    cSoundSystem* GetSoundSystem() override { return soundSystem.get(); }
    CMarkerPartitionManager* GetMarkerPartitionManager() override { return markerPartitionManager.get(); }
    cNetworkSession* GetNetworkSession() override;
    bool IsQuitRequested() const override;
    CD3DDisplay* GetDisplay() override { return display.get(); }
    CD3DRenderer* GetRenderer() override { return renderer.get(); }
    CBackdropTiles* GetBackdropTiles() override { return backdropTiles.get(); }

    bool IsInitialised() const { return initialised != 0; }
    bool IsClient() const override { return clientFlag != 0; }
    bool IsServer() const override { return serverFlag != 0; }
    int32_t GetGamePort() const override { return GamePort(); }

    uint32_t systemTime = 0;
    uint8_t initialised = 0;
    uint8_t clientFlag = 0;
    uint8_t serverFlag = 0;
    platform::Window* window = nullptr;
    std::unique_ptr<CD3DDisplay> display;
    std::unique_ptr<CD3DRenderer> renderer;
    std::unique_ptr<cSoundSystem> soundSystem;
    std::unique_ptr<CTextureManager> textureManager;
    // Serves the figure skins' texture calls from the texture manager.
    std::unique_ptr<CTextureManagerFigureSource> figureTextures;
    std::unique_ptr<CModelCache> modelCache;
    std::unique_ptr<cInterfaceManager> interfaceManager;
    std::unique_ptr<CMarkerPartitionManager> markerPartitionManager;
    std::unique_ptr<cNetworkObject> networkObject;
    std::unique_ptr<CBackdropTiles> backdropTiles;

protected:
    // Opens the display on the window; false when it cannot be opened.
    bool CreateDisplay(bool fullScreen);

    // Creation points that tests replace.
    virtual std::unique_ptr<cSoundSystem> MakeSoundSystem();
    virtual std::unique_ptr<cClientObject> MakeClientObject();
    virtual std::unique_ptr<cServerObject> MakeServerObject();

private:
    // Game messages posted with the network flag go to the network object.
    void InstallForwarder();
    // The display library's draw system when the system object made it
    // (null when one was installed before).
    std::unique_ptr<platform::gfx::DrawSystem> drawSystem_;
    // The display as the movie player sees it.
    std::unique_ptr<cMovieScreen> movieScreen_;
    bool particlesStarted_ = false;
};

// The one system object (null before the shell creates it and after it is
// deleted); tests install their own. Installing it installs its services.
CSystem* GetSystem();
void SetSystem(CSystem* system);
