/*
 * Binds the game's directive handlers to their opcodes, one installer call per group.
 */
#include "conversation/GameDirectives.h"

#include "conversation/detail/GameDirectiveGroups.h"

void InstallGameDirectives() {
    InstallPartyDirectives();
    InstallItemDirectives();
    InstallQueryDirectives();
    InstallWorldDirectives();
    InstallSpeechDirectives();
}
