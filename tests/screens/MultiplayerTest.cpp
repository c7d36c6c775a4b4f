/*
 * Provides a network for the multiplayer screen tests without a real connection: starting a client
 * or a server creates a scripted or recording session, and stopping destroys it. At most one
 * session exists at a time, and the client and server flags follow it. The fixture puts these
 * services in place of the front end's own after the base setup and stops the network first when
 * it ends.
 */
#include "tests/screens/MultiplayerTest.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "core/cInputManager.h"
#include "engine/display/CD3DDisplay.h"
#include "net/session/NetQueues.h"
#include "net/session/eNetState.h"
#include "screens/multiplayer/SessionWork.h"
#include "tests/support/RecordingNetwork.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace screentest {

platform::gfx::DrawSystem* MultiplayerServices::GetDrawSystem() { return display_.GetDrawSystem(); }

platform::gfx::Surface* MultiplayerServices::GetBackBuffer() { return display_.GetBackBuffer(); }

bool MultiplayerServices::StartClient() {
    if (session || client || server) return false;
    auto joiner = std::make_unique<ScriptedClient>();
    // The test's hook runs before the session is stored, so the client is already scripted when a
    // screen first sees it.
    if (prepareClient) prepareClient(*joiner);
    session = std::move(joiner);
    client = true;
    return true;
}

bool MultiplayerServices::StartServer(const char* password) {
    // Counts attempts, including those refused on the next line because a session exists or
    // serverStarts is false.
    ++starts;
    if (session || client || server || !serverStarts) return false;
    session = std::make_unique<testsupport::RecordingNetwork>(true);
    session->SetSessionPassword(password != nullptr ? password : "");
    server = true;
    return true;
}

bool MultiplayerServices::StopNetwork() {
    // The worker is stopped before the mutex is taken, and the session is destroyed only while the
    // mutex is held. A second call finds no session, returns false and leaves the count of stops
    // alone.
    StopReconnectWorker();
    const std::lock_guard<std::mutex> engine(NetEngineMutex());
    const bool had = session != nullptr;
    if (had) ++stops;
    session.reset();
    client = false;
    server = false;
    return had;
}

cNetworkSession* MultiplayerServices::GetNetworkSession() { return session.get(); }

// Null when there is no session or when the session is a server's.
ScriptedClient* MultiplayerServices::Client() const { return dynamic_cast<ScriptedClient*>(session.get()); }

void MultiplayerTest::SetUp() {
    FrontEndTest::SetUp();
    multiplayer_ = std::make_unique<MultiplayerServices>(display_);
    SetSystemServices(multiplayer_.get());
}

void MultiplayerTest::TearDown() {
    multiplayer_->StopNetwork();
    // Cleared before multiplayer_ is destroyed at the end, so the global pointer never names a
    // dead object.
    SetSystemServices(nullptr);
    FrontEndTest::TearDown();
    multiplayer_.reset();
}

void MultiplayerTest::SleepForWorker() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

std::string MultiplayerTest::Caption(int32_t id) {
    auto* button = dynamic_cast<cInterfaceButton*>(Manager().GetObject(id));
    // The marker tells a missing or different widget apart from a button whose caption is empty.
    if (button == nullptr) return "<no button>";
    const char* text = button->GetNormalLabel().GetText();
    return text != nullptr ? text : "";
}

void MultiplayerTest::Type(const std::string& text) {
    // The cast keeps characters above 127 from arriving as negative codes where char is signed.
    for (const char c : text) GetInputManager().OnChar(static_cast<unsigned char>(c));
}

void MultiplayerTest::PressEnter() { GetInputManager().OnChar('\r'); }

}  // namespace screentest
