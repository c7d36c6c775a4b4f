/*
 * Runs SetUpNewCharacter on first-level characters and checks the feats, skill points, class
 * feature bits, hit points and starting items it gives. The fixture's Make puts a bare character
 * in the registry of a RulesWorld, and each test then calls the set-up once per character. Items
 * are found through the installed item tables by id, so the item test installs its own small table
 * first.
 */
#include "rules/NewCharacterSetUp.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "core/cMessageManager.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "tests/rules/RulesTestWorld.h"
#include "tests/support/ItemTableScope.h"
#include "things/cActorList.h"

namespace {

class NewCharacterSetUp : public testing::Test {
protected:
    // The manager pointer is global. The destructor clears it while queue_ still exists, so
    // nothing that runs as the members are destroyed, such as the clearing of the actors, can
    // reach a dead queue.
    NewCharacterSetUp() { SetMessageManager(&queue_); }
    ~NewCharacterSetUp() override { SetMessageManager(nullptr); }

    // A first-level character of the race and class in the registry, every
    // score 10 but those given.
    CPlayerCharacter& Make(uint8_t race, uint8_t characterClass, uint8_t strength = 18, uint8_t intelligence = 10) {
        // The registry takes ownership in Add, so the plain pointer is fetched before the move.
        // The returned reference holds until the registry is cleared with rules_.
        auto character = std::make_unique<CPlayerCharacter>();
        character->race = race;
        character->classCount = 1;
        character->classOrder[0] = characterClass;
        character->classLevel[characterClass] = 1;
        // Strength is entry 0 and Intelligence entry 3; the scores left at 10 add no modifier.
        character->abilityScore = {strength, 10, 10, intelligence, 10, 10};
        character->SetMaxHitPoints(6);
        character->SetHitPoints(6);
        character->world = &rules_.world;
        CPlayerCharacter* made = character.get();
        EXPECT_TRUE(rules_.Things().Add(std::move(character)));
        return *made;
    }
    static sItemRecord Item(uint16_t itemId, uint16_t kind, uint16_t slots) {
        sItemRecord record = testsupport::MakeItemRecord(kind);
        record.itemId = itemId;
        record.slotMask = slots;
        record.size = 4;
        return record;
    }

    rulestest::RulesWorld rules_;
    cMessageManager queue_;
};

TEST_F(NewCharacterSetUp, FeatsGrantedByRaceAndClass) {
    struct Case {
        uint8_t race;
        uint8_t characterClass;
        int feats;
    };
    // Every character gets one feat, race 0 one more and class 0 one more, so race 0 with class 0
    // has 1 + 1 + 1 = 3.
    for (const Case& c : {Case{0, 0, 3}, Case{1, 0, 2}, Case{0, 2, 2}, Case{1, 2, 1}, Case{4, 5, 1}, Case{0, 7, 2}}) {
        CPlayerCharacter& character = Make(c.race, c.characterClass);
        SetUpNewCharacter(&character);
        // Each feat is a single bit, so the number of set bits is the number of feats.
        EXPECT_EQ(std::popcount(character.featBits), c.feats) << "race " << int{c.race} << " class "
                                                             << int{c.characterClass};
    }
}

TEST_F(NewCharacterSetUp, StrengthBelow13SkipsTheStrengthFeatsAndAKnownFeatUsesNoGrant) {
    CPlayerCharacter& weak = Make(0, 0, 12);
    SetUpNewCharacter(&weak);
    // The list starts 0x800, 0x2000, 0x40, 0x2: the first needs Strength 13.
    EXPECT_EQ(weak.featBits, 0x2000u | 0x40u | 0x2u);

    CPlayerCharacter& trained = Make(1, 0);
    trained.SetFlags(0x2000);
    SetUpNewCharacter(&trained);
    // Two grants: 0x800 takes the first, 0x2000 is already known and is passed over, and 0x40
    // takes the second.
    EXPECT_EQ(trained.featBits, 0x2000u | 0x800u | 0x40u);
}

TEST_F(NewCharacterSetUp, SkillPointsAreAtLeastFourAndFourMoreForRace0) {
    struct Case {
        uint8_t race;
        uint8_t intelligence;
        int32_t points;
    };
    // Class 0 has 2 skill points a level; Intelligence 4 is modifier -3.
    for (const Case& c : {Case{1, 4, 4}, Case{0, 4, 8}, Case{1, 14, 16}, Case{0, 14, 20}}) {
        CPlayerCharacter& character = Make(c.race, 0, 18, c.intelligence);
        SetUpNewCharacter(&character);
        CPlayerCharacter& reference = Make(c.race, 0, 18, c.intelligence);
        // The expected ranks come from spending the expected points on an equal character, so the
        // test doesn't depend on how they are spread.
        reference.DistributeSkillPoints(0, c.points);
        EXPECT_EQ(character.skillRank, reference.skillRank) << int{c.race} << " " << int{c.intelligence};
        EXPECT_EQ(character.unspentSkillPoints, reference.unspentSkillPoints);
    }
}

TEST_F(NewCharacterSetUp, ClassFeatureBitsAndTheHitPointFeat) {
    CPlayerCharacter& monk = Make(1, 7);
    SetUpNewCharacter(&monk);
    // The mask leaves the other class bits untested.
    EXPECT_EQ(monk.classAbilityBits & 0x1C0u, 0x1C0u);
    // Class 3 prefers the feat worth 3 hit points.
    CPlayerCharacter& caster = Make(1, 3);
    SetUpNewCharacter(&caster);
    EXPECT_TRUE(caster.HasFeat(0x8000));
    // The feat raises both values from 6 to 9, so the character starts unhurt.
    EXPECT_EQ(caster.GetHitPoints(), 9);
    EXPECT_EQ(caster.GetMaxHitPoints(false), 9);
}

TEST_F(NewCharacterSetUp, StartingItemsAreCarriedTheFirstAndArmourWornAndMissingIdsSkipped) {
    // Class 0, race 0 starts with 27, 17, 1, 6, 774; the table lacks 6 and
    // 774.
    testsupport::ItemTableScope tables({}, {Item(1, ITEM_KIND_MELEE, 0x60), Item(17, ITEM_KIND_SHIELD, 0x20),
                                            Item(27, ITEM_KIND_MELEE, 0x40)});
    CPlayerCharacter& character = Make(0, 0);
    const int32_t before = rules_.Things().GetCount();
    SetUpNewCharacter(&character);
    // Each item is a thing in the registry as well as an entry in the inventory; the two missing
    // ids create neither.
    EXPECT_EQ(rules_.Things().GetCount(), before + 3);
    std::vector<uint16_t> carried;
    std::vector<uint8_t> worn;
    for (sInventory* entry = character.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        carried.push_back(entry->item->GetRecord()->itemId);
        worn.push_back(entry->equipped);
        EXPECT_EQ(entry->item->GetOwnerId(), static_cast<int32_t>(character.id));
        EXPECT_EQ(entry->item->lightingMode, LIGHTING_FLAT);
        EXPECT_NE(rules_.Things().FindById(entry->item->id), nullptr);
    }
    EXPECT_EQ(carried, (std::vector<uint16_t>{27, 17, 1}));
    // 27 is worn as the first item and 17 as the shield; 1 is only carried.
    EXPECT_EQ(worn, (std::vector<uint8_t>{1, 1, 0}));
    EXPECT_TRUE(rules_.log.Contains("starting item 6 is not in the item table"));
    EXPECT_TRUE(rules_.log.Contains("starting item 774 is not in the item table"));
}

TEST_F(NewCharacterSetUp, StartingEquipmentRowsByRace) {
    EXPECT_EQ(GetStartingEquipment(0, 1), (std::array<int32_t, 5>{16, 17, 1, 6, 774}));
    // Unused places of the five are -1.
    EXPECT_EQ(GetStartingEquipment(3, 4), (std::array<int32_t, 5>{677, 15, 774, -1, -1}));
    EXPECT_EQ(GetStartingEquipment(3, 1), GetStartingEquipment(3, 0));
    // An index outside the table gives a row with no items, so callers need no separate check.
    EXPECT_EQ(GetStartingEquipment(8, 0), (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
}

}  // namespace
