/*
 * Turns the mouse messages of the inventory tab into item changes: lifting worn items, dragging
 * and dropping icons, and turning the grid's pages. HandleMessages drains the tab's queue and
 * passes a finished drag to Drop, which tries the grid first, then portraits, figure and slots,
 * and last the ground. A drag is described by draggedIcon, draggedStarburst and fromWorn, which a
 * lift or a drag start sets and Drop reads. Giving an item away or putting it on the ground is
 * requested from the game master by message. RefreshArmourLook keeps the wearer's figure in step
 * while a worn item is held by the mouse.
 */
#include <cstdint>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/FigureTypeTable.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "screens/frontend/CInventorySheet.h"
#include "screens/frontend/ScreenWidgets.h"
#include "things/cActorList.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

constexpr int32_t ADDRESS_ID = 1;
constexpr int32_t SHEET_ID = 0;
// Sub-codes of the game master's inventory message.
constexpr int32_t GIVE = 0;
constexpr int32_t TO_GROUND = 4;
// The use of an item from the inventory.
constexpr int32_t ACTION_USE_ITEM = 3;
constexpr int32_t USE_FROM_INVENTORY = 4;
// Items that never leave their holder, and one that only the grid keeps.
constexpr uint16_t ITEM_KEPT = 23;
// Tested only for drags that start on the grid; a worn item with this id can still go to the drop
// area.
constexpr uint16_t ITEM_NOT_DROPPED_FROM_GRID = 144;
constexpr uint16_t KIND_USED_ON_FIGURE = 9;
// Together 0x18A. An item whose slot mask shares a bit with it is refused on the figure itself and
// has to be dropped on a slot: 0x82 is refused there, 0x40 is not.
constexpr uint16_t PLACE_SLOTS = 0x80 | 0x2 | 0x100 | 0x8;
constexpr uint8_t LOOK_NONE = 255;
constexpr uint8_t LOOK_OVERLAY_FIRST = 98;
constexpr uint8_t LOOK_OVERLAY_SECOND = 99;
constexpr float NOTICE_LIFE_MS = 3000.0f;
constexpr float NOTICE_FADE_MS = 250.0f;

// Without a game state there is no combat, so the combat limits do not apply.
bool InTurnBasedCombat() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
}

cInterfaceObject* Widget(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? interface->GetObject(id) : nullptr;
}

// A missing or hidden widget never counts as under the mouse, so Drop can test places that are not
// on screen.
bool MouseOver(int32_t id) {
    const cInterfaceObject* widget = Widget(id);
    return widget != nullptr && widget->IsVisible() && widget->IsMouseOver();
}

void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
          int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0) {
    PostScreenMessage(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, p4, p5);
}

void PostToSheet(int32_t code) { Post(ADDRESS_CHARACTER_SHEET, ADDRESS_ID, ADDRESS_CHARACTER_SHEET, SHEET_ID, code); }

// Sets bit c for class c, to be compared with an item's classMask: classes 0 and 2 give 1 | 4 = 5.
uint16_t ClassMaskOf(const CPlayerCharacter& character) {
    uint16_t mask = 0;
    for (int32_t c = 0; c < CPlayerCharacter::CLASS_SLOTS; ++c) {
        if (character.HasClass(c)) mask = static_cast<uint16_t>(mask | (1u << c));
    }
    return mask;
}

}  // namespace

// Each later test overwrites the earlier text, so a spent action together with a too large item
// gives 931, not 1005.
int32_t CInventorySheet::ChooseNotice(bool canAct, bool tooLarge, bool wrongClass, bool noPlace) {
    int32_t text = canAct ? -1 : 1005;
    if (tooLarge) text = 931;
    if (wrongClass) text = 947;
    if (noPlace) text = 986;
    return text;
}

// Only a spent action during turn-based combat stops the character; outside combat the spent mark
// is not even looked at.
bool CInventorySheet::CanAct() const { return !(InTurnBasedCombat() && IsCurrentTurnActionSpent()); }

// The previous notice is removed first, so that repeated refusals do not stack texts on the same
// spot. The new one lives 3000 + 250 = 3250 ms.
void CInventorySheet::ShowNotice(int32_t text) {
    RemoveWidget(notice);
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    const std::string words = ScreenText(text);
    notice = interface->AddString(words.c_str(), 40, 156, 3, nullptr, 400, 400, 0);
    if (auto* string = dynamic_cast<cInterfaceString*>(interface->GetObject(notice))) string->SetFade(true);
    interface->SetObjectLife(notice, NOTICE_LIFE_MS + NOTICE_FADE_MS);
    ShowColouredText(notice, 255, 255, 255);
}

// Takes an index into icons, not a widget id. The home position is the one noted when the drag
// began, and the starburst that was disabled for the drag is enabled again.
void CInventorySheet::SendHome(int32_t icon) {
    if (icon < 0 || icon >= iconCount) return;
    const InventoryIcon& record = icons[static_cast<size_t>(icon)];
    MoveIcon(record.dragIcon, record.homeX, record.homeY);
    if (cInterfaceObject* starburst = Widget(record.starburst)) starburst->SetEnabled(true);
}

// Undoes a lift. The item was never unequipped, so it is enough to mark it carried, count it in
// the figure's look again and remove the icon. It works on draggedIcon and must therefore run
// before that is cleared.
void CInventorySheet::PutBack(int32_t itemId) {
    CPlayerCharacter* character = ShownCharacter();
    sInventory* entry = character != nullptr ? character->FindItem(itemId) : nullptr;
    if (entry != nullptr) RefreshArmourLook(entry, character, 1, 0);
    RemoveIcon(draggedIcon);
    draggedIcon = -1;
    fromWorn = 0;
}

void CInventorySheet::PickUpWorn(uint16_t bit) {
    // An icon left over from an earlier lift goes first, since only one worn item can be in the
    // air.
    if (fromWorn != 0) {
        RemoveIcon(draggedIcon);
        fromWorn = 0;
        draggedIcon = -1;
    }
    CPlayerCharacter* character = ShownCharacter();
    sInventory* entry = character != nullptr ? character->FindItemBySlot(bit) : nullptr;
    if (entry == nullptr || entry->item == nullptr || entry->equipped == 0) return;
    int32_t record = FindIconByItem(static_cast<int32_t>(entry->item->id));
    // An item that already has an icon reuses its record, so that it never has two; otherwise a
    // new record is appended, and with all 107 in use the lift is given up before anything
    // changes.
    if (record == -1) {
        if (iconCount >= MAX_ICONS) return;
        record = iconCount++;
    } else {
        RemoveWidget(icons[static_cast<size_t>(record)].dragIcon);
        RemoveWidget(icons[static_cast<size_t>(record)].starburst);
    }
    draggedIcon = CreateIcon(*entry, record, -1, -1, 0);
    draggedStarburst = icons[static_cast<size_t>(record)].starburst;
    // The entry stays equipped while it is held, so it has to be left out explicitly for the
    // figure to appear without it. The real unequipping happens in Drop, once a new place has
    // accepted the item.
    RefreshArmourLook(entry, character, 0, 1);
    if (auto* icon = dynamic_cast<CInterfaceDragnDrop*>(Widget(draggedIcon))) {
        icon->SetEnabled(false);
        // The icon takes the mouse at once, so the player drags it without pressing on it again.
        icon->CaptureMouse();
    }
    if (cInterfaceObject* starburst = Widget(draggedStarburst)) starburst->SetEnabled(false);
    fromWorn = 1;
}

void CInventorySheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // The active flag is tested before each message, so once the tab is inactive the remaining
    // messages are left in the queue.
    while (active != 0 && queue->GetMessage(message, ADDRESS_CHARACTER_SHEET, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_INVENTORY: {
                // A message from the game master is no click on a body part: it is passed on to
                // the sheet under the same sender id.
                if (message.senderType == ADDRESS_GAME_MASTER) {
                    Post(ADDRESS_GAME_MASTER, message.senderId, ADDRESS_CHARACTER_SHEET, SHEET_ID,
                         GAMEMESSAGE_INVENTORY);
                    break;
                }
                ShowLoad();
                for (int32_t part = 0; part < BODY_PART_COUNT; ++part) {
                    const sInventoryPlace& record = bodyParts[static_cast<size_t>(part)];
                    // The sender is the hot spot that was clicked; its body part tells which slot
                    // bit to lift.
                    if (record.hotSpot != message.senderId) continue;
                    // The item on the body cannot be lifted during turn-based combat; the other
                    // parts can.
                    if (part == BODY && InTurnBasedCombat()) continue;
                    PickUpWorn(record.slot);
                    break;
                }
                BuildOccupancy();
                break;
            }
            case GAMEMESSAGE_OBJECT_DRAG: {
                const int32_t k = FindIcon(message.senderId);
                if (k == -1) break;
                // A drag that is not a lift from the figure starts with the
                // worn mark clear: only the slots set it again.
                fromWorn = 0;
                draggedIcon = message.senderId;
                BuildOccupancy();
                InventoryIcon& icon = icons[static_cast<size_t>(k)];
                draggedStarburst = icon.starburst;
                if (cInterfaceObject* starburst = Widget(draggedStarburst)) starburst->SetEnabled(false);
                if (cInterfaceObject* widget = Widget(icon.dragIcon)) {
                    // Noted before the icon moves, because SendHome needs this position if the
                    // drop is refused.
                    icon.homeX = widget->GetX();
                    icon.homeY = widget->GetY();
                    widget->PlaySound();
                }
                for (const sInventoryPlace& place : places) {
                    // A drag that begins over one of the four slots moves a worn item, so Drop has
                    // to unequip it or put it back.
                    if (MouseOver(place.hotSpot)) fromWorn = 1;
                }
                break;
            }
            case GAMEMESSAGE_OBJECT_DROP:
                Drop(message.senderId);
                break;
            case GAMEMESSAGE_LIST_PRESSED: {
                // Any sender other than the down arrow turns to the previous page. At either end
                // PageAt gives -1 and the grid stays as it is.
                const int32_t page = PageAt(message.senderId == downArrow ? 1 : -1);
                if (page != -1) {
                    shownPage = page;
                    RemoveAllIcons();
                }
                break;
            }
            case GAMEMESSAGE_PARTY_CHANGED:
                SetCharacter(message.p1);
                break;
            default:
                break;
        }
    }
}

// Settles a drag by the first group that applies: a fitting grid cell, no target (drop area or
// nowhere), another member, then the shown character. Once the item is found, every path ends in
// endDrop.
void CInventorySheet::Drop(int32_t dragIconId) {
    draggedIcon = dragIconId;
    if (draggedIcon == -1) {
        DebugLog("CInventorySheet::HandleMessages : (ERROR) : GAMEMESSAGE_OBJECT_DROP called a drag item.\n");
        return;
    }
    PostToSheet(GAMEMESSAGE_INVENTORY);
    const int32_t k = FindIcon(draggedIcon);
    cInterfaceObject* iconWidget = Widget(draggedIcon);
    if (k == -1 || iconWidget == nullptr) {
        draggedIcon = -1;
        return;
    }
    CPlayerCharacter* character = ShownCharacter();
    const InventoryIcon& icon = icons[static_cast<size_t>(k)];
    // Copied out of the record, because the id is still needed after RemoveIcon.
    const int32_t itemId = icon.itemId;
    sInventory* entry = character != nullptr ? character->FindItem(itemId) : nullptr;
    const sItemRecord* row = GetEntryRecord(entry);
    if (character == nullptr || entry == nullptr || row == nullptr) {
        // The item left the character meanwhile: its icon goes.
        RemoveIcon(draggedIcon);
        draggedIcon = -1;
        fromWorn = 0;
        return;
    }
    const int32_t shownId = characterId;
    const int32_t itemIndex = icon.itemIndex;
    const bool canAct = CanAct();
    // A width or height of zero or less in the table counts as one cell.
    const int32_t itemWidth = row->width > 0 ? row->width : 1;
    const int32_t itemHeight = row->height > 0 ? row->height : 1;
    int32_t column = 0;
    int32_t cellRow = 0;
    // The cell follows from the icon's top left corner, while the targets further down are judged
    // by the mouse position.
    CellUnder(iconWidget->GetX(), iconWidget->GetY(), column, cellRow);

    // Clears draggedIcon, so it has to come after the RemoveIcon, PutBack and MoveIcon calls that
    // use it.
    auto endDrop = [this]() {
        if (cInterfaceObject* starburst = Widget(draggedStarburst)) starburst->SetEnabled(true);
        draggedIcon = -1;
        draggedStarburst = -1;
        PostToSheet(GAMEMESSAGE_OPTION_SOUND_VOLUME);
        ShowLoad();
    };

    if (FitsGrid(column, cellRow, itemWidth, itemHeight)) {
        // Only taking an item off needs an action; moving items within the grid stays possible
        // after the action is spent.
        if (fromWorn != 0 && !canAct) {
            ShowNotice(1005);
            // PlaceItemAt does the placing as part of the condition, so the test for a shown page
            // must stay in front of it.
            PutBack(itemId);
        } else if (shownPage != -1 && character->GetInventoryPages().PlaceItemAt(column, cellRow, entry, shownPage)) {
            // With the origin at 336, 203, column 2 and row 1 put the icon at 386, 228.
            MoveIcon(draggedIcon, cellOriginX + CELL * column, cellOriginY + CELL * cellRow);
            icons[static_cast<size_t>(k)].homeX = cellOriginX + CELL * column;
            icons[static_cast<size_t>(k)].homeY = cellOriginY + CELL * cellRow;
            if (fromWorn != 0) {
                // Slot 0 takes the item off without putting it anywhere else; its place on the
                // page was secured just before.
                character->SwapEquipment(itemId, 0, false, true);
                fromWorn = 0;
                RefreshDollTooltips();
            }
        } else if (fromWorn != 0) {
            PutBack(itemId);
        } else {
            SendHome(k);
        }
        endDrop();
        return;
    }

    // The target under the mouse; later matches win.
    int32_t target = -1;
    // Stays -1 when the figure or the shown member's own portrait is hit, which are treated alike
    // from here on.
    int32_t targetPlace = -1;
    for (int32_t p = 0; p < portraitCount && portraits != nullptr; ++p) {
        if (MouseOver(portraits[p].hotSpotId)) target = portraits[p].memberId;
    }
    // Figure and slots come after the portraits and override them. Over both the figure and the
    // left hand slot, target is the shown character and targetPlace is 2.
    if (MouseOver(figureHotSpot)) target = shownId;
    for (int32_t place = 0; place < PLACE_COUNT; ++place) {
        if (MouseOver(places[static_cast<size_t>(place)].hotSpot)) {
            target = shownId;
            targetPlace = place;
        }
    }

    if (target == -1) {
        const bool overDrop = dropHotSpot != -1 && MouseOver(dropHotSpot);
        if (fromWorn != 0) {
            if (!canAct) {
                ShowNotice(1005);
                PutBack(itemId);
            } else if (overDrop && row->itemId != ITEM_KEPT) {
                // The request names the item by id and table index. The tab itself only flags the
                // item, unequips it and removes its icon.
                Post(ADDRESS_CHARACTER_SHEET, ADDRESS_ID, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, TO_GROUND,
                     shownId, -1, itemId, itemIndex);
                character->SetItemFlag(itemId, 1);
                character->SwapEquipment(itemId, 0, false, true);
                fromWorn = 0;
                RemoveIcon(draggedIcon);
                RefreshDollTooltips();
            } else {
                PutBack(itemId);
            }
        } else if (overDrop && row->itemId != ITEM_KEPT && row->itemId != ITEM_NOT_DROPPED_FROM_GRID) {
            Post(ADDRESS_CHARACTER_SHEET, ADDRESS_ID, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, TO_GROUND, shownId,
                 -1, itemId, itemIndex);
            character->SetItemFlag(itemId, 1);
            RemoveIcon(draggedIcon);
        } else {
            SendHome(k);
        }
        endDrop();
        return;
    }

    if (target != shownId) {
        // Giving is ruled out for the whole of turn-based combat, so canAct needs no test here.
        // The refusal shows no notice.
        if (InTurnBasedCombat() || row->itemId == ITEM_KEPT) {
            if (fromWorn != 0) {
                PutBack(itemId);
            } else {
                SendHome(k);
            }
        } else {
            Post(ADDRESS_CHARACTER_SHEET, ADDRESS_ID, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_INVENTORY, GIVE, shownId,
                 target, itemId, itemIndex);
            RemoveIcon(draggedIcon);
            character->SetItemFlag(itemId, 1);
            if (fromWorn != 0) character->SwapEquipment(itemId, 0, false, true);
            fromWorn = 0;
        }
        endDrop();
        return;
    }

    // The shown character: a slot or the figure.
    if (fromWorn != 0 && targetPlace == -1) {
        PutBack(itemId);
        endDrop();
        return;
    }
    bool refused = !canAct;
    const sInventory* before = nullptr;
    if (!refused && targetPlace != -1) {
        const uint16_t bit = places[static_cast<size_t>(targetPlace)].slot;
        before = character->FindItemBySlot(bit);
        if (before != nullptr && before->equipped == 0) before = nullptr;
        // Read before the swap, because afterwards the slot holds the new item and the displaced
        // one could no longer be found by its bit.
        const int32_t beforeId = before != nullptr && before->item != nullptr ? static_cast<int32_t>(before->item->id) : -1;
        // The swap runs only if the item fits this slot and is not already in it; the order of the
        // tests keeps a hopeless drop from changing the equipment.
        refused = (row->slotMask & bit) == 0 || beforeId == itemId || !character->SwapEquipment(itemId, bit, false, true);
        if (!refused && beforeId != -1) {
            const int32_t old = FindIconByItem(beforeId);
            if (old != -1) RemoveIcon(icons[static_cast<size_t>(old)].dragIcon);
        }
    } else if (!refused) {
        if ((row->slotMask & PLACE_SLOTS) != 0) {
            refused = true;
        } else if (row->kind == KIND_USED_ON_FIGURE) {
            // Using an item goes through the game master as an action of the character on itself;
            // the item is flagged at once and its icon is removed below.
            character->SetItemFlag(itemId, 1);
            Post(ADDRESS_THING, shownId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_ACTION, ACTION_USE_ITEM, itemId,
                 USE_FROM_INVENTORY, shownId);
        } else if (row->slotMask != 0) {
            // The figure names no single slot, so the item's whole mask is passed.
            refused = !character->SwapEquipment(itemId, row->slotMask, false, true);
        } else {
            refused = true;
        }
    }
    if (refused) {
        if (fromWorn != 0 && targetPlace != -1) {
            PutBack(itemId);
        } else {
            SendHome(k);
            // The reason is worked out afresh and may be none: a hand item dropped on the figure
            // can go home without a word. Size may exceed the character's category by one: for
            // category 2, size 3 passes and size 4 gives 931.
            const int32_t text =
                ChooseNotice(canAct, row->size > character->GetSizeCategory() + 1,
                             (row->classMask & ClassMaskOf(*character)) == 0,
                             row->slotMask == 0 && row->kind != KIND_USED_ON_FIGURE);
            if (text != -1) ShowNotice(text);
        }
    } else {
        ShowLoad();
        // On a slot the icon stays visible and the slot becomes its home; an item worn or used
        // through the figure loses its icon.
        if (targetPlace != -1) {
            const sInventoryPlace& place = places[static_cast<size_t>(targetPlace)];
            MoveIcon(draggedIcon, place.x, place.y);
            icons[static_cast<size_t>(k)].homeX = place.x;
            icons[static_cast<size_t>(k)].homeY = place.y;
        } else {
            RemoveIcon(draggedIcon);
            RefreshDollTooltips();
        }
    }
    endDrop();
}

// The carried flag is set before the look is examined, so it is also kept for items that do not
// change the figure.
void RefreshArmourLook(sInventory* entry, CPlayerCharacter* wearer, uint8_t carried, uint8_t excludeEntry) {
    if (entry == nullptr || entry->item == nullptr || wearer == nullptr) return;
    entry->item->carried = carried;
    const sItemRecord* row = GetEntryRecord(entry);
    if (row == nullptr || row->appearance == LOOK_NONE) return;
    int32_t chosen = -1;
    bool first = false;
    bool second = false;
    bool magic = false;
    for (const sInventory* worn = wearer->inventory.get(); worn != nullptr; worn = worn->next.get()) {
        const sItemRecord* look = GetEntryRecord(worn);
        if (worn->equipped == 0 || look == nullptr || (excludeEntry != 0 && worn == entry)) continue;
        if (look->appearance == LOOK_OVERLAY_FIRST) {
            first = true;
        } else if (look->appearance == LOOK_OVERLAY_SECOND) {
            second = true;
        } else if (look->appearance != LOOK_NONE) {
            // The last matching item in the list decides the variant, whereas one item with a
            // property is enough to set magic for all of them.
            chosen = look->appearance;
            magic |= look->propertyIds[0] != NO_ITEM_PROPERTY;
        }
    }
    const FigureTypeRecord* type = FindFigureType(wearer->figureTypeId);
    const bool tinted = type != nullptr && type->tintFlag != 0;
    const int32_t base = static_cast<int32_t>(wearer->textureVariant);
    if (chosen == -1) {
        // With no such item worn, the tint goes back to plain white. Types without the tint flag
        // keep their lighting and tint in both branches.
        if (tinted) {
            wearer->lightingMode = 1;
            wearer->tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        }
        if (wearer->figure) wearer->figure->SetTextureVariant(0, base);
        wearer->UpdateEquipmentModel(-1);
    } else {
        if (tinted && magic) {
            wearer->lightingMode = 0;
            wearer->tint = ColorValue{0.0f, 0.0f, 0.0f, 1.0f};
        }
        // Variants are grouped in tens by the wearer's base: look 3 on base 2 gives 3 + 20 = 23.
        if (wearer->figure) wearer->figure->SetTextureVariant(0, chosen + 10 * base);
    }
    // The overlays must follow the base variant, which is set by the same call with the same first
    // argument.
    if (wearer->figure) {
        if (first) wearer->figure->SetTextureVariant(0, LOOK_OVERLAY_FIRST);
        if (second) wearer->figure->SetTextureVariant(0, LOOK_OVERLAY_SECOND);
    }
}
