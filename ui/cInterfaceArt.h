#pragma once

#include <cstdint>
#include <string>

#include "ui/cInterfaceObject.h"

// The bitmap name that makes an art an invisible but placeable and
// clickable rectangle (filled with the keyed-out green).
inline constexpr const char* TRANSPARENT_ART = "transparent";
// Pure green in 5-6-5: the colour every art keys out.
inline constexpr uint32_t ART_KEY_COLOUR_16 = 0x07E0;

// A picture widget: a bitmap file on a surface of its own, or a plain
// rectangle of its fill colour when it has no bitmap. Pure green pixels are
// never drawn. Most other widgets are arts or are built on arts.
class cInterfaceArt : public cInterfaceObject {
public:
    cInterfaceArt();
    explicit cInterfaceArt(const char* bitmap);
    ~cInterfaceArt() override;

    // Null: no bitmap; "transparent": no bitmap and the keyed-out green as
    // fill colour; otherwise the file name. Takes effect at the next
    // Activate. True.
    bool SetBitmapName(const char* name);
    const char* GetBitmapName() const { return hasBitmap_ ? bitmap_.c_str() : nullptr; }
    // Loads the bitmap (an art whose bitmap does not load draws nothing) or
    // makes the filled surface, places the destination rectangle over the
    // widget's area and keys out pure green. False when an old surface is
    // still referenced elsewhere.
    bool Activate(platform::gfx::DrawSystem* drawSystem) override;
    // The surface of an art without bitmap: widget-sized, in the fill
    // colour.
    bool CreateFilledSurface(platform::gfx::DrawSystem* drawSystem);
    bool LoadBitmapSurface(platform::gfx::DrawSystem* drawSystem);
    // A bitmap-sized surface whose rows are copied from the pixels (rows of
    // rowLength pixels in the surface's own format, one after the other).
    bool CreateFromPixels(platform::gfx::DrawSystem* drawSystem, const void* pixels, int32_t rowLength);
    // Shows the same picture as another art: its surface is shared (each
    // art holds a reference), as are its size, blit settings and source
    // rectangle.
    bool CopyFrom(int32_t unused, const cInterfaceArt& source);

    void SetFillColour(uint32_t colour) { fillColour_ = colour; }
    uint32_t GetFillColour() const { return fillColour_; }
    int32_t GetBitmapWidth() const { return bitmapWidth_; }
    int32_t GetBitmapHeight() const { return bitmapHeight_; }
    void SetBitmapSize(int32_t width, int32_t height) {
        bitmapWidth_ = width;
        bitmapHeight_ = height;
    }

protected:
    bool hasBitmap_ = false;
    std::string bitmap_;
    int32_t bitmapWidth_ = 0;
    int32_t bitmapHeight_ = 0;
    uint32_t fillColour_ = 0x8410;
};
