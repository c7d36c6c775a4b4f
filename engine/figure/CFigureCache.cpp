/*
 * Loads the bone trees, skin sets and animation sets of figures and shares them by model id. A Get
 * call finds the entry or loads it and adds one use; the matching Release call takes one back, and
 * the last one frees the data. Building a skin set borrows the model's bone tree for a short time
 * to pose a rest figure, from which normals and bone boxes are made. Skin sets also hold texture
 * references, which have to be given back before their data is destroyed. Animation clips come
 * from one bank per figure and are looked up later by action and bone.
 */
#include "engine/figure/CFigureCache.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "core/DebugLog.h"
#include "engine/figure/CAnimBank.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureAnimation.h"
#include "engine/figure/FigureSkinSet.h"
#include "engine/figure/FigureTypeTable.h"
#include "engine/figure/NatReader.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmMatrixStack.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/TqSkinMeshD3D.h"
#include "engine/figure/TqSkinSegD3D.h"

namespace {

constexpr char ANIMS_FOLDER[] = "./Data/Anims";

// Linear search by model id. The cast on the null return gives both return statements the same
// pointer type, which the deduced auto* requires, for const and non-const lists alike.
template <typename List>
auto* FindEntry(List& list, int modelId) {
    for (auto& entry : list) {
        if (entry.modelId == modelId) {
            return &entry;
        }
    }
    return static_cast<decltype(&list.front())>(nullptr);
}

// Takes one use back and erases the entry when none is left, which invalidates the pointers handed
// out for it. False means the model has no entry. It suits only data that its destructor frees
// completely; skin sets have a release of their own.
template <typename List>
bool ReleaseEntry(List& list, int modelId) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->modelId == modelId) {
            if (--it->uses <= 0) {
                list.erase(it);
            }
            return true;
        }
    }
    return false;
}

// Returns -1 for a model without an entry, so that "not cached" differs from any use count an
// entry holds.
template <typename List>
int UsesOf(const List& list, int modelId) {
    for (const auto& entry : list) {
        if (entry.modelId == modelId) {
            return entry.uses;
        }
    }
    return -1;
}

// Only reports and adds up; the entries stay. For example, two models with 2 and 1 uses left give
// two log lines and the result 3.
template <typename List>
int ReportHeldUses(const List& list, const char* asset) {
    int held = 0;
    for (const auto& entry : list) {
        if (entry.uses > 0) {
            DebugLog("CFigureCache::FreeAll : (ERROR) : model %d still holds %d uses of its %s\n", entry.modelId,
                     entry.uses, asset);
            held += entry.uses;
        }
    }
    return held;
}

std::unique_ptr<NatBone> LoadHierarchyFile(const std::string& path) {
    NatReader reader;
    // The angle unit is set through the class and not on this reader, so each loader here sets it
    // again before it reads.
    NatReader::SetAnglesInDegrees(true);
    if (!reader.Open(path.c_str(), NAT_SECTION_HIERARCHY)) {
        DebugLog("%s", reader.GetErrorText());
        DebugLog("\n");
        return nullptr;
    }
    if (!reader.IsHierarchyRead() || reader.GetRootBone() == nullptr) {
        DebugLog("ERROR: No hierarchy found in: ");
        DebugLog("%s", path.c_str());
        DebugLog("\n");
        return nullptr;
    }
    // Ownership moves out of the reader, which is destroyed on return; the tree must outlive it in
    // the cache.
    return reader.DetachRootBone();
}

NmVector3 Vector(const float v[3]) {
    return NmVector3{v[0], v[1], v[2]};
}

// Parts for a bone, its children and its following siblings (child before
// sibling, as the bone tree links them).
std::unique_ptr<NmPart> BuildChildParts(const NatBone* bone) {
    // The recursion runs along siblings as well as down to children, so a long row of siblings
    // costs stack depth too. BuildPartTree limits the bone count before it calls this.
    if (bone == nullptr) {
        return nullptr;
    }
    auto part = std::make_unique<NmPart>(bone->boneId);
    part->SetRestTransform(Vector(bone->translation), Vector(bone->angles));
    part->SetFirstChild(BuildChildParts(bone->firstChild.get()));
    part->SetNextSibling(BuildChildParts(bone->nextSibling.get()));
    return part;
}

// Parts and depth of a bone tree (the bone, its subtree and its siblings).
void MeasureBones(const NatBone* bone, int depth, int& count, int& deepest) {
    for (; bone != nullptr; bone = bone->nextSibling.get()) {
        ++count;
        if (depth > deepest) {
            deepest = depth;
        }
        // Stops soon after the limit is passed, which also bounds the recursion. The count is then
        // only known to be too large; it is not the full size of the tree.
        if (count > NmFigure::MAX_PARTS) {
            return;
        }
        MeasureBones(bone->firstChild.get(), depth + 1, count, deepest);
    }
}

// The name with its last three characters replaced by "ink" (skin.tga becomes
// skin.ink).
std::string InkName(const std::string& name) {
    // A name shorter than three characters has nothing to keep and becomes just "ink".
    std::string ink = name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string();
    return ink + "ink";
}

// Converts the file's draw commands; file lists become kind 1 and file
// strips kind 0. Texture commands take a texture reference; with slots, a
// mesh numbers them from 0.
void ConvertCommands(std::vector<NatCommand>& from, std::vector<SkinCommand>& to, bool withSlots) {
    uint32_t slot = 0;
    to.clear();
    to.reserve(from.size());
    for (NatCommand& source : from) {
        SkinCommand command;
        switch (source.kind) {
            case NAT_COMMAND_POLY_LIST:
                command.kind = SKIN_COMMAND_LIST;
                // The corner lists are moved, not copied, so the reader's commands are spent after
                // the conversion and cannot be converted a second time.
                command.corners.vertexIndices = std::move(source.corners.vertexIndices);
                command.corners.textureIndices = std::move(source.corners.textureIndices);
                break;
            case NAT_COMMAND_POLY_STRIP:
                command.kind = SKIN_COMMAND_STRIP;
                command.corners.vertexIndices = std::move(source.corners.vertexIndices);
                command.corners.textureIndices = std::move(source.corners.textureIndices);
                break;
            case NAT_COMMAND_TEXTURE_STATE:
                command.kind = SKIN_COMMAND_TEXTURE_STATE;
                command.textureOn = source.textureOn;
                break;
            case NAT_COMMAND_TEXTURE:
                command.kind = SKIN_COMMAND_TEXTURE;
                command.textureName = InkName(source.textureName);
                // Each texture command takes one reference here, even if another command names the
                // same texture. ReleaseCommandTextures gives back one per command, so the two must
                // stay in step.
                command.textureId = AddFigureTextureRef(command.textureName);
                if (withSlots) {
                    // Slots count texture commands only: a list, a texture, a strip and a texture
                    // give slots 0 and 1 to the second and fourth command.
                    command.textureSlot = slot++;
                }
                break;
            default:
                // An unknown kind still yields an entry, so the converted list keeps the length
                // and order of the file's list.
                command.kind = SKIN_COMMAND_NONE;
                break;
        }
        to.push_back(std::move(command));
    }
}

void ReleaseCommandTextures(const std::vector<SkinCommand>& commands) {
    for (const SkinCommand& command : commands) {
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            RemoveFigureTextureRef(command.textureId);
        }
    }
}

// Gives back the texture references of a skin set that is not kept.
void ReleaseSkinSetTextures(const FigureSkinSet& set) {
    if (set.meshGeometry != nullptr) {
        ReleaseCommandTextures(set.meshGeometry->commands);
    }
    // A build that stopped midway leaves null entries after the last finished segment, hence the
    // test.
    for (const auto& segment : set.segmentGeometries) {
        if (segment != nullptr) {
            ReleaseCommandTextures(segment->commands);
        }
    }
}

// Looks every texture up again (one that failed to load may load now). The
// set keeps exactly one reference per command: the new one replaces the old.
// The skins made from the set take references of their own.
void RefreshSkinTextures(FigureSkinSet& set) {
    auto refresh = [](std::vector<SkinCommand>& commands) {
        for (SkinCommand& command : commands) {
            if (command.kind == SKIN_COMMAND_TEXTURE) {
                // The new reference is taken before the old one is dropped. If both are the same
                // texture, its count does not fall to zero in between.
                const int previous = command.textureId;
                command.textureId = AddFigureTextureRef(command.textureName);
                RemoveFigureTextureRef(previous);
            }
        }
    };
    if (set.meshGeometry != nullptr) {
        refresh(set.meshGeometry->commands);
    }
    for (auto& segment : set.segmentGeometries) {
        if (segment != nullptr) {
            refresh(segment->commands);
        }
    }
}

// Maps a file's bone id to the figure's part index, the number by which vertices and bone boxes
// refer to a part. Returns -1 when no part has the id.
int FindPartIndex(const NmFigure& figure, uint32_t boneId) {
    for (int i = 0; i < figure.GetPartCount(); ++i) {
        if (figure.GetPart(i)->GetId() == boneId) {
            return i;
        }
    }
    return -1;
}

// Adds the unscaled cross product, whose length is twice the triangle's area, so large faces weigh
// more in a shared vertex's normal. For P0 (0,0,0), P1 (1,0,0) and P2 (0,1,0) the edges are
// (1,-1,0) and (1,0,0), and the normal added is (0,0,1).
void AddFaceNormal(std::vector<SkinVertex>& vertices, const std::vector<NmVector3>& rest, int a, int b, int c) {
    const NmVector3& p0 = rest[a];
    const NmVector3& p1 = rest[b];
    const NmVector3& p2 = rest[c];
    // (P1 - P2) x (P1 - P0)
    const float ux = p1.x - p2.x, uy = p1.y - p2.y, uz = p1.z - p2.z;
    const float vx = p1.x - p0.x, vy = p1.y - p0.y, vz = p1.z - p0.z;
    const float nx = uy * vz - uz * vy;
    const float ny = uz * vx - ux * vz;
    const float nz = ux * vy - uy * vx;
    for (int index : {a, b, c}) {
        vertices[index].normal[0] += nx;
        vertices[index].normal[1] += ny;
        vertices[index].normal[2] += nz;
    }
}

// Vertex normals of a skinned mesh from its rest pose, turned into the space
// of each vertex's bone and scaled to unit length (a vertex that no triangle
// uses keeps a zero normal).
void ComputeSkinNormals(SkinMeshGeometry& geometry, const NmFigure& figure) {
    const int partCount = figure.GetPartCount();
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    std::vector<NmVector3> rest(geometry.vertices.size());
    // Vertices are stored in the space of their bone. Faces can span several bones, so all
    // positions are first brought into figure space through the part matrices, which must still
    // hold the rest pose.
    for (int i = 0; i < vertexCount; ++i) {
        SkinVertex& vertex = geometry.vertices[i];
        vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0.0f;
        float out[3];
        figure.GetPart(vertex.partIndex)->GetMatrix().TransformPoint(vertex.position, out);
        rest[i] = Vector(out);
    }
    // Corner indices come from the file; a triangle with an index outside the vertex array is
    // skipped and the rest of the command still counts.
    auto valid = [vertexCount](int index) { return index >= 0 && index < vertexCount; };
    for (const SkinCommand& command : geometry.commands) {
        const std::vector<int32_t>& corners = command.corners.vertexIndices;
        const int count = static_cast<int>(corners.size());
        if (command.kind == SKIN_COMMAND_LIST) {
            for (int j = 0; j + 2 < count; j += 3) {
                if (valid(corners[j]) && valid(corners[j + 1]) && valid(corners[j + 2])) {
                    AddFaceNormal(geometry.vertices, rest, corners[j], corners[j + 1], corners[j + 2]);
                }
            }
        } else if (command.kind == SKIN_COMMAND_STRIP) {
            // Each further corner of a strip makes one triangle, and the winding flips every time.
            // Swapping the first two corners of odd triangles keeps the normals on one side:
            // corners 4, 5, 6, 7 give (4,5,6) and (6,5,7).
            for (int j = 0; j + 2 < count; ++j) {
                const int a = (j % 2 == 0) ? corners[j] : corners[j + 1];
                const int b = (j % 2 == 0) ? corners[j + 1] : corners[j];
                if (valid(a) && valid(b) && valid(corners[j + 2])) {
                    AddFaceNormal(geometry.vertices, rest, a, b, corners[j + 2]);
                }
            }
        }
    }
    // Inverted once per part instead of once per vertex, as many vertices share a part.
    std::vector<NmMatrix> inverse(static_cast<size_t>(partCount));
    for (int p = 0; p < partCount; ++p) {
        inverse[p] = figure.GetPart(p)->GetMatrix();
        inverse[p].Invert();
    }
    for (SkinVertex& vertex : geometry.vertices) {
        float turned[3];
        inverse[vertex.partIndex].TransformVector(vertex.normal, turned);
        const float length = std::sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
        // A vertex without faces has length zero; the zero scale avoids a division by zero and
        // leaves its normal at zero.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            vertex.normal[axis] = turned[axis] * scale;
        }
    }
}

// Builds the single skinned mesh and the bone boxes that enclose its vertices. The figure must
// have at least one part and be in its rest pose. The only failure, an unknown bone, comes before
// any texture reference is taken, so nothing has to be given back.
bool BuildMeshGeometry(NatPhysiqueMesh& mesh, const NmFigure& figure, FigureSkinSet& set) {
    auto geometry = std::make_unique<SkinMeshGeometry>();
    geometry->vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const NatPhysiqueVertex& source = mesh.vertices[i];
        SkinVertex& vertex = geometry->vertices[i];
        if (source.influences.empty()) {
            // A vertex without influence stays at the root's origin.
            vertex.partIndex = 0;
            continue;
        }
        // Only the first influence counts: each vertex follows one bone, and its position is the
        // offset in that bone's space. Further influences are ignored.
        const NatInfluence& first = source.influences.front();
        const int part = FindPartIndex(figure, first.boneId);
        if (part < 0) {
            DebugLog("ERROR: Unable to find bone for weight\n");
            return false;
        }
        for (int axis = 0; axis < 3; ++axis) {
            vertex.position[axis] = first.offset[axis];
        }
        vertex.partIndex = static_cast<int16_t>(part);
    }
    geometry->texCoords = std::move(mesh.texCoords);
    // A texture that did not load does not stop a mesh, unlike a segment. The command keeps its
    // name, and a later GetSkinSet looks it up again.
    ConvertCommands(mesh.commands, geometry->commands, true);
    // Needs the part indices, the positions and the converted commands, so it comes after all
    // three.
    ComputeSkinNormals(*geometry, figure);
    for (int part = 0; part < figure.GetPartCount(); ++part) {
        float min[3];
        float max[3];
        GetPartVertexBounds(*geometry, part, min, max);
        MakeBoneBox(set.boneBoxes.data(), part, min, max);
    }
    set.meshGeometry = std::move(geometry);
    return true;
}

// Builds one rigid piece that hangs on a single part. On failure it must give back the texture
// references itself, because the geometry is not yet in the skin set and ReleaseSkinSetTextures
// would not find it.
std::unique_ptr<SegmentGeometry> BuildSegmentGeometry(NatSegment& segment, const NmFigure& figure) {
    auto geometry = std::make_unique<SegmentGeometry>();
    geometry->vertices.resize(segment.vertices.size());
    for (size_t i = 0; i < segment.vertices.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            geometry->vertices[i].position[axis] = segment.vertices[i][axis];
        }
    }
    geometry->texCoords = std::move(segment.texCoords);
    ConvertCommands(segment.commands, geometry->commands, false);
    for (const SkinCommand& command : geometry->commands) {
        // Id 0 stands for a texture that could not be loaded; one such command rejects the whole
        // segment, and with it the skin set.
        if (command.kind == SKIN_COMMAND_TEXTURE && command.textureId == 0) {
            DebugLog("ERROR: Unable to load texture\n");
            ReleaseCommandTextures(geometry->commands);
            return nullptr;
        }
    }
    if (figure.GetPartCount() == 0) {
        DebugLog("ERROR: No bones loaded yet\n");
        ReleaseCommandTextures(geometry->commands);
        return nullptr;
    }
    geometry->partIndex = FindPartIndex(figure, segment.boneId);
    if (geometry->partIndex < 0) {
        DebugLog("ERROR: Unable to find bone for weight\n");
        ReleaseCommandTextures(geometry->commands);
        return nullptr;
    }
    ComputeSegmentNormals(*geometry);
    return geometry;
}

}  // namespace

FigureSkinSet::FigureSkinSet() = default;
FigureSkinSet::~FigureSkinSet() = default;

CFigureCache::CFigureCache() = default;

CFigureCache::~CFigureCache() {
    FreeAll();
}

// Empties the cache whatever the use counts say, so pointers handed out earlier are invalid
// afterwards. Skin sets need the extra loop because their defaulted destructor does not give the
// texture references back.
void CFigureCache::Clear() {
    animationSets_.clear();
    for (const Entry<FigureSkinSet>& entry : skinSets_) {
        if (entry.data != nullptr) {
            ReleaseSkinSetTextures(*entry.data);
        }
    }
    skinSets_.clear();
    hierarchies_.clear();
}

// The held uses are counted before Clear, which removes the entries that carry them. The result is
// the sum over the three lists, 0 when all uses were released.
int CFigureCache::FreeAll() {
    const int held = ReportHeldUses(hierarchies_, "bone tree") + ReportHeldUses(skinSets_, "skin set") +
                     ReportHeldUses(animationSets_, "animation set");
    Clear();
    return held;
}

// Joins the folder and the record's path: "arracat/arr.nat" becomes
// "./Data/Anims/arracat/arr.nat". An empty string means that the id has no record.
std::string CFigureCache::FigureFileName(int modelId) {
    const FigureTypeRecord* record = FindFigureType(modelId);
    if (record == nullptr) {
        return std::string();
    }
    return std::string(ANIMS_FOLDER) + "/" + record->figurePath;
}

// A failed load is cached as an entry with null data, so later calls return null without reading
// the file again while the entry lives. Such a call still adds a use that needs its release; an id
// without a record adds none.
const NatBone* CFigureCache::GetHierarchy(int modelId) {
    if (auto* entry = FindEntry(hierarchies_, modelId)) {
        ++entry->uses;
        return entry->data.get();
    }
    const std::string path = FigureFileName(modelId);
    if (path.empty()) {
        DebugLog("CFigureCache::GetHierarchy : (ERROR) : model id %d is not a figure type\n", modelId);
        return nullptr;
    }
    Entry<NatBone> entry;
    entry.data = LoadHierarchyFile(path);
    entry.modelId = modelId;
    entry.uses = 1;
    hierarchies_.insert(hierarchies_.begin(), std::move(entry));
    // The local entry has been moved from, so the pointer is read from the stored one. It points
    // to the tree itself, which stays in place when other entries are inserted or erased.
    return hierarchies_.front().data.get();
}

bool CFigureCache::ReleaseHierarchy(int modelId) {
    return ReleaseEntry(hierarchies_, modelId);
}

// Turns a bone tree into parts and leaves them in the rest pose. The parts take their values from
// the bones and keep the tree's shape; only the root is an NmSkinPart. Null comes back for a
// missing or oversized tree.
std::unique_ptr<NmSkinPart> CFigureCache::BuildPartTree(const NatBone* root) {
    if (root == nullptr) {
        DebugLog("ERROR: No hierarchy in NAT data\n");
        return nullptr;
    }
    // This extra root node is dropped and its first child becomes the root. The child's siblings
    // stay, as siblings of the new root.
    if (root->boneId == BoneNameHash("FilmboxToMax_Root")) {
        DebugLog("WARN: Found a FilmboxToMax_Root node in hierarchy\n");
        root = root->firstChild.get();
        if (root == nullptr) {
            DebugLog("ERROR: No hierarchy in NAT data\n");
            return nullptr;
        }
    }
    int count = 0;
    int deepest = 0;
    MeasureBones(root, 0, count, deepest);
    // The depth counts from 0, so with N matrix slots a tree may have at most N - 1 levels, one
    // slot fewer than the stack holds.
    if (count > NmFigure::MAX_PARTS || deepest >= NmMatrixStack::SLOT_COUNT - 1) {
        DebugLog("CFigureCache::BuildPartTree : (ERROR) : hierarchy of %d bones, %d levels deep, is too large\n",
                 count, deepest + 1);
        return nullptr;
    }

    auto part = std::make_unique<NmSkinPart>(root->boneId);
    part->SetRestTransform(Vector(root->translation), Vector(root->angles));
    part->SetFirstChild(BuildChildParts(root->firstChild.get()));
    part->SetNextSibling(BuildChildParts(root->nextSibling.get()));

    // Rest pose: every part's matrix becomes its bone-to-figure matrix.
    part->UpdatePose();
    NmMatrix identity;
    identity.SetIdentity();
    part->ComposeWorldMatrix(identity);
    // The children are posed relative to the top of the matrix stack, so it must hold the root's
    // matrix before their UpdatePose runs.
    NmMatrix& top = GetMatrixStack().Top();
    top.SetIdentity();
    top.MultiplyAffine(part->GetMatrix());
    if (part->GetFirstChild() != nullptr) {
        part->GetFirstChild()->UpdatePose();
    }
    // Puts the stack's top back to identity, so that the root's matrix does not leak into the next
    // pose computed on it.
    GetMatrixStack().Top().SetIdentity();
    return part;
}

const FigureSkinSet* CFigureCache::GetSkinSet(int modelId) {
    const std::string fileName = FigureFileName(modelId);
    if (fileName.empty()) {
        DebugLog("CFigureCache::GetSkinSet : (ERROR) : model id %d is not a figure type\n", modelId);
        return nullptr;
    }
    // The texture bank has to be open while textures are looked up, which happens both when a
    // cached set is refreshed and when a new one is built. Each path closes it before it returns.
    OpenFigureTextureBank(fileName);
    if (auto* entry = FindEntry(skinSets_, modelId)) {
        if (entry->data != nullptr) {
            RefreshSkinTextures(*entry->data);
        }
        ++entry->uses;
        CloseFigureTextureBank();
        return entry->data.get();
    }
    Entry<FigureSkinSet> entry;
    entry.data = BuildSkinSet(fileName, modelId);
    entry.modelId = modelId;
    entry.uses = 1;
    // A failed build is stored too, with null data. Later calls then return null without building
    // again until the uses are released.
    skinSets_.insert(skinSets_.begin(), std::move(entry));
    CloseFigureTextureBank();
    return skinSets_.front().data.get();
}

// Works like ReleaseEntry, except that the last release first gives back the texture references,
// while the commands that name them still exist.
bool CFigureCache::ReleaseSkinSet(int modelId) {
    for (auto it = skinSets_.begin(); it != skinSets_.end(); ++it) {
        if (it->modelId == modelId) {
            if (--it->uses <= 0) {
                if (it->data != nullptr) {
                    ReleaseSkinSetTextures(*it->data);
                }
                skinSets_.erase(it);
            }
            return true;
        }
    }
    return false;
}

// Reads the figure's geometry, either one skinned mesh or a list of rigid segments, and fits it to
// a temporary rest figure. Geometry is kept by part index, so it matches figures built from the
// same bone tree.
std::unique_ptr<FigureSkinSet> CFigureCache::BuildSkinSet(const std::string& fileName, int modelId) {
    NatReader reader;
    NatReader::SetAnglesInDegrees(true);
    if (!reader.Open(fileName.c_str(), NAT_SECTION_PHYSIQUE | NAT_SECTION_SEGMENTS)) {
        DebugLog("%s", reader.GetErrorText());
        DebugLog("\n");
        return nullptr;
    }
    // If the file holds both kinds of geometry, the skinned mesh wins and the segments are
    // ignored.
    const bool meshPath = reader.IsPhysiqueRead();
    if (!meshPath && !reader.AreSegmentsRead()) {
        DebugLog("ERROR: No geometry found in: ");
        DebugLog("%s", fileName.c_str());
        DebugLog("\n");
        return nullptr;
    }

    auto set = std::make_unique<FigureSkinSet>();
    set->geometryCount =
        static_cast<int>(meshPath ? reader.PhysiqueMeshes().size() : reader.Segments().size());
    set->boneBoxes.assign(FigureSkinSet::BOX_COUNT, BoneBoxRecord{});
    NmFigure figure;
    // Takes a use of the bone tree for the time of the build. Without a usable tree the figure has
    // no parts, and the branches below report that no bones are loaded.
    figure.SetRoot(BuildPartTree(GetHierarchy(modelId)));
    bool built = true;

    if (meshPath) {
        if (reader.PhysiqueMeshes().size() != 1) {
            DebugLog("ERROR: Only able to handle one single skin mesh at a time\n");
            built = false;
        } else if (figure.GetPartCount() == 0) {
            DebugLog("ERROR: No bones loaded yet\n");
            built = false;
        } else {
            built = BuildMeshGeometry(reader.PhysiqueMeshes().front(), figure, *set);
        }
    } else {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        // Every part first gets a box with equal corners, which counts as no box. Parts that no
        // segment hangs on keep it; the loop below gives the others their real bounds.
        for (int part = 0; part < figure.GetPartCount(); ++part) {
            MakeBoneBox(set->boneBoxes.data(), part, origin, origin);
        }
        set->segmentGeometries.resize(reader.Segments().size());
        for (size_t i = 0; i < reader.Segments().size() && built; ++i) {
            auto geometry = BuildSegmentGeometry(reader.Segments()[i], figure);
            if (geometry == nullptr) {
                built = false;
                break;
            }
            float min[3];
            float max[3];
            GetSegmentBounds(*geometry, min, max);
            MakeBoneBox(set->boneBoxes.data(), geometry->partIndex, min, max);
            set->segmentGeometries[i] = std::move(geometry);
        }
    }

    figure.ReleaseParts();
    // Pairs with the GetHierarchy call above and runs for success and failure alike. If nobody
    // else holds the bone tree, it is freed here and read again at the next request.
    ReleaseHierarchy(modelId);
    if (!built) {
        // Segments finished before the failure are already in the set and still hold references;
        // the failed one has given back its own.
        ReleaseSkinSetTextures(*set);
        return nullptr;
    }
    return set;
}

// A set built from segments has no mesh geometry, so null is an ordinary input here and gives a
// null skin.
std::unique_ptr<TqSkinMeshD3D> CFigureCache::CreateMeshSkin(const SkinMeshGeometry* geometry, int modelId) {
    if (geometry == nullptr) {
        return nullptr;
    }
    auto skin = std::make_unique<TqSkinMeshD3D>();
    if (!skin->Setup(geometry, modelId)) {
        return nullptr;
    }
    return skin;
}

// Fills a skin segment by segment with pointers to geometry that the skin set goes on owning. If
// any step fails, the half-filled skin is destroyed and null returned.
std::unique_ptr<TqSkinSegD3D> CFigureCache::CreateSegmentSkin(const FigureSkinSet* skinSet) {
    if (skinSet == nullptr) {
        return nullptr;
    }
    auto skin = std::make_unique<TqSkinSegD3D>();
    if (!skin->AllocateBuffers()) {
        return nullptr;
    }
    const int count = static_cast<int>(skinSet->segmentGeometries.size());
    for (int n = 0; n < count; ++n) {
        if (!skin->SetSegmentGeometry(n, skinSet->segmentGeometries[n].get())) {
            DebugLog("CFigureCache::CreateSegmentSkin : (ERROR) : %d segments, a skin holds at most %d\n", count,
                     TqSkinSegD3D::MAX_SEGMENTS);
            return nullptr;
        }
    }
    // The count is set only after all the segments have been accepted.
    if (!skin->SetSegmentCount(count)) {
        return nullptr;
    }
    return skin;
}

int CFigureCache::GetHierarchyUses(int modelId) const {
    return UsesOf(hierarchies_, modelId);
}

int CFigureCache::GetSkinSetUses(int modelId) const {
    return UsesOf(skinSets_, modelId);
}

int CFigureCache::GetAnimationSetUses(int modelId) const {
    return UsesOf(animationSets_, modelId);
}

namespace {

// The record's figure path after its last "/", without its last four
// characters (the ".nat"): "arr" for "arracat/arr.nat".
std::string FileBase(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name shorter than four characters gives an empty base instead of a wrapped-around length.
    return base.size() >= 4 ? base.substr(0, base.size() - 4) : std::string();
}

// Clip paths in the type records may carry folders, but clips are looked up in the bank by file
// name alone. A path without a slash is returned whole.
std::string AfterLastSlash(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

float DecimalValue(const std::string& text) {
    float value = 0.0f;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars accepts neither leading blanks nor a plus sign, so they are skipped first. "
    // +1.5" gives 1.5; text that is no number leaves the value at 0.
    while (first < last && (*first == ' ' || *first == '+')) {
        ++first;
    }
    std::from_chars(first, last, value);
    return value;
}

// The clip-name table of a model id's range.
struct AnimNameTable {
    const char (*names)[ANIM_NAME_SIZE];
    int count;
};

// The object range is tested before the character range, and ids below both limits use the monster
// names. The index in the chosen table later serves as the action id.
AnimNameTable GetAnimNameTable(int modelId) {
    if (modelId >= FIRST_OBJECT_MODEL) {
        return AnimNameTable{ObjectAnimSuffixes, OBJECT_ANIM_COUNT};
    }
    if (modelId >= FIRST_CHARACTER_MODEL) {
        return AnimNameTable{CharacterAnimNames, CHARACTER_ANIM_COUNT};
    }
    return AnimNameTable{MonsterAnimNames, MONSTER_ANIM_COUNT};
}

NmVector3 Vector3(const std::array<float, 3>& v) {
    return NmVector3{v[0], v[1], v[2]};
}

// Reads one clip from the bank into the animation: a track per bone (the
// later tracks first) and the root track, whose keys start at the origin
// unless keepAbsolute is set.
void LoadAnimationClip(const std::string& clipName, FigureAnimation& animation, bool keepAbsolute, CAnimBank& bank) {
    NatReader reader;
    NatReader::SetAnglesInDegrees(true);
    std::span<const uint8_t> clip;
    bank.Seek(clipName, clip);
    if (!reader.Read(clip, NAT_SECTION_ANIMATION)) {
        DebugLog("%s", reader.GetErrorText());
        DebugLog("\n");
        return;
    }
    if (!reader.IsAnimationRead()) {
        DebugLog("ERROR: No animation found in: ");
        DebugLog("%s", clipName.c_str());
        DebugLog("\n");
        return;
    }
    for (NatTrack& source : reader.Tracks()) {
        const int count = source.KeyCount();
        if (count < 1) {
            continue;  // a track record the clip did not fill
        }
        std::vector<NmVector3> translations;
        translations.reserve(source.translations.size());
        for (const auto& t : source.translations) {
            translations.push_back(Vector3(t));
        }
        BoneTrackLink link;
        link.track = std::make_unique<NmKeyTrack>();
        link.boneId = source.boneId;
        // The keys are moved into the track. If it refuses them, this bone simply gets no track
        // and the other bones still load.
        if (!link.track->Set(count, std::move(source.rotations), std::move(translations), std::move(source.times))) {
            continue;
        }
        animation.links.insert(animation.links.begin(), std::move(link));
    }
    NatTranslationTrack& root = reader.TranslationTrack();
    const int count = root.KeyCount();
    // Without usable root keys the clip keeps the bone tracks read so far and has no root track.
    // The size test also guards the front() call below.
    if (count < 1 || root.translations.size() < static_cast<size_t>(count)) {
        return;
    }
    NmVector3 offset;
    if (!keepAbsolute) {
        // The first key becomes the origin and is handed to the track as its offset: keys (5,0,2)
        // and (7,0,2) become (0,0,0) and (2,0,0) with offset (5,0,2).
        offset = Vector3(root.translations.front());
    }
    std::vector<NmVector3> positions;
    positions.reserve(root.translations.size());
    for (const auto& t : root.translations) {
        positions.push_back(NmVector3{t[0] - offset.x, t[1] - offset.y, t[2] - offset.z});
    }
    auto track = std::make_unique<NmRootTrack>();
    if (!track->Set(count, std::move(root.times), std::move(positions), offset)) {
        return;
    }
    std::vector<NmMarker> markers;
    for (const NatKeyListEntry& entry : reader.KeyList()) {
        // Marker names are stored as hashes made with the bone-name function, so a search for a
        // marker must hash its name the same way.
        markers.push_back(NmMarker{BoneNameHash(entry.name.c_str()), DecimalValue(entry.value)});
    }
    track->SetMarkers(std::move(markers));
    animation.rootTrack = std::move(track);
}

}  // namespace

// Returns the first animation of the list, which is the clip loaded last; the others are reached
// through the Find methods. Null has two meanings: an id without a record or clips adds no use,
// while a set in which no clip was found is cached and does add one.
const FigureAnimation* CFigureCache::GetAnimationSet(int modelId) {
    const FigureTypeRecord* record = FindFigureType(modelId);
    if (record == nullptr || record->animationCount < 1) {
        return nullptr;
    }
    if (auto* entry = FindEntry(animationSets_, modelId)) {
        ++entry->uses;
        return entry->data->empty() ? nullptr : entry->data->front().get();
    }
    Entry<AnimationList> entry;
    entry.data = LoadAnimationSet(modelId);
    entry.modelId = modelId;
    entry.uses = 1;
    animationSets_.insert(animationSets_.begin(), std::move(entry));
    const AnimationList& list = *animationSets_.front().data;
    return list.empty() ? nullptr : list.front().get();
}

// Opens the bank once and loads up to animationCount clips from it. They are named either by the
// record's explicit list or by trying the names of the model's table against the bank.
// GetAnimationSet has already checked that the record exists.
std::unique_ptr<CFigureCache::AnimationList> CFigureCache::LoadAnimationSet(int modelId) {
    auto list = std::make_unique<AnimationList>();
    const FigureTypeRecord* record = FindFigureType(modelId);
    const std::string path = record->figurePath;
    std::string bankName = FigureFileName(modelId);
    // Only the last three letters change: "./Data/Anims/arracat/arr.nat" leads to the bank
    // "./Data/Anims/arracat/arr.cnb".
    bankName = bankName.substr(0, bankName.size() - 3) + "cnb";
    CAnimBank bank;
    bank.Open(bankName.c_str());

    const std::string base = FileBase(path);
    const AnimNameTable names = GetAnimNameTable(modelId);
    // Each search starts one past the last name found, so the table is walked once over all rounds
    // and found clips come in table order. The -1 makes the first search start at index 0.
    int lastFound = -1;
    int deathVariant = 0;
    for (int k = 0; k < record->animationCount; ++k) {
        auto animation = std::make_unique<FigureAnimation>();
        std::string clipName;
        if (record->explicitClips != nullptr) {
            animation->actionId = record->explicitClips[k].actionId;
            clipName = AfterLastSlash(record->explicitClips[k].clipPath);
        } else {
            bool found = false;
            int i = lastFound + 1;
            while (i < names.count) {
                // Index 2 stands for up to three numbered clips. Variants 1, 2 and 3 get the
                // action ids 47, 48 and 49. After the first two lastFound is set to 1, so the next
                // round comes back to index 2; after the third it is 2 and the search moves on to
                // 3.
                if (record->deathVariants && i == 2 && deathVariant < 3) {
                    ++deathVariant;
                    const std::string candidate = base + names.names[2] + std::to_string(deathVariant) + ".nab";
                    if (bank.Contains(candidate)) {
                        clipName = candidate;
                        animation->actionId = 46 + deathVariant;
                        lastFound = deathVariant < 3 ? 1 : 2;
                        found = true;
                        break;
                    }
                    // The first missing number ends the variants: if 1 exists and 2 does not, 3 is
                    // not tried. The name without a number is not tried either.
                    i = 3;
                    continue;
                }
                const std::string candidate = base + names.names[i] + ".nab";
                if (bank.Contains(candidate)) {
                    clipName = candidate;
                    animation->actionId = i;
                    lastFound = i;
                    found = true;
                    break;
                }
                ++i;
            }
            if (!found) {
                DebugLogPair("WARNING: could find next dynamic anim for", path.c_str());
                // Leaves the outer loop, as later rounds would search the same exhausted table.
                // The clips found so far are kept, and the list may be shorter than
                // animationCount.
                break;
            }
        }
        // The clip of action 0 keeps its absolute root positions; the others start at the origin.
        LoadAnimationClip(clipName, *animation, animation->actionId == 0, bank);
        // This model's clips are filed under other action ids, after loading. In a table search a
        // clip 23 moved to 8 is loaded after a real clip 8, so it lies nearer the front of the
        // list and the look-ups find it first.
        if (modelId == 23) {
            if (animation->actionId == 23) {
                animation->actionId = 8;
            } else if (animation->actionId == 21) {
                animation->actionId = 43;
            }
        }
        // The animation is added even if its clip could not be read; look-ups for its action then
        // find no tracks. Inserting at the front puts the latest clip first.
        list->insert(list->begin(), std::move(animation));
    }
    bank.Close();
    return list;
}

bool CFigureCache::ReleaseAnimationSet(int modelId) {
    return ReleaseEntry(animationSets_, modelId);
}

// Adds no use and loads nothing. The list is valid only while somebody holds the model's animation
// set.
const CFigureCache::AnimationList* CFigureCache::FindAnimationList(int modelId) const {
    for (const auto& entry : animationSets_) {
        if (entry.modelId == modelId) {
            return entry.data.get();
        }
    }
    return nullptr;
}

// Finds a bone's keys for one action, or null if the set is not loaded, the action is absent or
// its clip has no track for the bone. The track stays owned by the cache.
const NmKeyTrack* CFigureCache::FindBoneTrack(int modelId, int actionId, uint32_t boneId) const {
    const AnimationList* list = FindAnimationList(modelId);
    if (list == nullptr) {
        return nullptr;
    }
    for (const auto& animation : *list) {
        if (animation->actionId != actionId) {
            continue;
        }
        for (const BoneTrackLink& link : animation->links) {
            if (link.boneId == boneId) {
                return link.track.get();
            }
        }
        // Only the first animation with the action id counts; a second one with the same id is not
        // searched for the missing bone.
        return nullptr;
    }
    return nullptr;
}

const NmRootTrack* CFigureCache::FindRootTrack(int modelId, int actionId) const {
    const AnimationList* list = FindAnimationList(modelId);
    if (list == nullptr) {
        return nullptr;
    }
    for (const auto& animation : *list) {
        if (animation->actionId == actionId) {
            // May be null even though the action exists, when its clip brought no usable root
            // keys.
            return animation->rootTrack.get();
        }
    }
    return nullptr;
}
