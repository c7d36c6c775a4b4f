/*
 * Shares loaded meshes by counted reference. Load looks through the list for an agreeing name and
 * otherwise reads the file and appends an entry under the next id. Get starts from an index with
 * one slot per 8 ids, so it passes few entries. List and index must change together: AddEntry and
 * Release both end in RebuildIndex, and an entry leaves its slot before it is erased.
 */
#include "engine/scene/CModelCache.h"

#include <cstdint>
#include <limits>

#include "core/DebugLog.h"
#include "engine/scene/CMesh.h"

namespace {

// Names agree when their first 8 characters do, ignoring case.
constexpr size_t NAME_MATCH_LENGTH = 8;

// A differing character or a shared end settles the result, so b is not read past its terminator.
// "Barrel01.x" and "BARREL012" agree in all 8 characters.
bool NamesMatch(const std::string& a, const char* b) {
    for (size_t i = 0; i < NAME_MATCH_LENGTH; ++i) {
        const char ca = i < a.size() ? a[i] : '\0';
        const char cb = b[i];
        const char la = (ca >= 'A' && ca <= 'Z') ? static_cast<char>(ca - 'A' + 'a') : ca;
        const char lb = (cb >= 'A' && cb <= 'Z') ? static_cast<char>(cb - 'A' + 'a') : cb;
        if (la != lb) return false;
        if (ca == '\0') return true;
    }
    return true;
}

}  // namespace

// Defaulted here, where CMesh is a complete type, because unique_ptr needs that to delete it.
ModelCacheEntry::ModelCacheEntry() = default;
ModelCacheEntry::~ModelCacheEntry() = default;
ModelCacheEntry::ModelCacheEntry(ModelCacheEntry&&) noexcept = default;
ModelCacheEntry& ModelCacheEntry::operator=(ModelCacheEntry&&) noexcept = default;

CModelCache::CModelCache() {
    Reset();
}

CModelCache::~CModelCache() {
    FreeAll();
}

void CModelCache::Reset() {
    entries_.clear();
    index_.clear();
    idCounter_ = 1;
}

// Keeps idCounter_, so ids given out before are not handed out again; Reset starts them over.
void CModelCache::FreeAll() {
    entries_.clear();
    index_.clear();
}

int32_t CModelCache::Load(const char* fileName, int flag) {
    if (fileName == nullptr) return 0;
    for (ModelCacheEntry& entry : entries_) {
        if (NamesMatch(entry.fileName, fileName)) {
            ++entry.referenceCount;
            return entry.modelId;
        }
    }
    if (idCounter_ == std::numeric_limits<int32_t>::max()) {
        DebugLog("CModelCache::Load : (ERROR) : no model ids left for %s.\n", fileName);
        return 0;
    }
    auto mesh = std::make_unique<CMesh>();
    // A failed load uses up no id, since only AddEntry advances the counter.
    if (!mesh->LoadFromFile(fileName, flag, textures_)) return 0;
    return AddEntry(std::move(mesh), fileName);
}

int32_t CModelCache::AddEntry(std::unique_ptr<CMesh> mesh, const char* fileName) {
    ++idCounter_;
    mesh->SetModelId(idCounter_);
    ModelCacheEntry entry;
    entry.mesh = std::move(mesh);
    entry.modelId = idCounter_;
    entry.referenceCount = 1;
    entry.fileName = fileName;
    entries_.push_back(std::move(entry));
    RebuildIndex();
    return idCounter_;
}

void CModelCache::Release(int32_t modelId) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->modelId != modelId) continue;
        if (--entry->referenceCount <= 0) FreeEntry(entry);
        // FreeEntry may have erased the element, so the loop must not step on from it.
        break;
    }
    RebuildIndex();
}

void CModelCache::FreeEntry(EntryList::const_iterator entry) {
    const size_t slot = static_cast<size_t>(entry->modelId / IDS_PER_SLOT);
    // Erasing would leave a dead iterator in the slot. With ids 8 and 9 loaded, freeing 8 sets
    // slot 1 to the end, and RebuildIndex then points it at 9.
    if (slot < index_.size() && index_[slot] == entry) index_[slot] = entries_.end();
    entries_.erase(entry);
}

void CModelCache::RebuildIndex() {
    if (entries_.empty()) return;
    // The last entry has the largest id: id 17 gives 17 / 8 + 1 = 3 slots.
    const size_t slots = static_cast<size_t>(entries_.back().modelId / IDS_PER_SLOT) + 1;
    if (index_.size() < slots) index_.resize(slots, entries_.end());
    int32_t previousGroup = -1;
    for (auto entry = entries_.cbegin(); entry != entries_.cend(); ++entry) {
        const int32_t group = entry->modelId / IDS_PER_SLOT;
        if (group != previousGroup) index_[static_cast<size_t>(group)] = entry;
        previousGroup = group;
    }
}

CMesh* CModelCache::Get(int32_t modelId) const {
    if (modelId <= 0) return nullptr;
    const size_t slot = static_cast<size_t>(modelId / IDS_PER_SLOT);
    if (slot >= index_.size()) return nullptr;
    // Entries run in rising id order, so the walk ends at the first larger id.
    for (auto entry = index_[slot]; entry != entries_.cend() && entry->modelId <= modelId; ++entry) {
        if (entry->modelId == modelId) return entry->mesh.get();
    }
    return nullptr;
}
