/*
 * Checks a texture animation list: reading it from an anm text file, stepping its frames by
 * elapsed time, and holding references to its textures. Loading the list and loading the textures
 * are separate steps, so frames can be stepped with no texture manager at all. A freshly loaded
 * list has no current frame until it is first moved. The later tests use a real CTextureManager to
 * show that the references taken are given back, whether by Free or by the destructor.
 */
#include "engine/textures/CTextureAnimSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/textures/CTextureManager.h"
#include "platform/gfx/DrawSystem.h"
#include "tests/engine/textures/TestDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/textures/AnmWriter.h"
#include "tools/forge/textures/InkWriter.h"

namespace {

namespace gfx = platform::gfx;

// A set of frames with the given durations, loaded from a list.
void LoadFrames(CTextureAnimSet& set, const std::vector<int>& durations) {
    std::vector<forge::AnmFrame> frames;
    // The frames are named f0, f1 and so on and share texture 0, since these tests look at timing
    // alone.
    for (size_t i = 0; i < durations.size(); ++i) frames.push_back({"f" + std::to_string(i), 0, durations[i]});
    // A failed ASSERT leaves just this helper, not the test that called it; the test would go on
    // with an unloaded set and fail at its own checks.
    ASSERT_TRUE(forge::WriteAnm("data/anm/steps.anm", {"t"}, frames));
    ASSERT_TRUE(set.Load("steps.anm"));
}

TEST(CTextureAnimSetTest, ReadsTexturesAndFramesFromAList) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteAnm("data/anm/torch.anm", {"flame1", "flame2"},
                                {{"a", 0, 100}, {"b", 1, 80}, {"c", 0, 120}}));
    CTextureAnimSet set;
    ASSERT_TRUE(set.Load("torch.anm"));
    EXPECT_EQ(set.GetFileName(), "torch.anm");
    ASSERT_EQ(set.GetTextureCount(), 2);
    // The list holds bare names; the set adds ".ink", so the names can go to the texture manager
    // as they are.
    EXPECT_EQ(set.GetTexture(0).name, "flame1.ink");
    EXPECT_EQ(set.GetTexture(1).name, "flame2.ink");
    // Reading the list takes no references. The entry stays at -1 until LoadTextures has run.
    EXPECT_EQ(set.GetTextureRef(0), -1);
    ASSERT_EQ(set.GetFrameCount(), 3);
    EXPECT_EQ(set.GetFrame(1).name, "b");
    EXPECT_EQ(set.GetFrame(1).textureIndex, 1);
    EXPECT_EQ(set.GetFrame(2).duration, 120);
    EXPECT_EQ(set.GetCurrentFrame(), -1);
    EXPECT_EQ(set.GetCurrentTextureIndex(), -1);
}

TEST(CTextureAnimSetTest, RefusesListsThatDoNotHoldWhatTheyAnnounce) {
    testsupport::TempDir dir(true);
    // With ".ink" added, 76 characters make 80. The last case of this test loads a name of 75,
    // which makes 79, so the limit lies exactly between them.
    const std::string longName(76, 'x');
    // A list is a texture count with the names, then a frame count with a name, texture index and
    // duration per frame. "2 f 0 10 g 0" announces two frames but ends before the second duration.
    // A number must fill its whole word, so "1x" is not read as 1.
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"texture count beyond the file", "2000000000 a b\n0\n", "bad texture count"},
        {"negative texture count", "-1\n0\n", "bad texture count"},
        {"missing texture", "3 a b\n", "texture 2 is missing"},
        {"texture name too long", "1 " + longName + "\n0\n", "texture name of 76 characters is too long"},
        {"frame count not a number", "1 a\nmany\n", "bad frame count"},
        {"frame without duration", "1 a\n2 f 0 10 g 0\n", "frame 1 is incomplete"},
        {"duration not a number", "1 a\n1 f 0 1x\n", "frame 0 is incomplete"},
        {"negative duration", "1 a\n1 f 0 -5\n", "frame 0 has a bad name or duration"},
        {"empty file", "", "bad texture count"},
    };
    ASSERT_TRUE(forge::WriteAnm("data/anm/good.anm", {"a"}, {{"f", 0, 10}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(forge::WriteTextFile("data/anm/bad.anm", c.text));
        CTextureAnimSet set;
        // The same set is loaded before and after, so a refused list can be seen to leave the
        // earlier frame in place.
        ASSERT_TRUE(set.Load("good.anm"));
        testsupport::LogCapture log;
        EXPECT_FALSE(set.Load("bad.anm"));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(set.GetFrameCount(), 1);  // the earlier list stays
    }
    CTextureAnimSet set;
    EXPECT_FALSE(set.Load("absent.anm"));
    EXPECT_FALSE(set.Load("../data/anm/good.anm"));
    // A name of 75 characters still fits with ".ink".
    ASSERT_TRUE(forge::WriteTextFile("data/anm/edge.anm", "1 " + std::string(75, 'y') + "\n0\n"));
    EXPECT_TRUE(set.Load("edge.anm"));
}

TEST(CTextureAnimSetTest, StepsThroughFramesByElapsedTime) {
    testsupport::TempDir dir(true);
    struct Step {
        int milliseconds;
        int frame;
        bool changed;
    };
    struct Case {
        const char* what;
        std::vector<int> durations;
        std::vector<Step> steps;
    };
    // A frame ends when its time exceeds its duration, not when it reaches it. In the third case
    // 150 passes frame 0 and leaves 50, just filling frame 1; 49 more make 99, so 49 carry into
    // frame 2; 151 fill it to 200, and 1 more wraps to frame 0. If the durations add up to 0 no
    // time can be used up, so a call moves one frame, however much time it brings.
    const Case cases[] = {
        {"no time never moves", {100, 50, 200}, {{0, 0, false}, {0, 0, false}}},
        {"reaching a duration stays, passing it moves", {100, 50, 200}, {{100, 0, false}, {1, 1, true}}},
        {"excess carries into the next frames", {100, 50, 200}, {{150, 1, true}, {49, 2, true}, {151, 2, false}, {1, 0, true}}},
        {"skips frames", {100, 50, 200}, {{300, 2, true}}},
        {"wraps after the last", {100, 50, 200}, {{351, 0, true}, {100, 1, true}}},
        {"many whole cycles", {100, 50, 200}, {{350 * 1000 + 120, 1, true}, {30, 1, false}, {1, 2, true}}},
        {"zero-length frames are passed", {100, 0, 0, 10}, {{105, 3, true}, {5, 3, false}, {1, 0, true}}},
        {"all frames zero: one frame a call", {0, 0, 0}, {{5, 1, true}, {1000000, 2, true}, {1, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTextureAnimSet set;
        LoadFrames(set, c.durations);
        // Moves the new set from no frame to frame 0, with no time spent in it yet.
        set.NextFrame();
        for (const Step& step : c.steps) {
            EXPECT_EQ(set.Advance(step.milliseconds), 0);
            EXPECT_EQ(set.GetCurrentFrame(), step.frame) << step.milliseconds;
            // The mark describes the latest call: a step that stays in its frame clears what the
            // step before had set.
            EXPECT_EQ(set.HasChanged(), step.changed) << step.milliseconds;
        }
    }
}

TEST(CTextureAnimSetTest, StartsAtTheFirstFrameAndSetsFramesByIndex) {
    testsupport::TempDir dir(true);
    CTextureAnimSet set;
    EXPECT_EQ(set.Advance(10), 0);  // no frames at all
    EXPECT_EQ(set.GetCurrentFrame(), -1);

    LoadFrames(set, {10, 20});
    // With frames but no current one, Advance starts at frame 0.
    EXPECT_EQ(set.Advance(5), 0);
    EXPECT_EQ(set.GetCurrentFrame(), 0);
    EXPECT_FALSE(set.SetFrame(2));
    EXPECT_FALSE(set.SetFrame(-1));
    // Setting a frame restarts its time at 0. Frame 1 lasts 20, so the 21 further down are needed
    // to pass it and wrap to frame 0.
    ASSERT_TRUE(set.SetFrame(1));
    EXPECT_TRUE(set.HasChanged());
    EXPECT_EQ(set.GetFrame(1).elapsed, 0);
    set.Advance(21);
    EXPECT_EQ(set.GetCurrentFrame(), 0);
}

// Members are destroyed in reverse order, so the manager goes first, while the device, the draw
// system and the folder still exist. A set declared in a test ends before the fixture does and can
// still return its references.
class CTextureAnimSetReferencesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(manager_.FindTextureFormats(&device_, &system_));
        const std::vector<uint32_t> pixel{0x8000};
        ASSERT_TRUE(forge::WriteInk("data/ink/one.ink", forge::MakeRawInk(g1555PixelFormat, 1, 1, pixel)));
        ASSERT_TRUE(forge::WriteInk("data/ink/two.ink", forge::MakeRawInk(g1555PixelFormat, 1, 1, pixel)));
    }

    testsupport::TempDir dir_{true};
    gfx::DrawSystem system_{nullptr};
    enginetest::TestDevice device_{enginetest::UsualTextureFormats()};
    CTextureManager manager_;
};

TEST_F(CTextureAnimSetReferencesTest, HoldsOneReferencePerTextureUntilFreed) {
    // "one" is listed twice. Both entries get the same id but count as two references, and Free
    // has to return both before the manager forgets the texture.
    ASSERT_TRUE(forge::WriteAnm("data/anm/sign.anm", {"one", "two", "one"}, {{"a", 2, 10}}));
    CTextureAnimSet set;
    ASSERT_TRUE(set.Load("sign.anm"));
    ASSERT_TRUE(set.LoadTextures(&manager_));
    const int one = set.GetTextureRef(0);
    const int two = set.GetTextureRef(1);
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
    EXPECT_EQ(set.GetTextureRef(2), one);
    EXPECT_EQ(set.GetTextureRef(3), -1);
    EXPECT_EQ(manager_.GetRefCount(one), 2);
    set.NextFrame();
    EXPECT_EQ(set.GetTextureRef(set.GetCurrentTextureIndex()), one);

    set.Free();
    EXPECT_FALSE(manager_.IsKnownTexture(one));
    EXPECT_FALSE(manager_.IsKnownTexture(two));
    EXPECT_EQ(set.GetFrameCount(), 0);
    EXPECT_EQ(set.GetCurrentFrame(), -1);
}

TEST_F(CTextureAnimSetReferencesTest, StopsAtTheFirstTextureThatCannotLoad) {
    ASSERT_TRUE(forge::WriteAnm("data/anm/broken.anm", {"one", "absent", "two"}, {}));
    {
        // The inner block ends the set before the manager is asked again. Id 1 belongs to "one",
        // the first texture this new manager loads.
        CTextureAnimSet set;
        ASSERT_TRUE(set.Load("broken.anm"));
        EXPECT_FALSE(set.LoadTextures(&manager_));
        EXPECT_GT(set.GetTextureRef(0), 0);
        EXPECT_EQ(set.GetTextureRef(1), -1);
        // "two" could be loaded, as its file exists, but it is not tried after "absent" has
        // failed.
        EXPECT_EQ(set.GetTextureRef(2), -1);
    }
    // The destructor gave the reference back.
    EXPECT_FALSE(manager_.IsKnownTexture(1));

    ASSERT_TRUE(forge::WriteAnm("data/anm/empty.anm", {}, {}));
    CTextureAnimSet empty;
    ASSERT_TRUE(empty.Load("empty.anm"));
    // A list without textures is a success, since there is nothing that could fail to load.
    EXPECT_TRUE(empty.LoadTextures(&manager_));
}

}  // namespace
