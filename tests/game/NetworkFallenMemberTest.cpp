// A member who falls in a network game, through the game object's own
// frames on a fixture level: only the host rolls whether the dying member
// bleeds or is stabilised, and what comes of each roll goes to the joiners;
// a joiner that hears it has the member bleed, and once stabilised (lying
// below 1 hit point, no longer dying) fade out of sight, as the host does,
// so that both machines show the same party.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/ScriptedDice.h"

namespace {

// The fight command that takes hit points (p2 kind, p3 amount) or, with p7
// set, sets them to p2; the action that ends the effects of a type; the
// dying effect's type.
constexpr int32_t FIGHT_HIT_POINTS = 17;
constexpr int32_t ACTION_END_EFFECTS = 9;
constexpr int32_t TYPE_DYING = 0;
// The blow leaves the member at -2 hit points: dying.
constexpr int32_t LEFT_AFTER_BLOW = -2;
// The dying member's rolls come every ten seconds of play; a fade out takes
// one. Frames enough for several, on any machine.
constexpr int FRAMES_FOR_ROLLS = 4000;
constexpr int FRAMES_FOR_FADE = 600;

sGameMessage ToThing(int32_t id, int32_t code, int32_t p1, int32_t p2, int32_t p3, int32_t p7) {
    sGameMessage message;
    message.Set(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, id, code, p1, p2, p3, -1, 0, 0, p7, 0, 0, 0);
    return message;
}

template <class Fixture>
class FallenMemberTest : public Fixture {
protected:
    // The first member is played on this machine, the others on the other.
    void PlayFirstMemberHere() {
        for (size_t place = 0; place < this->members.size(); ++place) {
            this->Character(place).playerControlled = 1;
            this->Character(place).localControl = place == 0 ? 1 : 0;
        }
    }
    static sGameMessage Blow(const CPlayerCharacter& member) {
        return ToThing(static_cast<int32_t>(member.id), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_HIT_POINTS, 0,
                       member.GetHitPoints() - LEFT_AFTER_BLOW, 0);
    }
    // Frames until the member is out of sight; false when it stays drawn.
    bool FadesOut(const CPlayerCharacter& member) {
        for (int frame = 0; frame < FRAMES_FOR_FADE && member.visible != 0; ++frame) this->Step();
        return member.visible == 0;
    }
};

class HostedFallenMemberTest : public FallenMemberTest<testsupport::HostedLevelFixture> {
protected:
    void SetUp() override {
        FallenMemberTest<testsupport::HostedLevelFixture>::SetUp();
        if (HasFatalFailure()) return;
        PlayFirstMemberHere();
    }
    // The game messages about the member handed to the joiners since the
    // last look.
    std::vector<sGameMessage> HandedAbout(const CPlayerCharacter& member) {
        std::vector<sGameMessage> about;
        for (const sGameMessage& message : host->GameMessages()) {
            if (message.recipientType == ADDRESS_THING && message.recipientId == static_cast<int32_t>(member.id)) {
                about.push_back(message);
            }
        }
        host->handed.clear();
        return about;
    }
    static bool Holds(const std::vector<sGameMessage>& messages, int32_t code, int32_t p1, int32_t p2) {
        for (const sGameMessage& message : messages) {
            if (message.code == code && message.p1 == p1 && message.p2 == p2) return true;
        }
        return false;
    }
};

TEST_F(HostedFallenMemberTest, TheDyingMembersBleedingAndItsStabilisingGoToTheJoiners) {
    CPlayerCharacter& member = Character(1);
    // The first roll of the dying member is a 2 (it bleeds), the next a 1
    // (it is stabilised).
    testsupport::ScriptedDice dice({testsupport::ScriptedDice::Face(2), testsupport::ScriptedDice::Face(1)});
    queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, static_cast<int32_t>(member.id),
                      GAMEMESSAGE_FIGHT_COMMAND, FIGHT_HIT_POINTS, 0, member.GetHitPoints() - LEFT_AFTER_BLOW, -1, 0,
                      0, 0, true, 0, 0, 0, 0, -1);
    for (int frame = 0; frame < 3; ++frame) Step();
    ASSERT_EQ(member.GetHitPoints(), LEFT_AFTER_BLOW);
    ASSERT_TRUE(member.HasGameEffect(TYPE_DYING));
    host->handed.clear();

    for (int frame = 0; frame < FRAMES_FOR_ROLLS && member.GetHitPoints() == LEFT_AFTER_BLOW; ++frame) Step();
    ASSERT_EQ(member.GetHitPoints(), LEFT_AFTER_BLOW - 1) << "the member bleeds here";
    EXPECT_TRUE(Holds(HandedAbout(member), GAMEMESSAGE_FIGHT_COMMAND, FIGHT_HIT_POINTS, LEFT_AFTER_BLOW - 1))
        << "and on the joiners' machines";

    for (int frame = 0; frame < FRAMES_FOR_ROLLS && member.HasGameEffect(TYPE_DYING); ++frame) Step();
    ASSERT_FALSE(member.HasGameEffect(TYPE_DYING)) << "the member is stabilised here";
    EXPECT_TRUE(Holds(HandedAbout(member), GAMEMESSAGE_ACTION, ACTION_END_EFFECTS, TYPE_DYING))
        << "and on the joiners' machines";
    EXPECT_TRUE(FadesOut(member));
}

class JoinedFallenMemberTest : public FallenMemberTest<testsupport::JoinedLevelFixture> {
protected:
    void SetUp() override {
        FallenMemberTest<testsupport::JoinedLevelFixture>::SetUp();
        if (HasFatalFailure()) return;
        StartSessionFromHost();
        if (HasFatalFailure()) return;
        PlayFirstMemberHere();
    }
    void FromHost(const sGameMessage& message) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(message, cNetworkSession::HOST_MESSAGE_OWNER));
        for (int frame = 0; frame < 3; ++frame) Step();
    }
};

TEST_F(JoinedFallenMemberTest, AMemberTheHostStabilisesFadesOutHereAsOnTheHost) {
    // A member played on the host falls dying there; it lies here too.
    CPlayerCharacter& member = Character(1);
    const auto id = static_cast<int32_t>(member.id);
    FromHost(Blow(member));
    ASSERT_EQ(member.GetHitPoints(), LEFT_AFTER_BLOW);
    ASSERT_TRUE(member.HasGameEffect(TYPE_DYING));
    for (int frame = 0; frame < FRAMES_FOR_FADE; ++frame) Step();
    EXPECT_NE(member.visible, 0) << "a dying member lies in sight";

    // The host's rolls: it bleeds, then it is stabilised.
    FromHost(ToThing(id, GAMEMESSAGE_FIGHT_COMMAND, FIGHT_HIT_POINTS, LEFT_AFTER_BLOW - 1, 0, 1));
    EXPECT_EQ(member.GetHitPoints(), LEFT_AFTER_BLOW - 1);
    FromHost(ToThing(id, GAMEMESSAGE_ACTION, ACTION_END_EFFECTS, TYPE_DYING, 0, 0));
    EXPECT_FALSE(member.HasGameEffect(TYPE_DYING));
    EXPECT_TRUE(FadesOut(member)) << "the fallen member leaves the sight of this machine as of the host";
}

}  // namespace
