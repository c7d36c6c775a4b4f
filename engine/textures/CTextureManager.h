#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/GfxTypes.h"

class cFileHandle;
class CImage;
namespace platform::gfx {
class DrawSystem;
class RenderDevice;
class Surface;
struct DeviceDesc;
}  // namespace platform::gfx

// A texture of a ".cnk" bank: its name and the offset of its image.
struct TextureBankEntry {
    std::string name;
    uint32_t offset = 0;
};

// The one owner of every device texture. Callers ask for a texture by file
// name and hold the texture id they get (issued from 1 upward, never reused,
// -1 for none); they add and drop references and ask for the texture of an
// id each time they draw. Each ".ink" image is loaded once, from the open
// texture bank when it holds the name, else from the data folders, into a
// texture surface in one of three device formats (1555, 565, 4444). Lost
// surfaces are reloaded. Failures go to the texture log "texture.err".
class CTextureManager {
public:
    CTextureManager();
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Finds the device's 1555, 565 and 4444 texture formats; false (and a
    // debug-log line) when one is missing. The device description gives the
    // texture size rules (powers of two, square) and its largest texture,
    // beyond which a texture file's picture is refused before it is decoded;
    // without one there are no rules and the CPU device's largest texture.
    bool FindTextureFormats(platform::gfx::RenderDevice* device, platform::gfx::DrawSystem* drawSystem,
                            const platform::gfx::DeviceDesc* deviceDesc = nullptr);

    // The id of the named texture with one more reference, loading it on
    // first use; -1 when it cannot be loaded (the attempt still uses up an
    // id) or the name is longer than 79 characters. Names are compared
    // exactly (case matters).
    int AddTextureRef(const char* name, uint8_t flag);
    // Drops one reference; the texture is freed at zero. Unknown ids are
    // ignored.
    void RemoveTextureRef(int id);
    // The texture surface of an id for drawing, reloading it when it was
    // lost; null for an id that names no texture.
    platform::gfx::Surface* getD3DTexture(int id);
    bool IsKnownTexture(int id) const;
    // Releases the surface and loads the texture again; false for an id that
    // is not loaded or a load that fails.
    bool ReloadTexture(int id);

    // Opens the texture bank of a figure file: "./Data/ink" plus the name
    // from its last slash on, with "cnk" in place of its last three
    // characters. 1, or -1 when the file does not open or is not a valid
    // bank (more than 750 entries, a name that fills its field, a cut
    // table); nothing changes then.
    int OpenBank(const char* figureFileName);
    // Stops looking in the bank; the file stays open until the next bank.
    void CloseBank();
    bool IsBankOpen() const { return bankOpen_; }

    // Appends the text to "texture.err" unchanged.
    void WriteLog(const char* text);

    // The last id issued (0 before the first).
    int GetLastId() const { return lastId_; }
    // Size and pixel format of a loaded texture; false for an unknown id.
    bool GetTextureInfo(int id, uint32_t& width, uint32_t& height, ImagePixelFormat& format) const;
    int GetRefCount(int id) const;

private:
    struct TextureRecord;
    struct SurfaceTemplate {
        platform::gfx::PixelFormat format;
        bool found = false;
    };
    static constexpr size_t HASH_BUCKETS = 1000;

    void OpenLog();
    void CloseLog();
    void LogText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void LogFailure(const TextureRecord& record, const char* text);
    int AddTexture(const char* name, uint8_t flag);
    bool LoadTexture(TextureRecord& record);
    void LinkTexture(std::unique_ptr<TextureRecord> record);
    void DeleteTexture(TextureRecord* record);
    void ReleaseSurface(TextureRecord& record);
    const TextureBankEntry* FindBankEntry(const std::string& name) const;
    bool IsInList(int id) const;
    TextureRecord* FindInList(int id) const;
    TextureRecord* FindInHash(int id) const;
    bool createDDTextureSurfaceSurface(TextureRecord& record);

    std::unique_ptr<cFileHandle> log_;
    // Newest first.
    std::vector<std::unique_ptr<TextureRecord>> records_;
    std::array<std::vector<TextureRecord*>, HASH_BUCKETS> hash_;
    int lastId_ = 0;
    SurfaceTemplate templates_[3];
    platform::gfx::RenderDevice* device_ = nullptr;
    platform::gfx::DrawSystem* drawSystem_ = nullptr;
    uint32_t textureCaps_ = 0;
    uint32_t largestWidth_;
    uint32_t largestHeight_;
    bool bankOpen_ = false;
    std::unique_ptr<cFileHandle> bankFile_;
    std::vector<TextureBankEntry> bankEntries_;
};
