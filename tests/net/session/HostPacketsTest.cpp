#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/session/NetPacket.h"
#include "rules/CPlayerCharacter.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr uint32_t JOINER_DATA_OBJECT = 50;

// An experience report changes a character on the host only when it comes
// from the machine that commands the character.
TEST(HostPacketsTest, ExperienceComesOnlyFromTheCommandingMachine) {
    testsupport::ActorWorld scene;
    cActor* actor = scene.SpawnWalker(std::make_unique<CPlayerCharacter>(), Vector3(0, 0, 0),
                                      THING_TYPE_PLAYER_CHARACTER);
    ASSERT_NE(actor, nullptr);
    auto* character = static_cast<CPlayerCharacter*>(actor);
    character->experience = 500;
    // A character of level 3: a report takes it to level 4 at most.
    character->classCount = 1;
    character->classOrder[0] = 0;
    character->classLevel[0] = 3;
    const std::string id = std::to_string(actor->id);
    nettest::WiredHost host(cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true);
    // Only admitted players are heard.
    nettest::Admit(host, 40, 2);
    nettest::Admit(host, 41, 3);
    host.SetActorController(static_cast<int32_t>(actor->id), 2);
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        int32_t sender;
        std::string text;
        uint32_t experience;
    };
    const Case cases[] = {
        {"another machine", 3, id + " 9000", 500},
        {"negative", 2, id + " -5", 500},
        {"a word too many", 2, id + " 9000 1", 500},
        {"not a number", 2, id + " lots", 500},
        {"too large", 2, id + " 99999999999", 500},
        {"the commanding machine", 2, id + " 9000", 9000},
        {"an unknown actor", 2, "999999 7", 9000},
        {"two levels ahead", 2, id + " 20000", 9999},
        {"back to nothing", 2, id + " 0", 0},
    };
    for (const Case& test : cases) {
        host.ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_EXPERIENCE, test.sender, test.text));
        host.HandlePackets();
        EXPECT_EQ(character->experience, test.experience) << test.what;
    }
    EXPECT_TRUE(log.Contains("player 3 reported the experience of actor " + id + ", which it does not command"));
    EXPECT_TRUE(log.Contains("dropped a malformed experience report"));
    // A character near the top never passes the last threshold.
    character->classLevel[0] = 16;
    character->classCount = 2;
    character->classOrder[1] = 1;
    character->classLevel[1] = 15;
    host.ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_EXPERIENCE, 2, id + " 600000"));
    host.HandlePackets();
    EXPECT_EQ(character->experience, 496000u);
}

}  // namespace
