#pragma once

#include <cstddef>
#include <string>

#include "platform/fs/File.h"

// The output of a map builder (and of the object-state file): written under
// a temporary name beside the target and renamed over the target only once
// it is complete, so a failed write leaves an older file of that name as it
// was. The path is a path
// (backslashes and any letter case accepted), not a bare data-file name.
class BuilderOutputFile {
public:
    BuilderOutputFile() = default;
    // Removes the temporary file unless Commit renamed it.
    ~BuilderOutputFile();
    BuilderOutputFile(const BuilderOutputFile&) = delete;
    BuilderOutputFile& operator=(const BuilderOutputFile&) = delete;

    // Creates the temporary file; false when it cannot be created.
    bool Create(const char* path);
    // The same for a file the game generates while it runs: a relative
    // path names a file of the generated-files folder.
    bool CreateGenerated(const char* path);
    // Writes the bytes whole; false when fewer were written.
    bool Write(const void* data, size_t size);
    // Closes the temporary file and renames it over the target.
    bool Commit();

private:
    bool Open(const std::string& target);

    platform::File file_;
    std::string target_;
    std::string temporary_;
    bool pending_ = false;
};

// The builders' failure report: the message, then a line end, written to
// the debug log as two pieces. Always false.
bool BuilderFailure(const char* message);
