#include "rules/CEquipment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "rules/CBrelActor.h"
#include "tests/support/ByteFile.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

using testsupport::MakeItemRecord;

constexpr uint64_t CREATURE_BIT_5 = uint64_t{1} << 5;

// Properties: 0 +2 attack of type 3 against everyone; 1 +3 attack of type
// 3 against creature-type bit 5 only; 2 +1 Wisdom and -2 armour class of
// type 0; 3 +4 attack of type 3 with a mask of all ones.
std::vector<sItemProperty> Properties() {
    std::vector<sItemProperty> properties(4);
    properties[0].attackBonus = 2;
    properties[0].bonusType = 3;
    properties[1].attackBonus = 3;
    properties[1].bonusType = 3;
    properties[1].creatureMask = CREATURE_BIT_5;
    properties[2].abilityIndex = 4;
    properties[2].abilityBonus = 1;
    properties[2].armorClassBonus = -2;
    properties[2].bonusType = 0;
    properties[3].attackBonus = 4;
    properties[3].bonusType = 3;
    properties[3].creatureMask = ~uint64_t{0};
    return properties;
}

// Items: 0 a sword (model 14) with properties 0 and 1 in slots 0 and 2;
// 1 an item without model, 7 charges, property 2; 2 a sword with property
// 1 alone; 3 properties 0 and 3 in slots 0 and 1.
std::vector<sItemRecord> Items() {
    sItemRecord sword = MakeItemRecord(1);
    sword.modelIndex = 14;
    sword.itemId = 301;
    sword.propertyIds[0] = 0;
    sword.propertyIds[2] = 1;
    sItemRecord wand = MakeItemRecord(6);
    wand.initialCharges = 7;
    wand.itemId = 302;
    wand.propertyIds[1] = 2;
    sItemRecord bane = MakeItemRecord(1);
    bane.itemId = 303;
    bane.propertyIds[0] = 1;
    sItemRecord both = MakeItemRecord(1);
    both.itemId = 304;
    both.propertyIds[0] = 0;
    both.propertyIds[1] = 3;
    return {sword, wand, bane, both};
}

class CEquipmentTest : public ::testing::Test {
protected:
    // A holder in the world carrying a new item of the record; the item.
    CEquipment& Carried(int32_t index) {
        auto item = std::make_unique<CEquipment>();
        item->SetItem(index, &world_);
        item->SetOwnerId(static_cast<int32_t>(holder_->id));
        CEquipment* added = item.get();
        EXPECT_TRUE(world_.GetActorList().Add(std::move(item)));
        return *added;
    }

    testsupport::ItemTableScope tables_{Properties(), Items()};
    testsupport::RecordingServices services_;
    CWorld world_;
    CBrelActor* holder_ = [this] {
        auto actor = std::make_unique<CBrelActor>();
        CBrelActor* added = actor.get();
        world_.GetActorList().Add(std::move(actor));
        return added;
    }();
};

TEST_F(CEquipmentTest, BindingToARecord) {
    CEquipment sword;
    EXPECT_EQ(sword.thingType, THING_TYPE_EQUIPMENT);
    EXPECT_EQ(sword.GetOwnerId(), -1);
    sword.SetItem(0, &world_);
    EXPECT_EQ(sword.itemIndex, 0);
    EXPECT_STREQ(sword.GetKindName(), "inventory");
    EXPECT_EQ(sword.world, &world_);
    CEquipment wand;
    wand.identified = 0;
    wand.SetItem(1, &world_);
    EXPECT_EQ(wand.charges, 7);
    EXPECT_EQ(wand.identified, 1);
    EXPECT_EQ(services_.loaded, (std::vector<std::string>{"shortsword.wsm", "nomodel.wsm"}));

    testsupport::LogCapture log;
    CEquipment unbound;
    unbound.SetItem(4, &world_);
    EXPECT_TRUE(log.Contains(" Received bad equipment reference game may crash\n"));
    EXPECT_EQ(unbound.itemIndex, 0);
    EXPECT_EQ(unbound.modelId, 0);
    EXPECT_EQ(services_.loaded.size(), 2u);
}

TEST_F(CEquipmentTest, PropertyBonuses) {
    struct Case {
        int32_t item;
        int32_t kind;
        int32_t type;
        uint64_t opponent;
        int8_t bonus;
    };
    const uint64_t none = ~uint64_t{0};
    const Case cases[] = {
        // The later slot wins; the earlier one is not added.
        {0, 18, 3, CREATURE_BIT_5, 3},
        // Without that opponent the later slot does not count.
        {0, 18, 3, none, 2},
        {0, 18, 3, uint64_t{1} << 6, 2},
        // Type 14 asks for any type; other types give nothing.
        {0, 18, 14, none, 2},
        {0, 18, 2, none, 0},
        // A property counts only for the kinds it has a byte for.
        {0, 19, 3, none, 0},
        {1, 4, 0, none, 1},
        {1, 3, 0, none, 0},
        {1, 12, 0, none, -2},
        {1, 13, 0, none, 0},
        // A restricted property alone against no opponent.
        {2, 18, 3, none, 0},
        {2, 18, 3, CREATURE_BIT_5 | 1, 3},
        // A mask of all ones counts for everyone.
        {3, 18, 3, none, 4},
    };
    for (const Case& c : cases) {
        holder_->opponentTypeMask = c.opponent;
        EXPECT_EQ(Carried(c.item).GetBonus(c.kind, c.type), c.bonus) << c.item << " " << c.kind << " " << c.type;
    }
    // A restricted property of an item whose holder is gone gives nothing.
    holder_->opponentTypeMask = CREATURE_BIT_5;
    CEquipment& orphan = Carried(0);
    orphan.SetOwnerId(-1);
    EXPECT_EQ(orphan.GetBonus(18, 3), 0);
    CEquipment loose;
    // Unbound, it reads record 0, whose restricted property finds no holder.
    EXPECT_EQ(loose.GetBonus(18, 3), 0);
}

TEST_F(CEquipmentTest, MagicItemsGlowBlue) {
    CEquipment& sword = Carried(0);  // its first property is set
    CEquipment& bane = Carried(2);
    CEquipment& plain = Carried(1);  // first property slot empty
    for (CEquipment* item : {&sword, &plain}) {
        item->tint = {1.0f, 0.5f, 0.25f, 0.75f};
        item->SetLightingMode(LIGHTING_LIT);
        item->SaveTint();
    }
    sword.SetHighlight(0, true);
    EXPECT_EQ(sword.lightingMode, LIGHTING_FLAT);
    EXPECT_FLOAT_EQ(sword.tint.a, 0.0f);
    EXPECT_FLOAT_EQ(sword.tint.r, 0.0f);
    EXPECT_FLOAT_EQ(sword.tint.g, 0.0f);
    EXPECT_FLOAT_EQ(sword.tint.b, 1.0f);
    sword.SetHighlight(0, false);
    EXPECT_EQ(sword.lightingMode, LIGHTING_LIT);
    EXPECT_NEAR(sword.tint.r, 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR(sword.tint.b, 0.75f, 1.0f / 255.0f);
    // Other highlight types and plain items keep their look.
    bane.SetHighlight(1, true);
    EXPECT_EQ(bane.lightingMode, LIGHTING_LIT);
    plain.SetHighlight(0, true);
    EXPECT_EQ(plain.lightingMode, LIGHTING_LIT);
    EXPECT_FLOAT_EQ(plain.tint.r, 0.5f);
}

class CEquipmentFileTest : public CEquipmentTest {
protected:
    cFileHandle& Saved(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, "equipment.txt", bytes));
        return file_;
    }

    testsupport::TempDir folder_{true};
    cFileHandle file_;
};

TEST_F(CEquipmentFileTest, SaveRecordRoundTrip) {
    CEquipment& wand = Carried(1);
    wand.charges = 3;
    wand.identified = 0;
    {
        cFileHandle out;
        ASSERT_EQ(out.Open("equipment.txt", "wb"), 0);
        ASSERT_TRUE(wand.SaveFile(&out));
    }
    ASSERT_EQ(file_.Open("equipment.txt", "rb"), 0);
    std::vector<uint8_t> bytes(16);
    ASSERT_EQ(file_.Read(bytes.data(), 1, bytes.size()), 8);
    const uint16_t serial = static_cast<uint16_t>(wand.id % CEquipment::SERIAL_MODULUS);
    EXPECT_EQ(bytes[0], 302 & 0xFF);
    EXPECT_EQ(bytes[1], 302 >> 8);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[4], serial & 0xFF);
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 0);
    file_.Seek(0, 0);
    CEquipment loaded;
    ASSERT_TRUE(loaded.LoadFile(&file_, &world_, 30));
    EXPECT_EQ(loaded.itemIndex, 1);
    EXPECT_EQ(loaded.charges, 3);
    EXPECT_EQ(loaded.identified, 0);
    EXPECT_EQ(loaded.id, serial);
}

TEST_F(CEquipmentFileTest, OlderSixByteRecords) {
    ByteWriter v26;
    v26.U16(304);
    v26.U16(9);
    v26.U16(1);
    CEquipment loaded;
    ASSERT_TRUE(loaded.LoadFile(&Saved(v26.Data()), &world_, 26));
    EXPECT_EQ(loaded.itemIndex, 3);
    EXPECT_EQ(loaded.charges, 9);
    EXPECT_EQ(loaded.identified, 1);
    EXPECT_EQ(loaded.id, 0u);
    // The same six bytes are short for a newer save.
    testsupport::LogCapture log;
    CEquipment newer;
    EXPECT_FALSE(newer.LoadFile(&Saved(v26.Data()), &world_, 27));
    EXPECT_TRUE(log.Contains("CEquipment::LoadFile: Can't read EquipmentSaveData record.\n"));
}

TEST_F(CEquipmentFileTest, UnknownItemsStayUnboundAndShortRecordsFail) {
    ByteWriter unknown;
    unknown.U16(999);
    unknown.U16(4);
    unknown.U16(77);
    unknown.U8(1);
    unknown.U8(0);
    CEquipment loaded;
    ASSERT_TRUE(loaded.LoadFile(&Saved(unknown.Data()), &world_, 40));
    EXPECT_EQ(loaded.itemIndex, 0);
    EXPECT_EQ(loaded.modelId, 0);
    EXPECT_EQ(loaded.charges, 4);
    EXPECT_EQ(loaded.id, 77u);
    for (size_t size = 0; size < 6; ++size) {
        std::vector<uint8_t> cut(unknown.Data().begin(), unknown.Data().begin() + static_cast<long>(size));
        CEquipment target;
        target.charges = 12;
        EXPECT_FALSE(target.LoadFile(&Saved(cut), &world_, 20)) << size;
        EXPECT_EQ(target.charges, 12) << size;
    }
    testsupport::LogCapture log;
    cFileHandle closed;
    EXPECT_FALSE(Carried(0).SaveFile(&closed));
    EXPECT_TRUE(log.Contains("CEquipment::SaveFile : Unable to write out EquipmentSaveData to file."));
}

}  // namespace
