#pragma once

#include <string>
#include <string_view>

namespace platform {

// A name made from a folder's path, for the files and folders a game keeps
// for its data folder elsewhere: 16 hexadecimal digits of the path's 64-bit
// FNV-1a hash, the same for the same path in every run.
std::string FolderKey(std::string_view path);

}  // namespace platform
