// The reference frame through Mesa's off-screen renderer, for a side-by-side
// figure: the same backdrop pixels and depth, meshes, textures and particles
// into an 800 × 600 5-6-5 buffer with a 16-bit depth buffer.
#include "ReferenceFrame.h"

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Widens 16-bit texels to four 8-bit channels, alpha in the top bit or top four bits of the
// source.
std::vector<uint32_t> ToRgba(const std::vector<uint16_t>& texels, bool fourBits) {
    std::vector<uint32_t> out;
    for (uint16_t t : texels) {
        uint32_t r, g, b, a;
        if (fourBits) {
            // Multiplying by 17 repeats the four bits, so 0 stays 0, 8 becomes 136 and 15 becomes
            // 255.
            a = ((t >> 12) & 15) * 17, r = ((t >> 8) & 15) * 17, g = ((t >> 4) & 15) * 17, b = (t & 15) * 17;
        } else {
            // One alpha bit becomes 0 or 255; a five-bit colour moves to the top of its byte, so
            // 16 becomes 128 and 31 becomes 248.
            a = (t & 0x8000) ? 255 : 0, r = ((t >> 10) & 31) << 3, g = ((t >> 5) & 31) << 3, b = (t & 31) << 3;
        }
        // Red goes in the lowest byte, so on a little-endian machine memory holds R, G, B, A, the
        // order that GL_RGBA with GL_UNSIGNED_BYTE reads.
        out.push_back(r | (g << 8) | (b << 16) | (a << 24));
    }
    return out;
}

// Owns the scene, the pixel buffer and the context that draws into it. The constructor sets the
// state both passes share; Backdrop and Triangles then change parts of it, so each relies on what
// the other leaves behind. Check ok before drawing.
struct MesaFrame {
    bench::ReferenceScene scene = bench::BuildReferenceScene();
    std::vector<uint16_t> buffer = std::vector<uint16_t>(bench::FRAME_WIDTH * bench::FRAME_HEIGHT);
    OSMesaContext context = nullptr;
    GLuint textures[2] = {0, 0};
    bool ok = false;

    MesaFrame() {
        // 16 depth bits, no stencil or accumulation buffer, and no context to share objects with.
        context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
        if (context == nullptr) return;
        // Mesa draws straight into buffer's memory, so the vector must not be resized while the
        // context lives. On failure ok stays false and the destructor still frees the context.
        if (!OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_SHORT_5_6_5, bench::FRAME_WIDTH, bench::FRAME_HEIGHT))
            return;
        OSMesaPixelStore(OSMESA_Y_UP, 0);
        glGenTextures(2, textures);
        const auto mesh = ToRgba(scene.meshTexture, false);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, bench::TEXTURE_SIZE, bench::TEXTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, mesh.data());
        // The default minifying filter needs mipmaps. Only level 0 is uploaded, so without a plain
        // filter the texture would be incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const auto particle = ToRgba(scene.particleTexture, true);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, bench::PARTICLE_TEXTURE_SIZE, bench::PARTICLE_TEXTURE_SIZE, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, particle.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glViewport(0, 0, bench::FRAME_WIDTH, bench::FRAME_HEIGHT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Multiplies each texel by the vertex colour, which brings in the meshes' lighting and the
        // particles' tint and alpha.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        // Rows of the 16-bit backdrop and depth images start on two-byte boundaries. The textures
        // above went up under the default of four, which their four-byte texels meet.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        ok = true;
    }

    // The body runs before the members are destroyed, so the context goes while its buffer still
    // exists; the textures go with it.
    ~MesaFrame() {
        if (context != nullptr) OSMesaDestroyContext(context);
    }

    void Backdrop() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Puts y = 0 at the top, so raster position (0, 0) is the top left corner; the negative
        // zoom then draws the image's rows downwards from there.
        glOrtho(0, bench::FRAME_WIDTH, bench::FRAME_HEIGHT, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glPixelZoom(1.0f, -1.0f);
        glRasterPos2i(0, 0);
        glDisable(GL_DEPTH_TEST);
        glDrawPixels(bench::FRAME_WIDTH, bench::FRAME_HEIGHT, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, scene.backdrop.data());
        // Depth is written only while the depth test is on, so it is enabled with GL_ALWAYS to
        // replace whatever the buffer held. Colour is masked because depth pixels also make
        // fragments, which would paint over the backdrop.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDrawPixels(bench::FRAME_WIDTH, bench::FRAME_HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, scene.backdropDepth.data());
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void Triangles() {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&scene.projection[0][0]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        // Replaces the GL_ALWAYS left by Backdrop; a fragment as deep as the stored value still
        // passes.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        for (const bench::Mesh& mesh : scene.meshes) {
            const auto* v = mesh.vertices.data();
            // The array pointers refer to the scene's own memory, read at the draw call, with the
            // vertex size as stride.
            glVertexPointer(3, GL_FLOAT, sizeof *v, &v->x);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof *v, &v->color);
            glTexCoordPointer(2, GL_FLOAT, sizeof *v, &v->u);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Near 0 and far -1 turn a depth z into 2z - 1, which the default depth range maps back to
        // z: 0.25 becomes -0.5, then 0.25 again.
        glOrtho(0, bench::FRAME_WIDTH, bench::FRAME_HEIGHT, 0, 0, -1);
        glDisable(GL_CULL_FACE);
        // Particles are tested against the meshes' depth but don't write their own, so they blend
        // over one another in draw order.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        // Two triangles share the edge between corners 1 and 2 of a particle's four vertices.
        static const GLushort quad[6] = {0, 1, 2, 1, 3, 2};
        for (uint32_t i = 0; i < bench::PARTICLE_COUNT; ++i) {
            const bench::ParticleVertex* v = &scene.particles[i * 4];
            glVertexPointer(3, GL_FLOAT, sizeof *v, &v->x);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof *v, &v->color);
            glTexCoordPointer(2, GL_FLOAT, sizeof *v, &v->u);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad);
        }
        // Culling is switched on nowhere else after the constructor, and the next backdrop depth
        // or glClear needs depth writes on.
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        // Waits for all queued drawing, the backdrop's included, so the measured time covers
        // finished frames.
        glFinish();
    }
};

void BM_OsMesaReferenceFrame(benchmark::State& state) {
    MesaFrame frame;
    if (!frame.ok) {
        state.SkipWithError("no off-screen Mesa context");
        return;
    }
    for (auto _ : state) {
        frame.Backdrop();
        frame.Triangles();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time is used because Mesa may draw on worker threads, whose work the calling thread's
// processor time would miss.
BENCHMARK(BM_OsMesaReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OsMesaTrianglesOnly(benchmark::State& state) {
    MesaFrame frame;
    if (!frame.ok) {
        state.SkipWithError("no off-screen Mesa context");
        return;
    }
    for (auto _ : state) {
        // Acts on the context the frame's constructor made current. Without the clear, depth from
        // the previous iteration would reject fragments and change the work measured.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        frame.Triangles();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OsMesaTrianglesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
