/*
 * Loads a level's collision triangles, sorted into a grid of cells, and answers segment and box
 * queries against them. Load reads the map and its partition files, and ReadCells decodes each
 * cell's triangles in the coordinates of their partition; a cell's group supplies the offset that
 * moves them into the world. Every query first calls GatherCells, which fills candidates_ with the
 * cells in reach, nearest first, and then tests their elements. As the queries share candidates_,
 * each one replaces the list that GetCandidateCell and DebugDrawCandidates read. Release empties
 * the map, after which queries find nothing.
 */
#include "world/CCollisionMap.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "platform/gfx/RenderDevice.h"
#include "world/CollisionMapLayout.h"
#include "world/FastSqrt.h"
#include "world/VectorHelpers.h"

namespace layout = collision_map_layout;

namespace {

// Decoded elements of all cells together: a hostile map could make every
// cell name the whole of a large partition file.
constexpr uint64_t MAX_ELEMENTS = uint64_t{1} << 22;
// Cell coordinates are computed from any float; beyond this they are held
// (no map has that many cells along an axis).
constexpr float COORDINATE_LIMIT = 1.0e9f;
// Gathers of up to this many cells are put in order in place; longer ones
// (a ray across the level) by a merge sort.
constexpr size_t SHORT_GATHER = 16;

// Read as 0xAARRGGBB, floors are drawn blue, low walls green and the other walls white.
constexpr uint32_t FLOOR_COLOUR = 0xF11111FFu;
constexpr uint32_t LOW_WALL_COLOUR = 0xF11FF111u;
constexpr uint32_t WALL_COLOUR = 0xFFFFFFFFu;
constexpr float LOW_WALL_HEIGHT = 24.0f;

// A new stamp for a map whose contents may have changed.
uint64_t NextStamp() {
    // One counter serves all maps, so two maps do not share a stamp, even when they are loaded on
    // different threads. The first stamp is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

enum ElementFilter { ALL_ELEMENTS, WALLS_ONLY, FLOORS_ONLY };

// A wall is a steep plane, whose normal has little z in either direction; both bounds count as
// wall. Planes facing down fall outside the bounds just like those facing up, so FLOORS_ONLY lets
// ceilings through too.
bool IsWall(const CFacePlane& plane) {
    return plane.n.z <= CCollisionMap::WALL_NORMAL_Z && plane.n.z >= -CCollisionMap::WALL_NORMAL_Z;
}

bool Passes(const CFacePlane& plane, int filter) {
    if (filter == WALLS_ONLY) return IsWall(plane);
    if (filter == FLOORS_ONLY) return !IsWall(plane);
    return true;
}

Vector3 Minimum(const Vector3& a, const Vector3& b) {
    return Vector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3 Maximum(const Vector3& a, const Vector3& b) {
    return Vector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Moves p along the segment onto the near face of the range on one axis when
// it lies outside and the other end lies beyond that face.
void ClipEnd(Vector3& p, const Vector3& other, int axis, float lo, float hi) {
    float face;
    if (p[axis] < lo && other[axis] > lo) {
        face = lo;
    } else if (p[axis] > hi && other[axis] < hi) {
        face = hi;
    } else {
        return;
    }
    // The strict comparisons above put p and other on different sides of the face, so the divisor
    // is not zero. With p at -10, other at 30 and the face at 0, t is 10 / 40 = 0.25.
    const float t = (face - p[axis]) / (other[axis] - p[axis]);
    p = p + (other - p) * t;
}

// The edge from e1 to e2 of a triangle whose third point is c, cut to the
// part at or above height h.
void ClipEdge(Vector3& e1, Vector3& e2, const Vector3& c, float h) {
    if (e1.z >= h && e2.z >= h) return;
    if (e1.z <= h && e2.z <= h) {
        // The triangle's cross-section at height h: each end moves to height h
        // on its line from the opposite point (which lies at or above h).
        for (Vector3* e : {&e1, &e2}) {
            const float rise = e->z - c.z;
            // With c at height 30, the end at -10 and h at 10, the factor is (10 - 30) / (-10 -
            // 30) = 0.5, halfway from c. An end level with c has no crossing to move to and stays.
            if (rise != 0.0f) *e = c + (*e - c) * ((h - c.z) / rise);
        }
        return;
    }
    Vector3& below = e1.z < h ? e1 : e2;
    const Vector3& above = e1.z < h ? e2 : e1;
    // Only the lower end moves: from 30 down to -10 with h at 10, it stops halfway.
    below = above + (below - above) * ((h - above.z) / (below.z - above.z));
    // After the swap a cut edge runs from its upper end to the cut, whichever end was below. Both
    // names are references, so this exchanges the caller's vectors.
    if (&below == &e1) std::swap(e1, e2);
}

// The ends a1 and a2 may come in either order, and ranges that only touch count as overlapping.
bool RangesOverlap(float a1, float a2, float lo, float hi) {
    return std::max(a1, a2) >= lo && std::min(a1, a2) <= hi;
}

struct DebugVertex {
    float x, y, z;
    uint32_t colour;
};

void BeginDebugDraw(platform::gfx::RenderDevice& device, bool depthTest, bool depthWrites) {
    using namespace platform::gfx;
    device.SetTransform(TransformKind::World, Matrix4x4{});
    // Depth stays enabled even when no test is wanted, because disabling it would also stop depth
    // writes; the Always comparison lets every pixel pass instead.
    device.SetRenderState(RenderState::DepthEnable, 1);
    device.SetRenderState(RenderState::DepthFunc, depthTest ? CompareFunc::LessEqual : CompareFunc::Always);
    device.SetRenderState(RenderState::DepthWrite, depthWrites ? 1 : 0);
    device.SetRenderState(RenderState::TexturePerspective, 0);
    device.SetTexture(0, nullptr);
    device.SetRenderState(RenderState::BlendEnable, 1);
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
    device.SetRenderState(RenderState::Cull, CullMode::None);
}

void DrawVertices(platform::gfx::RenderDevice& device, platform::gfx::PrimitiveType type,
                  const std::vector<DebugVertex>& vertices) {
    if (vertices.empty()) return;
    device.DrawPrimitive(type, platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE, vertices.data(),
                         static_cast<uint32_t>(vertices.size()), 0);
}

bool DebugDrawOn() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->renderDebugKeys != 0;
}

}  // namespace

CCollisionMap::CCollisionMap() : stamp_(NextStamp()) {}

CCollisionMap::~CCollisionMap() { Release(); }

bool CCollisionMap::LoadFile(const char* name) {
    cFileHandle* file = OpenGameFile(name, true, true);
    if (file == nullptr) return false;
    const bool loaded = Load(*file);
    CloseGameFile(file);
    return loaded;
}

bool CCollisionMap::Load(cFileHandle& file) {
    // Taken before reading, so that anyone comparing stamps sees a change whatever the outcome. A
    // refused map gets a further one from Release.
    stamp_ = NextStamp();
    if (ReadMap(file)) return true;
    // A refused map answers no query.
    Release();
    return false;
}

bool CCollisionMap::ReadMap(cFileHandle& file) {
    std::string bytes;
    if (!file.ReadRest(bytes)) return false;
    ByteReader in(bytes.data(), bytes.size());
    if (!in.Has(layout::LCM_HEADER_SIZE)) {
        DebugLog("CCollisionMap::Load : (ERROR) : %s is too short for its header.\n", file.GetName().c_str());
        return false;
    }
    if (in.U32() != layout::LCM_VERSION) {
        DebugLog("Invalid .lcm version number.\n");
        return false;
    }
    in.Skip(layout::NAME_SIZE);
    // From here on the order of the reads is the file's layout: box, cell size, flag with three
    // skipped bytes, cell counts, the two table sizes, then the file, group and cell tables.
    box_.Read(in);
    cellSize_.x = in.F32();
    cellSize_.y = in.F32();
    cellSize_.z = in.F32();
    dungeonFlag_ = in.U8();
    in.Skip(3);
    uint64_t cellCount = 1;
    for (int& count : counts_) {
        const uint32_t stored = in.U32();
        count = static_cast<int>(std::min<uint32_t>(stored, INT32_MAX));
        // Held below 2^40 so that the product cannot wrap.
        cellCount = std::min<uint64_t>(cellCount * stored, uint64_t{1} << 40);
    }
    const uint32_t fileCount = in.U32();
    const uint32_t groupCount = in.U32();
    box_.ComputeExtents(maximum_.x, maximum_.y, maximum_.z, minimum_.x, minimum_.y, minimum_.z);
    // The length of a cell's diagonal, which Intersect uses to decide when farther cells can be
    // left out.
    cellDiagonal_ = FastSqrt(cellSize_ * cellSize_);

    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // sizes. CellCoordinate divides by these values.
        if (!(cellSize_[axis] > 0.0f) || !std::isfinite(cellSize_[axis])) {
            DebugLog("CCollisionMap::Load : (ERROR) : %s has a cell size of %g.\n", file.GetName().c_str(),
                     static_cast<double>(cellSize_[axis]));
            return false;
        }
    }
    // Computed in 64 bits so that large counts cannot wrap, and compared with the remaining bytes
    // before any table is read or cells_ is sized.
    const uint64_t arrays = uint64_t{fileCount} * layout::FILE_ENTRY_SIZE +
                            uint64_t{groupCount} * layout::GROUP_ENTRY_SIZE;
    if (cellCount > INT32_MAX || arrays + cellCount * layout::CELL_ENTRY_SIZE > in.Remaining()) {
        DebugLog("CCollisionMap::Load : (ERROR) : %s holds fewer bytes than its %u files, %u groups and "
                 "%d x %d x %d cells need.\n",
                 file.GetName().c_str(), fileCount, groupCount, counts_[0], counts_[1], counts_[2]);
        return false;
    }

    // The partition files' bytes are needed only while the cells are decoded. The elements are
    // copied out of them, so this buffer can go when the function returns.
    std::vector<std::vector<uint8_t>> contents;
    for (uint32_t f = 0; f < fileCount; ++f) {
        PartitionFile& partition = files_.emplace_back();
        partition.name = in.FixedString(layout::FILE_ENTRY_SIZE);
        partition.handle = std::make_unique<cFileHandle>();
        std::string body;
        if (partition.handle->OpenUntrusted(partition.name.c_str(), "rb") != 0 || !partition.handle->ReadRest(body)) {
            DebugLog("CCollisionMap::Load : (ERROR) : cannot read the partition file %s.\n", partition.name.c_str());
            return false;
        }
        contents.emplace_back(body.begin(), body.end());
    }
    for (uint32_t g = 0; g < groupCount; ++g) {
        Group& group = groups_.emplace_back();
        group.fileIndex = in.U32();
        group.offset.x = in.F32();
        group.offset.y = in.F32();
        group.offset.z = in.F32();
    }
    if (!ReadCells(in, cellCount, contents)) return false;
    // A gather adds at most one candidate per cell, so with this capacity the queries do not have
    // to allocate for the list.
    candidates_.reserve(cells_.size());
    return true;
}

// Decodes the cell table and the triangles that the cells name. On failure some cells may already
// be filled; the caller, Load, then releases everything.
bool CCollisionMap::ReadCells(ByteReader& in, uint64_t cellCount, const std::vector<std::vector<uint8_t>>& contents) {
    // Cells naming the same elements share one decoded run.
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, size_t> runIndex;
    uint64_t decoded = 0;
    cells_.resize(static_cast<size_t>(cellCount));
    for (size_t c = 0; c < cells_.size(); ++c) {
        Cell& cell = cells_[c];
        cell.group = in.I32();
        // Offset and count are read before the test for an empty cell, so that the reader stands
        // at the next entry even when this one is skipped.
        const uint32_t offset = in.U32();
        const uint32_t count = in.U32();
        if (cell.group == layout::EMPTY_GROUP) continue;
        // The queries index groups_ with this number without testing it again, so a cell that is
        // not empty must name an existing group.
        if (cell.group < 0 || static_cast<size_t>(cell.group) >= groups_.size()) {
            DebugLog("CCollisionMap::Load : (ERROR) : cell %zu names group %d of %zu.\n", c, cell.group,
                     groups_.size());
            return false;
        }
        // Groups that no cell uses may name no file (the builder writes -1
        // for an empty group).
        const uint32_t fileIndex = groups_[static_cast<size_t>(cell.group)].fileIndex;
        if (fileIndex >= files_.size()) {
            DebugLog("CCollisionMap::Load : (ERROR) : cell %zu lies in group %d, which names partition file %u of "
                     "%zu.\n",
                     c, cell.group, fileIndex, files_.size());
            return false;
        }
        const std::vector<uint8_t>& body = contents[fileIndex];
        // The offset counts bytes and the count elements. Both are widened first; in 32 bits a
        // large count could wrap and pass the test.
        if (uint64_t{offset} + uint64_t{count} * layout::ELEMENT_SIZE > body.size()) {
            DebugLog("CCollisionMap::Load : (ERROR) : cell %zu reads %u elements at %u beyond the %zu bytes of %s.\n",
                     c, count, offset, body.size(), files_[fileIndex].name.c_str());
            return false;
        }
        // The cell keeps its null run, which ElementsOf presents as an empty one.
        if (count == 0) continue;
        const auto key = std::make_tuple(fileIndex, offset, count);
        auto found = runIndex.find(key);
        if (found != runIndex.end()) {
            // runIndex holds the number of the first cell with this key. The shared pointer is
            // copied, so the run lives as long as any cell that uses it.
            cell.elements = cells_[found->second].elements;
            continue;
        }
        // Only runs decoded anew count toward the limit; cells that share one add nothing, as they
        // take no further elements.
        decoded += count;
        if (decoded > MAX_ELEMENTS) {
            DebugLog("CCollisionMap::Load : (ERROR) : the cells name more than %llu elements.\n",
                     static_cast<unsigned long long>(MAX_ELEMENTS));
            return false;
        }
        ByteReader stored(body.data() + offset, size_t{count} * layout::ELEMENT_SIZE);
        auto run = std::make_shared<ElementRun>(count);
        for (Element& element : *run) {
            element.plane.Read(stored);
            // The bounds stay in the partition's coordinates like the points themselves. The
            // queries use them to pass over most triangles before the exact test.
            element.minimum = Minimum(element.plane.p0, Minimum(element.plane.p1, element.plane.p2));
            element.maximum = Maximum(element.plane.p0, Maximum(element.plane.p1, element.plane.p2));
        }
        cell.elements = std::move(run);
        runIndex.emplace(key, c);
    }
    return in.Ok();
}

// Emptying files_ and cells_ is what makes later queries find nothing, as GatherCells returns
// early on either. candidates_ must go as well, because its entries are indices into cells_. The
// box, its extremes and the flag keep their values.
void CCollisionMap::Release() {
    stamp_ = NextStamp();
    files_.clear();
    groups_.clear();
    cells_.clear();
    candidates_.clear();
    cellSize_ = Vector3();
    counts_[0] = counts_[1] = counts_[2] = 0;
    cellDiagonal_ = 0.0f;
}

const CCollisionMap::ElementRun& CCollisionMap::ElementsOf(const Cell& cell) const {
    // Stands in for cells without elements, so that callers can loop over the result without
    // testing for null.
    static const ElementRun none;
    return cell.elements != nullptr ? *cell.elements : none;
}

void CCollisionMap::GetCellCounts(int& nx, int& ny, int& nz) const {
    nx = counts_[0];
    ny = counts_[1];
    nz = counts_[2];
}

// The index counts from the nearest cell of the latest query. The answer changes with the next
// query, and -1 means there is no such entry.
int CCollisionMap::GetCandidateCell(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= candidates_.size()) return -1;
    return candidates_[static_cast<size_t>(i)].cell;
}

int CCollisionMap::CellCoordinate(float value, int axis) const {
    const float scaled = (value - minimum_[axis]) * (1.0f / cellSize_[axis]);
    // The negated comparison also catches NaN. Both limits are applied before the cast, since
    // converting a float beyond the range of int is undefined.
    if (!(scaled > -COORDINATE_LIMIT)) return -static_cast<int>(COORDINATE_LIMIT);
    if (scaled > COORDINATE_LIMIT) return static_cast<int>(COORDINATE_LIMIT);
    // With the minimum at 100 and a cell size of 50, the value 230 scales to 2.6 and lies in cell
    // 2. The cast cuts toward zero, so a value less than one cell below the minimum also gives 0.
    return static_cast<int>(scaled);
}

// Collects every non-empty cell in the block spanned by the two ends, not just those the line
// passes through. The ends are taken by value because they are clipped to the map's range first.
void CCollisionMap::GatherCells(Vector3 a, Vector3 b) {
    // Cleared before any return, so that a query on an empty map does not leave the previous
    // query's cells behind.
    candidates_.clear();
    for (int axis = 0; axis < 3; ++axis) {
        ClipEnd(a, b, axis, minimum_[axis], maximum_[axis]);
        ClipEnd(b, a, axis, minimum_[axis], maximum_[axis]);
    }
    // This also covers an axis with a count of zero: there are no cells then, and the clamps below
    // would get an upper bound of -1.
    if (files_.empty() || cells_.empty()) return;

    int start[3], lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Kept unclamped for the distances, which are measured from where the segment really
        // starts, even outside the grid. Only the loop bounds are clamped.
        start[axis] = CellCoordinate(a[axis], axis);
        const int last = counts_[axis] - 1;
        const int ca = std::clamp(start[axis], 0, last);
        const int cb = std::clamp(CellCoordinate(b[axis], axis), 0, last);
        lo[axis] = std::min(ca, cb);
        hi[axis] = std::max(ca, cb);
    }
    const auto axisDistance = [&](int cell, int axis) {
        // The difference is taken in 64 bits, as a start of -1000000000 and a high cell number
        // could overflow an int. From start 2 to cell 5 with size 50, d is 150.
        const int64_t steps = cell > start[axis] ? int64_t{cell} - start[axis] : int64_t{start[axis]} - cell;
        const float d = static_cast<float>(steps) * cellSize_[axis];
        return d * d;
    };
    for (int i = lo[0]; i <= hi[0]; ++i) {
        for (int j = lo[1]; j <= hi[1]; ++j) {
            for (int k = lo[2]; k <= hi[2]; ++k) {
                // The z coordinate runs fastest and x slowest. With counts 4 x 3 x 2, cell (1, 2,
                // 1) has the index (3 * 1 + 2) * 2 + 1 = 11.
                const int64_t index = (int64_t{counts_[1]} * i + j) * counts_[2] + k;
                if (index < 0 || static_cast<size_t>(index) >= cells_.size()) continue;
                const Cell& cell = cells_[static_cast<size_t>(index)];
                if (cell.group == layout::EMPTY_GROUP) continue;
                Candidate candidate;
                candidate.cell = static_cast<int32_t>(index);
                candidate.offset = groups_[static_cast<size_t>(cell.group)].offset;
                // The key is the distance in whole cell steps from the start cell, so the start
                // cell has 0. It orders the cells but is not the distance to any triangle.
                candidate.key = FastSqrt(axisDistance(i, 0) + axisDistance(j, 1) + axisDistance(k, 2));
                candidates_.push_back(candidate);
            }
        }
    }
    // Nearest first; among equal keys the earlier gathered stays first.
    // A body's or a step's few cells come nearly in order: each moves past
    // the farther ones before it, with no buffer to make.
    const auto nearer = [](const Candidate& x, const Candidate& y) { return x.key < y.key; };
    if (candidates_.size() > SHORT_GATHER) {
        std::stable_sort(candidates_.begin(), candidates_.end(), nearer);
        return;
    }
    // An insertion sort: the strict comparison stops at an equal key, which keeps the order of
    // gathering.
    for (size_t i = 1; i < candidates_.size(); ++i) {
        const Candidate moving = candidates_[i];
        size_t j = i;
        for (; j > 0 && nearer(moving, candidates_[j - 1]); --j) candidates_[j] = candidates_[j - 1];
        candidates_[j] = moving;
    }
}

// Finds the crossing nearest to a among the elements the filter lets through. Candidates come
// nearest first, and each accepted crossing shortens the segment for the rest of its cell, so
// later elements drop out early.
bool CCollisionMap::Intersect(const Vector3& a, const Vector3& b, Vector3& hit, int filter, bool keepTies) {
    float best = Distance3D(a, b);
    bool found = false;
    bool haveResult = false;
    float bestKey = 0.0f;
    Vector3 result;
    GatherCells(a, b);
    for (const Candidate& candidate : candidates_) {
        // Keys are coarse, so a cell with a somewhat larger key may still hold a nearer crossing;
        // two cell diagonals are allowed for that. With a diagonal of 10 and a best key of 30, a
        // key of 50 is still searched and 51 ends the loop. Ending is possible only because the
        // keys ascend.
        if (found && candidate.key > bestKey + 2.0f * cellDiagonal_) break;
        // The segment is moved into the partition's coordinates, which is cheaper than moving each
        // element. The result is moved back by the same offset.
        const Vector3 aLocal = a - candidate.offset;
        Vector3 bLocal = b - candidate.offset;
        Vector3 boxMin = Minimum(aLocal, bLocal);
        Vector3 boxMax = Maximum(aLocal, bLocal);
        for (const Element& element : ElementsOf(cells_[static_cast<size_t>(candidate.cell)])) {
            // The boxes must overlap on all three axes for a crossing to be possible; touching
            // ones go on to the exact test.
            if (element.minimum.x > boxMax.x || element.minimum.y > boxMax.y || element.minimum.z > boxMax.z ||
                element.maximum.x < boxMin.x || element.maximum.y < boxMin.y || element.maximum.z < boxMin.z) {
                continue;
            }
            if (!Passes(element.plane, filter)) continue;
            Vector3 crossing;
            if (!element.plane.IntersectTriangle(aLocal, bLocal, crossing)) continue;
            found = true;
            const float distance = Distance3D(crossing, aLocal);
            // The first crossing is always taken, even when rounding puts it
            // a hair beyond the segment's length.
            const bool nearer = keepTies ? distance <= best : distance < best;
            if (haveResult && !nearer) continue;
            haveResult = true;
            best = distance;
            // Shortens the segment for this candidate only. The next one starts again from the
            // full b, so best has to carry the distance across cells.
            bLocal = crossing;
            boxMin = Minimum(aLocal, bLocal);
            boxMax = Maximum(aLocal, bLocal);
            bestKey = candidate.key;
            result = crossing + candidate.offset;
        }
    }
    // Without a crossing the caller's hit is left untouched.
    if (found) hit = result;
    return found;
}

bool CCollisionMap::IntersectSegment(float x1, float y1, float z1, float x2, float y2, float z2, Vector3& hit,
                                     bool wallsOnly) {
    return Intersect(Vector3(x1, y1, z1), Vector3(x2, y2, z2), hit, wallsOnly ? WALLS_ONLY : ALL_ELEMENTS, true);
}

bool CCollisionMap::IntersectRay(float x1, float y1, float z1, float x2, float y2, float z2, Vector3& hit) {
    // Walls are passed through, and of equally near crossings the first one found stays.
    return Intersect(Vector3(x1, y1, z1), Vector3(x2, y2, z2), hit, FLOORS_ONLY, false);
}

// Collects the triangle edges that reach into a box, as pairs of world points. On entry count is
// the number of pairs that edges can take, on return the number written; a null edges gives 0.
// Once the room is used up, further edges are dropped without notice.
void CCollisionMap::CollideMovingSphere(const Vector3& boxMin, const Vector3& boxMax, Vector3* edges, int& count,
                                        bool wallsOnly) {
    const int capacity = edges != nullptr ? count : 0;
    count = 0;
    GatherCells(boxMin, boxMax);
    for (const Candidate& candidate : candidates_) {
        // Taking minimum and maximum again lets the caller pass the two corners in any order.
        const Vector3 localMin = Minimum(boxMin - candidate.offset, boxMax - candidate.offset);
        const Vector3 localMax = Maximum(boxMin - candidate.offset, boxMax - candidate.offset);
        const float bottom = localMin.z;
        for (const Element& element : ElementsOf(cells_[static_cast<size_t>(candidate.cell)])) {
            if (element.minimum.x > localMax.x || element.maximum.x < localMin.x ||
                element.minimum.y > localMax.y || element.maximum.y < localMin.y) {
                continue;
            }
            // Skipping triangles wholly below the box also keeps the rule ClipEdge relies on: when
            // both ends of an edge lie at or below the bottom, the opposite point does not.
            if (element.maximum.z < bottom || element.minimum.z > localMax.z) continue;
            if (!IsWall(element.plane)) {
                if (wallsOnly) continue;
                DebugLog("Colliding Planes: we're actually checking a ground plane\n");
            }
            const CFacePlane& plane = element.plane;
            // Each row holds an edge's two ends and then the opposite corner, which ClipEdge needs
            // as its third point.
            const Vector3* corners[3][3] = {{&plane.p0, &plane.p1, &plane.p2},
                                            {&plane.p1, &plane.p2, &plane.p0},
                                            {&plane.p2, &plane.p0, &plane.p1}};
            for (const auto& edge : corners) {
                // Copies, because ClipEdge moves the ends and the stored triangle must stay as it
                // is.
                Vector3 start = *edge[0];
                Vector3 end = *edge[1];
                ClipEdge(start, end, *edge[2], bottom);
                // Compares the ranges on x and y separately, so a slanting edge that passes just
                // outside a corner of the box is still reported.
                if (!RangesOverlap(start.x, end.x, localMin.x, localMax.x) ||
                    !RangesOverlap(start.y, end.y, localMin.y, localMax.y) || count >= capacity) {
                    continue;
                }
                // Pair n takes the places 2n and 2n + 1, so the third edge goes to 4 and 5.
                edges[2 * count] = start + candidate.offset;
                edges[2 * count + 1] = end + candidate.offset;
                ++count;
            }
        }
    }
}

void CCollisionMap::DebugDraw(platform::gfx::RenderDevice& device, bool depthTest) const {
    if (!DebugDrawOn()) return;
    BeginDebugDraw(device, depthTest, false);
    std::vector<DebugVertex> lines;
    for (const Cell& cell : cells_) {
        if (cell.group == layout::EMPTY_GROUP) continue;
        const Vector3& offset = groups_[static_cast<size_t>(cell.group)].offset;
        for (const Element& element : ElementsOf(cell)) {
            const CFacePlane& plane = element.plane;
            uint32_t colour = WALL_COLOUR;
            if (!IsWall(plane)) {
                colour = FLOOR_COLOUR;
            } else if (std::fabs(plane.p0.z - plane.p1.z) < LOW_WALL_HEIGHT &&
                       std::fabs(plane.p1.z - plane.p2.z) < LOW_WALL_HEIGHT &&
                       std::fabs(plane.p2.z - plane.p0.z) < LOW_WALL_HEIGHT) {
                colour = LOW_WALL_COLOUR;
            }
            const Vector3 points[3] = {plane.p0 + offset, plane.p1 + offset, plane.p2 + offset};
            for (int e = 0; e < 3; ++e) {
                // Each edge becomes its own pair of points, as a line list needs, so a triangle
                // adds six vertices.
                for (const Vector3& p : {points[e], points[(e + 1) % 3]}) lines.push_back({p.x, p.y, p.z, colour});
            }
        }
    }
    DrawVertices(device, platform::gfx::PrimitiveType::LineList, lines);
}

// Shows the cells gathered by the latest query as filled triangles. Unlike DebugDraw it writes
// depth.
void CCollisionMap::DebugDrawCandidates(platform::gfx::RenderDevice& device, bool depthTest) const {
    if (!DebugDrawOn()) return;
    BeginDebugDraw(device, depthTest, true);
    std::vector<DebugVertex> triangles;
    for (const Candidate& candidate : candidates_) {
        for (const Element& element : ElementsOf(cells_[static_cast<size_t>(candidate.cell)])) {
            for (const Vector3* point : {&element.plane.p0, &element.plane.p1, &element.plane.p2}) {
                const Vector3 p = *point + candidate.offset;
                // The height shades the blue and green bytes.
                const float height = std::clamp(p.z, -COORDINATE_LIMIT, COORDINATE_LIMIT);
                // A height of 300 is 0x12C and gives 0xFF00012C, a dark blue with a trace of
                // green. Going through int32_t keeps negative heights defined; their high bits
                // reach the red byte as well, so -1 comes out white.
                const uint32_t shade = static_cast<uint32_t>(static_cast<int32_t>(height));
                triangles.push_back({p.x, p.y, p.z, 0xFF000000u | shade});
            }
        }
    }
    DrawVertices(device, platform::gfx::PrimitiveType::TriangleList, triangles);
}
