#pragma once

#include <cstdint>

namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
}  // namespace platform::gfx

class CBackdropTiles;
class CD3DDisplay;
class CD3DRenderer;
class CMarkerPartitionManager;
class CModelCache;
class CTextureManager;
class cNetworkSession;
class cSoundSystem;
struct sGameMessage;

// The few services of the application's system object that code below the
// application reaches: the model cache through which rendered things load and
// give back their models, the sound streaming that a fade keeps going while
// it holds the frame, and the display that the interface draws on. The system object implements it and is installed
// as it, so code below the application never names the system object.
class cSystemServices {
public:
    virtual ~cSystemServices() = default;

    // Loads a model file through the model cache and sets id to its model id
    // (0 when the model cannot be loaded). False, id untouched, when there is
    // no model cache.
    virtual bool LoadModel(const char* fileName, int flag, int32_t& id) = 0;
    // Gives one reference to a model back to the model cache; nothing without
    // a model cache.
    virtual void ReleaseModel(int32_t id) = 0;
    // Streams every playing sound; nothing without a sound system.
    virtual void UpdateSounds() = 0;
    // The display's draw system, its back buffer (the surface the interface
    // draws on) and its 3D device; null without a display (the defaults).
    virtual platform::gfx::DrawSystem* GetDrawSystem() { return nullptr; }
    virtual platform::gfx::Surface* GetBackBuffer() { return nullptr; }
    virtual platform::gfx::RenderDevice* GetRenderDevice() { return nullptr; }
    // The engine services the world objects use (not owned); null when the
    // service was not created (the defaults).
    virtual CModelCache* GetModelCache() { return nullptr; }
    virtual CTextureManager* GetTextureManager() { return nullptr; }
    virtual cSoundSystem* GetSoundSystem() { return nullptr; }
    // The display (its size, viewport and depth range) and the painted
    // backdrop's tile streamer; null when not created (the defaults).
    virtual CD3DDisplay* GetDisplay() { return nullptr; }
    // The renderer through which screens draw figures of their own; null
    // when not created (the default).
    virtual CD3DRenderer* GetRenderer() { return nullptr; }
    virtual CBackdropTiles* GetBackdropTiles() { return nullptr; }
    // This machine runs the server of a network game, or joined one as a
    // client.
    virtual bool IsServer() const { return false; }
    virtual bool IsClient() const { return false; }
    // Creates the joining side or the hosting side (with its session
    // password) of a multiplayer session; false, nothing changed, when a
    // session exists already or the side cannot start (the defaults).
    virtual bool StartClient() { return false; }
    virtual bool StartServer(const char* password) {
        static_cast<void>(password);
        return false;
    }
    // The game port of a network game (the hosting side listens at it, a
    // joiner searches and connects there): 3000 unless the settings name
    // another (the default).
    static constexpr int32_t DEFAULT_GAME_PORT = 3000;
    virtual int32_t GetGamePort() const { return DEFAULT_GAME_PORT; }
    // Ends the multiplayer session of either side (the network object is
    // destroyed and both flags cleared); false when none ran (the default).
    virtual bool StopNetwork() { return false; }
    // The system's marker partition cache, null when none (the default).
    virtual CMarkerPartitionManager* GetMarkerPartitionManager() { return nullptr; }
    // The multiplayer session, null outside one.
    virtual cNetworkSession* GetNetworkSession() { return nullptr; }
    // Hands a message to the session's network object without queueing it
    // here; false without one (the default).
    virtual bool SendNetworkMessage(const sGameMessage& message) {
        static_cast<void>(message);
        return false;
    }
    // The player asked the program to end.
    virtual bool IsQuitRequested() const { return false; }
};

// The installed services: the system object while one exists, null before
// the shell creates it and after it is deleted. Installing a system object
// installs its services; tests may install their own.
cSystemServices* GetSystemServices();
void SetSystemServices(cSystemServices* services);
