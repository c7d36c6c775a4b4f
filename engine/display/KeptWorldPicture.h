#pragma once

#include <cstdint>
#include <vector>

namespace platform::gfx {
class Surface;
}

// A copy of the render target's colour and depth as the world's part of a
// frame left them, with the device's signature of the drawing that made
// them: a later frame whose world signs the same gets them back instead of
// drawing again.
class KeptWorldPicture {
public:
    // Copies both surfaces (which must stay the ones put back into); false,
    // with nothing kept, when either cannot be read.
    bool Keep(platform::gfx::Surface& colour, platform::gfx::Surface& depth, uint64_t signature);
    // Writes the kept pixels back; false when nothing is kept for these
    // surfaces or either cannot be written.
    bool PutBack(platform::gfx::Surface& colour, platform::gfx::Surface& depth) const;
    // Whether both surfaces hold exactly the kept pixels.
    bool Matches(platform::gfx::Surface& colour, platform::gfx::Surface& depth) const;
    // Whether a picture is kept for these surfaces under this signature.
    bool Holds(const platform::gfx::Surface& colour, const platform::gfx::Surface& depth, uint64_t signature) const;
    void Forget();
    bool IsValid() const { return valid_; }

private:
    struct Plane {
        uint64_t serial = 0;
        uint32_t rowBytes = 0;
        uint32_t height = 0;
        std::vector<uint8_t> pixels;
    };
    static bool Copy(platform::gfx::Surface& surface, Plane& plane);
    static bool Write(platform::gfx::Surface& surface, const Plane& plane);
    static bool Same(platform::gfx::Surface& surface, const Plane& plane);

    bool valid_ = false;
    uint64_t signature_ = 0;
    Plane colour_;
    Plane depth_;
};
