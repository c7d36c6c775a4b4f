/*
 * Gives a harness process its own working folder, helpers to write and reopen files in it, and one
 * shared screen. LLVMFuzzerInitialize must run first: it resolves path arguments against the
 * starting folder and only then changes folder. From there on, relative names given to the file
 * helpers land in the scratch folder. The screen is built separately, when first asked for.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <random>
#include <vector>

#include "core/cFileHandle.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"

namespace fuzzsupport {

namespace gfx = platform::gfx;

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device device;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // Draws new numbers until the name is unused, so that programs running side by side get
        // different folders.
        do {
            path_ = base / ("zarn2-fuzz-" + std::to_string(device()));
        } while (std::filesystem::exists(path_));
        std::filesystem::create_directories(path_);
        platform::ChangeDirectory(path_.string());
    }
    ~ScratchFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

// Fuzzer flags whose value is a path.
const char* const PATH_FLAGS[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-features_dir=",
                                  "-merge_control_file="};

std::string Absolute(const std::string& path) {
    if (path.empty()) return path;
    std::string absolute = std::filesystem::absolute(path).string();
    // A prefix that names a folder keeps its closing slash.
    if (path.back() == '/' && absolute.back() != '/') absolute += '/';
    return absolute;
}

// An argument without a leading dash counts as a path. Started in /work, "-artifact_prefix=out/"
// becomes "-artifact_prefix=/work/out/", while a flag not listed, such as "-runs=10", passes
// unchanged.
std::string WithAbsolutePath(const std::string& argument) {
    if (!argument.empty() && argument[0] != '-') return Absolute(argument);
    for (const std::string flag : PATH_FLAGS) {
        if (argument.compare(0, flag.size(), flag) == 0) return flag + Absolute(argument.substr(flag.size()));
    }
    return argument;
}

gfx::Surface* MakeSurface(gfx::DrawSystem& system, uint32_t caps, gfx::PixelLayout layout) {
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
    desc.caps = caps;
    desc.width = 64;
    desc.height = 64;
    desc.format = gfx::FormatOfLayout(layout);
    gfx::Surface* surface = nullptr;
    system.CreateSurface(desc, surface);
    return surface;
}

}  // namespace

bool WriteScratchFile(const std::string& path, const uint8_t* data, size_t size) {
    // A bare file name has no parent folder to make; errors here are ignored because a folder that
    // is really missing makes the open below fail.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    platform::File file;
    if (!file.Open(path, "wb")) return false;
    // The input is written as one item of size bytes, so success is a count of 1. An empty input
    // skips the write and still succeeds.
    return size == 0 || file.Write(data, size, 1) == 1;
}

bool ReopenScratchFile(cFileHandle& file, const std::string& path) {
    file.Close();
    return file.Open(path.c_str(), "rb") == 0;
}

Screen& SharedScreen() {
    // Held by a pointer that is never deleted, so no destructor runs for it at exit.
    static Screen* const screen = [] {
        auto* made = new Screen;
        made->target = MakeSurface(made->system, gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_3D_DEVICE,
                                   gfx::PixelLayout::Rgb565);
        made->depth = MakeSurface(made->system, gfx::CAPS_DEPTH_BUFFER, gfx::PixelLayout::Depth16);
        made->target->AddAttachedSurface(made->depth);
        made->system.CreateDevice(made->system.Devices(0)[0].id, made->target, made->device);
        return made;
    }();
    return *screen;
}

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Kept for the process: the fuzzer keeps pointers into them.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int i = 0; i < *argc; ++i) arguments.push_back(i == 0 ? (*argv)[0] : fuzzsupport::WithAbsolutePath((*argv)[i]));
    // Pointers are taken only once the list is complete, since a growing vector may move its
    // strings and leave earlier pointers dangling.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();
    // Must come after the paths are made absolute, because its constructor changes the working
    // folder.
    static const fuzzsupport::ScratchFolder folder;
    return 0;
}
