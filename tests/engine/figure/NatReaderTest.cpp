/*
 * Feeds NatReader small figure and clip images, written to disk and opened by path, and checks
 * either the decoded data or the exact error text. Text images are spelled out by hand or come
 * from WriteNatText, binary ones from NabWriter or WriteNabClip; the fixture's OpenText and
 * OpenBytes save an image and open it in one step. A failed open must also leave the reader empty,
 * which ExpectEmpty checks. The unit of angles is a static setting shared by the readers, so the
 * fixture puts it back to radians around each test.
 */
#include "engine/figure/NatReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/figure/NmMatrix.h"
#include "tests/engine/figure/QuaternionChecks.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/figure/NabWriter.h"
#include "tools/forge/figure/NatWriter.h"

namespace {

const char kPath[] = "./Data/Anims/test/fig.nat";
// The same file as kPath without the leading "./". Images are saved under this name, while the
// error texts repeat the path given to Open, so expected errors are built from kPath.
const char kFile[] = "Data/Anims/test/fig.nat";
const std::string kPrefix = std::string("NAT Error(file ") + kPath + ", line ";

std::string ErrorAt(int line, const std::string& what) { return kPrefix + std::to_string(line) + "): " + what; }

constexpr uint32_t kAll = NAT_SECTION_HIERARCHY | NAT_SECTION_PHYSIQUE | NAT_SECTION_SEGMENTS | NAT_SECTION_ANIMATION;

// Writes an image where the figure cache keeps its figures and opens it by
// path, as the game does.
class NatReaderTest : public ::testing::Test {
protected:
    // Radians are the starting state of each test. Resetting in TearDown as well keeps a test that
    // switched to degrees from affecting tests outside this fixture.
    void SetUp() override { NatReader::SetAnglesInDegrees(false); }
    void TearDown() override { NatReader::SetAnglesInDegrees(false); }

    bool OpenText(NatReader& reader, const std::string& text, uint32_t sections = kAll) {
        // EXPECT rather than ASSERT, as ASSERT can only be used in functions that return void. The
        // file is overwritten on each call, so one test can open several images in turn.
        EXPECT_TRUE(forge::WriteTextFile(kFile, text));
        return reader.Open(kPath, sections);
    }
    bool OpenBytes(NatReader& reader, const std::vector<uint8_t>& bytes, uint32_t sections = kAll) {
        EXPECT_TRUE(forge::WriteFile(kFile, bytes));
        return reader.Open(kPath, sections);
    }
    // The reader state after a failure: nothing held, every flag clear.
    static void ExpectEmpty(NatReader& reader) {
        // The getters are checked one by one because a flag and the data behind it could get out
        // of step, for example a cleared flag with the bones still held.
        EXPECT_EQ(reader.GetRootBone(), nullptr);
        EXPECT_FALSE(reader.IsHierarchyRead());
        EXPECT_FALSE(reader.IsPhysiqueRead());
        EXPECT_FALSE(reader.AreSegmentsRead());
        EXPECT_FALSE(reader.IsAnimationRead());
        EXPECT_TRUE(reader.PhysiqueMeshes().empty());
        EXPECT_TRUE(reader.Segments().empty());
        EXPECT_TRUE(reader.Tracks().empty());
        EXPECT_TRUE(reader.KeyList().empty());
        EXPECT_EQ(reader.TranslationTrack().KeyCount(), 0);
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own TempDir,
    // constructed before SetUp and destroyed after TearDown.
    testsupport::TempDir dir_{true};
};

// A text image of one line of content after the header, so that the line of
// an error is line 3 unless the case says otherwise.
std::string Text(const std::string& body) { return "NAT\nversion 3\n" + body; }

TEST_F(NatReaderTest, TextErrorsCarryTheirLineNumbers) {
    struct Case {
        std::string image;
        std::string error;
    };
    const Case cases[] = {
        {"NA", ErrorAt(1, "Error reading file")},
        {"NAX version 3\n", ErrorAt(1, "Header not NAT/NAB")},
        {"NAT\nversion 2.0\n", std::string("NAT Error(file ") + kPath + "): File major version is 2, parser is 3"},
        {"NAT\nedition 3\n", ErrorAt(2, "Unable to match token version")},
        {"NAT\nversion 3e0 \n", ErrorAt(2, "Token not a float")},
        // The line feed that ends a bad token is already counted.
        {"NAT\nversion 3e0\n", ErrorAt(3, "Token not a float")},
        {Text("hierarchy ( ]\n"), ErrorAt(3, "Unable to match token [")},
        {Text("hierarchy [ bone a { t 1 2 z } ]\n"), ErrorAt(3, "Token not a float")},
        {Text("hierarchy [ bone a { t 1 +2 3 } ]\n"), ErrorAt(3, "Token not a float")},
        {Text("geometry_seg [ seg a { vertList x { } } ]\n"), ErrorAt(3, "Token not an int")},
        {Text("geometry_seg [ seg a { vertList 1.5 { } } ]\n"), ErrorAt(3, "Token not an int")},
        {Text("hierarchy [ bone a {\n\n"), ErrorAt(5, "Unexpected end of file")},
        {Text("hierarchy [ bone a { # a comment that never ends"), ErrorAt(3, "Unexpected end of file")},
        {Text("hierarchy [ bone a { scale 1 } ]\n"), ErrorAt(3, "Unknown keyword")},
        {Text("hierarchy [ bone a { translation1.5 } ]\n"), ErrorAt(3, "Unknown keyword")},
        {Text("hierarchy [ joint a { } ]\n"), ErrorAt(3, "Expecting token \"bone\"")},
        {Text("geometry_physique [ mesh { } ]\n"), ErrorAt(3, "Unknown keyword")},
        {Text("geometry_seg [ segment a { } ]\n"), ErrorAt(3, "Unknown keyword")},
        {Text("geometry_physique [ physique { textList 0 { } } ]\n"), ErrorAt(3, "Unable to match token vertList")},
        {Text("geometry_seg [ seg a { vertList 0 { } } ]\n"), ErrorAt(3, "Unable to match token textList")},
        {Text("geometry_seg [ seg a { vertList 1 { w 1 2 3 } } ]\n"), ErrorAt(3, "Unknown token")},
        {Text("geometry_physique [ physique { vertList 1 { v_phys 1 { abc } } } ]\n"), ErrorAt(3, "Unknown token")},
        {Text("geometry_seg [ seg a { vertList 0 { } textList 1 { u 0 0 } } ]\n"), ErrorAt(3, "Unknown token")},
        {Text("geometry_seg [ seg a { vertList 0 { } textList 0 { } polyFan 0 { } } ]\n"), ErrorAt(3, "Unknown token")},
        {Text("geometry_seg [ seg a { vertList 0 { } textList 0 { } textureState dim } ]\n"),
         ErrorAt(3, "Unknown token")},
        {Text("geometry_seg [ seg a { vertList 1 { v 0 0 0 } textList 1 { t 0 0 } polyList 1 { g 0 0 } } ]\n"),
         ErrorAt(3, "Unknown token")},
        {Text("animation 1 [ bone a ]\n"), ErrorAt(3, "Expected token \"node\"")},
        {Text("animation 1 [ node a 1 { key 0 { } } ]\n"), ErrorAt(3, "Expected token \"frame\"")},
        {Text("animation 1 [ tode a 1 { key 0 { } } ]\n"), ErrorAt(3, "Expected token \"frame\"")},
        {Text("animation 1 [ node a 0 { } keylist 0 { } ]\n"), ErrorAt(3, "Expected token \"node\"")},
    };
    for (const Case& c : cases) {
        NatReader reader;
        EXPECT_FALSE(OpenText(reader, c.image)) << c.image;
        EXPECT_EQ(reader.GetErrorText(), c.error) << c.image;
        ExpectEmpty(reader);
    }
}

TEST_F(NatReaderTest, BinaryErrorsNameTheirTexts) {
    auto image = [](auto build) {
        forge::NabWriter w;
        build(w);
        return w.Take();
    };
    const float zero[3] = {0, 0, 0};
    struct Case {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    const Case cases[] = {
        {image([](forge::NabWriter& w) { w.Tag("NAB\x03"); }), ErrorAt(1, "Error reading file")},
        {image([](forge::NabWriter& w) { w.Header(2, 0); }),
         std::string("NAT Error(file ") + kPath + "): File major version is 2, parser is 3"},
        {image([](forge::NabWriter& w) {
             w.Header();
             w.Tag("anim");
             w.Raw().U16(0);
         }),
         ErrorAt(1, "Error reading file")},
        {image([](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(1);
             w.Tag("node");
             // Six bytes leave out the literal's terminating zero, so the name runs into the end
             // of the image. That gives another text than the short read in the case before.
             w.Raw().Bytes("pelvis", 6);
         }),
         ErrorAt(1, "Unexpected end of file")},
        {image([](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(0);
             w.Tag("bone");
         }),
         ErrorAt(1, "Expected token \"node\"")},
        {image([&](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(1);
             w.BeginTrack("a", 1);
             w.Tag("frat");
             w.Raw().Zeros(16);
         }),
         ErrorAt(1, "Expected token \"frar\"")},
        {image([&](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(0);
             // A root track takes "frat" keys and refuses the full key of an ordinary track; the
             // case before shows the reverse.
             w.BeginRootTrack("a", 1);
             w.FullKey(0, zero, zero);
         }),
         ErrorAt(1, "Expected token \"frat\"")},
        {image([&](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(1);
             w.BeginTrack("a", 1);
             w.Tag("frar");
             w.Raw().Zeros(20);
         }),
         ErrorAt(1, "Error reading file")},
        {image([&](forge::NabWriter& w) {
             w.Header();
             w.BeginAnimation(1);
             w.BeginTrack("a", 1);
             // The key is complete, but without Done() the reader looks for something after it and
             // finds the image at its end.
             w.TimeKey(0);
         }),
         ErrorAt(1, "Error reading file")},
    };
    for (const Case& c : cases) {
        NatReader reader;
        EXPECT_FALSE(OpenBytes(reader, c.bytes));
        EXPECT_EQ(reader.GetErrorText(), c.error);
        ExpectEmpty(reader);
    }
}

TEST_F(NatReaderTest, MissingFileLeavesNothingOpen) {
    NatReader reader;
    EXPECT_FALSE(reader.Open("./Data/Anims/none/none.nat", kAll));
    EXPECT_STREQ(reader.GetErrorText(), "NAT Error(file ./Data/Anims/none/none.nat, line 1): Unable to open file");
    ExpectEmpty(reader);
}

TEST_F(NatReaderTest, FinalTokenNeedsACharacterAfterIt) {
    const std::string image = Text("hierarchy [ bone a { } ]");
    NatReader reader;
    // The closing "]" is the last byte. A word ends only on the character after it, so the reader
    // reports the end of the file even though the hierarchy is complete.
    EXPECT_FALSE(OpenText(reader, image));
    EXPECT_EQ(reader.GetErrorText(), ErrorAt(3, "Unexpected end of file"));
    ASSERT_TRUE(OpenText(reader, image + "\n"));
    EXPECT_TRUE(reader.IsHierarchyRead());
    // The line feed after "]" has been read to end that token, which moves the count from 3 to 4.
    // A successful read still yields a text, with the position and "No error".
    EXPECT_EQ(reader.GetErrorText(), ErrorAt(4, "No error"));
}

TEST_F(NatReaderTest, CommentsEndTokensAndRunToTheEndOfTheLine) {
    NatReader reader;
    // Each "#" sits directly against a word. The "} ]" inside the first comment must not close
    // anything, or the translation on the next line would be lost.
    ASSERT_TRUE(OpenText(reader, Text("hierarchy [ bone pelvis#a comment } ] anything\n{ t 1 2 3#x\n} ]\n")))
        << reader.GetErrorText();
    const NatBone* bone = reader.GetRootBone();
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->boneId, BoneNameHash("pelvis"));
    EXPECT_EQ(bone->translation[2], 3.0f);
    EXPECT_EQ(bone->nextSibling, nullptr);
}

TEST_F(NatReaderTest, VersionKeepsOnlyItsWholePart) {
    NatReader reader;
    // 3.75 is cut to 3 and accepted. Version 4 fails here and 2.0 fails in the error cases, so the
    // whole part has to equal 3.
    EXPECT_TRUE(OpenText(reader, "NAT\nversion 3.75\n"));
    EXPECT_FALSE(OpenText(reader, "NAT\nversion 4\n"));
}

TEST_F(NatReaderTest, IntegerCheckTakesTheLeadingNumber) {
    // "-" passes and reads as 0; "1-5" passes and reads as 1.
    NatReader reader;
    // The count of 1 taken from "1-5" has room for exactly the one entry given. "-.25" is a valid
    // float, whereas "+2" is refused in the error cases.
    ASSERT_TRUE(OpenText(reader, Text("geometry_seg [ seg a { vertList - { } textList 1-5 { t 0.5 -.25 } } ]\n")))
        << reader.GetErrorText();
    ASSERT_EQ(reader.Segments().size(), 1u);
    const NatSegment& segment = reader.Segments()[0];
    EXPECT_TRUE(segment.vertices.empty());
    ASSERT_EQ(segment.texCoords.size(), 1u);
    EXPECT_EQ(segment.texCoords[0].u, 0.5f);
    EXPECT_EQ(segment.texCoords[0].v, -0.25f);
    EXPECT_EQ(segment.boneId, BoneNameHash("a"));
}

TEST_F(NatReaderTest, UnwantedSectionsAreSkippedLineByLine) {
    // The skipped section ends at the first line that begins with "]"; a "]"
    // inside a line does not end it. Reading goes on after it.
    const std::string image = Text(
        "animation 1 [\n"
        "node a 1 { f 0 { ] } }\n"
        "]\n"
        "hierarchy [ bone b { } ]\n");
    NatReader reader;
    ASSERT_TRUE(OpenText(reader, image, NAT_SECTION_HIERARCHY)) << reader.GetErrorText();
    EXPECT_TRUE(reader.IsHierarchyRead());
    EXPECT_FALSE(reader.IsAnimationRead());
    EXPECT_TRUE(reader.Tracks().empty());
    EXPECT_EQ(reader.GetRootBone()->boneId, BoneNameHash("b"));
    EXPECT_EQ(reader.GetErrorText(), ErrorAt(7, "No error"));
}

TEST_F(NatReaderTest, AnUnknownSectionEndsTheImageAndKeepsWhatWasRead) {
    NatReader reader;
    // The unknown word "materials" is no error: Open still succeeds with the hierarchy it had read
    // by then.
    ASSERT_TRUE(OpenText(reader, Text("hierarchy [ bone a { } ]\nmaterials [ bone b ]\n")));
    EXPECT_TRUE(reader.IsHierarchyRead());
    EXPECT_FALSE(reader.AreSegmentsRead());
}

TEST_F(NatReaderTest, BonesKeepFileOrderDefaultsAndTheLastItem) {
    NatReader::SetAnglesInDegrees(true);
    NatReader reader;
    ASSERT_TRUE(OpenText(reader, Text("hierarchy [\n"
                                      "bone root { t 1 1 1 translation 4 5 6 euler 90 0 -180\n"
                                      "  bone c1 { } bone c2 { e 0 45 0 bone g { } } }\n"
                                      "bone second { }\n"
                                      "]\n")))
        << reader.GetErrorText();
    const NatBone* root = reader.GetRootBone();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->boneId, BoneNameHash("root"));
    // "t 1 1 1" and "translation 4 5 6" set the same field, and the later one wins.
    EXPECT_EQ(root->translation[0], 4.0f);
    EXPECT_EQ(root->translation[2], 6.0f);
    // The checks below compare floats exactly, so the factor has to round just as the reader's
    // does. Dividing by 180 last could differ in the final bit.
    const float toRadians = 3.1415927f * (1.0f / 180.0f);
    EXPECT_EQ(root->angles[0], 90.0f * toRadians);
    EXPECT_EQ(root->angles[2], -180.0f * toRadians);

    const NatBone* c1 = root->firstChild.get();
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->boneId, BoneNameHash("c1"));
    // c1 has no items in its braces, so its translation and angles must be zero and not values
    // left over from the bone before.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c1->translation[i], 0.0f);
        EXPECT_EQ(c1->angles[i], 0.0f);
    }
    const NatBone* c2 = c1->nextSibling.get();
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->angles[1], 45.0f * toRadians);
    ASSERT_NE(c2->firstChild, nullptr);
    EXPECT_EQ(c2->firstChild->boneId, BoneNameHash("g"));
    EXPECT_EQ(c2->nextSibling, nullptr);
    // Top-level bones form a sibling chain too: "second" hangs off the root bone and is not a
    // child of it.
    ASSERT_NE(root->nextSibling, nullptr);
    EXPECT_EQ(root->nextSibling->boneId, BoneNameHash("second"));

    std::unique_ptr<NatBone> detached = reader.DetachRootBone();
    EXPECT_EQ(reader.GetRootBone(), nullptr);
    // Ownership moves to the caller, but the node itself stays where it is, so the pointer taken
    // earlier is still valid.
    EXPECT_EQ(detached.get(), root);
}

TEST_F(NatReaderTest, BoneNameHashWidensSignedCharacters) {
    // The sum starts at 0, so an empty name hashes to 0, the same value that unfilled tracks hold.
    // The last check below gives 65 + 8320 - 1 = 8384; read as unsigned, the byte 0xff would give
    // the same shift of 7 but add 255, ending at 8640.
    EXPECT_EQ(BoneNameHash(""), 0u);
    // h = 0 + (0 << 1) + 'A' = 65; then 65 + (65 << ('B' & 7 = 2)) + 66 = 391.
    EXPECT_EQ(BoneNameHash("AB"), 391u);
    // A byte above 127 is a negative character: -1, shifted by (-1 & 7) = 7.
    EXPECT_EQ(BoneNameHash("A\xff"), 65u + (65u << 7) - 1u);
}

TEST_F(NatReaderTest, GeometryRoundTripsThroughTheWriter) {
    forge::NatFigureDesc figure;
    figure.hasPhysique = true;
    forge::NatPhysiqueMeshDesc mesh;
    // The vertices have two, no and one influence; the empty one shows that later vertices keep
    // their place. Numbers in this figure are binary fractions, so they can come back from decimal
    // text unchanged and be compared exactly.
    mesh.vertices.push_back({{"pelvis", 0.75f, {1.0f, 2.0f, 3.0f}}, {"spine", 0.25f, {-1.0f, 0.5f, 0.0f}}});
    mesh.vertices.push_back({});
    mesh.vertices.push_back({{"spine", 1.0f, {0.0f, 0.0f, 9.5f}}});
    mesh.texCoords = {{0.0f, 1.0f}, {0.5f, 0.25f}};
    mesh.commands.push_back({NAT_COMMAND_TEXTURE, {}, "skin.tga", true});
    mesh.commands.push_back({NAT_COMMAND_TEXTURE_STATE, {}, "", false});
    // Corners are pairs of vertex index and texture index, and the reader splits them into two
    // parallel lists: {0, 0}, {1, 1}, {2, 0} become vertices 0, 1, 2 and textures 0, 1, 0. The
    // indices must lie inside the mesh's 3 vertices and 2 texture coordinates, or the read is
    // refused.
    mesh.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 1}, {2, 0}}, "", true});
    mesh.commands.push_back({NAT_COMMAND_POLY_STRIP, {{2, 1}, {1, 0}, {0, 1}, {1, 1}}, "", true});
    figure.physiqueMeshes.push_back(mesh);
    figure.hasSegments = true;
    forge::NatSegmentDesc segment;
    segment.bone = "head";
    segment.vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 3.125f}, {4.0f, 5.0f, 6.0f}};
    segment.texCoords = {{0.125f, 0.875f}};
    segment.commands.push_back({NAT_COMMAND_POLY_LIST, {{0, 0}, {1, 0}, {2, 0}}, "", true});
    figure.segments = {segment, forge::NatSegmentDesc{"hand", {}, {}, {}}};

    NatReader reader;
    ASSERT_TRUE(OpenText(reader, forge::WriteNatText(figure))) << reader.GetErrorText();
    ASSERT_TRUE(reader.IsPhysiqueRead());
    ASSERT_TRUE(reader.AreSegmentsRead());
    // All four sections were asked for; the flag tells whether a section was present in the image.
    EXPECT_FALSE(reader.IsHierarchyRead());

    ASSERT_EQ(reader.PhysiqueMeshes().size(), 1u);
    const NatPhysiqueMesh& m = reader.PhysiqueMeshes()[0];
    ASSERT_EQ(m.vertices.size(), 3u);
    ASSERT_EQ(m.vertices[0].influences.size(), 2u);
    EXPECT_EQ(m.vertices[0].influences[1].boneId, BoneNameHash("spine"));
    EXPECT_EQ(m.vertices[0].influences[1].weight, 0.25f);
    EXPECT_EQ(m.vertices[0].influences[1].offset[0], -1.0f);
    EXPECT_EQ(m.vertices[0].influences[1].offset[1], 0.5f);
    EXPECT_TRUE(m.vertices[1].influences.empty());
    EXPECT_EQ(m.vertices[2].influences[0].offset[2], 9.5f);
    ASSERT_EQ(m.texCoords.size(), 2u);
    EXPECT_EQ(m.texCoords[1].v, 0.25f);
    ASSERT_EQ(m.commands.size(), 4u);
    EXPECT_EQ(m.commands[0].kind, NAT_COMMAND_TEXTURE);
    EXPECT_EQ(m.commands[0].textureName, "skin.tga");
    EXPECT_EQ(m.commands[1].kind, NAT_COMMAND_TEXTURE_STATE);
    EXPECT_EQ(m.commands[1].textureOn, 0);
    EXPECT_EQ(m.commands[2].kind, NAT_COMMAND_POLY_LIST);
    EXPECT_EQ(m.commands[2].corners.vertexIndices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(m.commands[2].corners.textureIndices, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(m.commands[3].kind, NAT_COMMAND_POLY_STRIP);
    EXPECT_EQ(m.commands[3].corners.vertexIndices, (std::vector<int32_t>{2, 1, 0, 1}));

    ASSERT_EQ(reader.Segments().size(), 2u);
    const NatSegment& s = reader.Segments()[0];
    EXPECT_EQ(s.boneId, BoneNameHash("head"));
    ASSERT_EQ(s.vertices.size(), 3u);
    EXPECT_EQ(s.vertices[1][2], 3.125f);
    EXPECT_EQ(s.texCoords[0].u, 0.125f);
    EXPECT_EQ(s.commands[0].corners.vertexIndices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(reader.Segments()[1].boneId, BoneNameHash("hand"));
}

TEST_F(NatReaderTest, SectionsWithoutRecordsAndSectionsNotPresent) {
    NatReader reader;
    ASSERT_TRUE(OpenText(reader, Text("geometry_physique [ ]\n")));
    // The flag is set by the section itself, even with no mesh in it; an empty list alone could
    // not tell an empty section from an absent one.
    EXPECT_TRUE(reader.IsPhysiqueRead());
    EXPECT_TRUE(reader.PhysiqueMeshes().empty());
    EXPECT_FALSE(reader.IsHierarchyRead());
    EXPECT_FALSE(reader.AreSegmentsRead());
}

TEST_F(NatReaderTest, OpenFreesTheTreesOfAnEarlierRead) {
    NatReader reader;
    ASSERT_TRUE(OpenText(reader, Text("hierarchy [ bone a { } ]\n")));
    ASSERT_TRUE(reader.IsHierarchyRead());
    ASSERT_TRUE(OpenText(reader, Text("geometry_seg [ ]\n")));
    EXPECT_FALSE(reader.IsHierarchyRead());
    EXPECT_EQ(reader.GetRootBone(), nullptr);
    EXPECT_TRUE(reader.AreSegmentsRead());
}

// ---- limits the arrays and the matrix stack impose --------------------------

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string Chain(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "bone b" + std::to_string(i) + " { ";
        close += "} ";
    }
    return "hierarchy [ " + open + close + "]\n";
}

TEST_F(NatReaderTest, OverfullListsAndOversizedSectionsAreRefused) {
    // Leaves the segment and the section open, so each case that uses it adds the closing braces.
    // One vertex and one texture coordinate make 0 the only valid index in both lists.
    const std::string seg = "geometry_seg [ seg a { vertList 1 { v 0 0 0 } textList 1 { t 0 0 } ";
    struct Case {
        std::string body;
        std::string what;
    };
    // Among the cases are lists with more entries than their count and totals above a fixed size.
    // Refusals are shown at 65 meshes, 65 segments, 129 bones, 1025 commands and 32 levels; the
    // next test reads each with one fewer. Counts such as 1001 are refused with an empty list
    // behind them, so the number alone is enough.
    const Case cases[] = {
        {"geometry_seg [ seg a { vertList 1 { v 0 0 0 v 1 1 1 } textList 0 { } } ]\n", "List longer than its count"},
        {"geometry_seg [ seg a { vertList 0 { } textList 1 { t 0 0 t 1 1 } } ]\n", "List longer than its count"},
        {seg + "polyList 1 { f 0 0 f 0 0 } } ]\n", "List longer than its count"},
        {"geometry_physique [ physique { vertList 1 { v_phys 0 { } v_phys 0 { } } } ]\n",
         "List longer than its count"},
        {"geometry_physique [ physique { vertList 1 { v_phys 1 { xyz a 1 0 0 0 xyz a 1 0 0 0 } } } ]\n",
         "List longer than its count"},
        {"animation 0 [ keylist 1 { hit 0.5 miss 1 } ]\n", "List longer than its count"},
        {"animation 0 [ keylist 1 { thisnameislonger 1 } ]\n", "Key list word too long"},
        {"geometry_physique [ " + Repeat("physique { vertList 0 { } textList 0 { } } ", 65) + "]\n",
         "Too many meshes"},
        {"geometry_seg [ " + Repeat("seg a { vertList 0 { } textList 0 { } } ", 65) + "]\n", "Too many segments"},
        {"geometry_seg [ seg a { vertList 1001 { } } ]\n", "Too many vertices"},
        {"geometry_physique [ physique { vertList 2001 { } } ]\n", "Too many vertices"},
        {seg + "polyList 1001 { } } ]\n", "Too many corners"},
        {seg + Repeat("textureState on ", 1025) + "} ]\n", "Too many commands"},
        {seg + "polyList 1 { f 1 0 } } ]\n", "Corner index out of range"},
        {seg + "polyList 1 { f -1 0 } } ]\n", "Corner index out of range"},
        {seg + "polyList 1 { f 0 1 } } ]\n", "Corner index out of range"},
        {"geometry_seg [ seg a { vertList -1 { } } ]\n", "Count out of range"},
        {"geometry_seg [ seg a { vertList 0 { } textList 99999999999 { } } ]\n", "Count out of range"},
        {"hierarchy [ " + Repeat("bone a { } ", 129) + "]\n", "Too many bones"},
        {Chain(32), "Hierarchy too deep"},
        {"hierarchy [ bone " + std::string(600, 'x') + " { } ]\n", "Token too long"},
    };
    for (const Case& c : cases) {
        NatReader reader;
        EXPECT_FALSE(OpenText(reader, Text(c.body))) << c.body.substr(0, 80);
        EXPECT_EQ(reader.GetErrorText(), ErrorAt(3, c.what)) << c.body.substr(0, 80);
        ExpectEmpty(reader);
    }
}

TEST_F(NatReaderTest, ListsAtTheirLimitsRead) {
    const std::string seg = "geometry_seg [ seg a { vertList 1 { v 0 0 0 } textList 1 { t 0 0 } ";
    const std::string cases[] = {
        "geometry_physique [ " + Repeat("physique { vertList 0 { } textList 0 { } } ", 64) + "]\n",
        "geometry_seg [ " + Repeat("seg a { vertList 0 { } textList 0 { } } ", 64) + "]\n",
        "hierarchy [ " + Repeat("bone a { } ", 128) + "]\n",
        Chain(31),
        seg + Repeat("textureState on ", 1024) + "} ]\n",
        // Lists shorter than their counts leave zeroed entries.
        "geometry_seg [ seg a { vertList 3 { v 1 1 1 } textList 2 { } polyList 2 { } } ]\n",
    };
    for (const std::string& body : cases) {
        NatReader reader;
        EXPECT_TRUE(OpenText(reader, Text(body))) << reader.GetErrorText();
    }
}

// ---- animation section ------------------------------------------------------

using figuretest::ExpectQuat;

TEST_F(NatReaderTest, MinimalBinaryClipReads) {
    forge::NabWriter w;
    // The first number is the major version, which must be 3; the 7 after it does not stop the
    // image from being read.
    w.Header(3, 7);
    w.BeginAnimation(0);
    w.Done();
    NatReader reader;
    ASSERT_TRUE(OpenBytes(reader, w.Take())) << reader.GetErrorText();
    EXPECT_TRUE(reader.IsBinary());
    EXPECT_TRUE(reader.IsAnimationRead());
    EXPECT_TRUE(reader.Tracks().empty());
    EXPECT_EQ(reader.TranslationTrack().KeyCount(), 0);
    EXPECT_FALSE(reader.IsHierarchyRead());
}

TEST_F(NatReaderTest, BinaryKeysFillTheirTracksInOrder) {
    NatReader::SetAnglesInDegrees(true);
    const float translation[3] = {1.0f, 2.0f, 3.0f};
    const float quarterTurn[3] = {0.0f, 0.0f, 90.0f};
    const float none[3] = {0.0f, 0.0f, 0.0f};
    forge::NabWriter w;
    w.Header();
    // Two records are stated and one track fills the first. The root track goes to
    // TranslationTrack() and takes no record, which is why the second stays empty.
    w.BeginAnimation(2);
    w.BeginTrack("pelvis", 3);
    w.TimeKey(0.0f);
    w.EndTime(500.0f);  // takes no key slot
    w.FullKey(100.0f, translation, quarterTurn);
    w.FullKey(200.0f, none, none);
    w.Done();
    w.BeginRootTrack("root", 2);
    w.RootKey(0.0f, translation);
    w.EndTime(400.0f);
    w.RootKey(400.0f, none);
    w.Done();
    w.Done();
    // A bank puts the next clip right after this one; reading stops before it.
    w.Header();

    NatReader reader;
    ASSERT_TRUE(OpenBytes(reader, w.Take(), NAT_SECTION_ANIMATION)) << reader.GetErrorText();
    ASSERT_TRUE(reader.IsAnimationRead());
    ASSERT_EQ(reader.Tracks().size(), 2u);
    const NatTrack& track = reader.Tracks()[0];
    EXPECT_EQ(track.boneId, BoneNameHash("pelvis"));
    ASSERT_EQ(track.KeyCount(), 3);
    EXPECT_EQ(track.times, (std::vector<float>{0.0f, 100.0f, 200.0f}));
    // A time key carries no pose, so it reads as no rotation and zero translation.
    ExpectQuat(track.rotations[0], 0, 0, 0, 1);
    EXPECT_EQ(track.translations[0], (std::array<float, 3>{0, 0, 0}));
    // Euler (0, 0, 90 degrees): Rz has first row (0, -1, 0) and second row
    // (1, 0, 0), which reads back as z = -0.7071.
    ExpectQuat(track.rotations[1], 0, 0, -0.70710678f, 0.70710678f);
    EXPECT_EQ(track.translations[1], (std::array<float, 3>{1, 2, 3}));
    ExpectQuat(track.rotations[2], 0, 0, 0, 1);
    // The second record is not filled by any track.
    EXPECT_EQ(reader.Tracks()[1].KeyCount(), 0);
    EXPECT_EQ(reader.Tracks()[1].boneId, 0u);

    const NatTranslationTrack& root = reader.TranslationTrack();
    EXPECT_EQ(root.boneId, BoneNameHash("root"));
    // The end time and the last key share 400, and the value appears once, so an end time takes no
    // slot in a root track either.
    EXPECT_EQ(root.times, (std::vector<float>{0.0f, 400.0f}));
    EXPECT_EQ(root.translations[0], (std::array<float, 3>{1, 2, 3}));
}

TEST_F(NatReaderTest, BinaryAnimationNotAskedForIsDropped) {
    forge::NatAnimationDesc animation;
    animation.tracks.push_back({"a", {{0.0f}, {50.0f}}, false, 0.0f});
    NatReader reader;
    // The clip holds an animation and the call asks for the hierarchy. That is a success with
    // nothing read, not an error.
    ASSERT_TRUE(OpenBytes(reader, forge::WriteNabClip(animation), NAT_SECTION_HIERARCHY));
    EXPECT_FALSE(reader.IsAnimationRead());
    EXPECT_TRUE(reader.Tracks().empty());
}

TEST_F(NatReaderTest, TextAnimationReadsKeysItemsAndKeyList) {
    NatReader::SetAnglesInDegrees(true);
    // Three records are stated for two "node" tracks; the "tode" tracks take none. Several words
    // have a short and a long form, such as f and frame. The "end" line adds no key, so pelvis
    // still holds two, at 0 and 100.
    const std::string image = Text(
        "animation 3 [\n"
        "keylist 2 { hit 0.5 sound 12 }\n"
        "node pelvis 2 {\n"
        "  f 0 { s 2 2 2 t 1 2 3 }\n"
        "  end 33\n"
        "  frame 100 { euler 0 0 90 trans 4 5 6 e 0 0 0 }\n"
        "}\n"
        "tode root 1 { f 0 { translation 7 8 9 } }\n"
        "tode root2 2 { frame 0 { t 1 1 1 } f 10 { q } end 10 }\n"
        "node head 1 { f 5 { } }\n"
        "]\n");
    NatReader reader;
    ASSERT_TRUE(OpenText(reader, image)) << reader.GetErrorText();
    ASSERT_TRUE(reader.IsAnimationRead());
    ASSERT_EQ(reader.Tracks().size(), 3u);
    const NatTrack& pelvis = reader.Tracks()[0];
    EXPECT_EQ(pelvis.boneId, BoneNameHash("pelvis"));
    EXPECT_EQ(pelvis.times, (std::vector<float>{0.0f, 100.0f}));
    // The unknown item "s" is skipped word by word; "t" after it still reads.
    EXPECT_EQ(pelvis.translations[0], (std::array<float, 3>{1, 2, 3}));
    ExpectQuat(pelvis.rotations[0], 0, 0, 0, 1);
    // The last angles of a key win.
    ExpectQuat(pelvis.rotations[1], 0, 0, 0, 1);
    EXPECT_EQ(pelvis.translations[1], (std::array<float, 3>{4, 5, 6}));
    EXPECT_EQ(reader.Tracks()[1].boneId, BoneNameHash("head"));
    // A track count above the tracks present leaves empty records.
    EXPECT_EQ(reader.Tracks()[2].KeyCount(), 0);
    EXPECT_EQ(reader.Tracks()[2].boneId, 0u);

    // The second translation track replaces the first.
    const NatTranslationTrack& root = reader.TranslationTrack();
    EXPECT_EQ(root.boneId, BoneNameHash("root2"));
    EXPECT_EQ(root.times, (std::vector<float>{0.0f, 10.0f}));
    EXPECT_EQ(root.translations[0], (std::array<float, 3>{1, 1, 1}));
    // The key at 10 holds just the unknown item "q", so its translation is zero and does not
    // repeat the key before.
    EXPECT_EQ(root.translations[1], (std::array<float, 3>{0, 0, 0}));

    ASSERT_EQ(reader.KeyList().size(), 2u);
    EXPECT_EQ(reader.KeyList()[0].name, "hit");
    // Values are kept as the words in the image and not turned into numbers.
    EXPECT_EQ(reader.KeyList()[0].value, "0.5");
    EXPECT_EQ(reader.KeyList()[1].value, "12");
}

TEST_F(NatReaderTest, AnimationRoundTripsThroughBothWriters) {
    forge::NatAnimationDesc animation;
    forge::NatKeyDesc first;
    first.time = 0.0f;
    first.hasAngles = true;
    first.angles[0] = 0.5f;
    first.angles[1] = -0.25f;
    first.hasTranslation = true;
    first.translation[2] = 12.5f;
    forge::NatKeyDesc second;
    // This key has a time and nothing else; it must read back with no rotation from both forms.
    second.time = 33.25f;
    // The last two values ask for an end time of 33.25, equal to the last key, which must not show
    // up as a third key.
    animation.tracks.push_back({"spine", {first, second}, true, 33.25f});
    animation.hasRootTrack = true;
    forge::NatKeyDesc rootKey;
    rootKey.time = 0.0f;
    rootKey.hasTranslation = true;
    rootKey.translation[0] = -3.5f;
    animation.rootTrack = {"root", {rootKey}, false, 0.0f};

    forge::NatFigureDesc figure;
    figure.hasAnimation = true;
    figure.animation = animation;
    for (bool binary : {false, true}) {
        NatReader reader;
        const bool read = binary ? OpenBytes(reader, forge::WriteNabClip(animation))
                                 : OpenText(reader, forge::WriteNatText(figure));
        ASSERT_TRUE(read) << reader.GetErrorText();
        EXPECT_EQ(reader.IsBinary(), binary);
        ASSERT_EQ(reader.Tracks().size(), 1u);
        const NatTrack& track = reader.Tracks()[0];
        EXPECT_EQ(track.times, (std::vector<float>{0.0f, 33.25f}));
        EXPECT_EQ(track.translations[0], (std::array<float, 3>{0, 0, 12.5f}));
        // Rz(0) Ry(-0.25) Rx(0.5) read back and turned into a matrix again.
        NmMatrix built;
        built.SetIdentity();
        // Call order matters, since rotations about different axes do not commute. The angle about
        // z is zero and needs no call.
        built.RotateY(-0.25f);
        built.RotateX(0.5f);
        Quaternion expected;
        expected.FromMatrix(built);
        ExpectQuat(track.rotations[0], expected.x, expected.y, expected.z, expected.w);
        ExpectQuat(track.rotations[1], 0, 0, 0, 1);
        EXPECT_EQ(reader.TranslationTrack().translations[0], (std::array<float, 3>{-3.5f, 0, 0}));
    }
}

TEST_F(NatReaderTest, BadTracksAreRefusedInBothForms) {
    // Each case as a text body and as a binary builder.
    struct Case {
        const char* name;
        std::string text;
        // A plain function pointer accepts only lambdas without captures, so a builder that needs
        // an array declares it inside.
        void (*binary)(forge::NabWriter&);
        std::string what;
    };
    const Case cases[] = {
        {"more tracks than stated", "animation 1 [ node a 1 { f 0 { } } node b 1 { f 0 { } } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             for (const char* bone : {"a", "b"}) {
                 w.BeginTrack(bone, 1);
                 w.TimeKey(0);
                 w.Done();
             }
         },
         "Too many tracks"},
        {"more keys than stated", "animation 1 [ node a 1 { f 0 { } f 1 { } } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             w.BeginTrack("a", 1);
             w.TimeKey(0);
             w.TimeKey(1);
             w.Done();
         },
         "Too many keys"},
        {"fewer keys than stated", "animation 1 [ node a 3 { f 0 { } f 10 { } } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             // Unlike a stated track count, which may exceed the tracks present, a key count has
             // to be met exactly.
             w.BeginTrack("a", 3);
             w.TimeKey(0);
             w.TimeKey(10);
             w.Done();
         },
         "Track holds fewer keys than its count"},
        {"all key times zero", "animation 1 [ node a 2 { f 0 { } f 0 { } } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             w.BeginTrack("a", 2);
             // Two keys at 0 give a duration of 0; from two keys on it has to be positive.
             w.TimeKey(0);
             w.TimeKey(0);
             w.Done();
         },
         "Track duration is not positive"},
        {"negative duration", "animation 1 [ node a 2 { f 0 { } f -5 { } } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             w.BeginTrack("a", 2);
             w.TimeKey(0);
             w.TimeKey(-5);
             w.Done();
         },
         "Track duration is not positive"},
        {"root track of duration zero", "animation 0 [ tode r 2 { f 0 { } f 0 { } } ]\n",
         [](forge::NabWriter& w) {
             const float zero[3] = {0, 0, 0};
             w.BeginAnimation(0);
             w.BeginRootTrack("r", 2);
             w.RootKey(0, zero);
             w.RootKey(0, zero);
             w.Done();
         },
         "Track duration is not positive"},
        {"key count beyond the data", "animation 1 [ node a 2000000000 { } ]\n",
         [](forge::NabWriter& w) {
             w.BeginAnimation(1);
             // No key data follows the huge count, and the reader reports the count itself and not
             // a short read.
             w.BeginTrack("a", 0xFFFFFFFFu);
         },
         "Count out of range"},
        {"track count beyond the data", "animation 2000000000 [ ]\n",
         [](forge::NabWriter& w) { w.BeginAnimation(0xFFFFFFF0u); }, "Count out of range"},
    };
    for (const Case& c : cases) {
        NatReader reader;
        EXPECT_FALSE(OpenText(reader, Text(c.text))) << c.name;
        EXPECT_EQ(reader.GetErrorText(), ErrorAt(3, c.what)) << c.name;
        ExpectEmpty(reader);

        forge::NabWriter w;
        w.Header();
        // Builders that finish a track close it themselves; the Done() after this call closes the
        // animation section.
        c.binary(w);
        w.Done();
        // The same reader goes on from the text form, so Open must also replace the earlier error
        // text.
        EXPECT_FALSE(OpenBytes(reader, w.Take())) << c.name;
        EXPECT_EQ(reader.GetErrorText(), ErrorAt(1, c.what)) << c.name;
        ExpectEmpty(reader);
    }
}

TEST_F(NatReaderTest, ShortTracksNeedNoDuration) {
    // A single key (a constant pose) and an empty root track are fine.
    NatReader reader;
    // One key at 0 has a duration of 0, which two keys would be refused for; the check starts at
    // the second key.
    EXPECT_TRUE(OpenText(reader, Text("animation 1 [ node a 1 { f 0 { } } tode r 0 { } ]\n")))
        << reader.GetErrorText();
    EXPECT_TRUE(OpenText(reader, Text("animation 1 [ node a 0 { } ]\n"))) << reader.GetErrorText();
}

}  // namespace
