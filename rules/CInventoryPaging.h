#pragma once

#include <cstdint>
#include <vector>

class cFileHandle;
struct sInventory;

// The pages on which a holder keeps its unequipped items: grids of 14
// columns by 7 rows, as the inventory and trade screens show them. An item
// takes a rectangle of its record's height and width (at least 1 x 1). The
// holder owns the entries; the pages only link them.
class CInventoryPaging {
public:
    static constexpr int32_t GRID_COLUMNS = 14;
    static constexpr int32_t GRID_ROWS = 7;
    static constexpr int32_t GRID_CELLS = GRID_COLUMNS * GRID_ROWS;

    CInventoryPaging();
    ~CInventoryPaging();
    CInventoryPaging(const CInventoryPaging&) = delete;
    CInventoryPaging& operator=(const CInventoryPaging&) = delete;

    // Whether some link of the page holds an entry whose item has the id.
    bool HasItem(int32_t itemId, int32_t pageId) const;
    // Places an entry on the first page with room, at the first free cell
    // (rows top to bottom, columns left to right); with no room anywhere a
    // new page takes it at (0, 0). True; an entry already on a page stays.
    bool AddItem(sInventory* entry);
    // Links an entry on the page with the id as it stands (loading); false
    // when there is no such page.
    bool AddItemToPage(sInventory* entry, int32_t pageId);
    // Unlinks the first link of an item over the pages in order, then keeps
    // the spare page; false when no page holds the item.
    bool RemoveItem(int32_t itemId);
    // Moves an entry to a cell of a page when its rectangle is free there
    // (the entry itself does not count); a link that another page holds to
    // the entry moves with it. False without an entry or page, or no room.
    bool PlaceItemAt(int32_t column, int32_t row, sInventory* entry, int32_t pageId);
    // Appends an empty page when there is none, or when no page is empty and
    // every page is at least half full (50 of its 98 cells); then tells the
    // open trade window to rebuild its icons.
    void UpdatePages();

    // The pages record: page counter, number of pages and each page id.
    bool SaveFile(cFileHandle* file) const;
    // Reads the pages record and appends its pages (empty); on failure a
    // log line, false, and the pages as they were.
    bool LoadFile(cFileHandle* file);

    int32_t GetPageCount() const { return static_cast<int32_t>(pages_.size()); }
    // The id of the page at a position in list order, -1 outside.
    int32_t GetPageId(int32_t position) const;
    // The entries linked on a page, newest first; empty for an unknown id.
    std::vector<sInventory*> GetPageEntries(int32_t pageId) const;
    int32_t GetPageCounter() const { return pageCounter_; }

private:
    struct Page {
        int32_t id;
        // Newest link first.
        std::vector<sInventory*> links;
    };

    // The grid of a page: 1 for a free cell. Entries marked equipped count
    // only when countEquipped is set; the excluded entry never counts.
    void BuildGrid(const Page& page, bool countEquipped, const sInventory* excluded, uint8_t (&grid)[GRID_CELLS]) const;
    Page* FindPage(int32_t pageId);
    const Page* FindPage(int32_t pageId) const;
    bool IsLinked(const sInventory* entry) const;
    void AppendPage();

    std::vector<Page> pages_;
    int32_t pageCounter_ = 0;
};

// Whether a rectangle of a page's grid is free: false when it reaches past
// the 14 x 7 grid, true when every cell is free (a height of 0 is free).
bool InventoryGridCellsFree(int32_t column, int32_t row, int32_t height, int32_t width,
                            const uint8_t (&grid)[CInventoryPaging::GRID_CELLS]);

// The hook through which a holder's page change refreshes the trade window:
// the game object installs a function that rebuilds its open window's item
// icons; null for none.
void SetTradeWindowRefresh(void (*refresh)());
