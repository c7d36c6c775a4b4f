/*
 * Brings the engine's services up around one window, takes them down again, and runs at most one
 * network session, client or server, beside them. Init opens the display first, because the
 * renderer, textures, interface and backdrop are built from it, and then passes raw pointers from
 * service to service. Shutdown therefore withdraws the pointers it registered with other modules
 * before it frees their targets. StartClient and StartServer fill networkObject, Tick steps it and
 * StopNetwork destroys it, the last two under the engine mutex. While a server runs,
 * TakeSessionSnapshot is installed as its means of saving the running game into memory.
 */
#include "game/CSystem.h"

#include <charconv>
#include <mutex>
#include <string>

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/sGameState.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "effects/CVisualEffect.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleResource.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/CTextureManagerFigureSource.h"
#include "engine/scene/CModelCache.h"
#include "engine/textures/CBackdropTiles.h"
#include "engine/textures/CTextureManager.h"
#include "game/CGame.h"
#include "game/GameServices.h"
#include "game/Zarn2.h"
#include "ui/cMovieScreen.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Presenter.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cInterfaceManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/FastSqrt.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

CSystem* theSystem = nullptr;

constexpr int MARKER_PARTITION_NODES = 600;
constexpr int STRING_SOUND_CAPTION = 1124;
constexpr int STRING_SOUND_TEXT = 1131;
constexpr int MESSAGE_TEXT_SIZE = 1024;
constexpr int PARTICLE_EMITTERS = 250;
constexpr int PARTICLES = 10000;
// Display selection and creation flags, full screen and windowed.
constexpr uint32_t SELECT_FULL_SCREEN = 34;
constexpr uint32_t SELECT_WINDOWED = 1;
constexpr uint32_t CREATE_FULL_SCREEN = 7;
constexpr uint32_t CREATE_WINDOWED = 6;

// The display as the movie player and the screens see it.
class DisplayScreen final : public cMovieScreen {
public:
    explicit DisplayScreen(CD3DDisplay& display) : display_(display) {}
    void GetViewportRect(platform::gfx::Rect& rect) const override { rect = display_.GetViewportRect(); }
    platform::gfx::Surface* GetBackBuffer() override { return display_.GetBackBuffer(); }
    void PresentFrame() override { display_.PresentFrame(); }

private:
    // Borrowed, not owned: the display has to outlive this object, so Shutdown drops the movie
    // screen before it resets the display.
    CD3DDisplay& display_;
};

}  // namespace

CSystem* GetSystem() { return theSystem; }

// The object-state file the game goes on with: a save makes its own state
// file the current one, and the snapshot's is deleted once it was read.
class KeptStateFile {
public:
    // Notes the manager's state before the snapshot's save changes it, so the object has to be
    // constructed ahead of SaveFile.
    KeptStateFile()
        : path_(GetObjectStateManager().GetPath()),
          saveKind_(GetObjectStateManager().GetSaveKind()),
          created_(GetObjectStateManager().GetCreated()) {}
    ~KeptStateFile() {
        clOBJECTSTATEMGR& manager = GetObjectStateManager();
        constexpr std::string_view ENDING = ".sta";
        // The name has to be longer than the ending: "x/Game.sta" has 10 characters, so the first
        // 6, "x/Game", go to MakeStatePath. A bare ".sta", an empty path or another ending leads
        // to Clear instead.
        if (path_.size() > ENDING.size() && path_.ends_with(ENDING)) {
            manager.MakeStatePath(path_.substr(0, path_.size() - ENDING.size()));
        } else {
            manager.Clear();
        }
        // Set after either branch, so the kept values stand whatever MakeStatePath or Clear did to
        // them.
        manager.SetSaveKind(saveKind_);
        manager.SetCreated(created_);
    }
    KeptStateFile(const KeptStateFile&) = delete;
    KeptStateFile& operator=(const KeptStateFile&) = delete;

private:
    std::string path_;
    int32_t saveKind_;
    int32_t created_;
};

// The early returns leave all three outputs untouched. Once the save is written, the result
// depends on the save file alone: a missing or odd-sized state file only empties the states.
bool TakeSessionSnapshot(std::string& fileName, std::vector<uint8_t>& bytes, std::vector<uint8_t>& states) {
    CGame* game = GetGame();
    sGameState* state = GetGameState();
    if (game == nullptr || state == nullptr || state->world == nullptr) return false;
    // Lives until the function returns, so the manager gets its former state file back after both
    // snapshot files are removed, and also when SaveFile fails.
    const KeptStateFile kept;
    if (!game->SaveFile(SESSION_SNAPSHOT_NAME, state->world, nullptr, 0)) return false;
    // The path is built from the name the game reports for the save just written, not from the
    // constant passed in.
    fileName = game->GetLastSaveName();
    const std::string path = SavePath(SaveFolder(true), fileName);
    // An empty save file counts as a failed read, but the clean-up below still runs.
    const bool read = platform::ReadWholeFile(path, bytes) && !bytes.empty();
    // The level's objects as the game left them: doors opened, chests
    // emptied. Without them the rejoining player's copy of the level would
    // show every object as it first was.
    if (!platform::ReadWholeFile(StatePathOf(path), states) ||
        states.size() != static_cast<size_t>(clOBJECTSTATEMGR::FILE_SIZE)) {
        states.clear();
    }
    platform::RemoveFile(path);
    platform::RemoveFile(StatePathOf(path));
    return read;
}

void SetSystem(CSystem* system) {
    // Only the pointer is stored, here and in the call below; the caller keeps ownership and has
    // to install null before deleting the object.
    theSystem = system;
    SetSystemServices(system);
}

CSystem::CSystem() { systemTime = StampSystemTime(); }

// A virtual call from a destructor stays in its own class, so an override of Shutdown in a derived
// class does not run here.
CSystem::~CSystem() { Shutdown(); }

std::unique_ptr<cSoundSystem> CSystem::MakeSoundSystem() { return std::make_unique<cSoundSystem>(); }

std::unique_ptr<cClientObject> CSystem::MakeClientObject() {
    auto client = std::make_unique<cClientObject>();
    client->SetLocalAddress(platform::GetConfig().GetPlatformSetting("address", ""));
    return client;
}

int32_t CSystem::GamePort() {
    const std::string text = platform::GetConfig().GetPlatformSetting("port", "");
    int32_t port = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text has to be a number: "2300x" stops before the end and is refused, as is a
    // value too large for the integer. The upper limit leaves room for the six ports that follow:
    // 65529 + 6 = 65535, the highest port there is.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || port < 1 ||
        port > 65529) {
        // An unset port falls back silently; only a setting that is present but unusable is
        // logged.
        if (!text.empty()) DebugLog("cSystem: (WARNING) : the game port \"%s\" is no port; %d is used.\n", text.c_str(),
                                    static_cast<int>(GAME_PORT));
        return GAME_PORT;
    }
    return port;
}

std::unique_ptr<cServerObject> CSystem::MakeServerObject() {
    return std::make_unique<cServerObject>(GamePort(), true);
}

void CSystem::Tick() {
    systemTime = StampSystemTime();
    if (!networkObject) return;
    // Tries the lock instead of waiting, so a busy worker thread costs the session one step but
    // never stalls the frame. The time stamp above is taken in either case.
    const std::unique_lock<std::mutex> engine(NetEngineMutex(), std::try_to_lock);
    if (engine.owns_lock()) networkObject->Tick();
}

bool CSystem::Init(platform::Window* mainWindow, bool fullScreen) {
    static_cast<void>(fullScreen);
    // The flag is set only at the very end, so a failed Init leaves it at 0, and Shutdown has to
    // go by each pointer rather than by this flag.
    if (initialised != 0) return false;
    BuildFastSqrtTables();
    window = mainWindow;
    networkObject.reset();
    clientFlag = 0;
    serverFlag = 0;

    DebugLog("cSystem::Init: create display\n");
    if (!CreateDisplay(fullScreen)) return false;

    DebugLog("cSystem::Init: create renderer\n");
    renderer = std::make_unique<CD3DRenderer>(display.get());
    if (!renderer->Init()) return false;

    DebugLog("cSystem::Init: create input manager\n");
    GetInputManager().Init(window);

    DebugLog("cSystem::Init: create sound system\n");
    soundSystem = MakeSoundSystem();
    // Sound is required: a null object from the creation point or a failed start ends Init. The
    // cursor is switched on first so that the player can see it over the message box.
    if (!soundSystem || !soundSystem->Init("Data\\Sound\\Redist")) {
        if (window != nullptr) window->ShowCursor(true);
        char caption[MESSAGE_TEXT_SIZE] = {};
        char text[MESSAGE_TEXT_SIZE] = {};
        GetString(STRING_SOUND_CAPTION, caption, MESSAGE_TEXT_SIZE);
        GetString(STRING_SOUND_TEXT, text, MESSAGE_TEXT_SIZE);
        platform::ShowMessageBox(caption, text);
        return false;
    }

    DebugLog("cSystem::Init: create texture manager\n");
    textureManager = std::make_unique<CTextureManager>();
    // Needs the open display's device and draw system, which is why the display comes before the
    // textures.
    if (!textureManager->FindTextureFormats(display->GetDevice(), display->GetDrawSystem(), &display->GetDeviceDesc())) {
        return false;
    }
    renderer->SetTextureManager(textureManager.get());
    figureTextures = std::make_unique<CTextureManagerFigureSource>(textureManager.get());
    // Registers a raw pointer to an object owned here; Shutdown takes it back before freeing the
    // source.
    SetFigureTextureSource(figureTextures.get());

    modelCache = std::make_unique<CModelCache>();
    modelCache->SetTextureManager(textureManager.get());
    renderer->SetModelCache(modelCache.get());

    // Keeps the sound system's creation ahead of this line, as its pointer is handed over here.
    interfaceManager = std::make_unique<cInterfaceManager>(soundSystem.get());
    interfaceManager->LoadFonts();
    interfaceManager->SetDestSurface(display->GetBackBuffer());
    if (!interfaceManager->Activate(display->GetDrawSystem())) return false;

    markerPartitionManager = std::make_unique<CMarkerPartitionManager>();
    if (!markerPartitionManager->Create(MARKER_PARTITION_NODES)) return false;

    // The backdrop streamer is optional: the game runs without it.
    BackdropDevice backdropDevice;
    backdropDevice.drawSystem = display->GetDrawSystem();
    backdropDevice.device = display->GetDevice();
    backdropDevice.depthBuffer = display->GetDepthBuffer();
    // Depth tiles are blitted into the depth buffer only where the display
    // found that it takes such blits; otherwise they are copied under a lock.
    backdropDevice.depthCopyLayout = display->CanCopyDepth() ? platform::gfx::LayoutOfFormat(GetDepthCopyFormat())
                                                             : platform::gfx::PixelLayout::Unknown;
    backdropTiles = std::make_unique<CBackdropTiles>(backdropDevice, 128, 128, 800, 600, 0);
    backdropTiles->SetDepthTable(renderer->GetDepthTable());

    if (!InitParticleEngine(PARTICLE_EMITTERS, PARTICLES)) return false;
    // Set before the effect data is loaded, so that Shutdown also stops the particle engine when
    // that next step fails.
    particlesStarted_ = true;
    SetParticleResourceManagers(textureManager.get(), modelCache.get());
    if (!CVisualEffect::InitVisualEffectData()) {
        DebugLog("cSystem::Init: CVisualEffect::InitVisualEffectData() failed. \n");
        return false;
    }
    DebugLog("cSystem::Init: returns\n");
    initialised = 1;
    return true;
}

bool CSystem::CreateDisplay(bool fullScreen) {
    // A draw system installed beforehand is used as it is, and drawSystem_ stays null, so Shutdown
    // neither unregisters nor frees it.
    if (GetDisplayDrawSystem() == nullptr) {
        void* native = window != nullptr ? window->NativeHandle() : nullptr;
        drawSystem_ = std::make_unique<platform::gfx::DrawSystem>(platform::gfx::Presenter::ForWindow(native));
        SetDisplayDrawSystem(drawSystem_.get());
    }
    if (EnumerateDisplayDevices() != 0) return false;
    SelectDisplayDevice(fullScreen ? SELECT_FULL_SCREEN : SELECT_WINDOWED);
    DisplayAdapterRecord* adapter = nullptr;
    DisplayDeviceRecord* device = nullptr;
    if (GetSelectedDisplayDevice(&adapter, &device) != 0 || adapter == nullptr || device == nullptr) return false;
    const DisplayModeRecord* mode = nullptr;
    // Looks for 800 x 600 at 16 bits. The loop runs on after a match, so the last matching mode
    // wins; without one, mode stays null and is passed on as null.
    for (const std::unique_ptr<DisplayModeRecord>& candidate : device->modes) {
        if (candidate->width == 800 && candidate->height == 600 && candidate->bitsPerPixel == 16) mode = candidate.get();
    }
    display = std::make_unique<CD3DDisplay>();
    if (display->Initialize(window, adapter->hasId ? &adapter->id : nullptr, &device->id, mode,
                            fullScreen ? CREATE_FULL_SCREEN : CREATE_WINDOWED) != 0) {
        return false;
    }
    // Made only after the display has opened, since it refers to that object directly.
    movieScreen_ = std::make_unique<DisplayScreen>(*display);
    SetMovieScreen(movieScreen_.get());
    return true;
}

// Each step tests for its object or tolerates its absence, so a second call, such as the
// destructor's after an explicit Shutdown, finds nothing left to release.
void CSystem::Shutdown() {
    // Everything that exists is released, also after an Init that failed
    // half-way, so nothing it created is left behind.
    if (display) FreeDisplayDeviceList();
    // The session ends while the other services still exist; without a session this only clears
    // the two role flags.
    StopNetwork();
    if (movieScreen_) {
        // Withdrawn only if it is still the registered one; a screen that someone else installed
        // since then stays.
        if (GetMovieScreen() == movieScreen_.get()) SetMovieScreen(nullptr);
        movieScreen_.reset();
    }
    // The effects give their texture and mesh references back only while the
    // managers exist.
    SetParticleResourceManagers(nullptr, nullptr);
    // The interface manager hands its sound package back and releases its
    // surfaces, so it goes before the sound system and the display.
    interfaceManager.reset();
    // The renderer was built on a raw pointer to the display, so it goes first.
    renderer.reset();
    display.reset();
    if (soundSystem) {
        soundSystem->Shutdown();
        soundSystem.reset();
    }
    // The cache works with the texture manager's pointer and is therefore freed before it.
    modelCache.reset();
    if (figureTextures) {
        if (GetFigureTextureSource() == figureTextures.get()) SetFigureTextureSource(nullptr);
        figureTextures.reset();
    }
    textureManager.reset();
    backdropTiles.reset();
    markerPartitionManager.reset();
    if (particlesStarted_) {
        ShutdownParticleEngine();
        CVisualEffect::FreeVisualEffectData();
        particlesStarted_ = false;
    }
    // Freed after the display, which was opened while this draw system was installed.
    if (drawSystem_) {
        if (GetDisplayDrawSystem() == drawSystem_.get()) SetDisplayDrawSystem(nullptr);
        drawSystem_.reset();
    }
    // Init stores the window early and sets initialised last, so testing both covers a
    // half-finished Init as well as a complete one without a window. Both are cleared below, which
    // keeps a repeated Shutdown from coming here again.
    if (initialised != 0 || window != nullptr) GetInputManager().Shutdown();
    window = nullptr;
    initialised = 0;
}

bool CSystem::StartClient() {
    if (networkObject || clientFlag != 0 || serverFlag != 0) return false;
    // Set before the object is made, so IsClient already answers true while MakeClientObject runs;
    // taken back if that yields nothing.
    clientFlag = 1;
    networkObject = MakeClientObject();
    if (!networkObject) {
        clientFlag = 0;
        return false;
    }
    InstallForwarder();
    GetObjectStateManager().SetBufferSize(true);
    return true;
}

bool CSystem::StartServer(const char* password) {
    if (networkObject || clientFlag != 0 || serverFlag != 0) return false;
    serverFlag = 1;
    networkObject = MakeServerObject();
    int retries = 0;
    // A null object and one in the failed state are treated alike. With 3 retries there are up to
    // 4 tries and 3 waits of 3000 ms, so a start that fails for good blocks the calling thread for
    // at least 9 seconds.
    while (!networkObject || networkObject->GetSessionState() == SESSION_STATE_FAILED) {
        if (retries == SERVER_RETRIES) {
            // The last try failed too: no half-started session stays behind.
            StopNetwork();
            return false;
        }
        ++retries;
        DebugLog("Server Init Failed....trying again\n");
        // Destroys the failed session before the next one is made for the game port. It also
        // clears serverFlag, which is why the flag is set again after the wait.
        StopNetwork();
        platform::SleepMs(SERVER_RETRY_WAIT_MS);
        serverFlag = 1;
        networkObject = MakeServerObject();
    }
    networkObject->SetSessionPassword(password != nullptr ? password : "");
    cServerObject::SetSnapshotMaker(&TakeSessionSnapshot);
    InstallForwarder();
    GetObjectStateManager().SetBufferSize(true);
    return true;
}

bool CSystem::StopNetwork() {
    // The flags are cleared even without an object, which matters when StartServer's creation
    // point returned null after serverFlag was set.
    if (!networkObject) {
        clientFlag = 0;
        serverFlag = 0;
        return false;
    }
    DebugLog("NETWORK: the session stops.\n");
    cMessageManager* queue = GetMessageManager();
    // The queue holds a raw pointer to the session, so it is removed before the object dies; a
    // forwarder belonging to someone else is left alone.
    if (queue != nullptr && queue->GetForwarder() == networkObject.get()) queue->SetForwarder(nullptr);
    // The reconnect worker ends before the session it follows.
    StopReconnectWorker();
    {
        // Unlike Tick, this waits for the lock. The mutex is not recursive, so StopNetwork must
        // not be called from inside the session's own step, where Tick already holds it.
        const std::lock_guard<std::mutex> engine(NetEngineMutex());
        networkObject->Shutdown();
        networkObject.reset();
    }
    cServerObject::SetSnapshotMaker(nullptr);
    clientFlag = 0;
    serverFlag = 0;
    GetObjectStateManager().SetBufferSize(false);
    return true;
}

// The leading colons pick the free function; without them the method would call itself without
// end.
bool CSystem::IsQuitRequested() const { return ::IsQuitRequested(); }

void CSystem::InstallForwarder() {
    // Without a message queue nothing is installed, so the queue has to exist before a session
    // starts.
    if (cMessageManager* queue = GetMessageManager()) queue->SetForwarder(networkObject.get());
}

cNetworkSession* CSystem::GetNetworkSession() { return networkObject.get(); }

// True means only that the message was handed to the session, not that it was delivered.
bool CSystem::SendNetworkMessage(const sGameMessage& message) {
    if (!networkObject) return false;
    networkObject->ForwardMessage(message);
    return true;
}

// True means only that a model cache exists; how the load went has to be read from id, which is
// left unchanged when there is no cache.
bool CSystem::LoadModel(const char* fileName, int flag, int32_t& id) {
    if (!modelCache) return false;
    id = modelCache->Load(fileName, flag);
    return true;
}

void CSystem::ReleaseModel(int32_t id) {
    if (modelCache) modelCache->Release(id);
}

void CSystem::UpdateSounds() {
    if (soundSystem) soundSystem->UpdateAll();
}

// This getter and the two below answer null before the display is made and after Shutdown, so
// callers have to check.
platform::gfx::DrawSystem* CSystem::GetDrawSystem() { return display ? display->GetDrawSystem() : nullptr; }

platform::gfx::Surface* CSystem::GetBackBuffer() { return display ? display->GetBackBuffer() : nullptr; }

platform::gfx::RenderDevice* CSystem::GetRenderDevice() { return display ? display->GetDevice() : nullptr; }
