// The party loots a pile and buys from a merchant through the trade window,
// driven by an input script through the game object's own frames on a
// fixture level. The trade messages of the run, with notes of the frames in
// which the script's events came, and the gold and goods of everyone after
// it, must equal the reviewed golden transcript. After a deliberate change,
// the test prints the new transcript: read the difference like code before
// replacing the golden file with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "platform/fs/File.h"
#include "platform/input/InputScript.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/TreasureTables.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/demo/DemoWindows.h"

namespace {

constexpr const char* GOLDEN = ZARN_SCENARIO_DIR "/trade_play.golden";
constexpr int32_t NOTTLE = 12;
constexpr int32_t NAMED_TRADES = 11;
constexpr uint32_t FRAMES = 100;
constexpr uint16_t PILE_GOLD = 25;
constexpr uint16_t PILE_LABEL = 7;
constexpr uint32_t MEMBER_GOLD = 100;
constexpr int32_t HALF_CELL = 12;

// Codes of the trade: inventories, treasure, the window's notice, closing
// and removal.
bool IsTradeMessage(const std::string& line) {
    for (const int32_t number : {GAMEMESSAGE_INVENTORY, GAMEMESSAGE_CLOSE, GAMEMESSAGE_SHOW_TEXT,
                                   GAMEMESSAGE_REMOVE_THING, GAMEMESSAGE_TREASURE, GAMEMESSAGE_GM_NOTIFY}) {
        if (line.rfind(std::to_string(number) + " ", 0) == 0) return true;
    }
    return line.find(" 27:0 ->") != std::string::npos || line.find("-> 27:0") != std::string::npos ||
           line.rfind("# ", 0) == 0;
}

// A widget's message names the widget by its id, which depends on every
// window made before: the transcript names only the widget's kind of sender.
std::string WithoutWidgetId(const std::string& line) {
    const size_t from = line.find(" 8:");
    if (from == std::string::npos) return line;
    const size_t to = line.find(' ', from + 1);
    return line.substr(0, from) + " 8:widget" + line.substr(to);
}

class TradeEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    void WriteMoreContent() override { ASSERT_TRUE(forge::WriteDemoWindows(".")); }
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        sItemRecord dagger = testsupport::MakeItemRecord(1);
        dagger.value = 40;
        dagger.iconIndex = 2;
        sItemRecord helm = testsupport::MakeItemRecord(4, 2, 2);
        helm.value = 30;
        helm.iconIndex = 0;
        items = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{},
                                                              std::vector<sItemRecord>{dagger, helm});
        // The story's table as a conversation leaves it: the merchant trades
        // at its price factors.
        NamedCharacterRecord& nottle = GetNamedCharacters()[NOTTLE];
        std::snprintf(nottle.name, sizeof nottle.name, "nottle");
        nottle.state = NAMED_TRADES;
        nottle.merchantBuyFactor = 0.5f;
        nottle.merchantSellFactor = 1.5f;
        for (int32_t id : members) Find<CPlayerCharacter>(id)->gold = MEMBER_GOLD;
    }
    void TearDown() override {
        ReleaseTreasureTable();
        items.reset();
        PlayLevelFixture::TearDown();
    }
    CEquipment* NewItem(uint16_t index) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        CEquipment* made = item.get();
        Add(std::move(item));
        return made;
    }
    // The pixel of a thing's middle (a pile's near its foot).
    std::string Pixel(int32_t id, float lift) {
        Vector3 at;
        Things().FindById(static_cast<ThingId>(id))->GetPosition(at);
        at.z += lift;
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(ScreenOf(at, x, y));
        return std::to_string(x) + " " + std::to_string(y);
    }
    std::string Holdings() {
        std::string text;
        for (cRenderedThing* thing : OfType(THING_TYPE_PLAYER_CHARACTER)) {
            const auto* member = dynamic_cast<const CPlayerCharacter*>(thing);
            text += "# member gold " + std::to_string(member->gold) + " items";
            for (const sInventory* e = member->inventory.get(); e != nullptr; e = e->next.get()) {
                text += " " + std::to_string(e->item->itemIndex);
            }
            text += "\n";
        }
        return text;
    }

    // The play screen with the window open, saved with the screenshot
    // writer: the window's panel, and the first item's icon over its cell.
    void Snapshot() {
        GetGameState()->cheatKeys = 1;
        ASSERT_TRUE(game.TakeSnapshot());
        GetGameState()->cheatKeys = 0;
        testsupport::SnapshotImage image;
        ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
        EXPECT_NE(image.Pixel(400, 80) & 0x7FFF, 0u);
        const uint32_t icon = image.Pixel(CTradeInterface::GRID_X + HALF_CELL, CTradeInterface::GRID_Y + HALF_CELL);
        const uint32_t emptyCell = image.Pixel(CTradeInterface::GRID_X + 13 * 25 + HALF_CELL,
                                               CTradeInterface::GRID_Y + 6 * 25 + HALF_CELL);
        EXPECT_NE(icon, emptyCell);
        ++snapshots;
    }

    // A click on the point of the world opens the trade window; the window,
    // null when it did not open.
    CTradeInterface* OpenTradeAt(const Vector3& at) {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(ScreenOf(at, x, y));
        ClickInFrames(x, y);
        for (int frame = 0; frame < 3; ++frame) Frame();
        CTradeInterface* trade = game.GetTradeWindow();
        return trade != nullptr && trade->IsOpen() ? trade : nullptr;
    }
    // The place of a thing's figure middle.
    Vector3 MiddleOf(int32_t id, float lift) {
        Vector3 at;
        Things().FindById(static_cast<ThingId>(id))->GetPosition(at);
        at.z += lift;
        return at;
    }
    // The hot spot of the first member's figure, of the members shown.
    static int32_t FirstMemberX(const CTradeInterface& trade) { return 480 - 40 * trade.memberCount + 30; }
    static constexpr int32_t MEMBER_Y = 360 + 50;
    // A merchant "nottle" (known to the game master by its unique tag, or by
    // its name alone) offers a dagger, which is dropped on the first member
    // and refused: the notice shows, the merchant keeps the dagger, no longer
    // hidden, nobody else has it, and its icon is back on the grid.
    void ExpectTheMerchantsDaggerRefused(bool knownByTag) {
        const int32_t merchant = AddActor(THING_TYPE_CREATURE, "nottle", Vector3(220.0f, 70.0f, 0.0f));
        if (knownByTag) Find<CBrelActor>(merchant)->SetUniqueId("nottle");
        CEquipment* dagger = NewItem(0);
        ASSERT_TRUE(Find<CBrelActor>(merchant)->AddToInventoryPages(dagger));
        const int32_t daggerId = static_cast<int32_t>(dagger->id);
        for (int frame = 0; frame < 3; ++frame) Frame();
        CTradeInterface* trade = OpenTradeAt(MiddleOf(merchant, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f));
        ASSERT_NE(trade, nullptr);
        ASSERT_EQ(trade->merchant, 1);
        DragTradeItemTo(daggerId, FirstMemberX(*trade), MEMBER_Y);
        for (int frame = 0; frame < 5; ++frame) Frame();
        EXPECT_NE(trade->noticeId, -1) << "the refusal's notice";
        const sInventory* kept = Find<CBrelActor>(merchant)->FindItem(daggerId);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->flag, 0) << "given back, no longer hidden";
        for (int32_t id : members) EXPECT_EQ(Find<CBrelActor>(id)->FindItem(daggerId), nullptr);
        const int32_t slot = trade->FindSlotByItem(daggerId);
        ASSERT_NE(slot, -1);
        EXPECT_NE(system.interfaceManager->GetObject(trade->slots[static_cast<size_t>(slot)].icon), nullptr);
    }

    std::unique_ptr<testsupport::ItemTableScope> items;
    int snapshots = 0;
};

TEST_F(TradeEndToEndTest, ThePartyLootsAPileAndBuysFromAMerchantThroughTheTradeWindow) {
    // The pile's treasure label yields its gold, which the game master
    // shares out among the party when the pile is opened.
    sTreasureRecord loot;
    loot.label = PILE_LABEL;
    loot.entries[0] = {TREASURE_GOLD, PILE_GOLD, PILE_GOLD};
    InstallTreasureTable({loot});
    const int32_t pile = AddPile(Vector3(170.0f, 20.0f, 0.0f));
    Find<CTreasure>(pile)->SetLabel(PILE_LABEL);
    ASSERT_TRUE(Find<CTreasure>(pile)->AddItem(NewItem(1)));
    const int32_t merchant = AddActor(THING_TYPE_CREATURE, "nottle", Vector3(220.0f, 70.0f, 0.0f));
    Find<CBrelActor>(merchant)->SetUniqueId("nottle");
    ASSERT_TRUE(Find<CBrelActor>(merchant)->AddToInventoryPages(NewItem(0)));
    for (int frame = 0; frame < 3; ++frame) Frame();

    // Member 0's hot spot of four, the first grid cell's middle and the
    // close button.
    const std::string member = std::to_string(480 - 40 * 4 + 30) + " " + std::to_string(360 + 50);
    const std::string cell = std::to_string(CTradeInterface::GRID_X + HALF_CELL) + " " +
                             std::to_string(CTradeInterface::GRID_Y + HALF_CELL);
    const std::string close = "404 512";
    testsupport::MessageLog log(queue);
    bool sawWindow = false;
    // The camera follows the party, so each part of the script points at
    // the thing where it stands when the part begins.
    const auto play = [&](const std::string& target) {
        char script[512];
        std::snprintf(script, sizeof script,
                      "10 click left %s\n"     // open the pile or the merchant's goods
                      "50 point %s\n"          // over the first icon
                      "52 button left down\n"  // drag it
                      "54 point %s\n"          // over the first member
                      "56 button left up\n"    // and let it go
                      "80 click left %s\n",    // close the window
                      target.c_str(), cell.c_str(), member.c_str(), close.c_str());
        platform::InputScript input;
        std::string error;
        ASSERT_TRUE(input.Parse(script, error)) << error;
        for (uint32_t frame = 0; frame < FRAMES; ++frame) {
            if (input.Play(frame, window) > 0) log.Note("frame " + std::to_string(frame));
            Frame();
            if (frame == 40) sawWindow = game.GetTradeWindow() != nullptr && game.GetTradeWindow()->IsOpen();
            if (frame == 40 && sawWindow) Snapshot();
        }
        EXPECT_TRUE(input.IsFinished());
        EXPECT_TRUE(sawWindow);
    };
    log.Note("the merchant");
    play(Pixel(merchant, testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f));
    log.Note("the pile");
    play(Pixel(pile, 15.0f));
    EXPECT_EQ(snapshots, 2);
    std::string transcript;
    for (const std::string& line : log.Lines()) {
        if (IsTradeMessage(line)) transcript += WithoutWidgetId(line) + "\n";
    }
    transcript += std::string("# pile ") + (Things().FindById(static_cast<ThingId>(pile)) != nullptr ? "left" : "gone") +
                  "\n";
    transcript += Holdings();
    std::string golden;
    platform::ReadWholeFile(GOLDEN, golden);
    EXPECT_EQ(transcript, golden) << "The transcript of this run:\n" << transcript << "(end of the transcript)";
}

TEST_F(TradeEndToEndTest, AMerchantsRefusalLeavesBothInventoriesAsTheyWereAndTheGridShowsIt) {
    // Nobody can pay the 60 the dagger costs.
    for (int32_t id : members) Find<CPlayerCharacter>(id)->gold = 0;
    ExpectTheMerchantsDaggerRefused(true);
    for (int32_t id : members) EXPECT_EQ(Find<CPlayerCharacter>(id)->gold, 0u);
}

// A creature known to the story's table by its name alone trades in the
// window, but the game master charges by unique tag and finds no merchant:
// it refuses, and the item shows again where it was.
TEST_F(TradeEndToEndTest, ATradeTheGameMasterFindsNoMerchantInLeavesTheItemOnTheGrid) {
    ExpectTheMerchantsDaggerRefused(false);
    for (int32_t id : members) EXPECT_EQ(Find<CPlayerCharacter>(id)->gold, MEMBER_GOLD);
}

// A transfer nobody answers: while the window holds the game its clock
// stands still and the item waits hidden; once the game runs again the
// two seconds pass, the pile keeps the item, the member gives up the one it
// took, and the window opened again shows it.
TEST_F(TradeEndToEndTest, AnUnansweredTransferRollsBackTwoSecondsIntoPlayAndTheGridShowsIt) {
    const int32_t pile = AddPile(Vector3(170.0f, 20.0f, 0.0f));
    CEquipment* helm = NewItem(1);
    ASSERT_TRUE(Find<CTreasure>(pile)->AddItem(helm));
    const int32_t helmId = static_cast<int32_t>(helm->id);
    for (int frame = 0; frame < 3; ++frame) Frame();
    CTradeInterface* trade = OpenTradeAt(MiddleOf(pile, 15.0f));
    ASSERT_NE(trade, nullptr);
    auto* receiver = Find<CBrelActor>(trade->memberViews[0].thingId);
    ASSERT_NE(receiver, nullptr);
    receiver->authority = 0;
    DragTradeItemTo(helmId, FirstMemberX(*trade), MEMBER_Y);
    for (int frame = 0; frame < 300; ++frame) Frame();
    ASSERT_NE(Find<CTreasure>(pile)->FindItem(helmId), nullptr);
    EXPECT_EQ(Find<CTreasure>(pile)->FindItem(helmId)->flag, 1) << "the window's game does not time out";
    const int32_t hidden = trade->FindSlotByItem(helmId);
    EXPECT_TRUE(hidden == -1 || trade->slots[static_cast<size_t>(hidden)].icon == -1) << "no icon while it is hidden";

    ClickInFrames(404, 512);
    ASSERT_TRUE(game.GetTradeWindow() == nullptr || !game.GetTradeWindow()->IsOpen());
    const uint32_t resumed = game.GetGameClock().GetTime();
    for (int frame = 0; frame < 2000 && Find<CTreasure>(pile)->FindItem(helmId)->flag != 0; ++frame) Frame();
    EXPECT_GT(game.GetGameClock().GetTime() - resumed, CGameMaster::TRANSACTION_TIMEOUT_MS);
    EXPECT_EQ(Find<CTreasure>(pile)->FindItem(helmId)->flag, 0);
    Frame();
    EXPECT_EQ(receiver->FindItem(helmId), nullptr) << "the member gave up the helm it took";
    receiver->authority = 1;
    trade = OpenTradeAt(MiddleOf(pile, 15.0f));
    ASSERT_NE(trade, nullptr);
    const int32_t slot = trade->FindSlotByItem(helmId);
    ASSERT_NE(slot, -1);
    EXPECT_NE(system.interfaceManager->GetObject(trade->slots[static_cast<size_t>(slot)].icon), nullptr);
}

}  // namespace
