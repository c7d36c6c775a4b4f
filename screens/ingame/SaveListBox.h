#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"

class cInterfaceScrollingBox;

// What the load and save screens share: the folder's saves shown as a list
// of their save names, and the removal of a save with its companion
// object-state file.

// Where a screen puts its list and the pictures of its scroll buttons.
struct sSaveListPlace {
    int32_t x;
    int32_t y;
    const char* upNormal;
    const char* upHighlight;
    int32_t upX;
    int32_t upY;
    const char* downNormal;
    const char* downHighlight;
    int32_t downX;
    int32_t downY;
    // The interface sound of a choice, -1 for none.
    int32_t sound;
};

// Makes the list over the rows (font 1, 315 wide, as many whole rows as fit
// 100 pixels), which reports a chosen row with code 7 to the owner's
// address; placed and shown. Its widget id, -1 when the manager refuses it.
// The lists of the network game's pop-up windows are made so too.
int32_t AddTextListBox(const std::vector<std::string>& rows, const sSaveListPlace& place, int32_t ownerType,
                       int32_t ownerId);
// The same list over the entries' save names.
int32_t AddSaveListBox(const std::vector<sSaveListEntry>& entries, const sSaveListPlace& place, int32_t ownerType,
                       int32_t ownerId);
// The list of the widget id, null for another widget or none.
cInterfaceScrollingBox* SaveListBoxOf(int32_t id);
// The list's selected row when it names one of count entries, else -1.
int32_t SelectedSaveRow(int32_t listId, size_t count);

// Removes the save file and its companion (each made writable first; a
// missing file is no failure) and clears the object-state manager when it
// holds that companion.
void RemoveSaveAndCompanion(const std::string& savePath);
