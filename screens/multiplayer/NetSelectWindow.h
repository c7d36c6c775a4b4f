#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the network game's two list windows share, the character list at
// (26, 5) and the player list at (26, 9): the picture, its title, Accept
// and Cancel (both posting GAMEMESSAGE_ACCEPT to the window, told apart by
// the sender), the scrolling list of rows and the darkened area over them.
// Game thread only.
struct sNetSelectWindow {
    int32_t backgroundId = -1;
    int32_t titleId = -1;
    int32_t acceptId = -1;
    int32_t cancelId = -1;
    int32_t listId = -1;
    int32_t darkenAreaId = -1;
};

// Makes the picture, the title of the string-table text and the two buttons
// (Accept captioned with acceptText, Cancel with text 334) for the window's
// queue address.
sNetSelectWindow AddNetSelectWindow(int32_t titleText, int32_t acceptText, int32_t ownerType, int32_t ownerId);
// Makes the list over the rows; without a list the window goes on.
void AddNetSelectList(sNetSelectWindow& window, const std::vector<std::string>& rows, int32_t ownerType,
                      int32_t ownerId);
// Hides and removes every widget of the window; the ids become -1.
void RemoveNetSelectWindow(sNetSelectWindow& window);
// The list's selected row when it names one of count rows, else -1.
int32_t SelectedNetRow(const sNetSelectWindow& window, size_t count);
// The rows of the list replaced, the given row selected (-1: none).
void SetNetSelectRows(const sNetSelectWindow& window, const std::vector<std::string>& rows, int32_t selected);
// The darkened area over the whole screen with both buttons disabled and the
// list hidden, or the window as it was.
void DimNetSelectWindow(sNetSelectWindow& window, bool dimmed);
