/*
 * Keeps loaded textures shared by name and counted by reference, each with a device surface filled
 * from an image. FindTextureFormats must succeed first, since it stores the draw system, size
 * rules and format templates that surface creation uses. AddTextureRef returns an existing
 * record's id or loads a new one, from the open bank when it lists the name and otherwise from a
 * file. records_ owns the records while hash_ holds plain pointers for lookup by id, so both
 * change together. getD3DTexture hands out the surface and reloads it when lost; RemoveTextureRef
 * deletes the record with its last reference.
 */
#include "engine/textures/CTextureManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "engine/display/SurfaceUtilities.h"
#include "engine/textures/CImage.h"
#include "engine/textures/TextureFileLayout.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

namespace gfx = platform::gfx;

// One loaded texture.
struct CTextureManager::TextureRecord {
    int id = -1;
    std::string name;
    // The surface's size after the device's size rules.
    uint32_t width = 0;
    uint32_t height = 0;
    // Holds the record's one reference, given back by ReleaseSurface; the record has no destructor
    // that would do it.
    gfx::Surface* surface = nullptr;
    // The surface as the device samples it; the same object, no reference
    // of its own.
    gfx::Surface* texture = nullptr;
    ImagePixelFormat format;
    uint8_t flag = 0;
    int refCount = 0;
    uint32_t lastUse = 0;
    // Set only when a load has run to its end. A reload that fails leaves it false, so the next
    // getD3DTexture tries again.
    bool valid = false;
    int32_t uniqueness = -1;
};

namespace {

// The texture formats the manager looks for, in template order.
struct FormatKey {
    const char* name;
    int32_t alpha;
    uint32_t redMask, greenMask, blueMask, alphaMask;
};
// The order is fixed: createDDTextureSurfaceSurface picks from templates_ by the same positions, 0
// for 1555, 1 for 565 and 2 for 4444.
const FormatKey FORMAT_KEYS[3] = {
    {"1555", 1, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {"565", 0, 0xF800, 0x07E0, 0x001F, 0},
    {"4444", 1, 0x0F00, 0x00F0, 0x000F, 0xF000},
};

// The version is cut to 32 bits and serves only to be compared for equality; -1 stands for no
// surface.
int32_t UniquenessOf(const gfx::Surface* surface) {
    if (surface == nullptr) return -1;
    return static_cast<int32_t>(static_cast<uint32_t>(surface->ContentVersion()));
}

// 100 gives 128, 64 stays 64 and 0 gives 1. The second loop test stops at the top bit, where
// another shift would make power 0 and the loop endless.
uint32_t PowerOfTwoAtLeast(uint32_t value) {
    uint32_t power = 1;
    while (power < value && power < 0x80000000u) power <<= 1;
    return power;
}

// Folds A to Z only, whatever the locale. Sizes are compared first because std::equal reads as
// many characters from right as left has.
bool SameNameIgnoringCase(const std::string& left, const std::string& right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(a) == lower(b);
           });
}

const char* WALL_TEXTURE = "wall04.ink";

}  // namespace

CTextureManager::CTextureManager()
    : largestWidth_(gfx::MAX_TEXTURE_SIZE),
      largestHeight_(gfx::MAX_TEXTURE_SIZE),
      bankFile_(std::make_unique<cFileHandle>()) {
    OpenLog();
}

CTextureManager::~CTextureManager() {
    CloseLog();
    for (std::unique_ptr<TextureRecord>& record : records_) ReleaseSurface(*record);
    records_.clear();
    for (std::vector<TextureRecord*>& bucket : hash_) bucket.clear();
    bankFile_.reset();
}

void CTextureManager::OpenLog() {
    log_ = std::make_unique<cFileHandle>();
    if (log_->Open("texture.err", "wb") != 0) log_.reset();
}

void CTextureManager::CloseLog() {
    if (log_ != nullptr) log_->Close();
    log_.reset();
}

void CTextureManager::WriteLog(const char* text) {
    if (log_ == nullptr || text == nullptr) return;
    log_->Write(text, 1, std::strlen(text));
}

void CTextureManager::LogText(const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    WriteLog(text);
}

void CTextureManager::LogFailure(const TextureRecord& record, const char* text) {
    LogText("file %s: %s\n", record.name.c_str(), text);
}

bool CTextureManager::FindTextureFormats(gfx::RenderDevice* device, gfx::DrawSystem* drawSystem,
                                         const gfx::DeviceDesc* deviceDesc) {
    if (device == nullptr || drawSystem == nullptr) return false;
    device_ = device;
    drawSystem_ = drawSystem;
    // Without a description no size rule applies and the library's largest size stands.
    textureCaps_ = deviceDesc != nullptr ? deviceDesc->textureCaps : 0;
    largestWidth_ = deviceDesc != nullptr ? deviceDesc->maxTextureWidth : gfx::MAX_TEXTURE_SIZE;
    largestHeight_ = deviceDesc != nullptr ? deviceDesc->maxTextureHeight : gfx::MAX_TEXTURE_SIZE;
    const std::vector<gfx::PixelFormat> offered = device->EnumerateTextureFormats();
    for (size_t i = 0; i < 3; ++i) {
        const FormatKey& key = FORMAT_KEYS[i];
        TextureFormatRequest request;
        request.bitCount = 16;
        request.alpha = key.alpha;
        request.redMask = key.redMask;
        request.greenMask = key.greenMask;
        request.blueMask = key.blueMask;
        request.alphaMask = key.alphaMask;
        request.result = &templates_[i].format;
        for (const gfx::PixelFormat& candidate : offered) {
            if (MatchTextureFormat(&candidate, &request) == TEXTURE_FORMAT_STOP) break;
        }
        templates_[i].found = request.found != 0;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!templates_[i].found) {
            DebugLog("Can't find support for %s texture format.\n", FORMAT_KEYS[i].name);
            return false;
        }
    }
    return true;
}

int CTextureManager::AddTextureRef(const char* name, uint8_t flag) {
    if (name == nullptr) return -1;
    if (std::strlen(name) >= TEXTURE_NAME_SIZE) {
        DebugLog("CTextureManager::AddTextureRef : (ERROR) : texture name of %zu characters is too long\n",
                 std::strlen(name));
        return -1;
    }
    // A name already loaded costs only a count: its id is returned and flag is ignored. The
    // comparison is case-sensitive, unlike the bank lookup, so two spellings make two records.
    for (const std::unique_ptr<TextureRecord>& record : records_) {
        if (record->name == name) {
            ++record->refCount;
            record->lastUse = GetSystemTime();
            if (record->name == WALL_TEXTURE) {
                LogText("****adding wall texture ref texture ref %i\n", record->refCount);
            }
            return record->id;
        }
    }
    return AddTexture(name, flag);
}

int CTextureManager::AddTexture(const char* name, uint8_t flag) {
    auto record = std::make_unique<TextureRecord>();
    // A failed load still uses up its id, so ids can have gaps, and a deleted record's id is not
    // given out again.
    record->id = ++lastId_;
    record->name = name;
    record->refCount = 1;
    record->flag = flag;
    record->lastUse = GetSystemTime();
    if (!LoadTexture(*record)) {
        // The load can fail after the surface was created, for instance in the pixel copy, so it
        // must be released here.
        ReleaseSurface(*record);
        return -1;
    }
    const int id = record->id;
    LinkTexture(std::move(record));
    return id;
}

void CTextureManager::LinkTexture(std::unique_ptr<TextureRecord> record) {
    if (record->name == WALL_TEXTURE) WriteLog("****Adding wall texture\n");
    // The pointer is taken before the move below empties record. It stays good as records_ grows,
    // because only the unique_ptr moves, not the record it owns.
    hash_[static_cast<size_t>(record->id) % HASH_BUCKETS].push_back(record.get());
    records_.insert(records_.begin(), std::move(record));
}

bool CTextureManager::LoadTexture(TextureRecord& record) {
    if (!record.name.empty()) {
        CImage image;
        image.SetLargestDecodedSize(largestWidth_, largestHeight_);
        // An open bank goes first. A name it lists is read from there alone: if that read fails,
        // the separate file is not tried.
        const TextureBankEntry* entry = bankOpen_ ? FindBankEntry(record.name) : nullptr;
        const bool read = entry != nullptr ? image.ReadFromHandle(bankFile_.get(), static_cast<long>(entry->offset))
                                           : image.LoadFromFile(record.name.c_str());
        if (!read) {
            LogFailure(record, "File Not Found\n");
            return false;
        }
        record.format = image.GetFormat();
        record.width = image.GetWidth();
        record.height = image.GetHeight();
        if (!createDDTextureSurfaceSurface(record)) {
            LogFailure(record, "Unable to create DD Surface\n");
            return false;
        }
        record.uniqueness = UniquenessOf(record.surface);
        if (!image.copyToDDSurface(record.surface)) {
            LogFailure(record, "Unable to copy to DD surface\n");
            return false;
        }
        record.texture = record.surface;
        if (record.texture == nullptr) {
            LogFailure(record, "Unable to get texture handle\n");
            return false;
        }
    }
    record.valid = true;
    // Read again after the copy, since writing pixels may advance the content version;
    // getD3DTexture compares with this value. An empty name skips the image and ends here with no
    // surface and -1.
    record.uniqueness = UniquenessOf(record.surface);
    return true;
}

bool CTextureManager::createDDTextureSurfaceSurface(TextureRecord& record) {
    size_t templateIndex = 0;
    switch (record.format.formatId) {
        case IMAGE_FORMAT_1555:
            templateIndex = 0;
            break;
        case IMAGE_FORMAT_565:
            templateIndex = 1;
            break;
        case IMAGE_FORMAT_4444:
            templateIndex = 2;
            break;
        default:
            DebugLog("CTextureManager::createDDTextureSurfaceSurface() : Requested pixel format is unsupported.");
            LogFailure(record, "Unknown pixel format\n");
            return false;
    }
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_HEIGHT | gfx::DESC_WIDTH | gfx::DESC_PIXEL_FORMAT;
    desc.caps = gfx::CAPS_TEXTURE | gfx::CAPS_TEXTURE_MANAGE;
    desc.format = templates_[templateIndex].format;
    uint32_t width = record.width;
    uint32_t height = record.height;
    // Rounding comes before squaring, so the larger side is already a power of two: 100 x 60
    // becomes 128 x 64, then 128 x 128 if the device wants squares. The record keeps the enlarged
    // size, which GetTextureInfo reports.
    if ((textureCaps_ & gfx::TEXTURE_CAPS_POW2) != 0) {
        width = PowerOfTwoAtLeast(width);
        height = PowerOfTwoAtLeast(height);
    }
    if ((textureCaps_ & gfx::TEXTURE_CAPS_SQUARE_ONLY) != 0) width = height = std::max(width, height);
    record.width = width;
    record.height = height;
    desc.width = width;
    desc.height = height;

    gfx::Result result = gfx::RESULT_INVALID_OBJECT;
    if (drawSystem_ != nullptr) result = drawSystem_->CreateSurface(desc, record.surface);
    if (gfx::Failed(result)) {
        record.surface = nullptr;
        DebugLog("CTextureManager::createDDTextureSurfaceSurface() : CreateSurface() call failed.");
        LogFailure(record, "Unable to create surface\n");
        LogText("              error_code %x\n", result);
        return false;
    }
    return true;
}

// texture is the same object without a reference, so surface alone is released. Both end null, and
// a second call does nothing.
void CTextureManager::ReleaseSurface(TextureRecord& record) {
    record.texture = nullptr;
    if (record.surface != nullptr) record.surface->Release();
    record.surface = nullptr;
}

void CTextureManager::RemoveTextureRef(int id) {
    TextureRecord* record = FindInList(id);
    if (record == nullptr) return;
    --record->refCount;
    if (record->name == WALL_TEXTURE) LogText("****removing wall texture ref texture ref %i\n", record->refCount);
    if (record->refCount <= 0) DeleteTexture(record);
}

// The record must be in records_. It leaves the hash first and records_ last, because that erase
// destroys it; the pointer is dead on return.
void CTextureManager::DeleteTexture(TextureRecord* record) {
    if (record->name == WALL_TEXTURE) LogText("****Deleting wall texture ref %i\n", record->refCount);
    std::vector<TextureRecord*>& bucket = hash_[static_cast<size_t>(record->id) % HASH_BUCKETS];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), record), bucket.end());
    ReleaseSurface(*record);
    records_.erase(std::find_if(records_.begin(), records_.end(),
                                [record](const std::unique_ptr<TextureRecord>& held) { return held.get() == record; }));
}

CTextureManager::TextureRecord* CTextureManager::FindInList(int id) const {
    for (const std::unique_ptr<TextureRecord>& record : records_) {
        if (record->id == id) return record.get();
    }
    return nullptr;
}

bool CTextureManager::IsInList(int id) const { return FindInList(id) != nullptr; }

// A negative id would turn into a huge size_t and land in some bucket, so it is turned away first.
CTextureManager::TextureRecord* CTextureManager::FindInHash(int id) const {
    if (id < 0) return nullptr;
    for (TextureRecord* record : hash_[static_cast<size_t>(id) % HASH_BUCKETS]) {
        if (record->id == id) return record;
    }
    return nullptr;
}

bool CTextureManager::IsKnownTexture(int id) const { return FindInHash(id) != nullptr; }

// The surface is borrowed: no reference is added, and a reload or the last RemoveTextureRef
// releases it, so ask again for each use rather than keep the pointer.
gfx::Surface* CTextureManager::getD3DTexture(int id) {
    TextureRecord* record = FindInHash(id);
    if (record != nullptr) {
        if (UniquenessOf(record->surface) != record->uniqueness) {
            LogText("getD3DTexture: DDSurface is changed id %i name %s\n", id, record->name.c_str());
            DebugLog("getD3DTexture: DDSurface is changed id %i name %s\n", id, record->name.c_str());
        }
        const bool lost = record->surface != nullptr && record->surface->IsLost() == gfx::RESULT_SURFACE_LOST;
        if (lost || !record->valid) {
            // The result is not checked: after a failed reload record->texture is null, and that
            // is what the caller gets.
            ReloadTexture(id);
            LogText("getD3DTexture: DDSurface is lost or something repaired %i\n", id);
            DebugLog("getD3DTexture: DDSurface is lost or something repaired %i\n", id);
        }
        return record->texture;
    }
    if (IsInList(id)) {
        LogText("getD3DTexture: lost hashTable id %i hash_loc %p\n", id,
                static_cast<const void*>(&hash_[static_cast<size_t>(id) % HASH_BUCKETS]));
    }
    // Ids above lastId_ were never handed out. An id whose texture was deleted returns null
    // without this message.
    if (id < 0 || id > lastId_) {
        LogText("getD3DTexture: no known texture %i\n", id);
        DebugLog("getD3DTexture: no known texture %i\n", id);
    }
    return nullptr;
}

// The record stays linked with its id and reference count, so holders of the id carry on. The
// source is chosen anew: a bank opened or closed since the first load can change where the pixels
// come from.
bool CTextureManager::ReloadTexture(int id) {
    TextureRecord* record = FindInList(id);
    if (record == nullptr) return false;
    ReleaseSurface(*record);
    record->valid = false;
    return LoadTexture(*record);
}

bool CTextureManager::GetTextureInfo(int id, uint32_t& width, uint32_t& height, ImagePixelFormat& format) const {
    const TextureRecord* record = FindInList(id);
    if (record == nullptr) return false;
    width = record->width;
    height = record->height;
    format = record->format;
    return true;
}

int CTextureManager::GetRefCount(int id) const {
    const TextureRecord* record = FindInList(id);
    return record != nullptr ? record->refCount : 0;
}

int CTextureManager::OpenBank(const char* figureFileName) {
    const char* slash = figureFileName != nullptr ? std::strrchr(figureFileName, '/') : nullptr;
    if (slash == nullptr) {
        DebugLog("CTextureManager::OpenBank : (ERROR) : no bank for figure file %s\n",
                 figureFileName != nullptr ? figureFileName : "(null)");
        return -1;
    }
    // slash still points at the '/', so "Data/fig/hero.fig" gives "./Data/ink/hero.fig" and then
    // "./Data/ink/hero.cnk". The last three characters are replaced unseen, so the name needs a
    // three-letter extension.
    std::string path = std::string("./Data/ink") + slash;
    path.replace(path.size() - 3, 3, "cnk");

    auto file = std::make_unique<cFileHandle>();
    if (file->Open(path.c_str(), "rb") != 0) return -1;
    uint8_t header[CNK_HEADER_SIZE];
    if (file->Read(header, CNK_HEADER_SIZE, 1) != 1) {
        DebugLog("CTextureManager::OpenBank : (ERROR) : %s: the bank header is cut short\n", path.c_str());
        return -1;
    }
    ByteReader headerReader(header, sizeof(header));
    const uint32_t count = headerReader.U32();
    if (count > CNK_MAX_ENTRIES) {
        DebugLog("CTextureManager::OpenBank : (ERROR) : %s: %u entries, more than %u\n", path.c_str(), count,
                 CNK_MAX_ENTRIES);
        return -1;
    }
    std::vector<uint8_t> table(size_t{count} * CNK_ENTRY_SIZE);
    // An empty bank is valid: with count 0 there is no table to read.
    if (count > 0 && file->Read(table.data(), table.size(), 1) != 1) {
        DebugLog("CTextureManager::OpenBank : (ERROR) : %s: the entry table is cut short\n", path.c_str());
        return -1;
    }
    std::vector<TextureBankEntry> entries;
    ByteReader reader(table.data(), table.size());
    for (uint32_t i = 0; i < count; ++i) {
        const std::span<const uint8_t> field = reader.Rest().first(CNK_NAME_SIZE);
        if (std::find(field.begin(), field.end(), uint8_t{0}) == field.end()) {
            DebugLog("CTextureManager::OpenBank : (ERROR) : %s: entry %u has a name that fills its field\n",
                     path.c_str(), i);
            return -1;
        }
        TextureBankEntry entry;
        entry.name = reader.FixedString(CNK_NAME_SIZE);
        entry.offset = reader.U32();
        entries.push_back(std::move(entry));
    }
    // Nothing is replaced until every entry has passed, so a failure leaves the earlier bank and
    // its entries in place.
    bankFile_ = std::move(file);
    bankEntries_ = std::move(entries);
    bankOpen_ = true;
    return 1;
}

// Clears the flag only. The file and entries stay until the next successful OpenBank or the
// destructor, and LoadTexture ignores them meanwhile.
void CTextureManager::CloseBank() { bankOpen_ = false; }

// With duplicate names the first in the table wins. The pointer leads into bankEntries_ and is
// good until OpenBank replaces that list.
const TextureBankEntry* CTextureManager::FindBankEntry(const std::string& name) const {
    for (const TextureBankEntry& entry : bankEntries_) {
        if (SameNameIgnoringCase(entry.name, name)) return &entry;
    }
    return nullptr;
}
