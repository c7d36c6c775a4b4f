/*
 * Prepares the front end for roster tests and plays the part of a user who creates a character
 * page by page. SetUp writes the strings, art and figure files and links world_ into the game
 * state; OpenRoster must then run before the helpers that press buttons, since they reach the
 * creation pages through roster_. CreateCharacter builds on ReviewNewCharacter, which builds on
 * ReachNamePage, so each stops at a later point of the same walk. ReadyMadeHost supplies
 * ready-made characters when it is asked to place them in a world.
 */
#include "tests/screens/RosterFixture.h"

#include <cstdio>
#include <new>

#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/math/Vector3.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CChoiceSheet.h"
#include "screens/frontend/CEquipSpellsSheet.h"
#include "screens/frontend/CMiniSheet.h"
#include "screens/frontend/CNameSheet.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CStatsSheet.h"
#include "tests/support/FigureTestFiles.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoCharacterTexts.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/demo/DemoNetScreens.h"
#include "tools/forge/demo/DemoRoster.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace screentest {

namespace {

constexpr int32_t FIRST_CHARACTER_FIGURE = 40;
constexpr int32_t LAST_CHARACTER_FIGURE = 65;

}  // namespace

// Both bounds are included, so 26 types get the same standing figure.
void WriteCharacterFigures() {
    const forge::NatFigureDesc figure = figuretest::StandingFigure(14.0f, 70.0f, "red.tga");
    for (int32_t type = FIRST_CHARACTER_FIGURE; type <= LAST_CHARACTER_FIGURE; ++type) {
        figuretest::WriteFigureOfType(static_cast<uint32_t>(type), figure, figuretest::CREATURE_CLIP_STATES,
                                      figuretest::StillClip());
    }
}

// Stops at the first character that cannot be spawned or registered and returns false; those added
// before it stay in the world. With a count of 0 it succeeds and adds nothing.
bool ReadyMadeHost::PlaceReadyMadeCharacters(CWorld& world) {
    for (int32_t n = 0; n < count; ++n) {
        auto character = std::make_unique<CPlayerCharacter>();
        character->classCount = 1;
        character->classOrder[0] = 0;
        character->classLevel[0] = 1;
        char name[32];
        std::snprintf(name, sizeof name, "Ready %d", n + 1);
        character->isTemplate = 1;
        character->lobbyFlag = 1;
        if (!character->Spawn(name, THING_TYPE_PLAYER_CHARACTER, READY_MADE_FIGURE, &world, Vector3())) return false;
        if (!world.GetActorList().Add(std::move(character))) return false;
    }
    return true;
}

void RosterFixture::SetUp() {
    FrontEndTest::SetUp();
    std::vector<std::u16string> strings(1500);
    forge::AddFrontEndStrings(strings);
    forge::AddCharacterTexts(strings);
    forge::AddRosterStrings(strings);
    forge::AddNetScreenStrings(strings);
    ASSERT_TRUE(forge::WriteStringTable("sfDat.dat", strings));
    // The table in memory is dropped before loading, so the texts come from the file just written.
    FreeStringTable();
    ASSERT_TRUE(LoadStringTable());
    ASSERT_TRUE(forge::WriteDemoRosterArt("."));
    state_.state.world = &world_;
    WriteCharacterFigures();
    SetFrontEndHost(&readyMade_);
}

// The roster goes first, while the world and its characters still exist. The state's pointer to
// world_ is cleared before the base fixture is torn down.
void RosterFixture::TearDown() {
    roster_.reset();
    world_.GetActorList().Clear();
    state_.state.world = nullptr;
    FrontEndTest::TearDown();
}

// The character is spawned but never added to the registry, so it is destroyed on return and only
// the file remains for the roster to find.
void RosterFixture::WriteRosterFile(const std::string& fileName, const std::string& name, uint8_t race) {
    auto character = std::make_unique<CPlayerCharacter>();
    character->race = race;
    character->classCount = 1;
    character->classOrder[0] = 0;
    character->classLevel[0] = 1;
    character->abilityScore = {15, 14, 13, 12, 10, 8};
    ASSERT_TRUE(character->Spawn(name.c_str(), THING_TYPE_PLAYER_CHARACTER, READY_MADE_FIGURE, &world_, Vector3()));
    platform::MakeDirectory("roster");
    cFileHandle file;
    ASSERT_EQ(file.Open(("./roster/" + fileName).c_str(), "wb"), 0);
    ASSERT_TRUE(character->SaveFile(&file));
}

CRoster& RosterFixture::OpenRoster() {
    // On a second call the new roster is constructed before the assignment destroys the old one.
    roster_ = std::make_unique<CRoster>();
    roster_->Activate();
    Frames();
    return *roster_;
}

void RosterFixture::Frames(int count) {
    for (int n = 0; n < count; ++n) {
        // Without an open roster the frames do nothing.
        if (roster_) roster_->Update();
    }
}

void RosterFixture::Press(int32_t widget) {
    ClickWidget(widget);
    Frames();
}

void RosterFixture::PressNext() {
    CCharacterCreationInterface* creation = roster_->GetCreation();
    ASSERT_NE(creation, nullptr);
    CBasicSheet* page = creation->GetPage(creation->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    Press(page->GetNextButton());
    // Press has already run one update; this second one lets the page change finish before callers
    // look at the current page.
    Frames();
}

void RosterFixture::CreateCharacter(int32_t race, int32_t characterClass, int32_t alignment,
                                    const std::string& name) {
    Press(roster_->GetGroupButton(CRoster::NEW));
    ReviewNewCharacter(race, characterClass, alignment, name);
    // A failed ASSERT returns only from the helper it stands in. Without this check the next line
    // could call through a null creation.
    if (HasFatalFailure()) return;
    Press(roster_->GetCreation()->GetReviewNext());
    Frames();
}

void RosterFixture::ReviewNewCharacter(int32_t race, int32_t characterClass, int32_t alignment,
                                       const std::string& name) {
    ReachNamePage(race, characterClass, alignment);
    if (HasFatalFailure()) return;
    TypeName(name);
    PressNext();
    CCharacterCreationInterface* creation = roster_->GetCreation();
    ASSERT_EQ(creation->GetCurrentPage(), CCharacterCreationInterface::REVIEW);
    ASSERT_NE(creation->GetNewCharacter(), nullptr);
}

void RosterFixture::TypeName(const std::string& name) {
    // The cast keeps characters above 127 from turning negative where char is signed. All of them
    // are sent before the single update.
    for (char c : name) input_.OnChar(static_cast<unsigned char>(c));
    Frames();
}

void RosterFixture::ReachNamePage(int32_t race, int32_t characterClass, int32_t alignment) {
    CCharacterCreationInterface* creation = roster_->GetCreation();
    ASSERT_NE(creation, nullptr);
    auto* races = dynamic_cast<CChoiceSheet*>(creation->GetPage(0));
    Press(races->GetChoiceButton(race));
    PressNext();
    auto* classes = dynamic_cast<CChoiceSheet*>(creation->GetPage(1));
    Press(classes->GetChoiceButton(characterClass));
    PressNext();
    auto* alignments = dynamic_cast<CChoiceSheet*>(creation->GetPage(2));
    Press(alignments->GetChoiceButton(alignment));
    PressNext();
    auto* stats = dynamic_cast<CStatsSheet*>(creation->GetPage(3));
    ASSERT_TRUE(stats->IsActive());
    // Spends the points greedily from the first row down. A row is raised until it reaches
    // MAX_SCORE or its next step costs more than is left: with 2 points left and a next step of 3,
    // the loop moves on to the following row. Each press changes the points left, so they are read
    // again every time.
    for (size_t row = 0; row < 6 && stats->GetPointsLeft() > 0; ++row) {
        while (stats->GetPointsLeft() > 0 && stats->GetRows()[row].score < CStatsSheet::MAX_SCORE &&
               CStatsSheet::CostOf(stats->GetRows()[row].score + 1) <= stats->GetPointsLeft()) {
            Press(stats->GetRows()[row].plusButton);
        }
    }
    // The six rows are tried once, so a leftover point would show up here rather than on a later
    // page.
    ASSERT_EQ(stats->GetPointsLeft(), 0);
    PressNext();
    // Only class 3 is expected to stop at page 4; for other classes Next on the scores leads
    // straight to page 5.
    if (characterClass == 3) {
        auto* spells = dynamic_cast<CEquipSpellsSheet*>(creation->GetPage(4));
        ASSERT_TRUE(spells->IsActive());
        Press(spells->GetLines()[0].button);
        Press(spells->GetLines()[1].button);
        PressNext();
    }
    auto* figures = dynamic_cast<CMiniSheet*>(creation->GetPage(5));
    ASSERT_TRUE(figures->IsActive());
    Press(figures->GetCell(0).hotSpot);
    PressNext();
    auto* naming = dynamic_cast<CNameSheet*>(creation->GetPage(6));
    ASSERT_TRUE(naming->IsActive());
}

}  // namespace screentest
