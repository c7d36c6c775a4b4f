#pragma once

#include <array>
#include <cstdint>

#include "screens/frontend/cFigureView.h"
#include "screens/frontend/cScreenCapture.h"

class CInventoryPaging;
class CTreasure;
class cAnimatingThing;
class cRenderedThing;
struct sInventory;

// One icon on the trade grid: the item it stands for and where its drag
// started.
struct sTradeSlot {
    int32_t icon = -1;
    int32_t mark = -1;
    int32_t itemId = -1;
    uint16_t itemType = 0xFFFF;
    int32_t savedX = 0;
    int32_t savedY = 0;
};

// The place of one figure in the window and the hot spot that selects it.
struct sTradeView {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t thingId = -1;
    int32_t hotSpot = -1;
};

// The modal window in which the party loots a treasure pile or a container,
// trades with a merchant and passes items between its characters, on
// address (27, 0). Over a frozen copy of the play screen it shows the
// partner's figure on the left, the party members' figures in a row, each
// over the hot spot that selects it and lit by the window's own two lights,
// and a grid of 14 x 7 cells with one inventory page of the selected owner
// as item icons.
// Dragging an icon to free cells moves the item on its page; dropping it on
// a member or the partner asks the game master to move it, and the grid
// shows the result once the inventories change. The opener sets the
// partner before Activate; the close button tells the game object (code 43).
class CTradeInterface {
public:
    static constexpr int32_t OWN_TYPE = 27;
    static constexpr int32_t SLOT_COUNT = 107;
    static constexpr int32_t MAX_MEMBERS = 7;
    static constexpr int32_t GRID_X = 286;
    static constexpr int32_t GRID_Y = 171;
    static constexpr int32_t GRID_COLUMNS = 14;
    static constexpr int32_t GRID_ROWS = 7;
    // The refusal notice stays this long, then fades out over the fade time.
    static constexpr float NOTICE_LIFE_MS = 2000.0f;
    static constexpr float NOTICE_FADE_MS = 250.0f;

    CTradeInterface();
    ~CTradeInterface();
    CTradeInterface(const CTradeInterface&) = delete;
    CTradeInterface& operator=(const CTradeInterface&) = delete;

    void Activate();
    void Deactivate();
    // Once a frame while active: messages, the icons of the page, the drag.
    void Update();
    void HandleMessages();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active != 0; }
    bool IsShown() const { return shown_; }
    // The window is open in front of play.
    bool IsOpen() const { return active != 0; }

    // Makes the icons of the shown page's entries that have none.
    void RefreshItems();
    // Removes every icon and mark; the next RefreshItems makes them again.
    void ClearGrid();
    int32_t FindSlotByIcon(int32_t icon) const;
    int32_t FindSlotByItem(int32_t itemId) const;
    int32_t GetSlotItemId(int32_t icon) const;
    int32_t GetSlotItemType(int32_t icon) const;
    // Puts the icon (and the dragged mark) at the point.
    void MoveIcon(int32_t icon, int32_t x, int32_t y);
    // Free cells of the shown page for the dragged item: 1 free, 0 taken by
    // another entry.
    void MarkOccupiedCells();
    void ShowGold();
    // The gold shown: a container's or pile's own, else the party's (in a
    // network game the selected member's); -1 for none.
    int32_t GetShownGold() const;
    // The icon of an entry in slot slotIndex at (x, y); nothing when the
    // slot table is full.
    void CreateItemIcon(const sInventory& entry, int32_t slotIndex, int32_t x, int32_t y);

    // The window keeps no pointer into the world: the things it shows are
    // found again by their ids each time, and only while the thing under
    // the id is still the one the window chose (its registry serial), so a
    // thing that left the world, or one that came under its id later, is
    // never read. Null when it is gone.
    // The trade partner.
    cRenderedThing* GetPartnerThing() const;
    // The owner whose pages the grid shows.
    cRenderedThing* GetShownOwner() const;
    // The shown owner when it is a treasure pile.
    CTreasure* GetShownPile() const;
    // The shown owner's inventory pages.
    CInventoryPaging* GetShownPages() const;

    // The grid cell under an icon's top-left corner, rounded to the nearest
    // cell (half away from zero), so a corner up to 12 pixels off lands in
    // the cell.
    static int32_t DropColumn(int32_t iconX);
    static int32_t DropRow(int32_t iconY);
    // Whether an item of the size at the cell lies inside the grid.
    static bool InsideGrid(int32_t column, int32_t row, int32_t width, int32_t height);
    // How the figure of a view is drawn: into the view's own rectangle,
    // facing the viewer, a figure of human height filling its height.
    static sFigureShot ShotOf(const sTradeView& view);

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t active = 0;
    // The owner whose inventory the grid shows.
    int32_t source = -1;
    // The trade partner, set by the opener before Activate.
    int32_t partner = -1;
    // Play "treasure.wav" when the window opens.
    uint8_t treasureSound = 0;
    sTradeView partnerView;
    int32_t memberCount = 0;
    std::array<sTradeView, MAX_MEMBERS> memberViews{};
    std::array<sTradeSlot, SLOT_COUNT> slots{};
    int32_t slotCount = 0;
    int32_t draggedIcon = -1;
    int32_t draggedMark = -1;
    // The shown page: its position among the shown owner's pages (-1 none).
    int32_t pagePosition = -1;
    uint8_t merchant = 0;
    float sellFactor = 0.0f;
    float buyFactor = 0.0f;
    std::array<uint8_t, GRID_COLUMNS * GRID_ROWS> occupancy{};
    int32_t pictureId = -1;
    int32_t titleId = -1;
    int32_t merchantNoteId = -1;
    int32_t goldTextId = -1;
    // What the gold number is: the party's, or the pile's or container's.
    int32_t goldCaptionId = -1;
    int32_t scrollDownId = -1;
    int32_t scrollUpId = -1;
    int32_t closeId = -1;
    int32_t noticeId = -1;
    // The party members' figure headings as the window found them (at most
    // one per member view), given back on closing.
    int32_t savedHeadingCount = 0;
    std::array<int32_t, MAX_MEMBERS> savedHeadingIds{};
    std::array<float, MAX_MEMBERS> savedHeadings{};
    // The partner's figure and its heading as the window found it.
    uint8_t partnerHasFigure = 0;
    float partnerFacing = 0.0f;
    // A container partner's casts-shadow flag as the window found it.
    uint8_t partnerCastsShadow = 0;
    cFigureView figures;

private:
    cRenderedThing* Thing(int32_t id) const;
    // The thing of the id while it is the one of the serial.
    cRenderedThing* ChosenThing(int32_t id, uint64_t serial) const;
    void FindMerchant();
    void MakeWidgets();
    void LayOutMembers();
    void AddPartnerView();
    // Shows the first page of the owner (the pile's when it is one).
    void SelectSource(int32_t id);
    void ShowScrollButtons();
    sInventory* EntryOf(int32_t itemId) const;
    void HideEntry(int32_t itemId);
    void StartDrag(int32_t icon);
    void Drop();
    // Puts the dragged icon back where the drag started and shows its mark.
    void Refuse(int32_t slot);
    // The member whose hot spot is under the mouse (the last one found), or
    // the partner; -1 none.
    int32_t TargetUnderMouse() const;
    // Selects the owner of a figure's hot spot; false (the frame's messages
    // stop) for a hot spot of no member, or another machine's character in
    // a network game.
    bool SelectByHotSpot(int32_t hotSpot);
    void Close();
    void ShowNotice();
    void DrawDragMarker();
    void DrawDraggedIcon();
    // The gold of the party's members, the sum that buys in a single-player
    // game.
    int32_t PartyGold() const;
    // The gold that pays for the buyer's purchase.
    int32_t MoneyOf(int32_t buyer) const;
    // A container's or pile's gold is only shown: the game master shared it
    // out among the party when it was opened, so closing clears it.
    void ClearPartnerGold();
    // The party members' figures posed for the window and given back.
    void PoseParty();
    void ReleaseParty();
    // The partner's figure turned to the viewer and given back.
    void PosePartner();
    void ReleasePartner();
    void DrawFigures();
    void DrawFigure(cRenderedThing* shown, const sTradeView& view, float front, float back);
    // A pile or creature that left the world while the window showed it
    // (another machine's play took it): the grid lets go of its pages, and a
    // window without its partner asks the game object to close it.
    void LetGoOfGoneThings();

    bool shown_ = false;
    // The registry serials of the partner and of the shown owner as the
    // window chose them; 0 none.
    uint64_t partnerSerial_ = 0;
    uint64_t sourceSerial_ = 0;
    bool closeAsked_ = false;
    // The purchase asked for last, until the game master's answer: its price
    // and its buyer (-1 none).
    struct sPurchase {
        int32_t price = 0;
        int32_t buyer = -1;
    };
    sPurchase purchase_;
    cScreenCapture capture_;
};
