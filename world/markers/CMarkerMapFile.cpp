/*
 * Turns the bytes of a marker map into a checked in-memory image plus two directories of offsets
 * into it. Load fetches the bytes and hands them to Read, which copies them into image_ and lets
 * ReadImage parse the header, the partition directory and the encounter directory. Marker ranges
 * and positions are checked during that pass, so the marker accessors only test their indexes. An
 * encounter has just its header range checked then; GetEncounter checks the members on each
 * request.
 */
#include "world/markers/CMarkerMapFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"

namespace layout = marker_map_layout;

namespace {

// Partitions of one map: far beyond any level, small enough to list.
constexpr uint64_t MAX_PARTITIONS = uint64_t{1} << 24;

bool Refuse(const char* what) {
    DebugLog("CMarkerMapFile::Read : (ERROR) : %s\n", what);
    return false;
}

// Subtracts instead of adding, so a huge offset plus length cannot wrap; the first test keeps the
// subtraction from going below zero. With size 100 and offset 90, a length of 10 fits and 11 does
// not.
bool Fits(uint64_t offset, uint64_t length, size_t size) { return offset <= size && length <= size - offset; }

// Whether the three floats at the offset are a position the game can use.
bool IsUsablePosition(const std::vector<uint8_t>& image, size_t offset) {
    // There is no range check here: the caller must know that all three floats lie inside the
    // image.
    ByteReader in(image.data() + offset, 3 * sizeof(float));
    for (int axis = 0; axis < 3; ++axis) {
        const float value = in.F32();
        // Negated because NaN fails every comparison and would slip through a plain greater-than
        // test.
        if (!(std::fabs(value) <= layout::MAX_COORDINATE)) return false;
    }
    return true;
}

}  // namespace

CMarkerMapFile::CMarkerMapFile() = default;

CMarkerMapFile::~CMarkerMapFile() = default;

bool CMarkerMapFile::Load(const char* name) {
    cFileHandle file;
    std::string bytes;
    if (file.Open(name, "rb") != 0 || !file.ReadRest(bytes)) return false;
    return Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool CMarkerMapFile::Read(std::span<const uint8_t> bytes) {
    Release();
    image_.assign(bytes.begin(), bytes.end());
    if (ReadImage()) return true;
    // ReadImage can fail with some members already filled, so they are cleared again.
    Release();
    return false;
}

bool CMarkerMapFile::ReadImage() {
    ByteReader in(image_.data(), image_.size());
    if (!in.Has(layout::HEADER_SIZE)) return Refuse("the file is shorter than its header");
    if (in.U32() != layout::VERSION) {
        DebugLog("Invalid .lmm version number.");
        return false;
    }
    in.Skip(layout::NAME_SIZE);
    box_.Read(in);
    Vector3 maximum;
    // Only the minimum is kept, as the origin of the partition grid.
    box_.ComputeExtents(maximum.x, maximum.y, maximum.z, minimum_.x, minimum_.y, minimum_.z);
    partitionSize_.x = in.F32();
    partitionSize_.y = in.F32();
    partitionSize_.z = in.F32();
    uint64_t total = 1;
    for (uint32_t& count : counts_) {
        count = in.U32();
        // Clamping after each factor keeps the 64-bit product from overflowing while still marking
        // it as too large. Counts of 100000, 100000 and 1 end as 16777217 and are refused below.
        total = std::min(total * count, MAX_PARTITIONS + 1);
    }
    const uint32_t encounterCount = in.U32();
    const uint32_t encounterDirectory = in.U32();
    camera_.x = in.F32();
    camera_.y = in.F32();
    camera_.z = in.F32();
    for (int axis = 0; axis < 3; ++axis) {
        // FindPartition divides by these sizes, so zero, negative, infinite and NaN values all
        // stop here.
        if (!(partitionSize_[axis] > 0.0f) || !std::isfinite(partitionSize_[axis])) {
            return Refuse("a partition size is not above 0");
        }
    }
    // Tested before the resize, so a count from the file cannot ask for more entries than the file
    // holds. A zero count on an axis passes and gives an empty grid.
    if (total > MAX_PARTITIONS || !Fits(layout::HEADER_SIZE, total * layout::DIRECTORY_ENTRY_SIZE, image_.size())) {
        return Refuse("the partition directory runs past the end of the file");
    }
    partitions_.resize(static_cast<size_t>(total));
    for (DirectoryEntry& entry : partitions_) {
        entry.offset = in.U32();
        entry.count = in.U32();
        if (!Fits(entry.offset, uint64_t{entry.count} * layout::MARKER_RECORD_SIZE, image_.size())) {
            return Refuse("a partition's markers run past the end of the file");
        }
        for (uint32_t m = 0; m < entry.count; ++m) {
            // GetMarker hands records out without looking at positions again, so one bad marker
            // refuses the whole map here.
            if (!IsUsablePosition(image_, entry.offset + size_t{m} * layout::MARKER_RECORD_SIZE + layout::MARKER_X)) {
                return Refuse("a marker's position is not a number or lies beyond 10000000 units");
            }
        }
    }
    if (!IsUsablePosition(image_, layout::CAMERA_OFFSET)) {
        return Refuse("the camera's position is not a number or lies beyond 10000000 units");
    }
    if (!Fits(encounterDirectory, uint64_t{encounterCount} * layout::DIRECTORY_ENTRY_SIZE, image_.size())) {
        return Refuse("the encounter directory runs past the end of the file");
    }
    in.Seek(encounterDirectory);
    encounters_.resize(encounterCount);
    for (DirectoryEntry& entry : encounters_) {
        entry.offset = in.U32();
        entry.count = in.U32();
        // Only the header must be in range at this point, so an encounter with too many members
        // does not cost the whole map.
        if (!Fits(entry.offset, layout::ENCOUNTER_HEADER_SIZE, image_.size())) {
            return Refuse("an encounter lies past the end of the file");
        }
    }
    return in.Ok();
}

void CMarkerMapFile::Release() {
    image_.clear();
    box_ = CBoundingBox();
    minimum_ = Vector3();
    partitionSize_ = Vector3();
    counts_[0] = counts_[1] = counts_[2] = 0;
    camera_ = Vector3();
    partitions_.clear();
    encounters_.clear();
}

void CMarkerMapFile::GetCounts(uint32_t& nx, uint32_t& ny, uint32_t& nz) const {
    nx = counts_[0];
    ny = counts_[1];
    nz = counts_[2];
}

int32_t CMarkerMapFile::FindPartition(const Vector3& point) const {
    if (partitions_.empty()) return -1;
    int64_t cell[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Truncation goes toward zero, so a point less than one cell below the minimum still
        // counts as cell 0.
        const float place = std::trunc((point[axis] - minimum_[axis]) / partitionSize_[axis]);
        // The negated test also turns NaN away, and the upper bound is tested as a float so that
        // the cast below gets a value it can represent.
        if (!(place >= 0.0f) || place >= static_cast<float>(counts_[axis])) return -1;
        cell[axis] = static_cast<int64_t>(place);
    }
    // The last axis varies fastest. With counts 4, 3, 2 the cell (1, 2, 1) is partition (1 * 3 +
    // 2) * 2 + 1 = 11. The cap on partitions keeps the result within 32 bits.
    return static_cast<int32_t>((cell[0] * counts_[1] + cell[1]) * counts_[2] + cell[2]);
}

uint32_t CMarkerMapFile::GetMarkerCount(uint32_t partition) const {
    return partition < partitions_.size() ? partitions_[partition].count : 0;
}

const uint8_t* CMarkerMapFile::GetMarkerBytes(uint32_t partition) const {
    // The count is 0 outside the grid as well, so this test also guards the index below.
    if (GetMarkerCount(partition) == 0) return nullptr;
    return image_.data() + partitions_[partition].offset;
}

uint32_t CMarkerMapFile::GetMarkerOffset(uint32_t partition) const {
    return partition < partitions_.size() ? partitions_[partition].offset : 0;
}

bool CMarkerMapFile::GetMarker(uint32_t partition, uint32_t m, sMarkerRecord& out) const {
    if (m >= GetMarkerCount(partition)) return false;
    out = sMarkerRecord(GetMarkerBytes(partition) + size_t{m} * layout::MARKER_RECORD_SIZE);
    return true;
}

bool CMarkerMapFile::GetEncounter(uint32_t n, sEncounterRecord& out) const {
    if (n >= encounters_.size()) return false;
    const DirectoryEntry& entry = encounters_[n];
    // The header's member count is what a reader goes by; the header itself
    // was found inside the file when the map was read.
    ByteReader header(image_.data() + entry.offset, layout::ENCOUNTER_HEADER_SIZE);
    header.Seek(layout::ENCOUNTER_MEMBER_COUNT);
    const uint32_t members = header.U32();
    // The limit comes before the length is worked out, because that length later sizes the copy
    // into the record's fixed buffer.
    if (members > layout::MAX_MEMBERS) {
        DebugLog("CMarkerMapFile::GetEncounter : (ERROR) : encounter %u has %u members, more than 12.\n",
                 static_cast<unsigned>(n), static_cast<unsigned>(members));
        return false;
    }
    const size_t length = layout::ENCOUNTER_HEADER_SIZE + size_t{members} * layout::MEMBER_SIZE;
    if (!Fits(entry.offset, length, image_.size())) {
        DebugLog("CMarkerMapFile::GetEncounter : (ERROR) : the members of encounter %u run past the end of the "
                 "file.\n",
                 static_cast<unsigned>(n));
        return false;
    }
    bool usable = IsUsablePosition(image_, entry.offset + layout::ENCOUNTER_X);
    for (uint32_t m = 0; m < members; ++m) {
        const size_t member = entry.offset + layout::ENCOUNTER_HEADER_SIZE + size_t{m} * layout::MEMBER_SIZE;
        usable = usable && IsUsablePosition(image_, member + layout::MEMBER_X);
    }
    if (!usable) {
        DebugLog("CMarkerMapFile::GetEncounter : (ERROR) : encounter %u or one of its members stands at a position "
                 "that is not a number or lies beyond 10000000 units.\n",
                 static_cast<unsigned>(n));
        return false;
    }
    // The caller's record is first written here, after the last check. Resetting it clears the
    // slots that a shorter encounter does not fill.
    out = sEncounterRecord();
    std::memcpy(out.bytes, image_.data() + entry.offset, length);
    return true;
}
