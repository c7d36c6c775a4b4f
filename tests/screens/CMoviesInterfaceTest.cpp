/*
 * Checks the screen that lists unlocked movies and plays the chosen one, and the blocking loop
 * that does the playing. Movies are forged on disk, unlocked through host_.status, selected in the
 * list and started by the play button. One Update takes up the movie and suspends the menu, and
 * the next one plays it to its end and resumes the menu. The loop waits for time to pass, so the
 * tests that run it need a clock that advances by itself. The last two tests call the loop
 * directly with a cMovie of their own.
 */
#include "screens/frontend/CMoviesInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "platform/fs/File.h"
#include "platform/time/Clock.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/Window.h"
#include "screens/frontend/ScreenWidgets.h"
#include "tests/screens/FrontEndTest.h"
#include "tests/support/SteppingClock.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/movie/AviWriter.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cMovie.h"

namespace {

using screentest::FrontEndTest;

class CMoviesInterfaceTest : public FrontEndTest {
protected:
    // The file holds AVI data whatever its name says, here under .bik names. The paint callback
    // ignores its arguments, so each pixel of each frame has the same colour. A failed ASSERT
    // leaves only this helper, not the calling test.
    void WriteMovie(const char* name, uint32_t frames) {
        forge::ForgedMovie movie;
        movie.width = 16;
        movie.height = 8;
        movie.frameCount = frames;
        movie.paint = [](uint32_t, uint32_t, uint32_t) { return 0x00FF00u; };
        ASSERT_TRUE(forge::WriteFile(std::string("Data/Bink/") + name, forge::BuildAvi(movie)));
    }
    std::vector<int32_t> Listed(const CMoviesInterface& movies) {
        std::vector<int32_t> indices;
        for (int32_t entry = 0; entry < movies.GetEntryCount(); ++entry) indices.push_back(movies.GetEntryIndex(entry));
        return indices;
    }
    // Plays the movie the screen holds with a clock that moves on at every
    // reading, as the blocking loop needs; then the test's clock again.
    void PlayHeldMovie(CMoviesInterface& movies) {
        {
            // The inner block destroys the stepping clock before the test's own clock is set, so
            // nothing its destructor does can replace that clock afterwards.
            testsupport::SteppingClock stepping(5, GetSystemTime());
            movies.Update();
        }
        platform::SetClock(&*clock_);
    }
    // Gives null when the id names no scrolling box, so the list test asserts on it before using
    // the pointer.
    cInterfaceScrollingBox* List(const CMoviesInterface& movies) {
        return dynamic_cast<cInterfaceScrollingBox*>(Manager().GetObject(movies.GetListId()));
    }
    // An id without a button behind it counts as disabled, so a false result also proves that the
    // button exists.
    bool Disabled(int32_t id) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(id));
        return button == nullptr || button->IsDisabled();
    }
};

TEST_F(CMoviesInterfaceTest, TheListShowsTheUnlockedMoviesInTableOrder) {
    struct Case {
        std::vector<int32_t> unlocked;
        std::vector<int32_t> listed;
    };
    const Case cases[] = {
        {{12, 13, 14}, {12, 13, 14}},
        {{14, 0, 12, 5, 13, 11}, {0, 5, 11, 12, 13, 14}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The status array outlives each case, so the movies unlocked by the previous case have to
        // be locked again first.
        host_.status.fill(0);
        // Unlocking leaves no trace of its order: 14, 0, 12, 5, 13, 11 sets the same flags as the
        // sorted list, and the screen has to show 0, 5, 11, 12, 13, 14.
        for (int32_t index : c.unlocked) host_.status[static_cast<size_t>(index)] = 1;
        CMoviesInterface movies;
        movies.Activate();
        EXPECT_EQ(Listed(movies), c.listed);
        ASSERT_NE(List(movies), nullptr);
        EXPECT_EQ(List(movies)->GetLineCount(), static_cast<int32_t>(c.listed.size()));
        // The empty case has no entry 0 whose title could be compared.
        if (!c.listed.empty()) {
            const int32_t text = CMoviesInterface::MOVIE_TABLE[static_cast<size_t>(c.listed[0])].titleText;
            EXPECT_EQ(movies.GetEntryTitle(0), ScreenText(text));
        }
        // Without a selection the play button is disabled and play does
        // nothing.
        movies.Update();
        EXPECT_TRUE(Disabled(movies.GetPlayButtonId()));
        // ACCEPT goes straight to the screen's address and so gets round the disabled button. The
        // screen itself has to refuse to play without a selection.
        queue_.PostMessage(ADDRESS_GAME_OPTIONS, 0, ADDRESS_GAME_OPTIONS, 0, GAMEMESSAGE_ACCEPT, 0, 0, 0, 0, 0, 0, 0,
                           false, 0, 0, 0, 0, -1);
        movies.Update();
        EXPECT_EQ(movies.GetCurrentMovie(), nullptr);
        EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, -1).empty());
    }
}

TEST_F(CMoviesInterfaceTest, AChosenMoviePlaysToItsEndInOneUpdateWithTheMenuMusicAside) {
    WriteMovie("qzk_intro.bik", 5);
    host_.status[12] = 1;
    CMoviesInterface movies;
    movies.Activate();
    // Only index 12 is unlocked, so it sits in row 0; the selection counts rows, not table
    // indices.
    List(movies)->SetSelection(0);
    movies.Update();
    EXPECT_FALSE(Disabled(movies.GetPlayButtonId()));
    ClickWidget(movies.GetPlayButtonId());
    // This update only takes up the movie. Playback waits for the next one, which lets the test
    // see the hidden list and the disabled cancel button in between.
    movies.Update();
    ASSERT_NE(movies.GetCurrentMovie(), nullptr);
    EXPECT_TRUE(Disabled(movies.GetCancelButtonId()));
    EXPECT_FALSE(List(movies)->IsVisible());
    std::vector<sGameMessage> menu = Take(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].code, GAMEMESSAGE_MENU_SUSPEND);

    PlayHeldMovie(movies);
    EXPECT_EQ(movies.GetCurrentMovie(), nullptr);
    menu = Take(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].code, GAMEMESSAGE_MENU_RESUME);
    EXPECT_FALSE(Disabled(movies.GetCancelButtonId()));
    EXPECT_FALSE(Disabled(movies.GetPlayButtonId()));
    EXPECT_TRUE(List(movies)->IsVisible());
}

TEST_F(CMoviesInterfaceTest, AMissingMovieEndsAtOnce) {
    host_.status[13] = 1;
    CMoviesInterface movies;
    movies.Activate();
    List(movies)->SetSelection(0);
    movies.Update();
    ClickWidget(movies.GetPlayButtonId());
    movies.Update();
    PlayHeldMovie(movies);
    EXPECT_EQ(movies.GetCurrentMovie(), nullptr);
    const std::vector<sGameMessage> menu = Take(ADDRESS_MAIN_MENU, -1);
    // Nothing was taken from the queue since the click, so the message from the start is still at
    // 0 and the resume follows at 1. Even a movie without a file must send both, or the menu would
    // stay suspended.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[1].code, GAMEMESSAGE_MENU_RESUME);
}

// The blocking loop reads the window: Escape skips the movie, and the
// window's close ends it and stays queued for the main loop.
TEST_F(CMoviesInterfaceTest, TheBlockingLoopHonoursEscapeAndTheWindowsClose) {
    WriteMovie("long.bik", 400);
    testsupport::SteppingClock stepping(5, GetSystemTime());
    platform::HeadlessWindow window;
    ASSERT_TRUE(window.Open({"test", false}));
    platform::SetMainWindow(&window);
    {
        cMovie movie;
        movie.Open("long.bik", true, nullptr, true, false, false);
        movie.Play();
        // The key goes down before the loop starts, so the loop has to stop almost at once: before
        // frame 10 of 400.
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_ESCAPE, true));
        PlayMovieToTheEnd(movie);
        EXPECT_FALSE(movie.IsPlaying());
        EXPECT_LT(movie.GetCurrentFrame(), 10u);
        // The release has to be pumped through, or Escape could still count as held when the
        // second movie starts and end it in place of the close message.
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_ESCAPE, false));
        window.PumpEvents();
    }
    {
        cMovie movie;
        movie.Open("long.bik", true, nullptr, false, false, false);
        movie.Play();
        window.PostMessage(platform::WindowMessage{platform::WindowMessageType::CLOSE, 0});
        PlayMovieToTheEnd(movie);
        EXPECT_FALSE(movie.IsPlaying());
        platform::WindowMessage kept;
        ASSERT_TRUE(window.RemoveMessage(kept));
        EXPECT_EQ(kept.type, platform::WindowMessageType::CLOSE);
    }
    // The window is a local, so the global pointer must not outlive it.
    platform::SetMainWindow(nullptr);
}

// A stream that stops giving pictures ends the loop instead of holding the
// game for good.
TEST_F(CMoviesInterfaceTest, TheBlockingLoopEndsAMovieWhosePicturesStop) {
    WriteMovie("cut.bik", 50);
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile("Data/Bink/cut.bik", bytes));
    testsupport::SteppingClock stepping(5, GetSystemTime());
    cMovie movie;
    movie.Open("cut.bik", true, nullptr, false, false, false);
    ASSERT_TRUE(movie.IsOpen());
    // The file loses its second half after it was opened.
    ASSERT_TRUE(platform::WriteWholeFile("Data/Bink/cut.bik", bytes.substr(0, bytes.size() / 2)));
    movie.Play();
    // The call has to return at all: a loop that waited for the missing pictures would hang here
    // and never reach the check below.
    PlayMovieToTheEnd(movie);
    EXPECT_FALSE(movie.IsPlaying());
}

}  // namespace
