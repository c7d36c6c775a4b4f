/*
 * Builds simple figures and their animation clips in memory and writes them out as a figure text
 * file with a clip bank beside it. Each vertex hangs on one bone with full weight, and clips reach
 * bones by name, so the names in a clip have to match the figure's. WalkClip is the base that
 * MovingClip and StillClip alter, while FallClip and LyingClip share TurningClip, which makes the
 * end of a fall the same pose as lying. CharacterClips then deals clips out to the actions, and
 * WriteFigureTypeFiles stores such a list.
 */
#include "tools/forge/figure/FigureShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/figure/FigureTypeTable.h"
#include "things/ThingTables.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace forge {

NatFigureDesc StandingFigure(float half, float height, const std::string& texture) {
    NatFigureDesc figure;
    figure.hasHierarchy = true;
    NatBoneDesc root;
    root.name = "root";
    figure.bones.push_back(root);
    figure.hasPhysique = true;
    NatPhysiqueMeshDesc mesh;
    // Corners 0-3 the board across x, 4-7 the board across y.
    const float corners[8][3] = {{-half, 0, 0}, {half, 0, 0}, {half, 0, height}, {-half, 0, height},
                                 {0, -half, 0}, {0, half, 0}, {0, half, height}, {0, -half, height}};
    for (const auto& corner : corners) {
        // The root has no translation, so a corner's offset from it is the corner's own position.
        mesh.vertices.push_back({{"root", 1.0f, {corner[0], corner[1], corner[2]}}});
    }
    mesh.texCoords = {{0.0f, 0.0f}};
    mesh.commands.push_back({NAT_COMMAND_TEXTURE, {}, texture, true});
    std::vector<std::pair<int32_t, int32_t>> faces;
    for (const int board : {0, 4}) {
        const int a = board;
        const int b = board + 1;
        const int c = board + 2;
        const int d = board + 3;
        // The first two triangles cover one side of the board and the last two repeat them in
        // reverse order, so the board can be seen from both sides. The two boards together give 8
        // triangles.
        for (const int corner : {a, b, c, a, c, d, a, c, b, a, d, c}) faces.push_back({corner, 0});
    }
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, faces, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return figure;
}

// Works in two passes over the boxes: the first places the bones, the second hangs the vertices on
// them. They cannot be merged, because a later box on the same bone may still lower its origin and
// change the offsets of earlier boxes.
NatFigureDesc BoxFigure(const std::vector<FigureBox>& boxes, const std::string& texture,
                        const std::vector<std::array<float, 2>>& texCoords, const std::string& pivotBone) {
    NatFigureDesc figure;
    figure.hasHierarchy = true;
    NatBoneDesc root;
    root.name = "root";
    const auto find = [&root](const std::string& name) -> NatBoneDesc* {
        for (NatBoneDesc& child : root.children) {
            if (child.name == name) return &child;
        }
        return nullptr;
    };
    for (const FigureBox& box : boxes) {
        // Adding a child may move the vector's storage, so the bone is looked up again for each
        // box and no pointer is kept across a push_back.
        NatBoneDesc* bone = find(box.bone);
        if (bone == nullptr) {
            root.children.push_back(NatBoneDesc{});
            bone = &root.children.back();
            bone->name = box.bone;
            bone->hasTranslation = true;
            // The pivot bone stays at the figure's origin, whatever its boxes are.
            if (bone->name == pivotBone) continue;
            bone->translation[0] = (box.x0 + box.x1) / 2.0f;
            bone->translation[1] = (box.y0 + box.y1) / 2.0f;
            bone->translation[2] = box.z0;
        }
        // The first box sets x and y and the lowest box sets z. A first box with x 2 to 6, y 0 to
        // 4 and z0 10, then one with z0 8, puts the origin at (4, 2, 8).
        if (bone->name != pivotBone) bone->translation[2] = std::min(bone->translation[2], box.z0);
    }
    figure.bones.push_back(root);
    figure.hasPhysique = true;
    NatPhysiqueMeshDesc mesh;
    mesh.texCoords = texCoords;
    mesh.commands.push_back({NAT_COMMAND_TEXTURE, {}, texture, true});
    std::vector<std::pair<int32_t, int32_t>> corners;
    for (const FigureBox& box : boxes) {
        const float* origin = find(box.bone)->translation;
        // The six faces by their corners (bit 0 x, bit 1 y, bit 2 z), each
        // running clockwise seen from outside the box, the side the game
        // draws. Each face has corners of its own and one side only, so that
        // the normal the game computes from its triangles is the face's own
        // and the box is lit face by face.
        constexpr int FACES[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& face : FACES) {
            // Indices in a face count from its own first vertex. The second face of the first box
            // starts at 4, so its triangles are 4, 5, 6 and 4, 6, 7.
            const auto first = static_cast<int32_t>(mesh.vertices.size());
            for (const int corner : face) {
                // Corner 5 is binary 101 and takes x1, y0 and z1.
                const float x = (corner & 1) != 0 ? box.x1 : box.x0;
                const float y = (corner & 2) != 0 ? box.y1 : box.y0;
                const float z = (corner & 4) != 0 ? box.z1 : box.z0;
                // Taking the origin away here cancels the bone's translation, so at rest the box
                // stands exactly where its coordinates say.
                mesh.vertices.push_back({{box.bone, 1.0f, {x - origin[0], y - origin[1], z - origin[2]}}});
            }
            // All corners of a box share one texture coordinate, so the whole box takes its colour
            // from a single point of the texture.
            for (const int corner : {0, 1, 2, 0, 2, 3}) corners.push_back({first + corner, box.texCoord});
        }
    }
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, corners, "", true});
    figure.physiqueMeshes.push_back(mesh);
    return figure;
}

NatAnimationDesc CarryClip(float forward) {
    NatAnimationDesc clip;
    clip.hasRootTrack = true;
    clip.rootTrack.bone = "root";
    NatKeyDesc start;
    start.time = 0.0f;
    start.hasTranslation = true;
    NatKeyDesc end = start;
    end.time = 1000.0f;
    // Forward is toward -y, so a positive distance gives a negative translation.
    end.translation[1] = -forward;
    clip.rootTrack.keys = {start, end};
    return clip;
}

NatAnimationDesc WalkClip() {
    NatAnimationDesc clip;
    NatTrackDesc body;
    body.bone = "body";
    NatKeyDesc first;
    first.time = 0.0f;
    first.hasAngles = true;
    NatKeyDesc last;
    last.time = 1000.0f;
    last.hasAngles = true;
    last.angles[2] = 90.0f;
    body.keys = {first, last};
    clip.tracks.push_back(body);
    clip.hasRootTrack = true;
    clip.rootTrack.bone = "root";
    NatKeyDesc start;
    start.time = 0.0f;
    start.hasTranslation = true;
    // The root starts at 5 rather than 0 and ends at 105, a move of 100 in one second.
    start.translation[0] = 5.0f;
    NatKeyDesc end = start;
    end.time = 1000.0f;
    end.translation[0] = 105.0f;
    clip.rootTrack.keys = {start, end};
    return clip;
}

NatAnimationDesc MovingClip(float milliseconds, float dx, float dy) {
    NatAnimationDesc clip = WalkClip();
    // Relies on WalkClip giving one track and two keys in both tracks; a change there has to be
    // matched here.
    clip.tracks[0].keys[1].time = milliseconds;
    NatKeyDesc& end = clip.rootTrack.keys[1];
    end.time = milliseconds;
    // The distance is added to the walk's starting offset: dx 30 ends at 5 + 30 = 35.
    end.translation[0] = clip.rootTrack.keys[0].translation[0] + dx;
    end.translation[1] = clip.rootTrack.keys[0].translation[1] + dy;
    return clip;
}

NatAnimationDesc StillClip() {
    NatAnimationDesc clip = MovingClip(1000.0f, 0.0f, 0.0f);
    // MovingClip with no distance leaves both root keys at 5, so they are set back to 0. The body
    // track keeps its quarter turn; only the root is held still.
    for (NatKeyDesc& key : clip.rootTrack.keys) key.translation[0] = 0.0f;
    return clip;
}

namespace {

// The keys of a fall: a quarter turn in steps small enough that the parts,
// whose places move straight from key to key while they turn, stay
// together.
constexpr int FALL_STEPS = 6;
constexpr float QUARTER_TURN_DEGREES = 90.0f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// How far the figure reaches toward +x, the side its top comes down on.
float ReachTowardPlusX(const NatFigureDesc& figure) {
    // Starting at 0 means the reach is never negative, even for a figure that lies wholly on the
    // -x side.
    float reach = 0.0f;
    if (figure.bones.empty()) return reach;
    const NatBoneDesc& root = figure.bones.front();
    for (const NatPhysiqueMeshDesc& mesh : figure.physiqueMeshes) {
        for (const std::vector<NatInfluenceDesc>& vertex : mesh.vertices) {
            for (const NatInfluenceDesc& influence : vertex) {
                float origin = 0.0f;
                for (const NatBoneDesc& bone : root.children) {
                    // An influence on the root, or on a bone that is not its direct child, keeps
                    // the origin 0.
                    if (bone.name == influence.bone) origin = bone.translation[0];
                }
                // A bone resting at x 4 with a vertex offset of 2 reaches 6.
                reach = std::max(reach, origin + influence.offset[0]);
            }
        }
    }
    return reach;
}

// The key of one bone turned by the angle about y around the root's origin
// and lifted: a key's translation moves the bone from its rest place, and
// its rotation turns what hangs on the bone about the bone's origin.
NatKeyDesc TurnedKey(const NatBoneDesc& bone, float time, float degrees, float lift) {
    const float c = std::cos(degrees * DEGREES_TO_RADIANS);
    const float s = std::sin(degrees * DEGREES_TO_RADIANS);
    NatKeyDesc key;
    key.time = time;
    key.hasAngles = true;
    key.angles[1] = degrees;
    key.hasTranslation = true;
    const float* o = bone.translation;
    // The rest place is turned about y and then taken away again, leaving the move from rest. At
    // 90 degrees with lift 6, a bone at (2, 0, 30) gets 30 - 2 = 28 in x and -2 + 6 - 30 = -26 in
    // z, and so ends at (30, 0, 4).
    key.translation[0] = c * o[0] + s * o[2] - o[0];
    key.translation[1] = 0.0f;
    // The lift grows with the sine just as the turn pushes the +x side down, so a point at height
    // 0 and full reach stays at height 0 through the whole turn.
    key.translation[2] = -s * o[0] + c * o[2] + s * lift - o[2];
    return key;
}

// A clip whose bones turn from one angle to another over the time.
NatAnimationDesc TurningClip(const NatFigureDesc& figure, float milliseconds, float from, float to) {
    NatAnimationDesc clip = CarryClip(0.0f);
    // CarryClip ends at 1000, so its last key is moved to the wanted length while the first stays
    // at 0.
    for (NatKeyDesc& key : clip.rootTrack.keys) key.time = key.time > 0.0f ? milliseconds : 0.0f;
    if (figure.bones.empty()) return clip;
    const float lift = ReachTowardPlusX(figure);
    // Only the root's direct children get tracks; a figure with nothing but a root gets a clip
    // that just holds the root in place.
    for (const NatBoneDesc& bone : figure.bones.front().children) {
        NatTrackDesc track;
        track.bone = bone.name;
        // Both ends are included, so there are seven keys. A fall of 600 milliseconds has one
        // every 100, each 15 degrees further.
        for (int step = 0; step <= FALL_STEPS; ++step) {
            const float part = static_cast<float>(step) / FALL_STEPS;
            track.keys.push_back(TurnedKey(bone, milliseconds * part, from + (to - from) * part, lift));
        }
        clip.tracks.push_back(track);
    }
    return clip;
}

}  // namespace

NatAnimationDesc FallClip(const NatFigureDesc& figure, float milliseconds) {
    return TurningClip(figure, milliseconds, 0.0f, QUARTER_TURN_DEGREES);
}

NatAnimationDesc LyingClip(const NatFigureDesc& figure) {
    // Equal start and end angles make every key the same pose.
    return TurningClip(figure, 1000.0f, QUARTER_TURN_DEGREES, QUARTER_TURN_DEGREES);
}

std::vector<std::pair<std::string, NatAnimationDesc>> CharacterClips(const NatAnimationDesc& still,
                                                                      const NatAnimationDesc& walk,
                                                                      const NatAnimationDesc& run) {
    std::vector<std::pair<std::string, NatAnimationDesc>> clips;
    for (int32_t action = 0; action < CHARACTER_ANIM_COUNT; ++action) {
        bool walks = false;
        bool runs = false;
        for (const auto& stance : WeaponStanceTable) {
            // One weapon stance using the action is enough to mark it. If an action serves as both
            // walk and run, walk wins below.
            walks = walks || stance[STANCE_WALK] == action;
            runs = runs || stance[STANCE_RUN] == action;
        }
        clips.emplace_back(CharacterAnimNames[action], walks ? walk : runs ? run : still);
    }
    return clips;
}

bool WriteFigureTypeFiles(std::string_view folder, uint32_t figureType, const NatFigureDesc& figure,
                          const std::vector<std::pair<std::string, NatAnimationDesc>>& stateClips) {
    // The type is checked before it is used as an index into the table.
    if (figureType >= static_cast<uint32_t>(FIGURE_TYPE_COUNT)) return false;
    const std::string path = FigureTypeTable[figureType].figurePath;
    const size_t slash = path.find('/');
    const size_t dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos) return false;
    // The stem runs from after the first slash to the last dot. For "abc/fig.nat" it is "fig", a
    // state "Walk" is stored as "figWalk.nab", and the bank goes to "abc/fig.cnb".
    const std::string stem = path.substr(slash + 1, dot - slash - 1);
    const std::string anims = std::string(folder) + "/Data/Anims/";
    // The figure is written first, and if that fails no bank is written.
    if (!WriteTextFile(anims + path, WriteNatText(figure))) return false;
    std::vector<AnimBankClip> clips;
    for (const auto& [state, clip] : stateClips) clips.push_back({stem + state + ".nab", WriteNabClip(clip)});
    return WriteFile(anims + path.substr(0, dot) + ".cnb", WriteAnimBank(clips));
}

}  // namespace forge
