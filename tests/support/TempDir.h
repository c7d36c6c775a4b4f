#pragma once

#include <string>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away. With chdir, it also becomes the
// working directory for its lifetime (the game reads everything relative to
// the working directory).
class TempDir {
public:
    explicit TempDir(bool chdir = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace testsupport
