/*
 * Checks the text and the icon built for an inventory item. The text tests install a small set of
 * item records, properties, names and labels, build the text of a single item and compare it
 * whole, so the order of the lines counts as well as their content. The icon tests use the same
 * records with a world whose highlighting can be switched, and look at the widgets that result.
 * Records refer to names by index, so the name list and the record builders must change together.
 */
#include "screens/ingame/ItemIcons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/sGameState.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "tests/screens/WindowTest.h"
#include "tests/support/ItemTableScope.h"
#include "things/cActorList.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "world/CWorld.h"

namespace {

// Names by line: 0 "Blade", 1 "Vorpal Edge", 2 "Hauberk", 3 "Mail of Kings", 4-9 properties,
// 10 "Coins".
std::vector<std::string> ItemNames() {
    // The position in this list is the index that genericName, trueName and a property's name
    // refer to; inserting a line shifts the names after it.
    return {"Blade", "Vorpal Edge", "Hauberk", "Mail of Kings", "Keen", "Flaming", "Holy", "Frost", "Bane", "Ghost",
            "Coins"};
}

std::vector<sItemProperty> Properties() {
    std::vector<sItemProperty> properties(8);
    // Names run from index 4 to 9 and then repeat: property 0 is "Keen", 1 is "Flaming", 5 is
    // "Ghost", and 6 is "Keen" again.
    for (size_t i = 0; i < properties.size(); ++i) properties[i].name = static_cast<uint32_t>(4 + (i % 6));
    return properties;
}

// The labels of the item text by string number; the rest "S<n>".
std::vector<std::u16string> Strings() {
    // The numbered filler makes a wrong label visible: a lookup of 543 instead of 542 would print
    // "S543" where "Armour" is expected.
    std::vector<std::u16string> strings(1000);
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string text = "S" + std::to_string(i);
        strings[i] = std::u16string(text.begin(), text.end());
    }
    strings[542] = u"Armour";
    strings[712] = u"Price";
    strings[713] = u"Offer";
    strings[873] = u"Failure";
    strings[951] = u"Weight";
    return strings;
}

sItemRecord Weapon() {
    // The size of 3 by 1 cells is the one the icon tests measure as 25 wide and 75 high. One die
    // of 8 sides with an enhancement of 1 gives the line "1D8+1".
    sItemRecord record = testsupport::MakeItemRecord(ITEM_KIND_MELEE, 3, 1);
    record.genericName = 0;
    record.trueName = 1;
    record.iconIndex = 2;
    record.value = 150;
    record.damageDiceCount = 1;
    record.damageDieSides = 8;
    record.enhancement = 1;
    return record;
}

sItemRecord Armour() {
    sItemRecord record = testsupport::MakeItemRecord(ITEM_KIND_ARMOR, 3, 2);
    record.genericName = 2;
    record.trueName = 3;
    record.iconIndex = 0;
    record.value = 150;
    // Shown as "Failure 20%" once the armour is identified, even when the armour bonus is 0.
    record.spellFailure = 20;
    return record;
}

class ItemTextTest : public testing::Test {
protected:
    // The table is built in memory, so these tests need no string file on disk.
    void SetUp() override { ASSERT_TRUE(LoadStringTableFromBytes(forge::BuildStringTable(Strings()))); }
    void TearDown() override { FreeStringTable(); }

    std::string Text(const sItemRecord& record, uint8_t identified, const sItemPrice& price = {},
                     uint16_t charges = 0) {
        // The scope must live until the text is built, because the item holds only an index into
        // the tables. The record is the only one installed, hence itemIndex 0.
        testsupport::ItemTableScope tables(Properties(), {record}, ItemNames());
        CEquipment item;
        item.itemIndex = 0;
        item.identified = identified;
        item.charges = charges;
        return BuildItemText(item, price);
    }
};

struct TextCase {
    const char* name;
    sItemRecord record;
    uint8_t identified;
    sItemPrice price;
    uint16_t charges;
    const char* expected;
};

// Takes the record by value, so the caller's record stays as it was. The slots are given
// separately because a test may leave a gap: with 1, none and 0 the text lists "Flaming" and then
// "Keen", in slot order and without a blank line.
sItemRecord WithProperties(sItemRecord record, uint16_t a, uint16_t b, uint16_t c) {
    record.propertyIds[0] = a;
    record.propertyIds[1] = b;
    record.propertyIds[2] = c;
    return record;
}

// The bonus is signed, so that a penalty such as -2 can be tested along with 0 and +4.
sItemRecord WithArmour(int8_t armour) {
    sItemRecord record = Armour();
    record.armorBonus = armour;
    return record;
}

sItemRecord Coins() {
    sItemRecord record = testsupport::MakeItemRecord(ITEM_KIND_TRUE_NAMED);
    record.genericName = 0;
    record.trueName = 10;
    record.hasCharges = 1;
    // Makes the item known even with identified at 0: the text has no " *" and shows the generic
    // and the true name on separate lines.
    record.selfIdentifying = 1;
    record.weight = -3;
    return record;
}

TEST_F(ItemTextTest, TheTextFollowsTheItemRecord) {
    // An unidentified item shows its generic name with " *" and hides its properties. Prices are
    // the record's value of 150 times the factor: 1.5 gives 225 and 0.5 gives 75, while 0.33 gives
    // 49.5, which is cut to 49 and not rounded to 50. A default price adds no price line.
    const std::vector<TextCase> cases = {
        {"unidentified weapon", WithProperties(Weapon(), 5, NO_ITEM_PROPERTY, NO_ITEM_PROPERTY), 0, {}, 0,
         "Blade *\n1D8+1"},
        {"unidentified weapon with a merchant's price", Weapon(), 0, {ItemPriceLine::BUY, 1.5f}, 0,
         "Blade *\n1D8+1\nPrice: 225"},
        {"identified weapon, one property of three", WithProperties(Weapon(), NO_ITEM_PROPERTY, 5, NO_ITEM_PROPERTY),
         1, {}, 0, "Vorpal Edge\n1D8+1\nGhost"},
        {"identified weapon, two properties in order", WithProperties(Weapon(), 1, NO_ITEM_PROPERTY, 0), 1, {}, 0,
         "Vorpal Edge\n1D8+1\nFlaming\nKeen"},
        {"armour 0 has no armour line but its percentage", WithArmour(0), 1, {}, 0, "Mail of Kings\nFailure 20%"},
        {"armour above 0", WithArmour(4), 1, {}, 0, "Mail of Kings\nArmour: +4\nFailure 20%"},
        {"armour below 0", WithArmour(-2), 1, {}, 0, "Mail of Kings\nArmour: -2\nFailure 20%"},
        {"unidentified armour shows no armour lines", WithArmour(4), 0, {}, 0, "Hauberk *"},
        {"a true-named item is known unidentified, with both names, quantity and weight", Coins(), 0, {}, 12,
         "Blade\nCoins ( 12 )\nWeight -3"},
        {"sold at half price", Armour(), 1, {ItemPriceLine::SELL, 0.5f}, 0, "Mail of Kings\nFailure 20%\nOffer: 75"},
        {"sold at a third, truncated", Armour(), 1, {ItemPriceLine::SELL, 0.33f}, 0,
         "Mail of Kings\nFailure 20%\nOffer: 49"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Text(c.record, c.identified, c.price, c.charges), c.expected) << c.name;
    }
}

TEST_F(ItemTextTest, ANameLongerThanTheTextIsCut) {
    // The 3000 letters sit at index 10, the true name of Coins, while the short "a" is the generic
    // name. The cut therefore has to fall inside the second line, and the start "a\n" must
    // survive.
    testsupport::ItemTableScope tables({}, {Coins()}, {"a", "", "", "", "", "", "", "", "", "", std::string(3000, 'n')});
    CEquipment item;
    item.itemIndex = 0;
    const std::string text = BuildItemText(item, {ItemPriceLine::SELL, 1.0f});
    EXPECT_EQ(text.size(), ITEM_TEXT_LIMIT);
    EXPECT_EQ(text.substr(0, 2), "a\n");
}

TEST(ItemIconTableTest, TheNamedRowsAndTheEdgesOfTheTable) {
    EXPECT_STREQ(InventoryIconName(0), "2hwarhmr.bmp");
    EXPECT_STREQ(InventoryIconName(1), "arrow.bmp");
    EXPECT_STREQ(InventoryIconName(11), "slngshot.bmp");
    EXPECT_STREQ(InventoryIconName(66), "quiver.bmp");
    EXPECT_STREQ(InventoryIconName(ITEM_ICON_COUNT - 1), "salvejar.bmp");
    // An index on either side of the table gives an empty name, never a null pointer, and the path
    // functions below turn it into the picture noicon.bmp.
    EXPECT_STREQ(InventoryIconName(-1), "");
    EXPECT_STREQ(InventoryIconName(ITEM_ICON_COUNT), "");
    EXPECT_EQ(InventoryIconPath(2), "./Data/Interface/broadaxe.bmp");
    EXPECT_EQ(InventoryIconPath(ITEM_ICON_COUNT), "./Data/Interface/noicon.bmp");
    EXPECT_EQ(InventoryIconPath(-1), "./Data/Interface/noicon.bmp");
}

class ItemIconTest : public windowtest::WindowTest {
protected:
    sItemIconWidgets Make(bool highlight, uint16_t firstProperty) {
        world_.GetActorList().HighlightType(0, highlight);
        sItemRecord record = WithProperties(Weapon(), firstProperty, NO_ITEM_PROPERTY, NO_ITEM_PROPERTY);
        // The old scope has to end before the new one begins. Assigning straight from make_unique
        // would construct the new scope first and destroy the old one after it.
        tables_.reset();
        tables_ = std::make_unique<testsupport::ItemTableScope>(Properties(), std::vector<sItemRecord>{record},
                                                                ItemNames());
        CEquipment item;
        item.itemIndex = 0;
        return AddItemIcon(item, 311, 196, 0, 27, "the text");
    }

    CWorld world_;
    std::unique_ptr<testsupport::ItemTableScope> tables_;
};

TEST_F(ItemIconTest, TheIconTakesTheItemsCellsAndTellsTheOwner) {
    // The state is inherited and outlives world_, so the test clears this pointer again before it
    // ends.
    state_.state.world = &world_;
    const sItemIconWidgets widgets = Make(false, 1);
    ASSERT_NE(widgets.icon, -1);
    EXPECT_EQ(widgets.mark, -1);  // highlighting off: no mark even for a magic item
    const cInterfaceObject* icon = Manager().GetObject(widgets.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetX(), 311);
    EXPECT_EQ(icon->GetY(), 196);
    // The weapon's 3 by 1 cells at 25 pixels each: one cell wide, three cells high.
    EXPECT_EQ(icon->GetWidth(), 25);
    EXPECT_EQ(icon->GetHeight(), 75);
    EXPECT_EQ(icon->GetOwnerId(), 0);
    EXPECT_EQ(icon->GetOwnerType(), 27);
    EXPECT_TRUE(icon->HasTooltip());
    EXPECT_TRUE(icon->IsVisible());
    state_.state.world = nullptr;
}

TEST_F(ItemIconTest, HighlightingMarksOnlyMagicItemsUnderTheirIcon) {
    state_.state.world = &world_;
    // Highlighting is on in both calls, so the missing mark can only come from the item having no
    // property.
    const sItemIconWidgets plain = Make(true, NO_ITEM_PROPERTY);
    EXPECT_EQ(plain.mark, -1);
    const sItemIconWidgets magic = Make(true, 1);
    ASSERT_NE(magic.mark, -1);
    ASSERT_NE(magic.icon, -1);
    EXPECT_LT(magic.mark, magic.icon);  // made first, so drawn under the icon
    const cInterfaceObject* mark = Manager().GetObject(magic.mark);
    ASSERT_NE(mark, nullptr);
    // The mark covers the same cells as the icon, not just one of them.
    EXPECT_EQ(mark->GetWidth(), 25);
    EXPECT_EQ(mark->GetHeight(), 75);
    state_.state.world = nullptr;
}

}  // namespace
