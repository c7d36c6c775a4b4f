/*
 * Shows one character's inventory as widgets: a page of the item grid, the worn equipment, hot
 * spots over the figure, and the load carried. Activate or SetCharacter builds everything for the
 * shown character, and Update then repeats each frame, handling messages first, adding icons that
 * are missing and drawing the drag feedback and tooltips last. Icons live in a bounded table of
 * records that ties a widget id to an item id, and most lookups go through it. The load shown last
 * and the hover state of the figure are shared between sheets, so they outlast any one of them.
 */
#include "screens/frontend/CInventorySheet.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "screens/frontend/ItemInfoText.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/ItemIcons.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/DrawFilledRect.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr const char* OWNER = "CInventorySheet";
constexpr uint32_t PICTURE_KEY = 0x8410;
constexpr int32_t ADDRESS_ID = 1;
constexpr int32_t SOUND_SCROLL_DOWN = 3;
constexpr int32_t SOUND_SCROLL_UP = 2;
// The picture of an item whose icon number names no picture.
constexpr uint32_t FIT_COLOUR = 0x4000FF00u;
constexpr uint32_t TAKEN_COLOUR = 0x50FF0000u;
constexpr int32_t FIGURE_CLASSES = 5;
constexpr int32_t HOVER_ANIMATION = 39;

struct sSpot {
    int32_t x, y, width, height;
};

// Indexed by the result of FigureClass, which stays within 0 to 4. Classes 0 and 1 share a spot,
// as do 2 and 3.
constexpr sSpot FIGURE_SPOTS[FIGURE_CLASSES] = {
    {52, 210, 130, 120}, {52, 210, 130, 120}, {44, 180, 146, 154}, {44, 180, 146, 154}, {15, 145, 205, 190}};

// Body parts by figure class, in the order of CInventorySheet::BodyPart.
constexpr sSpot BODY_SPOTS[CInventorySheet::BODY_PART_COUNT][FIGURE_CLASSES] = {
    {{97, 305, 40, 25}, {92, 294, 50, 36}, {88, 286, 58, 48}, {88, 286, 58, 48}, {78, 278, 76, 57}},
    {{104, 242, 25, 63}, {98, 232, 37, 62}, {98, 208, 37, 78}, {98, 198, 37, 88}, {90, 168, 52, 110}},
    {{129, 242, 18, 18}, {135, 234, 22, 18}, {135, 214, 23, 25}, {135, 205, 31, 25}, {142, 175, 47, 30}},
    {{86, 242, 18, 18}, {76, 234, 22, 18}, {75, 214, 23, 25}, {67, 205, 31, 25}, {43, 175, 47, 30}},
    {{147, 210, 35, 75}, {157, 210, 24, 75}, {158, 180, 32, 75}, {166, 180, 24, 75}, {189, 145, 28, 100}},
    {{52, 210, 35, 75}, {52, 210, 24, 75}, {43, 180, 32, 75}, {43, 180, 24, 75}, {15, 145, 28, 100}},
};
// Parts 2 and 3 both carry 0x10, so the two areas, one on each side of the figure, show the
// tooltip of the same worn item.
constexpr uint16_t BODY_SLOTS[CInventorySheet::BODY_PART_COUNT] = {0x200, 0x4, 0x10, 0x10, 0x20, 0x40};

// The equipment slots: right hand, necklace, left hand, quiver.
constexpr sSpot PLACE_SPOTS[CInventorySheet::PLACE_COUNT] = {
    {159, 343, 25, 25}, {105, 343, 25, 25}, {52, 343, 25, 25}, {213, 332, 25, 50}};
// None of these bits occurs in BODY_SLOTS. A worn item with only body bits therefore matches no
// place and gets no icon; it shows through the tooltips of the figure instead.
constexpr uint16_t PLACE_SLOTS[CInventorySheet::PLACE_COUNT] = {0x80, 0x2, 0x100, 0x8};

// The load shown last, shared by every inventory tab.
struct sShownLoad {
    int32_t weight = -1;
    int32_t level = 4;
    int32_t capacity = -1;
};
// Made on the first call and kept until the program ends. A reopened sheet finds the old numbers
// here, which is why ShowLoad also checks that its own text widget exists.
sShownLoad& ShownLoad() {
    static sShownLoad load;
    return load;
}

// The figure's animation while the mouse is over it, shared by every tab.
struct sHover {
    bool hover = false;
    bool idle = true;
};
// The two flags start opposite and UpdateHover always changes them together, so an animation
// starts only when the mouse enters or leaves the figure, not on each frame.
sHover& Hover() {
    static sHover hover;
    return hover;
}

cInterfaceManager* Interface() { return ScreenInterface(); }

// Gives null when there is no interface manager, so callers need just one null test.
cInterfaceObject* Widget(int32_t id) {
    cInterfaceManager* interface = Interface();
    return interface != nullptr ? interface->GetObject(id) : nullptr;
}

// A hidden widget never counts as being under the mouse.
bool MouseOver(int32_t id) {
    const cInterfaceObject* widget = Widget(id);
    return widget != nullptr && widget->IsVisible() && widget->IsMouseOver();
}

// The interface takes height before width, the reverse of the order in sSpot. Returns -1 when
// there is no interface.
int32_t AddHotSpot(const sSpot& spot, int32_t code, uint8_t onPress) {
    cInterfaceManager* interface = Interface();
    if (interface == nullptr) return -1;
    return ShowNewWidget(interface->AddHotSpot(spot.x, spot.y, spot.height, spot.width, code, ADDRESS_ID,
                                               ADDRESS_CHARACTER_SHEET, onPress));
}

// The two arrows differ in pictures, height on the screen and click sound; both post the same code
// to the same address.
int32_t AddPageButton(const char* highlight, const char* normal, int32_t y, int32_t sound) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = normal;
    button.x = 688;
    button.y = y;
    button.width = 24;
    button.height = 33;
    button.code = GAMEMESSAGE_LIST_PRESSED;
    button.ownerType = ADDRESS_CHARACTER_SHEET;
    button.ownerId = ADDRESS_ID;
    button.clickSound = sound;
    return AddScreenButton(button);
}

// Text longer than 255 characters is cut off, since snprintf never writes past the buffer.
std::string Format(const char* format, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Halves go away from zero: 2.5 gives 3 and -0.5 gives -1. A plain cast would turn -0.5 into 0 and
// count a point left of the grid as the first column.
int32_t RoundHalfAway(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

CInventorySheet::CInventorySheet() : CTabSheet(ADDRESS_ID) {}

// The qualified name calls this class's own version, the only one a destructor can rely on. It
// returns at once if the sheet was already closed.
CInventorySheet::~CInventorySheet() { CInventorySheet::Deactivate(); }

// Keeps the pointer, not a copy, so the array must outlive its use here. A null array forces the
// count to 0, whatever count was passed.
void CInventorySheet::SetPortraits(int32_t count, const sCharacterView* views) {
    portraitCount = views != nullptr ? count : 0;
    portraits = views;
}

// Falls back to class 0 when there is no character, no race record or a number outside the tables,
// so the result can index the spot tables directly. A screen number of 7, for example, gives 0.
int32_t CInventorySheet::FigureClass() const {
    const CPlayerCharacter* character = ShownCharacter();
    const sRaceRecord* race = character != nullptr ? GetRaceRecord(character->GetRace()) : nullptr;
    const int32_t figureClass = race != nullptr ? static_cast<int32_t>(race->screenNumber) : 0;
    return figureClass >= 0 && figureClass < FIGURE_CLASSES ? figureClass : 0;
}

void CInventorySheet::Activate() {
    if (active != 0) return;
    active = 1;
    slotPictures[0] = AddScreenArt(OWNER, "PCLeftHand.bmp", 48, 340, 33, 32, PICTURE_KEY);
    slotPictures[1] = AddScreenArt(OWNER, "PCRightHand.bmp", 155, 340, 33, 32, PICTURE_KEY);
    slotPictures[2] = AddScreenArt(OWNER, "PCNecklace.bmp", 101, 340, 33, 32, PICTURE_KEY);
    slotPictures[3] = AddScreenArt(OWNER, "PCQuiver.bmp", 211, 329, 33, 55, PICTURE_KEY);
    BuildBodyHotspot();
    BuildDollHotspots();
    downArrow = AddPageButton("PCGridScrollDownOn.bmp", "PCGridScrollDown.bmp", 347, SOUND_SCROLL_DOWN);
    upArrow = AddPageButton("PCGridScrollUpOn.bmp", "PCGridScrollUp.bmp", 201, SOUND_SCROLL_UP);
    // BuildIcons reads the slot and position of these records to place worn items, so they must be
    // filled before it runs.
    for (int32_t place = 0; place < PLACE_COUNT; ++place) {
        sInventoryPlace& record = places[static_cast<size_t>(place)];
        record.slot = PLACE_SLOTS[place];
        record.x = PLACE_SPOTS[place].x;
        record.y = PLACE_SPOTS[place].y;
        record.hotSpot = AddHotSpot(PLACE_SPOTS[place], 0, 0);
    }
    // The cells begin one pixel inside the edge of the grid picture. Both drawing an icon and
    // finding the cell under the mouse start from this point.
    cellOriginX = originX + 1;
    cellOriginY = originY + 1;
    spareWidget = AddScreenArt(OWNER, "PCGrid.bmp", originX, originY, width, height, PICTURE_KEY);
    if (mode == 0) {
        dropPicture = AddScreenArt(OWNER, "PCDrop.bmp", 577, 158, 109, 44, PICTURE_KEY);
        dropHotSpot = AddHotSpot(sSpot{577, 158, 109, 44}, 0, 0);
    } else {
        // With no drop area in this mode, -1 keeps ids from an earlier activation from being used.
        dropPicture = -1;
        dropHotSpot = -1;
    }
    draggedIcon = -1;
    draggedStarburst = -1;
    fromWorn = 0;
    const CPlayerCharacter* character = ShownCharacter();
    // The sheet opens on the first page of the character. -1 stands for no page, and the paging,
    // occupancy and grid icon code all test for it.
    shownPage = character != nullptr ? character->GetInventoryPages().GetPageId(0) : -1;
    BuildIcons();
    ShowPageButtons();
    ShowLoad();
    notice = -1;
}

// Removes the old spot itself, so it can be called again when the character changes.
// BuildDollHotspots does not, and needs RemoveDollHotspots first.
void CInventorySheet::BuildBodyHotspot() {
    RemoveWidget(figureHotSpot);
    figureHotSpot = AddHotSpot(FIGURE_SPOTS[FigureClass()], 0, 0);
}

void CInventorySheet::BuildDollHotspots() {
    const int32_t figureClass = FigureClass();
    for (int32_t part = 0; part < BODY_PART_COUNT; ++part) {
        sInventoryPlace& record = bodyParts[static_cast<size_t>(part)];
        record.slot = BODY_SLOTS[part];
        record.x = BODY_SPOTS[part][figureClass].x;
        record.y = BODY_SPOTS[part][figureClass].y;
        // These areas post a message when pressed. The figure and equipment places are created
        // with code 0 and are polled through MouseOver.
        record.hotSpot = AddHotSpot(BODY_SPOTS[part][figureClass], GAMEMESSAGE_INVENTORY, 1);
    }
    RefreshDollTooltips();
}

// Areas with nothing worn are given a null tooltip, so text from an item taken off does not
// linger. An item found by slot counts only while its equipped flag is set.
void CInventorySheet::RefreshDollTooltips() {
    const CPlayerCharacter* character = ShownCharacter();
    for (const sInventoryPlace& part : bodyParts) {
        cInterfaceObject* widget = Widget(part.hotSpot);
        if (widget == nullptr) continue;
        const sInventory* worn = character != nullptr ? character->FindItemBySlot(part.slot) : nullptr;
        if (worn != nullptr && worn->equipped != 0) {
            widget->SetTooltip(ItemInfoText(worn).c_str());
        } else {
            widget->SetTooltip(nullptr);
        }
    }
}

void CInventorySheet::RemoveDollHotspots() {
    for (sInventoryPlace& part : bodyParts) RemoveWidget(part.hotSpot);
}

// Finds where the shown page stands in the character's list and returns the id of the page offset
// places away. On the first page an offset of -1 asks for position -1 without clamping, so the
// arrows depend on GetPageId answering -1 outside the list.
int32_t CInventorySheet::PageAt(int32_t offset) const {
    const CPlayerCharacter* character = ShownCharacter();
    if (character == nullptr || shownPage == -1) return -1;
    const CInventoryPaging& pages = character->GetInventoryPages();
    for (int32_t position = 0; position < pages.GetPageCount(); ++position) {
        if (pages.GetPageId(position) == shownPage) return pages.GetPageId(position + offset);
    }
    return -1;
}

void CInventorySheet::ShowPageButtons() {
    if (shownPage == -1) return;
    SetButtonVisible(downArrow, PageAt(1) != -1);
    SetButtonVisible(upArrow, PageAt(-1) != -1);
}

// Fills the given record and returns the new drag widget's id, or -1 if the item has no table row,
// there is no interface or the record is out of range. It does not change iconCount; that is left
// to the caller.
int32_t CInventorySheet::CreateIcon(const sInventory& entry, int32_t record, int32_t x, int32_t y, uint8_t flag) {
    const sItemRecord* row = GetEntryRecord(&entry);
    cInterfaceManager* interface = Interface();
    if (row == nullptr || interface == nullptr || record < 0 || record >= MAX_ICONS) return -1;
    InventoryIcon& icon = icons[static_cast<size_t>(record)];
    const std::string picture = InventoryIconPath(row->iconIndex);
    // The size follows the item's cells, and a size of zero or less counts as one cell, so an icon
    // never has an empty area. An item 2 wide and 3 high gets 2 * CELL by 3 * CELL.
    const int32_t iconHeight = CELL * (row->height > 0 ? row->height : 1);
    const int32_t iconWidth = CELL * (row->width > 0 ? row->width : 1);
    const CPlayerCharacter* character = ShownCharacter();
    // The mark needs both the character's first highlight flag and a first property on the item;
    // otherwise the icon gets none.
    if (character != nullptr && character->highlightFlags[0] != 0 && row->propertyIds[0] != NO_ITEM_PROPERTY) {
        icon.starburst =
            interface->AddArt(ITEM_MARK_PICTURE, x, y, iconHeight, iconWidth, PICTURE_KEY);
    }
    icon.dragIcon =
        interface->AddDragnDrop(picture.c_str(), x, y, iconHeight, iconWidth, ADDRESS_ID, ADDRESS_CHARACTER_SHEET);
    // The item id tells this very item from others of its kind, while the index leads to its row
    // in the item table. Home is where the icon was built, and MoveIcon leaves it alone.
    icon.itemId = static_cast<int32_t>(entry.item->id);
    icon.itemIndex = entry.item->itemIndex;
    icon.homeX = x;
    icon.homeY = y;
    icon.flag = flag;
    interface->SetObjectSound(icon.dragIcon, ITEM_ICON_SOUND);
    if (cInterfaceObject* widget = Widget(icon.dragIcon)) widget->SetTooltip(ItemInfoText(&entry).c_str());
    ShowNewWidget(icon.starburst);
    ShowNewWidget(icon.dragIcon);
    return icon.dragIcon;
}

// Can run every frame because it only adds what is missing. An item with a live icon is left
// alone, one whose record lost its widget gets a new one in the same record, and an unknown item
// takes the next record. It never removes icons, so a change of character clears them first.
void CInventorySheet::BuildIcons() {
    const CPlayerCharacter* character = ShownCharacter();
    if (character == nullptr) return;
    auto place = [this](const sInventory& entry, int32_t x, int32_t y) {
        const int32_t record = FindIconByItem(static_cast<int32_t>(entry.item->id));
        if (record == -1) {
            // The records are bounded: a full table builds no further icon.
            if (iconCount >= MAX_ICONS) return;
            CreateIcon(entry, iconCount, x, y, 0);
            ++iconCount;
        } else if (icons[static_cast<size_t>(record)].dragIcon == -1) {
            CreateIcon(entry, record, x, y, 0);
        }
    };
    if (shownPage != -1) {
        for (const sInventory* entry : character->GetInventoryPages().GetPageEntries(shownPage)) {
            if (entry == nullptr || entry->item == nullptr || entry->flag != 0 || entry->equipped != 0) continue;
            // Column 3 and row 2 put the icon 3 * CELL right of and 2 * CELL below the cell
            // origin.
            place(*entry, cellOriginX + CELL * entry->column, cellOriginY + CELL * entry->row);
        }
    }
    // Worn items come from the character's whole inventory, not from the shown page, so they stay
    // visible on every page.
    for (const sInventory* entry = character->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr || entry->equipped == 0 || entry->flag != 0) continue;
        for (const sInventoryPlace& slot : places) {
            // The first matching place wins, in table order. A mask of 0x180 fits both hands and
            // lands in the right one, 0x80, because the loop then stops.
            if ((entry->slotMask & slot.slot) == 0) continue;
            place(*entry, slot.x, slot.y);
            break;
        }
    }
}

// Moves the dragged item's mark along with the icon. Passing -1 as the icon moves the mark alone.
// Position, target and destination rectangle are set together so that they agree.
void CInventorySheet::MoveIcon(int32_t icon, int32_t x, int32_t y) {
    for (int32_t id : {icon, draggedStarburst}) {
        cInterfaceObject* widget = Widget(id);
        if (widget == nullptr) continue;
        widget->SetX(x);
        widget->SetY(y);
        widget->SetTargetX(x);
        widget->SetTargetY(y);
        widget->SetDestRect(platform::gfx::Rect{x, y, x + widget->GetWidth(), y + widget->GetHeight()});
    }
}

int32_t CInventorySheet::FindIcon(int32_t dragIconId) const {
    // Records whose widget was removed hold -1, so without this test a search for no icon would
    // find one of them.
    if (dragIconId == -1) return -1;
    for (int32_t k = 0; k < iconCount; ++k) {
        if (icons[static_cast<size_t>(k)].dragIcon == dragIconId) return k;
    }
    return -1;
}

int32_t CInventorySheet::FindIconByItem(int32_t itemId) const {
    // Cleared records hold the item id -1 and must not match a search for no item.
    if (itemId == -1) return -1;
    for (int32_t k = 0; k < iconCount; ++k) {
        if (icons[static_cast<size_t>(k)].itemId == itemId) return k;
    }
    return -1;
}

int32_t CInventorySheet::GetIconItemId(int32_t dragIconId) const {
    const int32_t k = FindIcon(dragIconId);
    return k == -1 ? -1 : icons[static_cast<size_t>(k)].itemId;
}

int32_t CInventorySheet::GetIconItemIndex(int32_t dragIconId) const {
    const int32_t k = FindIcon(dragIconId);
    return k == -1 ? -1 : icons[static_cast<size_t>(k)].itemIndex;
}

// Removes the widgets but keeps the record and its item id. If the item is still to be shown,
// BuildIcons later fills the same record again, and the other records keep their indexes.
void CInventorySheet::RemoveIcon(int32_t dragIconId) {
    const int32_t k = FindIcon(dragIconId);
    if (k == -1) return;
    InventoryIcon& icon = icons[static_cast<size_t>(k)];
    // Must come before the removal, while the record still holds the id to compare.
    if (icon.starburst == draggedStarburst) draggedStarburst = -1;
    RemoveWidget(icon.dragIcon);
    RemoveWidget(icon.starburst);
}

// Also ends the drag state, because the dragged widgets are among those removed. Item ids are
// cleared as well, so no old record matches once the table fills again.
void CInventorySheet::RemoveAllIcons() {
    for (int32_t k = 0; k < iconCount; ++k) {
        InventoryIcon& icon = icons[static_cast<size_t>(k)];
        RemoveWidget(icon.dragIcon);
        RemoveWidget(icon.starburst);
        icon.itemId = -1;
        icon.itemIndex = -1;
    }
    iconCount = 0;
    draggedIcon = -1;
    draggedStarburst = -1;
}

// A cell holds 1 when free and 0 when taken. The dragged item is left out, so it can be put back
// over cells it covers itself. Without a character or page the old grid stays as it was.
void CInventorySheet::BuildOccupancy() {
    const CPlayerCharacter* character = ShownCharacter();
    if (character == nullptr || shownPage == -1) return;
    occupancy.fill(1);
    const int32_t draggedItem = GetIconItemId(draggedIcon);
    for (const sInventory* entry : character->GetInventoryPages().GetPageEntries(shownPage)) {
        const sItemRecord* row = GetEntryRecord(entry);
        if (row == nullptr || entry->equipped != 0 || static_cast<int32_t>(entry->item->id) == draggedItem) continue;
        for (int32_t r = entry->row; r < entry->row + row->height && r < CInventoryPaging::GRID_ROWS; ++r) {
            for (int32_t c = entry->column; c < entry->column + row->width && c < CInventoryPaging::GRID_COLUMNS;
                 ++c) {
                // Cells are stored row by row. An item 2 wide and 3 high at column 4, row 1 clears
                // columns 4 and 5 in rows 1 to 3; the loop bounds cut off whatever would pass the
                // grid's edge.
                occupancy[static_cast<size_t>(r * CInventoryPaging::GRID_COLUMNS + c)] = 0;
            }
        }
    }
}

void CInventorySheet::ShowLoad() {
    const CPlayerCharacter* character = ShownCharacter();
    if (character == nullptr) return;
    const int32_t weight = static_cast<int16_t>(character->GetCarriedWeight());
    // Only the low byte of the encumbrance is the level.
    const int32_t level = character->GetEncumbrance() & 0xFF;
    const int32_t capacity = static_cast<int16_t>(character->GetCarryingCapacity());
    sShownLoad& shown = ShownLoad();
    // Called every frame, so the texts are rebuilt only when a number changed or this sheet has no
    // load text yet.
    if (loadText != -1 && shown.weight == weight && shown.level == level && shown.capacity == capacity) return;
    shown = sShownLoad{weight, level, capacity};
    cInterfaceManager* interface = Interface();
    if (interface == nullptr) return;
    RemoveWidget(loadText);
    const std::string load = ScreenText(241) + Format(" %d / %d", weight, capacity);
    loadText = ShowNewWidget(interface->AddString(load.c_str(), 350, 175, 3, nullptr, 400, 400, 0));
    RemoveWidget(loadLevelText);
    const sLoadRecord* row = GetLoadRecord(level);
    const std::string levelName = row != nullptr ? ScreenText(static_cast<int32_t>(row->name)) : std::string();
    const int32_t id = interface->AddString(levelName.c_str(), 350, 188, 3, nullptr, 400, 400, 0);
    // Level 0 is shown in green, level 1 in blue and anything else in red.
    if (level == 0) {
        loadLevelText = ShowColouredText(id, 0, 255, 0);
    } else if (level == 1) {
        loadLevelText = ShowColouredText(id, 0, 150, 255);
    } else {
        loadLevelText = ShowColouredText(id, 255, 0, 0);
    }
}

// The old character's hot spots and icons go before the new ones are built. The page is chosen
// before the arrows and icons, which both depend on it.
void CInventorySheet::SetCharacter(int32_t id) {
    characterId = id;
    // A tab that is not shown makes its widgets when it is activated.
    if (active == 0) return;
    RemoveWidget(notice);
    BuildBodyHotspot();
    RemoveDollHotspots();
    BuildDollHotspots();
    RemoveAllIcons();
    fromWorn = 0;
    const CPlayerCharacter* character = ShownCharacter();
    shownPage = character != nullptr ? character->GetInventoryPages().GetPageId(0) : -1;
    ShowPageButtons();
    BuildIcons();
    ShowLoad();
}

// Clearing the flag first makes a second call harmless, such as the one from the destructor.
void CInventorySheet::Deactivate() {
    if (active == 0) return;
    active = 0;
    for (int32_t& id : slotPictures) RemoveWidget(id);
    RemoveWidget(figureHotSpot);
    for (sInventoryPlace& place : places) RemoveWidget(place.hotSpot);
    RemoveDollHotspots();
    RemoveWidget(spareWidget);
    RemoveWidget(dropPicture);
    RemoveWidget(dropHotSpot);
    RemoveWidget(loadText);
    RemoveWidget(loadLevelText);
    RemoveWidget(downArrow);
    RemoveWidget(upArrow);
    RemoveAllIcons();
    RemoveWidget(notice);
}

void CInventorySheet::CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const {
    column = RoundHalfAway(static_cast<float>(x - cellOriginX) * 0.04f);
    row = RoundHalfAway(static_cast<float>(y - cellOriginY) * 0.04f);
}

// Tests the last cell covered as well as the first. An item two wide fails in the last column,
// since its second cell would be at GRID_COLUMNS.
bool CInventorySheet::FitsGrid(int32_t column, int32_t row, int32_t width, int32_t height) {
    return column >= 0 && column + width - 1 < CInventoryPaging::GRID_COLUMNS && row >= 0 &&
           row + height - 1 < CInventoryPaging::GRID_ROWS;
}

void CInventorySheet::Update() {
    if (active == 0) return;
    HandleMessages();
    // Handling a message can close the sheet, and building icons after that would leave widgets on
    // a closed sheet.
    if (active == 0) return;
    BuildIcons();
    ShowLoad();
    if (cInterfaceObject* widget = Widget(notice)) widget->Draw();
    if (draggedIcon != -1) DrawDragFeedback();
    DrawTooltipsOnTop();
    UpdateHover();
    ShowPageButtons();
}

// Centres the dragged icon on the mouse, tints the cells or equipment place it would land on, then
// draws the mark and the icon over the tint.
void CInventorySheet::DrawDragFeedback() {
    cInterfaceObject* icon = Widget(draggedIcon);
    if (icon == nullptr) return;
    const int32_t mouseX = GetInputManager().GetMouseX();
    const int32_t mouseY = GetInputManager().GetMouseY();
    const int32_t x = mouseX - icon->GetWidth() / 2;
    const int32_t y = mouseY - icon->GetHeight() / 2;
    icon->SetX(x);
    icon->SetY(y);
    icon->SetTargetX(x);
    icon->SetTargetY(y);
    icon->SetDestRect(platform::gfx::Rect{x, y, x + icon->GetWidth(), y + icon->GetHeight()});
    const int32_t index = GetIconItemIndex(draggedIcon);
    const sItemRecord* row = GetItemRecord(index);
    if (row != nullptr && BeginFilledRects()) {
        int32_t column = 0;
        int32_t cellRow = 0;
        // Uses the icon's top left corner, not the mouse, so the cell found is the first one the
        // item would cover.
        CellUnder(x, y, column, cellRow);
        const int32_t itemWidth = row->width > 0 ? row->width : 1;
        const int32_t itemHeight = row->height > 0 ? row->height : 1;
        if (FitsGrid(column, cellRow, itemWidth, itemHeight)) {
            uint8_t grid[CInventoryPaging::GRID_CELLS];
            for (size_t k = 0; k < occupancy.size(); ++k) grid[k] = occupancy[k];
            // Takes height before width, unlike FitsGrid above.
            const bool free = InventoryGridCellsFree(column, cellRow, itemHeight, itemWidth, grid);
            DrawFilledRect(cellOriginX + CELL * column, cellOriginY + CELL * cellRow, icon->GetWidth(),
                           icon->GetHeight(), free ? FIT_COLOUR : TAKEN_COLOUR);
        }
        bool found = false;
        int32_t placeX = 0;
        int32_t placeY = 0;
        for (int32_t place = 0; place < QUIVER; ++place) {
            // A place is tinted only if the mouse is over it and the item's mask allows that slot.
            // An item that does not fit there gets no tint at all rather than the taken colour.
            if (MouseOver(places[static_cast<size_t>(place)].hotSpot) && (row->slotMask & PLACE_SLOTS[place]) != 0) {
                found = true;
                placeX = PLACE_SPOTS[place].x;
                placeY = PLACE_SPOTS[place].y;
            }
        }
        if (MouseOver(places[QUIVER].hotSpot) && (row->slotMask & PLACE_SLOTS[QUIVER]) != 0) {
            found = true;
            // The tint starts two pixels right of the quiver's hot spot, whose left edge is at
            // 213.
            placeX = 215;
            placeY = 332;
        }
        if (found) DrawFilledRect(placeX, placeY, icon->GetWidth(), icon->GetHeight(), FIT_COLOUR);
        EndFilledRects();
    }
    if (cInterfaceObject* starburst = Widget(draggedStarburst)) {
        // The icon was already moved above, so -1 moves just the mark. It is drawn before the icon
        // and so lies behind it.
        MoveIcon(-1, x, y);
        starburst->Draw();
    }
    icon->Draw();
}

// Runs after the drag feedback, so an open tooltip is not covered by the dragged icon or the
// tints. It looks at the body areas and every icon record.
void CInventorySheet::DrawTooltipsOnTop() {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    const auto drawOnTop = [interface](int32_t owner) {
        const cInterfaceObject* widget = interface->GetObject(owner);
        cInterfaceObject* box = widget != nullptr && widget->IsTooltipShown()
                                    ? interface->GetObject(widget->GetTooltipBoxId())
                                    : nullptr;
        if (box == nullptr) return;
        box->SetEnabled(false);
        box->Draw();
    };
    for (const sInventoryPlace& part : bodyParts) drawOnTop(part.hotSpot);
    for (int32_t k = 0; k < iconCount; ++k) drawOnTop(icons[static_cast<size_t>(k)].dragIcon);
}

// Needs a character with a figure. Because the flags are shared, a sheet closed while the mouse
// was on the figure leaves the hover set, and the next sheet to update with the mouse elsewhere
// starts the idle animation.
void CInventorySheet::UpdateHover() {
    auto* character = ShownCharacter();
    if (character == nullptr || !character->figure) return;
    sHover& hover = Hover();
    if (MouseOver(figureHotSpot)) {
        if (!hover.hover) {
            character->figure->StartAnimation(HOVER_ANIMATION, true, false, 0.0f, 300.0f, 1.0f);
            hover.hover = true;
            hover.idle = false;
        }
    } else if (!hover.idle) {
        const sGameState* state = GetGameState();
        // A missing game state counts as no fight, so the figure returns to action 0; during
        // combat it returns to action 1.
        const bool calm = state == nullptr || state->combatState == COMBAT_STATE_NONE;
        character->figure->StartAnimation(character->GetActionAnimation(calm ? 0 : 1), true, false, 0.0f, 1000.0f,
                                          1.0f);
        hover.idle = true;
        hover.hover = false;
    }
}
