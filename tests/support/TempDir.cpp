/*
 * Creates a randomly named folder for a test and removes it on destruction, switching the working
 * directory in between when asked.
 */
#include "tests/support/TempDir.h"

#include <filesystem>
#include <random>

#include "platform/fs/FileSystem.h"

namespace testsupport {

TempDir::TempDir(bool chdir) {
    std::random_device device;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::filesystem::path candidate;
    do {
        candidate = base / ("zarn2-test-" + std::to_string(device()));
    } while (std::filesystem::exists(candidate));
    std::filesystem::create_directories(candidate);
    path_ = candidate.string();
    if (chdir) {
        previous_ = platform::CurrentDirectory();
        platform::ChangeDirectory(path_);
    }
}

TempDir::~TempDir() {
    // Left before the removal, because Windows refuses to delete a process's working directory.
    // previous_ stays empty without chdir.
    if (!previous_.empty()) platform::ChangeDirectory(previous_);
    std::error_code ignored;
    // The error_code form reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
