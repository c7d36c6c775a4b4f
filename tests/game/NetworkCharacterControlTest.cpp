// Which machine speaks for a player character in a network game, through
// the game object's own frames on a fixture level: the machine of the
// player who plays the character asks the host's game master for its
// actions and tells the others of its equipment and of its hand-over to
// the computer, and the other machines' copies follow what they are told.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/ItemTableScope.h"

namespace {

constexpr uint16_t RIGHT_HAND = 0x40;
// A special action the character aims at a thing straight away.
constexpr int32_t PENDING_SPECIAL = 0;
constexpr int32_t SPECIAL_ACTION = 2;
// The key command that opens a member's action menu at its main page.
constexpr int32_t CODE_KEY_COMMAND = 13;
constexpr int32_t PAGE_MAIN_KEY = 5;
constexpr int32_t ADDRESS_MENU = 8;

bool HasMessage(const std::vector<sGameMessage>& messages, int32_t code, int32_t senderId, int32_t recipientType,
                int32_t p1, int32_t p2) {
    for (const sGameMessage& message : messages) {
        if (message.code == code && message.senderId == senderId && message.recipientType == recipientType &&
            message.p1 == p1 && message.p2 == p2) {
            return true;
        }
    }
    return false;
}

// A member's hand-over to the computer as its machine sends it: the request
// to the game master and the word to the member's copies.
std::vector<sGameMessage> HandOverOf(int32_t character) {
    sGameMessage request;
    request.Set(ADDRESS_THING, character, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_PARTY_CHANGED, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0);
    sGameMessage word;
    word.Set(ADDRESS_THING, character, ADDRESS_THING, character, GAMEMESSAGE_PARTY_CHANGED, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             0);
    return {request, word};
}

sGameMessage SwapOf(int32_t character, int32_t item) {
    sGameMessage swap;
    swap.Set(ADDRESS_THING, character, ADDRESS_THING, character, GAMEMESSAGE_EQUIPMENT_SWAP, item, RIGHT_HAND, 0, 0,
             0, 0, 0, 0, 0, 0);
    return swap;
}

// Every member carries a sword of its own.
template <class Fixture>
class CharacterControlTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        if (this->HasFatalFailure()) return;
        sItemRecord sword = testsupport::MakeItemRecord(ITEM_KIND_MELEE, 1, 1);
        sword.slotMask = RIGHT_HAND;
        items_ = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{},
                                                                std::vector<sItemRecord>{sword});
        for (size_t place = 0; place < this->members.size(); ++place) {
            auto item = std::make_unique<CEquipment>();
            item->itemIndex = 0;
            CEquipment* made = item.get();
            this->Add(std::move(item));
            ASSERT_TRUE(this->Character(place).AddToInventoryPages(made));
            swords_.push_back(static_cast<int32_t>(made->id));
        }
    }
    void TearDown() override {
        items_.reset();
        Fixture::TearDown();
    }
    int32_t Id(size_t place) { return static_cast<int32_t>(this->Character(place).id); }
    // Only the member of the place is played on this machine.
    void PlayOnlyHere(size_t here) {
        for (size_t place = 0; place < this->members.size(); ++place) {
            this->Character(place).localControl = place == here ? 1 : 0;
            this->Character(place).playerControlled = 1;
        }
    }
    bool Wields(size_t place) {
        const sInventory* entry = this->Character(place).FindItem(swords_[place]);
        return entry != nullptr && entry->equipped != 0;
    }
    // The player aims the member's special action at another member, as the
    // pointer's pick tells the character.
    void AimSpecialAction(size_t place, int32_t target) {
        this->Character(place).pendingAction = PENDING_SPECIAL;
        this->Character(place).pendingActionArg = SPECIAL_ACTION;
        this->queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, Id(place), GAMEMESSAGE_TARGET, target, 0, 0, 0, 0, 0,
                                0, false, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) this->Step();
    }

    // The player opens the member's action menu and lets the computer play
    // it (the menu's last entry).
    void LetTheComputerPlay(size_t place) {
        this->queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_THING, Id(place), CODE_KEY_COMMAND, PAGE_MAIN_KEY, 0, 0, 0,
                                0, 0, 0, false, 0, 0, 0, 0, -1);
        this->Step();
        const CPlayerCharacter::sMenuList& menu = this->Character(place).topMenu;
        ASSERT_NE(menu.id, -1) << "member " << place;
        ASSERT_FALSE(menu.values.empty());
        this->queue.PostMessage(ADDRESS_MENU, menu.id, ADDRESS_THING, Id(place), GAMEMESSAGE_MENU_CHOICE,
                                static_cast<int32_t>(menu.values.size()) - 1, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < 3; ++frame) this->Step();
    }
    bool InParty(size_t place) { return this->game.GetGameMaster()->GetParty().IsMember(Id(place)); }

    std::vector<int32_t> swords_;

private:
    std::unique_ptr<testsupport::ItemTableScope> items_;
};

class JoinedControlTest : public CharacterControlTest<testsupport::JoinedLevelFixture> {
protected:
    void SetUp() override {
        CharacterControlTest::SetUp();
        if (HasFatalFailure()) return;
        StartSessionFromHost();
        if (HasFatalFailure()) return;
        PlayOnlyHere(0);
        joiner->handed.clear();
    }
    void FromHost(const sGameMessage& message) {
        joiner->ReceiveUpdate(testsupport::HOST_DATA_OBJECT,
                              EncodeGameMessage(message, cNetworkSession::HOST_MESSAGE_OWNER));
        for (int frame = 0; frame < 3; ++frame) Step();
    }
};

using HostedControlTest = CharacterControlTest<testsupport::HostedLevelFixture>;

TEST_F(JoinedControlTest, TheCharacterPlayedHereAsksTheHostsGameMasterAndTheOthersLeaveItToTheirMachines) {
    struct Case {
        size_t place;
        bool asks;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        joiner->handed.clear();
        const int32_t target = Id(c.place == 0 ? 2 : 3);
        AimSpecialAction(c.place, target);
        EXPECT_EQ(HasMessage(joiner->GameMessages(), GAMEMESSAGE_FIGHT_COMMAND, Id(c.place), ADDRESS_GAME_MASTER,
                             SPECIAL_ACTION, target),
                  c.asks)
            << "member " << c.place;
    }
}

TEST_F(JoinedControlTest, ASwordTakenUpHereIsToldToTheOthersAndTheirSwapsAreFollowedHere) {
    // The inventory sheet's drop on the hand.
    ASSERT_TRUE(Character(0).SwapEquipment(swords_[0], RIGHT_HAND, false, true));
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_TRUE(HasMessage(joiner->GameMessages(), GAMEMESSAGE_EQUIPMENT_SWAP, Id(0), ADDRESS_THING, swords_[0],
                           RIGHT_HAND));
    // The host passes the swap on to every machine: here it was made
    // already, and the sword stays in the hand.
    FromHost(SwapOf(Id(0), swords_[0]));
    EXPECT_TRUE(Wields(0));
    // Another machine's member takes up its sword.
    ASSERT_FALSE(Wields(1));
    FromHost(SwapOf(Id(1), swords_[1]));
    EXPECT_TRUE(Wields(1));
}

TEST_F(JoinedControlTest, LettingTheComputerPlayTheCharacterPlayedHereTellsTheHostAndTheOthersCopies) {
    // No other machine hands on the character played here.
    FromHost(HandOverOf(Id(0)).back());
    ASSERT_EQ(Character(0).playerControlled, 1);
    LetTheComputerPlay(0);
    const std::vector<sGameMessage> sent = joiner->GameMessages();
    EXPECT_TRUE(HasMessage(sent, GAMEMESSAGE_PARTY_CHANGED, Id(0), ADDRESS_GAME_MASTER, 0, 0));
    EXPECT_TRUE(HasMessage(sent, GAMEMESSAGE_PARTY_CHANGED, Id(0), ADDRESS_THING, 0, 0));
    EXPECT_EQ(Character(0).playerControlled, 0);
    EXPECT_FALSE(Character(0).IsLocallyControlled()) << "the host plans the computer's turns";
    // The host passes on another machine's word: the copy here follows.
    FromHost(HandOverOf(Id(1)).back());
    EXPECT_EQ(Character(1).playerControlled, 0);
    EXPECT_FALSE(Character(1).IsLocallyControlled());
}

// A busy report marks a character for position reports, but a joining
// machine reports only the characters played here: the host refuses word of
// any other.
TEST_F(JoinedControlTest, PositionsAreReportedForTheCharacterPlayedHereOnlyWhateverTheHostMarksBusy) {
    const auto busy = [this](size_t place) {
        const std::string text = std::to_string(Id(place)) + " 1";
        joiner->HearFromHost(NETPACKET_ACTOR_BUSY, std::vector<uint8_t>(text.begin(), text.end()));
    };
    // The member played here leads on this machine.
    sGameMessage leads;
    leads.Set(ADDRESS_INTERFACE, 0, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE, Id(0), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    FromHost(leads);
    ASSERT_TRUE(game.IsLocalControl());
    busy(0);
    busy(1);
    Step();
    ASSERT_EQ(Character(0).remoteReport, 1);
    ASSERT_EQ(Character(1).remoteReport, 1);
    joiner->handed.clear();
    // A round of the three-second report.
    for (int frame = 0; frame < 350; ++frame) Step();
    std::vector<int32_t> reported;
    for (const std::string& text : joiner->TextsOfKind(NETPACKET_ACTOR_STATE)) reported.push_back(std::stoi(text));
    ASSERT_FALSE(reported.empty());
    for (const int32_t id : reported) EXPECT_EQ(id, Id(0));
}

TEST_F(HostedControlTest, AJoinersHandOverToTheComputerIsFollowedOnTheHostOnlyForTheCharacterItPlays) {
    for (int frame = 0; frame < 3; ++frame) Step();
    PlayOnlyHere(0);
    host->SetActorController(Id(1), testsupport::FIRST_JOINER);
    host->SetActorController(Id(2), testsupport::SECOND_JOINER);
    struct Case {
        size_t place;
        bool follows;
        bool drivenHere;
    };
    // The first joiner plays the second member; the third is the second
    // joiner's and the first the host's.
    for (const Case c : {Case{1, true, true}, Case{2, false, false}, Case{0, false, true}}) {
        for (const sGameMessage& message : HandOverOf(Id(c.place))) {
            host->ReceiveUpdate(testsupport::JOINER_DATA_OBJECT,
                                EncodeGameMessage(message, testsupport::FIRST_JOINER));
        }
        for (int frame = 0; frame < 3; ++frame) Step();
        EXPECT_EQ(Character(c.place).playerControlled, c.follows ? 0 : 1) << "member " << c.place;
        EXPECT_EQ(InParty(c.place), !c.follows) << "member " << c.place;
        EXPECT_EQ(Character(c.place).IsLocallyControlled(), c.drivenHere) << "member " << c.place;
    }
}

TEST_F(HostedControlTest, AJoinersSwapIsFollowedOnTheHostAndTheHostsOwnIsToldToTheJoiners) {
    for (int frame = 0; frame < 3; ++frame) Step();
    PlayOnlyHere(0);
    host->handed.clear();
    // The first joiner plays the second member and takes up its sword.
    host->SetActorController(Id(1), testsupport::FIRST_JOINER);
    ASSERT_FALSE(Wields(1));
    host->ReceiveUpdate(testsupport::JOINER_DATA_OBJECT,
                        EncodeGameMessage(SwapOf(Id(1), swords_[1]), testsupport::FIRST_JOINER));
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_TRUE(Wields(1));
    // The host's own member tells the joiners when it takes up its sword.
    host->handed.clear();
    ASSERT_TRUE(Character(0).SwapEquipment(swords_[0], RIGHT_HAND, false, true));
    for (int frame = 0; frame < 3; ++frame) Step();
    EXPECT_TRUE(Wields(0));
    EXPECT_TRUE(HasMessage(host->GameMessages(), GAMEMESSAGE_EQUIPMENT_SWAP, Id(0), ADDRESS_THING, swords_[0],
                           RIGHT_HAND));
}

}  // namespace
