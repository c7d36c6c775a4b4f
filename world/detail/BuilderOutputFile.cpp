/*
 * Carries an output from Create or CreateGenerated through Write to Commit, with pending_ true
 * while a temporary file still has to be removed.
 */
#include "world/detail/BuilderOutputFile.h"

#include "core/DebugLog.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"

BuilderOutputFile::~BuilderOutputFile() {
    // Closed first, since Windows generally refuses to delete an open file.
    file_.Close();
    if (pending_) platform::RemoveFile(temporary_);
}

bool BuilderOutputFile::Create(const char* path) { return Open(platform::ResolvePath(path != nullptr ? path : "")); }

bool BuilderOutputFile::CreateGenerated(const char* path) {
    return Open(platform::ResolveGeneratedPath(path != nullptr ? path : ""));
}

bool BuilderOutputFile::Open(const std::string& target) {
    target_ = target;
    temporary_ = target_ + ".tmp";
    if (target_.empty() || !file_.Open(temporary_, "wb")) return false;
    pending_ = true;
    return true;
}

bool BuilderOutputFile::Write(const void* data, size_t size) {
    return size == 0 || file_.Write(data, 1, size) == size;
}

bool BuilderOutputFile::Commit() {
    // A late write error shows up in the flush and stops the rename.
    if (!pending_ || !file_.Flush()) return false;
    file_.Close();
    // On failure pending_ stays true, so the destructor removes the temporary file.
    if (!platform::RenameFile(temporary_, target_)) return false;
    pending_ = false;
    return true;
}

bool BuilderFailure(const char* message) {
    DebugLog("%s", message);
    DebugLog("\n");
    return false;
}
