/*
 * Thin wrappers over POSIX calls, each passing its path through ResolvePath before the system sees
 * it. They keep no state between calls and report failure by return value: false, -1 or an empty
 * result. Functions that change permissions first read the current mode with stat, so that they
 * alter only the bits they mean to.
 */
#include "platform/fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/fs/PathResolver.h"

namespace platform {

std::vector<std::string> ListFiles(std::string_view directory, std::string_view pattern) {
    std::vector<std::string> names;
    std::string resolved = ResolvePath(directory);
    // An empty path means the working directory, but opendir would reject the empty string.
    if (resolved.empty()) resolved = ".";
    DIR* dir = opendir(resolved.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        // These two entries would otherwise match a pattern such as "*". Other subdirectories are
        // listed along with files.
        if (name == "." || name == "..") continue;
        if (MatchWildcard(pattern, name)) names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool PathExists(std::string_view path) {
    struct stat info {};
    return stat(ResolvePath(path).c_str(), &info) == 0;
}

bool IsDirectory(std::string_view path) {
    struct stat info {};
    return stat(ResolvePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectory(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    // When mkdir fails because the name is taken, the call still succeeds if a directory holds it;
    // a plain file of that name, or a missing parent, gives false.
    return mkdir(resolved.c_str(), 0755) == 0 || IsDirectory(resolved);
}

bool MakeWritable(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0) return false;
    // The other bits stay as they are: 0444 becomes 0644.
    return chmod(resolved.c_str(), info.st_mode | S_IWUSR) == 0;
}

bool MakeReadOnly(std::string_view path) {
    const std::string resolved = ResolvePath(path);
    struct stat info {};
    if (stat(resolved.c_str(), &info) != 0) return false;
    // Write permission goes for owner, group and others alike: 0664 becomes 0444.
    return chmod(resolved.c_str(), info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool CopyPermissions(std::string_view from, std::string_view to) {
    struct stat info {};
    if (stat(ResolvePath(from).c_str(), &info) != 0) return false;
    // The mask keeps the nine permission bits only, so 04755 is passed on as 0755.
    return chmod(ResolvePath(to).c_str(), info.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == 0;
}

// An empty directory is removed too, since std::remove handles both.
bool RemoveFile(std::string_view path) { return std::remove(ResolvePath(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool RenameFileNoReplace(std::string_view from, std::string_view to) {
    const std::string source = ResolvePath(from);
    const std::string target = ResolvePath(to);
    // The kernel checks for the target and renames in one step, so no other process can create the
    // target in between.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two errors mean that the flag or the call is not supported; others, such as an
    // existing target, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the atomic form: a hard link fails when the
    // target exists, and the source name then goes.
    if (link(source.c_str(), target.c_str()) != 0) return false;
    // Until this call both names refer to the same file, so its data is reachable throughout.
    return unlink(source.c_str()) == 0;
}

int64_t FileSize(std::string_view path) {
    struct stat info {};
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    if (stat(ResolvePath(path).c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

int64_t FileModifiedTime(std::string_view path) {
    struct stat info {};
    if (stat(ResolvePath(path).c_str(), &info) != 0) return -1;
    return static_cast<int64_t>(info.st_mtim.tv_sec);
}

std::string CurrentDirectory() {
    char buffer[4096];
    // A path that does not fit the buffer with its terminator, or a directory that has been
    // removed, gives an empty string.
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// This affects the whole process: relative paths resolved afterwards start from the new directory.
bool ChangeDirectory(std::string_view path) { return chdir(ResolvePath(path).c_str()) == 0; }

}  // namespace platform
