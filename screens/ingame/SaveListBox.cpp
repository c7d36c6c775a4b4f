/*
 * Builds a scrolling text list for a window, reads back the chosen row and deletes saves from
 * disk. AddSaveListBox reduces its entries to names and leaves the widget to AddTextListBox, which
 * sets the box up before handing it to the interface manager. After that the list is known by its
 * widget id, which SaveListBoxOf looks up again on each call. Deleting a save leaves a list on
 * screen as it is.
 */
#include "screens/ingame/SaveListBox.h"

#include <memory>

#include "core/GameMessageCode.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/GfxTypes.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"
#include "world/clOBJECTSTATEMGR.h"

namespace {

constexpr int32_t LIST_FONT = 1;
constexpr int32_t LIST_WIDTH = 315;
constexpr int32_t LIST_MOST_HEIGHT = 100;
constexpr int32_t LEFT_MARGIN = 10;
constexpr int32_t SCROLL_BUTTON_WIDTH = 16;
constexpr int32_t SCROLL_BUTTON_HEIGHT = 21;

// The write protection is lifted first because a read-only file can refuse removal.
void RemoveMadeWritable(const std::string& path) {
    if (!platform::PathExists(path)) return;
    platform::MakeWritable(path);
    platform::RemoveFile(path);
}

}  // namespace

int32_t AddSaveListBox(const std::vector<sSaveListEntry>& entries, const sSaveListPlace& place, int32_t ownerType,
                       int32_t ownerId) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    // The names keep the order of the entries, so a selected row number is also the index of its
    // entry.
    for (const sSaveListEntry& entry : entries) names.push_back(entry.saveName);
    return AddTextListBox(names, place, ownerType, ownerId);
}

int32_t AddTextListBox(const std::vector<std::string>& rows, const sSaveListPlace& place, int32_t ownerType,
                       int32_t ownerId) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    auto list = std::make_unique<cInterfaceScrollingBox>();
    cFont* font = interface->GetFont(LIST_FONT);
    list->SetFont(font);
    std::vector<const char*> texts;
    texts.reserve(rows.size());
    for (const std::string& row : rows) texts.push_back(row.c_str());
    list->SetLines(texts.data(), static_cast<int32_t>(texts.size()));
    const int32_t row = font != nullptr ? font->GetGlyphHeight('A') : 0;
    // The integer division rounds down to whole rows so that none is cut off: a glyph height of 12
    // gives 8 rows and a height of 96. Without a font the full 100 is used, which also avoids
    // dividing by zero.
    list->SetHeight(row > 0 ? LIST_MOST_HEIGHT / row * row : LIST_MOST_HEIGHT);
    list->SetWidth(LIST_WIDTH);
    list->SetFillColour(MakeColor16(0, 255, 0));
    list->SetTextFillColour(MakeColor16(0, 255, 0));
    list->SetTextColour(MakeColor16(129, 196, 235));
    list->SetSelectedTextColour(MakeColor16(255, 255, 255));
    list->SetSpareColour(MakeColor16(0, 181, 52));
    list->SetUpButton(place.upNormal, place.upHighlight, place.upX, place.upY);
    list->SetDownButton(place.downNormal, place.downHighlight, place.downX, place.downY);
    list->SetButtonSize(SCROLL_BUTTON_WIDTH, SCROLL_BUTTON_HEIGHT);
    list->SetX(place.x);
    list->SetY(place.y);
    list->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
    list->SetLeftMargin(LEFT_MARGIN);
    list->SetMessageCode(GAMEMESSAGE_MENU_CHOICE);
    list->SetOwner(ownerId, ownerType);
    // Ownership passes to the manager here and the local pointer becomes null, so later settings
    // must go through the id.
    const int32_t id = interface->AddObject(std::move(list));
    if (id < 0) return -1;
    if (place.sound >= 0) interface->SetObjectSound(id, place.sound);
    return PlaceWidget(id);
}

cInterfaceScrollingBox* SaveListBoxOf(int32_t id) {
    cInterfaceManager* interface = WindowInterface();
    return interface != nullptr && id >= 0 ? dynamic_cast<cInterfaceScrollingBox*>(interface->GetObject(id)) : nullptr;
}

int32_t SelectedSaveRow(int32_t listId, size_t count) {
    const cInterfaceScrollingBox* list = SaveListBoxOf(listId);
    const int32_t line = list != nullptr ? list->GetSelectedLine() : -1;
    // A row at or past count gives -1, so a caller can index its entries with any other result.
    // With 3 entries, row 2 is accepted and row 3 is not.
    return line >= 0 && static_cast<size_t>(line) < count ? line : -1;
}

void RemoveSaveAndCompanion(const std::string& savePath) {
    RemoveMadeWritable(savePath);
    const std::string companion = StatePathOf(savePath);
    RemoveMadeWritable(companion);
    clOBJECTSTATEMGR& states = GetObjectStateManager();
    // The states in memory are dropped only when they belong to the removed save; those of another
    // save stay. The paths are compared as plain text.
    if (states.GetPath() == companion) states.Clear();
}
