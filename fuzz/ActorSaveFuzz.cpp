// An actor's save record, read from the input as a saved file into a world
// where the character figure of type 22 exists, so that a record naming it
// reaches the figure's heading, variants and colours.
#include <cstddef>
#include <cstdint>

#include "core/ByteReader.h"
#include "core/cFileHandle.h"
#include "fuzz/FuzzSupport.h"
#include "things/cActor.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/NatWriter.h"
#include "world/CWorld.h"

namespace {

constexpr const char* SECTION = "actor.txt";

// A one-bone figure with one triangle, as "6mm/6mm.nat".
bool WriteCharacterFigure() {
    forge::NatFigureDesc figure;
    figure.hasHierarchy = true;
    forge::NatBoneDesc root;
    root.name = "root";
    figure.bones.push_back(root);
    figure.hasPhysique = true;
    forge::NatPhysiqueMeshDesc mesh;
    for (float x : {0.0f, 10.0f, 20.0f}) mesh.vertices.push_back({{"root", 1.0f, {x, x * 0.5f, 1.0f}}});
    mesh.texCoords = {{0.0f, 0.0f}};
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {2, 0}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return forge::WriteTextFile("Data/Anims/6mm/6mm.nat", forge::WriteNatText(figure));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool figureWritten = WriteCharacterFigure();
    if (!figureWritten || !fuzzsupport::WriteScratchFile(SECTION, data, size)) return 0;
    cActorSaveData record;
    ByteReader bytes(data, size);
    record.Read(bytes);
    CWorld world;
    cActor actor;
    cFileHandle file;
    if (file.Open(SECTION, "rb") != 0) return 0;
    if (actor.LoadFile(&file, &world)) actor.Update(16.0f);
    return 0;
}
