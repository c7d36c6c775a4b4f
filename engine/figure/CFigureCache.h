#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BoneTrackLink;
struct FigureAnimation;
struct FigureSkinSet;
struct NatBone;
struct SkinMeshGeometry;
class NmKeyTrack;
class NmRootTrack;
class NmSkinPart;
class TqSkinMeshD3D;
class TqSkinSegD3D;

// Loads the shared assets of animated figures by model id (the index of the
// figure-type table) and shares them by use count: the bone tree of the
// figure file, the skin set (renderable geometry and rest boxes) and the
// animation set (one clip per action id). Each asset is read once; a failed
// load is kept as well, so the file is not read again. Every Get takes one
// use and every Release drops one; the asset is freed with its last use.
//
// The world owns one cache. At teardown it destroys its things (whose figure
// instances give their uses back) before it calls FreeAll: FreeAll reports
// every use still held, since an instance holding one would point into freed
// assets.
class CFigureCache {
public:
    CFigureCache();
    ~CFigureCache();
    CFigureCache(const CFigureCache&) = delete;
    CFigureCache& operator=(const CFigureCache&) = delete;

    // Empties the three lists (every asset is freed).
    void Clear();
    // Frees every asset whatever its use count; logs one line per entry whose
    // uses were not all given back and returns the number of such uses.
    int FreeAll();

    // The model's bone tree, or null; takes one use.
    const NatBone* GetHierarchy(int modelId);
    // Drops one use; false when the model has no entry.
    bool ReleaseHierarchy(int modelId);
    // A new part tree with its rest pose from a bone tree, or null (logged).
    static std::unique_ptr<NmSkinPart> BuildPartTree(const NatBone* root);

    // The model's skin set, or null; takes one use. The set holds one
    // texture reference per texture command while it is cached (a cached
    // set looks its textures up again, replacing its references) and gives
    // them back when it is freed; the skins take references of their own.
    const FigureSkinSet* GetSkinSet(int modelId);
    bool ReleaseSkinSet(int modelId);
    // A skin set up for the geometry; null (logged) when the skin refuses
    // the geometry or its buffers cannot be allocated.
    std::unique_ptr<TqSkinMeshD3D> CreateMeshSkin(const SkinMeshGeometry* geometry, int modelId);
    std::unique_ptr<TqSkinSegD3D> CreateSegmentSkin(const FigureSkinSet* skinSet);

    // The first animation of the model's set (the one loaded last), or null;
    // takes one use. A model without animation slots gets null and no entry.
    const FigureAnimation* GetAnimationSet(int modelId);
    bool ReleaseAnimationSet(int modelId);
    // In the model's set, the first animation with the action id, and in it
    // the first track of the bone; null when any is missing.
    const NmKeyTrack* FindBoneTrack(int modelId, int actionId, uint32_t boneId) const;
    const NmRootTrack* FindRootTrack(int modelId, int actionId) const;

    // Uses held on a model's entry; -1 when the model has none.
    int GetHierarchyUses(int modelId) const;
    int GetSkinSetUses(int modelId) const;
    int GetAnimationSetUses(int modelId) const;

    // "./Data/Anims/" and the figure path of the model's record; empty for a
    // model id that is not in the table.
    static std::string FigureFileName(int modelId);

private:
    template <typename T>
    struct Entry {
        std::unique_ptr<T> data;
        int modelId = 0;
        int uses = 0;
    };
    using AnimationList = std::vector<std::unique_ptr<FigureAnimation>>;

    std::unique_ptr<FigureSkinSet> BuildSkinSet(const std::string& fileName, int modelId);
    std::unique_ptr<AnimationList> LoadAnimationSet(int modelId);
    const AnimationList* FindAnimationList(int modelId) const;

    std::vector<Entry<NatBone>> hierarchies_;
    std::vector<Entry<FigureSkinSet>> skinSets_;
    std::vector<Entry<AnimationList>> animationSets_;
};
