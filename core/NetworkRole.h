#pragma once

// The part this machine plays in the game: a multiplayer session runs (the
// game state's network flag), and this machine hosts it (the system
// services say so) or joined it. Without a game state no session runs.
bool IsNetworkGame();
bool IsNetworkServer();
bool IsNetworkClient();
