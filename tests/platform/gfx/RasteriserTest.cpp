/*
 * Draws generated triangles straight through the rasteriser and compares the bytes left in the
 * target and depth surfaces. One suite renders each state of a table through the general pixel
 * path, through the span loops of the instruction sets the processor has, and through a draw queue
 * with several thread counts; all must agree byte for byte. That works because surface fills and
 * vertices come from fixed seeds, so each render starts alike. A second suite checks coverage
 * against a separately written edge rule, and checks textures that change between or during draws.
 * Surfaces belong to the shared base fixture until the test ends.
 */
#include "platform/gfx/detail/Rasteriser.h"

#include "platform/gfx/detail/DrawQueue.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform::gfx;
using platform::gfx::detail::PipelineState;
using platform::gfx::detail::Rasteriser;
using platform::gfx::detail::ScreenVertex;
using platform::gfx::detail::DrawQueue;
using platform::gfx::detail::QueuedBatch;
using platform::gfx::detail::SpanInstructions;
using platform::gfx::detail::SpanInstructionsRun;

// Pairs an instruction set with the text that a failure trace shows for it.
struct InstructionSet {
    SpanInstructions set;
    const char* name;
};
const InstructionSet kInstructionSets[] = {
    {SpanInstructions::Portable, "portable"}, {SpanInstructions::Sse2, "SSE2"}, {SpanInstructions::Avx2, "AVX2"}};

// Both sizes are odd, so a full row never divides evenly into blocks of 2, 4 or 8 pixels and the
// leftover pixels at the end of a span get drawn too.
constexpr uint32_t kWidth = 97;
constexpr uint32_t kHeight = 83;

// A small deterministic generator so that every run draws the same scene.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        // Unsigned arithmetic wraps at 2^32, which is well defined, so a seed gives the same
        // numbers on every platform. The low eight bits are dropped from the result, as they
        // repeat with the shortest periods in a generator of this kind.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // The fraction is k / 65536 with k at most 65535, so it stays below 1. For example
    // Between(-12, 12) with k = 32768 gives 0. Each call uses up exactly one number of the
    // sequence.
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 65536) / 65536.0f; }

private:
    uint32_t state_;
};

// The states of one scene; everything else keeps the PipelineState defaults.
struct StateCase {
    // The table below fills these fields by position, so a field added or moved here has to be
    // added or moved in every entry. The name also becomes the last part of the test's name.
    const char* name;
    PixelLayout textureLayout;  // Unknown: no texture
    // Side length in texels; textures here are square. It is not read when textureLayout is
    // Unknown.
    uint32_t textureSize;
    bool depthEnable;
    CompareFunc depthFunc;
    bool depthWrite;
    uint32_t depthBias;
    bool blend;
    BlendFactor sourceBlend;
    BlendFactor destBlend;
    bool alphaTest;
    TextureOp colorOp;
    TextureArg colorArg1;
    TextureArg colorArg2;
    TextureOp alphaOp;
    TextureArg alphaArg1;
    TextureArg alphaArg2;
    TextureFilter minFilter;
    TextureFilter magFilter;
    bool perspective;
    // The smallest value in the table is 1, so every textured case also meets negative
    // coordinates.
    float uvRange;  // texture coordinates span -uvRange..uvRange
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of a dump of the struct's bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// Between them the entries cover the three texture layouts and no texture, depth testing on and
// off, blending, alpha testing, each filter pairing used below, and affine as well as perspective
// texturing. The expected result is not stored here: each entry is compared with another rendering
// of itself, so a new entry needs only a name that is unique and made of letters, digits or
// underscores.
const StateCase kCases[] = {
    {"LitMesh", PixelLayout::Argb1555, 64, true, CompareFunc::LessEqual, true, 0, false, BlendFactor::One, BlendFactor::Zero,
     false, TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Modulate, TextureArg::Texture,
     TextureArg::Diffuse, TextureFilter::Linear, TextureFilter::Linear, false, 2.0f},
    {"BlendedParticles", PixelLayout::Argb4444, 32, true, CompareFunc::LessEqual, false, 0, true, BlendFactor::SourceAlpha,
     BlendFactor::InverseSourceAlpha, false, TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse,
     TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse, TextureFilter::Linear, TextureFilter::Linear, true, 1.5f},
    {"PointSampledPerspective", PixelLayout::Rgb565, 16, false, CompareFunc::LessEqual, true, 0, false, BlendFactor::One,
     BlendFactor::Zero, false, TextureOp::SelectArg1, TextureArg::Texture, TextureArg::Diffuse, TextureOp::SelectArg2,
     TextureArg::Texture, TextureArg::Diffuse, TextureFilter::Point, TextureFilter::Point, true, 3.0f},
    {"DiffuseWithBiasAndAlphaTest", PixelLayout::Unknown, 0, true, CompareFunc::Greater, true, 3, true, BlendFactor::One,
     BlendFactor::InverseSourceAlpha, true, TextureOp::SelectArg1, TextureArg::Diffuse, TextureArg::Texture,
     TextureOp::SelectArg1, TextureArg::Diffuse, TextureArg::Texture, TextureFilter::Point, TextureFilter::Point, true, 1.0f},
    {"TextureSquaredMixedFilters", PixelLayout::Argb1555, 8, true, CompareFunc::Always, true, 0, true, BlendFactor::SourceColor,
     BlendFactor::InverseSourceColor, false, TextureOp::Modulate, TextureArg::Texture, TextureArg::Texture,
     TextureOp::SelectArg2, TextureArg::Texture, TextureArg::Diffuse, TextureFilter::Point, TextureFilter::Linear, true,
     6.0f},
    {"DisabledStageOneByOneTexture", PixelLayout::Argb4444, 1, true, CompareFunc::Less, true, 0, true, BlendFactor::Zero,
     BlendFactor::SourceAlpha, true, TextureOp::Disable, TextureArg::Texture, TextureArg::Diffuse, TextureOp::Modulate,
     TextureArg::Texture, TextureArg::Texture, TextureFilter::Linear, TextureFilter::Linear, false, 1.0f},
};

// Surfaces made for a test and released with it.
class RasteriserSurfaces : public ::testing::Test {
protected:
    // Declared before the list of surfaces and destroyed after the destructor body has run, so the
    // system is still alive while the surfaces are released.
    DrawSystem system{nullptr};
    std::vector<Surface*> surfaces;

    ~RasteriserSurfaces() override {
        for (Surface* s : surfaces) s->Release();
    }

    // The fixture keeps the reference, so callers must not release what they get. The check is an
    // EXPECT because GoogleTest's ASSERT macros can only be used in functions that return void.
    Surface* Make(uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps) {
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = caps;
        desc.width = width;
        desc.height = height;
        desc.format = FormatOfLayout(layout);
        Surface* surface = nullptr;
        EXPECT_EQ(system.CreateSurface(desc, surface), RESULT_OK);
        surfaces.push_back(surface);
        return surface;
    }

    // Fills a surface with bytes from a sequence.
    static void Scribble(Surface* surface, uint32_t seed) {
        Sequence sequence(seed);
        // Counts the bytes of visible pixels only: 97 pixels of 5-6-5 make 194 bytes. Rows are
        // reached one at a time through Row, so nothing depends on how far apart they lie in
        // memory.
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y)
            for (uint32_t i = 0; i < rowBytes; ++i) surface->Row(y)[i] = static_cast<uint8_t>(sequence.Next());
    }

    // Packs the visible rows one after another without any padding, so results from two surfaces
    // can be compared directly even if their rows were spaced differently. A 97 by 83 surface of
    // two-byte pixels gives 16102 bytes.
    static std::vector<uint8_t> Bytes(const Surface* surface) {
        std::vector<uint8_t> out;
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y)
            out.insert(out.end(), surface->Row(y), surface->Row(y) + rowBytes);
        return out;
    }
};

// Runs once per entry of kCases. Render can be called repeatedly within a test, since each call
// makes its own surfaces and restarts its own sequence.
class RasteriserTest : public RasteriserSurfaces, public ::testing::WithParamInterface<StateCase> {
protected:
    // Draws the scene of a case and returns the target and depth bytes.
    std::vector<uint8_t> Render(const StateCase& c, bool generalPixelPath, DrawQueue* queue = nullptr,
                                std::optional<SpanInstructions> instructions = std::nullopt) {
        Surface* target = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE);
        Surface* depth = Make(kWidth, kHeight, PixelLayout::Depth16, CAPS_DEPTH_BUFFER);
        // The seeds are fixed so that each call starts from identical bytes. Noise in the depth
        // buffer makes the depth test pass at some pixels and fail at others, and noise in the
        // target gives blending varied destination colours.
        Scribble(target, 1);
        Scribble(depth, 2);
        Surface* texture = nullptr;
        if (c.textureLayout != PixelLayout::Unknown) {
            texture = Make(c.textureSize, c.textureSize, c.textureLayout, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
            Scribble(texture, 3);
        }

        PipelineState state;
        state.target = target;
        state.depth = depth;
        state.texture = texture;
        // The clip rectangle is inset on all four sides and excludes its right and bottom limits:
        // columns 3 to 92 and rows 2 to 81. Rows therefore start at an uneven column, and pixels
        // outside must keep their scribbled bytes.
        state.clipLeft = 3;
        state.clipTop = 2;
        state.clipRight = kWidth - 4;
        state.clipBottom = kHeight - 1;
        state.depthEnable = c.depthEnable;
        state.depthWrite = c.depthWrite;
        state.depthFunc = c.depthFunc;
        state.depthBias = c.depthBias;
        // Random corners wind either way; culling would throw away part of the scene.
        state.cull = CullMode::None;
        state.blend = c.blend;
        state.sourceBlend = c.sourceBlend;
        state.destBlend = c.destBlend;
        state.alphaTest = c.alphaTest;
        // The reference and function matter only to the cases that switch the alpha test on.
        state.alphaRef = 128;
        state.alphaFunc = CompareFunc::GreaterEqual;
        state.perspective = c.perspective;
        state.colorOp = c.colorOp;
        state.colorArg1 = c.colorArg1;
        state.colorArg2 = c.colorArg2;
        state.alphaOp = c.alphaOp;
        state.alphaArg1 = c.alphaArg1;
        state.alphaArg2 = c.alphaArg2;
        state.minFilter = c.minFilter;
        state.magFilter = c.magFilter;
        state.generalPixelPath = generalPixelPath;
        // An empty optional names no particular instruction set; the span test passes one
        // explicitly.
        state.spanInstructions = instructions;

        Rasteriser raster(state);
        // The vertices depend on the order of the calls on this sequence. Adding, removing or
        // moving one changes every later triangle, though equally for all renderings being
        // compared.
        Sequence sequence(99);
        auto vertex = [&](float cx, float cy, float spread) {
            ScreenVertex v;
            v.x = cx + sequence.Between(-spread, spread);
            v.y = cy + sequence.Between(-spread, spread);
            // Runs slightly past both ends of the 0 to 1 range, so depths that do not fit the
            // depth buffer's range come up as well.
            v.z = sequence.Between(-0.1f, 1.1f);
            // Stays positive, with up to a tenfold difference between corners, which bends
            // perspective texturing strongly.
            v.rhw = sequence.Between(0.2f, 2.0f);
            v.r = static_cast<float>(sequence.Next() % 256);
            v.g = static_cast<float>(sequence.Next() % 256);
            v.b = static_cast<float>(sequence.Next() % 256);
            v.a = static_cast<float>(sequence.Next() % 256);
            v.u = sequence.Between(-c.uvRange, c.uvRange);
            v.v = sequence.Between(-c.uvRange, c.uvRange);
            return v;
        };
        // Mostly small triangles, some spanning the whole target, drawn as
        // one batch; the first few share corners.
        std::vector<ScreenVertex> vertices;
        // Three triangles over vertices 0 to 4, each sharing an edge with the one before. They
        // replace the first three separate triangles, so the loop adds corners only from i = 3 on,
        // starting at vertex 9; vertices 5 to 8 stay unused.
        std::vector<uint32_t> corners = {0, 1, 2, 2, 1, 3, 3, 1, 4};
        for (int i = 0; i < 300; ++i) {
            // Every tenth triangle, 30 of the 300, may reach 90 pixels from its centre; the others
            // stay within 12.
            const float spread = i % 10 == 0 ? 90.0f : 12.0f;
            // Centres may lie up to 10 pixels outside the target, so triangles cross all of its
            // borders.
            const float cx = sequence.Between(-10.0f, kWidth + 10.0f), cy = sequence.Between(-10.0f, kHeight + 10.0f);
            for (int k = 0; k < 3; ++k) vertices.push_back(vertex(cx, cy, spread));
            if (i >= 3) corners.insert(corners.end(), {3u * i, 3u * i + 1, 3u * i + 2});
        }
        if (queue == nullptr) {
            raster.DrawTriangles(vertices.data(), corners.data(), static_cast<uint32_t>(corners.size() / 3));
        } else {
            // Batches of seven triangles, more than the queue holds at once,
            // every other one drawn through the general path.
            for (size_t first = 0; first < corners.size(); first += 21) {
                // There are 900 corners, so this makes 43 batches; the last holds the remaining 18
                // corners, or six triangles.
                const size_t end = std::min(corners.size(), first + 21);
                PipelineState batchState = state;
                // Batches 1, 3, 5 and so on take the general path. Mixing the paths leaves the
                // expected picture unchanged only as long as both draw the same pixels, which the
                // span test checks.
                batchState.generalPixelPath = (first / 21) % 2 == 1;
                QueuedBatch& batch = queue->NextBatch();
                batch.raster.emplace(batchState);
                // Each batch carries its own copy of the whole vertex list, so the corner numbers
                // in any slice stay valid without renumbering.
                batch.vertices = vertices;
                // The first batch is a large one, drawn before Post returns.
                if (first == 0) batch.vertices.resize(DrawQueue::kLargeBatch + 1, vertices.back());
                // This slice is gone at the end of the iteration, while a posted batch may still
                // be waiting. What the drawing needs from it must be in batch.triangles once
                // PrepareBatch has returned.
                const std::vector<uint32_t> part(corners.begin() + static_cast<ptrdiff_t>(first),
                                                 corners.begin() + static_cast<ptrdiff_t>(end));
                if (batch.raster->PrepareBatch(batch.vertices.data(), part.data(), static_cast<uint32_t>(part.size() / 3),
                                               batch.triangles))
                    queue->Post();
            }
            // Has to come before the surfaces are read below, since posted batches may still be
            // writing to them.
            queue->Finish();
        }
        // The target's bytes come first and the depth bytes after them. The span test relies on
        // this order when it compares the front of the result with an untouched target.
        std::vector<uint8_t> bytes = Bytes(target);
        const std::vector<uint8_t> depthBytes = Bytes(depth);
        bytes.insert(bytes.end(), depthBytes.begin(), depthBytes.end());
        return bytes;
    }
};

TEST_P(RasteriserTest, SpanLoopsDrawWhatTheGeneralPathDraws) {
    const StateCase& c = GetParam();
    // The general path is the reference. It is rendered once and each instruction set is held
    // against it, so an error shared by both paths would not show here.
    const std::vector<uint8_t> general = Render(c, true);
    int setsRun = 0;
    for (const InstructionSet& set : kInstructionSets) {
        // AVX2 is left out on processors without it.
        if (!SpanInstructionsRun(set.set)) continue;
        ++setsRun;
        SCOPED_TRACE(set.name);
        const std::vector<uint8_t> fast = Render(c, false, nullptr, set.set);
        // Equal sizes are required before the loop indexes both vectors. Mismatches are then
        // counted, which yields one number per instruction set instead of a failure per byte.
        ASSERT_EQ(general.size(), fast.size());
        size_t differing = 0;
        for (size_t i = 0; i < general.size(); ++i) differing += general[i] != fast[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
    // Without this the test would pass with nothing compared if every set were skipped.
    EXPECT_GE(setsRun, 1);

    // The scene really draws: the target no longer holds what it was filled with.
    Surface* untouched = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN);
    // Same size, layout and seed as the target in Render, which reproduces the bytes that target
    // held before drawing.
    Scribble(untouched, 1);
    const std::vector<uint8_t> before = Bytes(untouched);
    size_t changed = 0;
    // The loop stops at the end of the target's bytes, before the depth bytes in general. More
    // than a quarter of 16102 bytes, that is over 4025, must have changed.
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != general[i] ? 1 : 0;
    EXPECT_GT(changed, before.size() / 4);
}

TEST_P(RasteriserTest, QueueThreadsDrawWhatOneThreadDraws) {
    const StateCase& c = GetParam();
    const std::vector<uint8_t> alone = Render(c, false, nullptr);
    // Each count gets a fresh queue that is destroyed before the next begins. The comparison sits
    // inside EXPECT_TRUE, so a failure names the thread count and does not print the vectors.
    for (uint32_t threads : {1u, 2u, 3u, 8u}) {
        DrawQueue queue(threads);
        EXPECT_TRUE(alone == Render(c, false, &queue)) << threads << " threads";
    }
}

// The returned name is appended to the test's name, as in
// States/RasteriserTest.QueueThreadsDrawWhatOneThreadDraws/LitMesh.
INSTANTIATE_TEST_SUITE_P(States, RasteriserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

class RasteriserRulesTest : public RasteriserSurfaces {
protected:
    // A 5-6-5 target and a state that draws the diffuse colour alone.
    PipelineState DiffuseState(Surface* target) {
        // Depth, texture and blending keep their defaults; tests add what they need to the
        // returned copy. The clip rectangle is inset as in Render, so a 64 by 64 target is drawn
        // in columns 3 to 59 and rows 2 to 62.
        PipelineState state;
        state.target = target;
        state.clipLeft = 3;
        state.clipTop = 2;
        state.clipRight = static_cast<int32_t>(target->Width()) - 4;
        state.clipBottom = static_cast<int32_t>(target->Height()) - 1;
        state.cull = CullMode::None;
        state.colorOp = TextureOp::SelectArg1;
        state.colorArg1 = TextureArg::Diffuse;
        state.alphaOp = TextureOp::SelectArg1;
        state.alphaArg1 = TextureArg::Diffuse;
        return state;
    }

    // Colour and rhw keep the defaults of ScreenVertex; a test that depends on the colour sets it
    // afterwards.
    static ScreenVertex At(float x, float y, float u = 0, float v = 0) {
        ScreenVertex vertex;
        vertex.x = x;
        vertex.y = y;
        vertex.z = 0.5f;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    }
};

// Whether pixel (px, py) is inside a triangle by the rule the rasteriser
// states: corners snapped to 1/16 pixel, inside every edge function, or on
// an edge that is a top or a left edge.
bool Covers(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, int64_t px, int64_t py) {
    // Rounds to the nearest sixteenth with halves going away from zero, because the cast drops the
    // fraction. For example 2.3 becomes 36.8, then 37.3, then 37. From here on everything is
    // integer arithmetic and therefore exact.
    auto snap = [](float f) {
        const double d = static_cast<double>(f) * 16.0;
        return static_cast<int64_t>(d < 0.0 ? d - 0.5 : d + 0.5);
    };
    int64_t X[3] = {snap(a.x), snap(b.x), snap(c.x)}, Y[3] = {snap(a.y), snap(b.y), snap(c.y)};
    // Twice the signed area in units of 1/256 pixel. Corners (0, 0), (1, 0), (0, 1) give 16 * 16 =
    // 256, positive for a clockwise triangle with y pointing down.
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return false;
    // Swapping two corners reverses the winding, so the inside is the non-negative side of all
    // three edges for either order of input.
    if (area < 0) {
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        // Positive on the inner side. For the edge from (0, 0) to (1, 0) and pixel (0, 1) it is 16
        // * 16 = 256.
        const int64_t e = dx * (16 * py - Y[i]) - dy * (16 * px - X[i]);
        // With the winding fixed above, a horizontal edge running right has the triangle below it,
        // and an edge running up has the triangle to its right.
        const bool topOrLeft = (dy == 0 && dx > 0) || dy < 0;
        // On the remaining edges a value of 0 drops to -1 and fails, while 1 still passes. Two
        // triangles sharing an edge run along it in opposite directions, so a pixel exactly on it
        // belongs to just one of them.
        if (e - (topOrLeft ? 0 : 1) < 0) return false;
    }
    return true;
}

TEST_F(RasteriserRulesTest, RowsCoverThePixelsTheEdgeRuleNames) {
    // Small, large, thin and far-reaching triangles, each pixel counted in
    // the blue field of the target (one step of 8 per cover), drawn by one
    // row group, by four in stripes of eight rows and by two in stripes of
    // thirty-two.
    Sequence sequence(7);
    std::vector<ScreenVertex> vertices;
    std::vector<uint32_t> corners;
    // Corners and vertices grow together, so triangle i owns vertices 3i to 3i + 2, which the
    // check below relies on. Blue 8 is one step of a five-bit field, and that field holds at most
    // 31: a pixel covered more often could no longer be counted.
    auto add = [&vertices, &corners](ScreenVertex v) {
        v.r = v.g = 0;
        v.b = 8;
        corners.push_back(static_cast<uint32_t>(vertices.size()));
        vertices.push_back(v);
    };
    for (uint32_t i = 0; i < 120; ++i) {
        // Of the 120 triangles 10 use the spread of 400, 30 use 30 and 80 use 6.
        const float spread = i % 12 == 0 ? 400.0f : i % 3 == 0 ? 30.0f : 6.0f;
        const float cx = sequence.Between(0.0f, kWidth), cy = sequence.Between(0.0f, kHeight);
        for (int k = 0; k < 3; ++k) add(At(cx + sequence.Between(-spread, spread), cy + sequence.Between(-spread, spread)));
    }
    // A horizontal edge on top or at the bottom, on a pixel row or between
    // rows: the edge alone decides whether its row is drawn.
    const float rowOffsets[] = {0.0f, 0.5f, 1.0f / 16.0f, 15.0f / 16.0f};
    for (uint32_t i = 0; i < 48; ++i) {
        const float x = std::floor(sequence.Between(4.0f, kWidth - 12.0f));
        const float y = std::floor(sequence.Between(10.0f, kHeight - 10.0f)) + rowOffsets[i % 4];
        // The sign changes every four triangles while the row offset cycles through four values,
        // so each offset occurs six times with the flat edge on top and six times with it at the
        // bottom.
        const float height = (i % 8 < 4 ? 1.0f : -1.0f) * sequence.Between(0.5f, 8.0f);
        add(At(x, y));
        add(At(x + sequence.Between(0.5f, 8.0f), y));
        add(At(x + sequence.Between(-4.0f, 12.0f), y + height));
    }
    const auto count = static_cast<uint32_t>(corners.size() / 3);
    const platform::gfx::detail::RowShare shares[] = {{0, 1, 3}, {0, 4, 3}, {0, 2, 5}};
    // The share is a copy, because its group member serves as the loop counter further down.
    for (platform::gfx::detail::RowShare share : shares) {
        SCOPED_TRACE(testing::Message() << share.groups << " groups, stripes of " << (1 << share.stripeShift));
        Surface* target = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE);
        PipelineState state = DiffuseState(target);
        // Adding source to destination turns the blue field into a cover counter. It starts from a
        // new surface, which the check expects to read zero.
        state.blend = true;
        state.sourceBlend = BlendFactor::One;
        state.destBlend = BlendFactor::One;
        Rasteriser raster(state);
        std::vector<platform::gfx::detail::BatchTriangle> triangles;
        // The triangles are prepared once and then read by every row group. A row drawn by two
        // groups would count double and a row drawn by none would stay at zero, so either shows up
        // as wrong.
        ASSERT_TRUE(raster.PrepareBatch(vertices.data(), corners.data(), count, triangles));
        for (share.group = 0; share.group < share.groups; ++share.group)
            raster.DrawBatchRows(vertices.data(), triangles.data(), static_cast<uint32_t>(triangles.size()), share);

        size_t wrong = 0, covered = 0;
        for (int64_t py = 0; py < kHeight; ++py) {
            for (int64_t px = 0; px < kWidth; ++px) {
                uint32_t expected = 0;
                const bool clipped = px < state.clipLeft || px >= state.clipRight || py < state.clipTop || py >= state.clipBottom;
                for (uint32_t i = 0; i < count && !clipped; ++i)
                    expected += Covers(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2], px, py) ? 1 : 0;
                uint16_t pixel;
                std::memcpy(&pixel, target->Row(static_cast<uint32_t>(py)) + px * 2, 2);
                wrong += (pixel & 0x1F) != expected ? 1 : 0;
                covered += expected;
            }
        }
        EXPECT_EQ(wrong, 0u);
        // Guards against an empty scene: the covers must add up to more than one per pixel on
        // average, 8051 in all.
        EXPECT_GT(covered, static_cast<size_t>(kWidth) * kHeight);
    }
}

TEST_F(RasteriserRulesTest, TexelsChangedBetweenDrawsAreReadAfresh) {
    // The span loops read a decoded copy of the texture; a change made
    // between two draws (and marked) reaches the second.
    Surface* texture = Make(16, 16, PixelLayout::Argb1555, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
    // Every call draws into a new target but shares the one texture, so only the texels can make
    // two results differ.
    auto draw = [&](bool general) {
        Surface* target = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE);
        PipelineState state = DiffuseState(target);
        state.texture = texture;
        state.colorArg1 = TextureArg::Texture;
        state.minFilter = state.magFilter = TextureFilter::Linear;
        state.generalPixelPath = general;
        const ScreenVertex quad[4] = {At(0, 0, 0, 0), At(kWidth, 0, 3, 0), At(0, kHeight, 0, 3), At(kWidth, kHeight, 3, 3)};
        const uint32_t corners[6] = {0, 1, 2, 1, 3, 2};
        Rasteriser(state).DrawTriangles(quad, corners, 2);
        return Bytes(target);
    };
    Scribble(texture, 11);
    const std::vector<uint8_t> first = draw(false);
    EXPECT_EQ(first, draw(true));
    Scribble(texture, 12);
    // Scribble writes through Row without announcing it. The mark comes after the writing and
    // before the next draw; without it the span loops could go on using the texels decoded for the
    // first draw.
    texture->MarkChanged();
    const std::vector<uint8_t> second = draw(false);
    EXPECT_EQ(second, draw(true));
    // Shows that the new texels really produce another picture; otherwise the checks above could
    // not tell old texels from new ones.
    EXPECT_NE(first, second);
}

TEST_F(RasteriserRulesTest, ADrawTexturedFromItsOwnTargetReadsThePixelsAsTheyChange) {
    // Each pixel reads texels that earlier pixels of its row may have just
    // written; the span loops, which read a block of texels before writing
    // it, leave such a draw to the general path.
    auto draw = [&](bool general) {
        // One surface is both target and texture, so it carries both caps. The fixed seed gives
        // the two calls the same starting pixels.
        Surface* target = Make(64, 64, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE | CAPS_TEXTURE);
        Scribble(target, 5);
        PipelineState state = DiffuseState(target);
        state.texture = target;
        state.colorArg1 = TextureArg::Texture;
        state.generalPixelPath = general;
        // One texel to the left of each pixel.
        const ScreenVertex quad[4] = {At(0, 0, -1.0f / 64, 0), At(64, 0, 63.0f / 64, 0), At(0, 64, -1.0f / 64, 1),
                                      At(64, 64, 63.0f / 64, 1)};
        // The u coordinate at column x is (x - 1) / 64 and v at row y is y / 64, so pixel (5, 9)
        // reads from u = 4/64 on its own row. A texel read before its pixel is written differs
        // from one read after, which is what the comparison would reveal.
        const uint32_t corners[6] = {0, 1, 2, 1, 3, 2};
        Rasteriser(state).DrawTriangles(quad, corners, 2);
        return Bytes(target);
    };
    EXPECT_EQ(draw(false), draw(true));
}

}  // namespace
