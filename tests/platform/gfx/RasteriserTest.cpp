#include "platform/gfx/detail/Rasteriser.h"

#include "platform/gfx/detail/DrawQueue.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

constexpr uint32_t kWidth = 97;
constexpr uint32_t kHeight = 83;

// A small deterministic generator so that every run draws the same scene.
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 65536) / 65536.0f; }

private:
    uint32_t state_;
};

// The states of one scene; everything else keeps the PipelineState defaults.
struct StateCase {
    const char* name;
    PixelLayout textureLayout;  // Unknown: no texture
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
    float uvRange;  // texture coordinates span -uvRange..uvRange
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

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

class RasteriserTest : public ::testing::TestWithParam<StateCase> {
protected:
    DrawSystem system{nullptr};
    std::vector<Surface*> surfaces;

    ~RasteriserTest() override {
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

    // Fills a surface with bytes from a sequence.
    static void Scribble(Surface* surface, uint32_t seed) {
        Sequence sequence(seed);
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y)
            for (uint32_t i = 0; i < rowBytes; ++i) surface->Row(y)[i] = static_cast<uint8_t>(sequence.Next());
    }

    static std::vector<uint8_t> Bytes(const Surface* surface) {
        std::vector<uint8_t> out;
        const uint32_t rowBytes = surface->Width() * BytesPerPixel(surface->Layout());
        for (uint32_t y = 0; y < surface->Height(); ++y)
            out.insert(out.end(), surface->Row(y), surface->Row(y) + rowBytes);
        return out;
    }

    // Draws the scene of a case and returns the target and depth bytes.
    std::vector<uint8_t> Render(const StateCase& c, bool generalPixelPath, DrawQueue* queue = nullptr) {
        Surface* target = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE);
        Surface* depth = Make(kWidth, kHeight, PixelLayout::Depth16, CAPS_DEPTH_BUFFER);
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
        state.clipLeft = 3;
        state.clipTop = 2;
        state.clipRight = kWidth - 4;
        state.clipBottom = kHeight - 1;
        state.depthEnable = c.depthEnable;
        state.depthWrite = c.depthWrite;
        state.depthFunc = c.depthFunc;
        state.depthBias = c.depthBias;
        state.cull = CullMode::None;
        state.blend = c.blend;
        state.sourceBlend = c.sourceBlend;
        state.destBlend = c.destBlend;
        state.alphaTest = c.alphaTest;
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

        Rasteriser raster(state);
        Sequence sequence(99);
        auto vertex = [&](float cx, float cy, float spread) {
            ScreenVertex v;
            v.x = cx + sequence.Between(-spread, spread);
            v.y = cy + sequence.Between(-spread, spread);
            v.z = sequence.Between(-0.1f, 1.1f);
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
        std::vector<uint32_t> corners = {0, 1, 2, 2, 1, 3, 3, 1, 4};
        for (int i = 0; i < 300; ++i) {
            const float spread = i % 10 == 0 ? 90.0f : 12.0f;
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
                const size_t end = std::min(corners.size(), first + 21);
                PipelineState batchState = state;
                batchState.generalPixelPath = (first / 21) % 2 == 1;
                QueuedBatch& batch = queue->NextBatch();
                batch.raster.emplace(batchState);
                batch.vertices = vertices;
                // The first batch is a large one, drawn before Post returns.
                if (first == 0) batch.vertices.resize(DrawQueue::kLargeBatch + 1, vertices.back());
                const std::vector<uint32_t> part(corners.begin() + static_cast<ptrdiff_t>(first),
                                                 corners.begin() + static_cast<ptrdiff_t>(end));
                if (batch.raster->PrepareBatch(batch.vertices.data(), part.data(), static_cast<uint32_t>(part.size() / 3),
                                               batch.triangles))
                    queue->Post();
            }
            queue->Finish();
        }
        std::vector<uint8_t> bytes = Bytes(target);
        const std::vector<uint8_t> depthBytes = Bytes(depth);
        bytes.insert(bytes.end(), depthBytes.begin(), depthBytes.end());
        return bytes;
    }
};

TEST_P(RasteriserTest, SpanLoopsDrawWhatTheGeneralPathDraws) {
    const StateCase& c = GetParam();
    const std::vector<uint8_t> general = Render(c, true);
    const std::vector<uint8_t> fast = Render(c, false);
    ASSERT_EQ(general.size(), fast.size());
    size_t differing = 0;
    for (size_t i = 0; i < general.size(); ++i) differing += general[i] != fast[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);

    // The scene really draws: the target no longer holds what it was filled with.
    Surface* untouched = Make(kWidth, kHeight, PixelLayout::Rgb565, CAPS_OFFSCREEN_PLAIN);
    Scribble(untouched, 1);
    const std::vector<uint8_t> before = Bytes(untouched);
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != fast[i] ? 1 : 0;
    EXPECT_GT(changed, before.size() / 4);
}

TEST_P(RasteriserTest, QueueThreadsDrawWhatOneThreadDraws) {
    const StateCase& c = GetParam();
    const std::vector<uint8_t> alone = Render(c, false, nullptr);
    for (uint32_t threads : {1u, 3u}) {
        DrawQueue queue(threads);
        EXPECT_TRUE(alone == Render(c, false, &queue)) << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(States, RasteriserTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
