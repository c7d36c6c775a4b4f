/*
 * Checks a selection window whose rows are this machine's player followed by the players who
 * joined the session. The fixture starts a server and names the local player, Join adds records to
 * the session, and the window turns them into names when it opens and again while it runs. Its
 * answer is a row number, read after Deactivate.
 */
#include "screens/multiplayer/CNetSelectItem2Interface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/session/cNetworkObject.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/screens/MultiplayerTest.h"
#include "tests/screens/NetSelectFixture.h"

namespace {

class CNetSelectItem2InterfaceTest
    : public screentest::NetSelectFixture<CNetSelectItem2Interface, screentest::MultiplayerTest> {
protected:
    void SetUp() override {
        MultiplayerTest::SetUp();
        ASSERT_TRUE(multiplayer_->StartServer(""));
        multiplayer_->session->SetPlayerName(std::string_view("Ilsa"));
    }
    void Join(uint32_t playerId, const char* name) {
        sNetPlayer record;
        std::snprintf(record.name, sizeof record.name, "%s", name);
        ("10.0.0." + std::to_string(playerId)).copy(record.ip, sizeof record.ip - 1);
        record.playerId = playerId;
        ASSERT_TRUE(multiplayer_->session->AddPlayer(record));
    }
};

TEST_F(CNetSelectItem2InterfaceTest, TheRowsAreThisMachineThenThePlayersAndTheThirdRowAnswersTwo) {
    Join(2, "Bran");
    Join(3, "Cade");
    Open();
    EXPECT_EQ(window->GetNames(), (std::vector<std::string>{"Ilsa", "Bran", "Cade"}));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetLineCount(), 3);
    EXPECT_TRUE(IsButtonDisabled(window->GetWindow().acceptId));
    Choose(2);
    EXPECT_FALSE(IsButtonDisabled(window->GetWindow().acceptId));
    PressAccept();
    EXPECT_EQ(Closes(), 1);
    window->Deactivate();
    // The answer is the row, not the player id: Cade has id 3 but stands in row 2, after Ilsa in 0
    // and Bran in 1.
    EXPECT_EQ(window->GetAnswer(), 2);
}

TEST_F(CNetSelectItem2InterfaceTest, CancelAnswersNoneWhateverIsChosen) {
    Join(2, "Bran");
    // -1 stands for pressing Cancel with nothing chosen. The same window serves all three rounds,
    // so no choice may carry over into the answer.
    for (const int32_t row : {-1, 0, 1}) {
        Open();
        if (row >= 0) Choose(row);
        PressCancel();
        EXPECT_EQ(Closes(), 1) << row;
        window->Deactivate();
        EXPECT_EQ(window->GetAnswer(), -1) << row;
    }
}

TEST_F(CNetSelectItem2InterfaceTest, ASecondActivationShowsThePlayersWhoJoinedMeanwhile) {
    Open();
    EXPECT_EQ(window->GetNames(), std::vector<std::string>{"Ilsa"});
    window->Deactivate();
    EXPECT_TRUE(window->GetNames().empty());
    Join(2, "Bran");
    Open();
    EXPECT_EQ(window->GetNames(), (std::vector<std::string>{"Ilsa", "Bran"}));
}

TEST_F(CNetSelectItem2InterfaceTest, WhilePlayersComeAndGoTheChosenPlayerStaysChosenUnderItsNewRow) {
    Join(2, "Bran");
    Join(3, "Cade");
    Open();
    Choose(2);
    // An id of 0 means that nobody leaves or joins in that step. The steps build on each other, so
    // their order is fixed.
    struct Step {
        uint32_t leaves;
        uint32_t joins;
        std::vector<std::string> rows;
        int32_t chosen;
    };
    const Step steps[] = {
        // Bran leaves: Cade moves up and stays chosen.
        {2, 0, {"Ilsa", "Cade"}, 1},
        // Cade leaves as Dara joins: the row Cade had names another player
        // now, so nothing is chosen.
        {3, 4, {"Ilsa", "Dara"}, -1},
    };
    for (const Step& step : steps) {
        if (step.leaves != 0) multiplayer_->session->RemovePlayer(step.leaves);
        if (step.joins != 0) Join(step.joins, "Dara");
        // Both changes are made before this single frame, so in the second step the window finds
        // two rows as before. Comparing row counts would miss the change; the choice has to follow
        // the player.
        Frames(1);
        EXPECT_EQ(window->GetNames(), step.rows);
        ASSERT_NE(List(), nullptr);
        EXPECT_EQ(List()->GetLineCount(), static_cast<int32_t>(step.rows.size()));
        EXPECT_EQ(List()->GetSelectedLine(), step.chosen);
        EXPECT_EQ(IsButtonDisabled(window->GetWindow().acceptId), step.chosen < 0);
    }
}

}  // namespace
