// Whose screen a notice of the fight reaches in a network game, through the
// game object's own frames on a fixture level: the refusal of an order (the
// target out of range, no action left) shows on the machine that plays the
// member it refuses, whether it names the member or leaves the name out, and
// on no other; what the fight tells everyone (a roll, a feat's notice) shows
// everywhere. The host still hands every notice on to the joiners.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CCombatSession.h"
#include "net/session/NetGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/game/SessionLevelFixture.h"

namespace {

constexpr int32_t TEXT_NO_ACTION_LEFT = 259;
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
// A notice of the fight for everyone: the close-range bonus of a feat.
constexpr int32_t TEXT_CLOSE_SHOT = 290;

// A notice, who it names (0 none) and which member's turn it is.
struct NoticeCase {
    const char* what;
    int32_t text;
    bool namesMember;
    size_t turnOf;
    bool shownHere;
};

// The fixture's first member is played on this machine, the others on the
// other one.
template <class Fixture>
class NoticeTest : public Fixture {
protected:
    void PlayFirstMemberHere() {
        this->NameParty();
        for (size_t place = 0; place < this->members.size(); ++place) {
            this->Character(place).playerControlled = 1;
            this->Character(place).localControl = place == 0 ? 1 : 0;
        }
    }
    // The line the notice makes in the message panel.
    std::string Line(const NoticeCase& c, size_t turnOf) {
        const std::string text = ScreenText(c.text);
        return c.namesMember ? this->Character(turnOf).name + " " + text : text;
    }
    int32_t Named(const NoticeCase& c) {
        return c.namesMember ? static_cast<int32_t>(this->Character(c.turnOf).id) : 0;
    }
    static std::vector<NoticeCase> Cases() {
        return {
            {"out of range, the turn of the member played here", TEXT_OUT_OF_RANGE, false, 0, true},
            {"out of range, the turn of a member played there", TEXT_OUT_OF_RANGE, false, 1, false},
            {"no action left for the member played here", TEXT_NO_ACTION_LEFT, true, 0, true},
            {"no action left for a member played there", TEXT_NO_ACTION_LEFT, true, 1, false},
            {"a feat's notice in the turn of a member played there", TEXT_CLOSE_SHOT, true, 1, true},
        };
    }
};

sGameMessage FromGameMaster(int32_t code, int32_t p1, int32_t p2) {
    sGameMessage message;
    message.Set(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, code, p1, p2, 0, 0, 0, 0, 0, 0, 0, 0);
    return message;
}

class JoinedNoticeTest : public NoticeTest<testsupport::JoinedLevelFixture> {
protected:
    void SetUp() override {
        NoticeTest<testsupport::JoinedLevelFixture>::SetUp();
        if (HasFatalFailure()) return;
        StartSessionFromHost();
        if (HasFatalFailure()) return;
        PlayFirstMemberHere();
        FromHost(FromGameMaster(GAMEMESSAGE_FIGHT_COMMAND, FIGHT_COMBAT_STARTS, 0));
        ASSERT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    }
    void FromHost(const sGameMessage& message) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(message, cNetworkSession::HOST_MESSAGE_OWNER));
        for (int frame = 0; frame < 3; ++frame) Step();
    }
};

TEST_F(JoinedNoticeTest, TheHostsRefusalShowsHereOnlyForTheMemberPlayedHere) {
    for (const NoticeCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        // The host's game master gives the member its turn, then sends the
        // notice.
        FromHost(FromGameMaster(GAMEMESSAGE_FIGHT_COMMAND, FIGHT_CURRENT_COMBATANT,
                                static_cast<int32_t>(Character(c.turnOf).id)));
        const std::string line = Line(c, c.turnOf);
        EXPECT_FALSE(Holds(PanelLines(), line)) << "no earlier case left the line";
        FromHost(FromGameMaster(GAMEMESSAGE_SHOW_TEXT, c.text, Named(c)));
        EXPECT_EQ(Holds(PanelLines(), line), c.shownHere);
        // The next case starts on an empty panel.
        system.interfaceManager->RemoveMessagePanel();
        Step();
    }
}

class HostedNoticeTest : public NoticeTest<testsupport::HostedLevelFixture> {
protected:
    void SetUp() override {
        NoticeTest<testsupport::HostedLevelFixture>::SetUp();
        if (HasFatalFailure()) return;
        PlayFirstMemberHere();
        PostAsGameMaster(GAMEMESSAGE_FIGHT_COMMAND, FIGHT_COMBAT_STARTS, 0);
        ASSERT_EQ(GetGameState()->combatState, COMBAT_STATE_COMBAT);
    }
    // What the host's game master posts for the fight: here and, with the
    // network flag, to every joiner.
    void PostAsGameMaster(int32_t code, int32_t p1, int32_t p2) {
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, code, p1, p2, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) Step();
    }
    bool HandedNotice(int32_t text) const {
        for (const sGameMessage& message : host->GameMessages()) {
            if (message.code == GAMEMESSAGE_SHOW_TEXT && message.p1 == text) return true;
        }
        return false;
    }
};

TEST_F(HostedNoticeTest, ARefusalShowsHereOnlyForTheMemberPlayedHereAndGoesToTheJoinersAlways) {
    for (const NoticeCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        PostAsGameMaster(GAMEMESSAGE_FIGHT_COMMAND, FIGHT_CURRENT_COMBATANT,
                         static_cast<int32_t>(Character(c.turnOf).id));
        const std::string line = Line(c, c.turnOf);
        EXPECT_FALSE(Holds(PanelLines(), line)) << "no earlier case left the line";
        host->handed.clear();
        PostAsGameMaster(GAMEMESSAGE_SHOW_TEXT, c.text, Named(c));
        EXPECT_EQ(Holds(PanelLines(), line), c.shownHere);
        EXPECT_TRUE(HandedNotice(c.text)) << "the joiners get it and decide for themselves";
        system.interfaceManager->RemoveMessagePanel();
        Step();
    }
}

}  // namespace
