#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// File-system operations on paths written the original way; every path is
// resolved with ResolvePath first.

// Names (not paths) of the entries of the directory that match the wildcard
// pattern case-insensitively, sorted by byte value so the order is stable.
// Empty when the directory cannot be read.
std::vector<std::string> ListFiles(std::string_view directory, std::string_view pattern);
// True when the path names an existing file or directory.
bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);
// Makes one directory; true when it exists afterwards.
bool MakeDirectory(std::string_view path);
// Clears the read-only state (adds owner write permission).
bool MakeWritable(std::string_view path);
// Sets the read-only state (removes every write permission).
bool MakeReadOnly(std::string_view path);
// Gives `to` the read, write and execute permissions of `from` (never its
// set-id bits); false when either is missing.
bool CopyPermissions(std::string_view from, std::string_view to);
bool RemoveFile(std::string_view path);
// Renames, replacing an existing target.
bool RenameFile(std::string_view from, std::string_view to);
// Renames only when nothing exists under the target's name; false (and both
// files as they were) when it does.
bool RenameFileNoReplace(std::string_view from, std::string_view to);
// Size in bytes, -1 when the file does not exist.
int64_t FileSize(std::string_view path);
// Last modification time in seconds since 1970, -1 when the file does not exist.
int64_t FileModifiedTime(std::string_view path);
// The current working directory.
std::string CurrentDirectory();
// Changes the working directory; false on failure.
bool ChangeDirectory(std::string_view path);

}  // namespace platform
