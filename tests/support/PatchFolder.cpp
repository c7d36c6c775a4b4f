/*
 * Lays out an installed game and a patch catalogue in a temporary folder, and reads the game
 * folder back as a map from relative path to contents. Comparing two such maps shows missing,
 * extra and changed files alike, whatever order the disk lists them in. The three sample functions
 * belong together as the game before, the patch and the game after, so a change to one needs the
 * matching change in the others.
 */
#include "tests/support/PatchFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/forge/ForgeFile.h"

namespace testsupport {

PatchFolder::PatchFolder(bool chdir) : dir_(chdir) {}

std::string PatchFolder::SettingsText() {
    // The folder name must stay the same as the one used by Install, GameFile and SnapshotOf.
    return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\nInstallDir=game\n";
}

forge::CatalogueEntry PatchFolder::Entry(const std::string& name, const std::string& body) {
    return forge::CatalogueEntry{name, std::vector<uint8_t>(body.begin(), body.end())};
}

bool PatchFolder::Install(const Files& files) {
    bool written = forge::WriteTextFile(dir_.File("zarn2.ini"), SettingsText());
    // Made even when the file list is empty, so that the installed folder exists.
    std::filesystem::create_directories(dir_.File("game"));
    // The write stands to the left of &&, so the remaining files are still written after one
    // fails, and the failure is kept in the result.
    for (const auto& [name, contents] : files) written = forge::WriteTextFile(GameFile(name), contents) && written;
    return written;
}

bool PatchFolder::WritePatch(const std::vector<forge::CatalogueEntry>& entries) {
    return forge::WriteCatalogue(dir_.File("data/data.cat"), entries);
}

PatchFolder::Files PatchFolder::SnapshotOf(const std::string& path) {
    Files files;
    const std::filesystem::path root = std::filesystem::path(path) / "game";
    std::error_code error;
    // With the error code, a game folder that cannot be opened gives an empty map instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        // Folders are skipped, so an empty folder leaves no trace in the snapshot.
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream contents;
        // An empty file adds nothing and sets the stream's fail bit, but str() still returns the
        // empty text and the file keeps its entry.
        contents << file.rdbuf();
        // Forward slashes on every platform, so the keys match those given to Install, such as
        // "data/levels/l1.lcm".
        files[entry.path().lexically_relative(root).generic_string()] = contents.str();
    }
    return files;
}

const PatchFolder::Files& SampleGame() {
    static const PatchFolder::Files files = {
        {"zrn2main.exe", "old program"},
        {"data/levels/l1.lcm", "old level"},
        {"data/sounds.dat", "old sounds"},
        {"readme.txt", "not in the patch"},
    };
    return files;
}

const std::vector<forge::CatalogueEntry>& SamplePatch() {
    // The names use backslashes where the installed files use forward slashes, so matching them
    // takes more than ignoring letter case.
    static const std::vector<forge::CatalogueEntry> entries = {
        PatchFolder::Entry("zrn2main.exe", "new program, somewhat longer"),
        PatchFolder::Entry("Data\\Levels\\L1.lcm", "new level"),
        PatchFolder::Entry("data\\sounds.dat", ""),
    };
    return entries;
}

const PatchFolder::Files& SamplePatchedGame() {
    // The keys equal those of SampleGame: no file is added or removed, and the emptied sounds file
    // is still listed.
    static const PatchFolder::Files files = {
        {"zrn2main.exe", "new program, somewhat longer"},
        {"data/levels/l1.lcm", "new level"},
        {"data/sounds.dat", ""},
        {"readme.txt", "not in the patch"},
    };
    return files;
}

bool IsReadOnly(const std::string& path) {
    using std::filesystem::perms;
    std::error_code error;
    const perms permissions = std::filesystem::status(path, error).permissions();
    // A file whose status cannot be read counts as not read-only.
    return !error && (permissions & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

bool CopyFolder(const std::string& from, const std::string& to) {
    std::error_code error;
    // No overwrite option is given, so a file that already exists in the target makes the copy
    // fail.
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
    return !error;
}

}  // namespace testsupport
