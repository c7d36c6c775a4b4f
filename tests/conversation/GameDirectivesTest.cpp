// The game directives against a world with a party: damage with the last
// member's protection, abilities and hit points, healing, gold and items
// taken, items given (once-per-call sound, piles near the party), the
// game-state queries and encounter states, and object states.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "conversation/ConversationEngine.h"
#include "conversation/PlayConversation.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "dialogue/DialogueDatabase.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "tests/conversation/ConversationTestRig.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/MessageLog.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"

namespace conversationtest {
namespace {

using forge::Constant;
using forge::DirectiveDesc;
using forge::Variable;

constexpr uint8_t cctDAMAGE = 53;
constexpr uint8_t cctAWARDXP = 59;
constexpr uint8_t cctSENDCHAR = 80;
constexpr uint8_t cctANIMCHAR = 81;
constexpr uint8_t cctADDCHAR = 96;
constexpr uint8_t cctCOMBAT = 122;
constexpr uint8_t cctSETCHAR = 124;
constexpr uint8_t cctADDITEM = 61;
constexpr uint8_t cctSUBITEM = 71;
constexpr uint8_t ccCHAIN = 83;
constexpr uint8_t cctFETCH = 84;
constexpr uint8_t cctENCSTATE = 85;
constexpr uint8_t cctMODSTAT = 120;
constexpr uint8_t cctSETSTATE = 121;
constexpr uint8_t cctHEAL = 123;
// The item directives name an item by its id, while Give takes the row of the item table, where
// the sword is row 0 and the axe row 1.
constexpr uint16_t SWORD = 82;
constexpr uint16_t AXE = 145;

class GameDirectivesTest : public ConversationRig {
protected:
    GameDirectivesTest() {
        std::vector<sItemRecord> items = {testsupport::MakeItemRecord(1), testsupport::MakeItemRecord(1)};
        items[0].itemId = SWORD;
        items[1].itemId = AXE;
        table = std::make_unique<testsupport::ItemTableScope>(std::vector<sItemProperty>{}, items);
        SetNamedCharacters(roster.data());
    }
    // The roster was handed over as a bare pointer, so it is withdrawn before the array goes away
    // with the fixture.
    ~GameDirectivesTest() override { SetNamedCharacters(nullptr); }

    // A party member with the hit points (of 20), standing at the point.
    CPlayerCharacter* AddMember(int32_t hitPoints, const char* tag = "", const Vector3& at = {0, 0, 0}) {
        // The actor list takes ownership, so the pointer returned is valid only while the member
        // stays in that list. Party and group are given the id, read after Add, and a member
        // becomes the leader when the group has none.
        auto owned = std::make_unique<CPlayerCharacter>();
        CPlayerCharacter* character = owned.get();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        character->world = &world;
        character->maxHitPoints = 20;
        character->hitPoints = hitPoints;
        character->SetUniqueId(tag);
        character->SetPosition(at);
        EXPECT_TRUE(world.GetActorList().Add(std::move(owned)));
        master.GetParty().AddPartyMember(static_cast<int32_t>(character->id));
        if (world.GetGroup().GetLeaderId() < 0) world.GetGroup().SetLeader(static_cast<int32_t>(character->id));
        return character;
    }
    // An item of the row in the holder's inventory.
    CEquipment* Give(CBrelActor& holder, int32_t row, bool equipped = false) {
        // The actor list owns the item; the holder's entry is made from a bare pointer to it. A
        // null entry fails the test but is not written through.
        auto owned = std::make_unique<CEquipment>();
        CEquipment* item = owned.get();
        item->itemIndex = static_cast<uint16_t>(row);
        EXPECT_TRUE(world.GetActorList().Add(std::move(owned)));
        sInventory* entry = holder.AppendInventoryEntry(item);
        EXPECT_NE(entry, nullptr);
        if (entry != nullptr) entry->equipped = equipped ? 1 : 0;
        return item;
    }
    // Plays a conversation whose start list is the directives (and that has
    // nothing to say).
    void Run(const std::vector<DirectiveDesc>& directives, std::vector<forge::ProjectConversation> more = {}) {
        // The script is number 0 and the extra conversations follow it, so a ccCHAIN to 1 reaches
        // the first of them.
        forge::ProjectConversation script = Conversation("script", 1);
        script.desc.startList = directives;
        more.insert(more.begin(), script);
        Load(more);
        ASSERT_TRUE(PlayConversation(0, 0));
    }
    uint16_t Fetch(uint16_t query, uint16_t argument = 0) {
        // No answer expected in these tests is 777, so a query that leaves the variable alone
        // cannot pass for one that answered 0. The target variable is passed by number, as a
        // constant.
        Var(9) = 777;
        Run({{cctFETCH, {Constant(query), Constant(9), Constant(argument)}}});
        return Var(9);
    }
    // Counts entries in the voice package, whether or not they are playing, so the number adds up
    // over several calls. A null package counts as none, and empty slots are passed over.
    int ItemSoundsAdded() const {
        cSoundPackage* package = GetVoicePackage();
        int count = 0;
        for (int32_t slot = 0; package != nullptr && slot < package->GetCount(); ++slot) {
            if (package->GetSound(slot) != nullptr && package->GetSound(slot)->GetName() == "gotstuff.wav") ++count;
        }
        return count;
    }

    std::unique_ptr<testsupport::ItemTableScope> table;
    std::array<NamedCharacterRecord, NAMED_CHARACTER_COUNT> roster{};
};

TEST_F(GameDirectivesTest, DamageNeverTakesTheLastStandingMember) {
    struct Case {
        bool second;
        int32_t expected;
    };
    // Alone, the member drops from 12 to 1 instead of falling. With a second one standing the full
    // 100 is taken, which leaves 12 - 100 = -88.
    for (const Case& c : {Case{false, 1}, Case{true, 12 - 100}}) {
        SCOPED_TRACE(c.second);
        // Actor list and party are both emptied, or the member left at 1 by the first case would
        // still be there in the second.
        world.GetActorList().Clear();
        master.GetParty() = CParty();
        CPlayerCharacter* target = AddMember(12);
        if (c.second) AddMember(15);
        world.GetActorList().SelectById(static_cast<int32_t>(target->id));
        // Each Run loads a new project, so the dialogues of the one before are freed first.
        Free_All_Dialogues();
        Run({{cctDAMAGE, {Constant(0), Constant(100), Constant(0)}}});
        EXPECT_EQ(target->hitPoints, c.expected);
    }
}

TEST_F(GameDirectivesTest, DamageOfKindTwoBringsTheTargetDownToTheValue) {
    CPlayerCharacter* target = AddMember(20);
    AddMember(20);
    world.GetActorList().SelectById(static_cast<int32_t>(target->id));
    // The 5 is the value to end at: 20 becomes 5, where taking 5 away would leave 15. The second
    // member keeps the protection of the last one out of play.
    Run({{cctDAMAGE, {Constant(2), Constant(5), Constant(0)}}});
    EXPECT_EQ(target->hitPoints, 5);
}

TEST_F(GameDirectivesTest, ConstitutionRaisesTheMaximumByTheLevelPerModifierStep) {
    CPlayerCharacter* character = AddMember(20);
    // Constitution is index 2 in the array but number 4 in the directive. Going from 13 to 15
    // lifts its modifier from +1 to +2, and one step at class level 5 adds 5 hit points, so 30
    // becomes 35.
    character->abilityScore[2] = 13;
    character->classOrder[0] = 0;
    character->classCount = 1;
    character->classLevel[0] = 5;
    character->maxHitPoints = 30;
    world.GetActorList().SelectById(static_cast<int32_t>(character->id));
    // Ability number 4 is Constitution.
    Run({{cctMODSTAT, {Constant(4), Constant(0), Constant(2)}}});
    EXPECT_EQ(character->abilityScore[2], 15);
    EXPECT_EQ(character->maxHitPoints, 35);
}

TEST_F(GameDirectivesTest, AnAbilityLoweredBelowZeroStaysAtZeroAndHitPointsChangeTheMaximum) {
    CPlayerCharacter* character = AddMember(20);
    character->abilityScore[0] = 0;
    world.GetActorList().SelectById(static_cast<int32_t>(character->id));
    // A second operand of 1 lowers, where the 0 in the test above raised. The score would reach -1
    // and is held at 0; number 6 is the maximum of hit points, and 20 - 5 = 15.
    Run({{cctMODSTAT, {Constant(0), Constant(1), Constant(1)}}, {cctMODSTAT, {Constant(6), Constant(1), Constant(5)}}});
    EXPECT_EQ(character->abilityScore[0], 0);
    EXPECT_EQ(character->maxHitPoints, 15);
}

TEST_F(GameDirectivesTest, HealingOfKindTwoReachesTheFallenAndKindZeroDoesNot) {
    CPlayerCharacter* fallen = AddMember(-10);
    // The start of a log line: message code, sender, receiver. The test looks for the message to
    // the fallen member, not at his hit points.
    const std::string fallenLine = "51 16:0 -> 2:" + std::to_string(fallen->id);
    for (uint16_t kind : {0, 2}) {
        SCOPED_TRACE(kind);
        testsupport::MessageLog log(messages.queue);
        Free_All_Dialogues();
        Run({{cctHEAL, {Constant(kind)}}});
        bool reached = false;
        for (const std::string& line : log.Lines()) reached = reached || line.rfind(fallenLine, 0) == 0;
        EXPECT_EQ(reached, kind == 2);
    }
}

TEST_F(GameDirectivesTest, GoldTakenIsSharedOutWithNobodyBelowZero) {
    CPlayerCharacter* a = AddMember(20);
    CPlayerCharacter* b = AddMember(20);
    CPlayerCharacter* c = AddMember(20);
    a->gold = 50;
    b->gold = 2;
    c->gold = 50;
    // 10 among three is 3 each, the fraction dropped. b has only 2, and the 1 he lacks comes from
    // a, so they lose 4, 2 and 3. That makes 9 in all, as the remainder of the division is not
    // collected.
    Run({{cctSUBITEM, {Constant(10), Variable(0)}}});
    EXPECT_EQ(a->gold, 46u);
    EXPECT_EQ(b->gold, 0u);
    EXPECT_EQ(c->gold, 47u);
}

TEST_F(GameDirectivesTest, AnItemTakenIsUnequippedAndLeavesTheFirstHolderOnly) {
    CPlayerCharacter* first = AddMember(20);
    CPlayerCharacter* second = AddMember(20);
    CEquipment* worn = Give(*first, 0, true);
    // The id is noted beforehand because the directive removes the item from the world, after
    // which worn must not be read.
    const ThingId wornId = worn->id;
    Give(*second, 0);
    Run({{cctSUBITEM, {Constant(SWORD), Constant(0)}}});
    EXPECT_EQ(first->inventory, nullptr);
    EXPECT_NE(second->inventory, nullptr);
    EXPECT_EQ(world.GetActorList().FindById(wornId), nullptr);
}

TEST_F(GameDirectivesTest, TheItemSoundPlaysOncePerCallChainsIncluded) {
    WriteSound("gotstuff.wav");
    AddMember(20);
    forge::ProjectConversation chained = Conversation("chained", 1);
    chained.desc.startList = {{cctADDITEM, {Constant(AXE), Constant(0)}}};
    // Conversation 0 gives the sword and chains to 1, which gives the axe: two items but one
    // sound, as both belong to one PlayConversation. Starting 1 directly is a new call and adds
    // the second sound.
    Run({{cctADDITEM, {Constant(SWORD), Constant(0)}}, {ccCHAIN, {Constant(1)}}}, {chained});
    EXPECT_EQ(ItemSoundsAdded(), 1);
    ASSERT_TRUE(PlayConversation(1, 0));
    EXPECT_EQ(ItemSoundsAdded(), 2);
}

TEST_F(GameDirectivesTest, ItemsForAPileGoIntoThePileNearThePartyAndAnUnknownIdGivesNothing) {
    AddMember(20, "", Vector3(100, 100, 0));
    // A second operand of 1 sends the item to a pile. The sword starts one and the axe joins it;
    // 999 is in no row of the table, so two items are counted and not three.
    Run({{cctADDITEM, {Constant(SWORD), Constant(1)}},
         {cctADDITEM, {Constant(AXE), Constant(1)}},
         {cctADDITEM, {Constant(999), Constant(0)}}});
    std::vector<CTreasure*> piles;
    int items = 0;
    for (cRenderedThing* thing = world.GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (auto* pile = dynamic_cast<CTreasure*>(thing)) piles.push_back(pile);
        if (thing->thingType == THING_TYPE_EQUIPMENT) ++items;
    }
    ASSERT_EQ(piles.size(), 1u);
    EXPECT_EQ(items, 2);
}

TEST_F(GameDirectivesTest, QueriesAnswerFromTheParty) {
    CPlayerCharacter* athan = AddMember(10, "athan");
    CPlayerCharacter* fallen = AddMember(-12);
    // If the fallen member were counted, his -12 of 40 would pull the health query away from the
    // 50 that 10 of 20 gives.
    fallen->maxHitPoints = 40;
    Give(*athan, 0, true);
    world.GetActorList().SelectById(static_cast<int32_t>(athan->id));
    std::strcpy(roster[3].name, "geb");
    roster[3].deadFlag = 1;
    struct Case {
        uint16_t query;
        uint16_t argument;
        uint16_t answer;
    };
    const Case cases[] = {
        {1, 0, 1},    // INVENTORY of the sword (argument 0 is item 82)
        {1, 1, 0},    // INVENTORY of the axe, which nobody carries
        {2, 0, 1},    // EQUIPPED
        {5, 0, 50},   // SVHEALTH: 10 of 20; the member at -12 is left out
        {7, 0, 100},  // SVSPELLS: no spell caster
        {13, 0, 5},   // SVSELECTED "athan"
        {11, 3, 0},   // SVDEAD of a dead entry
        {11, 4, 1},   // SVDEAD of a living one
        {6, 1, 1},    // SVNUMBERS at -10 or below
        {12, 2, 1},   // SVINPARTY "athan"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.query) + " " + std::to_string(c.argument));
        Free_All_Dialogues();
        EXPECT_EQ(Fetch(c.query, c.argument), c.answer);
    }
}

TEST_F(GameDirectivesTest, SelectedCharacterNumberIsTenForOthersAndHealthWithNobodyIsZero) {
    CPlayerCharacter* stranger = AddMember(-20, "stranger");
    world.GetActorList().SelectById(static_cast<int32_t>(stranger->id));
    EXPECT_EQ(Fetch(13), 10);
    Free_All_Dialogues();
    // At -20 the only member is left out, so there are no hit points to form a percentage from and
    // the answer is 0.
    EXPECT_EQ(Fetch(5), 0);
}

TEST_F(GameDirectivesTest, EncounterStatesMapTheirFlags) {
    struct Case {
        int8_t flag;
        uint16_t answer;
    };
    // The answers are not the flag values: 1 and 2 change places, 4 becomes 3 and 7 becomes 4. A 0
    // here means that no flag is added at all.
    for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{4, 3}, Case{7, 4}, Case{0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.flag));
        game.state.gameFlags.reset();
        if (c.flag != 0) game.AddFlag(2, "pack", c.flag);
        std::array<std::vector<forge::NameDesc>, 7> names;
        names[1] = {forge::NameDesc{"pack", "pack.ck"}};
        forge::ProjectConversation script = Conversation("script", 1);
        script.desc.startList = {{cctENCSTATE, {Constant(0), Constant(8)}}};
        Free_All_Dialogues();
        Var(8) = 99;
        Load({script}, {}, names);
        ASSERT_TRUE(PlayConversation(0, 0));
        EXPECT_EQ(Var(8), c.answer);
    }
}

TEST_F(GameDirectivesTest, AnObjectStateOfAnotherLevelIsRecordedAsAGameFlag) {
    std::array<std::vector<forge::NameDesc>, 7> names;
    names[4] = {forge::NameDesc{"gate", "gate.cj"}};
    forge::ProjectConversation script = Conversation("script", 1);
    script.desc.startList = {{cctSETSTATE, {Constant(0), Constant(0)}}};
    Load({script}, {}, names);
    ASSERT_TRUE(PlayConversation(0, 0));
    // The test puts no thing called gate into the world, so the state goes into a flag under the
    // object's name, with 1 for the directive's state 0.
    EXPECT_EQ(master.GetGameFlag("gate", 3), 1);
}

TEST_F(GameDirectivesTest, CharacterDirectivesActOnTheNamedCharacter) {
    CPlayerCharacter* kellan = AddMember(20, "kellan");
    std::strcpy(roster[2].name, "tudo");
    std::strcpy(roster[5].name, "tudo");
    std::array<std::vector<forge::NameDesc>, 7> names;
    names[2] = {forge::NameDesc{"nowhere", "nowhere.cw"}};
    names[3] = {forge::NameDesc{"kellan", "kellan.cl"}, forge::NameDesc{"tudo", "tudo.cl"}};
    forge::ProjectConversation script = Conversation("script", 1);
    // The operands are indexes into the name lists above: character 0 is kellan, character 1 is
    // tudo, and the second operand of cctSENDCHAR picks the waypoint nowhere.
    script.desc.startList = {{cctSENDCHAR, {Constant(0), Constant(0)}},
                             {cctANIMCHAR, {Constant(0), Constant(7)}},
                             {cctSETCHAR, {Constant(1), Constant(0)}},
                             {cctADDCHAR, {Constant(1)}}};
    testsupport::MessageLog log(messages.queue);
    Load({script}, {}, names);
    ASSERT_TRUE(PlayConversation(0, 0));
    // No path node has the waypoint's name: nobody moves.
    for (const std::string& line : log.Lines()) EXPECT_NE(line.rfind(std::to_string(GAMEMESSAGE_MOVE_TO) + " ", 0), 0u);
    // Animation 7 fades the character out.
    EXPECT_EQ(kellan->fadeActive, 1);
    EXPECT_FLOAT_EQ(kellan->fadeOpacity, 0.6f);
    EXPECT_FLOAT_EQ(kellan->fadeTarget, 0.0f);
    EXPECT_FLOAT_EQ(kellan->fadeRate, 0.3f);
    // Only the first of two entries of the name takes the status.
    EXPECT_EQ(roster[2].state, 11);
    EXPECT_EQ(roster[5].state, 3);
    // cctADDCHAR reaches the host with the name, not the index. The size is asserted because the
    // next line reads the first entry.
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0], "tudo");
}

TEST_F(GameDirectivesTest, ExperienceGoesToEveryMemberAfterASecond) {
    CPlayerCharacter* a = AddMember(20);
    CPlayerCharacter* b = AddMember(20);
    testsupport::MessageLog log(messages.queue);
    // The game master gets the world for this run only and loses it again before the checks.
    master.world = &world;
    Run({{cctAWARDXP, {Constant(250)}}});
    master.world = nullptr;
    int awards = 0;
    for (const std::string& line : log.Lines()) {
        for (const CPlayerCharacter* member : {a, b}) {
            // Each member gets the full 250, not a share. The bracket behind the id ends the
            // number, so id 1 cannot match id 10; +1000 is the delay of one second in
            // milliseconds.
            const std::string award = std::to_string(GAMEMESSAGE_AWARD_EXPERIENCE) + " 14:0 -> 2:" +
                                      std::to_string(member->id) + " [250 ";
            if (line.rfind(award, 0) == 0 && line.find("+1000") != std::string::npos) ++awards;
        }
    }
    EXPECT_EQ(awards, 2);
}

TEST_F(GameDirectivesTest, AGenericFightWithASpeakerWhoIsNoCreatureStartsNothing) {
    AddMember(20);
    std::array<std::vector<forge::NameDesc>, 7> names;
    names[1] = {forge::NameDesc{"generic", "generic.ck"}};
    forge::ProjectConversation script = Conversation("script", 1);
    script.desc.startList = {{cctCOMBAT, {Constant(0), Constant(0), Constant(0), Constant(0)}}};
    testsupport::MessageLog log(messages.queue);
    Load({script}, {}, names);
    ASSERT_TRUE(PlayConversation(0, 0));
    for (const std::string& line : log.Lines()) {
        // The space after the code keeps a longer code with the same first digits from matching.
        EXPECT_NE(line.rfind(std::to_string(GAMEMESSAGE_SPAWN_ENCOUNTER) + " ", 0), 0u);
    }
}

}  // namespace
}  // namespace conversationtest
