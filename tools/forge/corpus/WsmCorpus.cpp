#include <limits>

#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/scene/WsmWriter.h"

namespace forge {

namespace {

MeshVertex Corner(float x, float y, float z) {
    MeshVertex vertex{};
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.diffuse = 0xFFFFFFFF;
    return vertex;
}

// A square in front of the harness's camera, two triangles, textured.
WsmModel Square() {
    WsmModel model;
    model.name = "square";
    model.modelId = 7;
    SetWsmBox(model, -1, -1, 2, 1, 1, 2);
    model.vertices = {Corner(-1, -1, 2), Corner(1, -1, 2), Corner(1, 1, 2), Corner(-1, 1, 2)};
    model.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    model.commands.push_back(WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, "wood.bmp", {}, {}});
    model.commands.push_back(WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}});
    return model;
}

}  // namespace

std::vector<CorpusInput> WsmCorpus() {
    std::vector<CorpusInput> inputs;
    inputs.push_back({"square", BuildWsm(Square())});
    WsmModel strip = Square();
    strip.commands[1] = WsmCommand{MESH_COMMAND_TRIANGLE_STRIP, 0, 0, "", {0, 1, 3, 2}, {}};
    strip.texCoords.clear();
    inputs.push_back({"strip-without-texture-coordinates", BuildWsm(strip)});

    // A NaN vertex made the flat shade factor NaN, and its conversion to an
    // unsigned integer undefined; so did finite vertices far enough apart to
    // overflow the face normal.
    WsmModel notANumber = Square();
    notANumber.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
    inputs.push_back({"regression-nan-vertex", BuildWsm(notANumber)});
    WsmModel huge = Square();
    huge.vertices[1].x = 3e38f;
    huge.vertices[2].x = 3e38f;
    huge.vertices[2].y = -3e38f;
    huge.vertices[3].y = -3e38f;
    inputs.push_back({"regression-normal-overflows", BuildWsm(huge)});
    return inputs;
}

}  // namespace forge
