/*
 * Draws a figure made of rigid segments, moving, colouring and projecting each on the processor
 * before its polygons go to the device. Setup runs in order: AllocateBuffers, SetSegmentGeometry
 * for each slot, SetSegmentCount to check them and take textures, then AttachFigure for the bones.
 * Draw handles one segment at a time, because all segments share the same scratch buffers:
 * DeformSegment fills positions, one colouring method fills colours, and a draw method reads both.
 * What must outlast a segment's turn is kept per segment instead: baked light, texture ids and the
 * screen matrix that the projected shadow reuses.
 */
#include "engine/figure/TqSkinSegD3D.h"

#include <cmath>
#include <new>

#include "core/DebugLog.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureDrawDevice.h"
#include "engine/figure/FigureGeometry.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmPart.h"
#include "engine/figure/detail/SkinDraw.h"
#include "engine/figure/detail/SkinLights.h"
#include "engine/scene/CLight.h"
#include "engine/scene/NodeListElement.h"
#include "platform/gfx/RenderDevice.h"

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::RenderDevice;
using platform::gfx::RenderState;

namespace {

// Packed like the vertex colours below: alpha byte 0, then 15 in each of red, green and blue.
constexpr uint32_t SHADOW_COLOUR = 0xF0F0F;
// Height of the flattened shadow above the owner's foot height, so it does not lie in the very
// plane of the feet.
constexpr float SEGMENT_SHADOW_LIFT = 3.0f;
// Compared with the owner's lighting mode. Mode 0 takes one flat tint, mode 1 the full light list,
// and the modes left over count ambient lights only.
constexpr int LIGHTING_BAKED = 3;
// The fixed light baked into segmented figures in lighting mode 3.
constexpr float BAKE_DIRECTION[3] = {0.7f, 1.0f, -0.5f};
constexpr ColorValue BAKE_COLOUR{0.0f, 1.0f, 1.0f, 1.0f};
// The darkest share of the bake light a vertex keeps, facing away from it.
constexpr float BAKE_FLOOR = 0.3f;

// Cuts the fraction off instead of rounding, so 0.5 gives 127.5 and then 127.
uint32_t TruncByte(float unit) {
    return static_cast<uint32_t>(ClampedUnit(unit) * 255.0f);
}

// Geometry the draws can use without reading outside a buffer or a list.
bool CheckSegment(const SegmentGeometry& segment, int n) {
    const size_t vertexCount = segment.vertices.size();
    if (vertexCount > static_cast<size_t>(TqSkinSegD3D::MAX_SEGMENT_VERTICES)) {
        DebugLog("TqSkinSegD3D::SetSegmentCount : (ERROR) : segment %d has %zu vertices, more than %d\n", n,
                 vertexCount, TqSkinSegD3D::MAX_SEGMENT_VERTICES);
        return false;
    }
    // No figure need be attached yet, so only the general part limit can be tested here. CanDraw
    // compares the index with the real part count later.
    if (segment.partIndex < 0 || segment.partIndex >= NmFigure::MAX_PARTS) {
        DebugLog("TqSkinSegD3D::SetSegmentCount : (ERROR) : segment %d is on part %d\n", n, segment.partIndex);
        return false;
    }
    for (size_t c = 0; c < segment.commands.size(); ++c) {
        const SkinCommand& command = segment.commands[c];
        if (!IsSkinPolygon(command.kind)) {
            continue;
        }
        // The corner limit equals the length of the scratch buffers, since the draws write one
        // output vertex and one index per corner without testing bounds again.
        if (!CheckSkinCorners(command.corners, vertexCount, segment.texCoords.size(),
                              static_cast<size_t>(TqSkinSegD3D::MAX_SEGMENT_VERTICES), "TqSkinSegD3D::SetSegmentCount",
                              "segment", n, c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TqSkinSegD3D::TqSkinSegD3D() = default;

// Only the texture references are given back. The segment geometries are borrowed pointers and
// must not be deleted here.
TqSkinSegD3D::~TqSkinSegD3D() {
    ReleaseTextures();
}

// Walks all the slots, whatever the current count is. Clearing each list keeps a later call, such
// as the destructor's after SetSegmentCount, from giving back the same reference twice.
void TqSkinSegD3D::ReleaseTextures() {
    for (std::vector<int>& ids : textureIds_) {
        for (int id : ids) {
            RemoveFigureTextureRef(id);
        }
        ids.clear();
    }
}

// Works all or nothing: if one allocation fails, all four buffers are dropped. That is why CanDraw
// and Draw need to test only vertices_ to know that the others exist too.
bool TqSkinSegD3D::AllocateBuffers() {
    vertices_.reset(new (std::nothrow) SegmentVertexState[MAX_SEGMENT_VERTICES]);
    shadowVertices_.reset(new (std::nothrow) SkinColourVertex[MAX_SEGMENT_VERTICES]);
    worldVertices_.reset(new (std::nothrow) SkinWorldVertex[MAX_SEGMENT_VERTICES]);
    indices_.reset(new (std::nothrow) uint16_t[MAX_SEGMENT_VERTICES]);
    if (vertices_ == nullptr || shadowVertices_ == nullptr || worldVertices_ == nullptr || indices_ == nullptr) {
        DebugLog("TqSkinSegD3D::AllocateBuffers : (ERROR) : out of memory\n");
        vertices_.reset();
        shadowVertices_.reset();
        worldVertices_.reset();
        indices_.reset();
        return false;
    }
    for (int k = 0; k < MAX_SEGMENT_VERTICES; ++k) {
        shadowVertices_[k].colour = SHADOW_COLOUR;
    }
    return true;
}

// Stores the pointer unchecked, null included; the checks and the texture list are made by
// SetSegmentCount. Call that again after changing a slot, or the texture ids will still match the
// old commands.
bool TqSkinSegD3D::SetSegmentGeometry(int n, const SegmentGeometry* segment) {
    if (n < 0 || n >= MAX_SEGMENTS) {
        return false;
    }
    segments_[n] = segment;
    return true;
}

bool TqSkinSegD3D::SetSegmentCount(int count) {
    ReleaseTextures();
    // The count stays 0 until everything has passed, so after a failure CanDraw refuses every
    // segment and Draw returns at once.
    segmentCount_ = 0;
    if (count < 0 || count > MAX_SEGMENTS) {
        DebugLog("TqSkinSegD3D::SetSegmentCount : (ERROR) : %d segments, at most %d\n", count, MAX_SEGMENTS);
        return false;
    }
    // All segments are checked before the first texture reference is taken. A bad last segment
    // therefore leaves no half-filled lists behind.
    for (int n = 0; n < count; ++n) {
        if (segments_[n] == nullptr) {
            DebugLog("TqSkinSegD3D::SetSegmentCount : (ERROR) : segment %d is missing\n", n);
            return false;
        }
        if (!CheckSegment(*segments_[n], n)) {
            return false;
        }
    }
    for (int n = 0; n < count; ++n) {
        const std::vector<SkinCommand>& commands = segments_[n]->commands;
        // One entry per command, not per texture, so the draws can use the command index directly.
        // Commands that are not textures keep -1.
        textureIds_[n].assign(commands.size(), -1);
        for (size_t c = 0; c < commands.size(); ++c) {
            const SkinCommand& command = commands[c];
            if (command.kind != SKIN_COMMAND_TEXTURE) {
                continue;
            }
            textureIds_[n][c] = TakeSkinTextureRef(command);
        }
    }
    segmentCount_ = count;
    return true;
}

void TqSkinSegD3D::AttachFigure(NmFigure* figure) {
    NmSkin::AttachFigure(figure);
    if (figure == nullptr) {
        return;
    }
    // A segment on a part the figure lacks is only reported; the skin stays attached and CanDraw
    // skips that segment. Only segments already accepted by SetSegmentCount are looked at, so set
    // the count first.
    for (int n = 0; n < segmentCount_; ++n) {
        if (segments_[n]->partIndex >= GetPartCount()) {
            DebugLog("TqSkinSegD3D::AttachFigure : (ERROR) : segment %d is on part %d of %d\n", n,
                     segments_[n]->partIndex, GetPartCount());
        }
    }
}

// Slots at or past the accepted count read as null even if a pointer was stored there.
const SegmentGeometry* TqSkinSegD3D::GetSegment(int n) const {
    return n >= 0 && n < segmentCount_ ? segments_[n] : nullptr;
}

int TqSkinSegD3D::GetTextureId(int n, int c) const {
    if (n < 0 || n >= segmentCount_ || c < 0 || c >= static_cast<int>(textureIds_[n].size())) {
        return -1;
    }
    return textureIds_[n][c];
}

// The shared guard of the segment methods. The order of the tests matters: an index below
// segmentCount_ guarantees a checked, non-null segment, which the last test then dereferences. It
// does not look at the owner, so callers test that themselves.
bool TqSkinSegD3D::CanDraw(int n) const {
    return n >= 0 && n < segmentCount_ && vertices_ != nullptr && GetParts() != nullptr &&
           segments_[n]->partIndex < GetPartCount();
}

void TqSkinSegD3D::Draw() {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || segmentCount_ == 0 || vertices_ == nullptr) {
        return;
    }
    const bool shadowPass = owner->IsInShadowPass();
    const bool frontEnd = IsSkinInFrontEnd();
    const bool visible = IsVisible() && owner->IsOwnerVisible();
    // The bake waits for the first normal pass in mode 3, when the bones have a pose to take
    // normals from. It happens before the visibility test, so a hidden figure is baked as well.
    if (!shadowPass && !baked_ && owner->GetLightingMode() == LIGHTING_BAKED) {
        for (int n = 0; n < segmentCount_; ++n) {
            BakeSegmentLight(n, BAKE_DIRECTION, BAKE_COLOUR);
        }
        // Set whether or not each bake succeeded, so Draw does not try again. Bones that turn
        // later keep the light of the pose they were baked in.
        baked_ = true;
    }
    // Each segment must be moved, coloured and drawn before the next begins, since the next
    // DeformSegment overwrites vertices_. Splitting this into separate loops would draw every
    // segment with the last one's positions.
    for (int n = 0; n < segmentCount_; ++n) {
        if (shadowPass) {
            const int shadowDetail = SkinShadowDetail();
            if (shadowDetail == 2) {
                // The projected shadow reads moved positions from vertices_, so they must be made
                // first. Shadow detail 1 leaves the shadow to the owner and needs none.
                DeformSegment(n);
            }
            if (!visible) {
                continue;
            }
            // The owner's shadow stands for the whole figure, so it is drawn with the first
            // segment only and not once per segment.
            if (shadowDetail == 1 && n == 0) {
                owner->DrawShadow();
            } else if (shadowDetail == 2) {
                DrawProjectedSegmentShadow(n);
            }
            continue;
        }
        // Runs for hidden figures too; only colouring and drawing are skipped for them.
        DeformSegment(n);
        if (!visible) {
            continue;
        }
        const int mode = owner->GetLightingMode();
        if (mode == 0) {
            SetSegmentColour(n, PackSkinTint(*owner));
        } else if (mode == LIGHTING_BAKED) {
            ApplyBakedLight(n);
        } else {
            LightSegment(n);
        }
        if (frontEnd) {
            DrawSegmentWorldSpace(n);
        } else {
            DrawSegmentScreenSpace(n);
        }
        // Comes after the normal draw and reuses the positions and colours still in vertices_.
        if (owner->HasSilhouette() && !frontEnd) {
            DrawSegmentSilhouette(n, 0);
        }
    }
}

// Moves positions only. Normals are turned in LightSegment, where mode 1 needs them, and the
// shared geometry itself is never written.
void TqSkinSegD3D::DeformSegment(int n) {
    if (!CanDraw(n)) {
        return;
    }
    const SegmentGeometry& segment = *segments_[n];
    const NmMatrix& bone = GetParts()[segment.partIndex]->GetMatrix();
    for (size_t k = 0; k < segment.vertices.size(); ++k) {
        bone.TransformPoint(segment.vertices[k].position, vertices_[k].position);
    }
}

void TqSkinSegD3D::LightSegment(int n) {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || !CanDraw(n)) {
        return;
    }
    const SegmentGeometry& segment = *segments_[n];
    // Only directional and point lights use normals, and those count in mode 1 alone. In the other
    // modes the normals in vertices_ may be left over from elsewhere, which does not matter
    // because ambient light ignores them.
    if (owner->GetLightingMode() == 1) {
        const NmMatrix& bone = GetParts()[segment.partIndex]->GetMatrix();
        for (size_t k = 0; k < segment.vertices.size(); ++k) {
            bone.TransformVector(segment.vertices[k].normal, vertices_[k].normal);
        }
    }
    LightVertices(static_cast<int>(segment.vertices.size()));
}

// Expects a non-null owner and the first count entries of vertices_ already moved, with turned
// normals in mode 1. Each light's share is added up per channel, then the sum is scaled by
// brightness and limited to a byte.
void TqSkinSegD3D::LightVertices(int count) {
    CFigureOwner* owner = GetOwner();
    const uint32_t alpha = SkinOwnerAlphaByte(*owner);
    const NodeListElement* lights = owner->GetLightList();
    if (lights == nullptr) {
        for (int k = 0; k < count; ++k) {
            vertices_[k].colour = 0xFFFFFF;
        }
        return;
    }
    const bool sceneLights = owner->GetLightingMode() == 1;
    const float brightness = owner->GetBrightness();
    for (int k = 0; k < count; ++k) {
        SegmentVertexState& vertex = vertices_[k];
        float normal[3] = {vertex.normal[0], vertex.normal[1], vertex.normal[2]};
        const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        // A bone matrix may scale, so the normal is brought back to unit length. A zero normal
        // stays zero, which avoids dividing by zero and gives it nothing from directional or point
        // lights.
        if (length > 0.0f) {
            normal[0] /= length;
            normal[1] /= length;
            normal[2] /= length;
        }
        // Whole numbers in byte units, wide enough that many bright lights add up without
        // overflow. The fraction is cut per light: colour 0.5 at factor 0.5 adds 63.75, stored as
        // 63, so two such lights give 126 and not 127.
        int64_t sum[3] = {0, 0, 0};
        for (const NodeListElement* element = lights; element != nullptr; element = element->next.get()) {
            CLight* light = AsSkinLight(element);
            if (light == nullptr) {
                continue;
            }
            float factor = 0.0f;
            if (light->lightType == SKIN_LIGHT_AMBIENT) {
                factor = 1.0f;
            } else if (light->lightType == SKIN_LIGHT_DIRECTIONAL && sceneLights) {
                float world[16];
                light->GetWorldMatrix(world);
                // Elements 8 to 10 hold the light's z axis in world space. A normal pointing along
                // that axis gets the full light, one at right angles to it none.
                float z[3] = {world[8], world[9], world[10]};
                const float zl = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
                if (!(zl > 0.0f)) {
                    continue;
                }
                factor = (normal[0] * z[0] + normal[1] * z[1] + normal[2] * z[2]) / zl;
            } else if (light->lightType == SKIN_LIGHT_POINT && sceneLights) {
                float direction[3];
                const float attenuation =
                    PointLightFalloff(vertex.position, &light->GetLocalMatrix()[12], light->range, direction);
                // Written as a negated test so that NaN is skipped along with zero and negative
                // values.
                if (!(attenuation > 0.0f)) {
                    continue;
                }
                factor = attenuation * (normal[0] * direction[0] + normal[1] * direction[1] + normal[2] * direction[2]);
            } else {
                continue;
            }
            // Drops lights behind the surface, which would otherwise darken it. A NaN factor fails
            // the comparison too, so it never reaches the integer casts, where it would be
            // undefined.
            if (!(factor >= 0.0f)) {
                continue;
            }
            const ColorValue& c = light->colour;
            sum[0] += static_cast<int64_t>(c.r * factor * 255.0f);
            sum[1] += static_cast<int64_t>(c.g * factor * 255.0f);
            sum[2] += static_cast<int64_t>(c.b * factor * 255.0f);
        }
        uint32_t channel[3];
        for (int i = 0; i < 3; ++i) {
            // Brightness is applied before the limit, so light above 255 is not lost early: a sum
            // of 300 at brightness 0.5 gives 150, whereas limiting first would give 127.
            const double scaled = std::trunc(static_cast<double>(sum[i]) * brightness);
            channel[i] = scaled >= 255.0 ? 255u : (scaled > 0.0 ? static_cast<uint32_t>(scaled) : 0u);
        }
        vertex.colour = alpha << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
    }
}

// The top byte of the packed colour is ignored and replaced by the owner's alpha. With alpha byte
// 0xC0, 0x80FF8040 becomes 0xC0FF8040.
void TqSkinSegD3D::SetSegmentColour(int n, uint32_t packed) {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || !CanDraw(n)) {
        return;
    }
    const uint32_t colour = (packed & 0xFFFFFFu) | SkinOwnerAlphaByte(*owner) << 24;
    for (size_t k = 0; k < segments_[n]->vertices.size(); ++k) {
        vertices_[k].colour = colour;
    }
}

// Stores one colour per vertex from the bone's present rotation; calling it again replaces the
// earlier result. If memory runs out the segment has no bake, and ApplyBakedLight then leaves the
// colours alone.
void TqSkinSegD3D::BakeSegmentLight(int n, const float direction[3], const ColorValue& colour) {
    if (!CanDraw(n)) {
        return;
    }
    const SegmentGeometry& segment = *segments_[n];
    bakedSums_[n].reset(new (std::nothrow) ColorValue[segment.vertices.size() + 1]);
    if (bakedSums_[n] == nullptr) {
        DebugLog("TqSkinSegD3D::BakeSegmentLight : (ERROR) : out of memory\n");
        return;
    }
    float d[3] = {direction[0], direction[1], direction[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A direction of almost no length is left as it is, so the division cannot blow up.
    if (length > 1e-10f) {
        d[0] /= length;
        d[1] /= length;
        d[2] /= length;
    }
    const NmMatrix& bone = GetParts()[segment.partIndex]->GetMatrix();
    for (size_t k = 0; k < segment.vertices.size(); ++k) {
        float normal[3];
        bone.TransformVector(segment.vertices[k].normal, normal);
        float share = normal[0] * d[0] + normal[1] * d[1] + normal[2] * d[2];
        // For the direction (0.7, 1, -0.5), of length about 1.319, a normal along y keeps 0.758 of
        // the light. A normal along z gets -0.379 and is raised to 0.3. The negated test raises
        // NaN to the floor as well.
        if (!(share >= BAKE_FLOOR)) {
            share = BAKE_FLOOR;
        }
        bakedSums_[n][k] = ColorValue{0.0f, ClampedUnit(colour.r * share), ClampedUnit(colour.g * share),
                                      ClampedUnit(colour.b * share)};
    }
}

// Runs on each draw, so changes of ambient colour, brightness or alpha show without a new bake.
// With brightness 1, ambient red 0.5 and baked red 0.758, the product 0.379 becomes byte 96.
void TqSkinSegD3D::ApplyBakedLight(int n) {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || !CanDraw(n) || bakedSums_[n] == nullptr) {
        return;
    }
    const ColorValue ambient = owner->GetAmbientColour();
    const float brightness = owner->GetBrightness();
    const uint32_t alpha = SkinOwnerAlphaByte(*owner);
    for (size_t k = 0; k < segments_[n]->vertices.size(); ++k) {
        const ColorValue& baked = bakedSums_[n][k];
        vertices_[k].colour = alpha << 24 | TruncByte(brightness * ambient.r * baked.r) << 16 |
                              TruncByte(brightness * ambient.g * baked.g) << 8 |
                              TruncByte(brightness * ambient.b * baked.b);
    }
}

// Stores the base of the segment's bounding box in the owner's memo, taken from the unmoved
// geometry, so no DeformSegment is needed first. Vertices spanning x -2 to 3 and y 1 to 4 with
// lowest z 0 give (-2, 4, 0), (3, 4, 0), (3, 1, 0) and (-2, 1, 0), in that order.
void TqSkinSegD3D::StoreFootprint(int n) {
    CFigureOwner* owner = GetOwner();
    if (owner == nullptr || n < 0 || n >= segmentCount_) {
        return;
    }
    const SegmentGeometry& segment = *segments_[n];
    if (segment.vertices.empty()) {
        return;
    }
    float minimum[3] = {segment.vertices[0].position[0], segment.vertices[0].position[1],
                        segment.vertices[0].position[2]};
    float maximum[2] = {minimum[0], minimum[1]};
    for (const SegmentVertex& vertex : segment.vertices) {
        for (int i = 0; i < 3; ++i) {
            if (vertex.position[i] < minimum[i]) {
                minimum[i] = vertex.position[i];
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (vertex.position[i] > maximum[i]) {
                maximum[i] = vertex.position[i];
            }
        }
    }
    float (*corner)[3] = owner->skinMemo.footprint;
    const float corners[4][2] = {{minimum[0], maximum[1]}, {maximum[0], maximum[1]}, {maximum[0], minimum[1]},
                                 {minimum[0], minimum[1]}};
    for (int i = 0; i < 4; ++i) {
        corner[i][0] = corners[i][0];
        corner[i][1] = corners[i][1];
        corner[i][2] = minimum[2];
    }
}

// Keeps the segment's screen matrix up to date and returns the shift to add to its screen
// positions. The caller must already have checked the owner and CanDraw. False means no matrix
// could be made, and dx and dy are then not set.
bool TqSkinSegD3D::ProjectSegment(RenderDevice& device, int n, float& dx, float& dy) {
    CFigureOwner& owner = *GetOwner();
    SegmentScreen& screen = screens_[n];
    float viewX = 0.0f;
    float viewY = 0.0f;
    owner.GetViewOffset(viewX, viewY);
    NmPart* bone = GetParts()[segments_[n]->partIndex];
    // Called on its own line so that it runs every time; inside the condition below,
    // short-circuiting could skip it.
    const bool boneMoved = bone->TakeMatrixChange();
    if (boneMoved || owner.WasPosedThisFrame() || !screen.made) {
        if (!GetSkinViewProjection(device, screen.matrix)) {
            return false;
        }
        screen.viewX = viewX;
        screen.viewY = viewY;
        screen.made = true;
        // The owner's memo has room for one matrix, so it ends up with that of the segment
        // refreshed last. The skin's own draws read screens_ instead.
        for (int i = 0; i < 16; ++i) {
            owner.skinMemo.screenMatrix[i] = screen.matrix[i];
        }
        owner.skinMemo.screenViewX = viewX;
        owner.skinMemo.screenViewY = viewY;
        owner.skinMemo.refreshScreenMatrix = 0;
    }
    // An unchanged matrix is reused while the view scrolls, and the scroll is made up for in whole
    // units. A matrix made at view x 100 and used at 107.5 gives -7.5, cut to -7. Right after a
    // refresh both shifts are 0.
    dx = std::trunc(screen.viewX - viewX);
    dy = std::trunc(screen.viewY - viewY);
    return true;
}

void TqSkinSegD3D::DrawSegmentScreenSpace(int n) {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    SkinViewport viewport;
    if (device == nullptr || owner == nullptr || !CanDraw(n) || !GetSkinViewport(*device, viewport)) {
        return;
    }
    SetSkinScreenStates(*device);
    // The memo is shared by the whole figure, so only the first segment to get here while the flag
    // is 0 stores its footprint.
    if (owner->skinMemo.footprintStored == 0) {
        StoreFootprint(n);
        owner->skinMemo.footprintStored = 1;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (!ProjectSegment(*device, n, dx, dy)) {
        return;
    }
    const SegmentGeometry& segment = *segments_[n];
    const float* p = screens_[n].matrix;
    const bool silhouette = owner->HasSilhouette() && SkinActorDetail() == 2;
    ScreenVertex* out = GetSkinScreenVertices();
    for (size_t c = 0; c < segment.commands.size(); ++c) {
        const SkinCommand& command = segment.commands[c];
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            SelectSkinTexture(*device, *owner, textureIds_[n][c], command.textureName.c_str());
            continue;
        }
        // This draw does not check for a texture before its polygons.
        if (!IsSkinPolygonToDraw(command, *owner, true)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        for (int k = 0; k < count; ++k) {
            const SegmentVertexState& source = vertices_[corners.vertexIndices[k]];
            float clip[3];
            TransformSkinPoint(p, source.position, clip);
            const FigureTexCoord& uv = segment.texCoords[corners.textureIndices[k]];
            // Maps projected coordinates to the viewport, with y flipped because screen y grows
            // downward. With clipX -1, halfWidth 400 and left 0, a projected x of 0 lands at 400
            // plus dx. The fourth value is a constant 1, so no perspective division takes place
            // here.
            out[k] = {(clip[0] - viewport.clipX) * viewport.halfWidth + viewport.left + dx,
                      (viewport.clipY - clip[1]) * viewport.halfHeight + viewport.top + dy,
                      clip[2],
                      1.0f,
                      source.colour,
                      uv.u,
                      uv.v};
        }
        device->DrawPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_SCREEN, out, static_cast<uint32_t>(count), 0);
        // Draws the same corners again with the depth test reversed and depth writes off, so only
        // parts hidden behind something nearer show through. A source channel of 0.25 over 0.8
        // gives 0.0625 + 0.6 = 0.6625; black leaves the background unchanged.
        if (silhouette) {
            uint32_t blending = 0;
            device->GetRenderState(RenderState::BlendEnable, blending);
            device->SetRenderState(RenderState::BlendEnable, 1u);
            device->SetRenderState(RenderState::SourceBlend, BlendFactor::SourceColor);
            device->SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceColor);
            device->SetRenderState(RenderState::DepthWrite, 0u);
            device->SetRenderState(RenderState::DepthFunc, CompareFunc::Greater);
            device->DrawPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_SCREEN, out, static_cast<uint32_t>(count),
                                  0);
            // Blending goes back to the value read above, since it can differ between commands.
            // The other states return to fixed values that the next polygon's normal draw relies
            // on.
            device->SetRenderState(RenderState::BlendEnable, blending);
            device->SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
            device->SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
            device->SetRenderState(RenderState::DepthWrite, 1u);
            device->SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
        }
    }
    // Turned off after the last command so that a translucent figure does not pass blending and
    // alpha testing on to whatever is drawn next.
    if (owner->skinMemo.translucent != 0) {
        device->SetRenderState(RenderState::BlendEnable, 0u);
        device->SetRenderState(RenderState::AlphaTestEnable, 0u);
    }
    device->SetTexture(0, nullptr);
}

// Used in the front end. It sends moved positions without projecting them here, so it neither
// needs nor refreshes screens_ and stores no footprint.
void TqSkinSegD3D::DrawSegmentWorldSpace(int n) {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    if (device == nullptr || owner == nullptr || !CanDraw(n)) {
        return;
    }
    SetSkinScreenStates(*device);
    const SegmentGeometry& segment = *segments_[n];
    bool textureSet = false;
    for (size_t c = 0; c < segment.commands.size(); ++c) {
        const SkinCommand& command = segment.commands[c];
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            device->SetTexture(0, GetFigureTexture(textureIds_[n][c]));
            textureSet = true;
            continue;
        }
        if (!IsSkinPolygonToDraw(command, *owner, textureSet)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        // Writes each corner out as a vertex of its own, because position and texture coordinate
        // are indexed separately and one position can appear with several coordinates.
        FillSkinWorldCorners(corners, vertices_.get(), segment.texCoords.data(), worldVertices_.get());
        device->DrawPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_WORLD, worldVertices_.get(),
                              static_cast<uint32_t>(count), 0);
    }
    device->SetTexture(0, nullptr);
}

// Does nothing for a nonzero flag or an actor detail other than 2. It needs vertices_ moved and
// coloured for this same segment, as Draw leaves them.
void TqSkinSegD3D::DrawSegmentSilhouette(int n, int flag) {
    RenderDevice* device = GetFigureDrawDevice();
    if (device == nullptr || flag != 0 || SkinActorDetail() != 2 || !CanDraw(n)) {
        return;
    }
    SetSkinSilhouetteStates(*device, BlendFactor::SourceColor, BlendFactor::InverseSourceColor);
    const SegmentGeometry& segment = *segments_[n];
    for (size_t c = 0; c < segment.commands.size(); ++c) {
        const SkinCommand& command = segment.commands[c];
        if (command.kind == SKIN_COMMAND_TEXTURE) {
            device->SetTexture(0, GetFigureTexture(textureIds_[n][c]));
            continue;
        }
        if (!IsSkinPolygon(command.kind)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        FillSkinWorldCorners(corners, vertices_.get(), segment.texCoords.data(), worldVertices_.get());
        // The corners are already written out in drawing order, so the indices simply count up
        // from 0. At most 1000 corners fit easily in 16 bits.
        for (int k = 0; k < count; ++k) {
            indices_[k] = static_cast<uint16_t>(k);
        }
        device->DrawIndexedPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_WORLD, worldVertices_.get(),
                                     static_cast<uint32_t>(count), indices_.get(), static_cast<uint32_t>(count), 0);
    }
    // Puts the depth states back to normal drawing; otherwise later geometry would be tested and
    // written under the silhouette's rules.
    device->SetRenderState(RenderState::DepthEnable, 1u);
    device->SetRenderState(RenderState::DepthWrite, 1u);
    device->SetRenderState(RenderState::DepthFunc, CompareFunc::LessEqual);
    device->SetTexture(0, nullptr);
}

void TqSkinSegD3D::DrawSegmentShadow(int n) {
    CFigureOwner* owner = GetOwner();
    if (owner != nullptr && owner->CastsShadow()) {
        DrawProjectedSegmentShadow(n);
    }
}

// Flattens the moved segment onto a plane just above the feet. It reads screens_[n] without
// refreshing it, so the matrix is the one left by the segment's last screen-space draw. The
// owner's shadow setting is tested here again because Draw calls this directly, not through
// DrawSegmentShadow.
void TqSkinSegD3D::DrawProjectedSegmentShadow(int n) {
    RenderDevice* device = GetFigureDrawDevice();
    CFigureOwner* owner = GetOwner();
    SkinViewport viewport;
    if (device == nullptr || owner == nullptr || !owner->CastsShadow() || !CanDraw(n) ||
        !GetSkinViewport(*device, viewport)) {
        return;
    }
    const float g = owner->GetFootHeight();
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::SourceBlend, BlendFactor::One);
    device->SetRenderState(RenderState::DestBlend, BlendFactor::SourceAlpha);
    // The flat shadow must not write depth, or it could hide things drawn after it at the same
    // place.
    device->SetRenderState(RenderState::DepthWrite, 0u);
    device->SetTexture(0, nullptr);
    float viewX = 0.0f;
    float viewY = 0.0f;
    owner->GetViewOffset(viewX, viewY);
    const SegmentScreen& screen = screens_[n];
    // The same scroll correction as in ProjectSegment, so the shadow moves in step with the
    // segment.
    const float dx = std::trunc(screen.viewX - viewX);
    const float dy = std::trunc(screen.viewY - viewY);
    SkinScreenColourVertex* out = GetSkinScreenColourVertices();
    const SegmentGeometry& segment = *segments_[n];
    for (const SkinCommand& command : segment.commands) {
        if (!IsSkinPolygon(command.kind)) {
            continue;
        }
        const SkinCornerList& corners = command.corners;
        const int count = corners.Count();
        for (int k = 0; k < count; ++k) {
            const float* position = vertices_[corners.vertexIndices[k]].position;
            // Higher points slide further along x and y, 5 units for every 12 of height above the
            // shadow plane. With foot height 10, a vertex at z 37 is 24 above the plane, which
            // gives 2 and a shift of 10, so (x, y, 37) becomes (x + 10, y + 10, 13). Points below
            // the plane are lifted onto it without a shift.
            const float above = (position[2] - g - SEGMENT_SHADOW_LIFT) / 12.0f;
            const float t = (above > 0.0f ? above : 0.0f) * 5.0f;
            const float point[3] = {position[0] + t, position[1] + t, g + SEGMENT_SHADOW_LIFT};
            float clip[3];
            TransformSkinPoint(screen.matrix, point, clip);
            out[k] = {(clip[0] - viewport.clipX) * viewport.halfWidth + viewport.left + dx,
                      (viewport.clipY - clip[1]) * viewport.halfHeight + viewport.top + dy, clip[2], 1.0f,
                      SHADOW_COLOUR};
            indices_[k] = static_cast<uint16_t>(k);
        }
        device->DrawIndexedPrimitive(SkinPrimitiveOf(command.kind), SKIN_LAYOUT_SCREEN_COLOUR, out,
                                     static_cast<uint32_t>(count), indices_.get(), static_cast<uint32_t>(count), 0);
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::BlendEnable, 0u);
    device->SetRenderState(RenderState::DepthEnable, 1u);
    device->SetRenderState(RenderState::DepthWrite, 1u);
}
