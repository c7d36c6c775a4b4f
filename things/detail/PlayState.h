#pragma once

// The play state of the game-state record as the things read it: false
// while no record is installed.
// A combat runs.
bool InCombat();
// Normal play (no movie or transition).
bool InPlay();
