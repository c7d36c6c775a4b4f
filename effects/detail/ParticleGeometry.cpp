/*
 * Turns one particle into geometry and hands it to the device. DrawParticleByKind picks a builder
 * by the particle's RenderKind, and the builder fills a static vertex array and submits it with an
 * index table. Strip builders first gather chain points and colours into gChainPoints and
 * gChainColours, then BuildFacingStrip widens them into vertex pairs. SetUpParticleDrawing must
 * run before the first draw, because the quad, strip and disc indices and the beam's texture
 * coordinates are written only there. The arrays are shared by successive particles and
 * overwritten by the next draw that uses them, so draws must not overlap.
 */
#include "effects/detail/ParticleGeometry.h"

#include <cmath>

#include "core/math/ColorValue.h"
#include "core/math/Matrix4.h"
#include "effects/CParticleSystem.h"
#include "effects/ParticleResource.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/display/RenderMatrix.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/WsmLayout.h"
#include "platform/gfx/RenderDevice.h"

namespace {

namespace gfx = platform::gfx;

constexpr float TWO_PI = 6.2831855f;
constexpr float QUARTER_TURN = 1.5707964f;
constexpr float PI = 3.1415927f;

// Position, diffuse colour and one texture coordinate pair (24 bytes).
struct ParticleVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // White with alpha 0, as the top byte holds the alpha.
    uint32_t diffuse = 0x00FFFFFF;
    float u = 0.0f, v = 0.0f;
};
constexpr uint32_t VERTEX_LAYOUT = gfx::VERTEX_XYZ | gfx::VERTEX_DIFFUSE | gfx::VERTEX_TEX1;

struct PointVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t diffuse = 0x00FFFFFF;
};
constexpr uint32_t POINT_LAYOUT = gfx::VERTEX_XYZ | gfx::VERTEX_DIFFUSE;

// Room in the quad index table. A sprite needs one quad per blur copy, so this must not drop below
// MAX_BLUR_COPIES.
constexpr int SPRITE_QUADS = 32;
constexpr int MAX_BLUR_COPIES = 9;
// The copies of a blurred sprite cover its last 0.04 seconds of motion.
constexpr float BLUR_SECONDS = 0.04f;
constexpr float MAX_GLOW = 4.0f;
// A closed band of n segments needs n + 1 vertex pairs, hence the extra pair in the array sizes.
// The spiral borrows the ring's index array, so MAX_SPIRAL_SEGMENTS must stay at or below this
// value.
constexpr int MAX_RING_SEGMENTS = 80;
constexpr int MAX_SPIRAL_SEGMENTS = 20;
constexpr int MAX_TRAIL_POINTS = 41;
constexpr int MAX_LINE_POINTS = 40;
// The longest strip, which also sizes the gathered chain arrays and gStripIndices. The trail and
// ribbon limits must not exceed it. Its last vertex index is 601, well within 16 bits.
constexpr int MAX_BOLT_POINTS = 301;
constexpr int MAX_DISC_STEPS = 80;
constexpr int MAX_RIBBON_PAIRS = 41;

ParticleVertex gSpriteVertices[SPRITE_QUADS * 4];
uint16_t gQuadIndices[SPRITE_QUADS * 6];
ParticleVertex gBeamVertices[4];
ParticleVertex gRingVertices[(MAX_RING_SEGMENTS + 1) * 2];
ParticleVertex gSpiralVertices[(MAX_SPIRAL_SEGMENTS + 1) * 2];
ParticleVertex gTrailVertices[MAX_TRAIL_POINTS * 2];
ParticleVertex gLineVertices[MAX_LINE_POINTS];
ParticleVertex gBoltVertices[MAX_BOLT_POINTS * 2];
ParticleVertex gDiscVertices[(MAX_DISC_STEPS + 1) * 3];
ParticleVertex gRibbonVertices[MAX_RIBBON_PAIRS * 2];
PointVertex gPointVertex;
// Triangles (k, k+2, k+1) and (k+2, k+1, k+3) between successive pairs.
uint16_t gStripIndices[(MAX_BOLT_POINTS - 1) * 6];
// Two bands of triangles between successive triples.
uint16_t gDiscIndices[MAX_DISC_STEPS * 12];
// The ring band's drawn segments (a dash pattern leaves gaps).
uint16_t gRingIndices[MAX_RING_SEGMENTS * 6];

// The chain points gathered for strips, with their colours.
Vector3 gChainPoints[MAX_BOLT_POINTS];
uint32_t gChainColours[MAX_BOLT_POINTS];

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

uint32_t AlphaOf(uint32_t colour) { return colour >> 24; }

// Only x carries the marker for a member that has no position yet.
bool IsUnset(const Particle& p) { return p.Pos.x == PARTICLE_UNSET; }

// The packed colour of a chain member, faded as its head is.
uint32_t MemberColour(const Particle& head, const Particle& member) {
    // EMF_EMITTER_RGB replaces red, green and blue alone; the alpha still comes from the member,
    // multiplied by the head's. A member alpha of 0.8 under a head Alpha of 0.5 gives 0.4.
    const CParticleSystem* e = head.Emitter;
    const ColorValue& rgb = e != nullptr && (e->Template.Flags & EMF_EMITTER_RGB) ? e->Template.Color : member.Color;
    return ColorToARGB(member.Color.a * head.Alpha, rgb.r, rgb.g, rgb.b);
}

void Put(ParticleVertex& v, const Vector3& p, uint32_t colour, float u, float texV) {
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.diffuse = colour;
    v.u = u;
    v.v = texV;
}

bool Succeeded(gfx::Result result) { return !gfx::Failed(result); }

bool DrawIndexed(const ParticleDrawContext& c, const ParticleVertex* vertices, int vertexCount,
                 const uint16_t* indices, int indexCount) {
    // Nothing to draw counts as success and the device is not called, so builders may pass on an
    // empty index list.
    if (vertexCount <= 0 || indexCount <= 0) return true;
    return Succeeded(c.device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, VERTEX_LAYOUT, vertices,
                                                    static_cast<uint32_t>(vertexCount), indices,
                                                    static_cast<uint32_t>(indexCount), gfx::DRAW_DO_NOT_LIGHT));
}

// Copies of a blurred sprite by its speed.
int BlurCopies(float speed) {
    // Each limit reached adds one copy to the initial two. A speed of 100 passes 36 and 72 but not
    // 108 and gives 4 copies; 180 and above give 9, which is why MAX_BLUR_COPIES must equal the
    // number of limits plus two.
    constexpr float LIMITS[] = {36.0f, 72.0f, 108.0f, 126.0f, 144.0f, 162.0f, 180.0f};
    int copies = 2;
    for (float limit : LIMITS) {
        if (speed < limit) return copies;
        ++copies;
    }
    return MAX_BLUR_COPIES;
}

void DrawSprite(const ParticleDrawContext& c, Particle& p) {
    float s = p.Size;
    if (p.Glow != 0.0f) {
        // The limit is written back to the particle, which is why this builder takes it non-const.
        // At the limit of 4 the sprite is 1 + 2 * 4 = 9 times its Size.
        if (p.Glow > MAX_GLOW) p.Glow = MAX_GLOW;
        s *= 1.0f + 2.0f * p.Glow;
    }
    const CParticleSystem* e = p.Emitter;
    const int copies = e != nullptr && e->Template.MotionBlur ? BlurCopies(p.Vel.Length()) : 1;
    const float r = p.Rotation;
    // These two sums are the corner coordinates of a square of half-width s turned by r. The
    // corners below double their y part after the turn, so with r = 0 and s = 3 the quad reaches 3
    // to each side in x and 6 in y, all at the particle's z.
    const float a = s * (std::cos(r) - std::sin(r));
    const float b = s * (std::cos(r) + std::sin(r));
    for (int k = 0; k < copies; ++k) {
        // Copy 0 sits at the particle and later ones step back along its velocity. With 4 copies
        // the steps are 0, 0.01, 0.02 and 0.03 seconds; a sprite without blur has just copy 0.
        const Vector3 at = p.Pos + p.Vel * (static_cast<float>(k) * (-BLUR_SECONDS / static_cast<float>(copies)));
        ParticleVertex* q = &gSpriteVertices[4 * k];
        Put(q[0], Vector3(at.x + a, at.y + 2.0f * b, at.z), c.colour, 1.0f, 1.0f);
        Put(q[1], Vector3(at.x - b, at.y + 2.0f * a, at.z), c.colour, 0.0f, 1.0f);
        Put(q[2], Vector3(at.x + b, at.y - 2.0f * a, at.z), c.colour, 1.0f, 0.0f);
        Put(q[3], Vector3(at.x - a, at.y - 2.0f * b, at.z), c.colour, 0.0f, 0.0f);
    }
    DrawIndexed(c, gSpriteVertices, 4 * copies, gQuadIndices, 6 * copies);
}

void DrawPoint(const ParticleDrawContext& c, const Particle& p) {
    gPointVertex = PointVertex{p.Pos.x, p.Pos.y, p.Pos.z, c.colour};
    c.device->DrawPrimitive(gfx::PrimitiveType::PointList, POINT_LAYOUT, &gPointVertex, 1, gfx::DRAW_DO_NOT_LIGHT);
}

void DrawMesh(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    CModelCache* models = c.renderer->GetModelCache();
    // A null emitter leaves the record null, and a null record leaves the mesh null. The single
    // test below therefore also guards the use of e->Template after it.
    const ParticleResource* record = e != nullptr ? GetParticleMesh(e->Template.MeshIndex) : nullptr;
    CMesh* mesh = models != nullptr && record != nullptr ? models->Get(record->handle) : nullptr;
    if (mesh == nullptr) return;
    const ParticleTemplate& t = e->Template;

    float sx = p.Size;
    float sy = p.Size;
    float sz = p.Size;
    // The pulse keeps each axis between half and full Size. Width and height run a quarter cycle
    // apart: at age 0 the x and y scales are 0.75 of Size while z is at full Size.
    if (t.Flags & EMF_MESH_PULSE) {
        sx = sy = p.Size * (0.75f + 0.25f * std::sin(p.Age));
        sz = p.Size * (0.75f + 0.25f * std::cos(p.Age));
    }
    sx += t.MeshGrowth.x * p.Age;
    sy += t.MeshGrowth.y * p.Age;
    sz += t.MeshGrowth.z * p.Age;
    // A non-zero uniform scale overrides everything above it: Size, pulse and growth. It must stay
    // last.
    if (t.MeshUniformScale != 0.0f) sx = sy = sz = t.MeshUniformScale;

    // Puts the particle's texture into the first texture command of the mesh and leaves later ones
    // alone. The change stays in the mesh after the draw, so it has to be made again for each
    // particle.
    for (MeshCommand& command : mesh->commands) {
        if (command.type != MESH_COMMAND_SET_TEXTURE) continue;
        command.textureId = c.textureHandle;
        break;
    }
    // Scale, then the turn about the vertical, then the move to the particle.
    const float cosine = std::cos(p.Rotation);
    const float sine = std::sin(p.Rotation);
    // Matrices here act on row vectors: each of the first three rows is a scaled axis and the
    // fourth is the position. Scaling whole rows is what makes the scale apply before the turn.
    const Matrix4 world(Vector4(sx * cosine, sx * sine, 0.0f, 0.0f), Vector4(-sy * sine, sy * cosine, 0.0f, 0.0f),
                        Vector4(0.0f, 0.0f, sz, 0.0f), Vector4(p.Pos.x, p.Pos.y, p.Pos.z, 1.0f));
    if (t.Flags & EMF_MESH_CULL) c.device->SetRenderState(gfx::RenderState::Cull, gfx::CullMode::CounterClockwise);
    c.renderer->SetTransform(0, world);
    mesh->DrawWithMatrix(*c.device, c.renderer->GetTextureManager(), t.Flags, world, c.colour);
    // Back to identity, because builders such as DrawSprite and DrawTrail write final positions
    // and set no world matrix themselves; a leftover one would move them.
    Matrix4 identity;
    identity.Identity();
    c.renderer->SetTransform(0, identity);
}

// Chain members from the head up to the first one not yet reached, at most
// limit; their positions into gChainPoints.
int GatherChain(const Particle& head, int limit) {
    int count = 0;
    for (const Particle* member = &head; member != nullptr && count < limit; member = member->Next) {
        // Stopping instead of skipping keeps gathered point k the same as the k-th chain member.
        // GatherRibbonColours and DrawRibbon walk the chain again and depend on that match.
        if (IsUnset(*member)) break;
        gChainPoints[count++] = member->Pos;
    }
    return count;
}

// Ribbon colours for gathered member k of a chain: the particle's colour, or
// each member's own with EMF_CHAIN_COLORS; the alpha falls along the chain
// unless the members carry their own colours.
void GatherRibbonColours(const ParticleDrawContext& c, const Particle& head, int count) {
    const CParticleSystem* e = head.Emitter;
    const bool chainColours = e != nullptr && (e->Template.Flags & EMF_CHAIN_COLORS);
    const int chainLength = e != nullptr && e->Template.ChainLength > 0 ? e->Template.ChainLength : 1;
    const uint32_t a0 = AlphaOf(c.colour);
    const Particle* member = &head;
    for (int k = 0; k < count && member != nullptr; ++k, member = member->Next) {
        if (chainColours) {
            gChainColours[k] = MemberColour(head, *member);
        } else {
            // The divisor is one more than the chain length so that the last member keeps some
            // alpha. With a0 = 200 and a chain length of 4, member 1 gets 160 and member 4 gets
            // 40. The arithmetic is unsigned, so it relies on k being no more than chainLength +
            // 1.
            const uint32_t fall = static_cast<uint32_t>(k) * a0 / static_cast<uint32_t>(chainLength + 1);
            gChainColours[k] = WithAlpha(c.colour, a0 - fall);
        }
    }
}

float RibbonU(const ParticleTemplate& t, int k) {
    // Dividing by the template's length and not by the gathered count keeps the texture scale
    // fixed while the chain is still filling. For a length of 10, member 5 gets 1.0, or 0.5 when
    // reversed.
    const float along = static_cast<float>(k) / static_cast<float>(t.ChainLength > 0 ? t.ChainLength : 1);
    return (t.Flags & EMF_RIBBON_UV_REVERSED) ? 1.0f - along : 0.5f + along;
}

void DrawLine(const ParticleDrawContext& c, const Particle& p) {
    const int count = GatherChain(p, MAX_LINE_POINTS);
    // A strip needs two points for one segment. The emitter test covers the later use of the
    // template.
    if (count < 2 || p.Emitter == nullptr) return;
    GatherRibbonColours(c, p, count);
    for (int k = 0; k < count; ++k) Put(gLineVertices[k], gChainPoints[k], gChainColours[k], 0.0f, 0.0f);
    c.device->DrawPrimitive(gfx::PrimitiveType::LineStrip, VERTEX_LAYOUT, gLineVertices,
                            static_cast<uint32_t>(count - 1), gfx::DRAW_DO_NOT_LIGHT);
}

void DrawBeam(const ParticleDrawContext& c, const Particle& p) {
    // Angles in this code are measured from the y axis, with sine giving x and cosine giving y.
    // The quarter turn makes the offset perpendicular to the beam's angle: angle 0 gives a side of
    // (Size, 0, 0), so the beam is twice Size wide.
    const float angle = p.TypeState[0] + QUARTER_TURN;
    const Vector3 side = Vector3(std::sin(angle), std::cos(angle), 0.0f) * p.Size;
    // For a beam, Acc holds the position of the far end, not an acceleration.
    const Vector3 corners[4] = {p.Pos + side, p.Pos - side, p.Acc + side, p.Acc - side};
    // Only position and colour are written; u and v keep the values from SetUpParticleDrawing.
    for (int i = 0; i < 4; ++i) {
        gBeamVertices[i].x = corners[i].x;
        gBeamVertices[i].y = corners[i].y;
        gBeamVertices[i].z = corners[i].z;
        gBeamVertices[i].diffuse = c.colour;
    }
    DrawIndexed(c, gBeamVertices, 4, gQuadIndices, 6);
}

// The upper bound is tested last, so it wins if the bounds are ever crossed.
float Clamped(float value, float low, float high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

// A ring band's vertex pair at angle a, turned and moved as the ring is.
void PutRingPair(const ParticleTemplate& t, const Particle& p, int i, float a, float h0, float h1, float u,
                 uint32_t inner, uint32_t outer, const Vector3& at) {
    Vector3 in(std::sin(a) * p.TypeState[0], std::cos(a) * p.TypeState[0], h0);
    Vector3 out(std::sin(a) * p.TypeState[1], std::cos(a) * p.TypeState[1], h1);
    // The orientation is applied before the position is added, so the ring turns about its own
    // centre and not about the world origin.
    if (t.UseOrientation) {
        Vector3 turned;
        t.Orientation.TransformPoint(turned, in.x, in.y, in.z);
        in = turned;
        t.Orientation.TransformPoint(turned, out.x, out.y, out.z);
        out = turned;
    }
    Put(gRingVertices[2 * i], in + at, inner, u, 0.0f);
    Put(gRingVertices[2 * i + 1], out + at, outer, u, 1.0f);
}

// Appends six indices and advances used, so the caller must have room for them. Segment 3 gives 6,
// 8, 7 and 8, 7, 9. The two triangles wind in opposite directions, so back-face culling would drop
// one of them.
void PutStripSegment(uint16_t* indices, int& used, int segment) {
    const auto k = static_cast<uint16_t>(2 * segment);
    const uint16_t triangle[6] = {k, static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 1),
                                  static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 1),
                                  static_cast<uint16_t>(k + 3)};
    for (uint16_t index : triangle) indices[used++] = index;
}

void DrawRing(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    if (e == nullptr) return;
    const ParticleTemplate& t = e->Template;
    const ParticleTypeParams& P = t.TypeParams;
    const RingDashPattern* dash = t.DashPattern;
    // A dash pattern keeps the total number of segments in its first entry; the dash lengths
    // follow from entry 1.
    int segments = dash != nullptr ? dash->counts[0] : P.I(1);
    if (segments > MAX_RING_SEGMENTS) segments = MAX_RING_SEGMENTS;
    if (segments <= 0) return;
    const float h0 = Clamped(p.TypeState[4], P.F(2), P.F(3));
    const float h1 = Clamped(p.TypeState[5], P.F(2), P.F(3));
    // Zero clears the colour along with the alpha, unlike the disc's faded rim, which keeps its
    // colour.
    const uint32_t outer = (t.Flags & EMF_FADE_TIP) ? 0u : c.colour;
    // A dashed ring is built at the origin and placed by the world matrix,
    // which also gives it its spin.
    const Vector3 at = dash != nullptr ? Vector3() : p.Pos;
    // The dashed ring gets TypeState[8] through its matrix further down, so starting at zero here
    // avoids turning it twice.
    const float start = dash != nullptr ? 0.0f : p.TypeState[8];
    // The extra pair repeats the first angle but with the final u. If the last segment reused pair
    // 0 instead, the texture would run backwards across it. With P.F(30) = 4 and 8 segments, each
    // segment covers 0.5 of the texture.
    for (int i = 0; i <= segments; ++i) {
        const float a = start + static_cast<float>(i) * TWO_PI / static_cast<float>(segments);
        const float u = static_cast<float>(i) * P.F(30) / static_cast<float>(segments);
        PutRingPair(t, p, i, a, h0, h1, u, c.colour, outer, at);
    }
    int used = 0;
    if (dash == nullptr) {
        for (int i = 0; i < segments; ++i) PutStripSegment(gRingIndices, used, i);
        DrawIndexed(c, gRingVertices, 2 * (segments + 1), gRingIndices, used);
        return;
    }
    int segment = 0;
    // Each entry draws that many segments and then skips one as the gap; a zero ends the list.
    // Counts of 12, 3, 2 draw segments 0 to 2 and 4 to 5 and leave the remaining ones empty. The
    // test against segments keeps long dashes inside the vertices built above.
    for (int entry = 1; entry < RingDashPattern::MAX_COUNTS && dash->counts[entry] > 0; ++entry) {
        for (int k = 0; k < dash->counts[entry] && segment < segments; ++k) PutStripSegment(gRingIndices, used, segment++);
        ++segment;
    }
    const float cosine = std::cos(p.TypeState[8]);
    const float sine = std::sin(p.TypeState[8]);
    const Matrix4 world(Vector4(cosine, sine, 0.0f, 0.0f), Vector4(-sine, cosine, 0.0f, 0.0f),
                        Vector4(0.0f, 0.0f, 1.0f, 0.0f), Vector4(p.Pos.x, p.Pos.y, p.Pos.z, 1.0f));
    c.renderer->SetTransform(0, world);
    DrawIndexed(c, gRingVertices, 2 * (segments + 1), gRingIndices, used);
    Matrix4 identity;
    identity.Identity();
    c.renderer->SetTransform(0, identity);
}

// The side direction of point k of a view-space polyline: the direction of
// its segments in the view plane (the average of the two at inner points,
// the shorter way round) turned by a quarter turn.
float SideAngle(const Vector3* view, int count, int k) {
    // Taking x before y in atan2 measures the angle from the y axis, matching the sine and cosine
    // use in BuildFacingStrip. At least two points are required, as even point 0 reads its
    // successor.
    const auto segmentAngle = [&](int i) {
        return std::atan2(view[i + 1].x - view[i].x, view[i + 1].y - view[i].y);
    };
    float angle;
    if (k == 0) {
        angle = segmentAngle(0);
    } else if (k == count - 1) {
        angle = segmentAngle(k - 1);
    } else {
        const float before = segmentAngle(k - 1);
        float after = segmentAngle(k);
        // Brings the two angles within half a turn before averaging. For 3.0 and -3.0, after
        // becomes about 3.28 and the average about 3.14; a plain average of 0 would point the
        // opposite way and twist the strip.
        if (after - before > PI) after -= TWO_PI;
        if (before - after > PI) after += TWO_PI;
        angle = (before + after) / 2.0f;
    }
    return angle + QUARTER_TURN;
}

// A strip facing the camera through the gathered points: each point taken
// into view space gets two vertices a width apart across its direction
// (depthShift: the trail's extra move by the depth difference to the next
// point), taken back to world space.
void BuildFacingStrip(int count, float width, bool depthShift, ParticleVertex* out, const float* us) {
    // Callers must have filled gChainPoints and gChainColours for count entries, no more than this
    // array holds. All points are transformed first because SideAngle looks at both neighbours.
    Vector3 view[MAX_BOLT_POINTS];
    for (int k = 0; k < count; ++k) {
        SharedViewMatrix.TransformPoint(view[k], gChainPoints[k].x, gChainPoints[k].y, gChainPoints[k].z);
    }
    for (int k = 0; k < count; ++k) {
        const float angle = SideAngle(view, count, k);
        // The offset goes to both sides, so the finished strip is twice width across.
        const Vector3 side = Vector3(std::sin(angle), std::cos(angle), 0.0f) * width;
        Vector3 first = view[k] + side;
        Vector3 second = view[k] - side;
        // The last point has no successor and keeps its depth. When the next point lies 2 deeper,
        // one edge moves by +2 and the other by -2, which tilts the strip.
        if (depthShift && k + 1 < count) {
            const float dz = view[k + 1].z - view[k].z;
            first.z += dz;
            second.z -= dz;
        }
        Vector3 world;
        SharedInverseViewMatrix.TransformPoint(world, first.x, first.y, first.z);
        Put(out[2 * k], world, gChainColours[k], us[k], 1.0f);
        SharedInverseViewMatrix.TransformPoint(world, second.x, second.y, second.z);
        Put(out[2 * k + 1], world, gChainColours[k], us[k], 0.0f);
    }
}

void DrawTrail(const ParticleDrawContext& c, const Particle& p) {
    const int count = GatherChain(p, MAX_TRAIL_POINTS);
    if (count < 2 || p.Emitter == nullptr) return;
    GatherRibbonColours(c, p, count);
    float us[MAX_TRAIL_POINTS];
    for (int k = 0; k < count; ++k) us[k] = RibbonU(p.Emitter->Template, k);
    // The points, colours and us must all be ready before this call, as it combines them into the
    // vertices.
    BuildFacingStrip(count, p.Size, true, gTrailVertices, us);
    DrawIndexed(c, gTrailVertices, 2 * count, gStripIndices, 6 * (count - 1));
}

void DrawSpiral(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    if (e == nullptr) return;
    const ParticleTypeParams& P = e->Template.TypeParams;
    int segments = P.I(0);
    if (segments > MAX_SPIRAL_SEGMENTS) segments = MAX_SPIRAL_SEGMENTS;
    // Without segments only the band is left out; the trail at the end is still drawn.
    if (segments > 0) {
        const float perSegment = TWO_PI / static_cast<float>(segments);
        const uint32_t a0 = AlphaOf(c.colour);
        float phase = p.TypeState[1];
        float angle = p.TypeState[2];
        int used = 0;
        for (int i = 0; i <= segments; ++i) {
            // Maps the sine to 0 to 1. The second edge uses w - 0.5, so it lies half the radius
            // range further in and half the height lower. With P.F(1) = 10, P.F(2) = 30 and w =
            // 0.75 the radii are 25 and 15.
            const float w = (std::sin(phase) + 1.0f) / 2.0f;
            const float r0 = P.F(1) + (P.F(2) - P.F(1)) * w;
            const float r1 = P.F(1) + (P.F(2) - P.F(1)) * (w - 0.5f);
            // The first pair is fully transparent, the second is the brightest, and the alpha
            // falls from there. With a0 = 210 and 20 segments, pair 1 gets 200 and pair 20 gets
            // 10.
            const uint32_t fall = static_cast<uint32_t>(i) * a0 / static_cast<uint32_t>(segments + 1);
            const uint32_t colour = WithAlpha(c.colour, i == 0 ? 0u : a0 - fall);
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const Vector3 direction(std::sin(angle), std::cos(angle), 0.0f);
            Put(gSpiralVertices[2 * i], p.Pos + direction * r0 + Vector3(0.0f, 0.0f, w * P.F(7)), colour, u, 1.0f);
            Put(gSpiralVertices[2 * i + 1], p.Pos + direction * r1 + Vector3(0.0f, 0.0f, (w - 0.5f) * P.F(7)), colour,
                u, 0.0f);
            if (i < segments) PutStripSegment(gRingIndices, used, i);
            // Over the whole band the wave runs through P.F(4) cycles and the angle through P.F(3)
            // turns, whatever the segment count.
            phase += P.F(4) * perSegment;
            angle += P.F(3) * perSegment;
        }
        DrawIndexed(c, gSpiralVertices, 2 * (segments + 1), gRingIndices, used);
    }
    DrawTrail(c, p);
}

void DrawBolt(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    if (e == nullptr) return;
    const ParticleTemplate& t = e->Template;
    const int32_t chainCount = t.TypeParams.I(4);
    int count = 0;
    const bool chainColours = (t.Flags & EMF_CHAIN_COLORS) != 0;
    // A chain count of n allows n + 1 points, the head included, which gives n segments.
    for (const Particle* member = &p; member != nullptr && count <= chainCount && count < MAX_BOLT_POINTS;
         member = member->Next) {
        if (IsUnset(*member)) break;
        // For a bolt, Offset is a displacement added to the member's position.
        gChainPoints[count] = member->Pos + member->Offset;
        if (chainColours) {
            gChainColours[count] = MemberColour(p, *member);
        } else {
            gChainColours[count] = c.colour;
        }
        ++count;
    }
    if (count < 2) return;
    if (t.Flags & EMF_FADE_ROOT) {
        if (chainColours) {
            gChainColours[0] = WithAlpha(gChainColours[0], 0);
        } else {
            for (int k = 0; k < count; ++k) gChainColours[k] = WithAlpha(gChainColours[k], 0);
        }
    }
    if (t.Flags & EMF_FADE_TIP) gChainColours[count - 1] = WithAlpha(gChainColours[count - 1], 0);
    float us[MAX_BOLT_POINTS];
    // Point k of a full chain ends at u = 1; a chain not yet fully reached shows only the first
    // part of the texture.
    for (int k = 0; k < count; ++k) us[k] = chainCount > 0 ? static_cast<float>(k) / static_cast<float>(chainCount) : 0.0f;
    BuildFacingStrip(count, p.Size, false, gBoltVertices, us);
    DrawIndexed(c, gBoltVertices, 2 * count, gStripIndices, 6 * (count - 1));
}

void DrawDisc(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    if (e == nullptr) return;
    const ParticleTemplate& t = e->Template;
    const ParticleTypeParams& P = t.TypeParams;
    int steps = P.I(1);
    if (steps > MAX_DISC_STEPS) steps = MAX_DISC_STEPS;
    if (steps <= 0) return;
    const float perStep = TWO_PI / static_cast<float>(steps);
    // The inner part is plain black or white and takes only its alpha from the particle; the
    // particle's own colour appears at the rim.
    const uint32_t centre = WithAlpha((t.Flags & EMF_DISC_DARK_CENTRE) ? 0u : 0x00FFFFFFu, AlphaOf(c.colour));
    const uint32_t rimColour = (t.Flags & EMF_FADE_TIP) ? WithAlpha(c.colour, 0) : c.colour;
    float phaseP = p.TypeState[10];
    float phaseQ = p.TypeState[11];
    for (int i = 0; i <= steps; ++i) {
        // Both phases advance by whole multiples of their frequency around the circle, so whole
        // numbers in P.F(22) and P.F(23) make the last rim point meet the first.
        phaseP += P.F(22) * perStep;
        phaseQ += P.F(23) * perStep;
        const float a = p.TypeState[8] + static_cast<float>(i) * perStep;
        // The rim is displaced by the mean of two waves. Amplitudes of 4 and 2 move it by at most
        // 3 from TypeState[1].
        const float rim = p.TypeState[1] + (std::sin(phaseP) * P.F(26) + std::sin(phaseQ) * P.F(27)) / 2.0f;
        // The disc lies in the xz plane, whereas the ring is built around the z axis.
        const Vector3 along(std::sin(a), 0.0f, std::cos(a));
        const float u = static_cast<float>(i) / static_cast<float>(steps);
        const float inside = -P.F(30);
        Put(gDiscVertices[3 * i], p.Pos + along * p.TypeState[0], centre, u, inside);
        // The middle point shares colour and texture coordinates with the inner one, so the change
        // towards the rim happens entirely in the outer band.
        Put(gDiscVertices[3 * i + 1], p.Pos + along * ((p.TypeState[0] + rim) / 2.0f), centre, u, inside);
        Put(gDiscVertices[3 * i + 2], p.Pos + along * rim, rimColour, u, 0.0f);
    }
    DrawIndexed(c, gDiscVertices, 3 * (steps + 1), gDiscIndices, 12 * steps);
}

void DrawRibbon(const ParticleDrawContext& c, const Particle& p) {
    const CParticleSystem* e = p.Emitter;
    if (e == nullptr) return;
    const ParticleTemplate& t = e->Template;
    // A chain length below 2 gathers fewer than two points and draws nothing.
    const int count = GatherChain(p, t.ChainLength < MAX_RIBBON_PAIRS ? t.ChainLength : MAX_RIBBON_PAIRS);
    if (count < 2) return;
    GatherRibbonColours(c, p, count);
    const Particle* member = &p;
    for (int k = 0; k < count; ++k, member = member->Next) {
        const float u = RibbonU(t, k);
        Put(gRibbonVertices[2 * k], member->Pos, gChainColours[k], u, 1.0f);
        // Here Offset is a position in its own right, the ribbon's other edge, and is not added to
        // Pos as it is for a bolt.
        Put(gRibbonVertices[2 * k + 1], member->Offset, gChainColours[k], u, 0.0f);
    }
    DrawIndexed(c, gRibbonVertices, 2 * count, gStripIndices, 6 * (count - 1));
}

}  // namespace

// Fills the tables that do not change between draws. Running it again writes the same values, and
// it returns true in all cases.
bool SetUpParticleDrawing() {
    for (int q = 0; q < SPRITE_QUADS; ++q) {
        const auto base = static_cast<uint16_t>(4 * q);
        // Splits a quad along the diagonal from corner 0 to corner 3. The beam uses the first quad
        // too, so its corners must keep the same order as a sprite's.
        const uint16_t quad[6] = {static_cast<uint16_t>(base + 1), base, static_cast<uint16_t>(base + 3),
                                  static_cast<uint16_t>(base + 3), base, static_cast<uint16_t>(base + 2)};
        for (int i = 0; i < 6; ++i) gQuadIndices[6 * q + i] = quad[i];
    }
    // u runs from 0 at the particle's end of the beam to 1 at the far end; v separates the two
    // sides. The order must match the corners in DrawBeam.
    const float beamUv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        gBeamVertices[i] = ParticleVertex{};
        gBeamVertices[i].u = beamUv[i][0];
        gBeamVertices[i].v = beamUv[i][1];
    }
    int used = 0;
    for (int segment = 0; segment < MAX_BOLT_POINTS - 1; ++segment) PutStripSegment(gStripIndices, used, segment);
    for (int i = 0; i < MAX_DISC_STEPS; ++i) {
        const auto b = static_cast<uint16_t>(3 * i);
        // The first six indices join the inner and middle points of two successive triples, the
        // last six the middle and rim points. Step 0 gives 0, 3, 1 and 3, 1, 4, then 1, 4, 2 and
        // 4, 2, 5.
        const uint16_t bands[12] = {b,
                                    static_cast<uint16_t>(b + 3),
                                    static_cast<uint16_t>(b + 1),
                                    static_cast<uint16_t>(b + 3),
                                    static_cast<uint16_t>(b + 1),
                                    static_cast<uint16_t>(b + 4),
                                    static_cast<uint16_t>(b + 1),
                                    static_cast<uint16_t>(b + 4),
                                    static_cast<uint16_t>(b + 2),
                                    static_cast<uint16_t>(b + 4),
                                    static_cast<uint16_t>(b + 2),
                                    static_cast<uint16_t>(b + 5)};
        for (int k = 0; k < 12; ++k) gDiscIndices[12 * i + k] = bands[k];
    }
    return true;
}

// The particle serves as both head and member, so its own colour alpha is scaled by its own Alpha.
uint32_t PackParticleColour(const Particle& particle) { return MemberColour(particle, particle); }

// The result depends on the kind alone and does not report success: a mesh or line returns true
// even when its builder gave up early, and an unknown kind draws nothing and returns false.
bool DrawParticleByKind(const ParticleDrawContext& context, Particle& particle) {
    switch (particle.RenderKind) {
    case RENDER_SPRITE: DrawSprite(context, particle); return false;
    case RENDER_POINT: DrawPoint(context, particle); return false;
    case RENDER_MESH: DrawMesh(context, particle); return true;
    case RENDER_LINE: DrawLine(context, particle); return true;
    case RENDER_BEAM: DrawBeam(context, particle); return false;
    case RENDER_RING: DrawRing(context, particle); return false;
    case RENDER_SPIRAL: DrawSpiral(context, particle); return false;
    case RENDER_TRAIL: DrawTrail(context, particle); return false;
    case RENDER_BOLT: DrawBolt(context, particle); return false;
    case RENDER_DISC: DrawDisc(context, particle); return false;
    case RENDER_RIBBON: DrawRibbon(context, particle); return false;
    default: return false;
    }
}
