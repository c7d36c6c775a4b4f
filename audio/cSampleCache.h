#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <vector>

// One memory image of every sound file that sample sounds use, shared by all
// sounds made from the same file. Files are read from ".\Data\Sound\" by the
// name a sound gives; the full path is the key, compared exactly (one file
// named in two letter cases makes two entries). Each entry counts the sounds
// holding its image and the sounds playing it, two at most. Nothing is
// evicted: an entry lives while some sound holds its image. Game thread only.
class cSampleCache {
public:
    // Longest path built from a name; a longer one is refused.
    static constexpr size_t MAX_PATH_LENGTH = 260;
    // Largest sound file read into memory.
    static constexpr uint32_t MAX_FILE_SIZE = 64u * 1024 * 1024;
    // Sounds that may play one file at the same time.
    static constexpr uint32_t MAX_PLAYING = 2;

    cSampleCache();
    ~cSampleCache();
    cSampleCache(const cSampleCache&) = delete;
    cSampleCache& operator=(const cSampleCache&) = delete;

    // The image of the named file, one more holder counted; empty when the
    // file is missing, empty, too large, unreadable or its name unsafe (a
    // ".." step or an absolute path).
    std::span<const uint8_t> Load(const char* name);
    // One holder less for the entry holding this image (freed with its last
    // holder); false when no entry holds it.
    bool Release(const uint8_t* image);
    // One more or one less sound playing the file; false when the file has
    // no entry, already has two players, or (EndPlaying) none.
    bool BeginPlaying(const char* name);
    bool EndPlaying(const char* name);
    // Size of the file in bytes, 0 when it cannot be opened.
    uint32_t GetFileSize(const char* name);
    // Frees every entry whatever its counts.
    void FreeAll();

    int GetEntryCount() const { return static_cast<int>(entries_.size()); }

private:
    struct SampleCacheEntry {
        std::vector<uint8_t> image;
        std::string path;
        uint32_t references = 1;
        uint32_t playing = 0;
    };

    // ".\Data\Sound\" + name; false when it does not fit.
    static bool BuildPath(const char* name, std::string& path);
    SampleCacheEntry* Find(const std::string& path);

    std::list<SampleCacheEntry> entries_;
};

// The cache of the program; emptied when the program ends.
cSampleCache& GetSampleCache();
