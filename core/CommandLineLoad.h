#pragma once

#include <array>
#include <string>

// The command line's request to host a saved network game ("+server
// +loadgame"): the session name, the player name and the session password
// that came with it. The shell sets it while it reads the command line; the
// multiplayer screens open the load screen for it, put the three values
// into their entry fields and clear it once used. Game thread only; the
// password is never written anywhere.
struct sCommandLineLoad {
    static constexpr int TEXTS = 3;

    bool requested = false;
    std::array<std::string, TEXTS> texts;
};

const sCommandLineLoad& GetCommandLineLoad();
void SetCommandLineLoad(const std::array<std::string, sCommandLineLoad::TEXTS>& texts);
void ClearCommandLineLoad();
