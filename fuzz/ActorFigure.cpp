/*
 * Writes the small figure, animation bank and save files that a harness needs before an actor can
 * load. One helper builds a figure with its bank, and the character and item writers differ in the
 * path and clip name they give it. The save writer puts a valid thing record naming the character
 * figure in front of the harness's input.
 */
#include "fuzz/ActorFigure.h"

#include <vector>

#include "core/ByteWriter.h"
#include "engine/figure/FigureTypeTable.h"
#include "fuzz/FuzzSupport.h"
#include "things/cActor.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace fuzzsupport {

namespace {

// A one-bone, one-triangle figure at the path with a bank beside it (the
// path's stem + ".cnb") holding one still clip of the name.
bool WriteFigureFiles(const std::string& path, const std::string& clip) {
    forge::NatFigureDesc figure;
    figure.hasHierarchy = true;
    forge::NatBoneDesc root;
    root.name = "root";
    figure.bones.push_back(root);
    figure.hasPhysique = true;
    forge::NatPhysiqueMeshDesc mesh;
    // The vertices are (0, 0, 1), (10, 5, 1) and (20, 10, 1), all tied to the one bone by its
    // name.
    for (float x : {0.0f, 10.0f, 20.0f}) mesh.vertices.push_back({{"root", 1.0f, {x, x * 0.5f, 1.0f}}});
    mesh.texCoords = {{0.0f, 0.0f}};
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {2, 0}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    if (!forge::WriteTextFile(path, forge::WriteNatText(figure))) return false;

    forge::NatAnimationDesc still;
    still.hasRootTrack = true;
    still.rootTrack.bone = "root";
    forge::NatKeyDesc start;
    start.hasTranslation = true;
    // The end key is a copy that differs only in time, so nothing moves between the two.
    forge::NatKeyDesc end = start;
    end.time = 1000.0f;
    still.rootTrack.keys = {start, end};
    const std::string bank = path.substr(0, path.rfind('.')) + ".cnb";
    return forge::WriteFile(bank, forge::WriteAnimBank({{clip, forge::WriteNabClip(still)}}));
}

}  // namespace

bool WriteCharacterFigure() {
    // The static runs the write on the first call only; a failure is remembered too and not tried
    // again.
    static const bool written = WriteFigureFiles("Data/Anims/6mm/6mm.nat", "6mmidle.nab");
    return written;
}

bool WriteItemFigure(int32_t figureType) {
    const FigureTypeRecord* record = FindFigureType(figureType);
    if (record == nullptr || record->figurePath[0] == '\0') return false;
    const std::string path = record->figurePath;
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A figure path "a/b.nat" has its slash at 1, so the stem is "b" and the clip "b_open.nab";
    // without a slash the stem starts at 0.
    const std::string stem = path.substr(start, path.rfind('.') - start);
    return WriteFigureFiles("Data/Anims/" + path, stem + "_open.nab");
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
    // The input follows the record unchanged and without a length, so its first byte is the first
    // one read after the record.
    bytes.Bytes(data, size);
    const std::vector<uint8_t>& file = bytes.Data();
    return WriteScratchFile(path, file.data(), file.size());
}

}  // namespace fuzzsupport
