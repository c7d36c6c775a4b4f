#pragma once

#include <cstddef>

// Looks for the roster character of the name among "./roster/mp/*.pc" in
// the order of the file search (sorted, case-insensitive match of the
// pattern). The first file whose actor record carries exactly the name
// ends the search: when its character record marks it as a lobby
// character, or force is set, path receives "./roster/mp/" and the file
// name (cut to pathSize); otherwise path is left as it was. A file that
// cannot be opened is skipped; a record that cannot be read ends the search
// with its log line. The name is compared over at most length characters.
void FindInFiles(const char* name, size_t length, char* path, size_t pathSize, bool force);
