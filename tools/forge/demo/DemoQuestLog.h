#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// Writes the quest log's page into the folder: the full-screen picture with
// its title bar, the quest list's panel and the entries' panel, the close
// button and the four scroll buttons with their arrows. False when a file
// cannot be written.
bool WriteDemoQuestLog(std::string_view folder);
// The page's title and the heading over its quest list.
void AddQuestLogStrings(std::vector<std::u16string>& strings);

}  // namespace forge
