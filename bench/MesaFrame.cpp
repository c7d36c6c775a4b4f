// The reference frame through Mesa's off-screen renderer. OpenGL's
// conventions differ from the CPU device's, and each is matched here so both
// draw the same picture:
// - Depth: the projection gives depth 0..1 as the device expects; OpenGL
//   maps clip depth -1..1, so the depth column becomes 2 z - w.
// - Pixel centres: the device puts them at whole pixel coordinates, OpenGL
//   half a pixel further; every vertex moves half a pixel right and down.
// - Winding: the device culls triangles whose corners run counter-clockwise
//   on its screen; with the buffer's first row at the top (OSMESA_Y_UP 0)
//   those are the faces OpenGL sees as back faces when clockwise ones are
//   the front.
// - Drawn pixels (the backdrop) are fragments too: texturing and blending
//   are off while they are drawn.
// - Texture rows: texture v 0 is the first row uploaded in both.
// What cannot be matched: the edge rule of pixels exactly on a triangle edge,
// and the rounding of filtering and blending, which differ by a step or two.
#include "MesaFrame.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

namespace bench {

namespace {

std::vector<uint32_t> ToRgba(const std::vector<uint16_t>& texels, bool fourBits) {
    std::vector<uint32_t> out;
    out.reserve(texels.size());
    for (uint16_t t : texels) {
        uint32_t r, g, b, a;
        if (fourBits) {
            a = ((t >> 12) & 15) * 17, r = ((t >> 8) & 15) * 17, g = ((t >> 4) & 15) * 17, b = (t & 15) * 17;
        } else {
            a = (t & 0x8000) ? 255 : 0;
            r = (((t >> 10) & 31) * 255 + 15) / 31;
            g = (((t >> 5) & 31) * 255 + 15) / 31;
            b = ((t & 31) * 255 + 15) / 31;
        }
        out.push_back(r | (g << 8) | (b << 16) | (a << 24));
    }
    return out;
}

OSMesaContext Context(void* context) { return static_cast<OSMesaContext>(context); }

}  // namespace

bool MesaAvailable() { return true; }

MesaFrame::MesaFrame() : buffer_(FRAME_WIDTH * FRAME_HEIGHT) {
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    if (context == nullptr) return;
    if (!OSMesaMakeCurrent(context, buffer_.data(), GL_UNSIGNED_SHORT_5_6_5, FRAME_WIDTH, FRAME_HEIGHT)) {
        OSMesaDestroyContext(context);
        return;
    }
    context_ = context;
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    glGenTextures(2, textures_);
    const auto mesh = ToRgba(scene_.meshTexture, false);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB5_A1, TEXTURE_SIZE, TEXTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, mesh.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const auto particle = ToRgba(scene_.particleTexture, true);
    glBindTexture(GL_TEXTURE_2D, textures_[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA4, PARTICLE_TEXTURE_SIZE, PARTICLE_TEXTURE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 particle.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glViewport(0, 0, FRAME_WIDTH, FRAME_HEIGHT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
}

MesaFrame::~MesaFrame() {
    if (context_ != nullptr) OSMesaDestroyContext(Context(context_));
}

void MesaFrame::Backdrop() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, FRAME_WIDTH, FRAME_HEIGHT, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPixelZoom(1.0f, -1.0f);
    glRasterPos2i(0, 0);
    // Pixels drawn go through texturing and blending like any fragment.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDrawPixels(FRAME_WIDTH, FRAME_HEIGHT, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, scene_.backdrop.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawPixels(FRAME_WIDTH, FRAME_HEIGHT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, scene_.backdropDepth.data());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
}

void MesaFrame::Triangles() {
    // Half a pixel right and down, then the projection with OpenGL's depth.
    float projection[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) projection[r][c] = scene_.projection[r][c];
        projection[r][2] = 2.0f * scene_.projection[r][2] - scene_.projection[r][3];
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1.0f / FRAME_WIDTH, -1.0f / FRAME_HEIGHT, 0.0f);
    glMultMatrixf(&projection[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, textures_[0]);
    for (const Mesh& mesh : scene_.meshes) {
        const MeshVertex* v = mesh.vertices.data();
        glVertexPointer(3, GL_FLOAT, sizeof *v, &v->x);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof *v, &v->color);
        glTexCoordPointer(2, GL_FLOAT, sizeof *v, &v->u);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
    }
    // Particles: screen positions with their depth, half a pixel moved.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, FRAME_WIDTH, FRAME_HEIGHT, 0, 0, -1);
    glTranslatef(0.5f, 0.5f, 0.0f);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, textures_[1]);
    static const GLushort quad[6] = {0, 1, 2, 1, 3, 2};
    for (uint32_t i = 0; i < PARTICLE_COUNT; ++i) {
        const ParticleVertex* v = &scene_.particles[i * 4];
        glVertexPointer(3, GL_FLOAT, sizeof *v, &v->x);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof *v, &v->color);
        glTexCoordPointer(2, GL_FLOAT, sizeof *v, &v->u);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad);
    }
    glDepthMask(GL_TRUE);
}

void MesaFrame::Clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

std::vector<uint16_t> MesaFrame::Pixels() {
    glFinish();
    return buffer_;
}

}  // namespace bench
