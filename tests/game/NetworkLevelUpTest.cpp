// The level-up screen in a network game, through the game object's own
// frames on a fixture level: the other machines learn which of this
// machine's characters are busy while it is open, and a joining machine
// reports the character's experience to the host when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CClassPopInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "tests/game/SessionLevelFixture.h"

namespace {

constexpr uint32_t LEVEL_FIVE = 10000;

std::string Report(int32_t id, uint32_t value) { return std::to_string(id) + " " + std::to_string(value); }

// The side's game with its screen driven through the pointer.
template <class Fixture>
class NetworkLevelUpTest : public Fixture {
protected:
    CLevelUpInterface& Screen() { return *this->game.GetLevelUpScreen(); }
    int32_t Id(size_t place) { return static_cast<int32_t>(this->Character(place).id); }
    // The character of the place becomes a fighter of level 4 one point short
    // of level 5.
    void NearLevelFive(size_t place) {
        CPlayerCharacter& pc = this->Character(place);
        pc.classCount = 1;
        pc.classOrder[0] = 0;
        pc.classLevel.fill(0);
        pc.classLevel[0] = 4;
        pc.experience = LEVEL_FIVE - 1;
    }
    // The game master's award of the point, as it posts it on the host.
    sGameMessage Award(size_t place) {
        sGameMessage award;
        award.Set(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, Id(place), GAMEMESSAGE_AWARD_EXPERIENCE, 1, 0, 0, 0, 0, 0,
                  0, 0, 0, 0);
        return award;
    }
    void AwardHere(size_t place) {
        const sGameMessage award = Award(place);
        this->queue.PostMessage(award.senderType, award.senderId, award.recipientType, award.recipientId, award.code,
                                award.p1, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) this->Step();
    }
    // The fighter's class, then OK.
    void ChooseTheClass() {
        this->ClickWidget(Screen().GetClassPopup()->entries[0].button);
        this->ClickWidget(Screen().GetClassPopup()->okButton);
    }
};

using HostedLevelUpTest = NetworkLevelUpTest<testsupport::HostedLevelFixture>;
using JoinedLevelUpTest = NetworkLevelUpTest<testsupport::JoinedLevelFixture>;

TEST_F(HostedLevelUpTest, TheJoinersLearnWhoIsBusyAndThenFreeAndTheHostReportsNoExperience) {
    for (int frame = 0; frame < 3; ++frame) Step();
    // The second member is played on a joiner's machine: its award is that
    // machine's, and nothing opens here for it.
    Character(1).localControl = 0;
    NearLevelFive(1);
    AwardHere(1);
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_EQ(Character(1).experience, LEVEL_FIVE - 1);
    host->handed.clear();
    NearLevelFive(0);
    AwardHere(0);
    ASSERT_TRUE(Screen().IsOpen());
    ASSERT_EQ(Screen().GetCharacter(), &Character(0));
    EXPECT_EQ(host->TextsOfKind(NETPACKET_ACTOR_BUSY),
              (std::vector<std::string>{Report(Id(0), 1), Report(Id(2), 1), Report(Id(3), 1)}));
    host->handed.clear();
    ChooseTheClass();
    ASSERT_FALSE(Screen().IsOpen());
    EXPECT_EQ(host->TextsOfKind(NETPACKET_ACTOR_BUSY),
              (std::vector<std::string>{Report(Id(0), 0), Report(Id(2), 0), Report(Id(3), 0)}));
    EXPECT_TRUE(host->TextsOfKind(NETPACKET_EXPERIENCE).empty());
}

TEST_F(JoinedLevelUpTest, TheHostsAwardOpensTheScreenHereAndTheChoiceAndTheExperienceGoToTheHost) {
    // The host starts the session.
    ASSERT_NO_FATAL_FAILURE(StartSessionFromHost());
    // Only the first member is played here.
    for (size_t place = 0; place < members.size(); ++place) Character(place).localControl = place == 0 ? 1 : 0;
    NearLevelFive(0);
    NearLevelFive(1);
    joiner->handed.clear();
    // The host's game master awards a point to both; only this machine's
    // character takes it here.
    for (size_t place : {size_t{1}, size_t{0}}) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(Award(place), cNetworkSession::HOST_MESSAGE_OWNER));
    }
    for (int frame = 0; frame < 3; ++frame) Step();
    ASSERT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Screen().GetCharacter(), &Character(0));
    EXPECT_EQ(Character(1).experience, LEVEL_FIVE - 1);
    EXPECT_EQ(joiner->TextsOfKind(NETPACKET_ACTOR_BUSY), std::vector<std::string>{Report(Id(0), 1)});
    EXPECT_TRUE(joiner->TextsOfKind(NETPACKET_EXPERIENCE).empty());
    joiner->handed.clear();
    ChooseTheClass();
    ASSERT_FALSE(Screen().IsOpen());
    EXPECT_EQ(joiner->TextsOfKind(NETPACKET_ACTOR_BUSY), std::vector<std::string>{Report(Id(0), 0)});
    EXPECT_EQ(joiner->TextsOfKind(NETPACKET_EXPERIENCE), std::vector<std::string>{Report(Id(0), LEVEL_FIVE)});
    // The class chosen here goes to the host's game master, which rolls
    // the hit points.
    bool toMaster = false;
    for (const sGameMessage& message : joiner->GameMessages()) {
        toMaster |= message.code == GAMEMESSAGE_LEVEL_UP_CLASS && message.recipientType == ADDRESS_GAME_MASTER &&
                    message.senderId == Id(0) && message.p1 == 0;
    }
    EXPECT_TRUE(toMaster);
}

}  // namespace
