#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pop-up bubbles in which creatures and treasure piles show what they
// are: a menu of the interface manager whose choice goes to the thing's
// address as GAMEMESSAGE_MENU_CHOICE.

// Opens a bubble of the lines at the point, framed by the two pictures, for
// the thing with the id: every line enabled, drawn to the manager's surface,
// activated and shown. The widget id, -1 when there is no interface manager
// or the menu cannot be made.
int32_t OpenInfoBubble(const std::vector<std::string>& lines, const char* topPicture, const char* bottomPicture,
                       int32_t x, int32_t y, int32_t ownerId);
// Gives the menu widget the manager's surface, activates and shows it.
void ShowPopupMenu(int32_t widget);
// Hides and removes the bubble (nothing for -1) and sets the id to -1.
void CloseInfoBubble(int32_t& bubbleId);
