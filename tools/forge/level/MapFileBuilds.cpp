/*
 * Runs the game's map builders, which write to a path, and returns their output as bytes. Each
 * build makes a scratch folder, puts its inputs there where it has any, calls the builder and
 * reads the result back before the folder is removed. An empty vector stands for failure at any
 * step.
 */
#include "tools/forge/level/MapFileBuilds.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/fs/File.h"
#include "tools/forge/ForgeFile.h"
#include "world/MakeLCMFile.h"
#include "world/MakeLMMFile.h"
#include "world/MakeWMDFile.h"

namespace forge {

namespace {

// A folder of its own, removed with its contents when the object goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // create_directory returns false for a name already taken, so a folder that existed before
        // is never adopted and later deleted. After 16 failed tries the path stays empty, which Ok
        // reports.
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate = base / ("forge-map-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string() + "/";
        }
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Ok() const { return !path_.empty(); }
    std::string File(std::string_view name) const { return path_ + std::string(name); }

private:
    std::string path_;
};

// An unreadable file and an empty one give the same empty result.
std::vector<uint8_t> ReadBack(const std::string& path) {
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) return {};
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

}  // namespace

std::vector<uint8_t> BuildWmdBytes(std::string_view source, uint8_t flag) {
    ScratchFolder folder;
    // Declared after the folder, so it is destroyed before the folder is removed.
    platform::File text;
    if (!folder.Ok() || !WriteTextFile(folder.File("source.txt"), source) || !text.Open(folder.File("source.txt"), "rt")) {
        return {};
    }
    const std::string output = folder.File("map.wmd");
    return MakeWMDFile(output.c_str(), text, flag) ? ReadBack(output) : std::vector<uint8_t>();
}

std::vector<uint8_t> BuildLcmBytes(const std::vector<std::pair<std::string, WmcDesc>>& units, std::string_view source,
                                   uint8_t gridForm) {
    ScratchFolder folder;
    if (!folder.Ok()) return {};
    for (const auto& [name, unit] : units) {
        // Each unit's file is named after the unit and lies in the folder that becomes the base
        // folder below.
        if (!WriteWmc(folder.File(name + ".wmc"), unit)) return {};
    }
    platform::File text;
    if (!WriteTextFile(folder.File("source.txt"), source) || !text.Open(folder.File("source.txt"), "rt")) return {};
    // The base folder outlives this call, so the old one is copied first and put back whether or
    // not the build succeeds. A return added between the two settings would leave it pointing at a
    // removed folder.
    const std::string previous = GetWmcBaseFolder();
    SetWmcBaseFolder(folder.File("").c_str());
    const std::string output = folder.File("map.lcm");
    const bool built = MakeLCMFile(output.c_str(), text, gridForm);
    SetWmcBaseFolder(previous.c_str());
    return built ? ReadBack(output) : std::vector<uint8_t>();
}

std::vector<uint8_t> BuildLmmBytes(const std::vector<sMarkerRecord>& markers,
                                   const std::vector<sEncounterRecord>& encounters, const Vector3& camera) {
    ScratchFolder folder;
    if (!folder.Ok()) return {};
    const std::string output = folder.File("map.lmm");
    const bool built = MakeLMMFile(output.c_str(), markers.data(), static_cast<uint32_t>(markers.size()),
                                   encounters.data(), static_cast<uint32_t>(encounters.size()), camera.x, camera.y,
                                   camera.z);
    // The bytes are read while the return value is made, before the folder's destructor runs.
    return built ? ReadBack(output) : std::vector<uint8_t>();
}

}  // namespace forge
