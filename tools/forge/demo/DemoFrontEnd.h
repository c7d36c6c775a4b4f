#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// The front end of the demo folder: the texts of the menus, the settings
// screen, the movie list, the hot-key list, the credits and the load and
// save screens.
void AddFrontEndStrings(std::vector<std::u16string>& strings);
// The pictures of the front-end screens (simple panels and buttons in the
// interface's colours; the captions come from the texts) and their sounds.
bool WriteDemoFrontEnd(std::string_view folder);
// The main menu's two small movies, a short story movie with sound and the
// movie-status file "mstat.cfg" that counts it as seen.
bool WriteDemoMovies(std::string_view folder);

}  // namespace forge
