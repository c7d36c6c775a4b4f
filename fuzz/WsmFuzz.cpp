// ".wsm" models: the reader, then every way the game draws a model, on the
// CPU device.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/math/Matrix4.h"
#include "engine/scene/CMesh.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMesh mesh;
    if (!mesh.LoadWSM(std::span<const uint8_t>(data, size), nullptr)) return 0;
    platform::gfx::RenderDevice& device = *fuzzsupport::SharedScreen().device;
    Matrix4 matrix;
    matrix.Identity();
    mesh.TransformVertices(matrix);
    mesh.TransformNormals(matrix);
    mesh.CopyNormalsToVertices();
    device.BeginScene();
    mesh.Draw(device, nullptr);
    mesh.DrawProjected(device, nullptr, matrix, 3, -2);
    // Every colouring flag: scroll, flat shading, half u.
    mesh.DrawWithMatrix(device, nullptr, 0x40000 | 0x1000000 | 0x800000, matrix, 0x80FF8040);
    device.EndScene();
    return 0;
}
