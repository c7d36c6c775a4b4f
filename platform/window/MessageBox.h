#pragma once

#include <string_view>

namespace platform {

// Shows a message with an OK button and waits until it is dismissed. The
// text goes to standard error as "caption: text" in every case; on a
// desktop a box of the windowing system over the main window shows it as
// well (none when headless, or when no box can be shown).
void ShowMessageBox(std::string_view caption, std::string_view text);

}  // namespace platform
