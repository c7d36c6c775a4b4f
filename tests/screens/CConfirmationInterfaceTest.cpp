/*
 * Checks a question box by clicking its buttons and draining the messages that reach its owner. An
 * accept goes to the box, whose Update answers the owner with the reply code the owner set; a
 * cancel goes from the button to the owner directly. The box stays open after either, so closing
 * it is up to the owner.
 */
#include "screens/ingame/CConfirmationInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/screens/WindowTest.h"

namespace {

constexpr int32_t OWNER_TYPE = 10;
constexpr int32_t REPLY = 40;

class CConfirmationInterfaceTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        windowtest::WindowTest::SetUp();
        box.ownerType = OWNER_TYPE;
        box.ownerId = 0;
        box.replyCode = REPLY;
        box.SetQuestion("Load this game?");
    }
    CConfirmationInterface box;
};

TEST_F(CConfirmationInterfaceTest, ASecondActivateMakesNoSecondSetAndDeactivateTakesThemAway) {
    const int32_t before = Manager().GetWidgetCount();
    box.Deactivate();  // never opened: nothing to take away
    EXPECT_EQ(Manager().GetWidgetCount(), before);
    box.Activate();
    const int32_t opened = Manager().GetWidgetCount();
    // The four widgets are the picture, the text and the two buttons.
    EXPECT_EQ(opened, before + 4);
    const int32_t picture = box.pictureId;
    box.Activate();
    EXPECT_EQ(Manager().GetWidgetCount(), opened);
    EXPECT_EQ(box.pictureId, picture);
    box.Deactivate();
    EXPECT_EQ(Manager().GetWidgetCount(), before);
    // With the ids back at -1, no id of a removed widget is kept for later use.
    for (int32_t id : {box.pictureId, box.textId, box.acceptId, box.cancelId}) EXPECT_EQ(id, -1);
}

TEST_F(CConfirmationInterfaceTest, EachAcceptIsAnsweredWithTheReplyCodeOnThisMachineOnly) {
    box.Activate();
    Click(300, 340);
    Click(300, 340);
    box.Update();
    const std::vector<sGameMessage> answers = Drain(OWNER_TYPE, 0);
    // Both clicks are queued before the single Update, which must answer every waiting accept, not
    // just the first.
    ASSERT_EQ(answers.size(), 2u);
    for (const sGameMessage& answer : answers) {
        EXPECT_EQ(answer.code, REPLY);
        EXPECT_EQ(answer.senderType, ADDRESS_CONFIRMATION_BOX);
        EXPECT_EQ(answer.senderId, 0);
    }
    // The answer is for the local owner, so nothing may be forwarded to other machines.
    EXPECT_TRUE(forwarder_.forwarded.empty());
    EXPECT_TRUE(box.IsActive());
}

TEST_F(CConfirmationInterfaceTest, CancelReachesTheOwnerFromTheButtonAndTheBoxPostsNothing) {
    box.Activate();
    Click(450, 340);
    box.Update();
    const std::vector<sGameMessage> answers = Drain(OWNER_TYPE, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(answers[0].senderType, ADDRESS_INTERFACE);
    // The sender is the cancel widget itself, and the count of 1 shows that Update adds no message
    // of its own.
    EXPECT_EQ(answers[0].senderId, box.cancelId);
    EXPECT_TRUE(box.IsActive());
}

TEST_F(CConfirmationInterfaceTest, AnInactiveBoxLeavesItsMessagesQueued) {
    queue_.PostMessage(ADDRESS_INTERFACE, 7, ADDRESS_CONFIRMATION_BOX, 0, GAMEMESSAGE_ACCEPT, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    box.Update();
    EXPECT_TRUE(Drain(OWNER_TYPE, 0).empty());
    box.Activate();
    box.Update();
    // The accept posted while the box was closed was still waiting and is answered once the box is
    // active.
    EXPECT_EQ(Drain(OWNER_TYPE, 0).size(), 1u);
}

TEST_F(CConfirmationInterfaceTest, AnAcceptThatAnotherMachineSentIsDropped) {
    box.Activate();
    // Relayed on the host from player 3.
    queue_.PostMessage(ADDRESS_INTERFACE, box.acceptId, ADDRESS_CONFIRMATION_BOX, 0, GAMEMESSAGE_ACCEPT, 0, 0, 0, 0,
                       0, 0, 0, true, 0, 0, 0, 0, 3);
    forwarder_.forwarded.clear();
    box.Update();
    EXPECT_TRUE(Drain(OWNER_TYPE, 0).empty());
}

TEST_F(CConfirmationInterfaceTest, AQuestionLongerThanTheFieldIsCut) {
    box.SetQuestion(std::string(400, 'q').c_str());
    EXPECT_EQ(std::string(box.GetQuestion()).size(), 255u);
}

}  // namespace
