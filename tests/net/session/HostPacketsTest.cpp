#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/session/NetPacket.h"
#include "rules/CPlayerCharacter.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/ActorWorld.h"
#include "tests/support/LogCapture.h"
#include "things/cThingRelations.h"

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

// The game object of a network game that has, or has not, local control.
class Relations final : public cThingRelations {
public:
    bool AreEnemies(int32_t, int32_t) const override { return false; }
    bool IsLocalControl() const override { return localControl; }
    bool localControl = true;
};

// How many pieces of the kind the host handed to the engine object.
int HandedTo(const nettest::WiredHost& host, int32_t kind, uint32_t object) {
    int count = 0;
    for (const nettest::HandedPiece& piece : host.handed) {
        const bool to = std::find(piece.recipients.begin(), piece.recipients.end(), object) != piece.recipients.end();
        count += piece.Header().kind == kind && to ? 1 : 0;
    }
    return count;
}

// A busy report is believed only from the machine that commands the
// character: it marks the character for the host's reports while the game
// object has local control, and goes on to the other joiners, never back.
TEST(HostPacketsTest, BusyReportsComeOnlyFromTheCommandingMachineAndGoOnToTheOthers) {
    testsupport::ActorWorld scene;
    cActor* actor = scene.SpawnWalker(std::make_unique<CPlayerCharacter>(), Vector3(0, 0, 0),
                                      THING_TYPE_PLAYER_CHARACTER);
    ASSERT_NE(actor, nullptr);
    Relations relations;
    SetThingRelations(&relations);
    const std::string id = std::to_string(actor->id);
    nettest::WiredHost host(cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true);
    nettest::Admit(host, 40, 2);
    nettest::Admit(host, 41, 3);
    host.SetActorController(static_cast<int32_t>(actor->id), 2);
    host.SetActorController(999999, 2);
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        int32_t sender;
        std::string text;
        bool localControl;
        uint8_t busy;
        int relayed;
    };
    const Case cases[] = {
        {"another machine", 3, id + " 1", true, 0, 0},
        {"a flag of 2", 2, id + " 2", true, 0, 0},
        {"a word too many", 2, id + " 1 1", true, 0, 0},
        {"a trailing blank", 2, id + " 1 ", true, 0, 0},
        {"a sign", 2, id + " +1", true, 0, 0},
        {"too long", 2, id + " " + std::string(20, '0') + "1", true, 0, 0},
        {"an actor not in the world", 2, "999999 1", true, 0, 0},
        {"the commanding machine", 2, id + " 1", true, 1, 1},
        {"free again", 2, id + " 0", true, 0, 2},
        {"without local control", 2, id + " 1", false, 0, 3},
    };
    for (const Case& test : cases) {
        relations.localControl = test.localControl;
        host.ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_ACTOR_BUSY, test.sender, test.text));
        host.HandlePackets();
        EXPECT_EQ(actor->remoteReport, test.busy) << test.what;
        EXPECT_EQ(HandedTo(host, NETPACKET_ACTOR_BUSY, 41), test.relayed) << test.what;
        EXPECT_EQ(HandedTo(host, NETPACKET_ACTOR_BUSY, 40), 0) << test.what;
    }
    EXPECT_TRUE(log.Contains("player 3 reported actor " + id + " busy, which it does not command"));
    EXPECT_TRUE(log.Contains("dropped a malformed busy report"));
    EXPECT_TRUE(log.Contains("reported actor 999999 busy, which is not in the world"));
    SetThingRelations(nullptr);
}

}  // namespace
