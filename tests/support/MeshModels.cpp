/*
 * Builds small models in memory, each with a name, a box, vertices and the commands that draw
 * them.
 */
#include "tests/support/MeshModels.h"

namespace testsupport {

MeshVertex MeshPoint(float x, float y, float z, uint32_t diffuse) {
    MeshVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.diffuse = diffuse;
    return v;
}

forge::WsmModel SquareModel(const char* texture, float z) {
    forge::WsmModel model;
    model.name = "square";
    forge::SetWsmBox(model, -100, -100, z, 100, 100, z);
    model.vertices = {MeshPoint(-100, -100, z), MeshPoint(100, -100, z), MeshPoint(100, 100, z),
                      MeshPoint(-100, 100, z)};
    // One pair per vertex, in vertex order: corner (-100, -100) gets v = 1 and corner (-100, 100)
    // gets v = 0.
    model.texCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, texture, {}, {}});
    // Both triangles share the diagonal from vertex 0 to vertex 2. The two index lists are equal
    // because positions and texture coordinates run in parallel.
    model.commands.push_back(
        forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}});
    return model;
}

forge::WsmModel CrateModel() {
    forge::WsmModel model;
    model.name = "crate";
    forge::SetWsmBox(model, -30, -20, 0, 30, 20, 30);
    // The first and last points are opposite corners of the box, so this one triangle spans its
    // full size.
    model.vertices = {MeshPoint(-30, -20, 0), MeshPoint(30, -20, 0), MeshPoint(30, 20, 30)};
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 1, 2}, {}});
    return model;
}

}  // namespace testsupport
