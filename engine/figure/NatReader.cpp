/*
 * Parses a figure file image into bones, skinned meshes, rigid segments and animation tracks. Open
 * loads the file and hands its bytes to Read, which picks the text or binary path from the first
 * three bytes and then loops over sections until none follows. The text readers share image_,
 * position_ and token_, and each NextToken overwrites the previous word; the binary readers take
 * their bytes from a ByteReader. A failing section reader returns false straight up to Read, which
 * then drops all partial data and leaves the error text for the caller.
 */
#include "engine/figure/NatReader.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/cFileHandle.h"
#include "engine/figure/NmMatrix.h"

namespace {

// pi / 180 as the product of two floats.
constexpr float kDegreesToRadians = 3.1415927f * (1.0f / 180.0f);

// One name shared by all readers of the process: Open sets it and the error texts quote it. Being
// a function-local static, it is built on first use, so it is ready even for a reader constructed
// during static initialisation.
std::string& ProcessFileName() {
    static std::string name;
    return name;
}

// This switch is process-wide too. It is consulted while angles are being read, so it has to be
// set before Open or Read; changing it later does not convert data already held.
bool& ProcessAnglesInDegrees() {
    static bool on = false;
    return on;
}

// A token is a run of printable ASCII without the comment sign. Blanks, control characters and
// bytes above 126 separate tokens, but brackets do not: "hip{" is one token, so braces in a file
// need white space around them.
bool IsTokenChar(int c) { return c >= 33 && c <= 126 && c != '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The rotation of a key from its Euler angles: Rz(z) * Ry(y) * Rx(x) on
// column vectors, read back as a quaternion.
Quaternion KeyRotation(const float angles[3]) {
    NmMatrix m;
    m.SetIdentity();
    m.RotateZ(angles[2]);
    m.RotateY(angles[1]);
    m.RotateX(angles[0]);
    Quaternion q;
    q.FromMatrix(m);
    return q;
}

// Tags are four raw bytes with no terminating zero, so they are compared by length and not as
// strings.
bool TagIs(const char tag[4], const char* name) { return std::memcmp(tag, name, 4) == 0; }

}  // namespace

// Each step detaches the rest of the chain before its node is freed, so only children are left to
// recursion, and ReadBone limits their depth to NAT_MAX_DEPTH.
NatBone::~NatBone() {
    // Free the sibling chain in a loop rather than by recursion.
    std::unique_ptr<NatBone> next = std::move(nextSibling);
    while (next) next = std::move(next->nextSibling);
}

// Each character is mixed in with a shift taken from its own low three bits. For "ab", 'a' (97)
// makes h 97; 'b' (98) has shift 2, so h becomes 97 + 388 + 98 = 583. An empty name gives 0, the
// id an unfilled track record also has.
uint32_t BoneNameHash(const char* name) {
    uint32_t h = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // The explicit signed char gives bytes above 127 the same negative value on platforms
        // where plain char is unsigned, so ids agree everywhere.
        const int32_t c = static_cast<signed char>(*p);
        h = h + (h << (c & 7)) + static_cast<uint32_t>(c);
    }
    return h;
}

NatReader::NatReader() { SetNoError(); }

NatReader::~NatReader() = default;

void NatReader::SetAnglesInDegrees(bool on) { ProcessAnglesInDegrees() = on; }

bool NatReader::AnglesInDegrees() { return ProcessAnglesInDegrees(); }

// Returns the reader to its empty state. The error text and line number are left alone, which lets
// Read call this after a failure without losing the message.
void NatReader::FreeAll() {
    rootBone_.reset();
    physiqueMeshes_.clear();
    segments_.clear();
    translationTrack_ = NatTranslationTrack();
    tracks_.clear();
    keyList_.clear();
    hierarchyRead_ = physiqueRead_ = segmentsRead_ = animationRead_ = false;
}

// Builds the message from the shared file name and the current line, cut at 511 characters. It
// always returns false, so a caller can write return Fail(...). In a binary image the line number
// does not move, since the counting happens in GetChar.
bool NatReader::Fail(const char* what) {
    char text[NAT_MAX_TEXT + 1];
    std::snprintf(text, sizeof text, "NAT Error(file %s, line %d): %s", ProcessFileName().c_str(),
                  static_cast<int>(lineNumber_), what);
    errorText_ = text;
    return false;
}

bool NatReader::FailExpected(const char* expected) {
    char text[NAT_MAX_TEXT + 1];
    std::snprintf(text, sizeof text, "NAT Error(file %s, line %d): %s %s", ProcessFileName().c_str(),
                  static_cast<int>(lineNumber_), "Unable to match token", expected);
    errorText_ = text;
    return false;
}

// Success uses the same message layout as failure; the false that Fail returns is ignored here.
void NatReader::SetNoError() { Fail("No error"); }

bool NatReader::Open(const char* path, uint32_t sections) {
    FreeAll();
    lineNumber_ = 1;
    std::string name = path != nullptr ? path : "";
    if (name.size() > NAT_MAX_TEXT) name.resize(NAT_MAX_TEXT);
    // Stored before the file is opened, so that the failure messages below already name it.
    ProcessFileName() = name;

    cFileHandle file;
    // A null path fails on the first half of the test and never reaches file.Open.
    if (path == nullptr || file.Open(path, "rb") != 0) return Fail("Unable to open file");
    std::string contents;
    const bool whole = file.ReadRest(contents);
    file.Close();
    if (!whole) return Fail("Unexpected error");
    // Read works on a view of contents, which stays alive until this call returns.
    return Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()),
                sections);
}

// Parses an image already in memory. The bytes are not copied and need to stay valid only during
// the call. The outcome is all or nothing: on true the wanted sections that were found are held,
// on false none are.
bool NatReader::Read(std::span<const uint8_t> image, uint32_t sections) {
    FreeAll();
    image_ = image;
    position_ = 0;
    binary_ = false;
    const bool ok = ReadImage(sections);
    if (!ok) FreeAll();
    // Drops the view, so that the reader keeps no pointer to bytes the caller may free afterwards.
    image_ = {};
    token_.clear();
    return ok;
}

// Chosen when the image argument is a literal nullptr. It clears earlier results and reports the
// same error as a file that would not open.
bool NatReader::Read(std::nullptr_t, uint32_t) {
    FreeAll();
    binary_ = false;
    return Fail("Unable to open file");
}

// Checks magic and version, then walks the sections. A section kind that occurs twice replaces the
// data of the first, since every section reader clears its own results before reading.
bool NatReader::ReadImage(uint32_t sections) {
    // The comparisons below read three bytes, so a shorter image has to be refused first.
    if (image_.size() < static_cast<size_t>(NAT_MAGIC_SIZE)) return Fail("Error reading file");
    if (std::memcmp(image_.data(), NAT_TEXT_MAGIC, NAT_MAGIC_SIZE) == 0) {
        binary_ = false;
    } else if (std::memcmp(image_.data(), NAT_BINARY_MAGIC, NAT_MAGIC_SIZE) == 0) {
        binary_ = true;
    } else {
        return Fail("Header not NAT/NAB");
    }
    position_ = NAT_MAGIC_SIZE;

    if (binary_) {
        // The binary path keeps its own place in the ByteReader; position_ stays just past the
        // magic and plays no part.
        ByteReader in(image_);
        in.Skip(NAT_MAGIC_SIZE);
        if (!ReadBinaryHeader(in)) return false;
        for (;;) {
            const uint32_t section = NextBinarySection(in);
            if (section == 0) break;
            // A binary image holds animation only; when it is not wanted the
            // section is still read to its end and then dropped.
            if (!ReadBinaryAnimation(in)) return false;
            if ((sections & NAT_SECTION_ANIMATION) == 0) {
                tracks_.clear();
                keyList_.clear();
                translationTrack_ = NatTranslationTrack();
                animationRead_ = false;
            }
        }
        SetNoError();
        return true;
    }

    if (!ReadTextHeader()) return false;
    for (;;) {
        const uint32_t section = NextTextSection();
        if (section == 0) break;
        bool ok;
        // Tested first, so that an unwanted section is passed over line by line without being
        // parsed or checked against the limits.
        if ((section & sections) == 0) {
            ok = SkipTextSection();
        } else if (section == NAT_SECTION_HIERARCHY) {
            ok = ReadHierarchy();
        } else if (section == NAT_SECTION_PHYSIQUE) {
            ok = ReadPhysique();
        } else if (section == NAT_SECTION_SEGMENTS) {
            ok = ReadSegments();
        } else {
            ok = ReadAnimation();
        }
        if (!ok) return false;
    }
    // The loop often ends through a failed NextToken, which has left "Unexpected end of file" in
    // the error text; this replaces it.
    SetNoError();
    return true;
}

// Two 32-bit numbers follow the magic, and one check after both covers a header that is cut short.
// The version message carries no line number, so it is built here and not by Fail.
bool NatReader::ReadBinaryHeader(ByteReader& in) {
    const uint32_t major = in.U32();
    in.U32();  // minor version, not used
    if (!in.Ok()) return Fail("Error reading file");
    if (major != NAT_MAJOR_VERSION) {
        char text[NAT_MAX_TEXT + 1];
        std::snprintf(text, sizeof text, "NAT Error(file %s): File major version is %d, parser is %d",
                      ProcessFileName().c_str(), static_cast<int>(major), static_cast<int>(NAT_MAJOR_VERSION));
        errorText_ = text;
        return false;
    }
    return true;
}

bool NatReader::ReadTextHeader() {
    if (!ExpectToken("version")) return false;
    float version = 0.0f;
    if (!ReadFloat(version)) return false;
    // The whole part of the version; values beyond an int are simply wrong.
    const int major = (version > -2147483648.0f && version < 2147483648.0f) ? static_cast<int>(version) : -1;
    // A version outside the int range arrives here as -1, because converting it directly would be
    // undefined behaviour, and so fails like any other mismatch.
    if (major != static_cast<int>(NAT_MAJOR_VERSION)) {
        char text[NAT_MAX_TEXT + 1];
        std::snprintf(text, sizeof text, "NAT Error(file %s): File major version is %d, parser is %d",
                      ProcessFileName().c_str(), major, static_cast<int>(NAT_MAJOR_VERSION));
        errorText_ = text;
        return false;
    }
    return true;
}

// ---- text form -------------------------------------------------------------

int NatReader::GetChar() {
    // Bytes come back as 0 to 255, so -1 can mark the end without clashing with a byte of 0xFF.
    if (position_ >= image_.size()) return -1;
    const int c = image_[position_++];
    // Counting here, in the one place that takes characters, keeps the line number right across
    // comments and skipped sections.
    if (c == '\n') ++lineNumber_;
    return c;
}

// Leaves the next word in token_, passing over separators and comments that run to the end of
// their line. On success token_ holds 1 to 511 characters, which is why the number readers can
// look at token_[0] without a test.
bool NatReader::NextToken() {
    token_.clear();
    int c;
    for (;;) {
        c = GetChar();
        if (c < 0) return Fail("Unexpected end of file");
        if (c == '#') {
            do {
                c = GetChar();
            } while (c >= 0 && c != '\n');
            if (c < 0) return Fail("Unexpected end of file");
            continue;
        }
        if (IsTokenChar(c)) break;
    }
    for (;;) {
        if (token_.size() >= static_cast<size_t>(NAT_MAX_TEXT)) return Fail("Token too long");
        token_.push_back(static_cast<char>(c));
        c = GetChar();
        // A token counts only once the byte after it has been read, so a word that touches the end
        // of the image is a failure even when it is complete.
        if (c < 0) return Fail("Unexpected end of file");
        if (!IsTokenChar(c)) break;
    }
    // A comment sign ends the token and starts a comment; the next token read
    // skips it.
    if (c == '#') --position_;
    return true;
}

bool NatReader::ExpectToken(const char* expected) {
    if (!NextToken()) return false;
    if (token_ != expected) return FailExpected(expected);
    return true;
}

// Accepts digits and minus signs. Values beyond 32 bits are clamped, not refused: "99999999999"
// gives 2147483647 and "-99999999999" gives -2147483648.
bool NatReader::ReadInt(int32_t& value) {
    if (!NextToken()) return false;
    for (char c : token_) {
        if (!IsDigit(c) && c != '-') return Fail("Token not an int");
    }
    // The leading decimal number of the token: "12-3" is 12 and "-" is 0.
    size_t i = 0;
    const bool negative = token_[0] == '-';
    if (negative) i = 1;
    int64_t magnitude = 0;
    for (; i < token_.size() && IsDigit(token_[i]); ++i) {
        magnitude = magnitude * 10 + (token_[i] - '0');
        // Capping after every digit keeps the 64-bit value from overflowing however long the token
        // is. The cap is one above the largest int32 so that -2147483648 can still be formed; a
        // positive result is lowered by one below.
        if (magnitude > 2147483648LL) magnitude = 2147483648LL;
    }
    int64_t result = negative ? -magnitude : magnitude;
    if (result > 2147483647LL) result = 2147483647LL;
    value = static_cast<int32_t>(result);
    return true;
}

// Accepts digits and points with an optional leading minus; a plus sign or an exponent is refused.
// from_chars stops at the first character that does not fit, so "1.5.2" gives 1.5, and it ignores
// the locale, so the point is always the decimal sign.
bool NatReader::ReadFloat(float& value) {
    if (!NextToken()) return false;
    const char first = token_[0];
    if (!IsDigit(first) && first != '.' && first != '-') return Fail("Token not a float");
    for (size_t i = 1; i < token_.size(); ++i) {
        if (!IsDigit(token_[i]) && token_[i] != '.') return Fail("Token not a float");
    }
    float parsed = 0.0f;
    const auto result = std::from_chars(token_.data(), token_.data() + token_.size(), parsed, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) return Fail("Token not a float");
    // A token that passed the character tests but holds no number, such as "-" or ".", reads as 0.
    value = (result.ec == std::errc()) ? parsed : 0.0f;
    return true;
}

bool NatReader::ReadFloats(float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!ReadFloat(values[i])) return false;
    }
    return true;
}

// With the switch on, 90 becomes about 1.5708. With it off, the numbers are kept as the file has
// them.
bool NatReader::ReadAngles(float angles[3]) {
    if (!ReadFloats(angles, 3)) return false;
    if (AnglesInDegrees()) {
        for (int i = 0; i < 3; ++i) angles[i] *= kDegreesToRadians;
    }
    return true;
}

// Reads a list size and checks it before the caller allocates. Callers without a fixed limit pass
// the number of bytes left in the image: an entry takes at least one byte, so a larger count could
// not be met.
bool NatReader::ReadCount(int32_t& count, int32_t limit, const char* overLimit) {
    if (!ReadInt(count)) return false;
    if (count < 0) return Fail("Count out of range");
    if (count > limit) return Fail(overLimit);
    return true;
}

// A result of 0 is not treated as an error by ReadImage, so text after the last known section is
// ignored.
uint32_t NatReader::NextTextSection() {
    // Any other token, the end of the image, or a token cut by it ends the image.
    if (!NextToken()) return 0;
    if (token_ == "hierarchy") return NAT_SECTION_HIERARCHY;
    if (token_ == "geometry_physique") return NAT_SECTION_PHYSIQUE;
    if (token_ == "geometry_seg") return NAT_SECTION_SEGMENTS;
    if (token_ == "animation") return NAT_SECTION_ANIMATION;
    return 0;
}

// The first character read is the one after the separator that ended the section name. Brackets
// further along a line are not noticed, so an indented "]" does not end the section.
bool NatReader::SkipTextSection() {
    // The section ends at the first line that begins with "]" (or at a "]"
    // directly after the section name).
    for (;;) {
        int c = GetChar();
        if (c == ']') return true;
        while (c >= 0 && c != '\n') c = GetChar();
        if (c < 0) return Fail("Unable to find ] for data footer");
    }
}

// Reads top-level bones until "]". Several are allowed: rootBone_ owns the first, and the others
// follow it as siblings.
bool NatReader::ReadHierarchy() {
    rootBone_.reset();
    hierarchyRead_ = false;
    if (!ExpectToken("[")) return false;
    int boneCount = 0;
    // tail points at the owning pointer that receives the next bone: first rootBone_, then the
    // nextSibling of the bone just read. This keeps the file's order without walking the chain.
    std::unique_ptr<NatBone>* tail = &rootBone_;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "]") {
            hierarchyRead_ = true;
            return true;
        }
        if (token_ != "bone") return Fail("Expecting token \"bone\"");
        if (!ReadBone(*tail, 1, boneCount)) return false;
        tail = &(*tail)->nextSibling;
    }
}

// Reads a bone's name and block into slot and calls itself for nested bones. Top-level bones have
// depth 1, so depth 31 is accepted and 32 fails. boneCount is shared by the whole hierarchy, so
// its limit covers all levels together.
bool NatReader::ReadBone(std::unique_ptr<NatBone>& slot, int depth, int& boneCount) {
    if (depth > NAT_MAX_DEPTH) return Fail("Hierarchy too deep");
    if (boneCount >= NAT_MAX_BONES) return Fail("Too many bones");
    ++boneCount;
    if (!NextToken()) return false;
    // The tree owns the bone before its contents are read, so a failure further down needs no
    // clean-up here: Read frees the whole tree.
    slot = std::make_unique<NatBone>();
    NatBone* bone = slot.get();
    // The name has to be hashed now, because the next token read overwrites token_.
    bone->boneId = BoneNameHash(token_.c_str());
    if (!ExpectToken("{")) return false;
    std::unique_ptr<NatBone>* tail = &bone->firstChild;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "t" || token_ == "translation") {
            if (!ReadFloats(bone->translation, 3)) return false;
        } else if (token_ == "e" || token_ == "euler") {
            if (!ReadAngles(bone->angles)) return false;
        } else if (token_ == "bone") {
            if (!ReadBone(*tail, depth + 1, boneCount)) return false;
            tail = &(*tail)->nextSibling;
        } else if (token_ == "}") {
            return true;
        } else {
            return Fail("Unknown keyword");
        }
    }
}

// Meshes are gathered in a local list and moved into the member after the closing "]", so the
// member and its flag change together.
bool NatReader::ReadPhysique() {
    physiqueMeshes_.clear();
    physiqueRead_ = false;
    if (!ExpectToken("[")) return false;
    std::vector<NatPhysiqueMesh> meshes;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "]") break;
        if (token_ != "physique") return Fail("Unknown keyword");
        if (meshes.size() >= static_cast<size_t>(NAT_MAX_MESHES)) return Fail("Too many meshes");
        meshes.emplace_back();
        if (!ReadPhysiqueMesh(meshes.back())) return false;
    }
    physiqueMeshes_ = std::move(meshes);
    physiqueRead_ = true;
    return true;
}

// The order is fixed: vertList, textList, then draw commands up to the brace that closes the mesh.
// The two lists must come first because the corner indices of the commands are checked against
// their sizes.
bool NatReader::ReadPhysiqueMesh(NatPhysiqueMesh& mesh) {
    if (!ExpectToken("{") || !ExpectToken("vertList")) return false;
    int32_t vertexCount = 0;
    if (!ReadCount(vertexCount, NAT_MAX_MESH_VERTICES, "Too many vertices")) return false;
    mesh.vertices.resize(static_cast<size_t>(vertexCount));
    if (!ExpectToken("{")) return false;
    size_t filled = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") break;
        if (token_ != "v_phys") return Fail("Unknown token");
        if (filled == mesh.vertices.size()) return Fail("List longer than its count");
        int32_t influenceCount = 0;
        if (!ReadCount(influenceCount, static_cast<int32_t>(image_.size() - position_), "Count out of range")) {
            return false;
        }
        // The reference stays good through the inner loop because mesh.vertices was sized
        // beforehand and does not grow.
        std::vector<NatInfluence>& influences = mesh.vertices[filled++].influences;
        influences.resize(static_cast<size_t>(influenceCount));
        if (!ExpectToken("{")) return false;
        size_t got = 0;
        for (;;) {
            if (!NextToken()) return false;
            if (token_ == "}") break;
            if (token_ != "xyz") return Fail("Unknown token");
            if (got == influences.size()) return Fail("List longer than its count");
            NatInfluence& influence = influences[got++];
            if (!NextToken()) return false;
            influence.boneId = BoneNameHash(token_.c_str());
            // In the file the weight comes before the offset, the reverse of the field order in
            // NatInfluence. Weights are stored as read; their sum is not checked.
            if (!ReadFloat(influence.weight) || !ReadFloats(influence.offset, 3)) return false;
        }
    }
    if (!ExpectToken("textList") || !ReadTexCoords(mesh.texCoords)) return false;
    return ReadCommands(mesh.commands, mesh.vertices.size(), mesh.texCoords.size(), NAT_MAX_MESH_CORNERS);
}

// Follows the same scheme as ReadPhysique: a local list, moved into the member once "]" has been
// reached.
bool NatReader::ReadSegments() {
    segments_.clear();
    segmentsRead_ = false;
    if (!ExpectToken("[")) return false;
    std::vector<NatSegment> segments;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "]") break;
        if (token_ != "seg") return Fail("Unknown keyword");
        if (segments.size() >= static_cast<size_t>(NAT_MAX_SEGMENTS)) return Fail("Too many segments");
        segments.emplace_back();
        if (!ReadSegment(segments.back())) return false;
    }
    segments_ = std::move(segments);
    segmentsRead_ = true;
    return true;
}

// Unlike a mesh, a segment begins with the name of the bone that carries it, and its vertices are
// plain positions without influences.
bool NatReader::ReadSegment(NatSegment& segment) {
    if (!NextToken()) return false;
    segment.boneId = BoneNameHash(token_.c_str());
    if (!ExpectToken("{") || !ExpectToken("vertList")) return false;
    int32_t vertexCount = 0;
    if (!ReadCount(vertexCount, NAT_MAX_SEGMENT_VERTICES, "Too many vertices")) return false;
    // Vertices the file leaves out stay at the origin; one more than the stated count is refused
    // below.
    segment.vertices.assign(static_cast<size_t>(vertexCount), {0.0f, 0.0f, 0.0f});
    if (!ExpectToken("{")) return false;
    size_t filled = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") break;
        if (token_ != "v") return Fail("Unknown token");
        if (filled == segment.vertices.size()) return Fail("List longer than its count");
        if (!ReadFloats(segment.vertices[filled++].data(), 3)) return false;
    }
    if (!ExpectToken("textList") || !ReadTexCoords(segment.texCoords)) return false;
    return ReadCommands(segment.commands, segment.vertices.size(), segment.texCoords.size(),
                        NAT_MAX_SEGMENT_CORNERS);
}

// Serves meshes and segments alike. The caller has consumed "textList", so the count comes next.
// Coordinates missing from the list stay at 0, 0.
bool NatReader::ReadTexCoords(std::vector<FigureTexCoord>& texCoords) {
    int32_t count = 0;
    if (!ReadCount(count, static_cast<int32_t>(image_.size() - position_), "Count out of range")) return false;
    texCoords.assign(static_cast<size_t>(count), FigureTexCoord());
    if (!ExpectToken("{")) return false;
    size_t filled = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") return true;
        if (token_ != "t") return Fail("Unknown token");
        if (filled == texCoords.size()) return Fail("List longer than its count");
        FigureTexCoord& coordinate = texCoords[filled++];
        if (!ReadFloat(coordinate.u) || !ReadFloat(coordinate.v)) return false;
    }
}

// Reads commands in file order until the "}" of the enclosing mesh or segment, which is consumed
// here; that is why the callers end with this call.
bool NatReader::ReadCommands(std::vector<NatCommand>& commands, size_t vertexCount, size_t texCoordCount,
                             int32_t cornerLimit) {
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") return true;
        NatCommand command;
        if (token_ == "polyList" || token_ == "polyStrip") {
            command.kind = token_ == "polyList" ? NAT_COMMAND_POLY_LIST : NAT_COMMAND_POLY_STRIP;
            if (commands.size() >= static_cast<size_t>(NAT_MAX_COMMANDS)) return Fail("Too many commands");
            if (!ReadCorners(command.corners, vertexCount, texCoordCount, cornerLimit)) return false;
        } else if (token_ == "texture") {
            command.kind = NAT_COMMAND_TEXTURE;
            if (commands.size() >= static_cast<size_t>(NAT_MAX_COMMANDS)) return Fail("Too many commands");
            if (!NextToken()) return false;
            command.textureName = token_;
        } else if (token_ == "textureState") {
            command.kind = NAT_COMMAND_TEXTURE_STATE;
            if (commands.size() >= static_cast<size_t>(NAT_MAX_COMMANDS)) return Fail("Too many commands");
            if (!NextToken()) return false;
            // textureOn starts at 0, so "off" needs no assignment, and a word other than these two
            // is an error.
            if (token_ == "on") {
                command.textureOn = 1;
            } else if (token_ != "off") {
                return Fail("Unknown token");
            }
        } else {
            return Fail("Unknown token");
        }
        commands.push_back(std::move(command));
    }
}

// The count is in corners, not triangles: two triangles take 6 entries as a list and 4 as a strip.
// Each "f" entry names a vertex first and a texture coordinate second.
bool NatReader::ReadCorners(NatCornerList& corners, size_t vertexCount, size_t texCoordCount, int32_t cornerLimit) {
    int32_t count = 0;
    if (!ReadCount(count, cornerLimit, "Too many corners")) return false;
    corners.vertexIndices.assign(static_cast<size_t>(count), 0);
    corners.textureIndices.assign(static_cast<size_t>(count), 0);
    if (!ExpectToken("{")) return false;
    size_t filled = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") return true;
        if (token_ != "f") return Fail("Unknown token");
        if (filled == corners.vertexIndices.size()) return Fail("List longer than its count");
        int32_t vertex = 0;
        int32_t coordinate = 0;
        if (!ReadInt(vertex) || !ReadInt(coordinate)) return false;
        // Every index must name an entry of its list, so that no user of the
        // geometry reads outside it.
        if (vertex < 0 || static_cast<size_t>(vertex) >= vertexCount || coordinate < 0 ||
            static_cast<size_t>(coordinate) >= texCoordCount) {
            return Fail("Corner index out of range");
        }
        corners.vertexIndices[filled] = vertex;
        corners.textureIndices[filled] = coordinate;
        ++filled;
    }
}

// The track count stands before the "[". All records are created up front and filled in file
// order; when fewer tracks follow, the last records stay empty. A "tode" track does not count
// towards the number.
bool NatReader::ReadAnimation() {
    tracks_.clear();
    keyList_.clear();
    translationTrack_ = NatTranslationTrack();
    animationRead_ = false;
    int32_t trackCount = 0;
    if (!ReadCount(trackCount, static_cast<int32_t>(image_.size() - position_), "Count out of range")) return false;
    tracks_.resize(static_cast<size_t>(trackCount));
    if (!ExpectToken("[")) return false;
    if (!NextToken()) return false;
    // A key list is accepted only as the first item. The token after it has to be fetched here,
    // because the loop below expects an unhandled word in token_ at the top of each pass.
    if (token_ == "keylist") {
        if (!ReadKeyList() || !NextToken()) return false;
    }
    size_t filled = 0;
    for (;;) {
        if (token_ == "]") {
            animationRead_ = true;
            return true;
        }
        if (token_ == "node") {
            if (!ReadTrack(tracks_, filled)) return false;
        } else if (token_ == "tode") {
            if (!ReadTranslationTrack()) return false;
        } else {
            return Fail("Expected token \"node\"");
        }
        if (!NextToken()) return false;
    }
}

// Reads pairs of words. A "}" ends the list where a name is due, but is taken as text where a
// value is due.
bool NatReader::ReadKeyList() {
    int32_t count = 0;
    if (!ReadCount(count, static_cast<int32_t>(image_.size() - position_), "Count out of range")) return false;
    keyList_.resize(static_cast<size_t>(count));
    if (!ExpectToken("{")) return false;
    size_t filled = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") return true;
        if (filled == keyList_.size()) return Fail("List longer than its count");
        NatKeyListEntry& entry = keyList_[filled++];
        entry.name = token_;
        if (!NextToken()) return false;
        entry.value = token_;
        if (entry.name.size() > static_cast<size_t>(NAT_MAX_KEY_WORD) ||
            entry.value.size() > static_cast<size_t>(NAT_MAX_KEY_WORD)) {
            return Fail("Key list word too long");
        }
    }
}

// times.size() is the stated count and keysRead the number found; the track readers refuse surplus
// keys themselves. A count of 3 with 2 keys fails. Two keys at 0 and 0.5 pass, two at 0 and 0
// fail. A track with one key or none passes whatever its time.
bool NatReader::CheckKeys(const std::vector<float>& times, size_t keysRead) {
    // Missing keys would leave times of 0 after the last real one, and a
    // looping player needs a positive duration (the last key's time) to wrap.
    if (keysRead < times.size()) return Fail("Track holds fewer keys than its count");
    // The negated comparison refuses a NaN time as well.
    if (times.size() >= 2 && !(times.back() > 0.0f)) return Fail("Track duration is not positive");
    return true;
}

// filled is the caller's index of the next free record. The reference taken from tracks stays
// valid because ReadAnimation has already sized the vector and nothing here grows it.
bool NatReader::ReadTrack(std::vector<NatTrack>& tracks, size_t& filled) {
    if (filled >= tracks.size()) return Fail("Too many tracks");
    NatTrack& track = tracks[filled++];
    if (!NextToken()) return false;
    track.boneId = BoneNameHash(token_.c_str());
    int32_t keyCount = 0;
    if (!ReadCount(keyCount, static_cast<int32_t>(image_.size() - position_), "Count out of range")) return false;
    const size_t count = static_cast<size_t>(keyCount);
    track.times.assign(count, 0.0f);
    track.rotations.assign(count, Quaternion());
    track.translations.assign(count, {0.0f, 0.0f, 0.0f});
    if (!ExpectToken("{")) return false;
    size_t keys = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") return CheckKeys(track.times, keys);
        if (token_ == "end") {
            // The number after "end" is read to keep the tokens in step, and is not stored.
            float ignored = 0.0f;
            if (!ReadFloat(ignored)) return false;
            continue;
        }
        if (token_ != "f" && token_ != "frame") return Fail("Expected token \"frame\"");
        // Checked before anything is written, since keys indexes all three arrays.
        if (keys == count) return Fail("Too many keys");
        if (!ReadFloat(track.times[keys]) || !ExpectToken("{")) return false;
        for (;;) {
            // Rotation and translation are both optional within a key and may come in either
            // order. One that is left out keeps the default set when the arrays were sized.
            if (!NextToken()) return false;
            if (token_ == "}") break;
            if (token_ == "e" || token_ == "euler") {
                float angles[3];
                if (!ReadAngles(angles)) return false;
                track.rotations[keys] = KeyRotation(angles);
            } else if (token_ == "t" || token_ == "trans") {
                if (!ReadFloats(track.translations[keys].data(), 3)) return false;
            }
            // Any other item word is skipped on its own, token by token.
        }
        ++keys;
    }
}

// Builds the root-motion track in a local and stores it once CheckKeys has passed. A later "tode"
// block in the same section replaces an earlier one.
bool NatReader::ReadTranslationTrack() {
    NatTranslationTrack track;
    if (!NextToken()) return false;
    track.boneId = BoneNameHash(token_.c_str());
    int32_t keyCount = 0;
    if (!ReadCount(keyCount, static_cast<int32_t>(image_.size() - position_), "Count out of range")) return false;
    const size_t count = static_cast<size_t>(keyCount);
    track.times.assign(count, 0.0f);
    track.translations.assign(count, {0.0f, 0.0f, 0.0f});
    if (!ExpectToken("{")) return false;
    size_t keys = 0;
    for (;;) {
        if (!NextToken()) return false;
        if (token_ == "}") break;
        if (token_ == "end") {
            float ignored = 0.0f;
            if (!ReadFloat(ignored)) return false;
            continue;
        }
        if (token_ != "f" && token_ != "frame") return Fail("Expected token \"frame\"");
        if (keys == count) return Fail("Too many keys");
        if (!ReadFloat(track.times[keys]) || !ExpectToken("{")) return false;
        for (;;) {
            if (!NextToken()) return false;
            if (token_ == "}") break;
            // Other words and their numbers are passed over token by token, so angles given in a
            // root key have no effect.
            if (token_ == "t" || token_ == "translation") {
                if (!ReadFloats(track.translations[keys].data(), 3)) return false;
            }
        }
        ++keys;
    }
    if (!CheckKeys(track.times, keys)) return false;
    translationTrack_ = std::move(track);
    return true;
}

// ---- binary form -----------------------------------------------------------

uint32_t NatReader::NextBinarySection(ByteReader& in) {
    // Fewer than four bytes left, or a tag other than "anim", ends the image without an error, so
    // trailing bytes are ignored.
    char tag[NAB_TAG_SIZE];
    if (!in.Has(NAB_TAG_SIZE)) return 0;
    in.Bytes(tag, NAB_TAG_SIZE);
    return TagIs(tag, NAB_TAG_ANIMATION) ? NAT_SECTION_ANIMATION : 0;
}

// The name is stored as bytes up to a zero. It is hashed by the same function as in the text form,
// so a track of a binary clip gets the same id as the bone of that name in a text hierarchy.
bool NatReader::ReadBinaryName(ByteReader& in, uint32_t& boneId) {
    std::string name;
    for (;;) {
        if (!in.Has(1)) return Fail("Unexpected end of file");
        const char c = static_cast<char>(in.U8());
        if (c == '\0') break;
        // The limit leaves out the closing zero: 511 characters pass and the 512th fails, which
        // also bounds the search when no zero follows.
        if (name.size() >= static_cast<size_t>(NAT_MAX_TEXT)) return Fail("Name too long");
        name.push_back(c);
    }
    boneId = BoneNameHash(name.c_str());
    return true;
}

// The binary counterpart of ReadAnimation: a track count, then tagged tracks up to "done". This
// form has no key list, so keyList_ stays empty.
bool NatReader::ReadBinaryAnimation(ByteReader& in) {
    tracks_.clear();
    keyList_.clear();
    translationTrack_ = NatTranslationTrack();
    animationRead_ = false;
    const uint32_t trackCount = in.U32();
    if (!in.Ok()) return Fail("Error reading file");
    // A track takes more than one byte, so a count above the bytes left cannot be met. Testing it
    // before the resize ties the allocation to the size of the image.
    if (trackCount > in.Remaining()) return Fail("Count out of range");
    tracks_.resize(trackCount);
    size_t filled = 0;
    for (;;) {
        char tag[NAB_TAG_SIZE];
        if (!in.Bytes(tag, NAB_TAG_SIZE)) return Fail("Error reading file");
        // Tracks close with this tag too, but the track readers consume theirs, so one seen here
        // ends the section.
        if (TagIs(tag, NAB_TAG_DONE)) {
            animationRead_ = true;
            return true;
        }
        if (TagIs(tag, NAB_TAG_TRACK)) {
            if (filled >= tracks_.size()) return Fail("Too many tracks");
            if (!ReadBinaryTrack(in, tracks_[filled++])) return false;
        } else if (TagIs(tag, NAB_TAG_ROOT_TRACK)) {
            if (!ReadBinaryTranslationTrack(in)) return false;
        } else {
            return Fail("Expected token \"node\"");
        }
    }
}

bool NatReader::ReadBinaryTrack(ByteReader& in, NatTrack& track) {
    if (!ReadBinaryName(in, track.boneId)) return false;
    const uint32_t keyCount = in.U32();
    if (!in.Ok()) return Fail("Error reading file");
    // With 100 bytes left, for example, a count of up to 12 is accepted (100 / 8, rounded down).
    if (keyCount > in.Remaining() / NAB_MIN_KEY_SIZE) return Fail("Count out of range");
    track.times.assign(keyCount, 0.0f);
    track.rotations.assign(keyCount, Quaternion());
    track.translations.assign(keyCount, {0.0f, 0.0f, 0.0f});
    size_t keys = 0;
    for (;;) {
        char tag[NAB_TAG_SIZE];
        if (!in.Bytes(tag, NAB_TAG_SIZE)) return Fail("Error reading file");
        if (TagIs(tag, NAB_TAG_DONE)) return CheckKeys(track.times, keys);
        if (TagIs(tag, NAB_TAG_END_TIME)) {
            if (!in.Skip(4)) return Fail("Error reading file");
            continue;
        }
        // A "frae" key carries a time and nothing else, so its rotation and translation keep the
        // defaults assigned above.
        const bool full = TagIs(tag, NAB_TAG_FULL_KEY);
        if (!full && !TagIs(tag, NAB_TAG_TIME_KEY)) return Fail("Expected token \"frar\"");
        if (keys == keyCount) return Fail("Too many keys");
        track.times[keys] = in.F32();
        if (full) {
            // The translation precedes the angles in the image, so these two loops must stay in
            // this order.
            for (float& value : track.translations[keys]) value = in.F32();
            float angles[3];
            for (float& angle : angles) angle = in.F32();
            // ReadAngles works on text tokens, so the same conversion is repeated here for binary
            // values.
            if (AnglesInDegrees()) {
                for (float& angle : angles) angle *= kDegreesToRadians;
            }
            track.rotations[keys] = KeyRotation(angles);
        }
        // One check covers all values of the key, which relies on the ByteReader remembering an
        // earlier failed read. The key is counted only after it.
        if (!in.Ok()) return Fail("Error reading file");
        ++keys;
    }
}

// Works like the text version: a local track, stored at the end. Keys here are "frat" alone; the
// time-only and full keys of bone tracks are refused.
bool NatReader::ReadBinaryTranslationTrack(ByteReader& in) {
    NatTranslationTrack track;
    if (!ReadBinaryName(in, track.boneId)) return false;
    const uint32_t keyCount = in.U32();
    if (!in.Ok()) return Fail("Error reading file");
    // A root key takes 20 bytes with its tag, so dividing by 8 is a loose bound; the loop below
    // catches a key list that is cut short.
    if (keyCount > in.Remaining() / NAB_MIN_KEY_SIZE) return Fail("Count out of range");
    track.times.assign(keyCount, 0.0f);
    track.translations.assign(keyCount, {0.0f, 0.0f, 0.0f});
    size_t keys = 0;
    for (;;) {
        char tag[NAB_TAG_SIZE];
        if (!in.Bytes(tag, NAB_TAG_SIZE)) return Fail("Error reading file");
        if (TagIs(tag, NAB_TAG_DONE)) break;
        if (TagIs(tag, NAB_TAG_END_TIME)) {
            if (!in.Skip(4)) return Fail("Error reading file");
            continue;
        }
        if (!TagIs(tag, NAB_TAG_ROOT_KEY)) return Fail("Expected token \"frat\"");
        if (keys == keyCount) return Fail("Too many keys");
        track.times[keys] = in.F32();
        for (float& value : track.translations[keys]) value = in.F32();
        if (!in.Ok()) return Fail("Error reading file");
        ++keys;
    }
    // Checked before the move, so translationTrack_ receives only a track whose key count matched.
    if (!CheckKeys(track.times, keys)) return false;
    translationTrack_ = std::move(track);
    return true;
}
