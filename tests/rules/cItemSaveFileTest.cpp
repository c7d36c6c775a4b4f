/*
 * Tests the saving and loading of interactive items at two levels: the bare record as bytes, and
 * whole items through a file. The record tests write one sample, look at its bytes by offset and
 * read it back, complete or cut short. The fixture's RoundTrip saves an item placed in a test
 * world, skips two leading words and loads the rest into a fresh object, which the tests compare
 * with the first. Other tests pin the state and charges an item is saved with, and put damaged
 * records behind an intact actor part. The file tests share one file name, so each save replaces
 * the last.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "rules/CConsumerItem.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "rules/ItemSaveLayout.h"
#include "rules/cItem.h"
#include "rules/itemSaveData.h"
#include "tests/support/ByteFile.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t SAVE_VERSION = 37;
constexpr const char* SAVE_NAME = "items.dat";

// A record with a different value in every field.
itemSaveData SampleRecord() {
    itemSaveData record;
    record.position[0] = 1.5f;
    record.position[1] = -2.0f;
    record.position[2] = 30.0f;
    record.modelId = 112;
    record.nameIndex = 3;
    // Facing takes one byte in the record, in two's complement: -45 is stored as 256 - 45 = 211,
    // which is 0xD3.
    record.facing = -45;
    record.alpha = 80;
    record.brightness = 12;
    record.lightingMode = 2;
    record.castsShadow = 1;
    record.tint = 0x11223344;
    // Eight characters are copied without a terminator, and the test compares exactly those eight.
    std::memcpy(record.uniqueTag.data(), "chest012", 8);
    record.state = 16;
    record.pushable = 0;
    record.breakable = 1;
    record.trapIndex = 6;
    record.trapId = 0x1234;
    std::memcpy(record.dialogueName.data(), "talk", 4);
    record.dialogueTrigger = 2;
    record.interactiveType = 3;
    // A negative value shows both bytes of the field: -7 is 0xFFF9, written low byte first as F9
    // FF.
    record.hitPoints = -7;
    // Every byte tells its own index, so a shifted block is noticed: byte 9 must hold 0xA0 + 9 =
    // 0xA9.
    for (size_t i = 0; i < record.kindData.size(); ++i) record.kindData[i] = static_cast<uint8_t>(0xA0 + i);
    record.handle = 0x01020304;
    record.trapMarker = 1;
    record.trapNoticed = 1;
    record.trapSpent = 0;
    record.changed = 1;
    // The slots get -1, 0, 1 and so on; the leading -1 must come out as a word of four 0xFF bytes.
    for (size_t i = 0; i < record.trapAttempts.size(); ++i) record.trapAttempts[i] = static_cast<int32_t>(i) - 1;
    return record;
}

TEST(itemSaveDataTest, FieldsLieAtTheirPlaces) {
    ByteWriter writer;
    SampleRecord().Write(writer);
    const std::vector<uint8_t>& bytes = writer.Data();
    ASSERT_EQ(bytes.size(), layout::RECORD_SIZE);
    EXPECT_EQ(testsupport::GetWord(bytes, layout::MODEL_ID), 112u);
    EXPECT_EQ(bytes[layout::NAME_INDEX], 3);
    EXPECT_EQ(bytes[layout::FACING], 0xD3);
    EXPECT_EQ(bytes[layout::ALPHA], 80);
    EXPECT_EQ(testsupport::GetWord(bytes, layout::TINT), 0x11223344u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[layout::UNIQUE_TAG]), 8), "chest012");
    EXPECT_EQ(bytes[layout::STATE], 16);
    EXPECT_EQ(bytes[layout::TRAP_INDEX], 6);
    EXPECT_EQ(bytes[layout::INTERACTIVE_TYPE], 3);
    EXPECT_EQ(bytes[layout::HIT_POINTS], 0xF9);
    EXPECT_EQ(bytes[layout::HIT_POINTS + 1], 0xFF);
    EXPECT_EQ(bytes[layout::KIND_DATA + 9], 0xA9);
    EXPECT_EQ(testsupport::GetWord(bytes, layout::HANDLE), 0x01020304u);
    EXPECT_EQ(bytes[layout::CHANGED], 1);
    EXPECT_EQ(testsupport::GetWord(bytes, layout::TRAP_ATTEMPTS), 0xFFFFFFFFu);
    // The sample sets nothing for the reserved places, so the 0 has to come from the record's own
    // writing.
    for (size_t reserved : {layout::RESERVED_A, layout::RESERVED_B, layout::RESERVED_C}) {
        EXPECT_EQ(bytes[reserved], 0) << reserved;
    }

    // Reading into a fresh record and writing that again compares the whole record at once,
    // including the fields that have no check of their own above.
    ByteReader reader(bytes);
    itemSaveData read;
    ASSERT_TRUE(read.Read(reader));
    ByteWriter again;
    read.Write(again);
    EXPECT_EQ(again.Data(), bytes);
}

// A record that ends early must leave its target untouched. The sample has model id 112 and a
// fresh record has 0, so a 0 after the failed read shows that the id was not taken over. The sizes
// stand for no data, an end in the middle and a record one byte short.
TEST(itemSaveDataTest, AShortRecordIsRefusedWhole) {
    ByteWriter writer;
    SampleRecord().Write(writer);
    for (size_t size : {size_t{0}, size_t{90}, layout::RECORD_SIZE - 1}) {
        ByteReader reader(writer.Data().data(), size);
        itemSaveData read;
        EXPECT_FALSE(read.Read(reader)) << size;
        EXPECT_EQ(read.modelId, 0u);
    }
}

// Saved items read back into new objects of their class.
class ItemSaveFileTest : public testing::Test {
protected:
    // Saves the item, then loads the file into a new object of the same
    // class as the save-game reader does (after the two leading words).
    template <class Item>
    Item* RoundTrip(Item& saved, bool& loaded) {
        cFileHandle out;
        EXPECT_EQ(out.Open(SAVE_NAME, "wb"), 0);
        EXPECT_TRUE(saved.SaveFile(&out));
        // Closed before the file is read back, because written data may sit in a buffer until
        // then.
        out.Close();
        const std::vector<uint8_t> bytes = testsupport::ReadFileBytes(SAVE_NAME);
        EXPECT_EQ(testsupport::GetWord(bytes, 0), static_cast<uint32_t>(THING_TYPE_INTERACTIVE_ITEM));
        EXPECT_EQ(testsupport::GetWord(bytes, 4), static_cast<uint32_t>(saved.interactiveType));
        cFileHandle in;
        EXPECT_EQ(in.Open(SAVE_NAME, "rb"), 0);
        // Skips the two four-byte words checked above, as LoadFile starts behind them.
        EXPECT_EQ(in.Seek(8, 0), 0);
        // The fixture owns the copies, so the returned pointer stays good until the test ends. A
        // later push_back may move the owning pointers, but not the items.
        loaded_.push_back(std::make_unique<Item>());
        auto* copy = static_cast<Item*>(loaded_.back().get());
        // The copy is returned even when the load fails, so a caller has to look at the flag as
        // well as at the item.
        loaded = copy->LoadFile(&in, &world_.world, SAVE_VERSION);
        return copy;
    }
    template <class Item>
    Item* Placed(std::unique_ptr<Item> item, int32_t model) {
        item->SetMaxHitPoints(20);
        // A hit point count of 1 is taken as not set by the caller and becomes 12; other values
        // are kept. As 12 differs from the maximum of 20, a load that merely refilled the item
        // would be noticed.
        if (item->GetHitPoints() == 1) item->SetHitPoints(12);
        return world_.Place(std::move(item), model, Vector3(100, -50, 8));
    }
    // The common fields a round trip keeps.
    static void ExpectSameItem(const cItem& a, const cItem& b) {
        EXPECT_EQ(a.state, b.state);
        EXPECT_EQ(a.figureTypeId, b.figureTypeId);
        EXPECT_EQ(a.GetHitPoints(), b.GetHitPoints());
        EXPECT_EQ(a.nameIndex, b.nameIndex);
        EXPECT_EQ(a.breakable, b.breakable);
        EXPECT_EQ(a.trapIndex, b.trapIndex);
        EXPECT_EQ(a.trapId, b.trapId);
        EXPECT_STREQ(a.uniqueTag, b.uniqueTag);
        EXPECT_STREQ(a.dialogueName, b.dialogueName);
        EXPECT_EQ(a.dialogueTrigger, b.dialogueTrigger);
        EXPECT_EQ(a.handle, b.handle);
        EXPECT_EQ(a.changed, b.changed);
        EXPECT_EQ(a.trapNoticed, b.trapNoticed);
        EXPECT_EQ(a.GetMenuCount(), b.GetMenuCount());
        for (int i = 0; i < cItem::TRAP_ATTEMPTS; ++i) EXPECT_EQ(a.trapAttempts[i], b.trapAttempts[i]);
        Vector3 pa;
        Vector3 pb;
        a.GetPosition(pa);
        b.GetPosition(pb);
        // Only x and y are compared; a test that depends on the height has to check z itself.
        EXPECT_FLOAT_EQ(pa.x, pb.x);
        EXPECT_FLOAT_EQ(pa.y, pb.y);
        // Alpha passes through one byte of the record and the tint through one 32-bit word, so
        // neither need come back exactly. One tint step is 1/255, about 0.004.
        EXPECT_NEAR(a.alpha, b.alpha, 0.01f);
        EXPECT_NEAR(a.tint.g, b.tint.g, 1.0f / 255.0f);
    }
    // Fills the common fields with telling values, so that one lost on the way shows up in
    // ExpectSameItem. The trap index has to name a row of the trap table, because SetTrapIndex
    // refuses others and leaves -1.
    static void Decorate(cItem& item) {
        item.nameIndex = 2;
        item.SetUniqueId("door0007");
        item.SetDialogueName("greeter");
        item.dialogueTrigger = 5;
        item.trapId = 900;
        item.SetTrapIndex(11);
        item.trapNoticed = 1;
        item.AddTrapSpotter(44);
        item.alpha = 0.5f;
        item.tint.Set(1.0f, 0.2f, 0.4f, 0.6f);
        item.handle = 513;
    }

    // Members are destroyed in reverse order, so the loaded items go before the world they were
    // loaded into. Keep the world declared first.
    testsupport::ItemWorld world_;
    std::vector<std::unique_ptr<cItem>> loaded_;
};

// ExpectSameItem sees only what the base class has, so the fields of each kind are compared by
// hand after its trip.
TEST_F(ItemSaveFileTest, EveryKindComesBackAsSaved) {
    bool loaded = false;

    auto* plain = Placed(std::make_unique<cItem>(), 120);
    Decorate(*plain);
    // Moves the state and the changed mark away from their starting values, so that both have to
    // come from the file.
    plain->Activate();
    ExpectSameItem(*plain, *RoundTrip(*plain, loaded));
    EXPECT_TRUE(loaded);

    auto made = std::make_unique<CObstructionItem>();
    // Set before the door is placed: the spawn builds the menu, and a second action adds an entry
    // to it. The copy's menu count can match only if the load restores this field before its own
    // spawn.
    made->secondAction = 1;
    made->pathNodes[0] = 5;
    made->pathNodes[1] = 6;
    made->state = cItem::STATE_INACTIVE;
    auto* door = Placed(std::move(made), 68);
    Decorate(*door);
    auto* door2 = RoundTrip(*door, loaded);
    EXPECT_TRUE(loaded);
    ExpectSameItem(*door, *door2);
    EXPECT_EQ(door2->secondAction, 1);
    EXPECT_EQ(door2->pathNodes[0], 5);
    EXPECT_EQ(door2->pathNodes[1], 6);
    EXPECT_EQ(door2->blocking, 0);

    auto consumerMade = std::make_unique<CConsumerItem>();
    consumerMade->requiredItemId = 4242;
    auto* consumer = Placed(std::move(consumerMade), 120);
    consumer->offerFlag = 1;
    auto* consumer2 = RoundTrip(*consumer, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(consumer2->requiredItemId, 4242);
    EXPECT_EQ(consumer2->offerFlag, 1);

    auto chestMade = std::make_unique<CContainerItem>();
    chestMade->treasureLabel = 300;
    chestMade->encounterId = 7;
    auto* chest = Placed(std::move(chestMade), 121);
    auto* chest2 = RoundTrip(*chest, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(chest2->treasureLabel, 300);
    EXPECT_EQ(chest2->encounterId, 7);
    // Tests the sign: a label read back as unsigned would come out as a large positive number.
    chest->treasureLabel = -1;
    EXPECT_EQ(RoundTrip(*chest, loaded)->treasureLabel, -1);
    // In a network game the encounter 7 does not survive the trip and comes back as -1. The flag
    // is cleared afterwards, because the blocks below use the same world.
    world_.game.state.networkGame = 1;
    EXPECT_EQ(RoundTrip(*chest, loaded)->encounterId, -1);
    world_.game.state.networkGame = 0;

    auto generatorMade = std::make_unique<CEffectGeneratorItem>();
    generatorMade->spellList = 1;
    generatorMade->spellIndex = 22;
    generatorMade->casterLevel = 9;
    generatorMade->chargeTime = 3;
    generatorMade->charges = 4;
    generatorMade->activeStateOffset = 5;
    auto* generator = Placed(std::move(generatorMade), 124);
    auto* generator2 = RoundTrip(*generator, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(generator2->spellList, 1);
    EXPECT_EQ(generator2->spellIndex, 22);
    EXPECT_EQ(generator2->casterLevel, 9);
    EXPECT_EQ(generator2->chargeTime, 3);
    EXPECT_EQ(generator2->charges, 4);
    EXPECT_EQ(generator2->activeStateOffset, 5);
    // The spawn that follows the load fills the timer.
    EXPECT_FLOAT_EQ(generator2->timer, 30000.0f);

    auto portalMade = std::make_unique<CTransporterItem>();
    portalMade->destinationLevel = 12;
    portalMade->entryMarker = 34;
    auto* portal = Placed(std::move(portalMade), 150);
    auto* portal2 = RoundTrip(*portal, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(portal2->destinationLevel, 12);
    EXPECT_EQ(portal2->entryMarker, 34);
}

TEST_F(ItemSaveFileTest, ABrokenItemStaysBroken) {
    bool loaded = false;
    auto* wreck = Placed(std::make_unique<cItem>(), 120);
    wreck->Break();
    auto* copy = RoundTrip(*wreck, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(copy->state, cItem::STATE_BROKEN);
    EXPECT_TRUE(copy->IsInState(cItem::STATE_BROKEN));
    EXPECT_EQ(copy->GetHitPoints(), 0);
    EXPECT_EQ(copy->GetMenuCount(), 0);

    // Only the field is written here, without Deactivate. The copy gets the state but none of the
    // state flags, unlike the wreck above, whose broken flag is set again; and loading does not
    // count as a change.
    auto* closed = Placed(std::make_unique<cItem>(), 120);
    closed->state = cItem::STATE_INACTIVE;
    auto* closedCopy = RoundTrip(*closed, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(closedCopy->state, cItem::STATE_INACTIVE);
    for (int32_t s = cItem::STATE_INITIAL; s <= cItem::STATE_INACTIVE; ++s) EXPECT_FALSE(closedCopy->IsInState(s));
    EXPECT_EQ(closedCopy->changed, 0);
}

TEST_F(ItemSaveFileTest, SomeItemsAreSavedAsTheyMustComeBack) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<cItem>()> make;
        int32_t model;
        uint8_t saving;
        bool inUse;
        const char* tag;
        uint8_t expected;
    };
    const auto plain = [] { return std::make_unique<cItem>(); };
    const auto portal = [] { return std::make_unique<CTransporterItem>(); };
    // The transporter in use and an automatic save (saving = 1) override the flags. The rule for
    // 250 goes by the model, as a plain item shows it, and the tag of 113 is compared with its
    // case.
    const Case cases[] = {
        {"the highest state flag wins", plain, 120, 0, false, "", cItem::STATE_MOVING},
        {"the transporter in use, model 174", portal, 174, 0, true, "", cItem::STATE_INITIAL},
        {"the transporter in use, other model", portal, 150, 0, true, "", cItem::STATE_INACTIVE},
        {"an automatic save closes portal 250", plain, 250, 1, false, "", cItem::STATE_INACTIVE},
        {"an ordinary save keeps portal 250", plain, 250, 0, false, "", cItem::STATE_MOVING},
        {"the warp of model 113", portal, 113, 1, false, "jtrpwarp", cItem::STATE_INACTIVE},
        {"another tag on model 113", portal, 113, 1, false, "JTRPWARP", cItem::STATE_MOVING},
    };
    for (const Case& c : cases) {
        cItem* item = world_.Place(c.make(), c.model);
        item->SetUniqueId(c.tag);
        // The base class's version raises the flag without running the item's own state change.
        // With the next line two flags are set, active and moving, which is what the first case
        // needs.
        item->cAnimatingThing::SetState(cItem::STATE_ACTIVE, true);
        item->states[cItem::STATE_MOVING] = 1;
        world_.game.state.saving = c.saving;
        // Both globals are written anew for every case, so nothing carries over; -1 means that no
        // transporter is in use.
        world_.game.state.transporter = c.inUse ? static_cast<int32_t>(item->id) : -1;
        EXPECT_EQ(item->GetSavedState(), c.expected) << c.name;
    }
}

TEST_F(ItemSaveFileTest, VisualEffectGeneratorsSaveOneCharge) {
    auto made = std::make_unique<CEffectGeneratorItem>();
    made->spellList = CEffectGeneratorItem::LIST_VISUAL_EFFECT;
    made->spellIndex = 37;
    made->charges = -1;
    auto* generator = world_.Place(std::move(made), 124);
    bool loaded = false;
    EXPECT_EQ(RoundTrip(*generator, loaded)->charges, 1);
    // The neighbouring index keeps its -1. This also shows that the first trip left the generator
    // itself alone, since a charge count rewritten in place would come back as 1 here.
    generator->spellIndex = 36;
    EXPECT_EQ(RoundTrip(*generator, loaded)->charges, -1);
}

// Hostile saves: each is written as the file the reader takes after the two
// leading words.
TEST_F(ItemSaveFileTest, HostileRecordsAreRefusedOrMended) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        // False means the load must fail. An empty logged text skips the log check, and entry is
        // looked at only when the load succeeds.
        bool loads;
        const char* logged;
        int32_t entry;
    };
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(150); }, false, "Can't read itemSaveData record", 0},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, false, "Can't read itemSaveData record", 0},
        {"another kind's record", [](std::vector<uint8_t>& b) { b[layout::INTERACTIVE_TYPE] = 3; }, false,
         "invalid interactive item type", 0},
        {"a kind past the kinds", [](std::vector<uint8_t>& b) { b[layout::INTERACTIVE_TYPE] = 200; }, false,
         "invalid interactive item type", 0},
        {"a state that is no item state", [](std::vector<uint8_t>& b) { b[layout::STATE] = 250; }, false,
         "is not an item state", 0},
        {"a trap past the table", [](std::vector<uint8_t>& b) { b[layout::TRAP_INDEX] = 40; }, true,
         "trap index 40 is not in the trap table", 0},
        {"an entry marker without terminator",
         [](std::vector<uint8_t>& b) {
             // Copies the nine digits without the literal's zero byte, so the reader has to stop
             // at the end of the field by itself.
             std::memcpy(&b[layout::KIND_DATA + layout::TRANSPORTER_ENTRY], "123456789", 9);
         },
         true, "", 123456789},
    };
    // The rules actor's part that comes before the item's record.
    auto made = std::make_unique<CTransporterItem>();
    made->SetMaxHitPoints(20);
    auto* model = world_.Place(std::move(made), 150);
    cFileHandle out;
    ASSERT_EQ(out.Open(SAVE_NAME, "wb"), 0);
    ASSERT_TRUE(model->SaveFile(&out));
    out.Close();
    const std::vector<uint8_t> saved = testsupport::ReadFileBytes(SAVE_NAME);
    ASSERT_GT(saved.size(), 8 + layout::RECORD_SIZE);
    // The file consists of the two words, the actor part and the record at its end. Cutting 8
    // bytes off the front and one record off the back leaves the actor part; the check above keeps
    // that range from being empty or reversed.
    const std::vector<uint8_t> actorPart(saved.begin() + 8, saved.end() - layout::RECORD_SIZE);
    for (const Case& c : cases) {
        itemSaveData record;
        record.modelId = 150;
        record.interactiveType = INTERACTIVE_ITEM_TRANSPORTER;
        record.state = cItem::STATE_INACTIVE;
        record.breakable = 1;
        record.hitPoints = 4;
        ByteWriter writer;
        record.Write(writer);
        std::vector<uint8_t> spoiled = writer.Take();
        c.spoil(spoiled);
        // The actor part stays intact in every case, so a refusal comes from the record behind it.
        std::vector<uint8_t> bytes = actorPart;
        bytes.insert(bytes.end(), spoiled.begin(), spoiled.end());
        world_.WriteFigureOf(150);
        cFileHandle file;
        ASSERT_TRUE(testsupport::OpenBytesForReading(file, SAVE_NAME, bytes));
        // Otherwise a message from an earlier case could satisfy the check below.
        world_.log.Clear();
        CTransporterItem portal;
        EXPECT_EQ(portal.LoadFile(&file, &world_.world, SAVE_VERSION), c.loads) << c.name;
        EXPECT_TRUE(c.logged[0] == '\0' || world_.log.Contains(c.logged)) << c.name;
        if (c.loads) {
            // Trap index 40 is mended to -1 and does not fail the load, and the hit points from
            // the same record are still taken over.
            EXPECT_EQ(portal.trapIndex, -1) << c.name;
            EXPECT_EQ(portal.GetHitPoints(), 4) << c.name;
        }
        EXPECT_TRUE(!c.loads || portal.entryMarker == c.entry) << c.name;
    }
}

}  // namespace
