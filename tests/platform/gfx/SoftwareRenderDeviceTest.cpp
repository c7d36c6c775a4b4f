/*
 * Drives the software render device through its public calls and reads the target and depth
 * surfaces back to check exact pixel values. The fixture's Open builds the surfaces, the device
 * and a full-size viewport and leaves a scene begun; each test then sets states, draws and reads
 * through Pixel and Depth, and TearDown closes the scene and releases what Open made. Drawing may
 * still be going on when a draw call returns, so some tests change or release textures right after
 * drawing and demand the pixels that calls made in strict order would give.
 */
#include "platform/gfx/SoftwareRenderDevice.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace platform::gfx;

// Pre-transformed coloured vertex (layout 0x044).
struct ScreenColorVertex {
    // Passed to the device as raw memory, so the order and size of the members have to match the
    // layout flags: five four-byte values, the 20 bytes VertexStride gives for 0x044.
    float x, y, z, rhw;
    uint32_t color;
};
// Pre-transformed coloured textured vertex (layout 0x144).
struct ScreenTexVertex {
    // Seven four-byte values, 28 bytes, with the texture coordinates after the colour.
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
// Untransformed coloured textured vertex (layout 0x142).
struct WorldTexVertex {
    // No rhw here, which leaves 24 bytes; the position goes through the transforms first.
    float x, y, z;
    uint32_t color;
    float u, v;
};
// Untransformed vertex with normal, diffuse, specular and texture (0x1D2).
struct FullVertex {
    // The order position, normal, diffuse, specular, texture coordinates adds up to 12 + 12 + 8 +
    // 8 = 40 bytes.
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse, specular;
    float u, v;
};

// Each constant describes one of the structs above. The draw calls take the flags and the vertices
// as separate arguments, so a test must pair them correctly itself.
constexpr uint32_t kScreenColor = VERTEX_XYZRHW | VERTEX_DIFFUSE;
constexpr uint32_t kScreenTex = VERTEX_XYZRHW | VERTEX_DIFFUSE | VERTEX_TEX1;
constexpr uint32_t kWorldTex = VERTEX_XYZ | VERTEX_DIFFUSE | VERTEX_TEX1;
constexpr uint32_t kFull = VERTEX_XYZ | VERTEX_NORMAL | VERTEX_DIFFUSE | VERTEX_SPECULAR | VERTEX_TEX1;

class SoftwareRenderDeviceTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last, after the device. The two surface pointers are plain
    // references that TearDown gives back.
    DrawSystem system{nullptr};
    Surface* target = nullptr;
    Surface* depth = nullptr;
    std::unique_ptr<RenderDevice> device;

    void Open(uint32_t width, uint32_t height, PixelLayout layout) {
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE;
        desc.width = width;
        desc.height = height;
        desc.format = FormatOfLayout(layout);
        ASSERT_EQ(system.CreateSurface(desc, target), RESULT_OK);
        // The rest of the description is reused, so the depth buffer gets the size of the target.
        desc.caps = CAPS_DEPTH_BUFFER;
        desc.format = FormatOfLayout(PixelLayout::Depth16);
        ASSERT_EQ(system.CreateSurface(desc, depth), RESULT_OK);
        // CreateDevice below is handed the target alone, so attaching is how the depth buffer
        // reaches the device.
        ASSERT_EQ(target->AddAttachedSurface(depth), RESULT_OK);
        ASSERT_EQ(system.CreateDevice(system.Devices(0)[0].id, target, device), RESULT_OK);
        ViewportDesc viewport;
        viewport.width = width;
        viewport.height = height;
        ASSERT_EQ(device->SetViewport(viewport), RESULT_OK);
        // Tests draw triangles of both windings; the culling test chooses its own modes.
        ASSERT_EQ(device->SetRenderState(RenderState::Cull, CullMode::None), RESULT_OK);
        // Draws are refused outside a scene, so every test starts inside one.
        ASSERT_EQ(device->BeginScene(), RESULT_OK);
    }

    // The device goes before the surfaces it draws into. The null checks cover a test whose Open
    // stopped early.
    void TearDown() override {
        if (device) device->EndScene();
        device.reset();
        if (depth) depth->Release();
        if (target) target->Release();
    }

    // Takes one 32-bit value per texel, row by row from the top, and needs at least width * height
    // of them. For two-byte layouts the first two bytes of each value are copied, which on a
    // little-endian machine are the low ones: 0xF800 is stored as it is written. The caller owns
    // the returned reference and releases it.
    Surface* MakeTexture(uint32_t width, uint32_t height, PixelLayout layout, const std::vector<uint32_t>& texels) {
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = CAPS_TEXTURE | CAPS_SYSTEM_MEMORY;
        desc.width = width;
        desc.height = height;
        desc.format = FormatOfLayout(layout);
        Surface* texture = nullptr;
        EXPECT_EQ(system.CreateSurface(desc, texture), RESULT_OK);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(texture->Row(y) + x * BytesPerPixel(layout), &texels[y * width + x], BytesPerPixel(layout));
        return texture;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) const {
        // Starts at zero because a two-byte pixel fills only part of the value. For Xrgb8888 the
        // unused top byte is masked off, so expectations can be written as plain RGB.
        uint32_t v = 0;
        std::memcpy(&v, target->Row(y) + x * BytesPerPixel(target->Layout()), BytesPerPixel(target->Layout()));
        return target->Layout() == PixelLayout::Xrgb8888 ? v & 0xFFFFFF : v;
    }
    // A raw 16-bit depth word. The tests expect z scaled by 65535 and rounded, so 0.5 reads as
    // 32768.
    uint16_t Depth(uint32_t x, uint32_t y) const {
        uint16_t v;
        std::memcpy(&v, depth->Row(y) + x * 2, 2);
        return v;
    }

    // Two triangles sharing the diagonal from corner 1 to corner 2. Pixel centres are whole
    // numbers, so the quad from (0, 0) to (4, 4) fills columns and rows 0 to 3.
    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t color) {
        const ScreenColorVertex v[4] = {{x0, y0, z, 1, color}, {x1, y0, z, 1, color}, {x0, y1, z, 1, color}, {x1, y1, z, 1, color}};
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kScreenColor, v, 4, indices, 6, 0), RESULT_OK);
    }

    // Makes the vertex colour and alpha pass through stage 0 unchanged, so expected pixels follow
    // directly from the colour given to the vertices.
    void UseDiffuseOnly() {
        device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    }
};

TEST_F(SoftwareRenderDeviceTest, SharedEdgesCoverEveryPixelExactlyOnce) {
    Open(40, 40, PixelLayout::Xrgb8888);
    UseDiffuseOnly();
    // With depth and blending set this way each cover adds the vertex colour, whose blue is 1. A
    // pixel's value is then its cover count: a gap reads 0 and a double cover reads 2.
    device->SetRenderState(RenderState::DepthEnable, 0);
    device->SetRenderState(RenderState::BlendEnable, 1);
    device->SetRenderState(RenderState::SourceBlend, BlendFactor::One);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::One);

    // A 4 × 4 grid over (2, 3)-(34, 35) whose inner corners sit off the
    // pixel grid, each cell cut in two along alternating diagonals, half of
    // the triangles wound the other way round.
    const float jitter[5][5][2] = {
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        {{0, 0}, {0.3f, -0.7f}, {-1.5f, 0.25f}, {0.5f, 0.5f}, {0, 0}},
        {{0, 0}, {1.1f, 0.9f}, {0.0625f, -0.4375f}, {-2.2f, 1.7f}, {0, 0}},
        {{0, 0}, {-0.5f, -0.5f}, {0.75f, 1.25f}, {1.0f, 0.0f}, {0, 0}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    // The border corners have no jitter, so the outline stays the exact square from (2, 3) to (34,
    // 35) however the inner corners move.
    std::vector<ScreenColorVertex> corners;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            corners.push_back({2.0f + col * 8 + jitter[row][col][0], 3.0f + row * 8 + jitter[row][col][1], 0.5f, 1.0f, 0x00000001u});
    std::vector<uint16_t> indices;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Corners a and b are the upper two of the cell, c and d the lower two; five corners
            // make a row.
            const uint16_t a = static_cast<uint16_t>(row * 5 + col), b = a + 1, c = a + 5, d = a + 6;
            // Cells with an even sum are cut from a to d, the others from b to c. In the even
            // cells {a, c, d} winds against {a, b, d}, so an edge rule that held for one winding
            // only would show along the diagonal.
            if ((row + col) % 2 == 0) indices.insert(indices.end(), {a, b, d, a, c, d});
            else indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    }
    ASSERT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kScreenColor, corners.data(),
                                           static_cast<uint32_t>(corners.size()), indices.data(),
                                           static_cast<uint32_t>(indices.size()), 0),
              RESULT_OK);
    // Pixel centres are whole numbers: the left and top borders belong to the
    // grid, the right and bottom ones do not.
    for (uint32_t y = 0; y < 40; ++y) {
        for (uint32_t x = 0; x < 40; ++x) {
            const bool inside = x >= 2 && x < 34 && y >= 3 && y < 35;
            EXPECT_EQ(Pixel(x, y), inside ? 1u : 0u) << x << "," << y;
        }
    }
}

TEST_F(SoftwareRenderDeviceTest, DepthFunctionsAndWritesFollowTheirStates) {
    Open(4, 4, PixelLayout::Rgb565);
    UseDiffuseOnly();
    // The depthAfter values come from z * 65535 + 0.5 with the fraction dropped: 0.25 gives 16384
    // and 0.75 gives 49151. Where the pixel is rejected or writing is off, the cleared 32768 has
    // to remain.
    struct Case {
        CompareFunc func;
        uint32_t write;
        float z;
        bool drawn;
        uint16_t depthAfter;
    };
    // The depth buffer holds 32768 (z = 0.5) before each case.
    const Case cases[] = {
        {CompareFunc::LessEqual, 1, 0.25f, true, 16384},
        {CompareFunc::LessEqual, 1, 0.5f, true, 32768},  // an equal word passes
        {CompareFunc::LessEqual, 1, 0.75f, false, 32768},
        {CompareFunc::Always, 1, 0.75f, true, 49151},
        {CompareFunc::Greater, 1, 0.75f, true, 49151},
        {CompareFunc::Greater, 1, 0.25f, false, 32768},
        {CompareFunc::LessEqual, 0, 0.25f, true, 32768},
        {CompareFunc::Greater, 0, 0.75f, true, 32768},
    };
    for (const Case& c : cases) {
        device->SetRenderState(RenderState::DepthEnable, 1);
        // Every case starts from black and a depth word of 32768, so nothing carries over from the
        // case before.
        ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 0.5f), RESULT_OK);
        ASSERT_EQ(Depth(0, 0), 32768);
        device->SetRenderState(RenderState::DepthFunc, c.func);
        device->SetRenderState(RenderState::DepthWrite, c.write);
        Quad(0, 0, 4, 4, c.z, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(1, 1), c.drawn ? 0xFFFFu : 0u) << static_cast<int>(c.func) << " z " << c.z;
        EXPECT_EQ(Depth(1, 1), c.depthAfter) << static_cast<int>(c.func) << " z " << c.z;
    }
    // Depth off: no test and no write.
    device->SetRenderState(RenderState::DepthEnable, 0);
    // The last case left writing off. It is switched on again so that the unchanged depth word
    // below is due to DepthEnable alone.
    device->SetRenderState(RenderState::DepthWrite, 1);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 0.0f), RESULT_OK);
    Quad(0, 0, 4, 4, 0.9f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(2, 2), 0xFFFFu);
    EXPECT_EQ(Depth(2, 2), 0u);
    // The bias lowers the fragment's word: an equal depth under Less passes.
    device->SetRenderState(RenderState::DepthEnable, 1);
    device->SetRenderState(RenderState::DepthFunc, CompareFunc::Less);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 0.5f), RESULT_OK);
    Quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0u);
    // Under Less the first quad compares 32768 with 32768 and fails. With a bias of 1 the
    // fragment's word is 32767, which passes, and that lowered word is also what gets stored.
    device->SetRenderState(RenderState::DepthBias, 1);
    Quad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 0), 0xFFFFu);
    EXPECT_EQ(Depth(0, 0), 32767);
}

TEST_F(SoftwareRenderDeviceTest, BlendPairsGiveKnownPixels) {
    Open(2, 2, PixelLayout::Xrgb8888);
    UseDiffuseOnly();
    device->SetRenderState(RenderState::DepthEnable, 0);
    // Expected values are rounded and clamped per channel. For the first pair, red is (255 * 64 +
    // 192 * 191) / 255, about 207.8, stored as 0xD0. For One with SourceAlpha, red would be 255 +
    // 48 and stops at 0xFF, while green is 128 + 32 = 0xA0.
    struct Case {
        BlendFactor source, dest;
        uint32_t expected;
    };
    // Destination (0xC0, 0x80, 0x40); source (0xFF, 0x80, 0x00) with alpha 0x40.
    const Case cases[] = {
        {BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha, 0xD08030},
        {BlendFactor::SourceColor, BlendFactor::SourceColor, 0xFF8000},
        {BlendFactor::SourceColor, BlendFactor::InverseSourceColor, 0xFF8040},
        {BlendFactor::Zero, BlendFactor::SourceAlpha, 0x302010},
        {BlendFactor::One, BlendFactor::SourceAlpha, 0xFFA010},
        {BlendFactor::One, BlendFactor::InverseSourceAlpha, 0xFFE030},
    };
    for (const Case& c : cases) {
        // Blending is off for this quad, so it replaces whatever the previous case left and
        // restores the known destination colour.
        device->SetRenderState(RenderState::BlendEnable, 0);
        Quad(0, 0, 2, 2, 0, 0xFFC08040);
        device->SetRenderState(RenderState::BlendEnable, 1);
        device->SetRenderState(RenderState::SourceBlend, c.source);
        device->SetRenderState(RenderState::DestBlend, c.dest);
        Quad(0, 0, 2, 2, 0, 0x40FF8000);
        EXPECT_EQ(Pixel(1, 1), c.expected) << static_cast<int>(c.source) << "/" << static_cast<int>(c.dest);
    }
}

TEST_F(SoftwareRenderDeviceTest, AlphaTestAtReferenceOneDropsTransparentTexels) {
    Open(4, 1, PixelLayout::Rgb565);
    // The four alphas are 0, 1, 0x80 and 0. With a reference of 1 and GreaterEqual the two zeros
    // are dropped and alpha 1 just passes.
    Surface* texture = MakeTexture(4, 1, PixelLayout::Argb8888, {0x00FFFFFF, 0x01FFFFFF, 0x80FFFFFF, 0x00FF0000});
    ASSERT_EQ(device->SetTexture(0, texture), RESULT_OK);
    device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    // Alpha comes from the texture alone, so the opaque vertices have no influence on the test;
    // white vertices leave the modulated colour equal to the texel.
    device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device->SetRenderState(RenderState::AlphaTestEnable, 1);
    device->SetRenderState(RenderState::AlphaRef, 1);
    device->SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
    // Clears depth only, to 0xFFFF, which lets the quad at 0.5 pass. The target is not cleared, so
    // the dropped pixels are expected to show the zero of a new surface.
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_DEPTH, 0, 1.0f), RESULT_OK);
    // Coordinate u runs from 0 to 1 over four pixels, so pixel x samples x / 4 and reads texel x.
    const ScreenTexVertex v[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {4, 0, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                  {0, 1, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {4, 1, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, v, 4, 0), RESULT_OK);
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_EQ(Depth(0, 0), 0xFFFF);  // a dropped pixel writes no depth
    EXPECT_EQ(Pixel(1, 0), 0xFFFFu);
    EXPECT_EQ(Depth(1, 0), 32768);
    EXPECT_EQ(Pixel(2, 0), 0xFFFFu);
    EXPECT_EQ(Pixel(3, 0), 0u);
    // The device has to let go of the texture first; only then does the caller's release bring the
    // count to 0.
    device->SetTexture(0, nullptr);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(SoftwareRenderDeviceTest, PretransformedAndUntransformedTrianglesMatchUnderIdentity) {
    Open(64, 64, PixelLayout::Rgb565);
    Surface* texture = MakeTexture(2, 2, PixelLayout::Rgb565, {0xF800, 0x07E0, 0x001F, 0xFFFF});
    device->SetTexture(0, texture);
    device->SetRenderState(RenderState::DepthEnable, 1);
    // Identity world, view and projection; the default clip volume maps
    // x -1..1 to 0..64 and y 1..-1 to 0..64.
    const FullVertex world[3] = {
        {-0.75f, 0.875f, 0.25f, 0, 0, 1, 0xFFFFFFFF, 0, 0.1f, 0.2f},
        {0.8125f, 0.5f, 0.5f, 0, 0, 1, 0xFF80FF80, 0, 0.9f, 0.1f},
        {-0.25f, -0.9375f, 0.75f, 0, 0, 1, 0xFF8080FF, 0, 0.4f, 0.95f},
    };
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 1.0f), RESULT_OK);
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, kFull, world, 3, 0), RESULT_OK);
    // The second drawing reuses the same surfaces, so the first result is copied out before they
    // are cleared.
    std::vector<uint32_t> first;
    std::vector<uint16_t> firstDepth;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            first.push_back(Pixel(x, y));
            firstDepth.push_back(Depth(x, y));
        }

    // Applies by hand the mapping the viewport should perform: (-0.75, 0.875) becomes (8, 4). All
    // three corners land on whole pixels, so both ways of drawing can be required to match
    // exactly, not just closely. The rhw of 1 is what identity matrices produce.
    ScreenTexVertex screen[3];
    for (int i = 0; i < 3; ++i)
        screen[i] = {(world[i].x + 1) * 32, (1 - world[i].y) * 32, world[i].z, 1.0f, world[i].diffuse, world[i].u, world[i].v};
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0, 1.0f), RESULT_OK);
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, kScreenTex, screen, 3, 0), RESULT_OK);
    int covered = 0;
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            ASSERT_EQ(Pixel(x, y), first[y * 64 + x]) << x << "," << y;
            ASSERT_EQ(Depth(x, y), firstDepth[y * 64 + x]) << x << "," << y;
            covered += Pixel(x, y) != 0;
        }
    // Two empty pictures would match as well. The triangle has an area of 1354 pixels, far above
    // this limit.
    EXPECT_GT(covered, 600);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(SoftwareRenderDeviceTest, PerspectiveCorrectionMovesTheTextureTowardTheFarEdge) {
    Open(16, 64, PixelLayout::Rgb565);
    // Top texel black, bottom texel white; the far edge (rhw 0.25) at the top.
    Surface* texture = MakeTexture(1, 2, PixelLayout::Rgb565, {0x0000, 0xFFFF});
    device->SetTexture(0, texture);
    device->SetRenderState(RenderState::DepthEnable, 0);
    // In a perspective draw rhw runs from 0.25 to 1 and v * rhw from 0 to 1 down the quad, and
    // their quotient is the formula below. Row 12 gives 0.1875 / 0.3906 = 0.48, still the black
    // texel; row 13 gives 0.505, the white one.
    const ScreenTexVertex v[4] = {{0, 0, 0.9f, 0.25f, 0xFFFFFFFF, 0, 0}, {16, 0, 0.9f, 0.25f, 0xFFFFFFFF, 1, 0},
                                  {0, 64, 0.1f, 1.0f, 0xFFFFFFFF, 0, 1}, {16, 64, 0.1f, 1.0f, 0xFFFFFFFF, 1, 1}};
    struct Case {
        uint32_t perspective;
        uint32_t lastBlackRow;
    };
    // Perspective: v = t / (0.25 + 0.75 t) reaches 0.5 at t = 0.2 (row 12.8);
    // affine: at the middle row 32.
    for (const Case c : {Case{1, 12}, Case{0, 31}}) {
        // There is no clear between the two draws, as each quad covers the whole target. Row 31 is
        // white after the perspective draw and must turn black in the affine one.
        device->SetRenderState(RenderState::TexturePerspective, c.perspective);
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, v, 4, 0), RESULT_OK);
        EXPECT_EQ(Pixel(8, c.lastBlackRow), 0u) << c.perspective;
        EXPECT_EQ(Pixel(8, c.lastBlackRow + 1), 0xFFFFu) << c.perspective;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(SoftwareRenderDeviceTest, CullingRemovesTheNamedScreenWinding) {
    Open(8, 8, PixelLayout::Rgb565);
    UseDiffuseOnly();
    device->SetRenderState(RenderState::DepthEnable, 0);
    // Clockwise on screen (y down).
    const ScreenColorVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFFFFFF}, {8, 0, 0, 1, 0xFFFFFFFF}, {0, 8, 0, 1, 0xFFFFFFFF}};
    // Exchanging the last two corners reverses the winding but leaves the area the same, so one
    // pixel serves to check both.
    const ScreenColorVertex counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    // The mode names the winding that is removed, not the one that is kept.
    struct Case {
        CullMode mode;
        bool clockwiseDrawn, counterDrawn;
    };
    for (const Case c : {Case{CullMode::None, true, true}, Case{CullMode::Clockwise, false, true},
                         Case{CullMode::CounterClockwise, true, false}}) {
        device->SetRenderState(RenderState::Cull, c.mode);
        for (int which = 0; which < 2; ++which) {
            // Needed before each draw; otherwise a triangle drawn earlier would still show at the
            // pixel and hide a culled one.
            device->Clear(0, nullptr, CLEAR_TARGET, 0, 0);
            device->DrawPrimitive(PrimitiveType::TriangleList, kScreenColor, which == 0 ? clockwise : counter, 3, 0);
            EXPECT_EQ(Pixel(1, 1) != 0, which == 0 ? c.clockwiseDrawn : c.counterDrawn) << static_cast<int>(c.mode);
        }
    }
    // A strip keeps the first triangle's winding for all of its triangles.
    device->SetRenderState(RenderState::Cull, CullMode::CounterClockwise);
    device->Clear(0, nullptr, CLEAR_TARGET, 0, 0);
    // Taken in plain order, the second triangle (corners 1, 2, 3) winds counter-clockwise and this
    // mode would remove it. The pixel at (7, 7) lies in that triangle and shows it is treated with
    // the winding of the first.
    const ScreenColorVertex strip[4] = {{0, 0, 0, 1, 0xFFFFFFFF}, {8, 0, 0, 1, 0xFFFFFFFF}, {0, 8, 0, 1, 0xFFFFFFFF}, {8, 8, 0, 1, 0xFFFFFFFF}};
    device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenColor, strip, 4, 0);
    EXPECT_NE(Pixel(1, 1), 0u);
    EXPECT_NE(Pixel(7, 7), 0u);
}

TEST_F(SoftwareRenderDeviceTest, PointsThroughTheIdentityPipelineLandOnTheirPixelWithTheirDepth) {
    Open(64, 48, PixelLayout::Rgb565);
    device->SetRenderState(RenderState::DepthEnable, 1);
    // Points pass whatever depth is stored, so the result does not depend on the order they are
    // drawn in.
    device->SetRenderState(RenderState::DepthFunc, CompareFunc::Always);
    // x → 32 + x, y → 24 + y, depth z / 1000.
    Matrix4x4 projection;
    // The entry 2 / 64 cancels the viewport's half width of 32: x = 3 becomes 0.09375 and lands on
    // 32 + 3 = 35. The y entry is negative because the viewport turns y over, so larger y moves
    // down the screen.
    projection.m[0][0] = 2.0f / 64;
    projection.m[1][1] = -2.0f / 48;
    projection.m[2][2] = 1.0f / 1000;
    ASSERT_EQ(device->SetTransform(TransformKind::Projection, projection), RESULT_OK);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET | CLEAR_DEPTH, 0x000000FF, 1.0f), RESULT_OK);
    // Sixteen neighbouring points, each with its own z from 100 to 850, so a depth written to the
    // wrong pixel is noticed.
    std::vector<FullVertex> points;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            points.push_back({static_cast<float>(c), static_cast<float>(r), 100.0f + 50.0f * (4 * r + c), 0, 0, 0, 0x00FFFFFF, 0, 0, 0});
    for (const FullVertex& p : points)
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::PointList, kFull, &p, 1, DRAW_DO_NOT_LIGHT), RESULT_OK);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // Multiplies by the same float factor as the matrix entry instead of dividing by 1000,
            // so that rounding agrees. The point with z = 200 has depth 0.2 and is expected to
            // store 13107.
            const float z = (100.0f + 50.0f * (4 * r + c)) * (1.0f / 1000);
            EXPECT_EQ(Depth(32 + c, 24 + r), static_cast<uint16_t>(z * 65535.0f + 0.5f)) << r << "," << c;
            EXPECT_EQ(Pixel(32 + c, 24 + r), 0xFFFFu);
        }
    // The pixel just left of the block shows that a point does not spread beyond its own pixel.
    EXPECT_EQ(Depth(31, 24), 0xFFFF);
    EXPECT_EQ(Pixel(31, 24), 0x001Fu);  // the clear colour, blue
}

TEST_F(SoftwareRenderDeviceTest, TrianglesCrossingTheNearPlaneAreCutThere) {
    Open(32, 32, PixelLayout::Rgb565);
    UseDiffuseOnly();
    device->SetRenderState(RenderState::DepthEnable, 0);
    // With the identity projection depth is z, so z < 0 lies before the near
    // plane. The left half of this quad is behind the eye.
    const WorldTexVertex quad[4] = {{-1, 1, -1, 0xFFFFFFFF, 0, 0}, {1, 1, 1, 0xFFFFFFFF, 0, 0},
                                    {-1, -1, -1, 0xFFFFFFFF, 0, 0}, {1, -1, 1, 0xFFFFFFFF, 0, 0}};
    // Across the quad z equals x, so the cut falls at x = 0, which is column 16 of 32. The right
    // half must survive: dropping every triangle with a corner before the plane would leave it
    // black.
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kWorldTex, quad, 4, 0), RESULT_OK);
    EXPECT_EQ(Pixel(4, 16), 0u);
    // Columns 15 and 16 sit on either side of the cut, which places it to the exact pixel; column
    // 16 lies on the new left border and belongs to the quad.
    EXPECT_EQ(Pixel(15, 16), 0u);
    EXPECT_EQ(Pixel(16, 16), 0xFFFFu);
    EXPECT_EQ(Pixel(31, 16), 0xFFFFu);
    EXPECT_EQ(Pixel(31, 0), 0xFFFFu);
}

TEST_F(SoftwareRenderDeviceTest, LinearFilteringAveragesNeighbouringTexels) {
    // Eight bits per channel keep the averaged values visible; a 5-6-5 target would round them
    // away.
    Open(4, 1, PixelLayout::Xrgb8888);
    Surface* texture = MakeTexture(2, 1, PixelLayout::Argb8888, {0xFF000000, 0xFFFF80FE});
    device->SetTexture(0, texture);
    device->SetRenderState(RenderState::DepthEnable, 0);
    // Both filters are set, so the result does not rest on whether the draw counts as enlarging or
    // shrinking the texture.
    device->SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    device->SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
    // Pixel x samples u = x / 4 + 0.25 × ... chosen so pixel 1 sits exactly
    // between the two texel centres (u = 0.5).
    const ScreenTexVertex v[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0.25f, 0}, {4, 0, 0, 1, 0xFFFFFFFF, 1.25f, 0},
                                  {0, 1, 0, 1, 0xFFFFFFFF, 0.25f, 0}, {4, 1, 0, 1, 0xFFFFFFFF, 1.25f, 0}};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, v, 4, 0), RESULT_OK);
    EXPECT_EQ(Pixel(0, 0), 0x000000u);  // texel 0's centre
    // Half of 0xFF is 127.5 and rounds up to 0x80; half of 0x80 is 0x40 and half of 0xFE is 0x7F.
    EXPECT_EQ(Pixel(1, 0), 0x80407Fu);  // halfway
    EXPECT_EQ(Pixel(2, 0), 0xFF80FEu);  // texel 1's centre
    device->SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Point);
    device->SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Point);
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, v, 4, 0), RESULT_OK);
    EXPECT_EQ(Pixel(1, 0), 0xFF80FEu);  // u = 0.5 → texel 1
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(SoftwareRenderDeviceTest, RefusesBadCallsWithTheirCodes) {
    Open(4, 4, PixelLayout::Rgb565);
    const ScreenColorVertex v[3] = {{0, 0, 0, 1, 0}, {4, 0, 0, 1, 0}, {0, 4, 0, 1, 0}};
    // Three vertices are passed, so index 3 is the first one out of range.
    const uint16_t bad[3] = {0, 1, 3};
    EXPECT_EQ(device->DrawIndexedPrimitive(PrimitiveType::TriangleList, kScreenColor, v, 3, bad, 3, 0), RESULT_INVALID_PARAMS);
    // A vertex cannot have a transformed and an untransformed position at once.
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, VERTEX_XYZ | VERTEX_XYZRHW, v, 3, 0), RESULT_INVALID_PARAMS);
    EXPECT_EQ(device->DrawPrimitive(static_cast<PrimitiveType>(99), kScreenColor, v, 3, 0), RESULT_INVALID_PRIMITIVE);
    EXPECT_EQ(device->SetRenderState(RenderState::DepthFunc, 0u), RESULT_INVALID_PARAMS);
    EXPECT_EQ(device->BeginScene(), RESULT_SCENE_IN_SCENE);
    ViewportDesc tooBig;
    // One pixel wider than the 4 by 4 target, while the height still fits.
    tooBig.width = 5;
    tooBig.height = 4;
    EXPECT_EQ(device->SetViewport(tooBig), RESULT_INVALID_PARAMS);
    LockedRect locked;
    // A lock on the depth buffer alone is enough to refuse the draw, and it must be given up again
    // before the scene calls below.
    ASSERT_EQ(depth->Lock(nullptr, locked, LOCK_WAIT), RESULT_OK);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, kScreenColor, v, 3, 0), RESULT_SURFACE_BUSY);
    depth->Unlock();
    // From here on the scene is closed, so both drawing and ending it a second time must be
    // refused.
    ASSERT_EQ(device->EndScene(), RESULT_OK);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, kScreenColor, v, 3, 0), RESULT_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(device->EndScene(), RESULT_SCENE_NOT_IN_SCENE);
    // The sizes add up from the parts: 12 bytes for a position, 4 more with rhw, 12 for a normal,
    // 4 for each colour and 8 for texture coordinates. For example 0x152 is 12 + 12 + 4 + 8 = 36,
    // and 0x1D2 adds 4 for the specular colour.
    EXPECT_EQ(VertexStride(0x142), 24u);
    EXPECT_EQ(VertexStride(0x144), 28u);
    EXPECT_EQ(VertexStride(0x044), 20u);
    EXPECT_EQ(VertexStride(0x042), 16u);
    EXPECT_EQ(VertexStride(0x152), 36u);
    EXPECT_EQ(VertexStride(0x1D2), 40u);
    // Opens a scene again so that the EndScene in TearDown has one to close.
    device->BeginScene();
}

TEST_F(SoftwareRenderDeviceTest, TexelsChangedAfterADrawDoNotReachThatDraw) {
    // Triangles may still be drawing when the call returns; changing a
    // texture they use must wait for them.
    Open(256, 256, PixelLayout::Rgb565);
    device->SetRenderState(RenderState::DepthEnable, 0);
    Surface* texture = MakeTexture(1, 1, PixelLayout::Rgb565, {0xFFFF});
    ASSERT_EQ(device->SetTexture(0, texture), RESULT_OK);
    // Forty large quads over the left half give the device enough work for some of it to be
    // pending when the lock is requested.
    for (int i = 0; i < 40; ++i) {
        const ScreenTexVertex v[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {128, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                      {0, 256, 0, 1, 0xFFFFFFFF, 0, 1}, {128, 256, 0, 1, 0xFFFFFFFF, 1, 1}};
        ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, v, 4, 0), RESULT_OK);
    }
    LockedRect locked;
    // Writing is allowed only once the lock is granted. A texel changed while an earlier quad was
    // still being drawn would leave black pixels in the left half.
    ASSERT_EQ(texture->Lock(nullptr, locked, LOCK_WAIT), RESULT_OK);
    std::memset(locked.bits, 0, 2);
    ASSERT_EQ(texture->Unlock(), RESULT_OK);
    // Drawn after the change and next to the first area, so the right half shows the new black
    // texel. Column 128 belongs to this quad.
    const ScreenTexVertex right[4] = {{128, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {256, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                      {128, 256, 0, 1, 0xFFFFFFFF, 0, 1}, {256, 256, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, right, 4, 0), RESULT_OK);
    // The texture is given up before any pixel is read, when draws that use it may still be under
    // way.
    device->SetTexture(0, nullptr);
    texture->Release();

    size_t wrong = 0;
    for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) wrong += Pixel(x, y) != (x < 128 ? 0xFFFFu : 0u) ? 1 : 0;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(SoftwareRenderDeviceTest, ClearsFillTheirRectanglesWithinTheViewport) {
    Open(40, 30, PixelLayout::Rgb565);
    BltFx fx;
    fx.fillColor = 0x1234;
    fx.fillDepth = 0x4321;
    // Both surfaces get recognisable values everywhere first, so a clear that reaches too far is
    // seen as well as one that falls short.
    ASSERT_EQ(target->Blt(nullptr, nullptr, nullptr, BLT_COLOR_FILL, &fx), RESULT_OK);
    ASSERT_EQ(depth->Blt(nullptr, nullptr, nullptr, BLT_DEPTH_FILL, &fx), RESULT_OK);
    ViewportDesc viewport;
    viewport.x = 5;
    viewport.y = 4;
    viewport.width = 30;
    viewport.height = 20;
    ASSERT_EQ(device->SetViewport(viewport), RESULT_OK);
    // The rectangles are in target coordinates, not relative to the viewport, and the second runs
    // past the target. Cut to the viewport they become columns 5 to 11 with rows 4 to 11, and
    // columns 20 to 34 with rows 10 to 23.
    const Rect rects[2] = {{0, 0, 12, 12}, {20, 10, 60, 40}};
    ASSERT_EQ(device->Clear(2, rects, CLEAR_TARGET | CLEAR_DEPTH, 0xFFFF0000, 0.5f), RESULT_OK);

    for (uint32_t y = 0; y < 30; ++y) {
        for (uint32_t x = 0; x < 40; ++x) {
            const bool inViewport = x >= 5 && x < 35 && y >= 4 && y < 24;
            const bool inRect = (x < 12 && y < 12) || (x >= 20 && y >= 10);
            const bool cleared = inViewport && inRect;
            ASSERT_EQ(Pixel(x, y), cleared ? 0xF800u : 0x1234u) << x << "," << y;
            ASSERT_EQ(Depth(x, y), cleared ? 32768u : 0x4321u) << x << "," << y;
        }
    }
}

TEST_F(SoftwareRenderDeviceTest, ASurfaceDrawnIntoByOneDeviceTexturesAnotherWithEveryTriangle) {
    Open(64, 64, PixelLayout::Rgb565);
    device->SetRenderState(RenderState::DepthEnable, 0);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE;
    desc.width = 256;
    desc.height = 256;
    desc.format = FormatOfLayout(PixelLayout::Rgb565);
    Surface* picture = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, picture), RESULT_OK);
    // A second device with its own target and no depth buffer attached, so the order of the quads
    // alone decides the final colour.
    std::unique_ptr<RenderDevice> painter;
    ASSERT_EQ(system.CreateDevice(system.Devices(0)[0].id, picture, painter), RESULT_OK);
    ASSERT_EQ(painter->SetRenderState(RenderState::Cull, CullMode::None), RESULT_OK);
    ASSERT_EQ(painter->BeginScene(), RESULT_OK);
    // Many full-size quads in two colours, the last one red.
    for (int i = 0; i <= 60; ++i) {
        // Quad 60 would be green by the even rule, so red appears nowhere but in the final one. A
        // green or blue pixel in the result means the picture was read too early.
        const uint32_t color = i == 60 ? 0xFFFF0000 : (i % 2 == 0 ? 0xFF00FF00 : 0xFF0000FF);
        const ScreenColorVertex v[4] = {{0, 0, 0, 1, color}, {256, 0, 0, 1, color}, {0, 256, 0, 1, color}, {256, 256, 0, 1, color}};
        ASSERT_EQ(painter->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenColor, v, 4, 0), RESULT_OK);
    }
    ASSERT_EQ(painter->EndScene(), RESULT_OK);

    // The painter's quads may still be pending here. The draw that uses the picture has to see all
    // of them, although they were issued through another device.
    ASSERT_EQ(device->SetTexture(0, picture), RESULT_OK);
    const ScreenTexVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {64, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                     {0, 64, 0, 1, 0xFFFFFFFF, 0, 1}, {64, 64, 0, 1, 0xFFFFFFFF, 1, 1}};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, kScreenTex, quad, 4, 0), RESULT_OK);
    device->SetTexture(0, nullptr);
    // The painter goes first because the picture is its target.
    painter.reset();
    picture->Release();

    size_t wrong = 0;
    // The picture should be red all over, so the filter and the reduction from 256 to 64 pixels
    // have no influence on the expected value.
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) wrong += Pixel(x, y) != 0xF800u ? 1 : 0;
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
