#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CMesh;
class CTextureManager;

// One loaded model: the mesh, its reference count and the name it was loaded
// under. Entries form a list in the order the models were added, which is the
// order of rising model id.
struct ModelCacheEntry {
    ModelCacheEntry();
    ~ModelCacheEntry();
    ModelCacheEntry(ModelCacheEntry&&) noexcept;
    ModelCacheEntry& operator=(ModelCacheEntry&&) noexcept;

    std::unique_ptr<CMesh> mesh;
    int32_t modelId = 0;
    int32_t referenceCount = 0;
    std::string fileName;
};

// Owns every loaded mesh. Loads a model file once, hands out a model id
// (2 upward; 0 means none; ids are never reused) and counts references, so
// things that show one model share one mesh.
class CModelCache {
public:
    // Ids per slot of the id index.
    static constexpr int32_t IDS_PER_SLOT = 8;

    CModelCache();
    ~CModelCache();
    CModelCache(const CModelCache&) = delete;
    CModelCache& operator=(const CModelCache&) = delete;

    // The texture manager the meshes take their texture references from (not
    // owned); without one every texture id of a mesh stays -1.
    void SetTextureManager(CTextureManager* textures) { textures_ = textures; }

    // The model id of the file, 0 on failure. A loaded model whose name agrees
    // with the given one in its first 8 characters, ignoring case, is shared.
    // Every successful call is one reference. The flag has no effect.
    int32_t Load(const char* fileName, int flag);
    // Gives back one reference; the model is freed when none remain. Ids that
    // are not loaded change nothing.
    void Release(int32_t modelId);
    // The mesh of the id, or null.
    CMesh* Get(int32_t modelId) const;

    // Empties the cache and starts the ids again.
    void Reset();
    // Destroys every entry and its mesh.
    void FreeAll();

    // Number of models loaded.
    int GetModelCount() const { return static_cast<int>(entries_.size()); }

private:
    using EntryList = std::list<ModelCacheEntry>;

    int32_t AddEntry(std::unique_ptr<CMesh> mesh, const char* fileName);
    void FreeEntry(EntryList::const_iterator entry);
    void RebuildIndex();

    EntryList entries_;
    int32_t idCounter_ = 1;
    // Slot k holds the first entry whose id / IDS_PER_SLOT is k, or the end
    // of the list. It grows with the ids, so a long session never indexes past
    // its end.
    std::vector<EntryList::const_iterator> index_;
    CTextureManager* textures_ = nullptr;
};
