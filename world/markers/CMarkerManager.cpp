#include "world/markers/CMarkerManager.h"

#include <cstdlib>

#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sMarkerRecord.h"

using marker_map_layout::MARKER_RECORD_SIZE;

CMarkerManager::CMarkerManager() = default;

CMarkerManager::~CMarkerManager() = default;

void CMarkerManager::SetGrid(float minX, float minY, float minZ, float sizeX, float sizeY, float sizeZ) {
    min_[0] = minX;
    min_[1] = minY;
    min_[2] = minZ;
    // A partition of no size would put every point in no cell.
    size_[0] = sizeX > 0.0f ? sizeX : 1.0f;
    size_[1] = sizeY > 0.0f ? sizeY : 1.0f;
    size_[2] = sizeZ > 0.0f ? sizeZ : 1.0f;
}

void CMarkerManager::AddPartition(int i, int j, int k, std::vector<uint8_t> records) {
    records.resize(records.size() / MARKER_RECORD_SIZE * MARKER_RECORD_SIZE);
    partitions_.push_back(Partition{i, j, k, std::move(records)});
}

int CMarkerManager::GatherPartitions(float x, float y, float z, int radius) {
    gathered_.clear();
    const float point[3] = {x, y, z};
    int cell[3];
    for (int a = 0; a < 3; ++a) {
        const float c = (point[a] - min_[a]) / size_[a];
        cell[a] = c > -1.0e6f && c < 1.0e6f ? static_cast<int>(c) : 0;
    }
    for (const Partition& p : partitions_) {
        if (std::abs(p.i - cell[0]) > radius || std::abs(p.j - cell[1]) > radius || std::abs(p.k - cell[2]) > radius) {
            continue;
        }
        gathered_.push_back(MarkerList{p.records.data(), static_cast<uint32_t>(p.records.size() / MARKER_RECORD_SIZE)});
    }
    return GetGatheredCount();
}

const uint8_t* CMarkerManager::FindNearestMarker(uint8_t type, float x, float y, float z) const {
    constexpr uint8_t ANY_TYPE = 255;
    const Vector3 point(x, y, z);
    const uint8_t* nearest = nullptr;
    float best = 1.0e9f;
    for (const Partition& p : partitions_) {
        for (size_t at = 0; at + MARKER_RECORD_SIZE <= p.records.size(); at += MARKER_RECORD_SIZE) {
            const sMarkerRecord record(p.records.data() + at);
            if (type != ANY_TYPE && record.GetType() != type) continue;
            const float distance = (record.GetPosition() - point).Length();
            if (distance < best) {
                best = distance;
                nearest = p.records.data() + at;
            }
        }
    }
    return nearest;
}

const MarkerList* CMarkerManager::GetGathered(int index) const {
    if (index < 0 || index >= GetGatheredCount()) return nullptr;
    return &gathered_[static_cast<size_t>(index)];
}

const uint8_t* CMarkerManager::GetMarkerRecord(const MarkerList& list, uint32_t index) {
    if (list.records == nullptr || index >= list.count) return nullptr;
    return list.records + static_cast<size_t>(index) * MARKER_RECORD_SIZE;
}

void CMarkerManager::GetRecordPosition(const uint8_t* record, float& x, float& y, float& z) {
    const Vector3 position = sMarkerRecord(record).GetPosition();
    x = position.x;
    y = position.y;
    z = position.z;
}

uint8_t CMarkerManager::GetRecordType(const uint8_t* record) { return sMarkerRecord(record).GetType(); }

uint32_t CMarkerManager::GetRecordRadius(const uint8_t* record) { return sMarkerRecord(record).GetRadius(); }
