#pragma once

// The registry key the installer writes, as a section of the settings file,
// and its value naming the folder the game was installed from (movies and
// backdrop tiles missing locally are read from there).
inline constexpr const char* INSTALL_KEY = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2";
inline constexpr const char* INSTALL_SOURCE_VALUE = "InstallSource";
