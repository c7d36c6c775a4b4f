#pragma once

#include <cstdint>

// Layout constants of figure files, shared by the reader and the content
// builder's writers. A figure file is a text image ("NAT") holding any of the
// hierarchy, physique, segment and animation sections, or a binary image
// ("NAB") holding animation only. Binary numbers are little-endian.

// Section bits: a caller names the sections it wants by a mask of these.
constexpr uint32_t NAT_SECTION_HIERARCHY = 1;
constexpr uint32_t NAT_SECTION_PHYSIQUE = 2;
constexpr uint32_t NAT_SECTION_SEGMENTS = 4;
constexpr uint32_t NAT_SECTION_ANIMATION = 8;

constexpr uint32_t NAT_MAJOR_VERSION = 3;
constexpr char NAT_TEXT_MAGIC[] = "NAT";
constexpr char NAT_BINARY_MAGIC[] = "NAB";
constexpr int NAT_MAGIC_SIZE = 3;

// Four-byte tags of the binary animation section.
constexpr char NAB_TAG_ANIMATION[] = "anim";
constexpr char NAB_TAG_TRACK[] = "node";
constexpr char NAB_TAG_ROOT_TRACK[] = "tode";
constexpr char NAB_TAG_DONE[] = "done";
constexpr char NAB_TAG_FULL_KEY[] = "frar";    // time, translation x y z, angles x y z
constexpr char NAB_TAG_TIME_KEY[] = "frae";    // time only
constexpr char NAB_TAG_ROOT_KEY[] = "frat";    // time, translation x y z
constexpr char NAB_TAG_END_TIME[] = "endt";    // four bytes, read and discarded
constexpr int NAB_TAG_SIZE = 4;

// Command kinds as the figure file numbers them.
enum NatCommandKind : uint32_t {
    NAT_COMMAND_POLY_LIST = 0,
    NAT_COMMAND_POLY_STRIP = 1,
    NAT_COMMAND_TEXTURE_STATE = 2,
    NAT_COMMAND_TEXTURE = 3,
    NAT_COMMAND_NONE = 4,
};

// Limits. Texts (tokens, names, the file name, the error text) hold at most
// 511 characters; key-list words at most 15.
constexpr int NAT_MAX_TEXT = 511;
constexpr int NAT_MAX_KEY_WORD = 15;
constexpr int NAT_MAX_MESHES = 64;
constexpr int NAT_MAX_SEGMENTS = 64;
constexpr int NAT_MAX_COMMANDS = 1024;
// A figure's part tree holds at most 128 parts, and posing it pushes the
// 32-slot matrix stack once per level, so a hierarchy may be 31 levels deep.
constexpr int NAT_MAX_BONES = 128;
constexpr int NAT_MAX_DEPTH = 31;
// The skins' vertex buffers: 2000 vertices and corners for a skinned mesh,
// 1000 for a rigid segment.
constexpr int NAT_MAX_MESH_VERTICES = 2000;
constexpr int NAT_MAX_MESH_CORNERS = 2000;
constexpr int NAT_MAX_SEGMENT_VERTICES = 1000;
constexpr int NAT_MAX_SEGMENT_CORNERS = 1000;
// Smallest size of one binary key ("frae" and a float): bounds a stated key
// count by the bytes that could hold it.
constexpr int NAB_MIN_KEY_SIZE = 8;
