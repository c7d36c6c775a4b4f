/*
 * Turns a description of collision triangles into the bytes of a partitioned collision file. The
 * helpers append triangles to a WmcDesc; BuildWmc sorts them into a grid by their bounds, then
 * writes the header, the partition table and the triangles in that order. The grid comes from the
 * origin, cellSize and counts the desc holds when BuildWmc runs.
 */
#include "tools/forge/level/WmcWriter.h"

#include <algorithm>
#include <cmath>

#include "core/ByteWriter.h"
#include "core/math/CBoundingBox.h"
#include "tools/forge/ForgeFile.h"
#include "world/CollisionMapLayout.h"

namespace forge {

namespace layout = collision_map_layout;

namespace {

constexpr uint32_t FORMAT_WORD = 1;

// The partitions along one axis that the range lo..hi touches.
void PartitionRange(const WmcDesc& desc, int axis, float lo, float hi, uint32_t& first, uint32_t& last) {
    const float size = desc.cellSize[axis];
    // Each count must be at least 1, as the subtraction is unsigned.
    const uint32_t top = desc.counts[axis] - 1;
    const auto index = [&](float v) {
        const float cells = std::floor((v - desc.origin[axis]) / size);
        // Clamping puts coordinates outside the box into the nearest edge partition, so no
        // triangle is lost. With origin 0, size 240 and two partitions, 300 gives 1, -50 gives 0,
        // and 480 gives 2, which is clamped to 1.
        return static_cast<uint32_t>(std::clamp(cells, 0.0f, static_cast<float>(top)));
    };
    first = index(lo);
    last = index(hi);
}

}  // namespace

CFacePlane MakeTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    CFacePlane plane;
    plane.SetPoints(p0, p1, p2);
    return plane;
}

void AddFloor(WmcDesc& desc, float x0, float y0, float x1, float y1, float z) {
    // Both triangles run counter-clockwise seen from above when x0 < x1 and y0 < y1; swapping one
    // pair of bounds turns the normals down.
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z), Vector3(x1, y0, z), Vector3(x1, y1, z)));
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z), Vector3(x1, y1, z), Vector3(x0, y1, z)));
}

void AddWallX(WmcDesc& desc, float x0, float y0, float y1, float z0, float z1) {
    // With y0 < y1 and z0 < z1 the normals point towards +x.
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z0), Vector3(x0, y1, z0), Vector3(x0, y1, z1)));
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z0), Vector3(x0, y1, z1), Vector3(x0, y0, z1)));
}

void AddWallY(WmcDesc& desc, float y0, float x0, float x1, float z0, float z1) {
    // With x0 < x1 and z0 < z1 the normals point towards -y.
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z0), Vector3(x1, y0, z0), Vector3(x1, y0, z1)));
    desc.elements.push_back(MakeTriangle(Vector3(x0, y0, z0), Vector3(x1, y0, z1), Vector3(x0, y0, z1)));
}

WmcDesc MakeRoomUnit() {
    WmcDesc unit;
    unit.origin = Vector3(0.0f, 0.0f, -120.0f);
    unit.counts[0] = 2;
    unit.counts[1] = 2;
    AddFloor(unit, 0.0f, 0.0f, 480.0f, 480.0f, 0.0f);
    AddWallX(unit, 300.0f, 0.0f, 480.0f, 0.0f, 100.0f);
    return unit;
}

std::vector<uint8_t> BuildWmc(const WmcDesc& desc) {
    const uint32_t partitionCount = desc.counts[0] * desc.counts[1] * desc.counts[2];
    // The lists point into desc.elements, which stays unchanged until the bytes are written.
    std::vector<std::vector<const CFacePlane*>> partitions(partitionCount);
    for (const CFacePlane& element : desc.elements) {
        uint32_t first[3], last[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float lo = std::min({element.p0[axis], element.p1[axis], element.p2[axis]});
            const float hi = std::max({element.p0[axis], element.p1[axis], element.p2[axis]});
            PartitionRange(desc, axis, lo, hi, first[axis], last[axis]);
        }
        for (uint32_t i = first[0]; i <= last[0]; ++i) {
            for (uint32_t j = first[1]; j <= last[1]; ++j) {
                for (uint32_t k = first[2]; k <= last[2]; ++k) {
                    // The z index runs fastest and x slowest: in a 2 x 2 x 1 grid, partition (1,
                    // 0, 0) is number 2. A triangle spanning several partitions is added to each,
                    // so the four triangles of MakeRoomUnit become twelve stored ones.
                    partitions[(i * desc.counts[1] + j) * desc.counts[2] + k].push_back(&element);
                }
            }
        }
    }

    ByteWriter out;
    out.U32(FORMAT_WORD);
    out.FixedString("forge", layout::NAME_SIZE);
    CBoundingBox box;
    const Vector3 far(desc.origin.x + desc.cellSize.x * static_cast<float>(desc.counts[0]),
                      desc.origin.y + desc.cellSize.y * static_cast<float>(desc.counts[1]),
                      desc.origin.z + desc.cellSize.z * static_cast<float>(desc.counts[2]));
    box.SetExtents(desc.origin.x, desc.origin.y, desc.origin.z, far.x, far.y, far.z);
    box.Write(out);
    out.F32(desc.cellSize.x);
    out.F32(desc.cellSize.y);
    out.F32(desc.cellSize.z);
    out.U8(desc.reusable);
    out.Zeros(3);
    for (uint32_t count : desc.counts) out.U32(count);
    // Offsets count from the start of the file, and the first triangle data follows the table
    // directly. An empty partition adds nothing, so it shares its offset with the next one.
    uint32_t offset = static_cast<uint32_t>(layout::WMC_HEADER_SIZE + partitionCount * layout::PARTITION_ENTRY_SIZE);
    for (const auto& partition : partitions) {
        out.U32(static_cast<uint32_t>(partition.size()));
        out.U32(offset);
        offset += static_cast<uint32_t>(partition.size() * layout::ELEMENT_SIZE);
    }
    // The order must match the table above, whose offsets were summed in it.
    for (const auto& partition : partitions) {
        for (const CFacePlane* element : partition) element->Write(out);
    }
    return out.Take();
}

bool WriteWmc(std::string_view path, const WmcDesc& desc) { return WriteFile(path, BuildWmc(desc)); }

}  // namespace forge
