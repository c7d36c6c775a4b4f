/*
 * Checks the global conversation starter, both with nothing installed and with a recording one in
 * place. Calls always go through GetConversationStarter, which still returns a usable object when
 * the installed pointer is null.
 */
#include "dialogue/cConversationStarter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// A conversation starter that records the conversations asked for.
class RecordingStarter final : public cConversationStarter {
public:
    bool PlayConversation(int32_t index, int32_t mode) override {
        // Recorded before the answer is given, so refused conversations are listed too.
        played.emplace_back(index, mode);
        return plays;
    }
    std::vector<std::pair<int32_t, int32_t>> played;
    bool plays = true;
};

TEST(cConversationStarterTest, WithoutAStarterNoConversationPlaysAndTheLogSaysSoOnce) {
    SetConversationStarter(nullptr);
    testsupport::LogCapture log;
    EXPECT_FALSE(GetConversationStarter().PlayConversation(3, 0));
    EXPECT_FALSE(GetConversationStarter().PlayConversation(4, 0));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"cConversationStarter::PlayConversation : (WARNING) : nothing "
                                                     "is installed; the call does nothing.\n"}));
}

TEST(cConversationStarterTest, TheInstalledStarterPlaysUntilItIsRemoved) {
    RecordingStarter starter;
    SetConversationStarter(&starter);
    EXPECT_TRUE(GetConversationStarter().PlayConversation(7, 1));
    starter.plays = false;
    EXPECT_FALSE(GetConversationStarter().PlayConversation(8, 0));
    // The starter lives on this test's stack, so it must be removed before the test ends. The call
    // for 9 then no longer reaches it.
    SetConversationStarter(nullptr);
    testsupport::LogCapture log;
    EXPECT_FALSE(GetConversationStarter().PlayConversation(9, 0));
    EXPECT_EQ(starter.played, (std::vector<std::pair<int32_t, int32_t>>{{7, 1}, {8, 0}}));
    // The warning is due again here even if the test above has already drawn it in the same
    // process.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
