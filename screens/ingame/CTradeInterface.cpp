/*
 * Runs the window in which items move between party members and a partner, which may be a treasure
 * pile, a container or a creature that trades. Activate fixes the partner, builds the widgets and
 * shows its goods; Update then drops vanished things, takes messages, draws and refills the icons
 * until Deactivate puts the game back into play. source names whose goods are shown, pagePosition
 * the page, and slots ties icon widgets to item ids. A drop inside the grid rearranges the page
 * directly, while a drop on a figure posts a request to the game master and hides the item
 * meanwhile.
 */
#include "screens/ingame/CTradeInterface.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/IntegerFormat.h"
#include "core/NamedCharacterRecord.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "platform/gfx/RenderDevice.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "rules/cItem.h"
#include "screens/frontend/ActorBusy.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/ItemIcons.h"
#include "screens/ingame/ScreenQuad.h"
#include "screens/ingame/WindowPattern.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "world/CWorld.h"

namespace {

// Side of one grid cell. Icon placement, drop rounding and the drag marker share it, so they must
// go on using the same value to stay aligned.
constexpr int32_t CELL = ITEM_CELL_SIZE;
// Members stand turned a little toward the grid.
constexpr float MEMBER_HEADING = 30.0f;
constexpr int32_t STRING_CLOSE = 363;
constexpr int32_t STRING_MERCHANT_NOTE = 835;
constexpr int32_t STRING_MERCHANT_TITLE = 836;
constexpr int32_t STRING_TRADE_TITLE = 837;
constexpr int32_t STRING_REFUSED = 939;
// What the gold number is, and why a purchase was refused.
constexpr int32_t STRING_PARTY_GOLD = 1490;
constexpr int32_t STRING_GOLD_HERE = 1491;
constexpr int32_t STRING_NOT_ENOUGH_GOLD = 1492;
constexpr int TEXT_SIZE = 256;
constexpr int32_t FONT_TITLE = 2;
constexpr int32_t FONT_TEXT = 3;
constexpr uint32_t PICTURE_FILL = 0x8410;
constexpr int32_t SOUND_SELECTION = 9;
constexpr int32_t SOUND_CLICK = 0;
// A figure's hot spot posts this code to the window.
constexpr int32_t HOT_SPOT_PRESSED = GAMEMESSAGE_PARTY_CHANGED;
// Goes first in the parameters of the inventory message that Drop sends to the game master.
constexpr int32_t TRANSFER_REQUEST = 0;
constexpr const char* OWNER = "CCharacterSheetInterface";
// The cell marker while dragging: ARGB green over free cells, red over taken ones.
constexpr uint32_t FREE_CELLS = 0x4000FF00u;
constexpr uint32_t TAKEN_CELLS = 0x50FF0000u;

// The window whose icons a page change rebuilds.
CTradeInterface* openWindow = nullptr;

// Registered by Activate as the refresh callback, which takes a plain function, hence the
// file-level pointer. Clearing comes first because RefreshItems only adds icons: those of entries
// that moved or left would otherwise stay on the grid.
void RefreshOpenWindow() {
    if (openWindow == nullptr) return;
    openWindow->ClearGrid();
    openWindow->RefreshItems();
}

// Ignores case and compares at most TAG_LENGTH characters, so differences beyond that length do
// not count.
bool SameTag(const char* a, const char* b) { return strncasecmp(a, b, NamedCharacterRecord::TAG_LENGTH) == 0; }

CWorld* World() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

// Gives null until both the game state and its game master exist; callers must test it.
const CParty* Party() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMaster != nullptr ? &state->gameMaster->GetParty() : nullptr;
}

// Without a party nobody counts as a member, so the member row stays empty and the party's gold
// sums to 0.
bool IsPartyMember(int32_t id) {
    const CParty* party = Party();
    return party != nullptr && party->IsMember(id);
}

// Accepts null, so callers can pass a failed lookup straight in.
bool IsContainerThing(const cRenderedThing* thing) {
    return thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM && thing->IsContainer();
}

// Sends a message in this window's name. The parameter list may be shorter than six, even empty.
void Post(int32_t recipientType, int32_t recipientId, int32_t code, bool network, std::vector<int32_t> p) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    // Pads with zeros so that p[0] to p[5] exist: {7} is sent as 7, 0, 0, 0, 0, 0. Values past the
    // sixth would be cut off.
    p.resize(6, 0);
    queue->PostMessage(ADDRESS_TRADE_WINDOW, 0, recipientType, recipientId, code, p[0], p[1], p[2], p[3], p[4], p[5],
                       0, network, 0, 0, 0, 0, 0);
}

int32_t MouseX() { return GetInputManager().GetMouseX(); }
int32_t MouseY() { return GetInputManager().GetMouseY(); }

// An id of -1 or a widget that no longer exists counts as not under the mouse.
bool MouseOver(int32_t widget) {
    cInterfaceManager* interface = WindowInterface();
    const cInterfaceObject* object = interface != nullptr && widget != -1 ? interface->GetObject(widget) : nullptr;
    return object != nullptr && object->IsMouseOver();
}

// Looks up a string table text and places it as a widget. Returns its id, or -1 when there is no
// interface manager, which the callers store like any other id.
int32_t AddText(int32_t number, int32_t x, int32_t y, int32_t font, int32_t width, int32_t height, int32_t flags) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    char text[TEXT_SIZE] = {};
    GetString(number, text, TEXT_SIZE);
    return PlaceWidget(interface->AddString(text, x, y, font, nullptr, width, height, flags));
}

}  // namespace

CTradeInterface::CTradeInterface() = default;

// Deactivate returns at once for a window that is not active, so destroying a closed one changes
// no game state.
CTradeInterface::~CTradeInterface() { Deactivate(); }

// Looks a thing up by id alone, so it may find a newcomer that has taken over the id. Use
// ChosenThing where it must be the very thing picked earlier.
cRenderedThing* CTradeInterface::Thing(int32_t id) const {
    CWorld* world = World();
    return world != nullptr && id != -1 ? world->GetActorList().FindById(static_cast<ThingId>(id)) : nullptr;
}

// Finds the thing only if it still carries the serial noted when it was chosen. If id 12 was
// chosen with serial 70 and id 12 now belongs to a thing with serial 71, the result is null.
// Serial 0 means nothing was chosen.
cRenderedThing* CTradeInterface::ChosenThing(int32_t id, uint64_t serial) const {
    cRenderedThing* thing = Thing(id);
    return thing != nullptr && serial != 0 && thing->registrySerial == serial ? thing : nullptr;
}

cRenderedThing* CTradeInterface::GetPartnerThing() const { return ChosenThing(partner, partnerSerial_); }

cRenderedThing* CTradeInterface::GetShownOwner() const { return ChosenThing(source, sourceSerial_); }

CTreasure* CTradeInterface::GetShownPile() const { return dynamic_cast<CTreasure*>(GetShownOwner()); }

// Both kinds of owner keep their items in pages, reached in different ways. The result is null
// when the owner has gone, is neither a pile nor a CBrelActor, or is a pile without pages, so test
// it before each use.
CInventoryPaging* CTradeInterface::GetShownPages() const {
    cRenderedThing* owner = GetShownOwner();
    if (auto* pile = dynamic_cast<CTreasure*>(owner)) return pile->pages.get();
    if (const auto* actor = dynamic_cast<const CBrelActor*>(owner)) return &actor->GetInventoryPages();
    return nullptr;
}

// Rounds to the nearest column, so an icon need not be dropped exactly. An icon 0.4 cells right of
// column 2 gives 2, one 0.6 cells right gives 3. Dividing as double matters: integer division
// would turn -0.9 cells into column 0, while this gives -1, which InsideGrid rejects.
int32_t CTradeInterface::DropColumn(int32_t iconX) {
    return static_cast<int32_t>(std::lround(static_cast<double>(iconX - GRID_X) / CELL));
}

// Rounds as DropColumn does, measured from the top edge of the grid.
int32_t CTradeInterface::DropRow(int32_t iconY) {
    return static_cast<int32_t>(std::lround(static_cast<double>(iconY - GRID_Y) / CELL));
}

// Tests the first and the last cell the item would cover. An item two cells wide on the last
// column, GRID_COLUMNS - 1, would end at GRID_COLUMNS and is turned down.
bool CTradeInterface::InsideGrid(int32_t column, int32_t row, int32_t width, int32_t height) {
    return column >= 0 && row >= 0 && column + width - 1 < GRID_COLUMNS && row + height - 1 < GRID_ROWS;
}

// Needs partner, ownId, ownType and treasureSound set beforehand. The order counts: FindMerchant
// needs the partner's serial, the title and the prices on the icons need FindMerchant's result,
// and SelectSource needs the scroll buttons that MakeWidgets creates. A second call while active
// does nothing.
void CTradeInterface::Activate() {
    if (active != 0) return;
    cInterfaceManager* interface = WindowInterface();
    if (interface != nullptr && interface->FindOpenMenu() != -1) CloseOpenThingMenus();
    if (treasureSound != 0 && interface != nullptr) interface->PlaySound(interface->AddSound("treasure.wav"));
    active = 1;
    shown_ = true;
    cInputManager::DiscardEscapePress();
    ShowTalkWindow(false);
    // A network game is not paused. Deactivate makes the same test before Resume, so keep the two
    // in step.
    if (!IsNetworkGame()) GetFrontEndHost().Pause();
    const cRenderedThing* partnerThing = Thing(partner);
    // Noted once, on opening. From here on GetPartnerThing gives null as soon as this very thing
    // is gone, even if its id is used again.
    partnerSerial_ = partnerThing != nullptr ? partnerThing->registrySerial : 0;
    FindMerchant();
    capture_.Take(OWNER, false);
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    // Play stands still behind the window, while the game master, the
    // characters and the piles still take their messages; the time spent
    // opening is no frame's.
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().RestartFrameClock();
    SendLocalCharactersBusy(true);
    PoseParty();
    MakeWidgets();
    LayOutMembers();
    AddPartnerView();
    draggedIcon = -1;
    draggedMark = -1;
    noticeId = -1;
    purchase_ = {};
    closeAsked_ = false;
    SelectSource(partner);
    PosePartner();
    // Only the window's own lights light its figures.
    figures.Open();
    openWindow = this;
    SetTradeWindowRefresh(&RefreshOpenWindow);
}

// Decides whether the partner trades for gold. The factors are written only on a match and read
// only while merchant is set, so old values from an earlier opening do no harm.
void CTradeInterface::FindMerchant() {
    merchant = 0;
    const cRenderedThing* thing = GetPartnerThing();
    const NamedCharacterRecord* roster = GetNamedCharacters();
    const auto* actor = dynamic_cast<const CBrelActor*>(thing);
    if (actor == nullptr || thing->thingType != THING_TYPE_CREATURE || roster == nullptr) return;
    // A creature goes by its unique tag, as the game master prices trades,
    // or by its name when it has none.
    const char* name = actor->uniqueTag[0] != '\0' ? actor->uniqueTag : actor->GetKindName();
    for (int index = 0; index < NAMED_CHARACTER_COUNT; ++index) {
        const NamedCharacterRecord& record = roster[index];
        // A buy factor of 0 marks a record that is no merchant. The loop does not stop at a match,
        // so with several matching records the last one sets the factors.
        if (record.merchantBuyFactor == 0.0f || !SameTag(record.name, name)) continue;
        merchant = 1;
        // What the merchant pays for the party's goods, and what the party
        // pays for the merchant's.
        sellFactor = record.merchantBuyFactor;
        buyFactor = record.merchantSellFactor;
    }
}

void CTradeInterface::MakeWidgets() {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    pictureId = PlaceWidget(interface->AddArt("./Data/Interface/Trade.bmp", 56, 68, 516, 685, PICTURE_FILL));
    interface->SetObjectSound(pictureId, SOUND_SELECTION);
    titleId = AddText(merchant != 0 ? STRING_MERCHANT_TITLE : STRING_TRADE_TITLE, 200, 115, FONT_TITLE, 400, 50, 1);
    // For a partner that is no merchant the note is not created.
    if (merchant != 0) merchantNoteId = AddText(STRING_MERCHANT_NOTE, 90, 390, FONT_TEXT, 160, 75, 0);
    ShowGold();
    scrollDownId = AddWindowButton({"./Data/Interface/TradeScrollBdown.bmp", "./Data/Interface/TradeScrollB.bmp",
                                    nullptr, 639, 316, 24, 33, GAMEMESSAGE_LIST_PRESSED, ownId, ownType});
    scrollUpId = AddWindowButton({"./Data/Interface/TradeScrollAup.bmp", "./Data/Interface/TradeScrollA.bmp", nullptr,
                                  639, 170, 24, 33, GAMEMESSAGE_LIST_PRESSED, ownId, ownType});
    // Both buttons start hidden; ShowScrollButtons shows them once a page is selected.
    ShowWidget(scrollDownId, false);
    ShowWidget(scrollUpId, false);
    closeId = AddWindowButton({"./Data/Interface/TradeCloseOn.bmp", "./Data/Interface/TradeClose.bmp", nullptr, 321,
                               479, 166, 67, GAMEMESSAGE_CLOSE, ownId, ownType, SOUND_CLICK, STRING_CLOSE});
}

// Collects the party's characters, turns their figures and lays out one view and one hot spot for
// each.
void CTradeInterface::LayOutMembers() {
    memberCount = 0;
    CWorld* world = World();
    if (world == nullptr) return;
    // The walk ends at the first thing of another type, so it relies on the actor list keeping
    // player characters next to each other.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        // memberViews has room for MAX_MEMBERS; further members get no view and cannot be chosen
        // as a target.
        if (memberCount == MAX_MEMBERS) break;
        if (!IsPartyMember(static_cast<int32_t>(thing->id))) continue;
        memberViews[static_cast<size_t>(memberCount++)].thingId = static_cast<int32_t>(thing->id);
        auto* member = dynamic_cast<cAnimatingThing*>(thing);
        if (member != nullptr && member->figure && member->figure->GetFigure() != nullptr) {
            member->figure->GetFigure()->SetHeading(MEMBER_HEADING);
            member->figure->Update();
        }
    }
    cInterfaceManager* interface = WindowInterface();
    for (int32_t i = 0; i < memberCount; ++i) {
        sTradeView& view = memberViews[static_cast<size_t>(i)];
        // Keeps the row centred on x 470 whatever the count. One member stands at 410, with its
        // middle at 410 + 60 = 470; two stand at 370 and 450, with middles at 430 and 510. The
        // views are 120 wide but only 80 apart, so neighbours overlap by 40.
        view.x = 450 - 40 * memberCount + 80 * i;
        view.y = 320;
        view.width = 120;
        view.height = 150;
        if (interface == nullptr) continue;
        view.hotSpot = PlaceWidget(
            interface->AddHotSpot(480 - 40 * memberCount + 80 * i, 360, 100, 60, HOT_SPOT_PRESSED, ownId, ownType, 0));
    }
}

void CTradeInterface::AddPartnerView() {
    partnerView.x = 71;
    partnerView.y = 120;
    partnerView.width = 212;
    partnerView.height = 270;
    partnerView.thingId = partner;
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    partnerView.hotSpot = PlaceWidget(interface->AddHotSpot(71, 120, 270, 212, HOT_SPOT_PRESSED, ownId, ownType, 0));
}

// Switches the grid to the goods of another owner. The serial is taken before anything else
// because GetShownPile and GetShownPages find the owner through it. ClearGrid also ends a drag in
// progress.
void CTradeInterface::SelectSource(int32_t id) {
    source = id;
    const cRenderedThing* thing = Thing(id);
    sourceSerial_ = thing != nullptr ? thing->registrySerial : 0;
    ClearGrid();
    pagePosition = -1;
    CTreasure* pile = GetShownPile();
    // Only the pile the window was opened on is marked as opened.
    if (pile != nullptr && id == partner) pile->opened = 1;
    const CInventoryPaging* pages = GetShownPages();
    // With no pages pagePosition stays -1, which the rest of the class reads as nothing to show.
    if (pages != nullptr && pages->GetPageCount() > 0) {
        pagePosition = 0;
        RefreshItems();
    }
    ShowScrollButtons();
    ShowGold();
}

// Shows a button only if there is a page in its direction. With three pages, position 0 offers
// down, position 1 both and position 2 up.
void CTradeInterface::ShowScrollButtons() {
    const CInventoryPaging* pages = GetShownPages();
    const bool shown = pages != nullptr && pagePosition >= 0;
    ShowWidget(scrollDownId, shown && pagePosition + 1 < pages->GetPageCount());
    ShowWidget(scrollUpId, shown && pagePosition > 0);
}

// Undoes what Activate did. active is cleared first, so that a second call, such as the one from
// the destructor, returns at once.
void CTradeInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    // The callback is taken back only if it is this window's own, so closing one window does not
    // cut off another that opened later.
    if (openWindow == this) {
        openWindow = nullptr;
        SetTradeWindowRefresh(nullptr);
    }
    // Messages still waiting for this window are discarded, so that they do not act on the next
    // opening.
    DropWindowMessages(ownType, ownId);
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    if (!IsNetworkGame()) GetFrontEndHost().Resume();
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
    capture_.Release();
    SendLocalCharactersBusy(false);
    ReleaseParty();
    ReleasePartner();
    // Must run before partnerSerial_ is cleared below: it finds the partner through that serial
    // and would otherwise leave the gold where it is.
    ClearPartnerGold();
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(titleId);
    RemoveWindowWidget(merchantNoteId);
    RemoveWindowWidget(goldTextId);
    RemoveWindowWidget(goldCaptionId);
    RemoveWindowWidget(scrollDownId);
    RemoveWindowWidget(scrollUpId);
    RemoveWindowWidget(closeId);
    ClearGrid();
    RemoveWindowWidget(partnerView.hotSpot);
    for (sTradeView& view : memberViews) RemoveWindowWidget(view.hotSpot);
    memberCount = 0;
    pagePosition = -1;
    sourceSerial_ = 0;
    partnerSerial_ = 0;
    draggedIcon = -1;
    draggedMark = -1;
    figures.Close();
    ShowTalkWindow(true);
    RemoveWindowWidget(noticeId);
    shown_ = false;
}

// Empties the gold of a pile or container when the window closes. A creature as partner matches
// neither case and keeps its gold.
void CTradeInterface::ClearPartnerGold() {
    cRenderedThing* thing = GetPartnerThing();
    if (auto* pile = dynamic_cast<CTreasure*>(thing)) pile->gold = 0;
    if (auto* item = dynamic_cast<cItem*>(thing); item != nullptr && IsContainerThing(thing)) item->gold = 0;
}

// Runs first in each Update, so that the messages handled next do not meet a source that has gone.
void CTradeInterface::LetGoOfGoneThings() {
    if (sourceSerial_ != 0 && GetShownOwner() == nullptr) {
        DebugLog("CTradeInterface: the owner %d of the shown goods left the world.\n", static_cast<int>(source));
        ClearGrid();
        pagePosition = -1;
        // Setting the serial to 0 also makes this branch, with its log line, run once for each
        // loss rather than on each update.
        sourceSerial_ = 0;
        ShowScrollButtons();
    }
    // With the partner gone the window asks the game to close it. closeAsked_ keeps the request
    // from being posted again on each update until that happens.
    if (!closeAsked_ && GetPartnerThing() == nullptr) {
        closeAsked_ = true;
        Post(ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE, false, {});
    }
}

// One step of the open window. Messages come before drawing, so a page change or a new source
// shows in the same step: the handler clears the grid and RefreshItems below fills it again.
void CTradeInterface::Update() {
    if (active == 0) return;
    LetGoOfGoneThings();
    HandleMessages();
    // Tested again because handling the messages may have ended the window.
    if (active == 0) return;
    DrawFigures();
    RefreshItems();
    // The refusal notice shows over the figures.
    if (cInterfaceManager* interface = WindowInterface()) {
        if (cInterfaceObject* notice = interface->GetObject(noticeId)) notice->Draw();
    }
    if (draggedIcon != -1) {
        cInterfaceManager* interface = WindowInterface();
        const cInterfaceObject* icon = interface != nullptr ? interface->GetObject(draggedIcon) : nullptr;
        if (icon != nullptr) {
            // Keeps the middle of the icon under the pointer. Drop later reads the icon's corner,
            // not the pointer, to find the cell.
            MoveIcon(draggedIcon, MouseX() - icon->GetWidth() / 2, MouseY() - icon->GetHeight() / 2);
        }
        DrawDragMarker();
        DrawDraggedIcon();
    }
    ShowScrollButtons();
    // Escape closes the window, as its close button does (not while an item
    // is carried under the pointer).
    if (draggedIcon == -1) PressOnEscape(closeId);
}

// Tints the cells the dragged item would cover. The tint is only a hint taken from the occupancy
// noted when the drag began; whether the item fits is settled by PlaceItemAt in Drop.
void CTradeInterface::DrawDragMarker() {
    cInterfaceManager* interface = WindowInterface();
    const cInterfaceObject* icon = interface != nullptr ? interface->GetObject(draggedIcon) : nullptr;
    const int32_t slot = FindSlotByIcon(draggedIcon);
    const sItemRecord* record = slot != -1 ? GetItemRecord(slots[static_cast<size_t>(slot)].itemType) : nullptr;
    platform::gfx::RenderDevice* device = ScreenQuadDevice();
    if (icon == nullptr || record == nullptr || device == nullptr) return;
    const int32_t column = DropColumn(icon->GetX());
    const int32_t row = DropRow(icon->GetY());
    // Off the grid there is no marker, and Drop then looks for a figure under the mouse instead.
    if (!InsideGrid(column, row, record->width, record->height)) return;
    uint8_t grid[CInventoryPaging::GRID_CELLS] = {};
    for (size_t i = 0; i < occupancy.size(); ++i) grid[i] = occupancy[i];
    const bool free = InventoryGridCellsFree(column, row, record->height, record->width, grid);
    if (!BeginQuadScene(*device, true)) return;
    sScreenQuad quad;
    quad.left = static_cast<float>(GRID_X + CELL * column);
    quad.top = static_cast<float>(GRID_Y + CELL * row);
    quad.width = static_cast<float>(icon->GetWidth());
    quad.height = static_cast<float>(icon->GetHeight());
    quad.colour = free ? FREE_CELLS : TAKEN_CELLS;
    DrawScreenQuad(*device, nullptr, quad);
    EndQuadScene(*device);
}

void CTradeInterface::DrawDraggedIcon() {
    // The manager does not draw an icon while it is dragged: the window draws
    // it, over its mark, on top of everything it shows.
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    if (cInterfaceObject* mark = draggedMark != -1 ? interface->GetObject(draggedMark) : nullptr) mark->Draw();
    if (cInterfaceObject* icon = interface->GetObject(draggedIcon)) icon->Draw();
}

// Gives each visible entry of the page an icon if it has none, so it can run on each update
// without making duplicates. It never removes icons; that is left to ClearGrid and Drop.
void CTradeInterface::RefreshItems() {
    const CInventoryPaging* pages = GetShownPages();
    if (pages == nullptr || pagePosition < 0) return;
    for (const sInventory* entry : pages->GetPageEntries(pages->GetPageId(pagePosition))) {
        // Entries with a flag set are skipped, which is how an item already sent off by Drop stays
        // out of sight.
        if (entry == nullptr || entry->item == nullptr || entry->flag != 0) continue;
        const int32_t itemId = static_cast<int32_t>(entry->item->id);
        const int32_t slot = FindSlotByItem(itemId);
        const int32_t x = GRID_X + CELL * entry->column;
        const int32_t y = GRID_Y + CELL * entry->row;
        if (slot == -1) {
            // Once the slots are used up, further items get no icon, but the loop goes on because
            // later entries may already have a slot.
            if (slotCount >= SLOT_COUNT) continue;
            CreateItemIcon(*entry, slotCount, x, y);
            ++slotCount;
        } else if (slots[static_cast<size_t>(slot)].icon == -1) {
            CreateItemIcon(*entry, slot, x, y);
        }
    }
}

// Fills one slot with a new icon and its mark. The caller raises slotCount when the slot is new;
// until then the Find methods do not see it.
void CTradeInterface::CreateItemIcon(const sInventory& entry, int32_t slotIndex, int32_t x, int32_t y) {
    if (slotIndex < 0 || slotIndex >= SLOT_COUNT || entry.item == nullptr) return;
    sItemPrice price;
    if (merchant != 0) {
        // Prices are seen from the party's side: the merchant's goods show what buying costs at
        // buyFactor, a member's goods show what selling brings at sellFactor. Without a merchant
        // the price keeps its defaults.
        const bool merchantsOwn = source == partner;
        price.line = merchantsOwn ? ItemPriceLine::BUY : ItemPriceLine::SELL;
        price.factor = merchantsOwn ? buyFactor : sellFactor;
    }
    const sItemIconWidgets widgets =
        AddItemIcon(*entry.item, x, y, ownId, ownType, BuildItemText(*entry.item, price));
    sTradeSlot& slot = slots[static_cast<size_t>(slotIndex)];
    slot.icon = widgets.icon;
    slot.mark = widgets.mark;
    slot.itemId = static_cast<int32_t>(entry.item->id);
    slot.itemType = entry.item->itemIndex;
    slot.savedX = x;
    slot.savedY = y;
}

// Takes all icons off the grid and forgets the drag as well, since draggedIcon and draggedMark
// would otherwise name widgets that were just removed.
void CTradeInterface::ClearGrid() {
    for (int32_t i = 0; i < slotCount; ++i) {
        sTradeSlot& slot = slots[static_cast<size_t>(i)];
        RemoveWindowWidget(slot.icon);
        RemoveWindowWidget(slot.mark);
        slot.itemId = -1;
        slot.itemType = 0xFFFF;
    }
    slotCount = 0;
    draggedIcon = -1;
    draggedMark = -1;
}

int32_t CTradeInterface::FindSlotByIcon(int32_t icon) const {
    // Without this test, a search for -1 would match a slot whose icon is missing.
    if (icon == -1) return -1;
    for (int32_t i = 0; i < slotCount; ++i) {
        if (slots[static_cast<size_t>(i)].icon == icon) return i;
    }
    return -1;
}

int32_t CTradeInterface::FindSlotByItem(int32_t itemId) const {
    if (itemId == -1) return -1;
    for (int32_t i = 0; i < slotCount; ++i) {
        if (slots[static_cast<size_t>(i)].itemId == itemId) return i;
    }
    return -1;
}

// Gives -1 if the icon belongs to no slot, which MarkOccupiedCells relies on when nothing is
// dragged.
int32_t CTradeInterface::GetSlotItemId(int32_t icon) const {
    const int32_t slot = FindSlotByIcon(icon);
    return slot != -1 ? slots[static_cast<size_t>(slot)].itemId : -1;
}

// Gives -1, not the 0xFFFF of a cleared slot, if the icon belongs to no slot.
int32_t CTradeInterface::GetSlotItemType(int32_t icon) const {
    const int32_t slot = FindSlotByIcon(icon);
    return slot != -1 ? slots[static_cast<size_t>(slot)].itemType : -1;
}

// Moves the icon together with the mark of the current drag, so it has to be called while
// draggedMark is still set, or the mark stays behind. Position, target and drawn rectangle are all
// set, so that none of them keeps the old place.
void CTradeInterface::MoveIcon(int32_t icon, int32_t x, int32_t y) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    for (const int32_t id : {icon, draggedMark}) {
        cInterfaceObject* widget = id != -1 ? interface->GetObject(id) : nullptr;
        if (widget == nullptr) continue;
        widget->SetX(x);
        widget->SetY(y);
        widget->SetTargetX(x);
        widget->SetTargetY(y);
        widget->SetDestRect({x, y, x + widget->GetWidth(), y + widget->GetHeight()});
    }
}

// Notes which cells of the page are free: 1 is free, 0 is taken. The dragged item is left out, so
// it can be put back on or partly over its own cells. Hidden entries still count as taken, because
// their flag is not looked at.
void CTradeInterface::MarkOccupiedCells() {
    occupancy.fill(1);
    const CInventoryPaging* pages = GetShownPages();
    if (pages == nullptr || pagePosition < 0) return;
    const int32_t dragged = GetSlotItemId(draggedIcon);
    for (const sInventory* entry : pages->GetPageEntries(pages->GetPageId(pagePosition))) {
        if (entry == nullptr || entry->item == nullptr || static_cast<int32_t>(entry->item->id) == dragged) continue;
        const sItemRecord* record = GetEntryRecord(entry);
        const int32_t width = record != nullptr ? record->width : 1;
        const int32_t height = record != nullptr ? record->height : 1;
        // An entry at column 2, row 1 that is one wide and two high clears the cells GRID_COLUMNS
        // + 2 and 2 * GRID_COLUMNS + 2. The limits in both loops keep an item that sticks out from
        // writing past the array or into the next row.
        for (int32_t r = entry->row; r < entry->row + height && r < GRID_ROWS; ++r) {
            for (int32_t c = entry->column; c < entry->column + width && c < GRID_COLUMNS; ++c) {
                occupancy[static_cast<size_t>(r * GRID_COLUMNS + c)] = 0;
            }
        }
    }
}

// The partner's gold goes first: with a pile or container open its gold is shown even while a
// member's goods are in the grid. Otherwise it is the shown character's own gold in a network
// game, or the party's sum. The result -1 means that no number is to be shown.
int32_t CTradeInterface::GetShownGold() const {
    const cRenderedThing* thing = GetPartnerThing();
    if (const auto* pile = dynamic_cast<const CTreasure*>(thing)) return static_cast<int32_t>(pile->gold);
    if (IsContainerThing(thing)) {
        if (const auto* item = dynamic_cast<const cItem*>(thing)) return static_cast<int32_t>(item->gold);
    }
    if (IsNetworkGame()) {
        const auto* character = dynamic_cast<const CPlayerCharacter*>(GetShownOwner());
        return character != nullptr && IsPartyMember(source) ? static_cast<int32_t>(character->gold) : -1;
    }
    return PartyGold();
}

int32_t CTradeInterface::MoneyOf(int32_t buyer) const {
    // As the game master counts it: in a network game the buyer's own gold,
    // else the whole party's.
    if (IsNetworkGame()) {
        const auto* character = dynamic_cast<const CPlayerCharacter*>(Thing(buyer));
        // Capped before the cast: 3,000,000,000 would turn negative as int32_t and make a rich
        // buyer look unable to pay.
        return character != nullptr ? static_cast<int32_t>(std::min<uint32_t>(character->gold, INT32_MAX)) : 0;
    }
    return PartyGold();
}

int32_t CTradeInterface::PartyGold() const {
    // Summed in 64 bits and capped at the end. Three members with 1,000,000,000 each make
    // 3,000,000,000, which comes back as 2,147,483,647.
    int64_t sum = 0;
    CWorld* world = World();
    for (cRenderedThing* t = world != nullptr ? world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER)
                                              : nullptr;
         t != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER; t = t->next) {
        const auto* character = dynamic_cast<const CPlayerCharacter*>(t);
        if (character != nullptr && IsPartyMember(static_cast<int32_t>(t->id))) sum += character->gold;
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// Builds the number and its caption anew, so the old ones are removed first. A gold of 0 is shown
// as 0; only -1 leaves both away.
void CTradeInterface::ShowGold() {
    RemoveWindowWidget(goldTextId);
    RemoveWindowWidget(goldCaptionId);
    const int32_t gold = GetShownGold();
    cInterfaceManager* interface = WindowInterface();
    if (gold == -1 || interface == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(gold));
    goldTextId = PlaceWidget(interface->AddString(text, 170, 157, FONT_TEXT, nullptr, 400, 400, 0));
    // Beside the partner's figure the number could pass for the partner's:
    // its caption tells whose gold it is.
    const cRenderedThing* thing = Thing(partner);
    const bool partnersOwn = dynamic_cast<const CTreasure*>(thing) != nullptr || IsContainerThing(thing);
    // In a network game the number is never the party's sum, so the party caption is used only
    // outside one, and only if the partner holds no gold of its own to show.
    goldCaptionId = AddText(partnersOwn || IsNetworkGame() ? STRING_GOLD_HERE : STRING_PARTY_GOLD, 78, 157, FONT_TEXT,
                            88, 30, 0);
}

// Finds the inventory entry behind a slot in the shown owner's goods; null if the owner has gone
// or is neither a pile nor a CBrelActor.
sInventory* CTradeInterface::EntryOf(int32_t itemId) const {
    cRenderedThing* owner = GetShownOwner();
    if (const auto* pile = dynamic_cast<const CTreasure*>(owner)) return pile->FindItem(itemId);
    const auto* actor = dynamic_cast<const CBrelActor*>(owner);
    return actor != nullptr ? actor->FindItem(itemId) : nullptr;
}

// Sets the flag that makes RefreshItems skip the entry. The item itself stays in the inventory
// until the transfer is carried out elsewhere.
void CTradeInterface::HideEntry(int32_t itemId) {
    cRenderedThing* owner = GetShownOwner();
    if (auto* pile = dynamic_cast<CTreasure*>(owner)) {
        pile->SetItemFlag(itemId, 1);
    } else if (auto* actor = dynamic_cast<CBrelActor*>(owner)) {
        actor->SetItemFlag(itemId, 1);
    }
}

// Takes the messages addressed to this window until none is left or a handler ends the window.
void CTradeInterface::HandleMessages() {
    sGameMessage message;
    while (active != 0 && TakeWindowMessage(message, ownType, ownId) != 0) {
        switch (message.code) {
            case GAMEMESSAGE_INVENTORY:
                // An inventory message settles the pending purchase, so a later refusal is not
                // blamed on it, and the gold is read again.
                purchase_ = {};
                ShowGold();
                break;
            case GAMEMESSAGE_OBJECT_DRAG: StartDrag(message.senderId); break;
            case GAMEMESSAGE_OBJECT_DROP:
                if (cInterfaceManager* interface = WindowInterface()) interface->PlayObjectSound(pictureId);
                Drop();
                break;
            case GAMEMESSAGE_LIST_PRESSED: {
                const CInventoryPaging* pages = GetShownPages();
                if (pages == nullptr || pagePosition < 0) break;
                // Any sender other than the down button counts as up. A step beyond the first or
                // last page is ignored.
                const int32_t next = pagePosition + (message.senderId == scrollDownId ? 1 : -1);
                if (next < 0 || next >= pages->GetPageCount()) break;
                pagePosition = next;
                ClearGrid();
                break;
            }
            case HOT_SPOT_PRESSED:
                // A press that selects nothing ends the handling for this update; messages still
                // waiting are taken in the next one.
                if (!SelectByHotSpot(message.senderId)) return;
                break;
            case GAMEMESSAGE_CLOSE: Close(); break;
            case GAMEMESSAGE_SHOW_TEXT: ShowNotice(); break;
            default: break;
        }
    }
}

void CTradeInterface::StartDrag(int32_t icon) {
    const int32_t slot = FindSlotByIcon(icon);
    if (slot == -1) return;
    // Set before MarkOccupiedCells, which finds the item to leave out through draggedIcon. The
    // other way round the item would block its own cells.
    draggedIcon = icon;
    MarkOccupiedCells();
    sTradeSlot& s = slots[static_cast<size_t>(slot)];
    draggedMark = s.mark;
    cInterfaceManager* interface = WindowInterface();
    if (const cInterfaceObject* widget = interface != nullptr ? interface->GetObject(icon) : nullptr) {
        // The place to return to if the drop is refused. It is read from the widget at each drag,
        // because the item may have been moved within the grid since its icon was made.
        s.savedX = widget->GetX();
        s.savedY = widget->GetY();
    }
    if (interface != nullptr) interface->PlayObjectSound(icon);
}

// Puts the icon back where the drag began. Call it before draggedMark is cleared, so that MoveIcon
// takes the mark along.
void CTradeInterface::Refuse(int32_t slot) {
    const sTradeSlot& s = slots[static_cast<size_t>(slot)];
    ShowWidget(s.mark, true);
    MoveIcon(s.icon, s.savedX, s.savedY);
}

// Gives the thing whose hot spot is under the mouse, or -1. Where spots overlap, the later member
// wins over the earlier one and the partner over both.
int32_t CTradeInterface::TargetUnderMouse() const {
    int32_t target = -1;
    for (int32_t i = 0; i < memberCount; ++i) {
        const sTradeView& view = memberViews[static_cast<size_t>(i)];
        if (MouseOver(view.hotSpot)) target = view.thingId;
    }
    if (MouseOver(partnerView.hotSpot)) target = partner;
    return target;
}

// Ends a drag in one of three ways: the item is placed in the grid, returned to its old place, or
// offered to another owner. The grid is tried first, by the icon's corner; figures are looked for,
// by the pointer, only if the item does not lie wholly inside the grid.
void CTradeInterface::Drop() {
    const int32_t slot = FindSlotByIcon(draggedIcon);
    cInterfaceManager* interface = WindowInterface();
    const cInterfaceObject* icon = interface != nullptr ? interface->GetObject(draggedIcon) : nullptr;
    if (slot == -1 || icon == nullptr) {
        draggedIcon = -1;
        return;
    }
    sTradeSlot& s = slots[static_cast<size_t>(slot)];
    const sItemRecord* record = GetItemRecord(s.itemType);
    const int32_t column = DropColumn(icon->GetX());
    const int32_t row = DropRow(icon->GetY());
    const int32_t width = record != nullptr ? record->width : 1;
    const int32_t height = record != nullptr ? record->height : 1;
    if (InsideGrid(column, row, width, height)) {
        sInventory* entry = EntryOf(s.itemId);
        CInventoryPaging* pages = GetShownPages();
        // PlaceItemAt makes the change and reports whether it could. On success the icon snaps to
        // the exact cell, otherwise it goes back.
        if (entry != nullptr && pages != nullptr &&
            pages->PlaceItemAt(column, row, entry, pages->GetPageId(pagePosition))) {
            MoveIcon(s.icon, GRID_X + CELL * column, GRID_Y + CELL * row);
        } else {
            Refuse(slot);
        }
        draggedIcon = -1;
        draggedMark = -1;
        return;
    }
    const int32_t target = TargetUnderMouse();
    const cRenderedThing* targetThing = Thing(target);
    // In a network game with a merchant, goods cannot be handed to a character controlled
    // elsewhere. The merchant itself is exempt, so selling still works.
    const bool foreignCharacter = IsNetworkGame() && merchant != 0 && target != partner &&
                                  (targetThing == nullptr || targetThing->localControl == 0);
    if (target == -1 || target == source || foreignCharacter) {
        Refuse(slot);
        draggedIcon = -1;
        draggedMark = -1;
        return;
    }
    // Gold is involved only if the merchant gives or receives. Passing an item from one member to
    // another in front of a merchant sends 0.
    const int32_t deal = merchant != 0 && (source == partner || target == partner) ? 1 : 0;
    Post(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, true,
         {TRANSFER_REQUEST, source, target, s.itemId, static_cast<int32_t>(s.itemType), deal});
    // What a refusal of a purchase will be about: the price asked and who pays.
    purchase_ = {};
    // Only buying is remembered, not selling. The price uses the same buyFactor as the one shown
    // on the icon.
    if (deal != 0 && source == partner && record != nullptr) {
        purchase_.price = MerchantPrice(record->value, buyFactor);
        purchase_.buyer = target;
    }
    RemoveWindowWidget(s.icon);
    RemoveWindowWidget(s.mark);
    // Without this the RefreshItems call later in the same update would build the icon again,
    // because the item stays in the inventory until the game master acts.
    HideEntry(s.itemId);
    draggedIcon = -1;
    draggedMark = -1;
}

// Shows the goods of the figure that was pressed. Returns false, with the source unchanged, for an
// unknown hot spot or, in a network game, for a member not controlled here.
bool CTradeInterface::SelectByHotSpot(int32_t hotSpot) {
    int32_t member = -1;
    for (int32_t i = 0; i < memberCount; ++i) {
        if (memberViews[static_cast<size_t>(i)].hotSpot == hotSpot) member = memberViews[static_cast<size_t>(i)].thingId;
    }
    if (hotSpot != partnerView.hotSpot) {
        if (member == -1) return false;
        const cRenderedThing* thing = Thing(member);
        if (IsNetworkGame() && (thing == nullptr || thing->localControl == 0)) return false;
        SelectSource(member);
        return true;
    }
    SelectSource(partner);
    return true;
}

// Settles the state of the pile and asks the game to close the window. It does not call Deactivate
// itself, so the window stays active until the game responds.
void CTradeInterface::Close() {
    if (auto* pile = dynamic_cast<CTreasure*>(GetPartnerThing())) {
        // A pile without items left is to be removed by the game master; one that still holds
        // something stays in the world, marked as opened.
        if (pile->items == nullptr) {
            Post(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING, true, {static_cast<int32_t>(pile->id)});
            pile->opened = 0;
            // Stops RefreshItems from reading the pages of a pile that is about to be removed.
            if (GetShownPile() == pile) pagePosition = -1;
        } else {
            pile->opened = 1;
        }
    }
    Post(ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE, false, {});
}

// Shows why a transfer was refused, replacing an earlier notice. The text box is 400 wide, so 200
// is taken off to centre it: with the mouse at x 500 it runs from 300 to 700. Over a member's hot
// spot it is centred on that spot instead.
void CTradeInterface::ShowNotice() {
    RemoveWindowWidget(noticeId);
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    int32_t x = MouseX() - 200;
    int32_t y = MouseY() - 15;
    for (int32_t i = 0; i < memberCount; ++i) {
        const cInterfaceObject* spot = interface->GetObject(memberViews[static_cast<size_t>(i)].hotSpot);
        if (spot == nullptr || !spot->IsMouseOver()) continue;
        x = spot->GetX() + spot->GetWidth() / 2 - 200;
        y = spot->GetY();
    }
    char text[TEXT_SIZE] = {};
    const int32_t money = MoneyOf(purchase_.buyer);
    // The money is counted now, not at the time of the drop. With a price of 120 and 100 gold the
    // notice names both numbers; with a price of 80 it gives the general refusal, as the reason
    // must be another one.
    if (purchase_.buyer != -1 && purchase_.price > money) {
        // The game master refuses a purchase the buyers cannot pay for: the
        // notice says so, with the price and the gold they have.
        char format[TEXT_SIZE] = {};
        GetString(STRING_NOT_ENOUGH_GOLD, format, TEXT_SIZE);
        const int32_t values[] = {purchase_.price, money};
        FormatIntegers(text, sizeof text, format, values);
    } else {
        GetString(STRING_REFUSED, text, TEXT_SIZE);
    }
    // The purchase has been answered, so the next refusal must not quote its price.
    purchase_ = {};
    noticeId = interface->AddString(text, x, y, FONT_TEXT, nullptr, 400, 30, 1);
    if (auto* notice = dynamic_cast<cInterfaceString*>(interface->GetObject(noticeId))) {
        notice->SetColour(0xF800);
        notice->SetFullColour(255, 0, 0);
        notice->SetFade(true);
        notice->SetLife(NOTICE_LIFE_MS, NOTICE_FADE_MS);
    }
    PlaceWidget(noticeId);
}
