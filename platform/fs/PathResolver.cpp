/*
 * Maps paths with backslashes and arbitrary letter case onto names that exist on a case-sensitive
 * file system. A path is turned to forward slashes, tried under the generated-files folder if one
 * is set, and then walked component by component, with directory listings supplying the real
 * spelling. The listing cache and the generated folder are shared by all callers, each behind its
 * own mutex, and no code here holds both at once. Writing takes a separate route that also makes
 * the missing folders.
 */
#include "platform/fs/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/config/Config.h"
#include "platform/fs/FolderKey.h"

namespace platform {
namespace {

// The names of one directory, with the modification time the directory had just before they were
// read.
struct CachedListing {
    struct timespec modified {};
    std::vector<std::string> names;
};

std::mutex cacheMutex;
std::map<std::string, CachedListing> listingCache;

std::mutex generatedMutex;
std::string generatedFolder;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because tolower is undefined for negative char values.
               // Comparison goes byte by byte, so multi-byte characters are not folded as a whole.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Finds an entry of the directory whose name equals the component ignoring
// case; returns false when there is none.
bool FindEntry(const std::string& directory, const std::string& component, std::string& found) {
    const std::string key = directory.empty() ? "." : directory;
    struct stat info {};
    if (stat(key.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;

    std::lock_guard<std::mutex> lock(cacheMutex);
    CachedListing& listing = listingCache[key];
    // A new cache entry has no names and so is filled on first use; later a changed modification
    // time forces a new read.
    if (listing.modified.tv_sec != info.st_mtim.tv_sec || listing.modified.tv_nsec != info.st_mtim.tv_nsec ||
        listing.names.empty()) {
        listing.names.clear();
        if (DIR* dir = opendir(key.c_str())) {
            while (const dirent* entry = readdir(dir)) listing.names.emplace_back(entry->d_name);
            closedir(dir);
        }
        // When several names differ only by case, sorting makes the choice stable: "README" is
        // taken before "Readme".
        std::sort(listing.names.begin(), listing.names.end());
        // This time was taken before the listing was read, so a later change that moves the
        // directory's time is noticed on the next call.
        listing.modified = info.st_mtim;
    }
    for (const std::string& name : listing.names) {
        if (EqualsIgnoreCase(name, component)) {
            found = name;
            return true;
        }
    }
    return false;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// Resolves each component of a path with '/' separators against what exists.
std::string ResolveComponents(const std::string& text) {
    // A path that exists as written is kept, even if other spellings exist beside it.
    if (text.empty() || Exists(text)) return text;

    std::string resolved;
    size_t start = 0;
    if (text[0] == '/') {
        resolved.push_back('/');
        start = 1;
    }
    // Turns false at the first component without a match; nothing can exist below it, so the rest
    // is copied unchanged.
    bool matching = true;
    while (start <= text.size()) {
        const size_t slash = text.find('/', start);
        const size_t end = slash == std::string::npos ? text.size() : slash;
        std::string component = text.substr(start, end - start);
        const bool last = slash == std::string::npos;

        if (!component.empty() && component != "." && component != ".." && matching) {
            const std::string directory = resolved.empty() ? std::string() : resolved;
            std::string found;
            const std::string exact = directory + component;
            if (!Exists(exact)) {
                // For "DATA/LEVEL1.DAT" with data/Level1.dat on disk, the first round finds "data"
                // in ".", the second finds "Level1.dat" in "data/", and the result is
                // "data/Level1.dat".
                if (FindEntry(directory.empty() ? "." : directory, component, found)) {
                    component = found;
                } else {
                    matching = false;
                }
            }
        }
        resolved += component;
        // Leaving before the slash is added keeps the original ending: "a/" ends with an empty
        // last component and stays "a/".
        if (last) break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

// The path relative to the working directory without its leading "./"
// steps; empty when the path is absolute or climbs out with "..".
std::string RelativeInside(const std::string& text) {
    if (text.empty() || text[0] == '/') return {};
    size_t start = 0;
    while (text.compare(start, 2, "./") == 0) start += 2;
    std::string relative = text.substr(start);
    size_t position = 0;
    while (position <= relative.size()) {
        size_t end = relative.find('/', position);
        if (end == std::string::npos) end = relative.size();
        // Only a whole component of two dots counts, so "..x" passes, while "a/../b" is refused
        // although it ends up inside.
        if (relative.compare(position, end - position, "..") == 0 && end - position == 2) return {};
        position = end + 1;
    }
    return relative;
}

std::string CurrentGeneratedFolder() {
    // The caller gets a copy made under the lock and can use it without holding the lock.
    std::lock_guard<std::mutex> lock(generatedMutex);
    return generatedFolder;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::string folder = CurrentGeneratedFolder();
    if (!folder.empty()) {
        const std::string relative = RelativeInside(text);
        if (!relative.empty()) {
            const std::string generated = ResolveComponents(folder + "/" + relative);
            // Only an existing generated file wins; otherwise the path is resolved afresh from its
            // original text.
            if (Exists(generated)) return generated;
        }
    }
    return ResolveComponents(text);
}

// Trailing slashes are dropped because callers append "/" themselves; a lone "/" stays, as it
// names the root.
void SetGeneratedFolder(std::string_view folder) {
    std::lock_guard<std::mutex> lock(generatedMutex);
    generatedFolder = std::string(folder);
    while (generatedFolder.size() > 1 && generatedFolder.back() == '/') generatedFolder.pop_back();
}

std::string GetGeneratedFolder() { return CurrentGeneratedFolder(); }

std::string DefaultGeneratedFolder(std::string_view dataFolder) {
    const std::string setting = GetConfig().GetPlatformSetting("generated", "");
    if (!setting.empty()) return setting;
    const std::string ownFolder = "/zarn2/" + FolderKey(dataFolder);
    // Relative values are passed over, since they would move the folder with the working
    // directory.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return std::string(cache) + ownFolder;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache" + ownFolder;
    }
    return {};
}

std::string ResolveGeneratedPath(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::string folder = CurrentGeneratedFolder();
    if (folder.empty() || (!text.empty() && text[0] == '/')) return ResolveComponents(text);
    const std::string relative = RelativeInside(text);
    if (relative.empty()) return {};
    const std::string resolved = ResolveComponents(folder + "/" + relative);
    // Visits each parent prefix from the top down: "/g/levels/r1.dat" makes "/g" and then
    // "/g/levels". Starting at 1 skips the root slash, and the last component, having no slash
    // after it, is left for the caller to create.
    for (size_t slash = resolved.find('/', 1); slash != std::string::npos; slash = resolved.find('/', slash + 1)) {
        const std::string directory = resolved.substr(0, slash);
        struct stat info {};
        if (stat(directory.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return {};
            continue;
        }
        // The second stat accepts a folder that another process made between the first stat and
        // mkdir.
        if (mkdir(directory.c_str(), 0755) != 0 && !(stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
            return {};
        }
    }
    return resolved;
}

// Matches greedily, remembering the latest star and the place in the name where its run ends. For
// "*.dat" and "a.b.dat", the star first takes "a", fails at "b" against "d", then grows to "a.b"
// and the rest matches.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' ||
                                   std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                       std::tolower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the latest star take one more character and retries from just after it; earlier
            // stars need no retry, as the latest can absorb whatever they would.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so only stars may remain: "a*" matches "a", but "a?" does not.
    return p == pattern.size();
}

}  // namespace platform
