/*
 * Starts a real server on a free port for each test and plays its in-process client by hand.
 * Messages for that client pass through direct calls, while joiners connect over loopback to port_
 * + 1. Run gives the server one pass, which must come between sending and reading the answer.
 */
#include "tests/net/server/ServerFixture.h"

#include <chrono>
#include <thread>

namespace nettest {

void ServerFixture::SetUp() {
    EngineFixture::SetUp();
    port_ = FreeGamePort();
    server_ = std::make_unique<cRtServer>(port_);
    ASSERT_TRUE(server_->Start());
}

void ServerFixture::HostIntroduce(uint16_t world) {
    MSG_MACHINE_TYPE hello;
    hello.machine = 2;
    hello.clientObjects = 40;
    hello.serverObjects = 200;
    hello.worldId = world;
    HostSend(MSG_ID_MACHINE_TYPE, hello);
}

void ServerFixture::HostCreate(uint32_t id, uint8_t objectClass, uint8_t transport) {
    MSG_OBJECT_CREATE create;
    create.objectId = id;
    create.object.objectClass = objectClass;
    create.object.id = id;
    create.object.transport = transport;
    create.object.flags = OBJ_FLAG_IN_USE;
    HostSend(MSG_ID_OBJECT_CREATE, create);
}

// Makes one read of at most 65536 bytes, trims the buffer to what came and splits it into
// messages.
std::vector<std::vector<uint8_t>> ServerFixture::HostReceive() {
    std::vector<uint8_t> stream(1 << 16);
    const uint32_t got = server_->ReadForHost(stream.data(), static_cast<uint32_t>(stream.size()));
    stream.resize(got);
    return SplitMessages(stream);
}

std::unique_ptr<RawClient> ServerFixture::Join(uint16_t world) {
    auto client = std::make_unique<RawClient>(static_cast<uint16_t>(port_ + 1));
    client->Introduce(40, 200, world);
    Run();
    return client;
}

void ServerFixture::Run() {
    // A real sleep, because loopback delivery does not follow the test clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server_->Run();
}

}  // namespace nettest
