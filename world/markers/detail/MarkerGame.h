#pragma once

class CGameMaster;

// The game-wide state the markers consult.

// The game master while it runs the level (on a network client: once the
// client has entered the level), else null.
CGameMaster* RunningGameMaster();
// A network session runs, and this machine is its server or a client.
bool IsNetworkServer();
bool IsNetworkClient();
