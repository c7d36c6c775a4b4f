/*
 * Runs CGame from start to exit against a folder of data files: settings, intros, pausing, loading
 * pictures, frames by mode, party joining, debug keys, combat queries, the play screen and
 * snapshots. The tests on the plain fixture make their own CGame and must call Init before
 * anything else; the party and key tests use the fixture's game. Much of the state is
 * process-wide, such as the game state, clock, key state, movie screen and message forwarder, so
 * what a test lends must be withdrawn before it is destroyed. Input goes in through that state or
 * the message queue, usually one Update runs the frame, and the result is read back from the game,
 * the log, the queue or the written files.
 */
#include "game/CGame.h"
#include "tests/game/GameTestFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "conversation/ConversationEngine.h"
#include "conversation/cEngineConversationStarter.h"
#include "dialogue/ScriptDebug.h"
#include "core/GameMessageCode.h"
#include "core/cMessageForwarder.h"
#include "core/cWindowService.h"
#include "dialogue/DialogueDatabase.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CCombatSession.h"
#include "screens/cScreenWindowService.h"
#include "ui/CCursorInterface.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/HeadlessWindow.h"
#include "engine/display/CD3DDisplay.h"
#include "platform/keys/KeyState.h"
#include "screens/ingame/CDebugVRXInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"
#include "core/ByteWriter.h"
#include "core/SaveGameRecords.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/textures/CBackdropTiles.h"
#include "game/CSystem.h"
#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "ui/cMovie.h"
#include "ui/cMovieScreen.h"
#include "core/sGameState.h"
#include "net/session/cClientObject.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Surface.h"
#include "platform/time/TestClock.h"
#include "core/math/Vector3.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "things/cActor.h"
#include "things/cAnimatingThing.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "ui/cInterfaceManager.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"
#include "screens/ingame/CLoadingInterface.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cInterfaceString.h"
#include "tools/forge/demo/DemoData.h"

namespace {

using testsupport::CGamePartyTest;
using testsupport::CGameTest;
using testsupport::RecordingInterface;

// Counts presented frames; no back buffer.
class CountingScreen final : public cMovieScreen {
public:
    // The screen is registered for exactly as long as this object lives. The tests declare it
    // before their CGame, since locals are destroyed in reverse order: the game goes first and
    // still finds a screen while it shuts down.
    CountingScreen() { SetMovieScreen(this); }
    ~CountingScreen() override { SetMovieScreen(nullptr); }
    void GetViewportRect(platform::gfx::Rect& rect) const override { rect = platform::gfx::Rect{0, 0, 800, 600}; }
    platform::gfx::Surface* GetBackBuffer() override { return nullptr; }
    void PresentFrame() override { ++presented; }
    int presented = 0;
};

// Reads in binary mode so that the bytes arrive unchanged. A missing file gives an empty string
// instead of an error, so the comparison in the caller is what fails.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds the image of a movie status file, four bytes a word: the fifteen words of a full file
// make 60 bytes.
std::vector<uint8_t> Words(const std::vector<int32_t>& words) {
    ByteWriter writer;
    for (int32_t word : words) writer.I32(word);
    return writer.Data();
}

TEST_F(CGameTest, InitWithoutFilesUsesTheDefaults) {
    // Removing a file that does not exist is no error for this call, so the test starts without
    // settings whether or not the fixture wrote them.
    std::filesystem::remove(dir.File("data/options.prf"));
    testsupport::LogCapture log;
    CGame game;
    ASSERT_TRUE(game.Init());
    sGameState* state = GetGameState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->game, &game);
    EXPECT_EQ(state->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(state->gameMaster, game.GetGameMaster());
    ASSERT_NE(game.GetWorld(), nullptr);
    EXPECT_EQ(state->world, game.GetWorld());
    ASSERT_NE(state->cacheWorld, nullptr);
    EXPECT_NE(state->cacheWorld, state->world);
    // The cache world started as one: a registry, no level, camera or group
    // of its own.
    EXPECT_FALSE(state->cacheWorld->GetLevel().IsInitialised());
    EXPECT_EQ(state->cacheWorld->GetCameraman(), nullptr);
    EXPECT_EQ(state->cacheWorld->GetBackdropTiles(), nullptr);
    // The cache things: one per cache model, far out of sight.
    int cacheThings = 0;
    // Nothing else has been added to the world yet, so the walk may demand that each thing in the
    // registry is a cache thing and that their number is exactly the model count.
    for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        EXPECT_EQ(thing->thingType, THING_TYPE_CACHE);
        EXPECT_STREQ(thing->GetKindName(), "cache thing");
        Vector3 position;
        thing->GetPosition(position);
        EXPECT_FLOAT_EQ(position.z, -100000000.0f);
        ++cacheThings;
    }
    EXPECT_EQ(cacheThings, CGame::CACHE_MODEL_COUNT);
    // One sum covers seven debug switches: with flags of 0 or 1 it is 0 just when all of them are
    // off. A failure shows how many were on, not which.
    EXPECT_EQ(state->cheatKeys + state->renderDebugKeys + state->developerScreens + state->debugQuitKey +
                  state->frameRateDisplay + state->verboseLog + state->combatLog,
              0);
    EXPECT_FALSE(IsDebugLogging());
    EXPECT_EQ(state->actorDetail, 1);
    EXPECT_EQ(state->shadowDetail, 2);
    EXPECT_EQ(state->voiceFlag, 1);
    EXPECT_FLOAT_EQ(state->combatSpeed, 5.0f);
    EXPECT_EQ(system.soundSystem->GetChannelVolume(1), 99);
    EXPECT_EQ(system.soundSystem->GetChannelVolume(2), 99);
    EXPECT_FLOAT_EQ(GetInputManager().GetMouseSpeed(), 2.0f);
    EXPECT_TRUE(log.Contains("Can't open options file.\n"));
    EXPECT_TRUE(log.Contains("Couldn't open movie status file!\n"));
    // Without a status file the story movies, 0 to 11, count as unseen (0) and the three after
    // them as seen (1). The bytes checked after Exit show the same split.
    for (int index = 0; index < CGame::MOVIE_COUNT; ++index) {
        EXPECT_EQ(game.GetMovieStatus(index), index >= CGame::STORY_MOVIE_COUNT ? 1 : 0) << index;
    }
    EXPECT_FALSE(game.Init());  // a second start is refused
    game.Exit();
    EXPECT_EQ(GetGameState(), nullptr);
    // Exit has written the status file by the time it returns. The length of 60 must be given
    // because the data is full of zero bytes, at the first of which a plain C string would end.
    // The temporary vector lives until the whole expression is done, so its pointer is still good
    // while the string copies from it.
    EXPECT_EQ(ReadText(dir.File("mstat.cfg")), std::string(reinterpret_cast<const char*>(
        Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}).data()), 60));
}

TEST_F(CGameTest, DebugFlagsCountOnlyLinesWithTheirKeyword) {
    struct Case {
        std::string text;
        uint8_t cheatKeys;
        uint8_t renderDebugKeys;
        uint8_t combatLog;
        bool logging;
    };
    // The second row differs from the first in the render flag alone. The fourth hides a
    // 300-character line between good ones: it sets nothing and does not spoil the cheat flag read
    // before it. In the last row a value that is no number counts as 0, while 2 is stored as 1, so
    // the flags hold just 0 or 1.
    const Case cases[] = {
        {CheatLines(-1, 1), 1, 1, 1, true},
        {CheatLines(1, 1), 1, 0, 1, true},
        {CheatLines(-1, 0), 0, 0, 0, false},
        {"cheatkeys 1\n" + std::string(300, 'r') + " 1\n", 1, 0, 0, false},
        {"cheatkeys x\nrenderkeys 2\n", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        WriteCheats(c.text);
        // Logging is a process-wide switch and the rows before may have left it on. Clearing it
        // here makes the last check speak for this Init alone; the third row, which expects no
        // logging, follows two that turn it on.
        SetDebugLogging(false);
        CGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_EQ(GetGameState()->cheatKeys, c.cheatKeys) << c.text.substr(0, 40);
        EXPECT_EQ(GetGameState()->renderDebugKeys, c.renderDebugKeys) << c.text.substr(0, 40);
        EXPECT_EQ(GetGameState()->combatLog, c.combatLog) << c.text.substr(0, 40);
        EXPECT_EQ(IsDebugLogging(), c.logging) << c.text.substr(0, 40);
    }
}

TEST_F(CGameTest, SettingsRecordAndShortFile) {
    // The record in file order: actor detail, shadow detail, one voice byte with three bytes of
    // padding, the two volume steps, the mouse step and the combat speed as a float. That is 28
    // bytes, and the reader takes the fields by position, so a change of order or padding here
    // shifts everything behind it.
    ByteWriter options;
    options.I32(0);
    options.I32(1);
    options.U8(0);
    options.Zeros(3);
    options.I32(9);
    options.I32(3);
    options.I32(5);
    options.F32(2.5f);
    ASSERT_TRUE(forge::WriteFile(dir.File("data/options.prf"), options.Data()));
    {
        // The inner scope ends this game before the next one is started, so the two never hold the
        // shared game state at the same time.
        CGame game;
        ASSERT_TRUE(game.Init());
        EXPECT_EQ(GetGameState()->actorDetail, 0);
        EXPECT_EQ(GetGameState()->shadowDetail, 1);
        EXPECT_EQ(GetGameState()->voiceFlag, 0);
        EXPECT_FLOAT_EQ(GetGameState()->combatSpeed, 2.5f);
        // The voice byte of 0 shows up twice: as the flag and as a silent third channel.
        EXPECT_EQ(system.soundSystem->GetChannelVolume(3), 0);
        // The steps spread over the whole range: step 9 is full loudness.
        EXPECT_EQ(system.soundSystem->GetChannelVolume(1), 127);
        // Step 3 of 9 is a third of the range: 127 * 3 / 9 = 42.3, held as 42.
        EXPECT_EQ(system.soundSystem->GetChannelVolume(2), 42);
        // The mouse step is halved: 5 gives 2.5 here, and the largest step, 9, gives the 4.5
        // expected for the damaged record below.
        EXPECT_FLOAT_EQ(GetInputManager().GetMouseSpeed(), 2.5f);
    }
    std::vector<uint8_t> cut = options.Data();
    // Twenty bytes end right after the second volume, so both detail levels are still present in
    // the file, while the mouse step and combat speed are gone.
    cut.resize(20);
    ASSERT_TRUE(forge::WriteFile(dir.File("data/options.prf"), cut));
    testsupport::LogCapture log;
    CGame game;
    ASSERT_TRUE(game.Init());
    EXPECT_TRUE(log.Contains("Can't read config options structure."));
    // A short record is dropped as a whole. The file still holds a shadow detail of 1, yet the
    // default of 2 is what counts.
    EXPECT_EQ(GetGameState()->shadowDetail, 2);
    EXPECT_FLOAT_EQ(GetGameState()->combatSpeed, 5.0f);
}

TEST_F(CGameTest, ADamagedSettingsRecordIsBroughtIntoItsRanges) {
    // Volumes this large overflowed the channel level when scaled.
    ByteWriter options;
    // Each field lies outside its range on a chosen side. Actor detail 7 comes down to 2 and
    // shadow detail -3 up to 0; the volumes go to steps 9 and 0, which are levels 127 and 0; the
    // mouse step of 1000 becomes 9 and so a speed of 4.5.
    options.I32(7);
    options.I32(-3);
    options.U8(1);
    options.Zeros(3);
    options.I32(0x7FFFFFFF);
    options.I32(-0x7FFFFFFF);
    options.I32(1000);
    options.U32(0x7FC00000);  // not a number
    ASSERT_TRUE(forge::WriteFile(dir.File("data/options.prf"), options.Data()));
    testsupport::LogCapture log;
    CGame game;
    ASSERT_TRUE(game.Init());
    EXPECT_EQ(GetGameState()->actorDetail, 2);
    EXPECT_EQ(GetGameState()->shadowDetail, 0);
    EXPECT_EQ(system.soundSystem->GetChannelVolume(1), 127);
    EXPECT_EQ(system.soundSystem->GetChannelVolume(2), 0);
    EXPECT_FLOAT_EQ(GetInputManager().GetMouseSpeed(), 4.5f);
    // Not-a-number has no nearest bound, since every ordered comparison with it is false. The
    // combat speed therefore goes back to its default of 5 instead of to an end of the range.
    EXPECT_FLOAT_EQ(GetGameState()->combatSpeed, 5.0f);
    EXPECT_TRUE(log.Contains("sound volume 2147483647 lies outside 0..9; taken as 9"));
}

TEST_F(CGameTest, MovieStatusOfFiveWordsAndPlayMovieMarksSeen) {
    // A file of five words is accepted: it sets the first five movies, and the other ten keep the
    // values they have without a file, 0 for story movies and 1 for the last three.
    ASSERT_TRUE(forge::WriteFile(dir.File("mstat.cfg"), Words({1, 0, 1, 1, 1})));
    CGame game;
    ASSERT_TRUE(game.Init());
    const int32_t expected[CGame::MOVIE_COUNT] = {1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    for (int index = 0; index < CGame::MOVIE_COUNT; ++index) EXPECT_EQ(game.GetMovieStatus(index), expected[index]);
    // The name is looked up in the game's movie table and its entry, index 6, is marked. The mark
    // does not depend on the movie being shown, as no such file was put into the folder.
    game.PlayMovie("movie050.bik");
    EXPECT_EQ(game.GetMovieStatus(6), 1);
    game.PlayMovie("MOVIE060.BIK");  // names compare case-sensitively
    game.PlayMovie("credits.bik");
    EXPECT_EQ(game.GetMovieStatus(7), 0);
    ASSERT_NE(game.GetMovie(), nullptr);
    // The exit writes the full table, so the file that came in with 20 bytes goes out with 60.
    game.Exit();
    EXPECT_EQ(ReadText(dir.File("mstat.cfg")).size(), 60u);
}

TEST_F(CGameTest, IntroMoviesRunInTurnThenTheMenuIsUndimmedOnce) {
    if (testsupport::FindEncoder().empty()) GTEST_SKIP() << "the ffmpeg encoder is not installed";
    ASSERT_TRUE(testsupport::EncodeTestMovie(dir.File("Data/Bink/wzqh_intro.bik"), 32, 16, 2, 10, "0x00FF00"));
    // Declared ahead of the game so that the frames presented during Init, when the first intro is
    // opened, are counted too.
    CountingScreen screen;
    CGame game;
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_TRUE(game.GetMainMenu()->IsDimmed());
    // The first intro is missing: it ends at once and the second starts.
    game.Update();
    // Init had already tried the first intro, so this first frame finds it ended, moves the index
    // from 0 to 1 and opens the movie encoded above.
    EXPECT_EQ(game.GetIntroIndex(), 1);
    ASSERT_NE(game.GetMovie(), nullptr);
    EXPECT_TRUE(game.GetMovie()->IsPlaying());
    game.Update();
    clock->Advance(100);
    game.Update();
    // The frame in which a movie ends leaves the index alone; moving on is the work of the next
    // frame. That is why the index is still 1 here although nothing plays any more.
    EXPECT_FALSE(game.GetMovie()->IsPlaying());
    EXPECT_EQ(game.GetIntroIndex(), 1);
    // Three frames take the index from 1 through the two missing movies to 4, which is one past
    // the last intro. Reaching 4 is what releases the movie object and undims the menu.
    for (int frame = 0; frame < 3; ++frame) game.Update();
    EXPECT_EQ(game.GetIntroIndex(), 4);
    EXPECT_EQ(game.GetMovie(), nullptr);
    EXPECT_FALSE(game.GetMainMenu()->IsDimmed());
    EXPECT_TRUE(game.GetMainMenu()->IsActive());
    // One more frame shows that the end of the intros is handled once. It is the seventh Update of
    // the test, and with the clearing present of each of the four intros opened that gives the 11
    // frames counted below.
    game.Update();
    EXPECT_EQ(game.GetIntroIndex(), 4);
    // One frame a frame, and one clearing present for each movie opened.
    EXPECT_EQ(screen.presented, 11);
}

TEST_F(CGameTest, SkipIntroEndsThePlayingMovie) {
    if (testsupport::FindEncoder().empty()) GTEST_SKIP() << "the ffmpeg encoder is not installed";
    ASSERT_TRUE(testsupport::EncodeTestMovie(dir.File("Data/Bink/qzk_intro.bik"), 32, 16, 5, 10, "0x00FF00"));
    CGame game;
    ASSERT_TRUE(game.Init());
    // Init opens the first intro itself, so it is playing before any Update has run and the skip
    // meets a movie in progress.
    ASSERT_TRUE(game.GetMovie() != nullptr && game.GetMovie()->IsPlaying());
    game.SkipIntro();
    EXPECT_EQ(game.GetMovie(), nullptr);
    EXPECT_EQ(game.GetIntroIndex(), 4);
    EXPECT_FALSE(game.GetMainMenu()->IsDimmed());
    // The frame after a skip must not open another intro: with the index at 4 there is none left
    // to start.
    game.Update();
    EXPECT_EQ(game.GetMovie(), nullptr);
}

TEST_F(CGameTest, SkipIntroWithoutTheIntroMoviesOpensTheMainMenu) {
    // The folder holds no movie: the first intro could not start.
    CGame game;
    ASSERT_TRUE(game.Init());
    ASSERT_NE(game.GetMovie(), nullptr);
    // The movie object exists although its file could not be opened. The skip has to handle this
    // state as well, releasing the object and jumping straight to the end of the intros.
    ASSERT_FALSE(game.GetMovie()->IsPlaying());
    game.SkipIntro();
    EXPECT_EQ(game.GetMovie(), nullptr);
    EXPECT_EQ(game.GetIntroIndex(), 4);
    game.Update();
    EXPECT_EQ(game.GetIntroIndex(), 4);
    EXPECT_FALSE(game.GetMainMenu()->IsDimmed());
    EXPECT_TRUE(game.GetMainMenu()->IsActive());
}

TEST_F(CGameTest, PauseAndResumeTheGameClock) {
    CGame game;
    ASSERT_TRUE(game.Init());
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    game.Resume();
    EXPECT_FALSE(game.GetGameClock().IsStopped());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    // Nothing has moved the test clock since Init, so the resume is stamped with time 0.
    EXPECT_EQ(game.GetResumeTime(), 0u);
    clock->Advance(40);
    EXPECT_EQ(game.GetGameClock().GetTime(), 40u);
    // Resuming a running clock changes nothing, not even the mode.
    GetGameState()->gameMode = GAME_MODE_FRONT_END;
    game.Resume();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(game.GetGameClock().GetTime(), 40u);
    game.Pause();
    clock->Advance(500);
    // Game time leaves out the pause: the 40 ms run before it count, the 500 ms after it do not.
    EXPECT_EQ(game.GetGameClock().GetTime(), 40u);
    // A network client paused by its host stays paused.
    ASSERT_TRUE(system.StartClient());
    // The pause by the host takes effect in a network game with the wait flag set. Both are
    // written directly here, where a running session would set them from messages.
    GetGameState()->networkGame = 1;
    GetGameState()->waitingForServer = 1;
    game.Resume();
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    // With the session and the network flag unchanged, clearing the wait alone lets the same call
    // start the clock.
    GetGameState()->waitingForServer = 0;
    game.Resume();
    EXPECT_FALSE(game.GetGameClock().IsStopped());
    system.StopNetwork();
}

TEST_F(CGameTest, LoadingPicturesByLevel) {
    struct Case {
        int32_t level;
        std::string picture;
    };
    // Most rows pin a level with a picture of its own or shared with another: 12 and 35 show the
    // same one. Levels 5 and 45 lie far apart and both get the ruins.
    for (const Case& c : {Case{11, ".\\Data\\Interface\\how.bmp"}, Case{12, ".\\Data\\Interface\\hog.bmp"},
                          Case{35, ".\\Data\\Interface\\hog.bmp"}, Case{24, ".\\Data\\Interface\\dome.bmp"},
                          Case{42, ".\\Data\\Interface\\castle.bmp"}, Case{44, ".\\Data\\Interface\\speculum.bmp"},
                          Case{5, ".\\Data\\Interface\\ruins.bmp"}, Case{45, ".\\Data\\Interface\\ruins.bmp"}}) {
        EXPECT_EQ(CGame::LoadingPictureForLevel(c.level), c.picture) << c.level;
    }
    for (int draw = 0; draw < 50; ++draw) {
        const std::string dwarven = CGame::LoadingPictureForLevel(3);
        // Searching backwards from position 0 can match at the very front alone, so this tests for
        // a prefix without looking through the rest of the name.
        ASSERT_EQ(dwarven.rfind(".\\Data\\Interface\\dwrvn0", 0), 0u);
        EXPECT_LE(dwarven[22], '7');
        const std::string elven = CGame::LoadingPictureForLevel(20);
        ASSERT_EQ(elven.rfind(".\\Data\\Interface\\elven0", 0), 0u);
        EXPECT_LE(elven[22], '6');
    }
}

TEST_F(CGameTest, LoadShowScreenByLevelIdReadsTheSave) {
    CGame game;
    ASSERT_TRUE(game.Init());
    // Writes one save with a header and, when levelBytes is 4, a level id straight after it. Any
    // other count leaves the file ending with the header. The assertion inside returns from the
    // lambda alone, which works because the lambda gives back nothing.
    auto save = [&](uint32_t number, uint32_t version, int levelBytes, int32_t level) {
        // The version stands at byte 80, after the save name.
        sSaveHeader header;
        header.name = "stored";
        header.version = version;
        uint8_t bytes[save_layout::HEADER_SIZE];
        EncodeSaveHeader(header, bytes);
        ByteWriter writer;
        writer.Bytes(bytes, sizeof bytes);
        if (levelBytes == 4) writer.I32(level);
        char name[64];
        // The number is padded to ten digits, as the game expects when it looks a save up by
        // number: 2 becomes savegames/tqs_0000000002.sav.
        std::snprintf(name, sizeof name, "savegames/tqs_%010u.sav", number);
        ASSERT_TRUE(forge::WriteFile(dir.File(name), writer.Data()));
    };
    save(1, 36, 0, 0);
    save(2, 40, 4, 5);
    save(3, 40, 0, 0);
    // Version 36 with no level id is still a good save: the answer is 0 and the general loading
    // picture is shown. Version 40 without the id, save 3 below, is an error, so it is the version
    // that decides whether the id is looked for.
    EXPECT_EQ(game.LoadShowScreenByLevelID(1), 0);
    ASSERT_NE(game.GetLoadingScreen(), nullptr);
    EXPECT_STREQ(game.GetLoadingScreen()->GetPictureName(), ".\\Data\\Interface\\Loading.bmp");
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_TRANSITION);
    // The id read from the save, 5, is both the answer and the choice of picture. The new picture
    // replaces the one left by the first call.
    EXPECT_EQ(game.LoadShowScreenByLevelID(2), 5);
    EXPECT_STREQ(game.GetLoadingScreen()->GetPictureName(), ".\\Data\\Interface\\ruins.bmp");
    // Ending the loading is what switches the game to play mode; putting the picture up had left
    // the front-end mode as it was.
    game.EndLoading(false);
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    testsupport::LogCapture log;
    EXPECT_EQ(game.LoadShowScreenByLevelID(3), -1);
    EXPECT_TRUE(log.Contains("CGame::LoadShowScreenByLevelID : Can't read levelID record"));
    // No save 9 was written. Both failures answer -1, which cannot be mistaken for the 0 of an old
    // save, and leave no loading screen behind.
    EXPECT_EQ(game.LoadShowScreenByLevelID(9), -1);
    EXPECT_TRUE(log.Contains("Can't open savefile.\n"));
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
}

TEST_F(CGameTest, EachModeRunsItsFrameAndOtherModesNothing) {
    CountingScreen screen;
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    // The values are given one common type because the loop deduces it from the list, and the
    // enumerators and the plain 7 would otherwise differ. The 7 stands for a mode without a frame
    // of its own.
    for (int32_t mode : {int32_t{GAME_MODE_PLAY}, int32_t{GAME_MODE_FRONT_END}, int32_t{GAME_MODE_MODAL}, int32_t{7}}) {
        GetGameState()->gameMode = mode;
        const int before = screen.presented;
        game.Update();
        // The difference is taken since the screen also counts the presents from Init and the
        // intros. The frame counter is asked for known modes alone, and each has run exactly once
        // by then, as SkipIntro runs no frame.
        EXPECT_EQ(screen.presented - before, mode == 7 ? 0 : 1) << mode;
        if (mode != 7) {
            EXPECT_EQ(game.GetFrameCount(mode), 1u) << mode;
        }
    }
}

TEST_F(CGameTest, LevelChangeFlagSetBeforeAFrameEndsWithThatFrame) {
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    EXPECT_FALSE(IsLevelChanging());
    game.Update();
    EXPECT_FALSE(IsLevelChanging());
    SetLevelChanging(true);
    game.Update();
    EXPECT_FALSE(IsLevelChanging());
}

TEST_F(CGameTest, GameMasterIsFlushedOnANetworkClient) {
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    // The arguments start with sender type and id, recipient type and id, then the code. Type 14
    // is the game master, so this message waits for it and is not taken by the game.
    queue.PostMessage(6, 0, 14, 0, 20, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    GetGameState()->gameMode = GAME_MODE_PLAY;
    game.Update();
    EXPECT_EQ(queue.GetCount(), 1);  // a single-player game master keeps its messages
    // Both the client session and the network flag are set before the second frame. The message
    // posted above is still queued, so the drop from 1 to 0 is the flush.
    ASSERT_TRUE(system.StartClient());
    GetGameState()->networkGame = 1;
    game.Update();
    EXPECT_EQ(queue.GetCount(), 0);
    system.StopNetwork();
}

// Keeps every line shown on the message panel.
TEST_F(CGamePartyTest, JoiningMemberFollowsTheLeaderAtItsOffset) {
    const int32_t leader = AddActor("leader", THING_TYPE_PLAYER_CHARACTER, 100.0f, 50.0f);
    const int32_t joiner = AddActor("joiner", THING_TYPE_PLAYER_CHARACTER, 130.0f, 10.0f);
    // The leader must be set before the join, since the joiner's place is measured from the leader
    // at that moment.
    game.GetWorld()->GetGroup().SetLeader(leader);
    game.AddToParty(joiner, false);
    EXPECT_TRUE(Party().IsMember(joiner));
    EXPECT_EQ(Actor(joiner)->inParty, 1);
    Vector3 offset;
    ASSERT_TRUE(game.GetWorld()->GetGroup().GetFollowerOffset(joiner, offset));
    // The offset is the joiner's position less the leader's: 130 - 100 = 30 and 10 - 50 = -40.
    EXPECT_FLOAT_EQ(offset.x, 30.0f);
    EXPECT_FLOAT_EQ(offset.y, -40.0f);
    EXPECT_TRUE(interface->shown.empty());
}

TEST_F(CGamePartyTest, FocusThingAndSeventhMemberAreRefusedWithTheirNotices) {
    // The fillers are bare ids without actors behind them: the party keeps ids and does not look
    // them up when they are added.
    for (int member = 0; member < CParty::MAX_MEMBERS; ++member) ASSERT_TRUE(Party().AddPartyMember(1000 + member));
    const int32_t focus = AddActor("focus", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    const int32_t seventh = AddActor("seventh", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    game.GetWorld()->GetActorList().SetFocusThing(focus);
    // The party is full at this point, yet the notice is the one about leading, so the test for
    // the focus thing comes before the one for a free place.
    game.AddToParty(focus, true);
    game.AddToParty(seventh, false);
    EXPECT_EQ(interface->shown, (std::vector<std::string>{"That character leads the party.", "The party is full."}));
    EXPECT_EQ(Party().GetMemberCount(), CParty::MAX_MEMBERS);
    EXPECT_EQ(game.GetWorld()->GetGroup().GetFollowerCount(), 0);
    // A refused character is left untouched: neither its own mark nor the group's list of
    // followers has changed.
    EXPECT_EQ(Actor(seventh)->inParty, 0);
}

TEST_F(CGamePartyTest, AddCharacterFindsByNameAndRozuviPassesTheFullPanel) {
    const int32_t rozuvi = AddActor("Rozuvi", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    AddActor("kelmarth", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    // The name is matched without regard to case: the actor was added in lower case.
    game.AddCharacter("KELMARTH");
    EXPECT_EQ(Party().GetMemberCount(), 1);
    // Counting starts at 1 because kelmarth already holds a place. A start at 0 would have the
    // last of these additions refused.
    for (int member = 1; member < CParty::MAX_MEMBERS; ++member) ASSERT_TRUE(Party().AddPartyMember(1000 + member));
    game.AddCharacter("kelmarth");  // a seventh is refused before the search
    EXPECT_EQ(interface->shown.back(), "The party is full.");
    testsupport::LogCapture log;
    // This name gets past the check that stopped kelmarth and goes on to AddToParty. There the
    // group is asked apart from the party, so the character can end up following without being a
    // member, which is reported in the log.
    game.AddCharacter("rozuvi");
    // The group takes it, the party itself still refuses a seventh member.
    EXPECT_TRUE(game.GetWorld()->GetGroup().IsMember(rozuvi));
    EXPECT_FALSE(Party().IsMember(rozuvi));
    EXPECT_TRUE(log.Contains("WARNING: CGame::AddToParty couldn't add party member.\n"));
}

TEST_F(CGamePartyTest, UnknownCharacterShowsTheErrorLine) {
    AddActor("kelmarth", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    game.AddCharacter("nobody");
    ASSERT_EQ(interface->shown.size(), 1u);
    EXPECT_EQ(interface->shown[0], "ERROR: (cctADDCHAR) : Unable to find character nobody in the actorlist.");
    // The unknown name changes nothing but the message panel; the actor that is present is not
    // taken in its stead.
    EXPECT_EQ(Party().GetMemberCount(), 0);
}

TEST_F(CGamePartyTest, TurnQueriesOutsideCombat) {
    EXPECT_EQ(game.GetActiveActor(), -1);
    EXPECT_TRUE(game.IsLocalControl());
    GetGameState()->networkGame = 1;
    // With nobody's turn to go by, the answer rests on the network flag: a single-player game is
    // under local control, a network game is not.
    EXPECT_FALSE(game.IsLocalControl());
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    // The combat state alone names no actor: no fight has been set up in the game master, so the
    // answer stays -1.
    EXPECT_EQ(game.GetActiveActor(), -1);
}

TEST_F(CGameTest, ExitFreesTheDialoguesAndTheCampaignState) {
    CGame game;
    ASSERT_TRUE(game.Init());
    // The campaign state and the dialogue tables are globals owned by smart pointers. They are
    // filled by hand here, without loading a campaign, so that there is something for Exit to
    // free.
    spRandomWorld = std::make_unique<sRandomDungeonState>();
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) {
        GetDialogueNameTable(table) = std::make_unique<sDialogueNameTable>();
    }
    game.Exit();
    EXPECT_EQ(spRandomWorld, nullptr);
    for (int table = 0; table < DIALOGUE_NAME_TABLE_COUNT; ++table) EXPECT_EQ(GetDialogueNameTable(table), nullptr);
    // Freeing the tables must also reset the mark that they are loaded, or a later start would go
    // on without dialogues.
    EXPECT_TRUE(game.DialoguesNeedLoading());
}

TEST_F(CGameTest, TheGameLendsTheLevelsBelowItsServicesWhileItRuns) {
    CGame game;
    ASSERT_TRUE(game.Init());
    // The service is reached through a reference to a base type, so the cast tells whose object
    // currently stands behind it.
    EXPECT_NE(dynamic_cast<cScreenWindowService*>(&GetWindowService()), nullptr);
    EXPECT_NE(dynamic_cast<cEngineConversationStarter*>(&GetConversationStarter()), nullptr);
    EXPECT_EQ(GetTurnTimeSource(), GetSelectedTurnTimeUsed);
    // The windows of the game's own state answer through it.
    CLoadingInterface loading;
    // The game state merely borrows this local window. The pointer is taken back before Exit, so
    // that the shutdown does not meet a window it does not own.
    GetGameState()->loadingScreen = &loading;
    GetWindowService().AdvanceLoadingProgress(0.3f);
    EXPECT_FLOAT_EQ(loading.GetProgress(), 0.3f);
    GetGameState()->loadingScreen = nullptr;
    game.Exit();
    // After Exit the accessors still give a valid object, just no longer one of the game's. The
    // turn time source is a plain function pointer and goes back to null.
    EXPECT_EQ(dynamic_cast<cScreenWindowService*>(&GetWindowService()), nullptr);
    EXPECT_EQ(dynamic_cast<cEngineConversationStarter*>(&GetConversationStarter()), nullptr);
    EXPECT_EQ(GetTurnTimeSource(), nullptr);
}

TEST_F(CGameTest, FinishedConversationVoicesAreReleasedByThePlayFrame) {
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    // The count is taken before the package is made, so finding it unchanged at the end proves
    // that the package was destroyed and not merely forgotten.
    const int packages = system.soundSystem->GetPackageCount();
    cSoundPackage* voices = system.soundSystem->CreatePackage();
    // Nothing was ever played from this package, so it counts as finished from the start and the
    // next play frame may release it.
    SetVoicePackage(voices);
    GetGameState()->gameMode = GAME_MODE_FRONT_END;
    game.Update();
    EXPECT_EQ(GetVoicePackage(), voices);  // only the play frame releases them
    GetGameState()->gameMode = GAME_MODE_PLAY;
    // From here on the local pointer to the package is dangling; the checks that follow look at
    // the global and the count and do not touch it.
    game.Update();
    EXPECT_EQ(GetVoicePackage(), nullptr);
    EXPECT_EQ(system.soundSystem->GetPackageCount(), packages);
}

// Counts the messages handed on with the network flag.
class RecordingForwarder final : public cMessageForwarder {
public:
    bool IsServer() const override { return true; }
    int32_t GetLocalPlayerId() const override { return 0; }
    void ForwardMessage(const sGameMessage& message) override { forwarded.push_back(message); }
    std::vector<sGameMessage> forwarded;
};

// Adds a simulated keyboard and a recording forwarder to the party fixture. Both are members lent
// to process-wide holders, so TearDown withdraws them before the base class takes the game down.
// Script debug is a global as well and is cleared on both sides, so that no test inherits it from
// the one before.
class CGameKeysTest : public CGamePartyTest {
protected:
    void SetUp() override {
        CGamePartyTest::SetUp();
        platform::SetKeyState(&keys);
        queue.SetForwarder(&forwarder);
        game.SkipIntro();
        SetScriptDebug(false);
    }
    void TearDown() override {
        queue.SetForwarder(nullptr);
        platform::SetKeyState(nullptr);
        SetScriptDebug(false);
        CGamePartyTest::TearDown();
    }
    // Presses the keys together, runs one frame of the mode, lets them go.
    void Chord(std::initializer_list<int> scanCodes, int32_t mode = GAME_MODE_PLAY) {
        // All keys are down before the single Update, so the game sees them as one chord. Letting
        // them go afterwards makes the next call a new press, which matters because a held key
        // does not count again.
        for (int scan : scanCodes) keys.HandleKey(scan, true);
        GetGameState()->gameMode = mode;
        game.Update();
        keys.ReleaseAll();
    }

    platform::KeyState keys;
    RecordingForwarder forwarder;
};

TEST_F(CGameKeysTest, WithoutTheDebugFlagsNoDebugKeyDoesAnything) {
    using namespace platform;
    // The first four chords need Shift and Control together, the fifth Shift alone, the last
    // Control alone. They run as play frames, a mode in which they do work once the flags are set,
    // as the tests below show.
    const std::initializer_list<int> chords[] = {{SCAN_LSHIFT, SCAN_LCONTROL, SCAN_0}, {SCAN_LSHIFT, SCAN_LCONTROL, SCAN_9},
                                                 {SCAN_LSHIFT, SCAN_LCONTROL, SCAN_1}, {SCAN_LSHIFT, SCAN_LCONTROL, SCAN_2},
                                                 {SCAN_LSHIFT, SCAN_0},                {SCAN_LCONTROL, SCAN_C}};
    for (const auto& chord : chords) Chord(chord);
    EXPECT_FALSE(IsScriptDebugOn());
    EXPECT_TRUE(interface->shown.empty());
    EXPECT_EQ(game.GetDebugConsole(), nullptr);
    EXPECT_EQ(game.GetLevelSelect(), nullptr);
    EXPECT_TRUE(forwarder.forwarded.empty());
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST_F(CGameKeysTest, CheatKeysSwitchScriptDebugAndSendTheFightCommand) {
    using namespace platform;
    GetGameState()->cheatKeys = 1;
    const int32_t selected = AddActor("target", THING_TYPE_MONSTER, 0.0f, 0.0f);
    game.GetWorld()->GetActorList().SelectById(selected);
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_0});
    EXPECT_TRUE(IsScriptDebugOn());
    // The right-hand keys serve as well as the left-hand ones. Digit 0 switches on and 9 switches
    // off, so neither is a toggle.
    Chord({SCAN_RSHIFT, SCAN_RCONTROL, SCAN_9});
    EXPECT_FALSE(IsScriptDebugOn());
    EXPECT_EQ(interface->shown, (std::vector<std::string>{"VRX debug info: ON", "VRX debug info: OFF"}));
    EXPECT_TRUE(forwarder.forwarded.empty());  // Shift+Control+0 is not Shift+0

    Chord({SCAN_LSHIFT, SCAN_0});
    ASSERT_EQ(forwarder.forwarded.size(), 1u);
    // This refers to an element of a vector that later frames append to, and appending may move
    // it. All reads through it therefore come before the next Update.
    const sGameMessage& fight = forwarder.forwarded[0];
    EXPECT_EQ(fight.code, GAMEMESSAGE_FIGHT_COMMAND);
    EXPECT_EQ(fight.senderType, 6);
    EXPECT_EQ(fight.recipientType, 2);
    EXPECT_EQ(fight.recipientId, selected);
    EXPECT_EQ(fight.p1, 17);
    EXPECT_EQ(fight.p2, 0);
    EXPECT_EQ(fight.p3, 20);
    EXPECT_EQ(fight.p4, -1);
    // The key counts once per press.
    GetGameState()->gameMode = GAME_MODE_PLAY;
    keys.HandleKey(SCAN_LSHIFT, true);
    keys.HandleKey(SCAN_0, true);
    game.Update();
    // The keys are still down from the frame before, so this second frame sends nothing: the total
    // goes from 1 to 2 and not to 3.
    game.Update();
    EXPECT_EQ(forwarder.forwarded.size(), 2u);
}

TEST_F(CGameKeysTest, DeveloperScreensOpenOutsideTheFrontEndAndTheChooserOutsideCombat) {
    using namespace platform;
    GetGameState()->developerScreens = 1;
    // The chord is refused by the mode, not by the flag: the same keys with the same flag open the
    // console in the next call.
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_1}, GAME_MODE_FRONT_END);
    EXPECT_EQ(game.GetDebugConsole(), nullptr);
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_1});
    ASSERT_NE(game.GetDebugConsole(), nullptr);
    EXPECT_TRUE(game.GetDebugConsole()->IsActive());
    CDebugVRXInterface* console = game.GetDebugConsole();
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_1});
    EXPECT_EQ(game.GetDebugConsole(), console);  // one console at a time

    // The level chooser is refused while a fight is on. The refused chord is not remembered, and
    // the keys must be pressed again once the combat state is cleared.
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_2});
    EXPECT_EQ(game.GetLevelSelect(), nullptr);
    GetGameState()->combatState = COMBAT_STATE_NONE;
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_2});
    ASSERT_NE(game.GetLevelSelect(), nullptr);
    EXPECT_TRUE(game.GetLevelSelect()->IsActive());
    EXPECT_FALSE(IsScriptDebugOn());
}

TEST_F(CGameKeysTest, CodeCloseShutsTheOpenDeveloperScreens) {
    using namespace platform;
    GetGameState()->developerScreens = 1;
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_1});
    Chord({SCAN_LSHIFT, SCAN_LCONTROL, SCAN_2});
    ASSERT_NE(game.GetDebugConsole(), nullptr);
    ASSERT_NE(game.GetLevelSelect(), nullptr);
    queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0,
                      0, 0);
    // The message is handled without running a frame, and both windows are gone when the call
    // returns. The queue is empty afterwards, so the message was taken and not just looked at.
    game.HandleMessage();
    EXPECT_EQ(game.GetDebugConsole(), nullptr);
    EXPECT_EQ(game.GetLevelSelect(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0);
}

// A clock that moves on by a step at every reading, so that timed loops end.
class SteppingClock final : public platform::Clock {
public:
    // Each reading is 25 ms later than the last, so a one-second fade that reads the clock once a
    // step ends after about forty steps. With the fixture's clock, which stands still unless
    // advanced, such a loop would not end.
    uint32_t Milliseconds() override { return now += 25; }
    void Sleep(uint32_t milliseconds) override { now += milliseconds; }
    uint32_t now = 0;
};

// Reads the 16-bit pixel at column 400 of row 300 from the surface on show. Two bytes a pixel make
// the offset 800, and the copy avoids reading through a pointer that may not be aligned.
uint16_t FrontPixel(CD3DDisplay& display) {
    uint16_t value = 0;
    std::memcpy(&value, display.GetFrontSurface()->Row(300) + 2 * 400, 2);
    return value;
}

TEST_F(CGameTest, LoadingPictureComesAndGoesBetweenTwoFades) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(system.Init(&window, false));
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    platform::gfx::BltFx fx;
    fx.fillColor = 0xF800;
    ASSERT_EQ(system.display->GetBackBuffer()->Blt(nullptr, nullptr, nullptr, platform::gfx::BLT_COLOR_FILL, &fx),
              platform::gfx::RESULT_OK);
    // The marker colour has to reach the front surface before the fade starts. Otherwise the later
    // check that the pixel has changed would hold even if no picture had been drawn.
    ASSERT_EQ(system.display->PresentFrame(), 0u);
    ASSERT_EQ(FrontPixel(*system.display), 0xF800);

    SteppingClock stepping;
    // The stepping clock comes in only after Init and the skip, so its reading counts the fades
    // alone. It is a local that dies before the game does, hence the fixture's clock is put back
    // ahead of Exit.
    platform::SetClock(&stepping);
    const uint32_t framesBefore = system.display->GetDrawSystem()->FramesPresented();
    game.ShowScreen(".\\Data\\Interface\\ruins.bmp", false);
    // Down to black for a second, the picture, up again for a second.
    EXPECT_GE(stepping.now, 2000u);
    // Two seconds at 25 ms a reading leave room for about eighty steps. The bound of twenty is
    // loose on purpose: it asks for a gradual fade without fixing how often the loop reads the
    // clock.
    EXPECT_GT(system.display->GetDrawSystem()->FramesPresented(), framesBefore + 20);
    EXPECT_NE(FrontPixel(*system.display), 0xF800);
    EXPECT_NE(game.GetLoadingScreen(), nullptr);
    // Game time stands still while the picture is up, so the length of a load costs the player
    // none.
    EXPECT_TRUE(game.GetGameClock().IsStopped());

    const uint32_t endStart = stepping.now;
    game.EndLoading(true);
    EXPECT_GE(stepping.now - endStart, 2000u);
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    platform::SetClock(&*clock);
    game.Exit();
    system.Shutdown();
}

TEST_F(CGameTest, ASetLoadingFadeIsTheLengthOfEachFadeAroundThePicture) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(system.Init(&window, false));
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    // The length is in milliseconds and holds for one fade. It is used by the pair in ShowScreen
    // as well as by the pair in EndLoading, so both take at least 200 ms.
    game.SetLoadingFade(100);

    SteppingClock stepping;
    platform::SetClock(&stepping);
    const uint32_t framesBefore = system.display->GetDrawSystem()->FramesPresented();
    game.ShowScreen(".\\Data\\Interface\\ruins.bmp", false);
    // Two fades of a tenth of a second, each a few steps of the clock and a
    // frame at each step, where the game's own second takes forty.
    EXPECT_GE(stepping.now, 200u);
    // The upper bound leaves another 200 ms, eight readings of the clock, for steps that overshoot
    // and for readings outside the loops. One fade of the usual length would already break it.
    EXPECT_LT(stepping.now, 400u);
    const uint32_t framesShown = system.display->GetDrawSystem()->FramesPresented() - framesBefore;
    EXPECT_GE(framesShown, 2u);
    EXPECT_LE(framesShown, 10u);
    EXPECT_NE(game.GetLoadingScreen(), nullptr);

    const uint32_t endStart = stepping.now;
    game.EndLoading(true);
    EXPECT_GE(stepping.now - endStart, 200u);
    EXPECT_LT(stepping.now - endStart, 400u);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    platform::SetClock(&*clock);
    game.Exit();
    system.Shutdown();
}

TEST_F(CGamePartyTest, CombatantsLeaveTheWorldWithTheItemsTheyCarry) {
    cActorList& registry = game.GetWorld()->GetActorList();
    const int32_t fighter = AddRulesActor(THING_TYPE_MONSTER, 0.0f);
    auto sword = std::make_unique<CEquipment>();
    // The raw pointer is kept because ownership goes to the registry with the move. It stays
    // usable to the end, since the item is later handed over and not destroyed.
    CEquipment* carried = sword.get();
    ASSERT_TRUE(registry.Add(std::move(sword)));
    CEquipment notInWorld;  // an item without an id stays with its carrier
    ASSERT_NE(RulesActor(fighter)->AppendInventoryEntry(carried), nullptr);
    ASSERT_NE(RulesActor(fighter)->AppendInventoryEntry(&notInWorld), nullptr);
    // The id is noted after the item was added to the registry and before the fighter leaves, so
    // that the search below asks for the id the item had while in the world.
    const uint32_t swordId = carried->id;

    // The call takes the fighter and the carried sword out of the registry together. Only the
    // fighter gets an entry in the list, so the count is 1 and not 2.
    game.AddCombatant(fighter);
    EXPECT_EQ(registry.FindById(static_cast<uint32_t>(fighter)), nullptr);
    EXPECT_EQ(registry.FindById(swordId), nullptr);
    ASSERT_EQ(game.GetOutOfWorldCount(), 1);
    const auto* held = dynamic_cast<CBrelActor*>(game.GetOutOfWorldActor(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(static_cast<int32_t>(held->id), fighter);
    // The carried item is reached again through the inventory.
    EXPECT_EQ(held->inventory->item, carried);
    EXPECT_EQ(carried->id, swordId);

    game.AddCombatant(fighter);  // no longer in the world
    // Ids that find nothing in the world, be it an actor already taken or -1, are ignored, so a
    // repeated call cannot list an actor twice.
    game.AddCombatant(-1);
    EXPECT_EQ(game.GetOutOfWorldCount(), 1);
}

TEST_F(CGamePartyTest, TheOutOfWorldListHoldsThirtyActors) {
    for (int actor = 0; actor < 31; ++actor) AddRulesActor(THING_TYPE_MONSTER, static_cast<float>(actor));
    std::vector<int32_t> ids;
    for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        // The registry also holds the game's cache things, which this filter leaves out. The ids
        // are kept in registry order, so the last one is the actor that finds the list full.
        if (thing->thingType == THING_TYPE_MONSTER) ids.push_back(static_cast<int32_t>(thing->id));
    }
    ASSERT_EQ(ids.size(), 31u);
    testsupport::LogCapture log;
    for (int32_t id : ids) game.AddCombatant(id);
    EXPECT_EQ(game.GetOutOfWorldCount(), 30);
    // The one left over stays in the world.
    EXPECT_NE(game.GetWorld()->GetActorList().FindById(static_cast<uint32_t>(ids.back())), nullptr);
    EXPECT_TRUE(log.Contains("CGame::AddCombatant : (ERROR) : no room to take actor"));
    // The game owns the actors it has taken out of the world, and the exit empties the list along
    // with them.
    game.Exit();
    EXPECT_EQ(game.GetOutOfWorldCount(), 0);
}

TEST_F(CGamePartyTest, ClientJudgesEnemiesByKindAndSideChangingEffects) {
    ASSERT_TRUE(system.StartClient());
    GetGameState()->networkGame = 1;
    // 51 changes sides (category 26); 26 is the game effect whose carrier
    // the rules look at.
    struct Case {
        const char* what;
        int32_t typeA;
        std::initializer_list<int16_t> effectsA;
        int32_t typeB;
        std::initializer_list<int16_t> effectsB;
        bool enemies;
    };
    // Kind gives the first answer: a monster or creature and a character are enemies, two monsters
    // are not. When one of the pair has changed sides, the answer is turned round, unless the
    // other carries effect 26, in which case it stands. So a turned monster and a plain character
    // are no enemies, but with 26 on the character they are again.
    const Case cases[] = {
        {"two monsters", THING_TYPE_MONSTER, {}, THING_TYPE_MONSTER, {}, false},
        {"monster and character", THING_TYPE_MONSTER, {}, THING_TYPE_PLAYER_CHARACTER, {}, true},
        {"creature and character", THING_TYPE_CREATURE, {}, THING_TYPE_PLAYER_CHARACTER, {}, true},
        {"a turned against its kind", THING_TYPE_MONSTER, {51}, THING_TYPE_MONSTER, {}, true},
        {"a turned, b carries 26", THING_TYPE_MONSTER, {51}, THING_TYPE_MONSTER, {26}, false},
        {"b turned, a carries nothing", THING_TYPE_MONSTER, {}, THING_TYPE_MONSTER, {53}, true},
        {"b turned, a carries 26", THING_TYPE_MONSTER, {26}, THING_TYPE_MONSTER, {53}, false},
        {"turned a meets a character", THING_TYPE_MONSTER, {51}, THING_TYPE_PLAYER_CHARACTER, {}, false},
        {"turned a meets a character carrying 26", THING_TYPE_MONSTER, {51}, THING_TYPE_PLAYER_CHARACTER, {26},
         true},
        {"character meets a turned monster", THING_TYPE_PLAYER_CHARACTER, {}, THING_TYPE_MONSTER, {51}, false},
        {"character carrying 26 meets a turned monster", THING_TYPE_PLAYER_CHARACTER, {26}, THING_TYPE_MONSTER, {51},
         true},
        {"a treasure pile is nobody's enemy", THING_TYPE_TREASURE, {}, THING_TYPE_PLAYER_CHARACTER, {}, false},
    };
    for (const Case& c : cases) {
        const int32_t a = AddRulesActor(c.typeA, 0.0f, c.effectsA);
        const int32_t b = AddRulesActor(c.typeB, 10.0f, c.effectsB);
        EXPECT_EQ(game.AreEnemies(a, b), c.enemies) << c.what;
    }
    const int32_t monster = AddRulesActor(THING_TYPE_MONSTER, 0.0f);
    // An id that names nobody gives no enemies, not an error.
    EXPECT_FALSE(game.AreEnemies(monster, 123456));
    system.StopNetwork();
}

TEST_F(CGamePartyTest, OutsideAClientTheFightsEnemyListsAnswer) {
    const int32_t monster = AddRulesActor(THING_TYPE_MONSTER, 0.0f);
    const int32_t hero = AddRulesActor(THING_TYPE_PLAYER_CHARACTER, 50.0f);
    EXPECT_FALSE(game.AreEnemies(monster, hero));  // no fight: no enemies
    CCombatSession& session = game.GetGameMaster()->combat;
    session.combatantCount = 2;
    session.ids[0] = monster;
    session.ids[1] = hero;
    // Row 0 belongs to the monster because ids[0] is the monster. The list runs one way: the
    // hero's row stays empty, so asking the other way round gives false even while the fight runs.
    session.enemies[0][0] = hero;
    EXPECT_FALSE(game.AreEnemies(monster, hero));  // lists, but no fight runs
    session.active = 1;
    EXPECT_TRUE(game.AreEnemies(monster, hero));
    EXPECT_FALSE(game.AreEnemies(hero, monster));
    // A network host asks its own fight as well.
    GetGameState()->networkGame = 1;
    EXPECT_TRUE(game.AreEnemies(monster, hero));
}

TEST_F(CGamePartyTest, AnEnemyIsInReachBelowOneHundredAndEightUnitsWhileUpAndAble) {
    CCombatSession& session = game.GetGameMaster()->combat;
    session.active = 1;
    const int32_t monster = AddRulesActor(THING_TYPE_MONSTER, 0.0f);
    struct Case {
        const char* what;
        float x;
        int32_t hitPoints;
        int32_t tempHitPoints;
        std::initializer_list<int16_t> effects;
        bool enemy;
        bool inReach;
    };
    // The monster stands at x = 0, so x is the distance itself and the limit of 108 is exclusive.
    // Ordinary and temporary hit points are added: -2 + 3 = 1 keeps the target up, while 0 + 0
    // means down. The last row repeats a good target that is missing from the enemy list.
    const Case cases[] = {
        {"close", 107.9f, 5, 0, {}, true, true},
        {"exactly 108 away", 108.0f, 5, 0, {}, true, false},
        {"down", 50.0f, 0, 0, {}, true, false},
        {"kept up by temporary hit points", 50.0f, -2, 3, {}, true, true},
        {"helpless", 50.0f, 5, 0, {40}, true, false},
        {"not an enemy", 50.0f, 5, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        const int32_t target = AddRulesActor(THING_TYPE_PLAYER_CHARACTER, c.x, c.effects);
        RulesActor(target)->hitPoints = c.hitPoints;
        RulesActor(target)->tempHitPoints = c.tempHitPoints;
        session.combatantCount = 1;
        session.ids[0] = monster;
        // The session outlives the rows, so the list is emptied each time. The last row depends on
        // that, as it adds no entry of its own.
        session.enemies[0].fill(-1);
        if (c.enemy) session.enemies[0][0] = target;
        EXPECT_EQ(game.IsEnemyInReach(monster, target), c.inReach) << c.what;
    }
}

TEST_F(CGamePartyTest, WithoutCharactersThePartyMustBePlacedFirst) {
    // Without the first ready-made character's figure file the ready-made
    // party cannot be made.
    ASSERT_TRUE(platform::RemoveFile(dir.File("Data/Anims/6mf/6mf.nat")));
    testsupport::LogCapture log;
    // The party is placed before any window is made and before the main menu goes. A failure
    // therefore leaves the player in the menu, with no half-built play screen.
    EXPECT_FALSE(game.CreateInterfaces(2, 0.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(log.Contains("CWorld::PlacePartyAtStart : (ERROR) : can't make party member 1 of figure type 40.\n"));
    EXPECT_EQ(game.GetTalkWindow(), nullptr);
    EXPECT_EQ(game.GetPartyPanel(), nullptr);
    EXPECT_NE(game.GetMainMenu(), nullptr);
}

TEST_F(CGamePartyTest, AnUnstartedLevelIsStartedByTheGameMaster) {
    AddActor("hero", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    // Guards the premise: the tests that set this mark by hand skip the start of the level, and
    // this one must not.
    ASSERT_EQ(game.GetGameMaster()->ready, 0);
    EXPECT_TRUE(game.CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 0));
    EXPECT_EQ(game.GetGameMaster()->ready, 1);
    EXPECT_NE(game.GetTalkWindow(), nullptr);
}

TEST_F(CGamePartyTest, CreateInterfacesOpensThePlayScreenOnTheParty) {
    CWorld& world = *game.GetWorld();
    world.SetLevelId(5);  // a level with reverb 0.2 over 500 ms
    // A creature with its own sounds, and a plain thing that has none.
    auto creature = std::make_unique<cAnimatingThing>();
    creature->thingType = THING_TYPE_CREATURE;
    cSoundPackage* sounds = system.soundSystem->CreatePackage();
    creature->soundPackage = sounds;
    ASSERT_TRUE(world.GetActorList().Add(std::move(creature)));
    const int32_t hero = AddActor("hero", THING_TYPE_PLAYER_CHARACTER, 120.0f, -40.0f);
    // Marking the game master ready keeps CreateInterfaces from starting the level itself. The
    // loading screen must be up beforehand too, since its progress is one of the results checked.
    game.GetGameMaster()->ready = 1;
    game.ShowScreen("loading.bmp", false);
    GetInputManager().SetInputMode(0);

    ASSERT_TRUE(game.CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 0));
    ASSERT_NE(game.GetLoadingScreen(), nullptr);
    EXPECT_FLOAT_EQ(game.GetLoadingScreen()->GetProgress(), 0.98f);
    ASSERT_EQ(sounds->GetFilters().size(), 1u);
    EXPECT_EQ(sounds->GetFilters()[0].filter, cSoundPackage::REVERB_FILTER);
    // The first value is the reverb's length in milliseconds, the second its strength, the reverse
    // of the order in which they are usually spoken of.
    EXPECT_FLOAT_EQ(sounds->GetFilters()[0].values[0], 500.0f);
    EXPECT_FLOAT_EQ(sounds->GetFilters()[0].values[1], 0.2f);
    ASSERT_NE(world.firstCharacter, nullptr);
    EXPECT_EQ(static_cast<int32_t>(world.firstCharacter->id), hero);
    EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
    ASSERT_TRUE(game.GetTalkWindow() && game.GetPartyPanel() && game.GetGameBar());
    EXPECT_TRUE(game.GetTalkWindow()->IsActive());
    EXPECT_TRUE(game.GetPartyPanel()->IsActive());
    EXPECT_TRUE(game.GetGameBar()->IsActive());
    EXPECT_EQ(GetGameState()->partyPanel, game.GetPartyPanel());
    EXPECT_EQ(GetGameState()->gameBar, game.GetGameBar());
    const CCameraman& camera = *world.GetCameraman();
    // The camera opens on the hero, who stands at (120, -40). Its present focus and its goal are
    // both set there, so it does not glide in from elsewhere.
    EXPECT_FLOAT_EQ(camera.focus.x, 120.0f);
    EXPECT_FLOAT_EQ(camera.goal.y, -40.0f);
    EXPECT_EQ(game.GetMainMenu(), nullptr);
    // The clock is still stopped with the windows open; it is the end of the loading that starts
    // play. The empty queue below also matters for the second half, where the one message found
    // must come from the dropped drag.
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    EXPECT_EQ(queue.GetCount(), 0);

    // A second level without reverb takes the filter off; a portrait drag
    // still under way is dropped first; the windows are kept.
    world.SetLevelId(4);
    CPlayerInterface* panel = game.GetPartyPanel();
    // Stands in for a player holding a portrait when the level changes. The panel is kept from one
    // level to the next, so a drag not ended would carry over.
    panel->dragging = 1;
    ASSERT_TRUE(game.CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 0));
    EXPECT_TRUE(sounds->GetFilters().empty());
    EXPECT_EQ(game.GetPartyPanel(), panel);
    EXPECT_EQ(panel->dragging, 0);
    // The drop tells the group's leader to take up the group's following.
    const std::vector<sGameMessage> queued = queue.GetQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].code, GAMEMESSAGE_ACTION);
    EXPECT_EQ(queued[0].p1, 8);
    EXPECT_EQ(queued[0].recipientType, ADDRESS_THING);
    EXPECT_EQ(queued[0].recipientId, world.GetGroup().GetLeaderId());
}

TEST_F(CGamePartyTest, ANetworkGameIsToldThatThePlayScreenIsOpen) {
    RecordingForwarder forwarder;
    queue.SetForwarder(&forwarder);
    AddActor("hero", THING_TYPE_PLAYER_CHARACTER, 0.0f, 0.0f);
    game.GetGameMaster()->ready = 1;
    // The network flag without a client session makes this game the host's side. The rest flag is
    // set beforehand so that its clearing can be seen.
    GetGameState()->networkGame = 1;
    GetGameState()->networkRest = 1;
    ASSERT_TRUE(game.CreateInterfaces(-1, 0.0f, 0.0f, 0.0f, 0));
    ASSERT_EQ(forwarder.forwarded.size(), 1u);
    EXPECT_EQ(forwarder.forwarded[0].code, GAMEMESSAGE_NETGAME_BEGIN);
    EXPECT_EQ(forwarder.forwarded[0].senderType, 6);
    EXPECT_EQ(forwarder.forwarded[0].recipientType, 22);
    // In a network game the ready mark is taken back and the level noted as entered, whereas the
    // single-player tests find the mark still at 1.
    EXPECT_EQ(game.GetGameMaster()->ready, 0);
    EXPECT_EQ(game.GetGameMaster()->levelEntered, 1);
    EXPECT_EQ(GetGameState()->networkRest, 0);
    // The forwarder is a local of this test, so the queue must let go of it before it is
    // destroyed.
    queue.SetForwarder(nullptr);
}

TEST_F(CGamePartyTest, TheSoundListenerStandsUnderTheScreenCentreOnceALevelIsLoaded) {
    cSoundSystem& sound = *system.soundSystem;
    // A position the game would not come to by itself, so that an untouched listener can be told
    // from one set to the origin.
    sound.SetListenerPosition(7.0f, 8.0f, 9.0f);
    // A vector of length 1, as 0.36 + 0.64 = 1. It reappears below as the first half of the
    // orientation; the second half is straight up.
    game.GetWorld()->GetCameraman()->groundForward = Vector3(0.6f, 0.8f, 0.0f);
    game.SkipIntro();
    GetGameState()->gameMode = GAME_MODE_PLAY;
    game.Update();
    EXPECT_FLOAT_EQ(sound.GetListenerPosition()[0], 7.0f);  // no level: left alone
    game.GetWorld()->SetLevelId(4);
    game.Update();
    // Without a camera the ground under the centre is the origin.
    EXPECT_EQ(sound.GetListenerPosition(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(sound.GetListenerOrientation(), (std::array<float, 6>{0.6f, 0.8f, 0.0f, 0.0f, 0.0f, 1.0f}));
}

// Notes each update it gets.
class RecordingThing final : public cRenderedThing {
public:
    RecordingThing(int32_t type, std::vector<std::pair<int32_t, float>>& log) : log_(log) { thingType = type; }
    void Update(float dt) override { log_.emplace_back(thingType, dt); }

private:
    // The log belongs to the test, while the things belong to the registry and outlive it. That
    // holds because Update alone writes to it and no frame runs after the test body.
    std::vector<std::pair<int32_t, float>>& log_;
};

TEST_F(CGamePartyTest, TheFrontEndUpdatesCharactersThenPilesAndItems) {
    std::vector<std::pair<int32_t, float>> updates;
    // The types are added in mixed order, so the order of the updates cannot come from the
    // registry: the monster is added second, the creature fifth. Four of the six kinds are updated
    // in the front end, the other two are passed over.
    for (int32_t type : {THING_TYPE_TREASURE, THING_TYPE_MONSTER, THING_TYPE_INTERACTIVE_ITEM, THING_TYPE_EQUIPMENT,
                         THING_TYPE_CREATURE, THING_TYPE_PLAYER_CHARACTER}) {
        ASSERT_TRUE(game.GetWorld()->GetActorList().Add(std::make_unique<RecordingThing>(type, updates)));
    }
    game.SkipIntro();
    GetGameState()->gameMode = GAME_MODE_FRONT_END;
    game.Update();  // the front-end clock starts
    // The step handed to the things is the clock's advance in milliseconds, 30 here. The log is
    // cleared first because the frame that starts the front-end clock may also have updated them.
    clock->Advance(30);
    updates.clear();
    game.Update();
    EXPECT_EQ(updates, (std::vector<std::pair<int32_t, float>>{{2, 30.0f}, {3, 30.0f}, {7, 30.0f}, {8, 30.0f}}));
    updates.clear();
    GetGameState()->lobbyOpen = 1;
    game.Update();
    EXPECT_TRUE(updates.empty());
}

TEST_F(CGameTest, ControlCWritesNumberedSnapshotsOnlyWithCheatKeys) {
    platform::HeadlessWindow window;
    ASSERT_TRUE(system.Init(&window, false));
    platform::KeyState keys;
    platform::SetKeyState(&keys);
    CGame game;
    ASSERT_TRUE(game.Init());
    game.SkipIntro();
    // Presses the pair, runs one frame in the given mode and lets go, so that each call counts as
    // a new press.
    auto press = [&](int32_t mode) {
        keys.HandleKey(platform::SCAN_LCONTROL, true);
        keys.HandleKey(platform::SCAN_C, true);
        GetGameState()->gameMode = mode;
        game.Update();
        keys.ReleaseAll();
    };
    press(GAME_MODE_FRONT_END);
    EXPECT_FALSE(std::filesystem::exists(dir.File("snapshot0.tga")));
    GetGameState()->cheatKeys = 1;
    press(GAME_MODE_FRONT_END);
    // The two presses come in different modes and make one picture each, numbered from 0, so the
    // highest is snapshot1 and no third file exists.
    press(GAME_MODE_PLAY);
    EXPECT_TRUE(std::filesystem::exists(dir.File("snapshot0.tga")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("snapshot1.tga")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("snapshot2.tga")));
    EXPECT_EQ(game.GetLastSnapshotName(), "snapshot1.tga");
    platform::SetKeyState(nullptr);
    game.Exit();
    system.Shutdown();
}

TEST_F(CGameTest, ThePauseNoticeShowsOnceAndAPausedClientKeepsIt) {
    // The notice is a widget and needs a manager to own it, so one is made before the game. It is
    // released at the end, after Exit, so that the game can still reach its widgets while it shuts
    // down.
    system.interfaceManager = std::make_unique<cInterfaceManager>();
    CGame game;
    ASSERT_TRUE(game.Init());
    game.ShowPauseNotice();
    const int32_t notice = game.GetPauseNoticeWidget();
    ASSERT_NE(notice, -1);
    auto* label = dynamic_cast<cInterfaceString*>(system.interfaceManager->GetObject(notice));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsVisible());
    char paused[128] = {};
    GetString(891, paused, static_cast<int>(sizeof paused));
    EXPECT_STREQ(label->GetText(), paused);
    // A second call shows no second notice.
    game.ShowPauseNotice();
    EXPECT_EQ(game.GetPauseNoticeWidget(), notice);
    // The number of the notice staying the same does not rule out a stray second widget, so the
    // following number is checked to be free as well.
    EXPECT_EQ(system.interfaceManager->GetObject(notice + 1), nullptr);
    // Resuming takes it away.
    game.Pause();
    game.Resume();
    EXPECT_EQ(game.GetPauseNoticeWidget(), -1);
    EXPECT_EQ(system.interfaceManager->GetObject(notice), nullptr);

    // A network client that the host paused keeps its notice (the host's
    // text) and its clock stopped.
    ASSERT_TRUE(system.StartClient());
    GetGameState()->networkGame = 1;
    GetGameState()->waitingForServer = 1;
    game.Pause();
    game.ShowPauseNotice();
    const int32_t clientNotice = game.GetPauseNoticeWidget();
    ASSERT_NE(clientNotice, -1);
    GetString(890, paused, static_cast<int>(sizeof paused));
    EXPECT_STREQ(dynamic_cast<cInterfaceString*>(system.interfaceManager->GetObject(clientNotice))->GetText(), paused);
    // The refused resume must leave clock and notice alike: taking the notice away while the clock
    // stays stopped would leave the player before a frozen screen without a reason.
    game.Resume();
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    EXPECT_EQ(game.GetPauseNoticeWidget(), clientNotice);
    EXPECT_NE(system.interfaceManager->GetObject(clientNotice), nullptr);
    system.StopNetwork();
    game.Exit();
    system.interfaceManager.reset();
}

TEST_F(CGameTest, SnapshotsOfEarlierRunsAreKept) {
    // Pictures 0, 1 and 3 from before: a new run writes 2, then 4.
    for (const char* name : {"snapshot0.tga", "snapshot1.tga", "snapshot3.tga"}) {
        ASSERT_TRUE(forge::WriteTextFile(dir.File(name), "earlier"));
    }
    platform::HeadlessWindow window;
    ASSERT_TRUE(system.Init(&window, false));
    CGame game;
    ASSERT_TRUE(game.Init());
    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    EXPECT_EQ(game.GetLastSnapshotName(), "snapshot2.tga");
    // The search for a free number is made again for each picture. It passes over 3, which an
    // earlier run left behind, and settles on 4.
    ASSERT_TRUE(game.TakeSnapshot());
    EXPECT_EQ(game.GetLastSnapshotName(), "snapshot4.tga");
    std::string earlier;
    for (const char* name : {"snapshot0.tga", "snapshot1.tga", "snapshot3.tga"}) {
        ASSERT_TRUE(platform::ReadWholeFile(dir.File(name), earlier));
        EXPECT_EQ(earlier, "earlier") << name;
    }
    // A TGA header takes 18 bytes, so a larger file holds picture data as well.
    EXPECT_GT(std::filesystem::file_size(dir.File("snapshot4.tga")), 18u);
    game.Exit();
    system.Shutdown();
}

}  // namespace
