/*
 * Drives treasure piles through rolling their contents, choosing a model, answering messages,
 * listing and highlighting what they hold, and saving and loading. The fixture installs a small
 * item table, a few treasure records and a world in whose registry the helpers enter piles and
 * items. Requests go straight into HandleMessage, and the answers are drained from the message
 * queue by address. Scripted dice make the rolled counts exact. The file tests save a pile to
 * bytes, check the layout and load it again, whole or cut short.
 */
#include "rules/CTreasure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/TreasureTables.h"
#include "tests/support/ByteFile.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageQueueScope.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/ScriptedDice.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "world/CWorld.h"

namespace {

using testsupport::ScriptedDice;

// Item 0 a dagger, 1 a potion, 2 a magic ring (a property), 3 arrows
// (charged, icon 1), 4 a story scroll, 5 a network-hidden relic with a
// model; treasure 7 holds gold, 8 gold and two daggers, 9 nothing but a
// potion.
class TreasureTest : public testing::Test {
protected:
    TreasureTest()
        : items_({sItemProperty()},
                 {Item(ITEM_KIND_MELEE, 0), Item(ITEM_KIND_CHARGED, 1), Ring(), Arrows(), Scroll(), Relic()},
                 {"dagger", "potion", "ring", "arrows", "scroll", "relic"}) {
        sTreasureRecord gold;
        gold.label = 7;
        gold.entries[2] = {TREASURE_GOLD, 10, 20};
        // Copied from the gold record, so label 8 keeps the gold in slot 2 and gains the daggers
        // in slot 0.
        sTreasureRecord daggers = gold;
        daggers.label = 8;
        daggers.entries[0] = {0, 2, 3};
        sTreasureRecord potion;
        potion.label = 9;
        potion.entries[5] = {1, 1, 1};
        // The place in this list is what a pile stores as recordIndex: label 7 gives 0.
        InstallTreasureTable({gold, daggers, potion});
        state_.state.world = &world_;
    }
    // The treasure table is not a member, so it is released by hand. The destructor body runs
    // before the members go, so world_ still holds its piles at this point.
    ~TreasureTest() override { ReleaseTreasureTable(); }

    static sItemRecord Item(uint16_t kind, uint32_t name) {
        sItemRecord record = testsupport::MakeItemRecord(kind);
        record.genericName = name;
        // The id follows from the name index: the scroll gets 100 + 4 = 104, the number the game
        // master reports in the story test.
        record.itemId = static_cast<uint16_t>(100 + name);
        return record;
    }
    static sItemRecord Ring() {
        sItemRecord ring = Item(ITEM_KIND_CHARGED, 2);
        // A property is what makes the ring magic; the glow test depends on it.
        ring.propertyIds[0] = 0;
        return ring;
    }
    static sItemRecord Arrows() {
        sItemRecord arrows = Item(ITEM_KIND_CHARGED, 3);
        arrows.iconIndex = 1;
        return arrows;
    }
    static sItemRecord Scroll() {
        sItemRecord scroll = Item(ITEM_KIND_SCROLL, 4);
        scroll.criticalPath = 1;
        return scroll;
    }
    static sItemRecord Relic() {
        sItemRecord relic = Item(ITEM_KIND_CHARGED, 5);
        relic.modelIndex = 3;
        relic.iconIndex = 44;
        return relic;
    }

    // A pile of the label entered in the world's registry at the point.
    CTreasure& Pile(int32_t label, const Vector3& at = Vector3(0.0f, 0.0f, 0.0f)) {
        // The label is set before Create, and label 7 ends with goldpile.wsm although Create is
        // given gentreasure.wsm. Gold and items of the record are not rolled here: a test that
        // needs them calls CreateRecordItems itself. The reference is taken before the move, since
        // the registry owns the pile afterwards and the local pointer is empty.
        auto pile = std::make_unique<CTreasure>();
        pile->SetTreasureLabel(label);
        pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", &world_, at);
        CTreasure& placed = *pile;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(pile)));
        return placed;
    }
    // An item object of the table entered in the registry.
    CEquipment& Thing(uint16_t index) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = index;
        CEquipment& placed = *item;
        EXPECT_TRUE(world_.GetActorList().Add(std::move(item)));
        return placed;
    }
    // Needs at least one loaded model, as back() has no answer for an empty list.
    const std::string& LastModel() const { return services_.loaded.back(); }
    // Message parameters and owner ids are signed while a thing's id is not, so the cast makes
    // them comparable.
    static int32_t Id(const cRenderedThing& thing) { return static_cast<int32_t>(thing.id); }

    // Members are destroyed in reverse order. With world_ last, its piles and items go while the
    // item table, the services, the game state and the queue still exist.
    testsupport::ItemTableScope items_;
    testsupport::RecordingServices services_;
    testsupport::GameStateScope state_;
    testsupport::MessageQueueScope messages_;
    CWorld world_;
};

TEST_F(TreasureTest, CountRule) {
    // The count is minimum + draw % (maximum - minimum). {2, 3} gives 2 + 7 % 1 = 2, {5, 0} gives
    // 5 without a draw, and {2, 6} gives 2 + 7 % 4 = 5, the highest it can reach.
    ScriptedDice dice({7, 7});
    EXPECT_EQ(RollTreasureCount({0, 2, 3}), 2);
    EXPECT_EQ(RollTreasureCount({0, 5, 0}), 5);
    EXPECT_EQ(dice.Drawn(), 1) << "a maximum at or below the minimum draws nothing";
    EXPECT_EQ(RollTreasureCount({0, 2, 6}), 2 + 7 % 4) << "the maximum itself is never drawn";
}

// Weapons and armour win over goods, and goods win over gold. What the record promises counts like
// the items a pile holds, even before those items are made.
TEST_F(TreasureTest, TheModelFollowsTheContents) {
    CTreasure& gold = Pile(7);
    EXPECT_EQ(LastModel(), "goldpile.wsm");
    ASSERT_TRUE(gold.AddItem(&Thing(0)));
    EXPECT_EQ(LastModel(), "armor.wsm");
    Pile(8);
    EXPECT_EQ(LastModel(), "armor.wsm") << "a record with daggers shows armour";
    CTreasure& other = Pile(7);
    ASSERT_TRUE(other.AddItem(&Thing(1)));
    EXPECT_EQ(LastModel(), "pouch.wsm");
    Pile(9);
    EXPECT_EQ(LastModel(), "pouch.wsm") << "a record with a potion shows goods";
    CTreasure& quiver = Pile(-1);
    EXPECT_EQ(LastModel(), "goldpile.wsm") << "nothing at all";
    const size_t before = services_.loaded.size();
    // The model chosen on adding and HoldsWeaponOrArmour answer differently for arrows, so one
    // cannot stand in for the other.
    ASSERT_TRUE(quiver.AddItem(&Thing(3)));
    EXPECT_EQ(LastModel(), "pouch.wsm") << "a new item of kind 6 makes goods";
    EXPECT_TRUE(quiver.HoldsWeaponOrArmour()) << "arrows count with weapons";
    EXPECT_GT(services_.loaded.size(), before);

    // An armour pile that keeps a ring turns to the pouch when its last
    // weapon leaves; its last item leaving changes nothing.
    CTreasure& mixed = Pile(-1);
    CEquipment& dagger = Thing(0);
    CEquipment& ring = Thing(2);
    ASSERT_TRUE(mixed.AddItem(&dagger));
    // Alone the ring would give the pouch; while the dagger is inside, the armour model stays.
    ASSERT_TRUE(mixed.AddItem(&ring));
    EXPECT_EQ(LastModel(), "armor.wsm");
    ASSERT_TRUE(mixed.RemoveItem(Id(dagger)));
    EXPECT_EQ(LastModel(), "pouch.wsm");
    const size_t loads = services_.loaded.size();
    ASSERT_TRUE(mixed.RemoveItem(Id(ring)));
    EXPECT_EQ(services_.loaded.size(), loads);
    // A second removal of the same id fails and leaves the unsigned itemCount at 0 instead of
    // wrapping it.
    EXPECT_FALSE(mixed.RemoveItem(Id(ring)));
    EXPECT_EQ(mixed.itemCount, 0u);
}

TEST_F(TreasureTest, AnItemMovedOutComesBackToTheSamePile) {
    CTreasure& pile = Pile(-1);
    CTreasure& far = Pile(-1, Vector3(500.0f, 0.0f, 0.0f));
    CEquipment& potion = Thing(1);
    ASSERT_TRUE(pile.AddItem(&potion));
    sGameMessage move;
    move.code = GAMEMESSAGE_INVENTORY;
    move.p1 = 4;
    move.p2 = Id(potion);
    pile.HandleMessage(move);
    ASSERT_NE(pile.FindItem(Id(potion)), nullptr) << "the only pile within 120 units is the pile itself";
    EXPECT_EQ(far.FindItem(Id(potion)), nullptr);
    EXPECT_EQ(potion.GetOwnerId(), Id(pile));
    // Coming back into a pile has to leave the item hidden, as for any held item.
    EXPECT_EQ(potion.visible, 0);
    // Destroying takes it out of the pile and the world.
    move.p1 = 5;
    pile.HandleMessage(move);
    // From here on potion refers to a destroyed object, so the checks take the id from the
    // message.
    EXPECT_EQ(pile.FindItem(move.p2), nullptr);
    EXPECT_EQ(world_.GetActorList().FindById(static_cast<ThingId>(move.p2)), nullptr);
}

TEST_F(TreasureTest, OffersClicksAndTheEmptyBubble) {
    CTreasure& pile = Pile(7);
    pile.handle = 0x305;
    CEquipment& dagger = Thing(0);
    sGameMessage offer;
    offer.code = GAMEMESSAGE_INVENTORY;
    offer.p1 = 0;
    offer.p2 = Id(dagger);
    // An arbitrary number that has to come back unchanged as p5, beside the pile in p3 and the
    // item in p4. In the answer p1 is the verdict: 1 for the dagger, 2 for an id that no item has.
    offer.p3 = 55;
    pile.HandleMessage(offer);
    std::vector<sGameMessage> answers = messages_.Drain(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_INVENTORY);
    EXPECT_EQ(answers[0].p1, 1);
    EXPECT_EQ(answers[0].p3, Id(pile));
    EXPECT_EQ(answers[0].p4, Id(dagger));
    EXPECT_EQ(answers[0].p5, 55);
    offer.p2 = 12345;
    pile.HandleMessage(offer);
    EXPECT_EQ(messages_.Drain(ADDRESS_GAME_MASTER, 0).at(0).p1, 2) << "no such item";

    sGameMessage click;
    click.code = GAMEMESSAGE_LBUTTON_UP;
    // A labelled pile leaves the click to the game master and sends its label, its handle and this
    // p1 along. The pile without a label further down addresses the game instead, with p1 and p3
    // at 0.
    click.p1 = 200000001;
    pile.HandleMessage(click);
    answers = messages_.Drain(ADDRESS_GAME_MASTER, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_TREASURE);
    EXPECT_EQ(answers[0].p1, 7);
    EXPECT_EQ(answers[0].p2, 0x305);
    EXPECT_EQ(answers[0].p3, 200000001);
    CTreasure& plain = Pile(-1);
    plain.HandleMessage(click);
    answers = messages_.Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_TREASURE);
    EXPECT_EQ(answers[0].p1, 0);
    EXPECT_EQ(answers[0].p3, 0);

    sGameMessage rightClick;
    rightClick.code = GAMEMESSAGE_RBUTTON_UP;
    plain.HandleMessage(rightClick);
    answers = messages_.Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_SHOW_TEXT);
    EXPECT_EQ(answers[0].p1, 954);
    EXPECT_EQ(answers[0].senderType, ADDRESS_GAME_MASTER);
    // An empty pile answers with a text and opens no bubble, so bubbleId keeps its -1.
    EXPECT_EQ(plain.bubbleId, -1);
}

TEST_F(TreasureTest, ContentsLines) {
    std::vector<std::u16string> strings(240);
    // The gold line is read from entry 236, so the string table has to reach that far. The other
    // lines come from the names in the item table.
    strings[236] = u"gold";
    ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(strings)));
    sTreasureRecord relics;
    relics.label = 10;
    relics.entries[0] = {5, 1, 1};
    relics.entries[1] = {TREASURE_GOLD, 3, 3};
    relics.entries[4] = {1, 1, 1};
    InstallTreasureTable({relics});
    CTreasure& pile = Pile(10);
    ASSERT_TRUE(pile.AddItem(&Thing(2)));
    // Record entries come first in slot order, then the items held, and gold last although it
    // stands in slot 1, before the potion. A network game drops the relic and keeps the order of
    // the rest.
    EXPECT_EQ(pile.GetContentsLines(), (std::vector<std::string>{"relic", "potion", "ring", "gold"}));
    state_.state.networkGame = 1;
    EXPECT_EQ(pile.GetContentsLines(), (std::vector<std::string>{"potion", "ring", "gold"}));
    FreeStringTable();
}

TEST_F(TreasureTest, MagicGlow) {
    CTreasure& pile = Pile(9);
    pile.tint = {1.0f, 0.2f, 0.2f, 0.2f};
    // Saves the tint that switching the highlight off returns to, so it has to run before the
    // highlight changes the colour.
    pile.SaveTint();
    pile.SetHighlight(0, true);
    EXPECT_EQ(pile.lightingMode, LIGHTING_LIT) << "no magic item";
    ASSERT_TRUE(pile.AddItem(&Thing(2)));
    // Highlight 1 leaves even a magic pile as it is; highlight 0 makes it glow, with flat
    // lighting, blue at 1 and alpha at 0.
    pile.SetHighlight(1, true);
    EXPECT_EQ(pile.lightingMode, LIGHTING_LIT);
    pile.SetHighlight(0, true);
    EXPECT_EQ(pile.lightingMode, LIGHTING_FLAT);
    EXPECT_FLOAT_EQ(pile.tint.b, 1.0f);
    EXPECT_FLOAT_EQ(pile.tint.a, 0.0f);
    pile.SetHighlight(0, false);
    EXPECT_NEAR(pile.tint.r, 0.2f, 0.01f);
}

TEST_F(TreasureTest, RecordLootAndStoryItems) {
    CGameMaster master;
    // Story items are reported to the game master of the game state, so it has to be in place
    // before the pile goes.
    state_.state.gameMaster = &master;
    sTreasureRecord story;
    story.label = 11;
    story.entries[1] = {TREASURE_GOLD, 10, 20};
    story.entries[3] = {0, 2, 3};
    story.entries[6] = {4, 1, 1};
    InstallTreasureTable({story});
    // The gold becomes 10 + 4 % 10 = 14 and the daggers 2 + 9 % 1 = 2. With the one scroll that
    // makes three items.
    ScriptedDice dice({4, 9});
    {
        // This pile is not entered in the registry, so the end of the block destroys it, before
        // the game master's list is checked.
        auto pile = std::make_unique<CTreasure>();
        pile->SetTreasureLabel(11);
        pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", &world_, Vector3(0.0f, 0.0f, 0.0f));
        pile->CreateRecordItems();
        EXPECT_EQ(dice.Drawn(), 2) << "the counts of the gold and the daggers; the scroll draws nothing";
        EXPECT_EQ(pile->gold, 14u);
        ASSERT_EQ(pile->itemCount, 3u);
        const sInventory* first = pile->items.get();
        // The number in the id counts filled entries from 0, not slots: gold is 0, and the daggers
        // in slot 3 are 1. The second dagger would get the same id and takes the next one.
        EXPECT_EQ(first->item->id, 600000061u) << "the dagger entry is the second of the record";
        EXPECT_EQ(first->next->item->id, 600000062u) << "ids are kept unique";
        EXPECT_EQ(first->next->next->item->itemIndex, 4);
        EXPECT_EQ(world_.GetActorList().FindById(600000061u), first->item);
    }
    // The pile was placed by no marker: the story scroll of its record and
    // the one it held are both reported.
    ASSERT_EQ(master.GetCriticalPathItemCount(), 2);
    EXPECT_EQ(master.GetCriticalPathItem(0), 104u);
    EXPECT_EQ(master.GetCriticalPathItem(1), 104u);
    EXPECT_EQ(world_.GetActorList().FindById(600000061u), nullptr) << "the pile's items went with it";
}

// An item whose record cannot be written.
class UnwritableItem final : public CEquipment {
public:
    // Fails without writing anything, which lets a test see whether the pile passes the failure of
    // one item on to its caller.
    bool SaveFile(cFileHandle*) override { return false; }
};

class TreasureFileTest : public TreasureTest {
protected:
    std::vector<uint8_t> Saved(CTreasure& pile, bool expected = true) {
        {
            // The inner block ends the handle's life before the file is read back, so the bytes
            // are complete by then.
            cFileHandle out;
            EXPECT_EQ(out.Open("pile.txt", "wb"), 0);
            EXPECT_EQ(pile.SaveFile(&out), expected);
        }
        return testsupport::ReadFileBytes(cFileHandle::ResolveName("pile.txt"));
    }
    cFileHandle& Open(const std::vector<uint8_t>& bytes) {
        // Every call reuses file_, so a reference from an earlier call reads the newest bytes.
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, "pile.txt", bytes));
        return file_;
    }

    testsupport::TempDir folder_{true};
    cFileHandle file_;
};

TEST_F(TreasureFileTest, GoldIsNotSavedButTheLabelIs) {
    ScriptedDice dice({2});
    CTreasure& pile = Pile(7, Vector3(10.0f, 20.0f, 30.0f));
    pile.CreateRecordItems();
    // 10 + 2 % 10 = 12, an amount that has to be missing after the load.
    ASSERT_EQ(pile.gold, 12u);
    pile.handle = 0x203;
    CEquipment& relic = Thing(5);
    relic.charges = 4;
    ASSERT_TRUE(pile.AddItem(&relic));
    ASSERT_TRUE(pile.AddItem(&Thing(1)));
    const std::vector<uint8_t> bytes = Saved(pile);
    // A leading word, a pile record of 52 bytes, then for each item a link of 16 bytes and 8 bytes
    // of equipment data: 104 in all, with the items at 56 and 80. Inside the pile record the
    // handle is at 0, the label at 4, the item count at 8 and the position from 40 on.
    ASSERT_EQ(bytes.size(), 4u + 52 + 2 * (16 + 8));
    EXPECT_EQ(testsupport::GetWord(bytes, 0), 7u);
    EXPECT_EQ(testsupport::GetWord(bytes, 4), 0x203u);
    EXPECT_EQ(testsupport::GetWord(bytes, 8), 7u);
    EXPECT_EQ(testsupport::GetWord(bytes, 12), 2u);
    EXPECT_EQ(testsupport::GetWord(bytes, 16), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(testsupport::GetFloat(bytes, 4 + 40), 10.0f);
    EXPECT_FLOAT_EQ(testsupport::GetFloat(bytes, 4 + 48), 30.0f);
    for (size_t entry : {size_t{4 + 52}, size_t{4 + 52 + 24}}) {
        EXPECT_EQ(testsupport::GetWord(bytes, entry), 0u) << "no address is written";
        EXPECT_EQ(testsupport::GetWord(bytes, entry + 12), 0u) << "no address is written";
    }

    CTreasure loaded;
    // LoadFile starts behind the leading word that SaveFile writes, so the first 4 bytes are cut
    // off.
    ASSERT_TRUE(loaded.LoadFile(&Open(std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), &world_, 37));
    EXPECT_EQ(loaded.gold, 0u);
    EXPECT_EQ(loaded.treasureLabel, 7);
    EXPECT_EQ(loaded.recordIndex, 0);
    EXPECT_EQ(loaded.handle, 0x203u);
    EXPECT_EQ(loaded.itemCount, 2u);
    Vector3 where;
    loaded.GetPosition(where);
    EXPECT_FLOAT_EQ(where.y, 20.0f);
    EXPECT_EQ(LastModel(), "pouch.wsm");
    ASSERT_NE(loaded.items, nullptr);
    EXPECT_EQ(loaded.items->item->charges, 4);
    EXPECT_EQ(loaded.items->item->GetOwnerId(), Id(loaded));
    std::vector<std::unique_ptr<CEquipment>> withModels = loaded.TakeLoadedItemsWithModels();
    ASSERT_EQ(withModels.size(), 1u) << "only the relic has a model";
    EXPECT_EQ(withModels[0].get(), loaded.items->item);
    // withModels owns the relic now and is destroyed before loaded, being declared later. Taking
    // the relic out keeps loaded from pointing at a destroyed item.
    EXPECT_TRUE(loaded.RemoveItem(Id(*withModels[0])));
}

// Gold the game master puts on a pile clears its label: the label cannot
// bring that gold back, so the label's place keeps it.
TEST_F(TreasureFileTest, GoldOnAPileWithoutALabelComesBackWithThePile) {
    struct Case {
        uint32_t gold;
        uint32_t word;
    };
    // The word is -2 - gold: 35 gives -37 and 1 gives -3, so no amount can collide with -1, which
    // means neither label nor gold.
    for (const Case c : {Case{35, 0xFFFFFFFFu - 36}, Case{1, 0xFFFFFFFDu}, Case{0, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.gold);
        CTreasure& pile = Pile(7, Vector3(10.0f, 20.0f, 30.0f));
        pile.SetLabel(CTreasure::NO_LABEL);
        pile.gold = c.gold;
        const std::vector<uint8_t> bytes = Saved(pile);
        EXPECT_EQ(testsupport::GetWord(bytes, 8), c.word);
        CTreasure loaded;
        ASSERT_TRUE(loaded.LoadFile(&Open(std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), &world_, 37));
        EXPECT_EQ(loaded.gold, c.gold);
        EXPECT_EQ(loaded.treasureLabel, CTreasure::NO_LABEL);
        EXPECT_EQ(loaded.recordIndex, -1);
        // Saved again, the same bytes.
        EXPECT_EQ(Saved(loaded), bytes);
    }
}

TEST_F(TreasureFileTest, AFixedModelIsKept) {
    CTreasure& pile = Pile(-1);
    // An empty pile would show goldpile.wsm, so the model loaded last proves that the index
    // survived and wins over the contents.
    pile.modelIndex = 4;
    const std::vector<uint8_t> bytes = Saved(pile);
    CTreasure loaded;
    ASSERT_TRUE(loaded.LoadFile(&Open(std::vector<uint8_t>(bytes.begin() + 4, bytes.end())), &world_, 37));
    EXPECT_EQ(LastModel(), GetItemModelName(4));
}

TEST_F(TreasureFileTest, AnItemThatCannotBeWrittenFailsTheSave) {
    CTreasure& pile = Pile(-1);
    UnwritableItem item;
    ASSERT_TRUE(pile.AddItem(&item));
    Saved(pile, false);
    // The item is a local of this test while the pile lives on in world_, so it has to leave the
    // pile before it goes out of scope.
    ASSERT_TRUE(pile.RemoveItem(Id(item)));
    testsupport::LogCapture log;
    // Never opened, so the very first write fails and the log names that step.
    cFileHandle closed;
    EXPECT_FALSE(pile.SaveFile(&closed));
    EXPECT_TRUE(log.Contains("CTreasure::SaveFile : Unable to write out rendType to file."));
}

TEST_F(TreasureFileTest, BrokenRecordsFail) {
    CTreasure& pile = Pile(8);
    ASSERT_TRUE(pile.AddItem(&Thing(1)));
    std::vector<uint8_t> bytes = Saved(pile);
    // Without the leading word 52 + 16 + 8 = 76 bytes remain. The cases cut them at 0, 51, 67 and
    // 75, so each record in turn comes up short, and the log line tells which one.
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    const struct {
        size_t keep;
        const char* log;
    } cases[] = {
        {0, "CTreasure::LoadFile: Can't read treasure data.\n"},
        {51, "CTreasure::LoadFile: Can't read treasure data.\n"},
        {52 + 15, "CTreasure::LoadFile: Can't read SInventory record.\n"},
        {52 + 16 + 7, "CEquipment::LoadFile: Can't read EquipmentSaveData record.\n"},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log;
        CTreasure loaded;
        EXPECT_FALSE(loaded.LoadFile(
            &Open(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.keep))), &world_, 37))
            << c.keep;
        EXPECT_TRUE(log.Contains(c.log)) << c.keep;
    }
    // A count that claims more items than the file holds ends at its end.
    testsupport::PutWord(bytes, 8, 0x7FFFFFFF);
    CTreasure greedy;
    EXPECT_FALSE(greedy.LoadFile(&Open(bytes), &world_, 37));
}

}  // namespace
