#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// Writes the pictures of the network game's pop-up windows into the folder:
// the host's connection screen with its kick, listen and accept buttons and
// its chat's scroll buttons, and the picture and buttons of the character
// and player lists (their scroll buttons are the load screen's). False when
// a file cannot be written.
bool WriteDemoNetScreens(std::string_view folder);
// Their texts, the lobby's review question and the session's notices of
// players joining, leaving, being removed and of the end of the game.
void AddNetScreenStrings(std::vector<std::u16string>& strings);

}  // namespace forge
