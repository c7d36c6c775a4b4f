#include "rules/CInventoryPaging.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "tests/support/ByteFile.h"
#include "tests/support/ItemTableScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ItemTableScope;
using testsupport::MakeItemRecord;

// Item records by index: 0 is 1 x 1, 1 is 2 wide and 3 high, 2 is 14 x 7,
// 3 is 15 wide, 4 has no size at all, 5 is 10 x 5 (50 cells), 6 is 7 x 7
// (49 cells).
std::vector<sItemRecord> Records() {
    return {MakeItemRecord(1, 1, 1), MakeItemRecord(1, 3, 2), MakeItemRecord(1, 7, 14), MakeItemRecord(1, 1, 15),
            MakeItemRecord(1, 0, 0), MakeItemRecord(1, 5, 10), MakeItemRecord(1, 7, 7)};
}

class CInventoryPagingTest : public ::testing::Test {
protected:
    // A new entry for an item of the record index, with a thing id of its own.
    sInventory* Entry(uint16_t recordIndex) {
        auto item = std::make_unique<CEquipment>();
        item->itemIndex = recordIndex;
        item->id = 600000000u + static_cast<uint32_t>(items_.size()) + 1;
        auto entry = std::make_unique<sInventory>();
        entry->item = item.get();
        items_.push_back(std::move(item));
        entries_.push_back(std::move(entry));
        return entries_.back().get();
    }
    int32_t ItemId(const sInventory* entry) const { return static_cast<int32_t>(entry->item->id); }

    ItemTableScope tables_{{}, Records()};
    CInventoryPaging pages_;
    std::vector<std::unique_ptr<CEquipment>> items_;
    std::vector<std::unique_ptr<sInventory>> entries_;
};

TEST_F(CInventoryPagingTest, ItemsFillThePageRowByRow) {
    struct Cell {
        int row;
        int column;
    };
    const Cell expected[] = {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}, {0, 10}, {0, 12}, {3, 0}};
    for (const Cell& cell : expected) {
        sInventory* entry = Entry(1);
        ASSERT_TRUE(pages_.AddItem(entry));
        EXPECT_EQ(entry->row, cell.row);
        EXPECT_EQ(entry->column, cell.column);
        EXPECT_EQ(entry->page, 0);
    }
    // 48 of 98 cells: no spare page yet.
    EXPECT_EQ(pages_.GetPageCount(), 1);
    // An entry already on a page stays where it is.
    sInventory* first = entries_.front().get();
    EXPECT_TRUE(pages_.AddItem(first));
    EXPECT_EQ(pages_.GetPageEntries(0).size(), 8u);
    // Newest link first.
    EXPECT_EQ(pages_.GetPageEntries(0).front(), entries_.back().get());
}

TEST_F(CInventoryPagingTest, AFullPageSendsItemsToTheNextOne) {
    sInventory* big = Entry(2);
    ASSERT_TRUE(pages_.AddItem(big));
    EXPECT_EQ(big->page, 0);
    // A full page gets a spare empty page behind it.
    EXPECT_EQ(pages_.GetPageCount(), 2);
    sInventory* small = Entry(0);
    ASSERT_TRUE(pages_.AddItem(small));
    EXPECT_EQ(small->page, 1);
    EXPECT_EQ(small->row, 0);
    EXPECT_EQ(small->column, 0);
    // Wider than the grid: a page of its own at (0, 0).
    sInventory* wide = Entry(3);
    ASSERT_TRUE(pages_.AddItem(wide));
    EXPECT_EQ(wide->page, 2);
    EXPECT_EQ(wide->row, 0);
    EXPECT_EQ(wide->column, 0);
    EXPECT_EQ(pages_.GetPageId(2), 2);
}

TEST_F(CInventoryPagingTest, ItemsWithoutASizeTakeOneCell) {
    for (int cell = 0; cell < CInventoryPaging::GRID_CELLS; ++cell) {
        sInventory* entry = Entry(4);
        ASSERT_TRUE(pages_.AddItem(entry));
        ASSERT_EQ(entry->page, 0) << cell;
        EXPECT_EQ(entry->row * CInventoryPaging::GRID_COLUMNS + entry->column, cell);
    }
    sInventory* next = Entry(4);
    ASSERT_TRUE(pages_.AddItem(next));
    EXPECT_NE(next->page, 0);
}

TEST_F(CInventoryPagingTest, ASparePageFromHalfFull) {
    ASSERT_TRUE(pages_.AddItem(Entry(6)));
    EXPECT_EQ(pages_.GetPageCount(), 1);  // 49 cells: just below half
    CInventoryPaging other;
    ASSERT_TRUE(other.AddItem(Entry(5)));
    EXPECT_EQ(other.GetPageCount(), 2);  // 50 cells
    // An empty page is the spare: no further page.
    other.UpdatePages();
    EXPECT_EQ(other.GetPageCount(), 2);
    // No page at all: one is made.
    CInventoryPaging none;
    none.UpdatePages();
    EXPECT_EQ(none.GetPageCount(), 1);
    EXPECT_EQ(none.GetPageId(0), 0);
}

TEST_F(CInventoryPagingTest, RemoveTakesTheFirstLinkOfTheItem) {
    sInventory* a = Entry(0);
    sInventory* b = Entry(0);
    ASSERT_TRUE(pages_.AddItem(a));
    ASSERT_TRUE(pages_.AddItem(b));
    EXPECT_TRUE(pages_.HasItem(ItemId(a), 0));
    EXPECT_FALSE(pages_.RemoveItem(123));
    EXPECT_EQ(pages_.GetPageEntries(0).size(), 2u);
    EXPECT_TRUE(pages_.RemoveItem(ItemId(a)));
    EXPECT_FALSE(pages_.HasItem(ItemId(a), 0));
    EXPECT_TRUE(pages_.HasItem(ItemId(b), 0));
    EXPECT_FALSE(pages_.HasItem(ItemId(b), 7));
    // The freed cell is used again.
    sInventory* c = Entry(0);
    ASSERT_TRUE(pages_.AddItem(c));
    EXPECT_EQ(c->column, 0);
}

TEST_F(CInventoryPagingTest, PlacingAnItemOnAChosenCell) {
    sInventory* a = Entry(1);
    sInventory* b = Entry(1);
    ASSERT_TRUE(pages_.AddItem(a));
    ASSERT_TRUE(pages_.AddItem(b));
    // b may move one column onto its own cells, not onto a's.
    EXPECT_TRUE(pages_.PlaceItemAt(3, 0, b, 0));
    EXPECT_EQ(b->column, 3);
    EXPECT_FALSE(pages_.PlaceItemAt(1, 2, b, 0));
    EXPECT_EQ(b->column, 3);
    EXPECT_FALSE(pages_.PlaceItemAt(13, 0, b, 0));  // past the grid's edge
    EXPECT_FALSE(pages_.PlaceItemAt(0, 5, b, 0));
    EXPECT_FALSE(pages_.PlaceItemAt(0, 0, nullptr, 0));
    EXPECT_FALSE(pages_.PlaceItemAt(0, 4, b, 9));
    EXPECT_EQ(pages_.GetPageEntries(0).size(), 2u);
    // Onto another page (a 10 x 5 item at its top left): the link moves
    // with it.
    sInventory* wide = Entry(5);
    ASSERT_TRUE(pages_.AddItem(wide));
    ASSERT_EQ(wide->page, 1);
    EXPECT_FALSE(pages_.PlaceItemAt(9, 0, b, 1));
    EXPECT_TRUE(pages_.PlaceItemAt(10, 0, b, 1));
    EXPECT_EQ(b->page, 1);
    EXPECT_FALSE(pages_.HasItem(ItemId(b), 0));
    EXPECT_TRUE(pages_.HasItem(ItemId(b), 1));
    EXPECT_EQ(pages_.GetPageEntries(1).size(), 2u);
}

int refreshes = 0;
void CountRefresh() { ++refreshes; }

TEST_F(CInventoryPagingTest, PageChangesRefreshTheTradeWindow) {
    refreshes = 0;
    SetTradeWindowRefresh(&CountRefresh);
    sInventory* entry = Entry(0);
    pages_.AddItem(entry);
    pages_.RemoveItem(ItemId(entry));
    SetTradeWindowRefresh(nullptr);
    pages_.UpdatePages();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(CInventoryPagingTest, GridCellsFree) {
    uint8_t grid[CInventoryPaging::GRID_CELLS];
    std::fill(std::begin(grid), std::end(grid), uint8_t{1});
    grid[2 * CInventoryPaging::GRID_COLUMNS + 5] = 0;
    EXPECT_TRUE(InventoryGridCellsFree(0, 0, 7, 14, grid) == false);
    EXPECT_TRUE(InventoryGridCellsFree(6, 0, 7, 8, grid));
    EXPECT_FALSE(InventoryGridCellsFree(7, 0, 1, 8, grid));
    EXPECT_FALSE(InventoryGridCellsFree(0, 1, 7, 1, grid));
    EXPECT_TRUE(InventoryGridCellsFree(5, 2, 0, 1, grid));
    EXPECT_FALSE(InventoryGridCellsFree(-1, 0, 1, 1, grid));
}

class CInventoryPagingFileTest : public CInventoryPagingTest {
protected:
    // Writes the bytes as the record file and opens it for reading.
    cFileHandle& Record(const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(testsupport::OpenBytesForReading(file_, "pagesrecord.txt", bytes));
        return file_;
    }

    testsupport::TempDir folder_{true};
    cFileHandle file_;
};

TEST_F(CInventoryPagingFileTest, RoundTrip) {
    ASSERT_TRUE(pages_.AddItem(Entry(5)));
    ASSERT_TRUE(pages_.AddItem(Entry(3)));
    ASSERT_EQ(pages_.GetPageCount(), 3);
    {
        cFileHandle out;
        ASSERT_EQ(out.Open("pagesrecord.txt", "wb"), 0);
        ASSERT_TRUE(pages_.SaveFile(&out));
    }
    ASSERT_EQ(file_.Open("pagesrecord.txt", "rb"), 0);
    CInventoryPaging loaded;
    ASSERT_TRUE(loaded.LoadFile(&file_));
    EXPECT_EQ(loaded.GetPageCounter(), 3);
    ASSERT_EQ(loaded.GetPageCount(), 3);
    for (int32_t page = 0; page < 3; ++page) {
        EXPECT_EQ(loaded.GetPageId(page), page);
        EXPECT_TRUE(loaded.GetPageEntries(page).empty());
    }
    // The holder links its entries back by their saved page.
    sInventory* entry = Entry(0);
    EXPECT_TRUE(loaded.AddItemToPage(entry, 2));
    EXPECT_FALSE(loaded.AddItemToPage(entry, 5));
    EXPECT_TRUE(loaded.HasItem(ItemId(entry), 2));
}

TEST_F(CInventoryPagingFileTest, NoPagesKeepsTheSavedCounter) {
    ByteWriter bytes;
    bytes.I32(41);
    bytes.I32(0);
    ASSERT_TRUE(pages_.LoadFile(&Record(bytes.Data())));
    EXPECT_EQ(pages_.GetPageCount(), 0);
    sInventory* entry = Entry(0);
    ASSERT_TRUE(pages_.AddItem(entry));
    EXPECT_EQ(entry->page, 41);
    // A counter at the top of its range wraps with the next page.
    ByteWriter top;
    top.I32(0x7FFFFFFF);
    top.I32(0);
    CInventoryPaging full;
    ASSERT_TRUE(full.LoadFile(&Record(top.Data())));
    full.UpdatePages();
    full.UpdatePages();
    EXPECT_EQ(full.GetPageId(0), 0x7FFFFFFF);
    EXPECT_EQ(full.GetPageCounter(), INT32_MIN);
}

TEST_F(CInventoryPagingFileTest, HostileRecordsAreRefusedAndChangeNothing) {
    struct Case {
        std::vector<int32_t> words;
        const char* line;
    };
    const Case cases[] = {
        {{}, "Can't read page counter"},
        {{9}, "Can't read number of pages"},
        {{9, 3, 0, 1}, "Can't read page id"},
        {{9, 0x7FFFFFFF, 5}, "Can't read page id"},
    };
    for (const Case& c : cases) {
        ByteWriter bytes;
        for (int32_t word : c.words) bytes.I32(word);
        CInventoryPaging target;
        testsupport::LogCapture log;
        EXPECT_FALSE(target.LoadFile(&Record(bytes.Data()))) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(target.GetPageCount(), 0) << c.line;
        EXPECT_EQ(target.GetPageCounter(), 0) << c.line;
    }
    // A cut word is a short read too.
    CInventoryPaging target;
    EXPECT_FALSE(target.LoadFile(&Record({1, 0})));
}

}  // namespace
