// The steering the player applies before its steps: a node whose replies
// are used up falls back to another node's line, a steering cell moves on
// when only its own reply is left, and a restart or resume chooses where a
// conversation starts again.
#include <gtest/gtest.h>

#include "conversation/PlayConversation.h"
#include "dialogue/DialogueDatabase.h"
#include "tests/conversation/ConversationTestRig.h"

namespace conversationtest {
namespace {

using forge::Constant;
using forge::LineDesc;
using forge::Node;

constexpr uint8_t ccEND = 57;
constexpr uint8_t ccRESUME = 64;
constexpr uint8_t ccFALLBACK = 65;
constexpr uint8_t cctEMPTYX = 70;
constexpr uint16_t GUARD = 1;
const forge::DirectiveDesc END = {ccEND, {}};

using ConversationSteeringTest = ConversationRig;

// Node 0 offers one reply; node 1 speaks once it is used up.
forge::ProjectConversation Steered(std::vector<forge::DirectiveDesc> startList) {
    forge::ProjectConversation talk = ConversationRig::Conversation("steered", GUARD);
    talk.texts = {"Hello.", "Once.", "Fallen back.", "Other."};
    talk.desc.voices = {"", "", "", ""};
    talk.desc.startList = std::move(startList);
    talk.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    talk.desc.replyNodes[0] = {LineDesc{1, {END}, {}}};
    talk.desc.npcNodes[1] = {LineDesc{2, {END}, {}}};
    return talk;
}

TEST_F(ConversationSteeringTest, ANodeWithoutARepliesLeftFallsBackToAnotherNodesLine) {
    Load({Steered({{ccFALLBACK, {Node(0), Node(1), Constant(2)}}})});
    Answer({"choose 0"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 1u);
    // The second time the reply is done: after the line the step falls back
    // to node 1, which speaks.
    Answer({"continue"});
    seen.clear();
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].back().text, "Fallen back.");
}

TEST_F(ConversationSteeringTest, AStepsCellMovesOnWhenOnlyItsOwnReplyIsLeft) {
    forge::ProjectConversation talk = Steered({{cctEMPTYX, {Node(0), Node(1), forge::ReplyLine(0, 0), Constant(2)}}});
    Load({talk});
    // The only reply left is the cell's own: node 0 moves to node 1 at once.
    Answer({"continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].back().text, "Fallen back.");
    EXPECT_EQ(LineAt(GetConversation(0)->replyLines[0].get(), 0)->done, 0);
}

TEST_F(ConversationSteeringTest, AnEndedConversationStartsAgainWhereItResumes) {
    forge::ProjectConversation talk = Steered({{ccRESUME, {Node(1)}}});
    Load({talk});
    Answer({"choose 0"});
    ASSERT_TRUE(PlayConversation(0, 0));
    // Ended once, it starts again at its resume node.
    Answer({"continue"});
    seen.clear();
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0].text, "Fallen back.");
}

}  // namespace
}  // namespace conversationtest
