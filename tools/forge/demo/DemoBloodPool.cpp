#include "tools/forge/demo/DemoBloodPool.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/scene/WsmWriter.h"

namespace forge {

namespace {

constexpr int FRAME_COUNT = 19;
constexpr uint32_t SIZE = 32;
constexpr uint32_t BLOOD = 0x8A0C0C;
constexpr uint32_t BLOOD_DARK = 0x4A0404;
// The model's half width, the figure size the effect fits it to, and its
// height over the ground so that the ground does not hide it.
constexpr float HALF_WIDTH = 55.0f;
constexpr float LIFT = 1.0f;

// Frame n of the pool: a blot whose edge swells in five lobes, growing from
// a tenth of the picture to nearly all of it; darker at its heart, its rim
// softened.
void WriteFrame(demo::Writer& writer, int frame) {
    std::vector<uint32_t> colours(SIZE * SIZE, 0);
    std::vector<uint8_t> opacity(SIZE * SIZE, 0);
    const float growth = static_cast<float>(frame) / static_cast<float>(FRAME_COUNT - 1);
    const float radius = 2.0f + 12.0f * growth;
    const float centre = (static_cast<float>(SIZE) - 1.0f) / 2.0f;
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float edge = radius * (1.0f + 0.18f * std::sin(5.0f * std::atan2(dy, dx)));
            if (distance > edge) continue;
            const size_t at = y * SIZE + x;
            colours[at] = distance < edge * 0.5f ? BLOOD_DARK : BLOOD;
            opacity[at] = distance > edge - 1.0f ? 8 : 15;
        }
    }
    char name[16];
    std::snprintf(name, sizeof name, "bloodp%02d.ink", frame);
    writer.Ink(name, SIZE, colours, opacity);
}

MeshVertex Corner(float x, float y, float u, float v) {
    MeshVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = LIFT;
    vertex.nz = 1.0f;
    vertex.diffuse = 0xFFFFFFFFu;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

// A square on the ground with the picture stretched once over it; the
// effect sets the picture of the moment in place of the first.
WsmModel PoolModel() {
    WsmModel model;
    model.name = "blood";
    model.vertices = {Corner(-HALF_WIDTH, -HALF_WIDTH, 0, 1), Corner(HALF_WIDTH, -HALF_WIDTH, 1, 1),
                      Corner(HALF_WIDTH, HALF_WIDTH, 1, 0), Corner(-HALF_WIDTH, HALF_WIDTH, 0, 0)};
    model.texCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    model.commands.push_back(WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, "bloodp00.ink", {}, {}});
    model.commands.push_back(WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 2, 0, 2, 3}, {0, 1, 2, 0, 2, 3}});
    SetWsmBox(model, -HALF_WIDTH, -HALF_WIDTH, 0.0f, HALF_WIDTH, HALF_WIDTH, LIFT);
    return model;
}

}  // namespace

bool WriteDemoBloodPool(std::string_view folder) {
    demo::Writer writer{std::string(folder) + "/"};
    for (int frame = 0; frame < FRAME_COUNT; ++frame) WriteFrame(writer, frame);
    return writer.ok && WriteWsm(writer.base + "data/wsm/blood.wsm", PoolModel());
}

}  // namespace forge
