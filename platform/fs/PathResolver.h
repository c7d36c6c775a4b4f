#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns a path written the original way (backslashes, any letter case) into
// a path of this machine. Each component that exists with a different case is
// replaced by the existing name; components that do not exist yet (a file
// about to be written, a folder about to be made) are kept as written.
// Directory listings are cached and refreshed when a directory changes.
std::string ResolvePath(std::string_view path);

// Case-insensitive wildcard match of a file name: '*' matches any run of
// characters, '?' exactly one.
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
