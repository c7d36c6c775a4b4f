/*
 * Builds and drives the widgets shared by the list windows, with a sNetSelectWindow as the only
 * record of their ids. AddNetSelectWindow comes first and returns that record, AddNetSelectList
 * then adds the rows to it, and the remaining functions act on the ids it holds. The caller keeps
 * the record and passes it to RemoveNetSelectWindow at the end.
 */
#include "screens/multiplayer/NetSelectWindow.h"

#include "core/GameMessageCode.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/SaveListBox.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceScrollingBox.h"

namespace {

constexpr const char* OWNER = "NetSelectWindow";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t TEXT_CANCEL = 334;
constexpr int32_t BUTTON_SOUND = 0;
constexpr sSaveListPlace LIST_PLACE = {255, 244, "./Data/Interface/LoadScrollUp.bmp",
                                       "./Data/Interface/LoadScrollUp_on.bmp", 566, 223,
                                       "./Data/Interface/LoadScrollDown.bmp", "./Data/Interface/LoadScrollDown_on.bmp",
                                       566, 338, -1};

int32_t ChoiceButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width, int32_t caption,
                     int32_t ownerType, int32_t ownerId) {
    sScreenButton button =
        PictureButton(highlight, normal, x, y, width, 68, GAMEMESSAGE_ACCEPT, ownerType, ownerId);
    button.captionText = caption;
    button.clickSound = BUTTON_SOUND;
    return AddScreenButton(button);
}

}  // namespace

sNetSelectWindow AddNetSelectWindow(int32_t titleText, int32_t acceptText, int32_t ownerType, int32_t ownerId) {
    // The ids of the list and the darkened area stay -1 here, as neither is made in this function.
    sNetSelectWindow window;
    window.backgroundId = AddScreenArt(OWNER, "NetSelectItem.bmp", 151, 143, 497, 335, BACKGROUND_KEY);
    window.titleId = AddScreenTitle(titleText, 188, 0);
    window.acceptId = ChoiceButton("NetSelectItemAcceptOn.bmp", "NetSelectItemAccept.bmp", 277, 374, 123, acceptText,
                                   ownerType, ownerId);
    window.cancelId = ChoiceButton("NetSelectItemCancelOn.bmp", "NetSelectItemCancel.bmp", 411, 372, 127, TEXT_CANCEL,
                                   ownerType, ownerId);
    return window;
}

void AddNetSelectList(sNetSelectWindow& window, const std::vector<std::string>& rows, int32_t ownerType,
                      int32_t ownerId) {
    window.listId = AddTextListBox(rows, LIST_PLACE, ownerType, ownerId);
}

void RemoveNetSelectWindow(sNetSelectWindow& window) {
    // A list or darkened area that was never made still has the id -1 at this point.
    RemoveWidget(window.listId);
    RemoveWidget(window.acceptId);
    RemoveWidget(window.backgroundId);
    RemoveWidget(window.cancelId);
    RemoveWidget(window.titleId);
    RemoveWidget(window.darkenAreaId);
}

// The count has to be the number of rows now shown, because the selection is judged against it.
int32_t SelectedNetRow(const sNetSelectWindow& window, size_t count) { return SelectedSaveRow(window.listId, count); }

void SetNetSelectRows(const sNetSelectWindow& window, const std::vector<std::string>& rows, int32_t selected) {
    cInterfaceScrollingBox* list = SaveListBoxOf(window.listId);
    if (list == nullptr) return;
    // Holds only pointers into the strings of rows, so rows must not change while the list is
    // being filled.
    std::vector<const char*> texts;
    texts.reserve(rows.size());
    for (const std::string& row : rows) texts.push_back(row.c_str());
    list->SetLines(texts.data(), static_cast<int32_t>(texts.size()));
    // Set after the lines, so that the index refers to the new rows and not to the ones they
    // replace.
    list->SetSelection(selected);
}

void DimNetSelectWindow(sNetSelectWindow& window, bool dimmed) {
    DarkenScreen(window.darkenAreaId, dimmed);
    // Lifting the dimming enables Accept whatever is selected; a window that ties Accept to a
    // selection has to apply that rule again afterwards.
    SetButtonDisabled(window.acceptId, dimmed);
    SetButtonDisabled(window.cancelId, dimmed);
    ShowWidget(window.listId, !dimmed);
}
