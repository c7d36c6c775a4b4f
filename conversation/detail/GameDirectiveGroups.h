#pragma once

// Each group of game directives installs its handlers through
// SetGameDirective.
void InstallPartyDirectives();
void InstallItemDirectives();
void InstallQueryDirectives();
void InstallWorldDirectives();
void InstallSpeechDirectives();
