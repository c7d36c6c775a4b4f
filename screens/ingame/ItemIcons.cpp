/*
 * Turns an item's record into two things a window shows: an information text and a draggable
 * picture on a grid. BuildItemText picks the short form or the full one, adds the price line last
 * and limits the length. AddItemIcon takes a finished text as its tooltip, so it needs to know
 * nothing of prices or identification. Both start from the item's record and give an empty result
 * without one. Whether magic items are highlighted is read from the world at the moment an icon is
 * made.
 */
#include "screens/ingame/ItemIcons.h"

#include <array>
#include <cstdio>

#include "core/NamedCharacterRecord.h"
#include "core/StringTable.h"
#include "core/sGameState.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "screens/ingame/WindowPattern.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t STRING_ARMOUR = 542;
constexpr int32_t STRING_BUY_PRICE = 712;
constexpr int32_t STRING_SELL_PRICE = 713;
constexpr int32_t STRING_PERCENTAGE = 873;
constexpr int32_t STRING_WEIGHT = 951;
constexpr int LABEL_SIZE = 256;
constexpr uint32_t MARK_FILL = 0x8410;
constexpr int32_t HIGHLIGHT_MAGIC = 0;
constexpr const char* INTERFACE_FOLDER = "./Data/Interface/";
constexpr const char* NO_ICON = "noicon.bmp";

// The icon pictures by icon number. The rows the item data names are
// spelled out; the others carry a picture of their own number.
constexpr std::array<const char*, ITEM_ICON_COUNT> ICON_NAMES = {
    "2hwarhmr.bmp", "arrow.bmp",    "broadaxe.bmp", "icon03.bmp",   "icon04.bmp",   "icon05.bmp",
    "icon06.bmp",   "icon07.bmp",   "icon08.bmp",   "icon09.bmp",   "icon10.bmp",   "slngshot.bmp",
    "icon12.bmp",   "icon13.bmp",   "icon14.bmp",   "icon15.bmp",   "icon16.bmp",   "icon17.bmp",
    "icon18.bmp",   "icon19.bmp",   "icon20.bmp",   "icon21.bmp",   "icon22.bmp",   "icon23.bmp",
    "icon24.bmp",   "icon25.bmp",   "icon26.bmp",   "icon27.bmp",   "icon28.bmp",   "icon29.bmp",
    "icon30.bmp",   "icon31.bmp",   "icon32.bmp",   "icon33.bmp",   "icon34.bmp",   "icon35.bmp",
    "icon36.bmp",   "icon37.bmp",   "icon38.bmp",   "icon39.bmp",   "icon40.bmp",   "icon41.bmp",
    "icon42.bmp",   "icon43.bmp",   "icon44.bmp",   "icon45.bmp",   "icon46.bmp",   "icon47.bmp",
    "icon48.bmp",   "icon49.bmp",   "icon50.bmp",   "icon51.bmp",   "icon52.bmp",   "icon53.bmp",
    "icon54.bmp",   "icon55.bmp",   "icon56.bmp",   "icon57.bmp",   "icon58.bmp",   "icon59.bmp",
    "icon60.bmp",   "icon61.bmp",   "icon62.bmp",   "icon63.bmp",   "icon64.bmp",   "icon65.bmp",
    "quiver.bmp",   "icon67.bmp",   "icon68.bmp",   "icon69.bmp",   "icon70.bmp",   "icon71.bmp",
    "icon72.bmp",   "icon73.bmp",   "icon74.bmp",   "icon75.bmp",   "icon76.bmp",   "icon77.bmp",
    "icon78.bmp",   "icon79.bmp",   "icon80.bmp",   "icon81.bmp",   "icon82.bmp",   "icon83.bmp",
    "icon84.bmp",   "icon85.bmp",   "salvejar.bmp",
};

// The buffer starts zeroed, so the label is an empty string when GetString writes nothing.
std::string Label(int32_t number) {
    char text[LABEL_SIZE] = {};
    GetString(number, text, LABEL_SIZE);
    return text;
}

// Formats one piece of text and adds it to the end. The buffer is twice a label's size to leave
// room for the number beside it; snprintf cuts a longer piece instead of overrunning. The
// arguments go through C varargs, so callers pass int and c_str() values that match the format.
template <class... Args>
void Append(std::string& text, const char* format, Args... args) {
    char line[LABEL_SIZE * 2] = {};
    std::snprintf(line, sizeof line, format, args...);
    text += line;
}

// Zero sides means no damage line at all, and the enhancement is dropped with it. Two six-sided
// dice with an enhancement of 1 give "2D6+1"; %+d writes the sign itself, so -1 gives "2D6-1".
void AppendDamage(std::string& text, const sItemRecord& record) {
    if (record.damageDieSides == 0) return;
    Append(text, "\n%dD%d", static_cast<int>(record.damageDiceCount), static_cast<int>(record.damageDieSides));
    if (record.enhancement != 0) Append(text, "%+d", static_cast<int>(record.enhancement));
}

// The full form. Each part after the name brings its own leading line break, so a part that is
// left out leaves no gap.
void AppendKnownItem(std::string& text, const CEquipment& item, const sItemRecord& record) {
    // Such an item shows its generic name on a line above the true one.
    if (record.selfIdentifying != 0) {
        text += GetItemName(record.genericName);
        text += '\n';
    }
    text += GetItemName(record.trueName);
    if (record.hasCharges != 0) Append(text, " ( %d )", static_cast<int>(item.charges));
    AppendDamage(text, record);
    for (const uint16_t property : record.propertyIds) {
        // An unused slot is skipped rather than ending the loop, so properties in later slots are
        // still listed.
        if (property == NO_ITEM_PROPERTY) continue;
        const sItemProperty* row = GetItemProperty(property);
        text += '\n';
        if (row != nullptr) text += GetItemName(row->name);
    }
    const bool armour = record.kind == ITEM_KIND_ARMOR || record.kind == ITEM_KIND_SHIELD;
    if (armour && record.armorBonus != 0) {
        // A negative number prints its own minus, so only the other format carries a plus: 2 shows
        // as "+2" and -2 as "-2".
        Append(text, record.armorBonus < 0 ? "\n%s: %d" : "\n%s: +%d", Label(STRING_ARMOUR).c_str(),
               static_cast<int>(record.armorBonus));
    }
    // Unlike the bonus, this line appears for armour and shields even when the value is 0. The
    // doubled percent sign prints a single one.
    if (armour) Append(text, "\n%s %d%%", Label(STRING_PERCENTAGE).c_str(), static_cast<int>(record.spellFailure));
    if (record.weight != 0) Append(text, "\n%s %d", Label(STRING_WEIGHT).c_str(), static_cast<int>(record.weight));
}

bool MagicHighlighted() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr && state->world->GetActorList().IsHighlighted(HIGHLIGHT_MAGIC);
}

}  // namespace

// The range check keeps a bad number in an item record from indexing past the table. Number 66
// gives "quiver.bmp".
const char* InventoryIconName(int32_t iconIndex) {
    if (iconIndex < 0 || iconIndex >= ITEM_ICON_COUNT) return "";
    return ICON_NAMES[static_cast<size_t>(iconIndex)];
}

std::string InventoryIconPath(int32_t iconIndex) {
    const char* name = InventoryIconName(iconIndex);
    return std::string(INTERFACE_FOLDER) + (name[0] != '\0' ? name : NO_ICON);
}

std::string BuildItemText(const CEquipment& item, const sItemPrice& price) {
    const sItemRecord* record = item.GetRecord();
    if (record == nullptr) return {};
    std::string text;
    // An item of the true-named kind takes the full form even while unidentified. For other kinds
    // the short form holds back the true name, charges, properties, armour lines and weight.
    if (item.identified == 0 && record->kind != ITEM_KIND_TRUE_NAMED) {
        text += GetItemName(record->genericName);
        text += " *";
        AppendDamage(text, *record);
    } else {
        AppendKnownItem(text, item, *record);
    }
    if (price.line != ItemPriceLine::NONE) {
        const int32_t label = price.line == ItemPriceLine::BUY ? STRING_BUY_PRICE : STRING_SELL_PRICE;
        // The price is worked out from the record's base value and the factor the caller passes
        // in, so the same item can show different prices in different trades.
        Append(text, "\n%s: %d", Label(label).c_str(), MerchantPrice(record->value, price.factor));
    }
    // The cut falls at the end, so an overlong text loses its price line first.
    if (text.size() > ITEM_TEXT_LIMIT) text.resize(ITEM_TEXT_LIMIT);
    return text;
}

sItemIconWidgets AddItemIcon(const CEquipment& item, int32_t x, int32_t y, int32_t ownerId, int32_t ownerType,
                             const std::string& text) {
    sItemIconWidgets widgets;
    cInterfaceManager* interface = WindowInterface();
    const sItemRecord* record = item.GetRecord();
    if (interface == nullptr || record == nullptr) return widgets;
    // Cells become pixels here: an item 2 cells wide and 3 high gets a picture 50 by 75. The calls
    // below take height before width, and swapping them would distort any item that is not square.
    const int32_t height = record->height * ITEM_CELL_SIZE;
    const int32_t width = record->width * ITEM_CELL_SIZE;
    // Only the first property slot decides whether the item gets a mark. The mark is made before
    // the icon because it belongs beneath it.
    if (MagicHighlighted() && record->propertyIds[0] != NO_ITEM_PROPERTY) {
        widgets.mark = PlaceWidget(interface->AddArt(ITEM_MARK_PICTURE, x, y, height, width, MARK_FILL));
    }
    const std::string picture = InventoryIconPath(record->iconIndex);
    widgets.icon = interface->AddDragnDrop(picture.c_str(), x, y, height, width, ownerId, ownerType);
    // The mark may already exist at this point; its id is still returned, so the caller can remove
    // it.
    if (widgets.icon == -1) return widgets;
    interface->SetObjectSound(widgets.icon, ITEM_ICON_SOUND);
    if (cInterfaceObject* icon = interface->GetObject(widgets.icon)) icon->SetTooltip(text.c_str());
    PlaceWidget(widgets.icon);
    return widgets;
}
