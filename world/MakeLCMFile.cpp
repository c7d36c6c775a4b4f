/*
 * Builds a level's collision map from a text list of units and the ".wmc" file of each unit.
 * MakeLCMFile reads the groups, loads the header and partition table of each distinct unit, spans
 * one cell grid over all placed groups and points every covered cell at a partition. The plane
 * elements are not copied: a cell holds only a group, a byte offset into that group's ".wmc" and a
 * count. All input is read and checked before the output file is created. SetWmcBaseFolder has to
 * be called beforehand, because the folder is shared state that every unit is opened from.
 */
#include "world/MakeLCMFile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "core/math/CBoundingBox.h"
#include "platform/fs/File.h"
#include "world/CollisionMapLayout.h"
#include "world/detail/BuilderOutputFile.h"
#include "world/detail/SourceTextReader.h"
#include "world/detail/UnitList.h"

namespace layout = collision_map_layout;

namespace {

constexpr uint32_t MAX_LIST_GROUPS = 200;
// A name must leave room for ".wmc" and the terminating zero in its record.
constexpr size_t MAX_UNIT_NAME = layout::FILE_ENTRY_SIZE - 5;
// Cells of one map: far beyond any level, small enough to allocate.
constexpr uint64_t MAX_CELLS = uint64_t{1} << 22;
// Lies so far off that adding any 32-bit cell count to its negative still gives a negative number,
// so a group placed there covers no cell.
constexpr int64_t OUTSIDE = int64_t{1} << 40;
// Starting bounds for the search for minimum and maximum; the first placed group is expected to
// replace them.
constexpr float FAR = 1.0e30f;
constexpr const char* EMPTY_NAME = "#";

// Joined directly with the unit name, so it must end with its own path separator.
std::string wmcBaseFolder;

// One placed unit: its name in the list, its shift in the world, and its index among the distinct
// files. A negative index marks a place without a unit.
struct Group {
    std::string name;
    Vector3 offset;
    int32_t file = -1;
};

// What the builder takes from a ".wmc": its header and partition table.
struct WmcFile {
    Vector3 minimum;
    Vector3 maximum;
    Vector3 cellSize;
    uint8_t reusable = 0;
    uint32_t counts[3] = {0, 0, 0};
    // Per partition: element count, then byte offset.
    std::vector<uint32_t> partitions;
};

// Reads one of two text forms. The grid form is a width, a height and one name per tile, with
// offsets worked out from the tile size; the list form is a count, then a name and three offsets
// per group.
bool ReadGroups(platform::File& source, bool gridForm, std::vector<Group>& groups) {
    SourceTextReader text(source);
    if (gridForm) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (!text.ReadUnsigned(width) || !text.ReadUnsigned(height)) {
            return BuilderFailure("ProcessLCM :  Failed to read dungeon collision map width and height.");
        }
        // Multiplied in 64 bits so that two large sizes cannot wrap. A width of 0 gives no cells,
        // so the divisions by width below are not reached.
        const uint64_t cells = uint64_t{width} * height;
        for (uint64_t n = 0; n < cells; ++n) {
            Group group;
            if (!text.ReadWord(group.name)) return BuilderFailure("ProcessLCM : Invalid data in input file.");
            const uint64_t row = n / width;
            const uint64_t column = n % width;
            // The first row of the text is the one with the highest y. In a grid 3 wide and 2
            // high, name 0 lies at column 0 and one tile depth up, while name 4 is row 1, column 1
            // and lies at y = 0.
            group.offset = Vector3(static_cast<float>(column) * RANDOM_TILE_WIDTH,
                                   static_cast<float>(height - 1 - row) * RANDOM_TILE_DEPTH, 0.0f);
            groups.push_back(std::move(group));
        }
        return true;
    }
    uint32_t count = 0;
    if (!text.ReadUnsigned(count)) return BuilderFailure("MakeLCMFile :  Failed to read the number of collision groups.");
    if (count > MAX_LIST_GROUPS) return BuilderFailure("MakeLCMFile :  A collision map holds at most 200 groups.");
    for (uint32_t n = 0; n < count; ++n) {
        Group group;
        if (!text.ReadWord(group.name)) return BuilderFailure("ProcessLCM : Invalid data in input file.");
        if (!text.ReadFloat(group.offset.x) || !text.ReadFloat(group.offset.y) || !text.ReadFloat(group.offset.z)) {
            return BuilderFailure("ProcessLCM : Failed to read world offset.");
        }
        groups.push_back(std::move(group));
    }
    return true;
}

// The distinct non-empty names, each at its last occurrence, in group
// order; every group gets its name's place in that list.
std::vector<std::string> ListFiles(std::vector<Group>& groups) {
    std::vector<std::string> names;
    // "#" stands for a tile without a unit. As an empty name it stays out of the file list, but
    // its group remains in its place.
    for (const Group& group : groups) names.push_back(group.name == EMPTY_NAME ? std::string() : group.name);
    std::vector<int32_t> indices;
    std::vector<std::string> files = ListUnitsByLastOccurrence(names, indices);
    for (size_t g = 0; g < groups.size(); ++g) groups[g].file = indices[g];
    return files;
}

// Loads only the header and the partition table. Sizes are checked before memory is taken for
// them, and every failure is reported through BuilderFailure.
bool ReadWmc(const std::string& name, WmcFile& wmc) {
    if (name.size() > MAX_UNIT_NAME) return BuilderFailure("ProcessLCM : A unit name is longer than 123 characters.");
    if (!cFileHandle::IsSafeName(name)) return BuilderFailure("ProcessLCM : A unit name leads out of the .wmc folder.");
    platform::File file;
    if (!file.Open(wmcBaseFolder + name + layout::WMC_EXTENSION, "rb")) {
        return BuilderFailure("ProcessLCM : Failed to open a .wmc file.");
    }
    std::vector<uint8_t> header(layout::WMC_HEADER_SIZE);
    if (file.Read(header.data(), 1, header.size()) != header.size()) {
        return BuilderFailure("ProcessLCM : Failed to read the wmc file header.");
    }
    ByteReader in(header.data(), header.size());
    in.Seek(layout::BOX_OFFSET);
    CBoundingBox box;
    box.Read(in);
    box.GetExtents(wmc.maximum, wmc.minimum);
    wmc.cellSize.x = in.F32();
    wmc.cellSize.y = in.F32();
    wmc.cellSize.z = in.F32();
    wmc.reusable = in.U8();
    in.Skip(3);
    // Held just past the limit so that the product cannot wrap.
    uint64_t partitions = 1;
    for (uint32_t& count : wmc.counts) {
        count = in.U32();
        // Before each step the product is at most MAX_CELLS + 1, so multiplying it by a 32-bit
        // count fits in 64 bits.
        partitions = std::min(partitions * count, MAX_CELLS + 1);
    }
    if (partitions > MAX_CELLS) return BuilderFailure("ProcessLCM : Failed to alloc ram for the pWMCPartitionEntries.");
    // Two words per partition: word 2n is the element count of partition n and word 2n + 1 its
    // byte offset.
    wmc.partitions.resize(static_cast<size_t>(partitions) * 2);
    std::vector<uint8_t> table(wmc.partitions.size() * 4);
    if (file.Read(table.data(), 1, table.size()) != table.size()) {
        return BuilderFailure("ProcessLCM : Failed to read the partition entries.");
    }
    ByteReader entries(table.data(), table.size());
    for (uint32_t& word : wmc.partitions) word = entries.U32();
    return true;
}

// How many whole cells lie between the map's minimum and a group's minimum
// on one axis, to the nearest cell.
// (A group box off the cell grid is moved to the nearest cell.) A value
// that is no number places the group outside the map.
int64_t CellsFrom(float mapMinimum, float groupMinimum, float cellSize) {
    // Adding 0.5 before the floor rounds to the nearest cell: with a cell size of 128, a distance
    // of 1220 gives 9.53 and so cell 10, and 1283 gives 10.02 and also 10.
    const float cells = std::floor((groupMinimum - mapMinimum) / cellSize + 0.5f);
    // The first comparison is written in negated form so that NaN, which fails every comparison,
    // is caught as well.
    if (!(cells > -static_cast<float>(MAX_CELLS)) || cells > static_cast<float>(MAX_CELLS)) return -OUTSIDE;
    return static_cast<int64_t>(cells);
}

}  // namespace

void SetWmcBaseFolder(const char* folder) { wmcBaseFolder = folder != nullptr ? folder : ""; }

const char* GetWmcBaseFolder() { return wmcBaseFolder.c_str(); }

bool MakeLCMFile(const char* outputPath, platform::File& source, uint8_t gridForm) {
    std::vector<Group> groups;
    if (!ReadGroups(source, gridForm != 0, groups)) return false;
    const std::vector<std::string> names = ListFiles(groups);
    std::vector<WmcFile> files(names.size());
    for (size_t f = 0; f < names.size(); ++f) {
        if (!ReadWmc(names[f], files[f])) return false;
    }
    // The code below takes files[0] as its reference and needs at least one placed group to give
    // the bounds a meaning.
    if (files.empty()) return BuilderFailure("ProcessLCM : The map names no .wmc file.");

    Vector3 minimum(FAR, FAR, FAR);
    Vector3 maximum(-FAR, -FAR, -FAR);
    for (const Group& group : groups) {
        // Empty places do not widen the map, though they are still written to the group table.
        if (group.file < 0) continue;
        const WmcFile& wmc = files[static_cast<size_t>(group.file)];
        for (int axis = 0; axis < 3; ++axis) {
            minimum[axis] = std::min(minimum[axis], wmc.minimum[axis] + group.offset[axis]);
            maximum[axis] = std::max(maximum[axis], wmc.maximum[axis] + group.offset[axis]);
        }
    }
    const Vector3 cellSize = files[0].cellSize;
    for (const WmcFile& wmc : files) {
        // The comparison is exact: one grid serves all units, and a partition is taken over as one
        // whole cell.
        if (wmc.cellSize.x != cellSize.x || wmc.cellSize.y != cellSize.y || wmc.cellSize.z != cellSize.z) {
            return BuilderFailure(".wmc files in the map must all have the same partition size. ");
        }
        if (wmc.reusable != files[0].reusable) {
            return BuilderFailure(".wmc files in the map must all be reuseable or all NOT reuseable. ");
        }
    }
    uint32_t counts[3] = {0, 0, 0};
    uint64_t cellCount = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(cellSize[axis] > 0.0f) || !std::isfinite(cellSize[axis])) {
            return BuilderFailure("ProcessLCM : The .wmc partition size must be above 0.");
        }
        // An axis thinner than one cell is widened to a full cell, so that a flat map still gets
        // one layer.
        if (maximum[axis] - minimum[axis] < cellSize[axis]) maximum[axis] = minimum[axis] + cellSize[axis];
        // The count is rounded to the nearest whole cell: an extent of 1000 with cells of 256 is
        // 3.9 and gives 4.
        const float cells = std::floor((maximum[axis] - minimum[axis]) / cellSize[axis] + 0.5f);
        if (!(cells >= 0.0f) || cells > static_cast<float>(MAX_CELLS)) {
            return BuilderFailure("ProcessLCM : Failed to alloc pCollisionMapEntries.");
        }
        counts[axis] = static_cast<uint32_t>(cells);
        cellCount *= counts[axis];
    }
    if (cellCount > MAX_CELLS) return BuilderFailure("ProcessLCM : Failed to alloc pCollisionMapEntries.");

    // Cells as (group, offset, count); a later group overwrites an earlier
    // one where they overlap.
    std::vector<uint32_t> entries(static_cast<size_t>(cellCount) * 3, 0);
    // The marker -1 is stored through an unsigned word and reads back as -1 when the word is taken
    // as signed.
    for (size_t c = 0; c < cellCount; ++c) entries[3 * c] = static_cast<uint32_t>(layout::EMPTY_GROUP);
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        if (group.file < 0) continue;
        const WmcFile& wmc = files[static_cast<size_t>(group.file)];
        int64_t first[3];
        for (int axis = 0; axis < 3; ++axis) {
            // The first cell may lie outside the map; the clipping below relies on it staying
            // signed.
            first[axis] = CellsFrom(minimum[axis], wmc.minimum[axis] + group.offset[axis], cellSize[axis]);
        }
        // The group's cells that lie inside the map.
        int64_t lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::max<int64_t>(first[axis], 0);
            hi[axis] = std::min<int64_t>(first[axis] + wmc.counts[axis], counts[axis]);
        }
        for (int64_t ix = lo[0]; ix < hi[0]; ++ix) {
            for (int64_t iy = lo[1]; iy < hi[1]; ++iy) {
                for (int64_t iz = lo[2]; iz < hi[2]; ++iz) {
                    // Both indices run z fastest, then y, then x, but the partition index is
                    // relative to the group's first cell. For cell (1, 2, 0) in a map of 4 x 3 x 2
                    // cells and a group of 2 x 2 x 2 starting at (1, 1, 0), the partition is (0 x
                    // 2 + 1) x 2 + 0 = 2 and the cell is (1 x 3 + 2) x 2 + 0 = 10.
                    const size_t partition = static_cast<size_t>(
                        ((ix - first[0]) * wmc.counts[1] + (iy - first[1])) * wmc.counts[2] + (iz - first[2]));
                    const size_t cell = static_cast<size_t>((ix * counts[1] + iy) * counts[2] + iz);
                    entries[3 * cell] = static_cast<uint32_t>(g);
                    // The two formats order the pair differently: a partition entry has the count
                    // first, a cell has the offset first.
                    entries[3 * cell + 1] = wmc.partitions[2 * partition + 1];
                    entries[3 * cell + 2] = wmc.partitions[2 * partition];
                }
            }
        }
    }

    // The fields must be written in exactly the order and sizes of the layout header, as nothing
    // here seeks to an offset; the three zero bytes fill up the flag's word.
    ByteWriter header;
    header.U32(layout::LCM_VERSION);
    // The path is cut to 127 characters, which leaves room for a terminating zero in the 128-byte
    // field.
    header.FixedString(std::string(outputPath).substr(0, layout::NAME_SIZE - 1), layout::NAME_SIZE);
    CBoundingBox box;
    box.SetExtents(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z);
    box.Write(header);
    header.F32(cellSize.x);
    header.F32(cellSize.y);
    header.F32(cellSize.z);
    header.U8(gridForm);
    header.Zeros(3);
    for (uint32_t count : counts) header.U32(count);
    header.U32(static_cast<uint32_t>(names.size()));
    header.U32(static_cast<uint32_t>(groups.size()));

    ByteWriter fileEntries;
    for (const std::string& name : names) fileEntries.FixedString(name + layout::WMC_EXTENSION, layout::FILE_ENTRY_SIZE);
    ByteWriter groupEntries;
    // Groups without a unit are written too, because the cells refer to groups by their position
    // in this table.
    for (const Group& group : groups) {
        groupEntries.I32(group.file);
        groupEntries.F32(group.offset.x);
        groupEntries.F32(group.offset.y);
        groupEntries.F32(group.offset.z);
    }
    ByteWriter cellEntries;
    for (uint32_t word : entries) cellEntries.U32(word);

    BuilderOutputFile output;
    // The four blocks follow the layout's order: header, file names, groups, cells. A failed write
    // returns before Commit is reached.
    if (!output.CreateGenerated(outputPath)) return BuilderFailure("Failed to create .lcm file.");
    if (!output.Write(header.Data().data(), header.Size())) return BuilderFailure("Failed to write the lcmFileHeader.");
    if (!output.Write(fileEntries.Data().data(), fileEntries.Size())) {
        return BuilderFailure("Failed to write the CCollisionMapFileEntry array.");
    }
    if (!output.Write(groupEntries.Data().data(), groupEntries.Size())) {
        return BuilderFailure("Failed to write the CCollisionMapGroupEntry array.");
    }
    if (!output.Write(cellEntries.Data().data(), cellEntries.Size()) || !output.Commit()) {
        return BuilderFailure("Failed to write the CCollisionMapEntry array.");
    }
    return true;
}
