#pragma once

#include <array>
#include <cstdint>

#include "screens/frontend/CTabSheet.h"
#include "screens/frontend/sCharacterView.h"

struct sInventory;

// One item picture of the inventory tab: its drag icon and the starburst
// under a magic item (-1 when not created), the item's thing id and table
// index, and where the icon stood when a drag began.
struct InventoryIcon {
    int32_t dragIcon = -1;
    int32_t starburst = -1;
    int32_t itemId = -1;
    int32_t itemIndex = -1;
    int32_t homeX = 0;
    int32_t homeY = 0;
    uint8_t flag = 0;
};

// A place of the tab that takes worn items: its slot bit, hot spot and
// position.
struct sInventoryPlace {
    uint16_t slot = 0;
    int32_t hotSpot = -1;
    int32_t x = 0;
    int32_t y = 0;
};

// The inventory tab of the character sheet at (15, 1): the shown
// character's carried items as icons on a grid of 14 x 7 cells, one
// inventory page at a time; four equipment slots under the figure (right
// hand, necklace, left hand, quiver); hot spots over the figure's body
// parts that lift the worn item there; the drop area for the ground (pop-up
// sheet only) and the carried weight with the load. Items are dragged
// between cells, onto the slots, onto the figure (to wear or use them),
// onto the drop area or onto another member's portrait; a refused drop
// sends the icon home with a notice of the reason. Game thread only.
class CInventorySheet : public CTabSheet {
public:
    static constexpr int32_t MAX_ICONS = 107;
    static constexpr int32_t CELL = 25;
    enum Place { RIGHT_HAND = 0, NECKLACE, LEFT_HAND, QUIVER, PLACE_COUNT };
    enum BodyPart { FEET = 0, BODY, PAIR_FIRST, PAIR_SECOND, OFF_ARM, WEAPON_ARM, BODY_PART_COUNT };

    CInventorySheet();
    ~CInventorySheet() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;
    void HandleMessages() override;
    void SetCharacter(int32_t characterId) override;

    // The sheet's mode (0 the pop-up) and, in the pop-up, its member views
    // (not owned; they live as long as the sheet).
    void SetSheetMode(int32_t sheetMode) { mode = sheetMode; }
    void SetPortraits(int32_t count, const sCharacterView* views);

    void MoveIcon(int32_t icon, int32_t x, int32_t y);
    int32_t FindIcon(int32_t dragIconId) const;
    int32_t FindIconByItem(int32_t itemId) const;
    int32_t GetIconItemId(int32_t dragIconId) const;
    int32_t GetIconItemIndex(int32_t dragIconId) const;
    void RemoveIcon(int32_t dragIconId);
    void RemoveAllIcons();
    void RefreshDollTooltips();
    void RemoveDollHotspots();
    void BuildIcons();
    void BuildOccupancy();
    void ShowLoad();
    // Lifts the item worn with the slot bit onto the mouse.
    void PickUpWorn(uint16_t bit);

    // The cell under an icon's top left corner, each coordinate rounded
    // half away from zero; whether an item of the size fits the grid there.
    void CellUnder(int32_t x, int32_t y, int32_t& column, int32_t& row) const;
    static bool FitsGrid(int32_t column, int32_t row, int32_t width, int32_t height);

    // The notice of a refusal (texts 1005, 931, 947, 986): none when the
    // character can act and passes the size, class and slot tests;
    // otherwise the last of those that fails.
    static int32_t ChooseNotice(bool canAct, bool tooLarge, bool wrongClass, bool noPlace);

    int32_t draggedIcon = -1;
    int32_t draggedStarburst = -1;
    int32_t mode = 0;
    int32_t loadText = -1;
    int32_t loadLevelText = -1;
    int32_t cellOriginX = 336;
    int32_t cellOriginY = 203;
    std::array<InventoryIcon, MAX_ICONS> icons{};
    int32_t iconCount = 0;
    int32_t portraitCount = 0;
    int32_t figureHotSpot = -1;
    const sCharacterView* portraits = nullptr;
    std::array<sInventoryPlace, PLACE_COUNT> places{};
    int32_t dropPicture = -1;
    int32_t dropHotSpot = -1;
    uint8_t fromWorn = 0;
    std::array<sInventoryPlace, BODY_PART_COUNT> bodyParts{};
    // The page shown on the grid by its id, -1 when the character has none.
    int32_t shownPage = -1;
    std::array<uint8_t, 98> occupancy{};
    std::array<int32_t, 4> slotPictures{-1, -1, -1, -1};
    int32_t notice = -1;

private:
    void BuildBodyHotspot();
    void BuildDollHotspots();
    int32_t CreateIcon(const sInventory& entry, int32_t record, int32_t x, int32_t y, uint8_t flag);
    void ShowPageButtons();
    int32_t PageAt(int32_t offset) const;
    void ShowNotice(int32_t text);
    void Drop(int32_t dragIconId);
    void PutBack(int32_t itemId);
    void SendHome(int32_t icon);
    bool CanAct() const;
    void DrawDragFeedback();
    // The tooltip boxes of the body parts and the icons, drawn by the tab
    // after everything else, so that the figures do not cover them.
    void DrawTooltipsOnTop();
    void UpdateHover();
    CPlayerCharacter* ShownCharacter() const { return Character(); }
    int32_t FigureClass() const;
};

// Recomputes a wearer's figure look from its worn items after the entry's
// item was taken off or put back: the carried flag of the item, then the
// look variant of the worn items (the entry left out when excludeEntry is
// set), overlays 98 and 99 last.
void RefreshArmourLook(sInventory* entry, CPlayerCharacter* wearer, uint8_t carried, uint8_t excludeEntry);
