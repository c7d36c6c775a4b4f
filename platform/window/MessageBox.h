#pragma once

#include <string_view>

namespace platform {

// Shows a message with an OK button and waits until it is dismissed. On a
// desktop it is a box of the windowing system over the main window; when
// headless (or when no box can be shown) the text goes to standard error as
// "caption: text".
void ShowMessageBox(std::string_view caption, std::string_view text);

}  // namespace platform
