/*
 * Builds the demo's scenery, item, treasure and door models out of axis-aligned boxes and paints
 * the small patterned textures that go with them. WriteDemoModels holds the names and sizes,
 * BoxModel turns lists of boxes into vertices, indices and draw commands, and WriteModel saves the
 * result. One Writer carries the folder and the ok flag through the whole run, so a model that
 * fails to save shows in the final return value. Models and textures are joined by name alone: the
 * texture written as "stone.ink" is the one the parts call "stone.tga".
 */
#include "tools/forge/demo/DemoModels.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/ItemTables.h"
#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/scene/WsmWriter.h"

namespace forge {

namespace {

// Two opposite corners. The 0 corner must hold the smaller values, because BoxModel takes the
// lower bounds from it alone and gives the faces fixed outward normals.
struct Block {
    float x0, y0, z0, x1, y1, z1;
};

// Boxes drawn with one texture.
struct Part {
    std::string texture;
    std::vector<Block> blocks;
};

// A model of boxes: each face has vertices of its own with the face's
// outward normal and the texture stretched once over it.
WsmModel BoxModel(const std::string& name, const std::vector<Part>& parts) {
    WsmModel model;
    model.name = name;
    // The bounds start from a real box, not from zero, which would stretch them to the origin for
    // a model standing away from it. So the first part must have at least one block.
    const Block& first = parts.front().blocks.front();
    float low[3] = {first.x0, first.y0, first.z0};
    float high[3] = {first.x1, first.y1, first.z1};
    // In the order of a face's corners, so one corner number serves as vertex offset and as
    // texture index. On the four side faces v is 1 at the foot and 0 at the top.
    model.texCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Part& part : parts) {
        model.commands.push_back(WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, part.texture, {}, {}});
        WsmCommand triangles{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {}, {}};
        for (const Block& b : part.blocks) {
            low[0] = std::min(low[0], b.x0);
            low[1] = std::min(low[1], b.y0);
            low[2] = std::min(low[2], b.z0);
            high[0] = std::max(high[0], b.x1);
            high[1] = std::max(high[1], b.y1);
            high[2] = std::max(high[2], b.z1);
            // Each face's four corners counter-clockwise seen from outside,
            // and its normal; its two triangles run the other way, clockwise
            // seen from outside, the side the game draws and lights.
            struct Face {
                float corners[4][3];
                float normal[3];
            };
            const Face faces[6] = {
                {{{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}, {0, 0, 1}},
                {{{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.z0}}, {0, 0, -1}},
                {{{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}}, {0, -1, 0}},
                {{{b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y1, b.z1}, {b.x1, b.y1, b.z1}}, {0, 1, 0}},
                {{{b.x0, b.y1, b.z0}, {b.x0, b.y0, b.z0}, {b.x0, b.y0, b.z1}, {b.x0, b.y1, b.z1}}, {-1, 0, 0}},
                {{{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x1, b.y0, b.z1}}, {1, 0, 0}},
            };
            for (const Face& face : faces) {
                // A box adds 24 vertices, four for each of six faces, and the indices are 16 bits
                // wide, so a model has room for 2730 boxes.
                const auto base = static_cast<uint16_t>(model.vertices.size());
                for (const auto& corner : face.corners) {
                    MeshVertex vertex;
                    vertex.x = corner[0];
                    vertex.y = corner[1];
                    vertex.z = corner[2];
                    vertex.nx = face.normal[0];
                    vertex.ny = face.normal[1];
                    vertex.nz = face.normal[2];
                    vertex.diffuse = 0xFFFFFFFFu;
                    model.vertices.push_back(vertex);
                }
                // For a box's second face base is 4: the vertex indices are 4, 6, 5, 4, 7, 6,
                // while the texture indices stay 0, 2, 1, 0, 3, 2.
                for (const uint16_t corner : {0, 2, 1, 0, 3, 2}) {
                    triangles.indices.push_back(static_cast<uint16_t>(base + corner));
                    triangles.texCoordIndices.push_back(corner);
                }
            }
        }
        // Added once the part's blocks are all in, so a texture command is followed by a single
        // list holding every box drawn with it.
        model.commands.push_back(triangles);
    }
    SetWsmBox(model, low[0], low[1], low[2], high[0], high[1], high[2]);
    return model;
}

// A texture of a base colour with a pattern of lighter and darker cells
// (stones, bark, leaves), from a fixed seed so that every folder is alike.
void WriteTexture(demo::Writer& writer, const std::string& name, uint32_t colour, uint32_t cell, uint32_t seed) {
    constexpr uint32_t SIZE = 32;
    std::vector<uint32_t> colours(SIZE * SIZE);
    uint32_t state = seed;
    // One shade per cell: a cell of 8 gives a 4 x 4 grid, 16 shades and one spare. The cell size
    // must not be zero and should divide 32, as the callers' sizes do.
    std::vector<float> shades(SIZE * SIZE / (cell * cell) + 1);
    for (float& shade : shades) {
        state = state * 214013u + 2531011u;
        // Fifteen bits of the state become a factor from 0.75 to 1.25. Seed 7 gives 4029102 first,
        // whose upper bits are 61, so a shade of about 0.751.
        shade = 0.75f + static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f * 0.5f;
    }
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            // Dark joints run along the first row and column of a cell. With cells of 2 they would
            // cover three pixels in four, so the bark goes without.
            const bool mortar = cell > 2 && (x % cell == 0 || y % cell == 0);
            const float shade = shades[(y / cell) * (SIZE / cell) + x / cell];
            colours[y * SIZE + x] = demo::Scale(colour, mortar ? 0.55f : shade);
        }
    }
    writer.Ink(name + ".ink", SIZE, colours, std::vector<uint8_t>(colours.size(), 15));
}

void WriteModel(demo::Writer& writer, const WsmModel& model) {
    // After one failure the && skips the remaining model writes and ok stays false.
    writer.ok = writer.ok && WriteWsm(writer.base + "data/wsm/" + model.name + ".wsm", model);
}

}  // namespace

bool WriteDemoModels(std::string_view folder) {
    demo::Writer writer{std::string(folder) + "/"};
    WriteTexture(writer, "stone", 0x9A9080, 8, 7);
    WriteTexture(writer, "bark", 0x5A3C20, 2, 11);
    WriteTexture(writer, "leaves", 0x2E6A24, 4, 13);
    WriteTexture(writer, "metal", 0xB8B8C0, 16, 17);
    WriteTexture(writer, "wood", 0x7A5430, 4, 19);
    WriteTexture(writer, "gold", 0xE0B030, 4, 23);
    WriteTexture(writer, "cloth", 0x7A3A8A, 32, 29);
    const float half = DEMO_WALL_LENGTH / 2.0f;
    const float thick = DEMO_WALL_THICKNESS / 2.0f;
    // With a half length of 60 the wall runs from -60 to 60, and its broken top course from -50 to
    // 30, 12 units higher.
    WriteModel(writer, BoxModel(DEMO_WALL_MODEL, {{"stone.tga",
                                                  {{-half, -thick, 0, half, thick, DEMO_WALL_HEIGHT},
                                                   {-half + 10, -thick, DEMO_WALL_HEIGHT, half - 30, thick,
                                                    DEMO_WALL_HEIGHT + 12}}}}));
    // The cap starts at 104, inside the shaft that ends at 110, so no gap shows between them.
    WriteModel(writer, BoxModel(DEMO_PILLAR_MODEL,
                                {{"stone.tga", {{-12, -12, 0, 12, 12, 110}, {-16, -16, 104, 16, 16, 116}}}}));
    WriteModel(writer, BoxModel(DEMO_TREE_MODEL, {{"bark.tga", {{-6, -6, 0, 6, 6, 60}}},
                                                  {"leaves.tga", {{-30, -30, 50, 30, 30, 110}}}}));
    WriteModel(writer, BoxModel(DEMO_ROCK_MODEL,
                                {{"stone.tga", {{-22, -16, 0, 22, 16, 18}, {-12, -10, 18, 14, 8, 28}}}}));
    // The closed door's blocker stands where the door does, from its hinge.
    WriteModel(writer, BoxModel("door1", {{"wood.tga", {{0, -6, 0, DEMO_DOOR_LENGTH, 6, 90}}}}));
    // Carried and dropped items: a blade, a haft, a pouch, a book...
    for (int32_t index = 0; index < ITEM_MODEL_COUNT; ++index) {
        std::string name = GetItemModelName(index);
        // WriteModel adds ".wsm" itself, so the table's extension comes off; a name without a dot
        // stays whole, since rfind then gives npos.
        name = name.substr(0, name.rfind('.'));
        if (name == "pouch") {
            WriteModel(writer, BoxModel(name, {{"cloth.tga", {{-8, -8, 0, 8, 8, 10}}}}));
        } else if (name == "book") {
            WriteModel(writer, BoxModel(name, {{"cloth.tga", {{-8, -10, 0, 8, 10, 4}}}}));
        } else if (name.find("shi") != std::string::npos || name.find("shld") != std::string::npos) {
            WriteModel(writer, BoxModel(name, {{"metal.tga", {{-14, -2, 0, 14, 2, 30}}}}));
        } else {
            WriteModel(writer,
                       BoxModel(name, {{"wood.tga", {{-2, -2, 0, 2, 2, 12}}}, {"metal.tga", {{-1, -1, 12, 1, 1, 40}}}}));
        }
    }
    WriteModel(writer, BoxModel("goldpile", {{"gold.tga", {{-10, -10, 0, 10, 10, 6}, {-5, -5, 6, 5, 5, 10}}}}));
    WriteModel(writer, BoxModel("armor", {{"metal.tga", {{-14, -8, 0, 14, 8, 10}}}}));
    WriteModel(writer, BoxModel("gentreasure", {{"wood.tga", {{-14, -10, 0, 14, 10, 14}}}}));
    return writer.ok;
}

}  // namespace forge
