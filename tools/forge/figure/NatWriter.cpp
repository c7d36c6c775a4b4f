/*
 * Writes a figure description as text by appending lines to one string. WriteNatText goes through
 * the sections whose flags are set and leaves bones, texture coordinates, commands and tracks to
 * the helpers, with both kinds of mesh sharing the ones for texture coordinates and commands. List
 * sizes come from the lists themselves, except the track count, which the description may set.
 * Names go in unquoted and unchecked, so a line break in one would split its line.
 */
#include "tools/forge/figure/NatWriter.h"

#include <charconv>

namespace forge {
namespace {

void Line(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

std::string Triple(const float v[3]) { return NatNumber(v[0]) + " " + NatNumber(v[1]) + " " + NatNumber(v[2]); }

// Children are written by recursion before the parent's closing brace, so the nesting of the
// braces alone tells which bone hangs below which. The depth of the recursion is the depth of the
// skeleton.
void WriteBone(std::string& out, const NatBoneDesc& bone) {
    Line(out, "bone " + bone.name);
    Line(out, "{");
    if (bone.hasTranslation) Line(out, "t " + Triple(bone.translation));
    if (bone.hasAngles) Line(out, "e " + Triple(bone.angles));
    for (const NatBoneDesc& child : bone.children) WriteBone(out, child);
    Line(out, "}");
}

void WriteTexCoords(std::string& out, const std::vector<std::array<float, 2>>& texCoords) {
    Line(out, "textList " + std::to_string(texCoords.size()));
    Line(out, "{");
    for (const auto& uv : texCoords) Line(out, "t " + NatNumber(uv[0]) + " " + NatNumber(uv[1]));
    Line(out, "}");
}

// Keeps the order of the list, so a texture or state line stands just ahead of the polygon lists
// that follow it in the description. A command of a kind not tested here writes nothing.
void WriteCommands(std::string& out, const std::vector<NatCommandDesc>& commands) {
    for (const NatCommandDesc& command : commands) {
        if (command.kind == NAT_COMMAND_POLY_LIST || command.kind == NAT_COMMAND_POLY_STRIP) {
            Line(out, std::string(command.kind == NAT_COMMAND_POLY_LIST ? "polyList " : "polyStrip ") +
                          std::to_string(command.corners.size()));
            Line(out, "{");
            for (const auto& corner : command.corners) {
                Line(out, "f " + std::to_string(corner.first) + " " + std::to_string(corner.second));
            }
            Line(out, "}");
        } else if (command.kind == NAT_COMMAND_TEXTURE) {
            Line(out, "texture " + command.texture);
        } else if (command.kind == NAT_COMMAND_TEXTURE_STATE) {
            Line(out, std::string("textureState ") + (command.on ? "on" : "off"));
        }
    }
}

// The flag chooses between two spellings of a key: a root track says "translation" and leaves
// angles out even when the key has them, while a bone's track says "trans" and may carry angles.
void WriteTrack(std::string& out, const char* keyword, const NatTrackDesc& track, bool rootTrack) {
    Line(out, std::string(keyword) + " " + track.bone + " " + std::to_string(track.keys.size()));
    Line(out, "{");
    for (const NatKeyDesc& key : track.keys) {
        Line(out, "f " + NatNumber(key.time));
        // A key with neither part still gets its time and an empty block, so the number of keys
        // matches the count in the track's first line.
        Line(out, "{");
        if (key.hasAngles && !rootTrack) Line(out, "e " + Triple(key.angles));
        if (key.hasTranslation) Line(out, (rootTrack ? "translation " : "trans ") + Triple(key.translation));
        Line(out, "}");
    }
    if (track.hasEnd) Line(out, "end " + NatNumber(track.endTime));
    Line(out, "}");
}

}  // namespace

// Without a precision, to_chars gives the shortest digits that read back as the same float,
// whatever the locale: 1000 becomes "1000" and 0.1f becomes "0.1". Fixed form keeps a tiny value
// free of an exponent, so 1e-7f becomes "0.0000001". Even the longest finite float needs only
// about 50 characters, which fits the buffer.
std::string NatNumber(float value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    // to_chars writes no ending zero, so the length has to come from the returned pointer.
    return std::string(text, result.ptr);
}

std::string WriteNatText(const NatFigureDesc& figure) {
    std::string out = "NAT\n";
    Line(out, "version " + NatNumber(figure.version));
    if (figure.hasHierarchy) {
        Line(out, "hierarchy");
        Line(out, "[");
        for (const NatBoneDesc& bone : figure.bones) WriteBone(out, bone);
        Line(out, "]");
    }
    if (figure.hasPhysique) {
        Line(out, "geometry_physique");
        Line(out, "[");
        for (const NatPhysiqueMeshDesc& mesh : figure.physiqueMeshes) {
            Line(out, "physique");
            Line(out, "{");
            Line(out, "vertList " + std::to_string(mesh.vertices.size()));
            Line(out, "{");
            // A vertex has no position of its own here, only an offset and a weight for each bone
            // that moves it. One without influences still writes a count of 0 and an empty block.
            for (const auto& influences : mesh.vertices) {
                Line(out, "v_phys " + std::to_string(influences.size()));
                Line(out, "{");
                for (const NatInfluenceDesc& influence : influences) {
                    Line(out, "xyz " + influence.bone + " " + NatNumber(influence.weight) + " " +
                                  Triple(influence.offset));
                }
                Line(out, "}");
            }
            Line(out, "}");
            WriteTexCoords(out, mesh.texCoords);
            WriteCommands(out, mesh.commands);
            Line(out, "}");
        }
        Line(out, "]");
    }
    if (figure.hasSegments) {
        Line(out, "geometry_seg");
        Line(out, "[");
        for (const NatSegmentDesc& segment : figure.segments) {
            Line(out, "seg " + segment.bone);
            Line(out, "{");
            Line(out, "vertList " + std::to_string(segment.vertices.size()));
            Line(out, "{");
            for (const auto& v : segment.vertices) Line(out, "v " + Triple(v.data()));
            Line(out, "}");
            WriteTexCoords(out, segment.texCoords);
            WriteCommands(out, segment.commands);
            Line(out, "}");
        }
        Line(out, "]");
    }
    if (figure.hasAnimation) {
        const NatAnimationDesc& animation = figure.animation;
        // A set count wins over the real one: 5 with two tracks prints "animation 5". The root
        // track is not counted when the number comes from the list.
        const int32_t trackCount =
            animation.trackCount >= 0 ? animation.trackCount : static_cast<int32_t>(animation.tracks.size());
        Line(out, "animation " + std::to_string(trackCount));
        Line(out, "[");
        // An empty key list leaves the whole block out instead of writing a count of 0.
        if (!animation.keyList.empty()) {
            Line(out, "keylist " + std::to_string(animation.keyList.size()));
            Line(out, "{");
            for (const auto& entry : animation.keyList) Line(out, entry.first + " " + entry.second);
            Line(out, "}");
        }
        for (const NatTrackDesc& track : animation.tracks) WriteTrack(out, "node", track, false);
        if (animation.hasRootTrack) WriteTrack(out, "tode", animation.rootTrack, true);
        Line(out, "]");
    }
    return out;
}

}  // namespace forge
