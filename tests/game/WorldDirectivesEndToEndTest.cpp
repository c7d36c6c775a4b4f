// The world and encounter directives on a fixture level, in conversations
// the level starts: an encounter taken away after its delay and marked at
// once, a fight with an encounter named or with the speaker's own, an
// object state set on a door of the level or recorded for an object of
// another level, and the movie whose showing takes two things away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/ConversationTables.h"
#include "dialogue/ScriptDebug.h"
#include "dialogue/cConversationStarter.h"
#include "game/GameServices.h"
#include "rules/CMonster.h"
#include "rules/CObstructionItem.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/dialogue/DialogueWriter.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

using forge::Constant;
using forge::Variable;

constexpr uint8_t cctREAP = 60;
constexpr uint8_t cctSETSTATE = 121;
constexpr uint8_t cctCOMBAT = 122;
constexpr uint8_t ccVIDEO = 214;
// The movie whose showing takes the things of these figure types away.
constexpr int32_t CLEARING_MOVIE = 11;
constexpr int32_t CLEARED_FIGURE_A = 245;
constexpr int32_t CLEARED_FIGURE_B = 293;

class WorldDirectivesEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    bool LoadsDialogues() const override { return true; }
    void WriteMoreContent() override {
        forge::DialogueProject project;
        project.symbols = {"TheDM"};
        project.conversations = {
            Script("reap", {{cctREAP, {Constant(0), Constant(3)}}}),
            Script("setgate", {{cctSETSTATE, {Constant(0), Constant(0)}}}),
            Script("setaway", {{cctSETSTATE, {Constant(1), Constant(0)}}}),
            Script("fightpak", {{cctCOMBAT, {Constant(0), Constant(1), Constant(3), Variable(2)}}}),
            Script("fightgen", {{cctCOMBAT, {Constant(1), Constant(2), Variable(0), Constant(4)}}}),
            Script("fightnon", {{cctCOMBAT, {Constant(2), Constant(0), Constant(0), Constant(0)}}}),
            Script("clearing", {{ccVIDEO, {Constant(0)}}}),
            Script("another", {{ccVIDEO, {Constant(1)}}})};
        project.otherNames[1] = {forge::NameDesc{"pack", "pack.ck"}, forge::NameDesc{"generic", "generic.ck"},
                                 forge::NameDesc{"nowhere", "nowhere.ck"}};
        project.otherNames[4] = {forge::NameDesc{"gate", "gate.cj"}, forge::NameDesc{"away", "away.cj"}};
        project.otherNames[6] = {forge::NameDesc{"movie100", "movie100.cm"},
                                 forge::NameDesc{"movie040", "movie040.cm"}};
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
    // The encounter messages a conversation of the name posted.
    std::vector<std::string> SpawnsOf(const char* name) {
        testsupport::MessageLog log(queue);
        EXPECT_TRUE(Play(name)) << name;
        std::vector<std::string> spawns;
        for (const std::string& line : log.Lines()) {
            if (line.rfind(std::to_string(GAMEMESSAGE_SPAWN_ENCOUNTER) + " ", 0) == 0) spawns.push_back(line);
        }
        return spawns;
    }
    // Whether the message panel shows the text, in one line or wrapped onto
    // several (script errors show there while the script debug switch is
    // on).
    bool PanelShows(const std::string& text) {
        const auto* panel = dynamic_cast<const cInterfaceScrollingDM*>(
            system.interfaceManager->GetObject(system.interfaceManager->GetMessagePanelId()));
        std::string shown;
        for (int32_t n = 0; panel != nullptr && n < panel->GetLineCount(); ++n) shown += panel->GetLine(n) + " ";
        return shown.find(text) != std::string::npos;
    }
    // A thing of the figure type beside the party.
    int32_t AddFigure(int32_t figureType, int32_t cacheModel = 0) {
        auto thing = std::make_unique<cRenderedThing>();
        thing->figureTypeId = figureType;
        thing->modelId = cacheModel;
        return Add(std::move(thing));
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

// A fight with an encounter named, its surprise code and the combatant
// indexes given as constants; with the generic encounter, the encounter of
// the monster that speaks the conversation; and none with an encounter the
// level does not have, or a generic one whose speaker is no monster, which
// the script errors say.
TEST_F(WorldDirectivesEndToEndTest, AFightSpawnsTheEncounterNamedOrTheSpeakersOwn) {
    SetScriptDebug(true);
    using testsupport::Line;
    const std::vector<std::string> named = {
        Line(GAMEMESSAGE_SPAWN_ENCOUNTER, ADDRESS_CONVERSATION, 0, ADDRESS_GAME_MASTER, 0, {0, 1, -2, 3, -1})};
    EXPECT_EQ(SpawnsOf("fightpak"), named);
    EXPECT_TRUE(SpawnsOf("fightgen").empty()) << "no monster speaks";
    EXPECT_TRUE(PanelShows("ERROR: (cctCOMBAT) : Unable to find generic encounter"));
    EXPECT_TRUE(SpawnsOf("fightnon").empty());
    EXPECT_TRUE(PanelShows("ERROR: (cctCOMBAT) : Unable to find encounter nowhere"));
    // The speaker of every script here is symbol 0; a monster of the level
    // goes by that name.
    auto speaker = std::make_unique<CMonster>();
    ASSERT_TRUE(speaker->Spawn("TheDM", THING_TYPE_MONSTER, CREATURE_FIGURE, &World(), Vector3(300.0f, 300.0f, 0.0f)));
    speaker->SetUniqueId("TheDM");
    speaker->encounterId = 0;
    Add(std::move(speaker));
    const std::vector<std::string> generic = {
        Line(GAMEMESSAGE_SPAWN_ENCOUNTER, ADDRESS_CONVERSATION, 0, ADDRESS_GAME_MASTER, 0, {0, 1, 0, -1, 4})};
    EXPECT_EQ(SpawnsOf("fightgen"), generic);
    SetScriptDebug(false);
}

// Showing the movie of the clearing marks it seen and takes the first thing
// of each of two figure types out of the world; another movie is marked and
// takes nothing.
TEST_F(WorldDirectivesEndToEndTest, TheClearingsMovieTakesAThingOfEachOfItsFigureTypesAway) {
    const int32_t firstA = AddFigure(CLEARED_FIGURE_A);
    const int32_t secondA = AddFigure(CLEARED_FIGURE_A);
    const int32_t firstB = AddFigure(CLEARED_FIGURE_B);
    // A model of the model cache that happens to have the number is none.
    const int32_t cached = AddFigure(7, CLEARED_FIGURE_A);
    ASSERT_TRUE(Play("another"));
    EXPECT_EQ(game.GetMovieStatus(4), 1);
    for (const int32_t id : {firstA, secondA, firstB, cached}) EXPECT_NE(Things().FindById(static_cast<ThingId>(id)), nullptr);
    ASSERT_EQ(game.GetMovieStatus(CLEARING_MOVIE), 0);
    ASSERT_TRUE(Play("clearing"));
    EXPECT_EQ(game.GetMovieStatus(CLEARING_MOVIE), 1);
    EXPECT_EQ(Things().FindById(static_cast<ThingId>(firstA)), nullptr);
    EXPECT_NE(Things().FindById(static_cast<ThingId>(secondA)), nullptr);
    EXPECT_EQ(Things().FindById(static_cast<ThingId>(firstB)), nullptr);
    EXPECT_NE(Things().FindById(static_cast<ThingId>(cached)), nullptr);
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
