/*
 * Tests the box that asks the lobby whether a player with a given character may join. Both buttons
 * make the box post the same close message to the lobby's address, and the answer itself is read
 * from the box with GetAnswer. The box never closes itself, so the owner has to call Deactivate.
 * Names are set beforehand and enter the question only when the box opens.
 */
#include "screens/multiplayer/CLobbyConfirmInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "tests/screens/FrontEndTest.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

class CLobbyConfirmInterfaceTest : public screentest::FrontEndTest {
protected:
    std::string Question() {
        // The cast gives null for a missing widget and for one of another kind; both yield an
        // empty string, which fails the comparison instead of crashing.
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(box.GetTextId()));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    std::string Expected(const std::string& player, const std::string& character) {
        // Three game texts surround the two names, joined by single spaces: text 468, Ann, text
        // 469, Brand, text 470.
        return ScreenText(468) + " " + player + " " + ScreenText(469) + " " + character + " " + ScreenText(470);
    }

    CLobbyConfirmInterface box;
};

TEST_F(CLobbyConfirmInterfaceTest, EachButtonAnswersTheLobbyWithItsAnswer) {
    struct Case {
        bool accept;
        uint8_t answer;
    };
    // Accept comes again after a refusal, so an answer left from the previous round would be
    // noticed.
    for (const Case c : {Case{true, 1}, Case{false, 0}, Case{true, 1}}) {
        box.SetNames("Ann", "Brand");
        box.Activate();
        ClickWidget(c.accept ? box.GetAcceptId() : box.GetCancelId());
        // The click only queues a message; the box answers when Update reads it.
        box.Update();
        const std::vector<sGameMessage> answers = Take(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID);
        ASSERT_EQ(answers.size(), 1u) << c.accept;
        EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE);
        EXPECT_EQ(answers[0].senderType, CLobbyConfirmInterface::OWN_TYPE);
        EXPECT_EQ(answers[0].senderId, CLobbyConfirmInterface::OWN_ID);
        EXPECT_EQ(box.GetAnswer(), c.answer) << c.accept;
        // The box stays until the lobby closes it.
        EXPECT_TRUE(box.IsActive());
        box.Deactivate();
        EXPECT_EQ(box.GetAcceptId(), -1);
    }
}

TEST_F(CLobbyConfirmInterfaceTest, ASecondActivateChangesNothingAndOtherMessagesAreDropped) {
    const int32_t before = WidgetCount();
    box.SetNames("Ann", "Brand");
    box.Activate();
    const int32_t shown = WidgetCount();
    EXPECT_EQ(shown - before, 4);
    EXPECT_EQ(Question(), Expected("Ann", "Brand"));
    // Names set while the box is open are kept for the next opening and leave the shown question
    // alone.
    box.SetNames("Cora", "Dusk");
    box.Activate();
    EXPECT_EQ(WidgetCount(), shown);
    EXPECT_EQ(Question(), Expected("Ann", "Brand"));
    // A stray message and a press of an unknown widget answer nothing.
    queue_.PostMessage(8, box.GetTextId(), CLobbyConfirmInterface::OWN_TYPE, CLobbyConfirmInterface::OWN_ID,
                       GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    // The sender is the real accept button but the code is not a button press, so sender and code
    // must both fit.
    queue_.PostMessage(8, box.GetAcceptId(), CLobbyConfirmInterface::OWN_TYPE, CLobbyConfirmInterface::OWN_ID,
                       GAMEMESSAGE_ACCEPT, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
    box.Update();
    EXPECT_TRUE(Take(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID).empty());
    // Nothing is left at the box's own address: Update took both messages out although it answered
    // neither.
    EXPECT_TRUE(Take(CLobbyConfirmInterface::OWN_TYPE, CLobbyConfirmInterface::OWN_ID).empty());
    // Opened again, the question shows the new names.
    box.Deactivate();
    EXPECT_EQ(WidgetCount(), before);
    box.Activate();
    EXPECT_EQ(Question(), Expected("Cora", "Dusk"));
}

TEST_F(CLobbyConfirmInterfaceTest, NamesOfSixteenCharactersFillTheQuestionUncut) {
    // Both names are exactly 16 characters long; a question buffer that was too short would lose
    // the end of the text.
    const std::string player = "Sixteen_letters_";
    const std::string character = "Abcdefghijklmnop";
    box.SetNames(player.c_str(), character.c_str());
    box.Activate();
    EXPECT_EQ(Question(), Expected(player, character));
}

}  // namespace
