/*
 * Treasure and rest messages go through the game object here, and the tests check what they leave
 * in the world, the transcript, the interface and the log. A test first puts piles, containers or
 * characters into the world's actor list, then calls Send or Give and reads the same objects back
 * through raw pointers or ids. One message code serves three uses: the game master hands out gold
 * or items, the combat session leaves a labelled pile, and a thing's own address with its id opens
 * that thing. Taking the transcript between steps keeps the messages of one step out of the next
 * check.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CEquipment.h"
#include "rules/CTreasure.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/GameHubFixture.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "ui/cInterfaceManager.h"

namespace {

using testsupport::Line;
using testsupport::TranscriptLine;

// Ids of the equipment objects a treasure message makes: this base plus the
// message's p7 plus the object's number.
constexpr uint32_t TREASURE_ITEM_ID = 600000060;
// Passed as p1 in place of an item entry, it turns p2 from a count of objects into an amount of
// gold.
constexpr int32_t GOLD = -2;

// Adds a small item table and some helpers to the hub fixture. The world's list owns the objects
// the helpers make, so the pointers they return are good only while the object stays in that list.
class CGameTreasureTest : public testsupport::CGameHubTest {
protected:
    void SetUp() override {
        CGameHubTest::SetUp();
        // Two records give the tables entries 0 and 1, the ones the tests hand out; a larger entry
        // such as 55 is therefore absent from them.
        items = std::make_unique<testsupport::ItemTableScope>(
            std::vector<sItemProperty>{},
            std::vector<sItemRecord>{testsupport::MakeItemRecord(1), testsupport::MakeItemRecord(1)});
    }
    void TearDown() override {
        // The item tables go before the base class takes the game down, the reverse of the order
        // in SetUp.
        items.reset();
        CGameHubTest::TearDown();
    }
    cActorList& Registry() { return game.GetWorld()->GetActorList(); }
    // The handle is separate from the id that the list's lookups use: a removal message carries
    // both, the id first and the handle second.
    CTreasure* AddPile(float x, uint32_t handle = 0) {
        auto pile = std::make_unique<CTreasure>();
        EXPECT_TRUE(pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", game.GetWorld(),
                                 Vector3(x, 0.0f, 0.0f)));
        pile->handle = handle;
        // Taken before the move into the list, which leaves the unique_ptr null.
        CTreasure* added = pile.get();
        EXPECT_TRUE(Registry().Add(std::move(pile)));
        return added;
    }
    // The item gets no Create call, just its thing type, so a test sets any gold, label or charges
    // it needs itself. Read the id only after this returns, when the item is in the list.
    template <class Item>
    Item* AddItem() {
        auto item = std::make_unique<Item>();
        item->thingType = THING_TYPE_INTERACTIVE_ITEM;
        Item* added = item.get();
        EXPECT_TRUE(Registry().Add(std::move(item)));
        return added;
    }
    // From the game master: p1 item entry or gold, p2 count, p3 receiver,
    // p4-p6 point, p7 handle, p8 receiving character.
    void Give(std::array<int32_t, 9> params) { Send(GAMEMESSAGE_TREASURE, params); }
    // Piles come back in list order, so a pile added later is expected behind the earlier ones.
    std::vector<CTreasure*> Piles() {
        std::vector<CTreasure*> piles;
        for (cRenderedThing* thing = Registry().GetFirst(); thing != nullptr; thing = thing->next) {
            if (auto* pile = dynamic_cast<CTreasure*>(thing)) piles.push_back(pile);
        }
        return piles;
    }
    // A null list, which is what an empty inventory gives, counts as 0.
    static int Count(const sInventory* list) {
        int count = 0;
        for (; list != nullptr; list = list->next.get()) ++count;
        return count;
    }

    std::unique_ptr<testsupport::ItemTableScope> items;
};

// Both receivers start with gold of their own, 20 and 5, so adding would show up as 70 and 55
// instead of 50.
TEST_F(CGameTreasureTest, GoldSetsTheReceiversAmountAndClearsItsLabel) {
    CTreasure* pile = AddPile(0.0f);
    pile->gold = 20;
    pile->SetLabel(7);
    auto* chest = AddItem<CContainerItem>();
    chest->gold = 5;
    chest->treasureLabel = 9;
    // The six values left out of the braces are zero, so these messages carry neither a handle nor
    // a receiving character.
    Give({GOLD, 50, static_cast<int32_t>(pile->id)});
    Give({GOLD, 50, static_cast<int32_t>(chest->id)});
    EXPECT_EQ(pile->gold, 50u) << "the amount is set, not added";
    EXPECT_EQ(pile->treasureLabel, CTreasure::NO_LABEL);
    EXPECT_EQ(chest->gold, 50u);
    EXPECT_EQ(chest->treasureLabel, -1);
    EXPECT_TRUE(transcript->Take().empty());
}

TEST_F(CGameTreasureTest, ItemsGoIntoPilesContainersAndCharactersWithTheirIdsAndOwner) {
    CTreasure* pile = AddPile(0.0f);
    CBrelActor* hero = AddCharacter(10, 500.0f);
    struct Case {
        const char* what;
        cRenderedThing* receiver;
        int32_t base;
    };
    // The bases keep the two id ranges apart: the pile's objects get 600000060 and 600000061, the
    // character's 600000070 and 600000071.
    const Case cases[] = {{"pile", pile, 0}, {"character", hero, 10}};
    for (const Case& c : cases) {
        const int32_t receiverId = static_cast<int32_t>(c.receiver->id);
        Give({1, 2, receiverId, 0, 0, 0, c.base});
        for (uint32_t k = 0; k < 2; ++k) {
            // The cast gives null both for an id that is not in the list and for an object of
            // another class, so the one assertion below covers both.
            const auto* made = dynamic_cast<const CEquipment*>(
                Registry().FindById(TREASURE_ITEM_ID + static_cast<uint32_t>(c.base) + k));
            ASSERT_NE(made, nullptr) << c.what << k;
            EXPECT_EQ(made->itemIndex, 1) << c.what;
            EXPECT_EQ(made->GetOwnerId(), receiverId) << c.what;
        }
    }
    EXPECT_EQ(Count(pile->items.get()), 2);
    EXPECT_EQ(Count(hero->inventory.get()), 2);
    EXPECT_TRUE(transcript->Take().empty());
}

TEST_F(CGameTreasureTest, WithoutAReceiverANearbyPileTakesTheItemsOrANewOneIsMade) {
    CTreasure* near = AddPile(100.0f);
    struct Case {
        const char* what;
        int32_t x;
        size_t piles;
    };
    // The point lies 59 and then 60 units from the pile.
    const Case cases[] = {{"59 units away", 159, 1}, {"60 units away", 160, 2}};
    for (const Case& c : cases) {
        // No object has the id 987654, so the point decides. The nearer case runs first and must
        // leave a single pile; the second then adds the new one, which makes the expected totals
        // depend on this order.
        Give({0, 1, 987654, c.x, 0, 0, 40});
        EXPECT_EQ(Piles().size(), c.piles) << c.what;
    }
    EXPECT_EQ(Count(near->items.get()), 1);
    // The new pile was added last and so should end the list; the next assertion stops the test if
    // the old pile is there instead.
    CTreasure* made = Piles().back();
    ASSERT_NE(made, near);
    EXPECT_EQ(made->handle, 40u);
    Vector3 at;
    made->GetPosition(at);
    EXPECT_FLOAT_EQ(at.x, 160.0f);
    EXPECT_EQ(Count(made->items.get()), 1);
}

TEST_F(CGameTreasureTest, OneMessageMakesAtMostAHundredObjects) {
    CBrelActor* hero = AddCharacter(10);
    testsupport::LogCapture log;
    SetDebugLogging(true);
    Give({1, 100000, static_cast<int32_t>(hero->id)});
    EXPECT_EQ(Count(hero->inventory.get()), 100);
    // A hundred objects with handle 0 take the ids 600000060 to 600000159, so this is the id that
    // a hundred-and-first would have had.
    EXPECT_EQ(Registry().FindById(TREASURE_ITEM_ID + 100), nullptr);
    EXPECT_TRUE(log.Contains("treasure of 100000 items cut to 100"));
    // An item entry the tables lack makes nothing.
    Give({55, 3, static_cast<int32_t>(hero->id), 0, 0, 0, 500});
    EXPECT_EQ(Registry().FindById(TREASURE_ITEM_ID + 500), nullptr);
    EXPECT_EQ(Count(hero->inventory.get()), 100);
}

// The handle shifts the whole run of ids, and each id in the run has to lie in the allowed range.
// With -59 the first id is 600000060 - 59 = 600000001, the lowest allowed, and -60 falls one
// short. With 99999939 a single object gets 699999999, the highest, but a second one would need
// 700000000, so that message is refused whole and not cut to one object.
TEST_F(CGameTreasureTest, AHandleThatMakesNoItemIdsIsRefused) {
    CBrelActor* hero = AddCharacter(10);
    const int32_t heroId = static_cast<int32_t>(hero->id);
    testsupport::LogCapture log;
    SetDebugLogging(true);
    struct Case {
        int32_t handle;
        int32_t count;
        bool made;
    };
    // Ids of equipment objects run from 600000001 to 699999999.
    const Case cases[] = {
        {0x7FFFFFFF, 1, false},       {-0x7FFFFFFF - 1, 1, false}, {-59, 1, true},          {-60, 1, false},
        {99999939, 1, true},          {99999940, 1, false},        {99999937, 2, true},   {99999939, 2, false},
    };
    // A running total, since the same character receives every round: it goes to 1, 2 and 4 at the
    // accepted messages and stands still at the refused ones.
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        Give({1, c.count, heroId, 0, 0, 0, c.handle});
        if (c.made) expected += c.count;
        EXPECT_EQ(Count(hero->inventory.get()), expected);
    }
    EXPECT_TRUE(log.Contains("treasure with handle 2147483647 makes no item ids; dropped"));
}

// The message names both a pile, in p3, and a character, in p8. The objects end up with the
// character, and the pile is left with none.
TEST_F(CGameTreasureTest, InANetworkGameTheCharacterTakesTheItemsAndTheEmptiedPileIsRemoved) {
    GetGameState()->networkGame = 1;
    CTreasure* pile = AddPile(0.0f, 900);
    const int32_t pileId = static_cast<int32_t>(pile->id);
    CBrelActor* hero = AddCharacter(10, 300.0f);
    hero->name = "Hero";
    const int32_t heroId = static_cast<int32_t>(hero->id);
    Give({1, 3, pileId, 0, 0, 0, 0, heroId});
    const TranscriptLine removal =
        Line(GAMEMESSAGE_REMOVE_THING, ADDRESS_GAME, 0, ADDRESS_GAME_MASTER, 0, {pileId, 900}, true);
    // There is one removal request for each of the three objects, not one for the message. The
    // pile can still be read below, as the request alone does not take it out of the list.
    EXPECT_EQ(transcript->Take(), (std::vector<TranscriptLine>{removal, removal, removal}));
    EXPECT_EQ(Count(hero->inventory.get()), 3);
    EXPECT_EQ(Count(pile->items.get()), 0);
    ASSERT_EQ(interface->shown.size(), 3u);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix; the wording after the name is left open.
    EXPECT_EQ(interface->shown[0].rfind("Hero ", 0), 0u);
    // Another machine's character: no removal from here.
    hero->localControl = 0;
    // Handles 10 here and 20 below give the ids 600000070 and 600000080, clear of the three
    // objects already made.
    Give({1, 1, pileId, 0, 0, 0, 10, heroId});
    EXPECT_TRUE(transcript->Take().empty());
    // An unknown character: the object stays in the world without owner.
    Give({1, 1, pileId, 0, 0, 0, 20, 4242});
    const auto* loose = dynamic_cast<const CEquipment*>(Registry().FindById(TREASURE_ITEM_ID + 20));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetOwnerId(), -1);
}

// In this form p1 is the label, p2 the handle and p3 and p4 the point, unlike the layout that Give
// uses.
TEST_F(CGameTreasureTest, TheCombatSessionLeavesALabelledPile) {
    Send(GAMEMESSAGE_TREASURE, {12, 77, 30, 40, 0}, ADDRESS_GAME_MASTER, 1);
    ASSERT_EQ(Piles().size(), 1u);
    CTreasure* pile = Piles()[0];
    EXPECT_EQ(pile->treasureLabel, 12);
    EXPECT_EQ(pile->handle, 77u);
    Vector3 at;
    pile->GetPosition(at);
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.y, 40.0f);
}

TEST_F(CGameTreasureTest, AnOpenedPileWithItemsShowsItsGoodsInTheTradeWindowOutsideCombat) {
    CTreasure* pile = AddPile(0.0f, 900);
    // The pile needs an object in it before it is opened, because gold alone or an empty pile
    // takes another path and opens no window.
    Give({1, 1, static_cast<int32_t>(pile->id)});
    GetGameState()->gameMode = GAME_MODE_PLAY;
    Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(pile->id));
    ASSERT_NE(game.GetTradeWindow(), nullptr);
    EXPECT_TRUE(game.GetTradeWindow()->IsOpen());
    EXPECT_EQ(game.GetTradeWindow()->partner, static_cast<int32_t>(pile->id));
    EXPECT_EQ(game.GetTradeWindow()->treasureSound, 1);
    EXPECT_TRUE(transcript->Take().empty());
    // In combat the window waits; a network game reports the pile as out of
    // step and asks for its removal.
    game.GetTradeWindow()->Deactivate();
    GetGameState()->combatState = COMBAT_STATE_COMBAT;
    GetGameState()->networkGame = 1;
    testsupport::LogCapture log;
    SetDebugLogging(true);
    Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(pile->id));
    EXPECT_FALSE(game.GetTradeWindow()->IsOpen());
    EXPECT_TRUE(log.Contains("Got a bad/out of sync treasure...."));
    EXPECT_EQ(transcript->Take(),
              (std::vector<TranscriptLine>{Line(GAMEMESSAGE_REMOVE_THING, ADDRESS_GAME, 0, ADDRESS_GAME_MASTER, 0,
                                                {static_cast<int32_t>(pile->id), 900}, true)}));
}

// A pile is used up by taking its gold, so its removal is requested even outside a network game. A
// container stays in the world, and its gold just drops to 0.
TEST_F(CGameTreasureTest, OpeningGoldOnlyRemovesAPileAndEmptiesAContainer) {
    CTreasure* pile = AddPile(0.0f, 900);
    pile->gold = 30;
    auto* chest = AddItem<CContainerItem>();
    chest->gold = 40;
    Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(pile->id));
    EXPECT_EQ(transcript->Take(),
              (std::vector<TranscriptLine>{Line(GAMEMESSAGE_REMOVE_THING, ADDRESS_GAME, 0, ADDRESS_GAME_MASTER, 0,
                                                {static_cast<int32_t>(pile->id), 900}, true)}));
    Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(chest->id));
    EXPECT_TRUE(transcript->Take().empty());
    EXPECT_EQ(chest->gold, 0u);
    EXPECT_NE(Registry().FindById(chest->id), nullptr);
}

TEST_F(CGameTreasureTest, OpeningSomethingEmptyTellsSoUnlessAConversationTakesOver) {
    struct Case {
        const char* what;
        bool network;
        bool conversation;
        size_t notices;
        size_t removals;
    };
    const Case cases[] = {
        {"single-player", false, false, 1, 0},
        {"conversation on opening", false, true, 0, 0},
        {"network game", true, false, 1, 1},
    };
    for (const Case& c : cases) {
        GetGameState()->networkGame = c.network ? 1 : 0;
        auto* chest = AddItem<CContainerItem>();
        chest->treasureLabel = 5;
        if (c.conversation) {
            // The name and the trigger together give the chest a conversation on opening, which
            // takes the place of the notice that it is empty.
            std::snprintf(chest->dialogueName, sizeof chest->dialogueName, "%s", "chestdlg");
            chest->dialogueTrigger = 2;
        }
        CTreasure* pile = AddPile(0.0f, 900);
        interface->shown.clear();
        Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(chest->id));
        Send(GAMEMESSAGE_TREASURE, {}, ADDRESS_THING, static_cast<int32_t>(pile->id));
        // The notice goes to the game itself and is shown in the same drain.
        EXPECT_EQ(interface->shown.size(), c.notices + 1) << c.what;
        EXPECT_EQ(transcript->Take().size(), c.removals) << c.what;
        // Opening the empty chest clears its label in a network game only; in single-player the 5
        // stays.
        EXPECT_EQ(chest->treasureLabel, c.network ? -1 : 5) << c.what;
    }
}

TEST_F(CGameTreasureTest, ARestShowsItsPictureAndCarriesTheFallenIntoFormation) {
    // Of these values only -8 gets the member carried to the leader at x 100. At -9, one point
    // lower, and at 1 the member stays at 300.
    for (int32_t hitPoints : {-8, -9, 1}) {
        auto [leader, member] = MakeParty(hitPoints);
        leader->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
        member->SetPosition(Vector3(300.0f, 0.0f, 0.0f));
        Send(GAMEMESSAGE_REST, {1, 3});
        Vector3 at;
        member->GetPosition(at);
        // Without ground under the formation a member's place is the
        // leader's own.
        EXPECT_FLOAT_EQ(at.x, hitPoints == -8 ? 100.0f : 300.0f) << hitPoints;
        EXPECT_FALSE(GetSystem()->interfaceManager->IsCursorEnabled()) << hitPoints;
        EXPECT_EQ(GetGameState()->networkRest, 0) << hitPoints;
        Send(GAMEMESSAGE_REST, {0});
        EXPECT_TRUE(GetSystem()->interfaceManager->IsCursorEnabled()) << hitPoints;
        // The member has to leave both the party and the world's group, or the next round's
        // MakeParty would start with the old member still listed.
        Party().RemovePartyMember(static_cast<int32_t>(member->id));
        game.GetWorld()->GetGroup().RemoveMember(static_cast<int32_t>(member->id));
    }
}

TEST_F(CGameTreasureTest, TheStartOfARestMovesOnlyTheMembersFiguresOn) {
    auto [leader, member] = MakeParty(10);
    const int32_t leaderId = static_cast<int32_t>(leader->id);
    // A message waiting for the leader stays for the leader's own next
    // update: the rest runs no member's update.
    transcript->Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, leaderId, GAMEMESSAGE_SHOW_TEXT, {954});
    Send(GAMEMESSAGE_REST, {1, 0});
    sGameMessage waiting;
    // A non-zero result means the message was still queued after the rest began, and 954
    // identifies it as the one posted above.
    EXPECT_NE(transcript->Queue().GetMessage(waiting, ADDRESS_THING, leaderId), 0);
    EXPECT_EQ(waiting.p1, 954);
    Send(GAMEMESSAGE_REST, {0});
}

TEST_F(CGameTreasureTest, EightHoursPassAtTheEndOfARestAndAutomaticGeneratorsRecharge) {
    // Eight hours on from 20 is 28, which wraps past midnight to the 4 checked below.
    game.GetWorld()->clock = 20.0f;
    auto* automatic = AddItem<CEffectGeneratorItem>();
    automatic->automatic = 1;
    automatic->charges = 0;  // it never fires
    auto* used = AddItem<CEffectGeneratorItem>();
    // A network game also marks the rest in networkRest, which stays 0 during a single-player
    // rest; the end of the rest clears it again.
    GetGameState()->networkGame = 1;
    Send(GAMEMESSAGE_REST, {1, 1});
    EXPECT_EQ(GetGameState()->networkRest, 1);
    EXPECT_TRUE(game.GetGameClock().IsStopped());
    Send(GAMEMESSAGE_REST, {0});
    // The end of the rest runs one step of the world, which moves the clock
    // and the timers on a little.
    EXPECT_NEAR(game.GetWorld()->clock, 4.0f, 0.01f);
    // Ten slots make 480000000. Floats of that size are 32 apart, so the tolerance of 64 allows
    // two such steps.
    EXPECT_NEAR(automatic->timer, 10 * 48000000.0f, 64.0f) << "one recharge per effect slot";
    EXPECT_LT(used->timer, 1000.0f);
    EXPECT_EQ(GetGameState()->networkRest, 0);
}

}  // namespace
