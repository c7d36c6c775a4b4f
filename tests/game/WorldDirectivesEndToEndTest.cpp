// The world and encounter directives on a fixture level, in conversations
// the level starts: an encounter taken away after its delay and marked at
// once, and an object state set on a door of the level or recorded for an
// object of another level.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/ConversationTables.h"
#include "dialogue/cConversationStarter.h"
#include "game/GameServices.h"
#include "rules/CObstructionItem.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/dialogue/DialogueWriter.h"

namespace {

using forge::Constant;

constexpr uint8_t cctREAP = 60;
constexpr uint8_t cctSETSTATE = 121;

class WorldDirectivesEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    bool LoadsDialogues() const override { return true; }
    void WriteMoreContent() override {
        forge::DialogueProject project;
        project.symbols = {"TheDM"};
        project.conversations = {Script("reap", {{cctREAP, {Constant(0), Constant(3)}}}),
                                 Script("setgate", {{cctSETSTATE, {Constant(0), Constant(0)}}}),
                                 Script("setaway", {{cctSETSTATE, {Constant(1), Constant(0)}}})};
        project.otherNames[1] = {forge::NameDesc{"pack", "pack.ck"}};
        project.otherNames[4] = {forge::NameDesc{"gate", "gate.cj"}, forge::NameDesc{"away", "away.cj"}};
        ASSERT_TRUE(forge::WriteDialogueProject(".", project));
        SetModalInputPump([this] { window.PumpEvents(); });
    }
    void TearDown() override {
        SetModalInputPump(nullptr);
        PlayLevelFixture::TearDown();
    }
    static forge::ProjectConversation Script(const std::string& name, std::vector<forge::DirectiveDesc> list) {
        forge::ProjectConversation script;
        script.name = name;
        script.source = name + ".cc";
        script.desc.headList = {{58, {Constant(0), Constant(0), Constant(0), Constant(0), Constant(0), Constant(0)}}};
        script.desc.startList = std::move(list);
        return script;
    }
    bool Play(const char* name) {
        return GetConversationStarter().PlayConversation(Find_Conversation(name), 0);
    }
};

TEST_F(WorldDirectivesEndToEndTest, AReapedEncounterGoesAfterItsDelayAndIsMarkedAtOnce) {
    testsupport::MessageLog log(queue);
    ASSERT_TRUE(Play("reap"));
    const std::string reap = testsupport::Line(GAMEMESSAGE_SPAWN_ENCOUNTER, ADDRESS_CONVERSATION, 0,
                                               ADDRESS_GAME_MASTER, 0, {0, 0});
    bool posted = false;
    for (const std::string& line : log.Lines()) {
        if (line == reap.substr(0, reap.find(" +0")) + " +3000 net") posted = true;
    }
    EXPECT_TRUE(posted);
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag("pack", 2), 2);
}

TEST_F(WorldDirectivesEndToEndTest, AnObjectStateOpensADoorOfTheLevelOrIsRecordedForAnother) {
    auto door = std::make_unique<CObstructionItem>();
    door->interactiveType = INTERACTIVE_ITEM_OBSTRUCTION;
    ASSERT_TRUE(door->Spawn("door", THING_TYPE_INTERACTIVE_ITEM, CREATURE_FIGURE, &World(), Vector3(280, 180, 0)));
    door->SetUniqueId("gate");
    CObstructionItem* gate = door.get();
    Add(std::move(door));
    ASSERT_TRUE(Play("setgate"));
    EXPECT_TRUE(gate->IsInState(15));
    ASSERT_TRUE(Play("setaway"));
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag("away", 3), 1);
}

}  // namespace
