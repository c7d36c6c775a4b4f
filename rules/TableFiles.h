#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one loader of the rules tables' files, which the main world runs when
// it starts: the monster database "monsters.mon" with its names
// "monsters.str", then the item properties, items and treasures of
// "ZEV.trs" with their names "zev.str" (all through the file layer). Each
// part is loaded only when its tables are not installed yet, and installed
// only when the whole part was read: a missing, wrong-version or short file
// logs one line and leaves that part's tables unloaded, and the load is then
// false.
bool LoadTableFiles();
// Releases every table LoadTableFiles installed.
void ReleaseTableFiles();

// The names of a name-table text: the non-empty lines without their line
// ends (CR LF, LF or a lone CR), as many entries as the text has lines (a
// blank line ended by CR LF counts), entries without a line "". The text
// ends at its first zero byte.
std::vector<std::string> SplitNameTable(std::string_view text);
