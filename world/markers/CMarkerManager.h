#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A partition's markers: the first of its 133-byte records and their count.
struct MarkerList {
    const uint8_t* records = nullptr;
    uint32_t count = 0;
};

// The level's markers, binned into a grid of partitions. Until the marker
// map file is read here, partitions are handed over whole with AddPartition.
class CMarkerManager {
public:
    CMarkerManager();
    ~CMarkerManager();

    // The grid: its minimum corner and the size of one partition.
    void SetGrid(float minX, float minY, float minZ, float sizeX, float sizeY, float sizeZ);
    // A partition at cell (i, j, k) with its records (a whole number of
    // 133-byte records; a trailing part is ignored).
    void AddPartition(int i, int j, int k, std::vector<uint8_t> records);

    // Fills the gathered table with the partitions in the cube of +- radius
    // cells about the point; the count of gathered partitions.
    int GatherPartitions(float x, float y, float z, int radius);
    int GetGatheredCount() const { return static_cast<int>(gathered_.size()); }
    // Null outside 0 .. gathered count - 1.
    const MarkerList* GetGathered(int index) const;
    // The marker of the type (255: any) nearest the point over every
    // partition; of two at the same distance the first met. Null when none.
    const uint8_t* FindNearestMarker(uint8_t type, float x, float y, float z) const;
    // The record at the index, null when the index is not below the count.
    static const uint8_t* GetMarkerRecord(const MarkerList& list, uint32_t index);

    // Fields of a record.
    static void GetRecordPosition(const uint8_t* record, float& x, float& y, float& z);
    static uint8_t GetRecordType(const uint8_t* record);
    static uint32_t GetRecordRadius(const uint8_t* record);

private:
    struct Partition {
        int i = 0, j = 0, k = 0;
        std::vector<uint8_t> records;
    };
    float min_[3] = {0.0f, 0.0f, 0.0f};
    float size_[3] = {1.0f, 1.0f, 1.0f};
    std::vector<Partition> partitions_;
    std::vector<MarkerList> gathered_;
};
