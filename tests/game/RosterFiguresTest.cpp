// The roster and the creation's figure page as the game draws them through
// its own frames on the demo folder: every character stands as a figure in
// its ring place, lit up when it is selected; a chosen one stands in its party
// place; the figure page shows each figure it offers in its cell; the delete
// question shows the roster with its figures behind it; and Back returns to
// the main menu with no character left. Read from screenshots the game's own
// writer saves. A figure not selected is lit by the dim fill light alone, so
// each one is looked for while it is selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sGameState.h"
#include "game/CGame.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/InputScript.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CMiniSheet.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/frontend/RosterView.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "game/Zarn2.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/SnapshotImage.h"
#include "things/cActorList.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "tools/forge/demo/DemoRosterRoad.h"
#include "tools/forge/saves/CharacterFileWriter.h"
#include "world/CWorld.h"

namespace {

using testsupport::PictureArea;

constexpr int32_t SAVED_FIGURE = 44;
// Frames of the fixture's clock past a freshly loaded figure's swap.
constexpr int FIGURE_SHOWN_FRAMES = 30;

class RosterFiguresTest : public testsupport::DemoGameFixture<> {
protected:
    CRoster* Roster() {
        CMainMenuInterface* menu = game.GetMainMenu();
        CSinglePlayerInterface* single = menu != nullptr ? menu->GetSinglePlayer() : nullptr;
        return single != nullptr ? single->GetRoster() : nullptr;
    }
    // Main menu, single player, New.
    CRoster& OpenRoster() {
        Frames(30);
        ClickWidget(game.GetMainMenu()->GetButtonId(CMainMenuInterface::SINGLE_PLAYER));
        ClickWidget(game.GetMainMenu()->GetSinglePlayer()->GetButtonId(CSinglePlayerInterface::NEW));
        // A character loaded for the roster starts its standing clip hidden
        // for the time of the swap.
        Frames(FIGURE_SHOWN_FRAMES);
        EXPECT_NE(Roster(), nullptr);
        return *Roster();
    }
    testsupport::SnapshotImage Snapshot() { return testsupport::TakeGameSnapshot(game); }
    // The skin colour of the character's figure.
    uint16_t ColourOf(int32_t thingId) {
        const auto* character =
            dynamic_cast<const CPlayerCharacter*>(game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(thingId)));
        EXPECT_NE(character, nullptr) << thingId;
        if (character == nullptr) return 0;
        return forge::DemoCharacterColour(character->GetModelNumber(), static_cast<int32_t>(character->textureVariant));
    }
    static PictureArea RingPlace(int32_t place) {
        const sRosterPlace& where = RING_LAYOUT[static_cast<size_t>(place)];
        return {where.hotSpotX, where.hotSpotY, RING_HOT_SPOT_WIDTH, RING_HOT_SPOT_HEIGHT};
    }
    static PictureArea PartyPlace(int32_t place) {
        const sRosterPlace& where = PARTY_LAYOUT[static_cast<size_t>(place)];
        return {where.hotSpotX, where.hotSpotY, PARTY_HOT_SPOT_WIDTH, PARTY_HOT_SPOT_HEIGHT};
    }
    // A roster file of a character on the figure, as the game saves one.
    static void WriteSavedCharacter(const std::string& name) {
        forge::CharacterFileSpec spec;
        spec.name = name;
        spec.figure = SAVED_FIGURE;
        spec.record.classCount = 1;
        spec.record.classOrder[0] = 0;
        spec.record.classLevel[0] = 1;
        ASSERT_TRUE(platform::MakeDirectory("roster"));
        const std::vector<uint8_t> file = forge::CharacterFile(spec);
        ASSERT_TRUE(forge::WriteFile("roster/tq_0000000001.pc", file));
    }
};

// The brightness within a tenth of a lit figure's brightest pixel.
uint32_t LitLevel(uint32_t brightest) { return brightest - brightest / 10; }

TEST_F(RosterFiguresTest, EveryCharacterStandsInItsRingPlaceAndAMemberInItsPartyPlace) {
    CRoster& roster = OpenRoster();
    std::vector<int32_t> places;
    for (int32_t place = 0; place < RING_PLACES; ++place) {
        if (roster.GetRing()[static_cast<size_t>(place)].entry != -1) places.push_back(place);
    }
    ASSERT_EQ(places.size(), 6u) << "the six ready-made characters";
    uint32_t litBefore = 0;
    uint32_t brightBefore = 0;
    int32_t before = -1;
    for (const int32_t place : places) {
        const int32_t entry = roster.GetRing()[static_cast<size_t>(place)].entry;
        ClickWidget(roster.GetRing()[static_cast<size_t>(place)].hotSpotId);
        ASSERT_EQ(roster.GetSelected(), entry) << "ring place " << place;
        const testsupport::SnapshotImage image = Snapshot();
        // The figure stands in its hot spot's column with its feet in the
        // lower half.
        const PictureArea area = RingPlace(place);
        EXPECT_TRUE(testsupport::ShowsHue(image, {area.left, area.top + area.height / 2, area.width, area.height / 2},
                                          ColourOf(entry)))
            << "ring place " << place;
        // The one selected before is back in the dim light: fewer of its
        // pixels are as bright as when it was lit (in the dim light only the
        // faces toward the lamp are).
        if (before != -1) {
            const int32_t earlier = roster.GetRing()[static_cast<size_t>(before)].entry;
            EXPECT_LT(testsupport::CountOfHueAtLeast(image, RingPlace(before), ColourOf(earlier), litBefore),
                      brightBefore)
                << "ring place " << before;
        }
        before = place;
        litBefore = LitLevel(testsupport::BrightestOfHue(image, area, ColourOf(entry)));
        brightBefore = testsupport::CountOfHueAtLeast(image, area, ColourOf(entry), litBefore);
    }

    // Added, the selected one stands in the first party place and no longer
    // on the ring.
    const int32_t member = roster.GetSelected();
    ClickWidget(roster.GetGroupButton(CRoster::ADD));
    ASSERT_EQ(roster.GetParty()[0].occupant, member);
    ClickWidget(roster.GetParty()[0].hotSpotId);
    ASSERT_EQ(roster.GetSelected(), member);
    const testsupport::SnapshotImage party = Snapshot();
    const uint32_t standing = testsupport::BrightestOfHue(party, PartyPlace(0), ColourOf(member));
    EXPECT_GT(standing, 0u);
    EXPECT_FALSE(testsupport::ShowsHue(party, RingPlace(places.back()), ColourOf(member)));
    for (int32_t place = 1; place < PARTY_PLACES; ++place) {
        EXPECT_LT(testsupport::BrightestOfHue(party, PartyPlace(place), ColourOf(member)), standing)
            << "party place " << place;
    }
}

TEST_F(RosterFiguresTest, TheFigurePageShowsEachFigureItOffersInItsCell) {
    // The demo's road up to the figure page of a human fighter.
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(forge::DEMO_ROAD_FILE, error)) << error;
    // The road waits for the main menu's line in the debug log, as in a run.
    WatchLogForAwaits(script);
    const CMiniSheet* figures = nullptr;
    for (uint32_t frame = 0; frame < static_cast<uint32_t>(forge::DEMO_ROAD_FRAMES) && figures == nullptr; ++frame) {
        script.Play(frame, window);
        Frame();
        const CCharacterCreationInterface* creation = Roster() != nullptr ? Roster()->GetCreation() : nullptr;
        if (creation != nullptr && creation->GetCurrentPage() == CMiniSheet::PAGE) {
            figures = dynamic_cast<const CMiniSheet*>(creation->GetPage(CMiniSheet::PAGE));
        }
    }
    ASSERT_NE(figures, nullptr);
    Frames(FIGURE_SHOWN_FRAMES);
    ASSERT_EQ(figures->GetCellCount(), 8) << "two figures of four variants";
    const auto cellArea = [&](int32_t n) {
        const platform::gfx::ViewportDesc& viewport = figures->GetCell(n).viewport;
        return PictureArea{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                           static_cast<int32_t>(viewport.width), static_cast<int32_t>(viewport.height)};
    };
    const auto cellColour = [&](int32_t n) {
        return forge::DemoCharacterColour(figures->GetCell(n).model, figures->GetCell(n).variant);
    };
    uint32_t litLevel = 0;
    uint32_t bright = 0;
    for (int32_t n = 0; n < figures->GetCellCount(); ++n) {
        ClickWidget(figures->GetCell(n).hotSpot);
        ASSERT_EQ(figures->GetSelected(), n);
        const testsupport::SnapshotImage image = Snapshot();
        const uint32_t lit = testsupport::BrightestOfHue(image, cellArea(n), cellColour(n));
        EXPECT_GT(lit, 0u) << "cell " << n << " figure " << figures->GetCell(n).model << " variant "
                           << figures->GetCell(n).variant;
        // The cell picked before is back in the dim light: fewer of its
        // pixels are as bright as when it was lit.
        if (n > 0) {
            EXPECT_LT(testsupport::CountOfHueAtLeast(image, cellArea(n - 1), cellColour(n - 1), litLevel), bright)
                << "cell " << n - 1;
        }
        litLevel = LitLevel(lit);
        bright = testsupport::CountOfHueAtLeast(image, cellArea(n), cellColour(n), litLevel);
    }
}

TEST_F(RosterFiguresTest, TheDeleteQuestionShowsTheRosterWithItsFiguresBehindIt) {
    WriteSavedCharacter("Kept");
    CRoster& roster = OpenRoster();
    const int32_t saved = roster.GetRing()[0].entry;
    ASSERT_NE(saved, -1);
    ClickWidget(roster.GetRing()[0].hotSpotId);
    ASSERT_EQ(roster.GetSelected(), saved);
    ClickWidget(roster.GetGroupButton(CRoster::DELETE));
    ASSERT_NE(roster.GetConfirmation(), nullptr);
    ASSERT_TRUE(roster.GetConfirmation()->IsActive());
    // The still picture under the question holds the selected figure.
    EXPECT_TRUE(testsupport::ShowsHue(Snapshot(), RingPlace(0), ColourOf(saved)));

    ClickWidget(roster.GetConfirmation()->cancelId);
    EXPECT_FALSE(roster.IsSuspended());
    EXPECT_TRUE(testsupport::ShowsHue(Snapshot(), RingPlace(0), ColourOf(saved)));
    EXPECT_EQ(platform::ListFiles("roster", "tq_*.pc").size(), 1u);
}

TEST_F(RosterFiguresTest, BackReturnsToTheMainMenuWithNoCharacterLeft) {
    CRoster& roster = OpenRoster();
    ASSERT_GT(game.GetWorld()->GetActorList().GetCount(), 0);
    ClickWidget(roster.GetBackButton());
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetSinglePlayer(), nullptr) << "the single-player menu went with the roster";
    EXPECT_FALSE(menu->IsDimmed());
    EXPECT_EQ(game.GetWorld()->GetActorList().GetCount(), 0);
    // The main menu answers again: single player opens its menu.
    ClickWidget(menu->GetButtonId(CMainMenuInterface::SINGLE_PLAYER));
    EXPECT_NE(menu->GetSinglePlayer(), nullptr);
}

}  // namespace
