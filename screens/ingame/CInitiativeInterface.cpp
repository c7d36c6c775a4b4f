/*
 * Shows a fight's turn order as a row of pictures, with a highlighted and a normal picture held at
 * the same place for each filled slot. The caller sets expectedCount and fills the slots through
 * Activate; ActivateTabs then completes the row once slotCount matches, and SetTurn and NextTurn
 * move the highlight by swapping which picture of a slot is visible. Deactivate empties the row
 * and zeroes both counts, so expectedCount has to be set again before the next fight's row can
 * complete.
 */
#include "screens/ingame/CInitiativeInterface.h"

#include "core/DebugLog.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr uint32_t PICTURE_FILL = 0x8410;

struct sSlotPictures {
    uint32_t colour;
    const char* normal;
    const char* highlighted;
};

constexpr sSlotPictures PARTY_PICTURES[] = {
    {0xFF0000B7u, "./Data/Interface/initiative/ibar01.bmp", "./Data/Interface/initiative/ibar01H.bmp"},
    {0xFF007F06u, "./Data/Interface/initiative/ibar02.bmp", "./Data/Interface/initiative/ibar02H.bmp"},
    {0xFF7A006Cu, "./Data/Interface/initiative/ibar03.bmp", "./Data/Interface/initiative/ibar03H.bmp"},
    {0xFFB9BA12u, "./Data/Interface/initiative/ibar04.bmp", "./Data/Interface/initiative/ibar04H.bmp"},
    {0xFF0A7EADu, "./Data/Interface/initiative/ibar05.bmp", "./Data/Interface/initiative/ibar05H.bmp"},
    {0xFFCF5C09u, "./Data/Interface/initiative/ibar06.bmp", "./Data/Interface/initiative/ibar06H.bmp"},
};
// The 0 here is never compared, because PicturesOf searches only the party table.
constexpr sSlotPictures MONSTER_PICTURES = {0, "./Data/Interface/initiative/ibarmon.bmp",
                                            "./Data/Interface/initiative/ibarmonh.bmp"};

const sSlotPictures& PicturesOf(uint32_t colour) {
    for (const sSlotPictures& pictures : PARTY_PICTURES) {
        // The whole 32-bit value has to match, top byte included: 0xFF0000B7 finds ibar01, while
        // 0x000000B7 falls through to the monster pictures.
        if (pictures.colour == colour) return pictures;
    }
    return MONSTER_PICTURES;
}

// Returns -1 when there is no interface manager, the same value the id fields hold while they have
// no widget.
int32_t AddPicture(const char* file, int32_t x, int32_t y) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    return PlaceWidget(interface->AddArt(file, x, y, CInitiativeInterface::SLOT_HEIGHT,
                                         CInitiativeInterface::SLOT_WIDTH, PICTURE_FILL));
}

}  // namespace

CInitiativeInterface::CInitiativeInterface() = default;

CInitiativeInterface::~CInitiativeInterface() { Deactivate(); }

const char* CInitiativeInterface::NormalPicture(uint32_t colour) { return PicturesOf(colour).normal; }

const char* CInitiativeInterface::HighlightPicture(uint32_t colour) { return PicturesOf(colour).highlighted; }

bool CInitiativeInterface::Activate(int32_t slot, uint32_t colour) {
    if (slot < 0 || slot >= SLOTS) {
        DebugLog("CInitiativeInterface::Activate : (ERROR) : slot %d is outside the strip.\n", static_cast<int>(slot));
        return false;
    }
    const auto s = static_cast<size_t>(slot);
    left = LEFT;
    top = TOP;
    // The left end piece takes the first 24 pixels, so slot 0 is drawn at x = 3 + 24 = 27 and slot
    // 4 at 3 + 120 = 123.
    slotX[s] = SLOT_WIDTH * (slot + 1);
    slotY[s] = 0;
    // A slot that already has a picture is being refilled, so its old widgets go and slotCount
    // stays as it is; counting it twice would upset the comparison with expectedCount.
    if (highlightIds[s] != -1 || normalIds[s] != -1) {
        RemoveWindowWidget(highlightIds[s]);
        RemoveWindowWidget(normalIds[s]);
    } else {
        ++slotCount;
    }
    highlightIds[s] = AddPicture(HighlightPicture(colour), left + slotX[s], top + slotY[s]);
    normalIds[s] = AddPicture(NormalPicture(colour), left + slotX[s], top + slotY[s]);
    return true;
}

void CInitiativeInterface::ActivateTabs() {
    if (active != 0 || slotCount == 0 || slotCount != expectedCount) return;
    active = 1;
    current = 0;
    left = LEFT;
    top = TOP;
    leftEndId = AddPicture("./Data/Interface/initiative/ibartab1.bmp", LEFT, TOP);
    // The right end follows the last slot: with 5 slots it stands at 3 + 24 * 6 = 147.
    rightEndId = AddPicture("./Data/Interface/initiative/ibartab2.bmp", LEFT + SLOT_WIDTH * (slotCount + 1), TOP);
    Highlight(0, true);
}

void CInitiativeInterface::Highlight(int32_t slot, bool highlighted) {
    const auto s = static_cast<size_t>(slot);
    SetWidgetVisible(highlightIds[s], highlighted);
    SetWidgetVisible(normalIds[s], !highlighted);
}

void CInitiativeInterface::SetTurn(int32_t index) {
    if (slotCount == 0 || slotCount != expectedCount) return;
    if (index < 0 || index >= slotCount) {
        DebugLog("CInitiativeInterface::SetTurn : (ERROR) : turn %d is outside the strip of %d.\n",
                 static_cast<int>(index), static_cast<int>(slotCount));
        return;
    }
    // The old slot goes back to its normal picture before current moves, otherwise two slots would
    // show as highlighted.
    if (current >= 0 && current < SLOTS) Highlight(current, false);
    current = index;
    Highlight(current, true);
}

void CInitiativeInterface::NextTurn() {
    if (active == 0) return;
    // Wraps after the last slot: with 5 slots, current 4 leads to 0.
    SetTurn(current + 1 >= slotCount ? 0 : current + 1);
}

void CInitiativeInterface::Deactivate() {
    // Testing slotCount as well as active lets a partly filled strip, whose end pieces never
    // appeared, be cleared too.
    if (active == 0 && slotCount == 0) return;
    active = 0;
    RemoveWindowWidget(leftEndId);
    RemoveWindowWidget(rightEndId);
    for (size_t s = 0; s < SLOTS; ++s) {
        RemoveWindowWidget(highlightIds[s]);
        RemoveWindowWidget(normalIds[s]);
    }
    expectedCount = 0;
    slotCount = 0;
}
