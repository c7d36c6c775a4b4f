#pragma once


class CGameMaster;

// The game-wide state the markers consult.

// The game master while it runs the level (on a network client: once the
// client has entered the level), else null.
CGameMaster* RunningGameMaster();
