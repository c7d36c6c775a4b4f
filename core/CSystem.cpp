/*
 * Builds the game's long-lived subsystems in a fixed order, releases them again, and owns at most
 * one network session, as client or as server. Init sets initialised only when every step has
 * succeeded, while Shutdown also takes down a partial start. StartClient and StartServer refuse
 * while a session or a role flag exists, and StopNetwork clears them, so a change of role goes
 * through it. Tick and SendNetworkMessage pass their work on to the session when there is one.
 */
#include "core/CSystem.h"

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "engine/scene/CModelCache.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "platform/time/Clock.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "ui/cInterfaceManager.h"
#include "world/CMarkerPartitionManager.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

CSystem* theSystem = nullptr;

constexpr int MARKER_PARTITION_NODES = 600;
constexpr int MARKER_PARTITION_BUCKETS = 60;
constexpr int STRING_SOUND_CAPTION = 1124;
constexpr int STRING_SOUND_TEXT = 1131;
constexpr int MESSAGE_TEXT_SIZE = 1024;

}  // namespace

CSystem* GetSystem() { return theSystem; }

// Keeps a bare pointer and takes no ownership, so the system must outlive its use through
// GetSystem.
void SetSystem(CSystem* system) { theSystem = system; }

CSystem::CSystem() { systemTime = StampSystemTime(); }

CSystem::~CSystem() { Shutdown(); }

std::unique_ptr<cSoundSystem> CSystem::MakeSoundSystem() { return std::make_unique<cSoundSystem>(); }

std::unique_ptr<cClientObject> CSystem::MakeClientObject() { return std::make_unique<cClientObject>(); }

std::unique_ptr<cServerObject> CSystem::MakeServerObject() {
    return std::make_unique<cServerObject>(GAME_PORT, true);
}

void CSystem::Tick() {
    // Stamped first, so whatever the session's tick reads from systemTime belongs to this tick.
    systemTime = StampSystemTime();
    if (networkObject) networkObject->Tick();
}

bool CSystem::Init(platform::Window* mainWindow, bool fullScreen) {
    static_cast<void>(fullScreen);
    // A second Init without a Shutdown in between is refused and leaves the running subsystems as
    // they are.
    if (initialised != 0) return false;
    window = mainWindow;
    networkObject.reset();
    clientFlag = 0;
    serverFlag = 0;

    DebugLog("cSystem::Init: create input manager\n");
    GetInputManager().Init(window);

    DebugLog("cSystem::Init: create sound system\n");
    soundSystem = MakeSoundSystem();
    // Sound is required: a failure here is shown to the player and ends Init, even though the
    // input manager is already up.
    if (!soundSystem || !soundSystem->Init("Data\\Sound\\Redist")) {
        if (window != nullptr) window->ShowCursor(true);
        char caption[MESSAGE_TEXT_SIZE] = {};
        char text[MESSAGE_TEXT_SIZE] = {};
        GetString(STRING_SOUND_CAPTION, caption, MESSAGE_TEXT_SIZE);
        GetString(STRING_SOUND_TEXT, text, MESSAGE_TEXT_SIZE);
        platform::ShowMessageBox(caption, text);
        return false;
    }

    modelCache = std::make_unique<CModelCache>();

    interfaceManager = std::make_unique<cInterfaceManager>();
    interfaceManager->LoadFonts();
    // Failures from here on return with the earlier subsystems still held; Shutdown, which the
    // destructor also calls, releases them.
    if (!interfaceManager->Activate(nullptr)) return false;

    markerPartitionManager = std::make_unique<CMarkerPartitionManager>();
    if (!markerPartitionManager->Create(MARKER_PARTITION_NODES, MARKER_PARTITION_BUCKETS)) return false;

    DebugLog("cSystem::Init: returns\n");
    initialised = 1;
    return true;
}

void CSystem::Shutdown() {
    // Everything that exists is released, also after an Init that failed
    // half-way, so nothing it created is left behind.
    StopNetwork();
    if (soundSystem) {
        soundSystem->Shutdown();
        soundSystem.reset();
    }
    modelCache.reset();
    interfaceManager.reset();
    markerPartitionManager.reset();
    // A failed Init leaves initialised at 0, so a window that is set shows that the input manager
    // was started. After one Shutdown both are clear, and the destructor's call skips this step.
    if (initialised != 0 || window != nullptr) GetInputManager().Shutdown();
    window = nullptr;
    initialised = 0;
}

bool CSystem::StartClient() {
    if (networkObject || clientFlag != 0 || serverFlag != 0) return false;
    clientFlag = 1;
    networkObject = MakeClientObject();
    if (!networkObject) {
        // A flag left at 1 would make the check at the top refuse further starts until StopNetwork
        // is called.
        clientFlag = 0;
        return false;
    }
    GetObjectStateManager().SetBufferSize(true);
    return true;
}

bool CSystem::StartServer(const char* password) {
    if (networkObject || clientFlag != 0 || serverFlag != 0) return false;
    serverFlag = 1;
    networkObject = MakeServerObject();
    int retries = 0;
    while (!networkObject || networkObject->GetSessionState() == SESSION_STATE_FAILED) {
        // The first try is not counted as a retry: with SERVER_RETRIES at 3, for example, four
        // server objects are made and three waits pass before the start is given up.
        if (retries == SERVER_RETRIES) {
            // The last try failed too: no half-started session stays behind.
            StopNetwork();
            return false;
        }
        ++retries;
        DebugLog("Server Init Failed....trying again\n");
        // The failed session is closed before the next one is made on the same GAME_PORT. This
        // also clears serverFlag, which is why it is set again after the wait.
        StopNetwork();
        platform::SleepMs(SERVER_RETRY_WAIT_MS);
        serverFlag = 1;
        networkObject = MakeServerObject();
    }
    networkObject->SetSessionPassword(password != nullptr ? password : "");
    GetObjectStateManager().SetBufferSize(true);
    return true;
}

// Returns whether there was a session to stop; the role flags are cleared either way.
bool CSystem::StopNetwork() {
    if (!networkObject) {
        clientFlag = 0;
        serverFlag = 0;
        return false;
    }
    networkObject->Shutdown();
    networkObject.reset();
    clientFlag = 0;
    serverFlag = 0;
    // Counterpart of the SetBufferSize(true) that both starts call once their session stands.
    GetObjectStateManager().SetBufferSize(false);
    return true;
}

bool CSystem::SendNetworkMessage(const sGameMessage& message) {
    if (!networkObject) return false;
    networkObject->ForwardMessage(message);
    return true;
}
