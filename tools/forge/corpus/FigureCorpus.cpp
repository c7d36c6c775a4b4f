/*
 * Builds seeds for the figure and clip bank readers from one small skeleton of root, body and
 * head, and one clip, Walk. The same descriptions go out as text figures, as a binary clip and
 * inside banks, so the bone names in skins, segments and tracks must match those made in Bones.
 */
#include "tools/forge/corpus/FuzzCorpus.h"
#include "tools/forge/figure/AnimBankWriter.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace forge {

namespace {

NatBoneDesc Bone(const std::string& name, float z) {
    NatBoneDesc bone;
    bone.name = name;
    bone.hasTranslation = true;
    bone.translation[2] = z;
    bone.hasAngles = true;
    bone.angles[0] = 90.0f;
    return bone;
}

NatFigureDesc Bones() {
    NatFigureDesc figure;
    figure.hasHierarchy = true;
    NatBoneDesc root = Bone("root", 0.0f);
    NatBoneDesc body = Bone("body", 10.0f);
    // Children are copied in when pushed, so the tree is filled from the leaf up; a bone added to
    // body after the next line would not reach root.
    body.children.push_back(Bone("head", 5.0f));
    root.children.push_back(body);
    figure.bones.push_back(root);
    return figure;
}

NatAnimationDesc Walk() {
    NatAnimationDesc clip;
    NatTrackDesc body;
    body.bone = "body";
    NatKeyDesc first;
    first.hasAngles = true;
    // Copies the first key with its hasAngles flag, so only the time and the angle that differ
    // need setting.
    NatKeyDesc last = first;
    last.time = 1000.0f;
    last.angles[2] = 90.0f;
    body.keys = {first, last};
    body.hasEnd = true;
    body.endTime = 1000.0f;
    clip.tracks.push_back(body);
    clip.hasRootTrack = true;
    clip.rootTrack.bone = "root";
    NatKeyDesc start;
    start.hasTranslation = true;
    NatKeyDesc end = start;
    end.time = 1000.0f;
    end.translation[0] = 100.0f;
    clip.rootTrack.keys = {start, end};
    clip.keyList = {{"step", "body"}};
    return clip;
}

}  // namespace

// Figure files for the figure cache, as model 0 ("arracat/arr.nat").
std::vector<CorpusInput> NatCorpus() {
    NatFigureDesc mesh = Bones();
    mesh.hasPhysique = true;
    NatPhysiqueMeshDesc skin;
    skin.vertices.push_back({{"root", 1.0f, {1.0f, 0.0f, 0.0f}}});
    // Two bones share this vertex and their weights sum to 1, as the single weights of the other
    // two vertices do.
    skin.vertices.push_back({{"body", 0.5f, {0.0f, 2.0f, 0.0f}}, {"head", 0.5f, {0.0f, 1.0f, 0.0f}}});
    skin.vertices.push_back({{"head", 1.0f, {0.0f, 0.0f, 3.0f}}});
    skin.texCoords = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    skin.commands.push_back({NAT_COMMAND_TEXTURE, {}, "skin.tga", true});
    skin.commands.push_back({NAT_COMMAND_TEXTURE_STATE, {}, "", false});
    // Each pair picks a vertex and a texture coordinate, so the first number stays below 3 and the
    // second below 2.
    skin.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 1}, {2, 0}}, "", true});
    mesh.physiqueMeshes.push_back(skin);

    NatFigureDesc segments = Bones();
    segments.hasSegments = true;
    NatSegmentDesc body;
    body.bone = "body";
    body.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
    body.texCoords = {{0.0f, 0.0f}};
    body.commands.push_back({NAT_COMMAND_POLY_STRIP, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "", true});
    // The same geometry on another bone; the copy must come after body is complete.
    NatSegmentDesc head = body;
    head.bone = "head";
    segments.segments = {body, head};

    NatFigureDesc animated = mesh;
    animated.hasAnimation = true;
    animated.animation = Walk();

    return {TextInput("mesh-figure", WriteNatText(mesh)), TextInput("segment-figure", WriteNatText(segments)),
            TextInput("animated-figure", WriteNatText(animated)), {"binary-clip", WriteNabClip(Walk())}};
}

// Clip banks for model 0, whose animation slots name "arridle.nab",
// "arrwalk.nab", ... (the harness supplies the figure file).
std::vector<CorpusInput> CnbCorpus() {
    const std::vector<uint8_t> clip = WriteNabClip(Walk());
    NatAnimationDesc still = Walk();
    still.hasRootTrack = false;
    // Keeps just the first key, while the track's end time of 1000 stays, so there is no second
    // key to interpolate towards.
    still.tracks[0].keys.resize(1);
    return {
        {"two-clips", WriteAnimBank({{"arridle.nab", clip}, {"ARRWALK.NAB", clip}})},
        {"still-clip", WriteAnimBank({{"arrdeath.nab", WriteNabClip(still)}}, 7)},
    };
}

}  // namespace forge
