#pragma once

// Installs the game directives into the directive interpreter: the party and
// character directives, the item directives, the game-state queries, and
// the world, encounter, speech, sound and movie directives. The application
// calls it at start-up; calling it again changes nothing.
void InstallGameDirectives();
