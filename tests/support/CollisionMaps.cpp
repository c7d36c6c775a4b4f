/*
 * Turns unit descriptions and a source text into a loaded collision map by way of real files,
 * stopping at the first step that fails.
 */
#include "tests/support/CollisionMaps.h"

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tools/forge/ForgeFile.h"
#include "world/CCollisionMap.h"
#include "world/MakeLCMFile.h"

namespace testsupport {

bool BuildCollisionMap(const std::vector<std::pair<std::string, forge::WmcDesc>>& units, const std::string& source,
                       uint8_t gridForm, CCollisionMap& map) {
    for (const auto& [name, unit] : units) {
        if (!forge::WriteWmc("data/wmc/" + name + ".wmc", unit)) return false;
    }
    if (!forge::WriteTextFile("source.txt", source)) return false;
    if (!platform::MakeDirectory("data") || !platform::MakeDirectory("data/lcm")) return false;
    platform::File text;
    if (!text.Open("source.txt", "rt")) return false;
    // The base folder is a global setting, so it is kept as a string and put back before the
    // result is looked at; a failed build restores it too.
    const std::string previous = GetWmcBaseFolder();
    SetWmcBaseFolder("data/wmc/");
    const bool built = MakeLCMFile("data/lcm/level.lcm", text, gridForm);
    SetWmcBaseFolder(previous.c_str());
    // The builder takes the whole path, the loader just the file's name.
    return built && map.LoadFile("level.lcm");
}

}  // namespace testsupport
