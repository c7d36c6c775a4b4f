// A joining machine whose host ends the session, through the game object's
// frames on a fixture level: the session's own notice covers the last frame
// until the player dismisses it, and the game returns to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "core/sGameState.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/cMessageNotice.h"
#include "tests/game/SessionLevelFixture.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr int32_t TEXT_SESSION_ENDED = 981;

class SessionEndNoticeTest : public testsupport::JoinedLevelFixture {
protected:
    const cMessageNotice* Notice() { return dynamic_cast<const cMessageNotice*>(joiner->GetNotice()); }
    std::string Text(int32_t id) {
        auto* text = dynamic_cast<cInterfaceString*>(system.interfaceManager->GetObject(id));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
};

TEST_F(SessionEndNoticeTest, TheHostsEndOfTheGameIsToldUntilThePlayerDismissesItAndTheMainMenuComesBack) {
    // The host started the session; the map is open over play when the host
    // ends it.
    joiner->HearFromHost(NETPACKET_SESSION_START, {});
    Step();
    ASSERT_EQ(joiner->GetSessionState(), NETSTATE_RUNNING);
    ClickWidget(game.GetGameBar()->mapButtonId);
    ASSERT_TRUE(GetGameState()->automap->IsActive());
    joiner->HearFromHost(NETPACKET_SESSION_END, {});
    Step();
    EXPECT_FALSE(GetGameState()->automap->IsActive());
    EXPECT_EQ(joiner->GetSessionState(), NETSTATE_SESSION_CLOSED);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    ASSERT_NE(Notice(), nullptr);
    ASSERT_TRUE(Notice()->IsShown());
    EXPECT_TRUE(joiner->HasOwnNotice());
    char text[256] = {};
    GetString(TEXT_SESSION_ENDED, text, sizeof text);
    EXPECT_EQ(Text(Notice()->GetBox().textId), text);
    // It stays while the player looks at it.
    for (int frame = 0; frame < 5; ++frame) Step();
    ASSERT_NE(system.networkObject, nullptr);
    ASSERT_TRUE(Notice()->IsShown());

    ClickWidget(Notice()->GetBox().buttonIds[0]);
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_EQ(system.networkObject, nullptr);
    EXPECT_EQ(system.clientFlag, 0);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_EQ(game.GetGameBar(), nullptr);
}

}  // namespace
