/*
 * Checks that the rasteriser's texel-copying rows produce exactly the bytes its general pixel path
 * does. Draw renders a tile from kTiles onto a freshly scribbled target and returns the pixels
 * with the count of copied rows. The test draws a reference through the general path, then repeats
 * the tile for each instruction set that can run and several ways of sharing out the rows. Fixed
 * scribble seeds give all the draws of a tile the same background and texture, without which the
 * byte comparison would mean nothing.
 */
#include "platform/gfx/detail/TexelRows.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/Rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace platform::gfx;
using platform::gfx::detail::BatchTriangle;
using platform::gfx::detail::PipelineState;
using platform::gfx::detail::Rasteriser;
using platform::gfx::detail::ScreenVertex;
using platform::gfx::detail::SpanInstructions;
using platform::gfx::detail::SpanInstructionsRun;

constexpr uint32_t kWidth = 300;
constexpr uint32_t kHeight = 200;

// A tile drawn as the backdrop draws its slots: a screen quad of two
// triangles, each corner with its own diffuse colour.
struct TileCase {
    // Also becomes the test's name suffix, so it must be unique in the table and made of
    // characters GoogleTest accepts there.
    const char* name;
    PixelLayout layout;
    uint32_t size;
    float left, top;          // the quad's top-left corner on the screen
    // The opposite corner is at u0 + 1, v0 + 1, so a tile spans exactly one repeat of its texture,
    // one texel per pixel.
    float u0, v0;             // texture coordinates of that corner
    uint32_t corners[4];      // diffuse colours: top-left, bottom-left, top-right, bottom-right
    TextureOp colorOp;
    TextureFilter filter;
    bool copied;              // rows are drawn as texel copies
    bool overlapping = false; // the second triangle covers the first's half again instead of the other half
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter; without
// it the struct would be printed as raw bytes.
void PrintTo(const TileCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Tiles expected to be copied use point sampling and whole-pixel positions; the half-pixel offset
// and the linear filter must each rule copying out. Texture offsets are whole texels too: in
// WrapsAcrossTheTexture, 0.5 * 128 starts at texel 64 and -0.25 * 128 at -32, which wraps to 96.
// Several tiles hang over a screen edge to bring in clipping.
const TileCase kTiles[] = {
    {"White", PixelLayout::Argb1555, 128, 40, 30, 0, 0, {kWhite, kWhite, kWhite, kWhite}, TextureOp::Modulate,
     TextureFilter::Point, true},
    {"AmbientTint", PixelLayout::Argb1555, 128, -37, 100, 0, 0,
     {0xFF806040u, 0xFF806040u, 0xFF806040u, 0xFF806040u}, TextureOp::Modulate, TextureFilter::Point, true},
    {"LitCorners", PixelLayout::Argb1555, 128, 200, -50, 0, 0,
     {0xFF3050F0u, 0xFFFFFFFFu, 0xFF102030u, 0xFFC08020u}, TextureOp::Modulate, TextureFilter::Point, true},
    {"BrightenedPastFull", PixelLayout::Rgb565, 64, 10, 10, 0, 0,
     {0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu}, TextureOp::Modulate, TextureFilter::Point, true},
    {"TextureAlone", PixelLayout::Argb4444, 128, 90, 80, 0, 0, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u},
     TextureOp::SelectArg1, TextureFilter::Point, true},
    {"WrapsAcrossTheTexture", PixelLayout::Argb1555, 128, 5, 5, 0.5f, -0.25f,
     {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF204080u, 0xFFFFFFFFu}, TextureOp::Modulate, TextureFilter::Point, true},
    {"HalfPixelOffTheGrid", PixelLayout::Argb1555, 128, 20.5f, 20, 0, 0, {kWhite, kWhite, kWhite, kWhite},
     TextureOp::Modulate, TextureFilter::Point, false},
    {"Rgb565Rectangle", PixelLayout::Rgb565, 32, 250, 150, 0.25f, 0.5f, {0xFF204060u, 0xFF204060u, 0xFF204060u, 0xFF204060u},
     TextureOp::Modulate, TextureFilter::Point, true},
    {"OverlappingHalves", PixelLayout::Argb1555, 128, 60, 40, 0, 0, {kWhite, kWhite, kWhite, kWhite}, TextureOp::Modulate,
     TextureFilter::Point, true, true},
    {"LinearFilter", PixelLayout::Argb1555, 128, 20, 20, 0, 0, {kWhite, kWhite, kWhite, kWhite}, TextureOp::Modulate,
     TextureFilter::Linear, false},
};

class TexelRowsTest : public ::testing::TestWithParam<TileCase> {
protected:
    DrawSystem system{nullptr};
    // Surfaces handed out by Make, released in the destructor. Its body runs before the members
    // are destroyed, so system still exists at that point. Tests must not release these
    // themselves.
    std::vector<Surface*> surfaces;

    ~TexelRowsTest() override {
        for (Surface* s : surfaces) s->Release();
    }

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

    // Fills the pixels with a repeatable pseudo-random pattern: the same seed and size give the
    // same bytes. The top byte of the state is used because the low bits of such a generator
    // repeat after short periods.
    static void Scribble(Surface* surface, uint32_t seed) {
        uint32_t state = seed;
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y) {
            for (uint32_t i = 0; i < rowBytes; ++i) {
                state = state * 1664525u + 1013904223u;
                surface->Row(y)[i] = static_cast<uint8_t>(state >> 24);
            }
        }
    }

    // Copies the pixel bytes of each row and leaves out any padding up to the pitch, which
    // Scribble doesn't set either.
    static std::vector<uint8_t> Bytes(const Surface* surface) {
        std::vector<uint8_t> out;
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y) out.insert(out.end(), surface->Row(y), surface->Row(y) + rowBytes);
        return out;
    }

    struct Drawn {
        std::vector<uint8_t> pixels;
        uint32_t copiedRows = 0;
    };

    // Draws the case's quad, by one row group or by four in stripes of
    // 1 << stripeShift rows, or at once when groups is 0.
    Drawn Draw(const TileCase& c, bool general, SpanInstructions instructions, uint32_t groups,
               int stripeShift = platform::gfx::detail::kStripeShift) {
        // A patterned background makes a pixel that is missed, or drawn outside the tile, show up
        // in the comparison.
        Surface* target = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE);
        Scribble(target, 1);
        Surface* texture = Make(c.size, c.size, c.layout, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY);
        Scribble(texture, 2);
        PipelineState state;
        state.target = target;
        state.texture = texture;
        state.clipRight = kWidth;
        state.clipBottom = kHeight;
        state.cull = CullMode::Clockwise;
        state.perspective = false;
        state.colorOp = c.colorOp;
        state.colorArg1 = TextureArg::Texture;
        state.colorArg2 = TextureArg::Diffuse;
        state.minFilter = state.magFilter = c.filter;
        state.generalPixelPath = general;
        state.spanInstructions = instructions;

        const float side = static_cast<float>(c.size);
        const float at[4][4] = {{c.left, c.top, c.u0, c.v0},
                                {c.left, c.top + side, c.u0, c.v0 + 1},
                                {c.left + side, c.top, c.u0 + 1, c.v0},
                                {c.left + side, c.top + side, c.u0 + 1, c.v0 + 1}};
        // Corner order is top-left, bottom-left, top-right, bottom-right, the same as in
        // TileCase::corners. Colour channels are floats from 0 to 255: 0xFF806040 becomes a 255, r
        // 128, g 96, b 64.
        ScreenVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k].x = at[k][0];
            quad[k].y = at[k][1];
            quad[k].z = 1.0f;
            quad[k].u = at[k][2];
            quad[k].v = at[k][3];
            quad[k].a = static_cast<float>(c.corners[k] >> 24);
            quad[k].r = static_cast<float>((c.corners[k] >> 16) & 0xFF);
            quad[k].g = static_cast<float>((c.corners[k] >> 8) & 0xFF);
            quad[k].b = static_cast<float>(c.corners[k] & 0xFF);
        }
        // The strip's two triangles, the second turned round.
        uint32_t corners[6] = {0, 1, 2, 1, 3, 2};
        // Both triangles must wind counterclockwise on the screen or culling would drop one. The
        // change to {1, 3, 0} keeps that winding, and the second triangle now overlaps the first
        // along the tile's left side, so pixels there are drawn twice.
        if (c.overlapping) corners[5] = 0;
        Rasteriser raster(state);
        if (groups == 0) {
            raster.DrawTriangles(quad, corners, 2);
            return {Bytes(target), raster.TexelRowsDrawn()};
        }
        std::vector<BatchTriangle> triangles;
        EXPECT_TRUE(raster.PrepareBatch(quad, corners, 2, triangles));
        // The groups run one after another on this thread, which tests how rows are divided and
        // not concurrent drawing. Each call draws one group's share, so leaving out an index would
        // leave rows undrawn.
        for (uint32_t group = 0; group < groups; ++group)
            raster.DrawBatchRows(quad, triangles.data(), static_cast<uint32_t>(triangles.size()),
                                 platform::gfx::detail::RowShare{group, groups, stripeShift});
        return {Bytes(target), raster.TexelRowsDrawn()};
    }
};

TEST_P(TexelRowsTest, ATileLaidTexelForPixelDrawsWhatTheGeneralPathDraws) {
    const TileCase& c = GetParam();
    const Drawn general = Draw(c, true, SpanInstructions::Portable, 1);
    // Proves that the reference avoided the copying path; otherwise the comparison could set that
    // path against itself.
    EXPECT_EQ(general.copiedRows, 0u);
    for (SpanInstructions set : {SpanInstructions::Portable, SpanInstructions::Sse2, SpanInstructions::Avx2}) {
        // Sets this machine can't run are passed over, so coverage depends on the processor.
        if (!SpanInstructionsRun(set)) continue;
        // Pairs of group count and stripe shift: a direct draw, one group, four groups in stripes
        // of 8 rows, and two in stripes of 16. The shift has no effect when the count is 0.
        const std::pair<uint32_t, int> shares[] = {{0, 3}, {1, 3}, {4, 3}, {2, 4}};
        for (const auto& [groups, stripeShift] : shares) {
            SCOPED_TRACE(testing::Message() << "instructions " << static_cast<int>(set) << ", groups " << groups
                                            << ", stripes of " << (1 << stripeShift));
            const Drawn fast = Draw(c, false, set, groups, stripeShift);
            // Must stop the test on a mismatch, because the loop below indexes both buffers with
            // the same i.
            ASSERT_EQ(fast.pixels.size(), general.pixels.size());
            size_t differing = 0;
            for (size_t i = 0; i < fast.pixels.size(); ++i) differing += fast.pixels[i] != general.pixels[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u);
            // Each row of the tile on the screen is copied, at least one
            // triangle's part of it, or none is.
            const auto visibleRows = static_cast<uint32_t>(
                std::min(c.top + static_cast<float>(c.size), static_cast<float>(kHeight)) - std::max(c.top, 0.0f));
            // LitCorners runs from -50 to 78, so 78 rows are visible. The count may be higher,
            // since both triangles can copy their own part of one row.
            if (c.copied) EXPECT_GE(fast.copiedRows, visibleRows);
            else EXPECT_EQ(fast.copiedRows, 0u);
        }
    }
    // The tile really lands on the target.
    Surface* untouched = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN);
    // Needs the seed Draw gives its target. If neither path drew anything, the comparisons above
    // would still pass, and this one would fail.
    Scribble(untouched, 1);
    EXPECT_NE(Bytes(untouched), general.pixels);
}

INSTANTIATE_TEST_SUITE_P(Tiles, TexelRowsTest, ::testing::ValuesIn(kTiles),
                         [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

}  // namespace
