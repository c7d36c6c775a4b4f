// Saving and loading a game end to end: the real system object and game
// object play a fixture level, the game is saved, changed, and the save is
// loaded through the game object's hub as the load screen asks for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "core/SaveGameRecords.h"
#include "core/sGameFlag.h"
#include "core/sGameState.h"
#include "dialogue/DialogueVariables.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/LogCapture.h"
#include "things/cGroup.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "world/clOBJECTSTATEMGR.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/sMarkerPartitionInfo.h"

namespace {

using testsupport::PlayLevelFixture;

constexpr int32_t FLAG_KIND = 2;
constexpr int32_t VARIABLE = 17;
// A named character who is not in the party.
constexpr int NAMED = 13;
constexpr uint8_t FIRED = 2;

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int64_t size = platform::FileSize(path);
    if (size <= 0) return bytes;
    bytes.resize(static_cast<size_t>(size));
    platform::File file;
    if (!file.Open(path, "rb") || file.Read(bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
    return bytes;
}

// What a player would notice of a thing.
struct ThingView {
    int32_t type = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t hitPoints = 0;
    uint32_t gold = 0;
    uint32_t experience = 0;
    bool operator==(const ThingView&) const = default;
};

class SaveGameEndToEndTest : public PlayLevelFixture {
protected:
    std::map<uint32_t, ThingView> Things() {
        std::map<uint32_t, ThingView> views;
        for (cRenderedThing* t = PlayLevelFixture::Things().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == THING_TYPE_SCENERY || t->thingType == THING_TYPE_CACHE) continue;
            ThingView view;
            view.type = t->thingType;
            Vector3 at;
            t->GetPosition(at);
            view.x = at.x;
            view.y = at.y;
            view.hitPoints = t->GetHitPoints();
            if (const auto* pc = dynamic_cast<const CPlayerCharacter*>(t)) {
                view.gold = pc->gold;
                view.experience = pc->experience;
            }
            views[t->id] = view;
        }
        return views;
    }
    uint8_t* FirstMarkerState() {
        CMarkerManager* markers = World().GetMarkerManager();
        if (markers == nullptr) return nullptr;
        for (uint32_t p = 0; p < markers->GetPartitionTotal(); ++p) {
            sMarkerPartitionInfo* entry = markers->GetPartitionEntry(p);
            if (entry != nullptr && entry->markerCount > 0) return entry->states.get();
        }
        return nullptr;
    }
    CGameMaster& GetGameMaster() { return *game.GetGameMaster(); }
    CPlayerCharacter& Member(size_t k) { return *Find<CPlayerCharacter>(members[k]); }
    // The number of the save just written.
    uint32_t LastSaveNumber() {
        uint32_t number = 0;
        EXPECT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        return number;
    }
    std::string LastSavePath() { return SavePath("./savegames", game.GetLastSaveName()); }
    // The load screen's request, handled by the game object's hub.
    void Load(uint32_t number) {
        queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                          static_cast<int32_t>(number), 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        game.HandleMessage();
    }
};

TEST_F(SaveGameEndToEndTest, ASavedGameLoadsBackAsItWasAndSavesAgainByteForByte) {
    for (int frame = 0; frame < 10; ++frame) Frame();
    // The game's state, as play and the story would have made it.
    Member(0).gold = 321;
    Member(1).experience = 1500;
    Member(2).SetHitPoints(3);
    GetGameMaster().SetGameFlag("ORCGATE", FLAG_KIND, 5);
    GetGameMaster().SetGameFlag("WELL", FLAG_KIND, -2);
    GetDialogueVariables()[VARIABLE] = 77;
    // The fixture's dialogues are not loaded, so the table has no names yet:
    // the dead character gets its own.
    std::strcpy(GetNamedCharacters()[NAMED].name, "geb");
    GetNamedCharacters()[NAMED].state = 11;
    GetNamedCharacters()[NAMED].deadFlag = 1;
    World().clock = 15.5f;
    GetGameState()->runMode = 1;
    uint8_t* marker = FirstMarkerState();
    ASSERT_NE(marker, nullptr);
    *marker = FIRED;
    const int32_t pile = AddPile(Vector3(140.0f, 120.0f, 0.0f));
    const std::map<uint32_t, ThingView> before = Things();
    ASSERT_TRUE(before.count(static_cast<uint32_t>(pile)));
    const int32_t leader = World().GetGroup().GetLeaderId();
    const uint32_t partyCount = GetGameMaster().GetParty().memberCount;

    ASSERT_TRUE(game.SaveFile("Before the gate", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    const std::string first = LastSavePath();
    const std::vector<uint8_t> firstBytes = ReadAll(first);
    ASSERT_GT(firstBytes.size(), save_layout::HEADER_SIZE);
    EXPECT_TRUE(platform::PathExists(StatePathOf(first)));
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(first));

    // Play goes on and changes everything.
    Member(0).gold = 5;
    Member(2).SetHitPoints(9);
    Member(1).SetPosition(Vector3(400.0f, 400.0f, 0.0f));
    GetGameMaster().SetGameFlag("ORCGATE", FLAG_KIND, 1);
    GetGameMaster().SetGameFlag("LATER", FLAG_KIND, 3);
    GetDialogueVariables()[VARIABLE] = 3;
    GetNamedCharacters()[NAMED].state = 3;
    GetNamedCharacters()[NAMED].deadFlag = 0;
    World().clock = 2.0f;
    GetGameState()->runMode = 0;
    *marker = 0;
    PlayLevelFixture::Things().Remove(static_cast<ThingId>(pile), true);

    Load(number);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_EQ(Things(), before);
    EXPECT_EQ(GetGameMaster().GetGameFlag("ORCGATE", FLAG_KIND), 5);
    EXPECT_EQ(GetGameMaster().GetGameFlag("WELL", FLAG_KIND), -2);
    EXPECT_EQ(GetGameMaster().GetGameFlag("LATER", FLAG_KIND), -1);
    EXPECT_EQ(GetDialogueVariables()[VARIABLE], 77);
    EXPECT_EQ(GetNamedCharacters()[NAMED].state, 11);
    EXPECT_EQ(GetNamedCharacters()[NAMED].deadFlag, 1);
    EXPECT_STREQ(GetNamedCharacters()[NAMED].name, "geb");
    // The load ends with one short world step, which moves the clock on by
    // a few milliseconds of game time.
    EXPECT_NEAR(World().clock, 15.5f, 0.001f);
    EXPECT_EQ(GetGameState()->runMode, 1);
    ASSERT_NE(FirstMarkerState(), nullptr);
    EXPECT_EQ(*FirstMarkerState(), FIRED);
    EXPECT_EQ(World().GetGroup().GetLeaderId(), leader);
    EXPECT_EQ(GetGameMaster().GetParty().memberCount, partyCount);
    EXPECT_EQ(GetObjectStateManager().GetPath(), StatePathOf(first));

    World().clock = 15.5f;
    ASSERT_TRUE(game.SaveFile("Before the gate", &World(), nullptr, 0));
    const std::string second = LastSavePath();
    ASSERT_NE(second, first);
    const std::vector<uint8_t> secondBytes = ReadAll(second);
    EXPECT_EQ(secondBytes.size(), firstBytes.size());
    const auto differ = std::mismatch(firstBytes.begin(), firstBytes.end(), secondBytes.begin(), secondBytes.end());
    EXPECT_TRUE(differ.first == firstBytes.end()) << "first difference at byte " << differ.first - firstBytes.begin() << ": " << int(*differ.first) << " then " << int(*differ.second);
    // The new save took the place of the older one of the same name.
    EXPECT_FALSE(platform::PathExists(first));
    EXPECT_FALSE(platform::PathExists(StatePathOf(first)));
    EXPECT_TRUE(platform::PathExists(StatePathOf(second)));
    EXPECT_EQ(ListSaves("./savegames").size(), 1u);

    // The loaded game plays on.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

}  // namespace
