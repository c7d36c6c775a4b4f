/*
 * Turns marker and encounter records into one binary map file: it checks the input, fits a grid of
 * partitions around the marker positions, files the markers under its cells and writes the result
 * section by section. The partition size is state shared by the builds here, so it has to be set
 * before the build that should use it. The input checks are done, and the header and both
 * directories are built in memory, before the output is created. File offsets are computed ahead
 * of the data, so the writes must keep the order those offsets assume.
 */
#include "world/MakeLMMFile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/math/CBoundingBox.h"
#include "world/detail/BuilderOutputFile.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/markers/sEncounterRecord.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

constexpr float DEFAULT_PARTITION_SIZE = 240.0f;
// Partitions of one map: far beyond any level, small enough to allocate.
constexpr float MAX_AXIS_PARTITIONS = 65536.0f;
// Three axis counts of up to 65536 multiply to at most 2^48, so the 64-bit total cannot wrap
// before it is compared with this limit.
constexpr uint64_t MAX_PARTITIONS = uint64_t{1} << 24;

float partitionSize[3] = {DEFAULT_PARTITION_SIZE, DEFAULT_PARTITION_SIZE, DEFAULT_PARTITION_SIZE};

}  // namespace

// Stores the sizes unchecked; MakeLMMFile refuses to build while one of them is zero, negative,
// infinite or not a number.
void SetMarkerPartitionSize(float x, float y, float z) {
    partitionSize[0] = x;
    partitionSize[1] = y;
    partitionSize[2] = z;
}

void GetMarkerPartitionSize(float& x, float& y, float& z) {
    x = partitionSize[0];
    y = partitionSize[1];
    z = partitionSize[2];
}

bool MakeLMMFile(const char* outputPath, const sMarkerRecord* markers, uint32_t markerCount,
                 const sEncounterRecord* encounters, uint32_t encounterCount, float cameraX, float cameraY,
                 float cameraZ) {
    float minimum[3] = {0.0f, 0.0f, 0.0f};
    float maximum[3] = {0.0f, 0.0f, 0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        const float size = partitionSize[axis];
        if (!(size > 0.0f) || !std::isfinite(size)) return BuilderFailure("MakeLMMFile : The partition size must be above 0.");
        if (markerCount == 0) {
            maximum[axis] = size;
            continue;
        }
        minimum[axis] = HUGE_VALF;
        maximum[axis] = -HUGE_VALF;
        for (uint32_t m = 0; m < markerCount; ++m) {
            const float value = markers[m].GetPosition()[axis];
            if (!std::isfinite(value)) return BuilderFailure("MakeLMMFile : A marker's position is not a number.");
            minimum[axis] = std::min(minimum[axis], value);
            maximum[axis] = std::max(maximum[axis], value);
        }
        // Snapping outward puts the bounds on multiples of the size: with size 240, positions from
        // 100 to 500 give 0 to 720, and a lowest position of -10 gives -240.
        minimum[axis] = size * std::floor(minimum[axis] / size);
        maximum[axis] = size * std::ceil(maximum[axis] / size);
        // When the markers share one coordinate that is an exact multiple of the size, floor and
        // ceil agree and the extent would be zero; a lone marker at 480 gets 480 to 720 instead.
        if (maximum[axis] - minimum[axis] < size) maximum[axis] = minimum[axis] + size;
    }
    uint32_t counts[3];
    uint64_t total = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // The extent is a whole number of partitions except for float rounding, so the quotient is
        // rounded to the nearest; plain truncation would turn 2.9999 into 2.
        const float cells = std::floor((maximum[axis] - minimum[axis]) / partitionSize[axis] + 0.5f);
        // Written as a negated comparison so that a quotient that is not a number fails too,
        // before the cast to an integer.
        if (!(cells <= MAX_AXIS_PARTITIONS)) return BuilderFailure("MakeLMMFile : The markers span too many partitions.");
        counts[axis] = static_cast<uint32_t>(cells);
        total *= counts[axis];
    }
    if (total > MAX_PARTITIONS) return BuilderFailure("MakeLMMFile : The markers span too many partitions.");
    for (uint32_t e = 0; e < encounterCount; ++e) {
        if (encounters[e].GetMemberCount() > layout::MAX_MEMBERS) {
            return BuilderFailure("MakeLMMFile : An encounter has more than 12 members.");
        }
    }

    // Each partition's markers, the newest first.
    std::vector<std::vector<uint32_t>> partitions(static_cast<size_t>(total));
    for (uint32_t m = 0; m < markerCount; ++m) {
        const Vector3 position = markers[m].GetPosition();
        uint64_t cell[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float place = (position[axis] - minimum[axis]) / partitionSize[axis];
            // A marker on the upper bound would fall one past the last cell: with bounds 0 to 480
            // and size 240, position 480 gives 2 and is held to cell 1. The maximum with 0 keeps a
            // negative value out of the unsigned cast.
            cell[axis] = std::min<uint64_t>(static_cast<uint64_t>(std::max(place, 0.0f)), counts[axis] - 1);
        }
        // The last axis varies fastest: with counts 2, 3 and 4, cell (1, 2, 3) is list (1 x 3 + 2)
        // x 4 + 3 = 23, the last of 24.
        std::vector<uint32_t>& list = partitions[(cell[0] * counts[1] + cell[1]) * counts[2] + cell[2]];
        list.insert(list.begin(), m);
    }

    // Offsets count from the start of the file, whose order is header, partition directory,
    // markers, encounter directory, encounters.
    const uint64_t markersStart = layout::HEADER_SIZE + total * layout::DIRECTORY_ENTRY_SIZE;
    const uint64_t encounterTable = markersStart + uint64_t{markerCount} * layout::MARKER_RECORD_SIZE;
    ByteWriter header;
    header.U32(layout::VERSION);
    header.Zeros(layout::NAME_SIZE);
    CBoundingBox box;
    box.SetExtents(minimum[0], minimum[1], minimum[2], maximum[0], maximum[1], maximum[2]);
    box.Write(header);
    for (float size : partitionSize) header.F32(size);
    for (uint32_t count : counts) header.U32(count);
    header.U32(encounterCount);
    header.U32(static_cast<uint32_t>(encounterTable));
    header.F32(cameraX);
    header.F32(cameraY);
    header.F32(cameraZ);

    ByteWriter directory;
    uint64_t offset = markersStart;
    // An empty partition still gets an entry, with count 0 and the offset where the next
    // partition's markers begin, so an entry's place in the directory gives its cell.
    for (const std::vector<uint32_t>& list : partitions) {
        directory.U32(static_cast<uint32_t>(offset));
        directory.U32(static_cast<uint32_t>(list.size()));
        offset += list.size() * layout::MARKER_RECORD_SIZE;
    }
    ByteWriter records;
    // Walks the partitions in the same order as the directory loop; otherwise the offsets would
    // lead to another partition's markers.
    for (const std::vector<uint32_t>& list : partitions) {
        for (uint32_t m : list) records.Bytes(markers[m].bytes, layout::MARKER_RECORD_SIZE);
    }
    ByteWriter encounterDirectory;
    offset = encounterTable + uint64_t{encounterCount} * layout::DIRECTORY_ENTRY_SIZE;
    for (uint32_t e = 0; e < encounterCount; ++e) {
        const uint32_t members = encounters[e].GetMemberCount();
        encounterDirectory.U32(static_cast<uint32_t>(offset));
        encounterDirectory.U32(members);
        // The extra 1 counts the encounter's header as one more member-sized slot, so these
        // offsets depend on ENCOUNTER_HEADER_SIZE being equal to MEMBER_SIZE.
        offset += layout::MEMBER_SIZE * (uint64_t{members} + 1);
    }
    // Offsets only grow, so checking the final one covers the 32-bit casts above as well.
    if (offset > UINT32_MAX) return BuilderFailure("MakeLMMFile : The marker map would pass 4 GB.");

    BuilderOutputFile output;
    if (!output.CreateGenerated(outputPath)) {
        DebugLogPair("Could not make file (write-protected?): ", outputPath);
        return false;
    }
    if (!output.Write(header.Data().data(), header.Size())) return BuilderFailure("Failed to write the lmmFileHeader.");
    if (!output.Write(directory.Data().data(), directory.Size())) {
        return BuilderFailure("Failed to write the pMarkerMapEntries array.");
    }
    if (!output.Write(records.Data().data(), records.Size())) return BuilderFailure("Failed to write a marker.");
    if (!output.Write(encounterDirectory.Data().data(), encounterDirectory.Size())) {
        return BuilderFailure("Failed to write the pEncounterMapEntries array.");
    }
    for (uint32_t e = 0; e < encounterCount; ++e) {
        if (!output.Write(encounters[e].bytes, layout::ENCOUNTER_HEADER_SIZE)) {
            return BuilderFailure("Failed to write an encounter header.");
        }
        // Only the members in use are written, which keeps the data in step with the count in the
        // encounter directory.
        const size_t memberBytes = size_t{encounters[e].GetMemberCount()} * layout::MEMBER_SIZE;
        if (!output.Write(encounters[e].bytes + layout::ENCOUNTER_HEADER_SIZE, memberBytes)) {
            return BuilderFailure("Failed to write encounter member data.");
        }
    }
    if (!output.Commit()) return BuilderFailure("Failed to write encounter member data.");
    return true;
}
