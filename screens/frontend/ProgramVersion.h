#pragma once

// The values of the program's version block that the main menu shows.
inline constexpr const char* PROGRAM_LEGAL_COPYRIGHT = "Zarnholt 2 for Linux";
inline constexpr const char* PROGRAM_SPECIAL_BUILD = "Linux";
