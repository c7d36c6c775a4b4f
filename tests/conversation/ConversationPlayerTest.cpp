// The conversation player over a scripted player: steps, reply boxes,
// waits, hooks, chains, leaving, and the speech and sound directives that
// wait for the player or stop the voice.
#include "conversation/PlayConversation.h"

#include <gtest/gtest.h>

#include "audio/cSoundPackage.h"
#include "conversation/ConversationEngine.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/DialogueDatabase.h"
#include "rules/CBrelActor.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tests/conversation/ConversationTestRig.h"
#include "tests/support/LogCapture.h"
#include "ui/cFont.h"

namespace conversationtest {
namespace {

using forge::Constant;
using forge::LineDesc;
using forge::Node;

// Codes for the directives built below; they must agree with those the player acts on, or a script
// would do something else than the test describes.
constexpr uint8_t ccGOTO = 50;
constexpr uint8_t ccGOTOREPLY = 51;
constexpr uint8_t ccEND = 57;
constexpr uint8_t ccCHAIN = 83;
constexpr uint8_t ccSOUND = 221;
// Speaker numbers, given to a conversation as its own speaker or to Say for a single line.
constexpr uint16_t GUARD = 1;
constexpr uint16_t NMARGATE = 2;
constexpr uint16_t DM = 3;
const forge::DirectiveDesc END = {ccEND, {}};

using ConversationPlayerTest = ConversationRig;

// The guard speaks; two replies answer, each putting its number into
// variable 0.
forge::ProjectConversation Guard() {
    forge::ProjectConversation talk = ConversationRig::Conversation("guard", GUARD);
    // A line names its text by index, so 0 is "Halt!", and the voices list has one entry for each
    // text.
    talk.texts = {"Halt!", "Friend.", "Foe."};
    talk.desc.voices = {"", "", ""};
    talk.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    // A line holds its text index, its directives and its nested items. Put(7, 0) writes 7 into
    // variable 0, so the variable tells which reply ran; END then closes the conversation.
    talk.desc.replyNodes[0] = {LineDesc{1, {Put(7, 0), END}, {}}, LineDesc{2, {Put(8, 0), END}, {}}};
    return talk;
}

TEST_F(ConversationPlayerTest, RepliesStandAboveEachOtherAndAChosenReplyIsDoneAndRuns) {
    Load({Guard()});
    // One answer is used for each wait. The first play takes "choose 1" and the second play,
    // further down, takes "choose 0".
    Answer({"choose 1", "choose 0"});
    ASSERT_TRUE(PlayConversation(0, 0));
    // Each entry of seen holds the boxes that stood on the screen at one wait, the speaker's line
    // first and the replies after it.
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 3u);
    // Nobody of the name stands in the world: the line's box stands where
    // the speaker would.
    EXPECT_EQ(seen[0][0].text, "Halt!");
    // A reply of -1 marks a box that is spoken and cannot be chosen.
    EXPECT_EQ(seen[0][0].reply, -1);
    EXPECT_EQ(seen[0][0].x, 450);
    EXPECT_EQ(seen[0][0].y, 100);
    EXPECT_EQ(seen[0][1].text, "Friend.");
    EXPECT_EQ(seen[0][1].x, 25);
    // The last reply stands at 490 and the one above it 20 higher, so the replies are stacked
    // upwards from the bottom.
    EXPECT_EQ(seen[0][1].y, 470);
    EXPECT_EQ(seen[0][2].text, "Foe.");
    EXPECT_EQ(seen[0][2].y, 490);
    // "choose 1" is the second reply, counted from 0, and its directive put 8 into the variable.
    EXPECT_EQ(Var(0), 8);
    const sConversation* guard = GetConversation(0);
    // The done mark is kept in the loaded conversation and not in the call, which is why a second
    // play no longer offers this reply.
    EXPECT_EQ(LineAt(guard->replyLines[0].get(), 1)->done, 1);
    EXPECT_EQ(LineAt(guard->replyLines[0].get(), 0)->done, 0);
    EXPECT_EQ(guard->ended, 1);
    // Boxes and widgets must both be gone when the call returns, or the next conversation would
    // start among old ones.
    EXPECT_EQ(GetTextBoxCount(), 0);
    EXPECT_EQ(interface.GetWidgetCount(), 0);
    // The game is given back.
    EXPECT_EQ(host.resumed, 1);
    EXPECT_EQ(game.state.combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);

    // Played again it offers the one reply left, alone at the bottom.
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(seen[1].size(), 2u);
    EXPECT_EQ(seen[1][1].text, "Friend.");
    EXPECT_EQ(seen[1][1].y, 490);
    EXPECT_EQ(Var(0), 7);
}

TEST_F(ConversationPlayerTest, ALineOfNullTextShowsNothingButRunsItsItemsAndDirectivesWithoutAWait) {
    forge::ProjectConversation talk = Conversation("quiet", GUARD);
    talk.texts = {"NULL", "Second."};
    talk.desc.voices = {"", ""};
    // The jump to node 1 is among the line's directives, yet the nested item still runs: variable
    // 1 gets 5 from the directive and variable 2 gets 6 from the item.
    talk.desc.npcNodes[0] = {LineDesc{0, {Put(5, 1), {ccGOTO, {Node(1)}}}, {LineDesc{0, {Put(6, 2)}, {}}}}};
    talk.desc.npcNodes[1] = {LineDesc{1, {END}, {}}};
    Load({talk});
    // A single answer is enough, as the silent line must not wait for one.
    Answer({"continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    EXPECT_EQ(Var(1), 5);
    EXPECT_EQ(Var(2), 6);
    // The only box the player had to answer was the second line's.
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0][0].text, "Second.");
}

TEST_F(ConversationPlayerTest, ANodeFoundAtFortyNineEndsTheConversationUnspoken) {
    forge::ProjectConversation talk = Conversation("last", GUARD);
    talk.texts = {"Never said."};
    talk.desc.voices = {""};
    // Nodes 0 to 48 have no lines, so the search for a node to speak gets as far as 49, and
    // reaching 49 counts as the end even though a line stands there.
    talk.desc.npcNodes[49] = {LineDesc{0, {Put(1, 3)}, {}}};
    Load({talk});
    ASSERT_TRUE(PlayConversation(0, 0));
    EXPECT_EQ(host.frames, 0);
    EXPECT_EQ(Var(3), 0);
    // The node is left one past the place where the search stopped, and the line's directive has
    // not run, so variable 3 is still 0.
    EXPECT_EQ(GetConversation(0)->node, 50);
    EXPECT_EQ(GetConversation(0)->ended, 1);
}

TEST_F(ConversationPlayerTest, AOneShotHookIsCountedOnceButStillShown) {
    forge::ProjectConversation talk = Conversation("hooked", GUARD);
    talk.texts = {"Well?", "Ask again.", "Ask once more.", "Hooked reply."};
    talk.desc.voices = {"", "", "", ""};
    talk.desc.npcNodes[0] = {LineDesc{0, {}, {}}};
    // The first reply leads back to reply node 0, so the replies are offered a second time without
    // the speaker's line being said again.
    talk.desc.replyNodes[0] = {LineDesc{1, {{ccGOTOREPLY, {Node(0)}}}, {}}, LineDesc{2, {END}, {}}};
    talk.desc.replyNodes[1] = {LineDesc{3, {Put(9, 4), END}, {}}};
    Load({talk});
    sConversation* conversation = GetConversation(0);
    auto hook = std::make_unique<sHook>();
    hook->mark = 1;
    // The hook points at lines that the conversation owns, here those of reply node 1. The hook
    // itself belongs to the same conversation.
    hook->lines = conversation->replyLines[1].get();
    hook->hookedNode = 1;
    conversation->hooks[0] = std::move(hook);

    // "Ask again." is done after the first choice, so in the second offer index 0 is "Ask once
    // more." and index 1 the hooked reply.
    Answer({"choose 0", "choose 1"});
    ASSERT_TRUE(PlayConversation(0, 0));
    // The first offer counts the hook and uses it up; the second counts only
    // the node's own reply left, yet still shows the hooked one.
    EXPECT_EQ(conversation->hooks[0]->mark, 255);
    ASSERT_EQ(seen.size(), 2u);
    // The speaker's line, the node's two replies and the hooked one make four boxes. The second
    // offer has two: one reply is done and the speaker's line is gone.
    ASSERT_EQ(seen[0].size(), 4u);
    EXPECT_EQ(seen[0][3].text, "Hooked reply.");
    ASSERT_EQ(seen[1].size(), 2u);
    EXPECT_EQ(seen[1][0].text, "Ask once more.");
    EXPECT_EQ(seen[1][1].text, "Hooked reply.");
    EXPECT_EQ(Var(4), 9);
}

TEST_F(ConversationPlayerTest, AChainedConversationRunsInTheSameCallFromItsOwnStart) {
    forge::ProjectConversation first = Conversation("first", GUARD);
    first.texts = {"One."};
    first.desc.voices = {""};
    // The chain is named in the start list, before the first line is said, but the first
    // conversation still plays to its end. The constant is the index of the conversation to go on
    // with.
    first.desc.startList = {{ccCHAIN, {Constant(1)}}};
    first.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    forge::ProjectConversation second = Conversation("second", GUARD);
    second.texts = {"Two."};
    second.desc.voices = {""};
    second.desc.startList = {Put(3, 2)};
    second.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    Load({first, second});
    Answer({"continue", "continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][0].text, "One.");
    EXPECT_EQ(seen[1][0].text, "Two.");
    // Shows that the chained conversation ran its own start list, which puts 3 into variable 2.
    EXPECT_EQ(Var(2), 3);
    // The game is given back once for the whole chain, not once for each conversation.
    EXPECT_EQ(host.resumed, 1);
}

TEST_F(ConversationPlayerTest, LoadingOrClosingEveryWindowLeavesTheConversation) {
    for (int code : {GAMEMESSAGE_LOAD_GAME, GAMEMESSAGE_CLOSE_ALL}) {
        SCOPED_TRACE(code);
        // Loading again for each code gives the second pass a conversation without marks from the
        // first.
        Free_All_Dialogues();
        Load({Guard()});
        seen.clear();
        Answer({"leave " + std::to_string(code)});
        ASSERT_TRUE(PlayConversation(0, 0));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].size(), 3u);
        const sConversation* guard = GetConversation(0);
        // Leaving marks the conversation as ended but no reply as done, so both are still there to
        // be offered later.
        EXPECT_EQ(guard->ended, 1);
        EXPECT_EQ(LineAt(guard->replyLines[0].get(), 0)->done, 0);
        EXPECT_EQ(LineAt(guard->replyLines[0].get(), 1)->done, 0);
        EXPECT_EQ(GetTextBoxCount(), 0);
        EXPECT_EQ(interface.GetWidgetCount(), 0);
        EXPECT_EQ(game.state.combatState, COMBAT_STATE_NONE);
    }
}

TEST_F(ConversationPlayerTest, ASpokenLineWaitsForTheBoxBeforeItAndTheHiddenSpeakerShowsNothing) {
    forge::ProjectConversation talk = Conversation("speech", GUARD);
    talk.texts = {"Intro.", "The guard adds.", "Unseen.", "After the hidden one."};
    talk.desc.voices = {"", "", "", ""};
    // Say takes the speaker and then the text index, so this one line is followed by three more
    // from its directive list.
    talk.desc.npcNodes[0] = {LineDesc{0, {Say(GUARD, 1), Say(NMARGATE, 2), Say(GUARD, 3), END}, {}}};
    Load({talk});
    // Four texts but three answers, as the hidden speaker's line must not wait for the player.
    Answer({"continue", "continue", "continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_EQ(seen[0][0].text, "Intro.");
    EXPECT_EQ(seen[1][0].text, "The guard adds.");
    // The hidden speaker's line made no box and no wait: the next line
    // follows the one before it.
    EXPECT_EQ(seen[2][0].text, "After the hidden one.");
}

TEST_F(ConversationPlayerTest, TheGameMastersLinesAreLightBlueAndOthersWhite) {
    forge::ProjectConversation master = Conversation("master", DM);
    master.texts = {"I narrate."};
    master.desc.voices = {""};
    master.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    forge::ProjectConversation guard = Conversation("guard", GUARD);
    guard.texts = {"I guard."};
    guard.desc.voices = {""};
    guard.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    // The master has index 0 and the guard index 1. Both are built alike, so the difference in
    // colour comes from the speaker.
    Load({master, guard});
    Answer({"continue", "continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_TRUE(PlayConversation(1, 0));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0][0].colour, MakeColor16(129, 196, 235));
    EXPECT_EQ(seen[1][0].colour, MakeColor16(255, 255, 255));
}

TEST_F(ConversationPlayerTest, AnEmptySlotPlaysNothing) {
    forge::ProjectConversation skipped = Guard();
    // With this source the second conversation leaves its slot empty, which the assertion below
    // makes sure of before playing it.
    skipped.source = "guard.ccg";
    Load({Guard(), skipped});
    ASSERT_EQ(GetConversation(1), nullptr);
    EXPECT_FALSE(PlayConversation(1, 0));
    EXPECT_FALSE(PlayConversation(-1, 0));
    // A refused call must not give the game back, since it never took it over.
    EXPECT_EQ(host.resumed, 0);
    EXPECT_EQ(game.state.combatState, COMBAT_STATE_NONE);
}

TEST_F(ConversationPlayerTest, AChainToAnEmptySlotEndsTheChain) {
    forge::ProjectConversation first = Conversation("first", GUARD);
    first.texts = {"One."};
    first.desc.voices = {""};
    // No conversation is loaded at index 7. The chain is dropped once the first conversation has
    // been shown, and the call still counts as played.
    first.desc.startList = {{ccCHAIN, {Constant(7)}}};
    first.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
    Load({first});
    Answer({"continue"});
    ASSERT_TRUE(PlayConversation(0, 0));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(host.resumed, 1);
}

TEST_F(ConversationPlayerTest, AScriptThatJumpsAboutWithoutAWordEnds) {
    forge::ProjectConversation loop = Conversation("loop", GUARD);
    loop.texts = {"null"};
    loop.desc.voices = {""};
    // The node jumps to itself and its null text makes no box, so no answer from the player could
    // break the loop; the player has to end it itself.
    loop.desc.npcNodes[0] = {LineDesc{0, {{ccGOTO, {Node(0)}}}, {}}};
    Load({loop});
    ASSERT_TRUE(PlayConversation(0, 0));
    EXPECT_EQ(GetConversation(0)->ended, 1);
    EXPECT_EQ(host.resumed, 1);
}

// Chains that show nothing never pump a frame, so not even closing the
// window could end them: the chain ends.
TEST_F(ConversationPlayerTest, AChainThatLoopsWithoutAWordEnds) {
    struct Case {
        const char* what;
        // Entry k is the index that conversation k chains to: {1, 0} leads from 0 to 1 and back to
        // 0.
        std::vector<uint16_t> targets;
    };
    const Case cases[] = {{"to itself", {0}}, {"A to B to A", {1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Free_All_Dialogues();
        std::vector<forge::ProjectConversation> chain;
        for (size_t k = 0; k < c.targets.size(); ++k) {
            forge::ProjectConversation silent = Conversation("silent" + std::to_string(k), GUARD);
            silent.texts = {"null"};
            silent.desc.voices = {""};
            silent.desc.startList = {{ccCHAIN, {Constant(c.targets[k])}}};
            silent.desc.npcNodes[0] = {LineDesc{0, {END}, {}}};
            chain.push_back(silent);
        }
        Load(chain);
        testsupport::LogCapture log;
        ASSERT_TRUE(PlayConversation(0, 0));
        // The log line tells this end from a normal one, as the call returns true in both cases.
        EXPECT_TRUE(log.Contains("without end; the chain ends"));
        EXPECT_EQ(host.resumed, 1);
        // The host is shared by both cases, so its count is put back for the next one.
        host.resumed = 0;
    }
}

TEST_F(ConversationPlayerTest, WhenTheProgramEndsEveryWaitEnds) {
    Load({Guard()});
    // No answers are given, so the reply boxes would wait on; the limit of 3 frames stands for the
    // program ending during that wait.
    host.frameLimit = 3;
    ASSERT_TRUE(PlayConversation(0, 0));
    EXPECT_EQ(GetConversation(0)->ended, 1);
    EXPECT_EQ(interface.GetWidgetCount(), 0);
}

TEST_F(ConversationPlayerTest, OnlyTheVoiceFolderOfASoundStopsTheVoiceOfTheLine) {
    WriteSound("voice/greet.wav");
    WriteSound("bell.wav");
    WriteSound("voice/bell.wav");
    WriteSound("orc/bell.wav");
    WriteSound("wraith/bell.wav");
    std::vector<forge::ProjectConversation> conversations;
    // Each folder number gets its own conversation, alike in all but the number, so a stopped
    // voice can be put down to the folder.
    const std::vector<uint16_t> folders = {0, 1, 3, 12, 17};
    for (uint16_t folder : folders) {
        forge::ProjectConversation talk = Conversation("sound" + std::to_string(folder), GUARD);
        talk.texts = {"Listen."};
        talk.desc.voices = {"greet"};
        // The first constant picks the sound by its place in the name table filled below, where 0
        // is "bell"; the second is the folder.
        talk.desc.npcNodes[0] = {LineDesc{0, {{ccSOUND, {Constant(0), Constant(folder)}}, END}, {}}};
        conversations.push_back(talk);
    }
    std::array<std::vector<forge::NameDesc>, 7> names;
    names[5] = {forge::NameDesc{"bell", "bell.cs"}};
    Load(conversations, {}, names);
    for (size_t index = 0; index < folders.size(); ++index) {
        SCOPED_TRACE(folders[index]);
        Answer({"continue"});
        // The list gains an entry at a wait, so it is emptied for each conversation to keep index
        // 0 meaning its first box.
        voicePlaying.clear();
        ASSERT_TRUE(PlayConversation(static_cast<int32_t>(index), 0));
        ASSERT_EQ(voicePlaying.size(), 1u);
        // Folder 3 is the one that silences the line's voice; with the other four numbers the
        // voice plays on beside the sound.
        EXPECT_EQ(voicePlaying[0], folders[index] != 3);
    }
}

// A line said in a directive list stops the voice playing before it, also
// when its own voice cannot be played; a voice that plays becomes the voice
// now playing.
TEST_F(ConversationPlayerTest, ALineSaidInADirectiveListStopsTheVoiceBeforeItWhateverItsOwnVoice) {
    WriteSound("voice/greet.wav");
    WriteSound("voice/answer.wav");
    // The voice of the second line, the number of sounds still playing at its box, and whether its
    // own voice is the one now playing.
    struct Case {
        const char* voice;
        int playing;
        bool ownVoice;
    };
    // No file is written for "nothere", and the second case names no voice at all. Both must still
    // leave silence, with 0 sounds playing, and not the first line's voice.
    const Case cases[] = {{"nothere", 0, false}, {"", 0, false}, {"answer", 1, true}};
    std::vector<forge::ProjectConversation> conversations;
    for (const Case& c : cases) {
        forge::ProjectConversation talk = Conversation(std::string("said") + c.voice, GUARD);
        talk.texts = {"Listen.", "And this."};
        talk.desc.voices = {"greet", c.voice};
        talk.desc.npcNodes[0] = {LineDesc{0, {Say(GUARD, 1), END}, {}}};
        conversations.push_back(talk);
    }
    Load(conversations);
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].voice);
        Answer({"continue", "continue"});
        voicePlaying.clear();
        soundsPlaying.clear();
        ASSERT_TRUE(PlayConversation(static_cast<int32_t>(index), 0));
        // Two waits are expected, one at the node's own line and one at the line said from its
        // directive list.
        ASSERT_EQ(soundsPlaying.size(), 2u);
        EXPECT_EQ(soundsPlaying[0], 1) << "the line's own voice";
        EXPECT_TRUE(voicePlaying[0]);
        // With "answer" the count stays at 1 and does not rise to 2, because the old voice stops
        // before the new one starts.
        EXPECT_EQ(soundsPlaying[1], cases[index].playing);
        EXPECT_EQ(voicePlaying[1], cases[index].ownVoice);
    }
}

TEST_F(ConversationPlayerTest, ASpeakerInTheWorldIsSelectedNamedAndGivesTheBoxItsPlace) {
    auto owned = std::make_unique<CBrelActor>();
    // The actor list takes ownership below, so this plain pointer is kept to read the actor's id
    // at the end.
    CBrelActor* guard = owned.get();
    guard->thingType = THING_TYPE_CREATURE;
    guard->world = &world;
    // The id is how the speaker is matched to an actor in the world, and it is also the name shown
    // above the line's text.
    guard->SetUniqueId("guard");
    guard->SetPosition(Vector3(5000.0f, -5000.0f, 0.0f));
    ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));
    Load({Guard()});
    Answer({"choose 0"});
    ASSERT_TRUE(PlayConversation(0, 0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0].text, "guard:\nHalt!");
    // The camera's wait on the speaker took half a second of frames.
    EXPECT_GE(host.frames, 50);
    // The place now comes from the actor's position, held to 10..450 across and 10..100 down. The
    // upper ends are the place a box gets when its speaker is not in the world.
    EXPECT_GE(seen[0][0].x, 10);
    EXPECT_LE(seen[0][0].x, 450);
    EXPECT_GE(seen[0][0].y, 10);
    EXPECT_LE(seen[0][0].y, 100);
    // The speaker is still selected after the conversation has ended.
    EXPECT_EQ(world.GetActorList().GetSelectedId(), static_cast<int32_t>(guard->id));
}

}  // namespace
}  // namespace conversationtest
