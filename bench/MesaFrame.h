#pragma once

#include <cstdint>
#include <vector>

#include "ReferenceFrame.h"

namespace bench {

// The reference frame through Mesa's off-screen renderer: the same backdrop
// pixels and depth, meshes, textures and particles into an 800 x 600 5-6-5
// buffer with a 16-bit depth buffer, drawn as the CPU device draws them
// (see MesaFrame.cpp for how the conventions are matched).
class MesaFrame {
public:
    MesaFrame();
    ~MesaFrame();
    MesaFrame(const MesaFrame&) = delete;
    MesaFrame& operator=(const MesaFrame&) = delete;

    // False when no off-screen context could be made.
    bool Ok() const { return context_ != nullptr; }
    void Backdrop();
    void Triangles();
    void Clear();
    // Waits for the frame; rows from the top.
    std::vector<uint16_t> Pixels();

private:
    ReferenceScene scene_ = BuildReferenceScene();
    std::vector<uint16_t> buffer_;
    void* context_ = nullptr;
    unsigned textures_[2] = {0, 0};
};

// True when this build can draw through Mesa (the library was found).
bool MesaAvailable();

}  // namespace bench
