#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cSystemServices.h"
#include "net/session/NetPacket.h"
#include "net/session/cNetworkObject.h"
#include "tests/ui/InterfaceTest.h"

namespace windowtest {

// A session object of a test: it keeps the chat lines (kind 2) it sent.
class TestSession final : public cNetworkObject {
public:
    void Shutdown() override {}
    int32_t HandleLocalMessage(const sGameMessage&) override { return 0; }
    void ForwardMessage(const sGameMessage&) override {}
    bool ShouldForward(const sGameMessage&) const override { return false; }
    void HandlePackets() override {}
    bool IsServer() const override { return server; }
    bool Send(int32_t kind, int32_t excludedPlayer, int32_t, const void* data, uint32_t size) override {
        if (kind != NETPACKET_CHAT) return true;
        lines.emplace_back(static_cast<const char*>(data), size);
        excluded.push_back(excludedPlayer);
        return true;
    }
    bool HasOwnNotice() const override { return notice; }

    bool server = true;
    bool notice = false;
    std::vector<std::string> lines;
    std::vector<int32_t> excluded;
};

// The display of the interface test with a session that a test switches on:
// the host or joiner flags, the session object and a count of the times the
// windows ended the session.
class WindowServices final : public cSystemServices {
public:
    explicit WindowServices(cSystemServices& display) : display_(display) {}
    bool LoadModel(const char*, int, int32_t&) override { return false; }
    void ReleaseModel(int32_t) override {}
    void UpdateSounds() override {}
    platform::gfx::DrawSystem* GetDrawSystem() override { return display_.GetDrawSystem(); }
    platform::gfx::Surface* GetBackBuffer() override { return display_.GetBackBuffer(); }
    platform::gfx::RenderDevice* GetRenderDevice() override { return display_.GetRenderDevice(); }
    bool IsServer() const override { return server; }
    bool IsClient() const override { return client; }
    cNetworkSession* GetNetworkSession() override { return session.get(); }
    bool StopNetwork() override {
        if (!session) return false;
        ++stops;
        session.reset();
        server = false;
        client = false;
        return true;
    }

    bool server = false;
    bool client = false;
    std::unique_ptr<TestSession> session;
    int stops = 0;

private:
    cSystemServices& display_;
};

// The interface test with the windows' services installed.
class WindowTest : public uitest::InterfaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A left press at the pixel and its release, each followed by an
    // interface update, so that the widget under it posts its click.
    void Click(int32_t x, int32_t y);
    // Makes this machine the host (server) or a joiner of a running network
    // game with a session object.
    void StartNetworkGame(bool host);

    std::unique_ptr<WindowServices> windowServices_;
};

}  // namespace windowtest
