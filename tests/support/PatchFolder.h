#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/forge/patch/CatalogueWriter.h"

namespace testsupport {

// A working folder for the patch installer: the game installed in "game",
// the patch catalogue in "data/data.cat", and the settings file "zarn2.ini"
// naming "game" (relative, so a copy of the whole folder works the same) as
// the install folder.
class PatchFolder {
public:
    // The game's files, relative to the game folder, with their contents.
    using Files = std::map<std::string, std::string>;

    // With chdir the folder is the working directory while it lives.
    explicit PatchFolder(bool chdir = false);

    const std::string& Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    std::string GameFile(const std::string& name) const { return dir_.File("game/" + name); }

    // Writes the game files and the settings file.
    bool Install(const Files& files);
    // Writes the catalogue.
    bool WritePatch(const std::vector<forge::CatalogueEntry>& entries);
    // Every regular file under the game folder with its contents.
    Files Snapshot() const { return SnapshotOf(Path()); }
    // The same of the game folder of a patch folder at path.
    static Files SnapshotOf(const std::string& path);

    // The settings text naming the game folder.
    static std::string SettingsText();
    // A catalogue entry of a text body.
    static forge::CatalogueEntry Entry(const std::string& name, const std::string& body);

private:
    TempDir dir_;
};

// A small installed game, a patch of three of its files and the game as the
// patch leaves it. The level's folders are installed in another letter case
// than the catalogue names them, and one new body is empty.
const PatchFolder::Files& SampleGame();
const std::vector<forge::CatalogueEntry>& SamplePatch();
const PatchFolder::Files& SamplePatchedGame();

// True when every write permission of the file is off.
bool IsReadOnly(const std::string& path);
// Copies a folder with everything in it; false on failure.
bool CopyFolder(const std::string& from, const std::string& to);

}  // namespace testsupport
