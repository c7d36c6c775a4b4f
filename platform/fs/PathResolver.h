#pragma once

#include <string>
#include <string_view>

namespace platform {

// Turns a path written the original way (backslashes, any letter case) into
// a path of this machine. Each component that exists with a different case is
// replaced by the existing name; components that do not exist yet (a file
// about to be written, a folder about to be made) are kept as written.
// Directory listings are cached and refreshed when a directory changes.
//
// When a generated-files folder is set, a relative path (one that does not
// climb out with "..") is looked up there first: a file the game generated
// at run time shadows the data file of the same name, so the data folders
// can stay read-only.
std::string ResolvePath(std::string_view path);

// The folder where the game writes the files it generates at run time (the
// random levels); "" for none, when such files are written in place.
void SetGeneratedFolder(std::string_view folder);
std::string GetGeneratedFolder();
// The folder the [platform] setting "generated" names, else the data
// folder's own folder under "zarn2" in the user's cache folder
// ($XDG_CACHE_HOME, or ~/.cache), named by the data folder's key, so that
// games of two data folders never write into each other's files; "" when
// neither is known.
std::string DefaultGeneratedFolder(std::string_view dataFolder);
// Where a generated file of the relative path is written: the path under the
// generated-files folder, its missing folders made ("" when the path climbs
// out with "..", or a folder cannot be made). An absolute path, or any path
// while there is no such folder, is resolved in place.
std::string ResolveGeneratedPath(std::string_view path);

// Case-insensitive wildcard match of a file name: '*' matches any run of
// characters, '?' exactly one.
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace platform
