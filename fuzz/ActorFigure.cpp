#include "fuzz/ActorFigure.h"

#include <vector>

#include "core/ByteWriter.h"
#include "fuzz/FuzzSupport.h"
#include "things/cActor.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace fuzzsupport {

namespace {

bool WriteFigureFiles() {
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
    if (!forge::WriteTextFile("Data/Anims/6mm/6mm.nat", forge::WriteNatText(figure))) return false;

    forge::NatAnimationDesc still;
    still.hasRootTrack = true;
    still.rootTrack.bone = "root";
    forge::NatKeyDesc start;
    start.hasTranslation = true;
    forge::NatKeyDesc end = start;
    end.time = 1000.0f;
    still.rootTrack.keys = {start, end};
    return forge::WriteFile("Data/Anims/6mm/6mm.cnb", forge::WriteAnimBank({{"6mmidle.nab", forge::WriteNabClip(still)}}));
}

}  // namespace

bool WriteCharacterFigure() {
    static const bool written = WriteFigureFiles();
    return written;
}

bool WriteBehindThingRecord(const std::string& path, int32_t thingType, const uint8_t* data, size_t size) {
    cActorSaveData record;
    record.kindName = "walker";
    record.thingType = thingType;
    record.id = 200000001;
    record.modelId = CHARACTER_FIGURE;
    record.position = Vector3(10.0f, 20.0f, 2.0f);
    ByteWriter bytes;
    record.Write(bytes);
    bytes.Bytes(data, size);
    const std::vector<uint8_t>& file = bytes.Data();
    return WriteScratchFile(path, file.data(), file.size());
}

}  // namespace fuzzsupport
