// The single-player road played through the game object's own frames on the
// demo folder the content builder writes, driven only by the demo's own
// input script (the one the run command plays headless): the main menu,
// single player, New, a character made through every creation page and
// saved, the party of it and a ready-made character, Start, the first level
// with exactly that party, and a few steps; the last frame shows the level
// with the party.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "platform/input/InputScript.h"
#include "rules/CParty.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/frontend/RosterFiles.h"
#include "game/Zarn2.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageLog.h"
#include "tests/game/DemoMemberScreenPoint.h"
#include "tests/support/SnapshotImage.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "tools/forge/demo/DemoRosterRoad.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t FIRST_LEVEL = 32;
// The demo level's backdrop, 128 grey in every channel.
constexpr uint32_t BACKDROP_GREY_1555 = 128 >> 3;

// What the frames showed of the road while it was played.
struct RoadWatch {
    std::set<int32_t> pagesShown;
    // The roster's party, place by place, as it stood in the roster's last
    // frame.
    std::vector<int32_t> party;
    size_t entriesAfterCreation = 0;
    std::string savedFile;
};

class SinglePlayerRoadEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    // Looks at the front end's screens after a frame, touching nothing.
    void Watch(RoadWatch& watch) {
        CMainMenuInterface* menu = game.GetMainMenu();
        CSinglePlayerInterface* single = menu != nullptr ? menu->GetSinglePlayer() : nullptr;
        CRoster* roster = single != nullptr ? single->GetRoster() : nullptr;
        if (roster == nullptr || !roster->IsActive()) return;
        if (const CCharacterCreationInterface* creation = roster->GetCreation()) {
            watch.pagesShown.insert(creation->GetCurrentPage());
            if (!creation->GetSavedFileName().empty()) watch.savedFile = creation->GetSavedFileName();
        } else if (!watch.savedFile.empty() && watch.entriesAfterCreation == 0) {
            watch.entriesAfterCreation = roster->GetEntries().size();
        }
        watch.party.clear();
        for (const RosterPartySlot& place : roster->GetParty()) {
            if (place.occupant != -1) watch.party.push_back(place.occupant);
        }
    }
    std::vector<CPlayerCharacter*> PlayerCharacters() {
        std::vector<CPlayerCharacter*> found;
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == THING_TYPE_PLAYER_CHARACTER) found.push_back(dynamic_cast<CPlayerCharacter*>(t));
        }
        return found;
    }
};

TEST_F(SinglePlayerRoadEndToEndTest, TheDemosRoadMakesACharacterFormsThePartyAndWalksTheFirstLevel) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Load(forge::DEMO_ROAD_FILE, error)) << error;
    // The road waits for the main menu's line in the debug log, as in a run.
    WatchLogForAwaits(script);
    testsupport::MessageLog log(queue);
    testsupport::LogCapture lines;
    RoadWatch watch;
    Vector3 arrival;
    bool arrived = false;
    for (uint32_t frame = 0; frame < static_cast<uint32_t>(forge::DEMO_ROAD_FRAMES); ++frame) {
        script.Play(frame, window);
        Frame();
        Watch(watch);
        if (!arrived && GetGameState()->gameMode == GAME_MODE_PLAY && game.GetWorld()->GetLevelId() == FIRST_LEVEL) {
            arrived = true;
            const int32_t leader = game.GetGameMaster()->GetParty().GetMember(0);
            if (cRenderedThing* thing = game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(leader))) {
                thing->GetPosition(arrival);
            }
        }
    }
    ASSERT_TRUE(script.IsFinished());

    // Every creation page but the spells (the character is a fighter), then
    // the review; the character was saved as a new roster file and came to
    // the front of the roster's list.
    EXPECT_EQ(watch.pagesShown, (std::set<int32_t>{0, 1, 2, 3, 5, 6, CCharacterCreationInterface::REVIEW}));
    ASSERT_FALSE(watch.savedFile.empty());
    EXPECT_EQ(ListRosterFiles(), std::vector<std::string>{watch.savedFile});
    EXPECT_EQ(watch.entriesAfterCreation, 7u) << "six ready-made characters and the new one";
    ASSERT_EQ(watch.party.size(), 2u);

    // Start asked the game object for the first level, once.
    int levelLoads = 0;
    const std::string load = std::to_string(GAMEMESSAGE_LEVEL_LOAD) + " " + std::to_string(ADDRESS_SINGLE_PLAYER_MENU) +
                             ":-1 -> " + std::to_string(ADDRESS_GAME) + ":0 [" + std::to_string(FIRST_LEVEL) + " ";
    for (const std::string& line : log.Lines()) {
        if (line.rfind(load, 0) == 0) ++levelLoads;
    }
    EXPECT_EQ(levelLoads, 1);

    // The level is up with exactly the party in the registry, in party
    // order, and in the game master's party.
    ASSERT_TRUE(arrived);
    EXPECT_EQ(game.GetWorld()->GetLevelId(), FIRST_LEVEL);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    const std::vector<CPlayerCharacter*> members = PlayerCharacters();
    ASSERT_EQ(members.size(), 2u);
    const CParty& party = game.GetGameMaster()->GetParty();
    ASSERT_EQ(party.GetMemberCount(), 2);
    for (size_t n = 0; n < members.size(); ++n) {
        ASSERT_NE(members[n], nullptr);
        EXPECT_EQ(static_cast<int32_t>(members[n]->id), watch.party[n]);
        EXPECT_EQ(party.GetMember(static_cast<int>(n)), watch.party[n]);
    }
    const CPlayerCharacter& made = *members[0];
    EXPECT_EQ(made.name, forge::DEMO_ROAD_NAME);
    EXPECT_EQ(made.GetRace(), 0);
    EXPECT_EQ(made.classOrder[0], 0);
    EXPECT_EQ(made.abilityScore, (std::array<uint8_t, 6>{16, 13, 16, 8, 8, 8}));
    EXPECT_EQ(made.GetModelNumber(), 40);
    EXPECT_EQ(made.textureVariant, 1u);
    // Its starting equipment: the fighter's broadsword and leather armour
    // worn, rations, a sword and a healing draught carried.
    for (const auto& [itemId, worn] : std::vector<std::pair<uint16_t, uint8_t>>{
             {27, 1}, {17, 0}, {1, 0}, {6, 1}, {774, 0}}) {
        const sInventory* entry = nullptr;
        for (const sInventory* e = made.inventory.get(); e != nullptr && entry == nullptr; e = e->next.get()) {
            const sItemRecord* record = GetEntryRecord(e);
            if (record != nullptr && record->itemId == itemId) entry = e;
        }
        ASSERT_NE(entry, nullptr) << itemId;
        EXPECT_EQ(entry->equipped, worn) << itemId;
    }
    char readyName[64] = {};
    GetString(966, readyName, static_cast<int>(sizeof readyName));
    EXPECT_EQ(members[1]->name, readyName);

    // A few steps: each click on the ground asked the game master to move
    // the leader, who walked away from where the party arrived.
    const std::string move = std::to_string(GAMEMESSAGE_MOVE_TO) + " " + std::to_string(ADDRESS_THING) + ":" +
                             std::to_string(made.id) + " -> " + std::to_string(ADDRESS_GAME_MASTER) + ":0 ";
    int moves = 0;
    for (const std::string& line : log.Lines()) {
        if (line.rfind(move, 0) == 0) ++moves;
    }
    EXPECT_EQ(moves, 2);
    Vector3 now;
    made.GetPosition(now);
    EXPECT_GT(std::hypot(now.x - arrival.x, now.y - arrival.y), 5.0f);

    // Every texture the road's figures, rings, shadows and destination
    // marker ask for is in the demo folder.
    EXPECT_FALSE(lines.Contains("no known texture")) << "a texture the demo lacks";

    // The last frame shows the level's backdrop and each member in its own
    // colour where it stands.
    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    int backdrop = 0;
    for (uint32_t y = 0; y < image.height; y += 4) {
        for (uint32_t x = 0; x < image.width; x += 4) {
            const uint16_t pixel = image.Pixel(x, y);
            if (testsupport::Red1555(pixel) == BACKDROP_GREY_1555 && testsupport::Blue1555(pixel) == BACKDROP_GREY_1555) {
                ++backdrop;
            }
        }
    }
    EXPECT_GT(backdrop, 1000);
    for (const CPlayerCharacter* member : members) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::DemoMemberScreenPoint(*game.GetWorld(), *member, x, y)) << member->name;
        EXPECT_TRUE(testsupport::ShowsHue(image, {x - 6, y - 6, 13, 13},
                                          forge::DemoCharacterColour(member->GetModelNumber(),
                                                                     static_cast<int32_t>(member->textureVariant))))
            << member->name << " at " << x << ", " << y;
    }
}

}  // namespace
