/*
 * Writes whole files after making their parent folders, from the outermost inward.
 */
#include "tools/forge/ForgeFile.h"

#include <string>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"

namespace forge {
namespace {

void MakeParentFolders(std::string_view path) {
    // Starting at 1 skips a leading slash. The path "a/b/c.txt" makes "a", then "a/b"; the last
    // part is left for the file itself.
    for (size_t slash = path.find('/', 1); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        platform::MakeDirectory(path.substr(0, slash));
    }
}

}  // namespace

bool WriteFile(std::string_view path, const std::vector<uint8_t>& bytes) {
    MakeParentFolders(path);
    return platform::WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteTextFile(std::string_view path, std::string_view text) {
    MakeParentFolders(path);
    return platform::WriteWholeFile(path, text);
}

}  // namespace forge
