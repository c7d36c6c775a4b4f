/*
 * Keeps one image per sound file. Load turns the name into a path and either counts one more
 * reference on the entry found or reads the file into a new one; Release finds the entry again by
 * the address of its image. The playing count, moved by BeginPlaying and EndPlaying, is separate
 * and plays no part in freeing an entry.
 */
#include "audio/cSampleCache.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"

namespace {

// Reads an open file whole, at most limit bytes; false when it is empty,
// larger or cannot be read.
bool ReadWhole(cFileHandle& file, uint32_t limit, std::vector<uint8_t>& bytes) {
    // The size is read at the end of the file, so the file has to be rewound before the read.
    if (file.Seek(0, 2) != 0) return false;
    const long size = file.Tell();
    if (size <= 0 || static_cast<unsigned long>(size) > limit || file.Seek(0, 0) != 0) return false;
    bytes.resize(static_cast<size_t>(size));
    return file.Read(bytes.data(), 1, bytes.size()) == static_cast<int>(bytes.size());
}

}  // namespace

cSampleCache::cSampleCache() = default;

cSampleCache::~cSampleCache() { FreeAll(); }

bool cSampleCache::BuildPath(const char* name, std::string& path) {
    char built[MAX_PATH_LENGTH];
    // snprintf returns the length the whole path needs, so a result of 260 or more means it was
    // cut. The folder takes 13 characters, which leaves 246 for the name. A null name gives the
    // bare folder.
    const int length = std::snprintf(built, sizeof built, ".\\Data\\Sound\\%s", name != nullptr ? name : "");
    if (length < 0 || static_cast<size_t>(length) >= sizeof built) {
        DebugLog("cSampleCache : (ERROR) : sound file name too long: %.64s...\n", name);
        return false;
    }
    path.assign(built, static_cast<size_t>(length));
    return true;
}

cSampleCache::SampleCacheEntry* cSampleCache::Find(const std::string& path) {
    for (SampleCacheEntry& entry : entries_) {
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

std::span<const uint8_t> cSampleCache::Load(const char* name) {
    std::string path;
    if (!BuildPath(name, path)) return {};
    if (SampleCacheEntry* entry = Find(path)) {
        ++entry->references;
        return entry->image;
    }
    cFileHandle file;
    std::vector<uint8_t> image;
    if (file.OpenUntrusted(path.c_str(), "rb") != 0 || !ReadWhole(file, MAX_FILE_SIZE, image)) return {};
    // Added only after a complete read, so a failed load leaves no entry. It starts with one
    // reference, the caller's, and growing a list moves no other entry.
    SampleCacheEntry& entry = entries_.emplace_back();
    entry.image = std::move(image);
    entry.path = std::move(path);
    return entry.image;
}

// The address identifies one entry because empty images are not stored. With two holders, the
// first call lowers the count to 1 and the second erases the entry, which ends the life of its
// spans.
bool cSampleCache::Release(const uint8_t* image) {
    if (image == nullptr) return false;
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->image.data() != image) continue;
        if (--entry->references == 0) entries_.erase(entry);
        return true;
    }
    return false;
}

bool cSampleCache::BeginPlaying(const char* name) {
    std::string path;
    SampleCacheEntry* entry = BuildPath(name, path) ? Find(path) : nullptr;
    if (entry == nullptr || entry->playing >= MAX_PLAYING) return false;
    ++entry->playing;
    return true;
}

bool cSampleCache::EndPlaying(const char* name) {
    std::string path;
    SampleCacheEntry* entry = BuildPath(name, path) ? Find(path) : nullptr;
    if (entry == nullptr || entry->playing == 0) return false;
    --entry->playing;
    return true;
}

uint32_t cSampleCache::GetFileSize(const char* name) {
    std::string path;
    if (!BuildPath(name, path)) return 0;
    cFileHandle file;
    if (file.OpenUntrusted(path.c_str(), "rb") != 0 || file.Seek(0, 2) != 0) return 0;
    const long size = file.Tell();
    return size > 0 ? static_cast<uint32_t>(size) : 0;
}

// Spans that Load returned must not be used after this.
void cSampleCache::FreeAll() { entries_.clear(); }

cSampleCache& GetSampleCache() {
    static cSampleCache cache;
    return cache;
}
