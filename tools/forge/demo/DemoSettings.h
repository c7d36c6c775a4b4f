#pragma once

#include <string>

namespace forge {

// The settings file "zarn2.ini" of the demo folder at base (a path ending in
// '/'): its install key names the folder as the place the game was installed
// from and into. Over an older file the player's own sections and keys stay
// as they were; only the install key's two folder values are written anew.
// False when the file cannot be written.
bool WriteDemoSettings(const std::string& base);

// The options file "data/options.prf" of the demo folder at base, written
// only where the folder has none: the options the player chose stay. False
// when the file cannot be written.
bool WriteDemoOptions(const std::string& base);

}  // namespace forge
