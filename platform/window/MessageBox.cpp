#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/config/Config.h"
#include "platform/window/Window.h"

namespace platform {

void ShowMessageBox(std::string_view caption, std::string_view text) {
    // The console has the message too: the player who started the game from
    // a terminal reads it there, and a box may not come up at all.
    std::string line(caption);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    const Window* window = GetMainWindow();
    const bool headless =
        window != nullptr ? window->IsHeadless() : GetConfig().GetPlatformSetting("video", "") == "headless";
    if (headless) return;
    const std::string captionText(caption);
    const std::string bodyText(text);
    SDL_Window* parent = window != nullptr ? static_cast<SDL_Window*>(window->NativeHandle()) : nullptr;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, captionText.c_str(), bodyText.c_str(), parent);
}

}  // namespace platform
