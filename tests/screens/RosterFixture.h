#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "screens/frontend/cFrontEndHost.h"
#include "tests/screens/FrontEndTest.h"
#include "world/CWorld.h"

class CRoster;
class CCharacterCreationInterface;

namespace screentest {

// Makes six ready-made characters "Ready 1" to "Ready 6" as the game's
// party placement would, on the figure of type 40.
inline constexpr int32_t READY_MADE_FIGURE = 40;
class ReadyMadeHost final : public cFrontEndHost {
public:
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    void RestartFrameClock() override {}
    void RequestQuit() override {}
    int32_t GetMovieStatus(int32_t) const override { return 0; }
    bool SaveGame(const char*) override { return false; }
    bool PlaceReadyMadeCharacters(CWorld& world) override;
    bool LoadSavedGame(uint32_t number) override { return loadSaved ? loadSaved(number) : false; }
    int32_t count = 6;
    // What loading a save does (none: the load fails).
    std::function<bool(uint32_t)> loadSaved;
    int pauses = 0;
    int resumes = 0;
};

// Writes the figure files of every character model (types 40 to 65).
void WriteCharacterFigures();

// The front end with a main world in the game state, the figure files of
// every character model, and a roster.
class RosterFixture : public FrontEndTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A roster file of a class-0 character of the race with that name,
    // written as the game writes it.
    void WriteRosterFile(const std::string& fileName, const std::string& name, uint8_t race = 0);
    // The roster, activated.
    CRoster& OpenRoster();
    // A click on the widget and the roster's frame that handles it.
    void Press(int32_t widget);
    // Runs the roster's frames.
    void Frames(int count = 1);
    // Creation from New to the saved file: race, class, the alignment, the
    // scores spent on Strength (class 3 also picks the first two spells),
    // the first figure and the name typed. Leaves the roster showing it.
    void CreateCharacter(int32_t race, int32_t characterClass, int32_t alignment, const std::string& name);
    // The same from creation's first page to the review of the new
    // character, which stays open.
    void ReviewNewCharacter(int32_t race, int32_t characterClass, int32_t alignment, const std::string& name);
    // From creation's first page to its name page, as the two above.
    void ReachNamePage(int32_t race, int32_t characterClass, int32_t alignment);
    // The name typed into the name page and a frame of the roster.
    void TypeName(const std::string& name);
    // The page's widget of the choice, the Next of the current page.
    void PressNext();

    CWorld world_;
    ReadyMadeHost readyMade_;
    std::unique_ptr<CRoster> roster_;
};

}  // namespace screentest
