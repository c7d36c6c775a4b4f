#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/CBoundingBox.h"
#include "core/math/CFacePlane.h"
#include "core/math/Vector3.h"

class ByteReader;
class cFileHandle;

namespace platform::gfx {
class RenderDevice;
}

// The static collision geometry of one level: triangles ("plane elements")
// kept in partition files (".wmc") and binned into a regular grid of cells
// over the level's box, read from the level's ".lcm" file. It answers the
// nearest hit of a segment with the geometry, the nearest floor or ceiling
// hit, and the wall edges around a moving body, and draws itself for
// debugging.
//
// Queries share one candidate list: they are not re-entrant. A query on an
// empty or failed map reports no hit and gathers no edges.
class CCollisionMap {
public:
    // Elements whose normal z lies within -WALL_NORMAL_Z .. WALL_NORMAL_Z are
    // walls; the others are floors and ceilings.
    static constexpr float WALL_NORMAL_Z = 0.55f;

    CCollisionMap();
    ~CCollisionMap();
    CCollisionMap(const CCollisionMap&) = delete;
    CCollisionMap& operator=(const CCollisionMap&) = delete;

    // Opens the named ".lcm" through the file layer and reads it with Load;
    // false when the file cannot be opened or the read fails.
    bool LoadFile(const char* name);
    // Reads an open ".lcm" from its current position to its end, and every
    // partition file it names. A wrong version logs "Invalid .lcm version
    // number.\n"; a file whose counts, groups or cells do not fit its data
    // or its partition files is refused with one log line, and the map is
    // left empty.
    bool Load(cFileHandle& file);
    // Frees everything and closes every partition file; all counts zero.
    void Release();

    // The nearest point where segment (x1, y1, z1) -> (x2, y2, z2) meets an
    // element (with wallsOnly, a wall); true and hit (world coordinates)
    // when there is one, false with hit untouched otherwise. Of two hits at
    // the same distance the one tested later is kept.
    bool IntersectSegment(float x1, float y1, float z1, float x2, float y2, float z2, Vector3& hit, bool wallsOnly);
    // As IntersectSegment over floors and ceilings only; of two hits at the
    // same distance the first one tested is kept.
    bool IntersectRay(float x1, float y1, float z1, float x2, float y2, float z2, Vector3& hit);
    // The element edges around a body's box, clipped to the part at or
    // above the box's bottom, as segments (two points each, world
    // coordinates) in edges. On entry count is the capacity in segments, on
    // return the number written.
    void CollideMovingSphere(const Vector3& boxMin, const Vector3& boxMax, Vector3* edges, int& count, bool wallsOnly);

    // Debug drawings through the device, only while the render-debug keys of
    // the game state are on: the whole geometry as lines, or the elements of
    // the cells the last query gathered as height-shaded triangles. With
    // depthTest false the depth test is off.
    void DebugDraw(platform::gfx::RenderDevice& device, bool depthTest) const;
    void DebugDrawCandidates(platform::gfx::RenderDevice& device, bool depthTest) const;

    // Observers.
    int GetPartitionFileCount() const { return static_cast<int>(files_.size()); }
    int GetGroupCount() const { return static_cast<int>(groups_.size()); }
    int GetCellCount() const { return static_cast<int>(cells_.size()); }
    void GetCellCounts(int& nx, int& ny, int& nz) const;
    const Vector3& GetCellSize() const { return cellSize_; }
    const CBoundingBox& GetBox() const { return box_; }
    uint8_t GetDungeonFlag() const { return dungeonFlag_; }
    // The length of the cell size vector.
    float GetCellDiagonal() const { return cellDiagonal_; }
    // Changes whenever what the map holds may have changed (made, loaded,
    // released); no two maps of a run share one.
    uint64_t GetStamp() const { return stamp_; }
    // Cells gathered by the last query, nearest first.
    int GetCandidateCount() const { return static_cast<int>(candidates_.size()); }
    // The cell index of candidate i, -1 outside the candidates.
    int GetCandidateCell(int i) const;

private:
    struct PartitionFile {
        std::string name;
        std::unique_ptr<cFileHandle> handle;
    };
    struct Group {
        uint32_t fileIndex = 0;
        Vector3 offset;
    };
    // An element with its axis-aligned bounds.
    struct Element {
        CFacePlane plane;
        Vector3 minimum;
        Vector3 maximum;
    };
    // A cell's elements; cells that name the same elements of the same
    // partition file share them.
    using ElementRun = std::vector<Element>;
    struct Cell {
        int32_t group = -1;
        std::shared_ptr<const ElementRun> elements;
    };
    struct Candidate {
        int32_t cell = 0;
        Vector3 offset;
        float key = 0.0f;
    };

    bool ReadMap(cFileHandle& file);
    bool ReadCells(ByteReader& in, uint64_t cellCount, const std::vector<std::vector<uint8_t>>& contents);
    // The elements of a cell, empty for an empty cell.
    const ElementRun& ElementsOf(const Cell& cell) const;
    // Gathers the non-empty cells in the cell range of a -> b (clipped to
    // the map's box), nearest to a's cell first.
    void GatherCells(Vector3 a, Vector3 b);
    int CellCoordinate(float value, int axis) const;
    bool Intersect(const Vector3& a, const Vector3& b, Vector3& hit, int filter, bool keepTies);

    std::vector<PartitionFile> files_;
    std::vector<Group> groups_;
    uint8_t dungeonFlag_ = 0;
    CBoundingBox box_;
    Vector3 minimum_;
    Vector3 maximum_;
    Vector3 cellSize_;
    int counts_[3] = {0, 0, 0};
    float cellDiagonal_ = 0.0f;
    std::vector<Cell> cells_;
    std::vector<Candidate> candidates_;
    uint64_t stamp_ = 0;
};
