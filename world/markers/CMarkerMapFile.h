#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/math/CBoundingBox.h"
#include "core/math/Vector3.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

// A level's marker map (".lmm") read whole into memory and checked: its
// grid of partitions, the marker records of each partition and the level's
// encounter records. Every directory offset and count is checked against
// the file before a record is read, so that every record the accessors hand
// out lies inside the file. An encounter whose members do not fit (more
// than 12, or past the end of the file) is refused when it is asked for;
// the rest of the map stays usable.
class CMarkerMapFile {
public:
    CMarkerMapFile();
    ~CMarkerMapFile();

    // Opens the named file through the file layer and reads it; false when
    // it cannot be opened or Read refuses it.
    bool Load(const char* name);
    // Reads a marker map from its bytes (kept as the file image). A wrong
    // version logs "Invalid .lmm version number."; every other refusal logs
    // one line. On failure the map is left empty.
    bool Read(std::span<const uint8_t> bytes);
    void Release();

    const CBoundingBox& GetBox() const { return box_; }
    const Vector3& GetMinimum() const { return minimum_; }
    const Vector3& GetPartitionSize() const { return partitionSize_; }
    void GetCounts(uint32_t& nx, uint32_t& ny, uint32_t& nz) const;
    // nx x ny x nz.
    uint32_t GetPartitionCount() const { return static_cast<uint32_t>(partitions_.size()); }
    // The partition of the cell of a point, -1 when the cell lies outside
    // the grid.
    int32_t FindPartition(const Vector3& point) const;
    // Markers of a partition (0 outside the grid), and marker m of it.
    uint32_t GetMarkerCount(uint32_t partition) const;
    bool GetMarker(uint32_t partition, uint32_t m, sMarkerRecord& out) const;
    // The stored bytes of the partition's first record, null when it has
    // none (records follow one another every 133 bytes).
    const uint8_t* GetMarkerBytes(uint32_t partition) const;
    // File offset of the partition's first record (0 outside the grid).
    uint32_t GetMarkerOffset(uint32_t partition) const;
    // The whole file as read.
    std::span<const uint8_t> GetImage() const { return image_; }
    const Vector3& GetCameraPosition() const { return camera_; }

    uint32_t GetEncounterCount() const { return static_cast<uint32_t>(encounters_.size()); }
    // Encounter n as a 728-byte record: its header and stored members, the
    // unused member slots zero. False (out untouched) for an index outside
    // the encounters, and with a log line for an encounter whose members do
    // not fit.
    bool GetEncounter(uint32_t n, sEncounterRecord& out) const;

private:
    struct DirectoryEntry {
        uint32_t offset = 0;
        uint32_t count = 0;
    };
    bool ReadImage();

    std::vector<uint8_t> image_;
    CBoundingBox box_;
    Vector3 minimum_;
    Vector3 partitionSize_;
    uint32_t counts_[3] = {0, 0, 0};
    Vector3 camera_;
    std::vector<DirectoryEntry> partitions_;
    std::vector<DirectoryEntry> encounters_;
};
