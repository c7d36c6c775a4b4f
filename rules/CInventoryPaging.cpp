/*
 * Arranges a holder's items on grid pages, finds free cells for them and stores the list of pages
 * in a save. No grid is kept between calls: BuildGrid works out the taken cells from the row,
 * column and size of the linked entries whenever a place is sought. AddItem and RemoveItem end in
 * UpdatePages, which keeps a page with room in reserve and calls the trade window hook. A save
 * holds the counter and the page ids but no links, so after LoadFile the entries have to be linked
 * again through AddItemToPage.
 */
#include "rules/CInventoryPaging.h"

#include <algorithm>
#include <cstddef>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"

namespace {

// A page counts as half full from this share of its cells.
constexpr double HALF_FULL = 0.5;
// The share of one cell, 1/98 as the rules store it (single precision, just
// below 1/98), so that 49 cells stay below half and 50 reach it.
constexpr float CELL_SHARE = 0.010204081f;

// One hook serves every paging object, as it belongs to the program and not to an instance.
void (*tradeWindowRefresh)() = nullptr;

struct ItemSize {
    int32_t height;
    int32_t width;
};

// The grid size of an entry's item; at least 1 x 1, so that every item
// takes a cell and its rectangle stays inside what the grid checks.
ItemSize SizeOf(const sInventory* entry) {
    const sItemRecord* record = entry != nullptr && entry->item != nullptr ? entry->item->GetRecord() : nullptr;
    if (record == nullptr) return {1, 1};
    return {std::max<int32_t>(record->height, 1), std::max<int32_t>(record->width, 1)};
}

// A null file counts as a failed write, so SaveFile needs no check of its own.
bool WriteWord(cFileHandle* file, int32_t value) {
    ByteWriter writer;
    writer.I32(value);
    return file != nullptr && file->Write(writer.Data().data(), writer.Size(), 1) >= 1;
}

// Reads a 32-bit word; false on a short read.
bool ReadWord(cFileHandle* file, int32_t& value) {
    uint8_t bytes[4];
    // On a short read the caller's value stays as it was.
    if (ReadGameFile(bytes, sizeof bytes, 1, file) < 1) return false;
    value = ByteReader(bytes, sizeof bytes).I32();
    return true;
}

// An entry without an item reads as -1, so two such entries compare equal by id.
int32_t ItemIdOf(const sInventory* entry) {
    return entry != nullptr && entry->item != nullptr ? static_cast<int32_t>(entry->item->id) : -1;
}

}  // namespace

bool InventoryGridCellsFree(int32_t column, int32_t row, int32_t height, int32_t width,
                            const uint8_t (&grid)[CInventoryPaging::GRID_CELLS]) {
    if (column < 0 || row < 0 || height < 0 || width < 0) return false;
    // The far edge may touch the border but not pass it: a width of 3 fits at column 11 (11 + 3 =
    // 14) and fails at column 12. Together with the test for negative values this keeps the index
    // below inside the array.
    if (column + width > CInventoryPaging::GRID_COLUMNS || row + height > CInventoryPaging::GRID_ROWS) return false;
    for (int32_t r = row; r < row + height; ++r) {
        for (int32_t c = column; c < column + width; ++c) {
            if (grid[r * CInventoryPaging::GRID_COLUMNS + c] == 0) return false;
        }
    }
    return true;
}

void SetTradeWindowRefresh(void (*refresh)()) { tradeWindowRefresh = refresh; }

CInventoryPaging::CInventoryPaging() = default;

CInventoryPaging::~CInventoryPaging() = default;

void CInventoryPaging::BuildGrid(const Page& page, bool countEquipped, const sInventory* excluded,
                                 uint8_t (&grid)[GRID_CELLS]) const {
    std::fill(std::begin(grid), std::end(grid), uint8_t{1});
    for (const sInventory* entry : page.links) {
        // The methods that add links refuse null entries, so a link can be read here without a
        // test.
        if (entry == excluded || (!countEquipped && entry->equipped)) continue;
        const ItemSize size = SizeOf(entry);
        // An item larger than the grid (placed alone on a new page) marks
        // only the cells the grid has.
        const int32_t lastRow = std::min<int32_t>(entry->row + size.height, GRID_ROWS);
        const int32_t lastColumn = std::min<int32_t>(entry->column + size.width, GRID_COLUMNS);
        // AddItemToPage does not check an entry's position. One that starts outside the grid marks
        // nothing, because the capped end already lies at or before the start.
        for (int32_t r = entry->row; r < lastRow; ++r) {
            for (int32_t c = entry->column; c < lastColumn; ++c) grid[r * GRID_COLUMNS + c] = 0;
        }
    }
}

CInventoryPaging::Page* CInventoryPaging::FindPage(int32_t pageId) {
    for (Page& page : pages_) {
        if (page.id == pageId) return &page;
    }
    return nullptr;
}

const CInventoryPaging::Page* CInventoryPaging::FindPage(int32_t pageId) const {
    for (const Page& page : pages_) {
        if (page.id == pageId) return &page;
    }
    return nullptr;
}

bool CInventoryPaging::IsLinked(const sInventory* entry) const {
    for (const Page& page : pages_) {
        if (std::find(page.links.begin(), page.links.end(), entry) != page.links.end()) return true;
    }
    return false;
}

// The new page takes the counter as its id: with the counter at 3 the page gets id 3 and the
// counter moves to 4. Growing the vector can invalidate references and iterators to pages.
void CInventoryPaging::AppendPage() {
    pages_.push_back({pageCounter_, {}});
    // A counter read from a save may stand at the top of its range: it wraps
    // instead of overflowing.
    pageCounter_ = static_cast<int32_t>(static_cast<uint32_t>(pageCounter_) + 1);
}

bool CInventoryPaging::HasItem(int32_t itemId, int32_t pageId) const {
    const Page* page = FindPage(pageId);
    if (page == nullptr) return false;
    return std::any_of(page->links.begin(), page->links.end(),
                       [itemId](const sInventory* entry) { return ItemIdOf(entry) == itemId; });
}

bool CInventoryPaging::AddItem(sInventory* entry) {
    if (entry == nullptr) return false;
    if (IsLinked(entry)) return true;
    const ItemSize size = SizeOf(entry);
    if (size.height <= GRID_ROWS && size.width <= GRID_COLUMNS) {
        for (Page& page : pages_) {
            uint8_t grid[GRID_CELLS];
            // Links still marked equipped are left out, so their cells count as free here, unlike
            // in PlaceItemAt.
            BuildGrid(page, false, nullptr, grid);
            for (int32_t row = 0; row <= GRID_ROWS - size.height; ++row) {
                for (int32_t column = 0; column <= GRID_COLUMNS - size.width; ++column) {
                    // A quick way past taken cells: sizes are at least 1 x 1, so the top left cell
                    // is part of the rectangle.
                    if (grid[row * GRID_COLUMNS + column] == 0) continue;
                    if (!InventoryGridCellsFree(column, row, size.height, size.width, grid)) continue;
                    entry->row = static_cast<uint8_t>(row);
                    entry->column = static_cast<uint8_t>(column);
                    entry->page = static_cast<uint8_t>(page.id);
                    page.links.insert(page.links.begin(), entry);
                    // May append a page and so leave the page reference dangling; the return has
                    // to follow at once.
                    UpdatePages();
                    return true;
                }
            }
        }
    }
    // Reached when no page has room, or when the item is larger than the grid and the search was
    // skipped.
    AppendPage();
    Page& page = pages_.back();
    page.links.push_back(entry);
    entry->row = 0;
    entry->column = 0;
    entry->page = static_cast<uint8_t>(page.id);
    UpdatePages();
    return true;
}

// Neither looks for an existing link nor tests the cells, and it does not call UpdatePages; the
// entry keeps its stored row, column and page.
bool CInventoryPaging::AddItemToPage(sInventory* entry, int32_t pageId) {
    Page* page = FindPage(pageId);
    if (entry == nullptr || page == nullptr) return false;
    page->links.insert(page->links.begin(), entry);
    return true;
}

bool CInventoryPaging::RemoveItem(int32_t itemId) {
    for (Page& page : pages_) {
        for (auto link = page.links.begin(); link != page.links.end(); ++link) {
            if (ItemIdOf(*link) != itemId) continue;
            page.links.erase(link);
            // Both the page reference and the link iterator may be invalid after this call, so the
            // loops must not go on.
            UpdatePages();
            return true;
        }
    }
    return false;
}

bool CInventoryPaging::PlaceItemAt(int32_t column, int32_t row, sInventory* entry, int32_t pageId) {
    Page* page = FindPage(pageId);
    if (entry == nullptr || page == nullptr) return false;
    uint8_t grid[GRID_CELLS];
    // Equipped links count as taken here, while the entry's own cells do not, so an item can be
    // shifted by one cell over its old place.
    BuildGrid(*page, true, entry, grid);
    const ItemSize size = SizeOf(entry);
    if (!InventoryGridCellsFree(column, row, size.height, size.width, grid)) return false;
    entry->row = static_cast<uint8_t>(row);
    entry->column = static_cast<uint8_t>(column);
    entry->page = static_cast<uint8_t>(page->id);
    // A link another page holds to the entry moves here, so that no page
    // keeps an entry twice.
    for (Page& other : pages_) {
        if (&other == page) continue;
        std::erase(other.links, entry);
    }
    // A move within the page finds the link already there and changes just the coordinates.
    if (!HasItem(ItemIdOf(entry), page->id)) page->links.insert(page->links.begin(), entry);
    return true;
}

void CInventoryPaging::UpdatePages() {
    bool needSpare = pages_.empty();
    if (!needSpare) {
        needSpare = true;
        for (const Page& page : pages_) {
            // An empty page already serves as the spare, so the remaining pages need no look.
            if (page.links.empty()) {
                needSpare = false;
                break;
            }
            // Areas are added up without regard to position or the equipped mark. A 7 x 7 item
            // gives 49, which is below half and ends the search; one more 1 x 1 item gives 50, and
            // the page no longer counts as roomy.
            int32_t fill = 0;
            for (const sInventory* entry : page.links) {
                const ItemSize size = SizeOf(entry);
                fill += size.height * size.width;
            }
            if (static_cast<double>(fill) * static_cast<double>(CELL_SHARE) < HALF_FULL) {
                needSpare = false;
                break;
            }
        }
    }
    if (needSpare) AppendPage();
    // Runs on every call, even when no page was added, because the links may have changed.
    if (tradeWindowRefresh != nullptr) tradeWindowRefresh();
}

// Positions follow the order of the list and need not equal the ids.
int32_t CInventoryPaging::GetPageId(int32_t position) const {
    if (position < 0 || position >= GetPageCount()) return -1;
    return pages_[static_cast<size_t>(position)].id;
}

// The list is a copy, so later page changes do not reach it, but its pointers still lead to the
// holder's entries.
std::vector<sInventory*> CInventoryPaging::GetPageEntries(int32_t pageId) const {
    const Page* page = FindPage(pageId);
    return page != nullptr ? page->links : std::vector<sInventory*>();
}

// The order of the words must match LoadFile. A failure partway leaves the words already written
// in the file.
bool CInventoryPaging::SaveFile(cFileHandle* file) const {
    if (!WriteWord(file, pageCounter_)) {
        DebugLog("CInventoryPaging::SaveFile : Unable to write out page counter to file.");
        return false;
    }
    if (!WriteWord(file, static_cast<int32_t>(pages_.size()))) {
        DebugLog("CInventoryPaging::SaveFile : Unable to write out number of pages to file.");
        return false;
    }
    for (const Page& page : pages_) {
        if (!WriteWord(file, page.id)) {
            DebugLog("CInventoryPaging::SaveFile : Unable to write out page id to file.");
            return false;
        }
    }
    return true;
}

bool CInventoryPaging::LoadFile(cFileHandle* file) {
    int32_t counter = 0;
    if (!ReadWord(file, counter)) {
        DebugLog("CInventoryPaging::LoadFile: Can't read page counter.\n");
        return false;
    }
    int32_t count = 0;
    if (!ReadWord(file, count)) {
        DebugLog("CInventoryPaging::LoadFile: Can't read number of pages.\n");
        return false;
    }
    // Pages are gathered aside first, so a short read in the middle of the ids leaves the object
    // untouched. A count of zero or below reads no ids.
    std::vector<Page> loaded;
    for (int32_t page = 0; page < count; ++page) {
        int32_t pageId = 0;
        if (!ReadWord(file, pageId)) {
            DebugLog("CInventoryPaging::LoadFile: Can't read page id.\n");
            return false;
        }
        loaded.push_back({pageId, {}});
    }
    // The saved counter replaces the current one, while the loaded pages go behind those already
    // present. Should two pages share an id, FindPage returns the earlier one.
    pageCounter_ = counter;
    for (Page& page : loaded) pages_.push_back(std::move(page));
    return true;
}
