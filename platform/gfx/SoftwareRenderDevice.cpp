/*
 * Draws on the CPU: state setters check and store values, and each draw call turns its vertices
 * into screen-space triangles, points or lines for the rasteriser. A draw passes CheckDraw, is
 * signed if signing is on, then goes through FetchVertices, ResolveState and clipping, which share
 * the per-draw arrays clip_, screen_, projected_ and corners_. Triangles and clears go to a shared
 * draw queue when there is one and may finish after the call returns; points, lines and draws that
 * sample a surface being written wait for the queue first. Surfaces held by the device, or by its
 * signing snapshot, are reference counted.
 */
#include "platform/gfx/SoftwareRenderDevice.h"

#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/DrawQueue.h"
#include "platform/gfx/detail/PixelConvert.h"
#include "platform/gfx/detail/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gfx {

namespace {

// Clip-plane bits of a vertex.
constexpr uint32_t kClipNear = 1, kClipFar = 2, kClipLeft = 4, kClipRight = 8, kClipTop = 16, kClipBottom = 32,
                   kClipW = 64;
// Planes are numbered w, near, far, left, right, top, bottom from 0. PlaneDistance and the bits
// table in AddClippedTriangle must keep this order, and the clip polygons take their size from the
// count.
constexpr int kPlaneCount = 7;
// The sides are clipped this many viewport sizes beyond the viewport: far
// enough that few triangles need it, near enough for exact integer edges.
constexpr float kGuardBand = 8.0f;
// The smallest w a vertex may have and still be projected. It keeps 1 / w finite, at about a
// million at most, and shuts out points at or behind the eye.
constexpr float kMinW = 1.0e-6f;

// With row vectors the product applies a first and b second, so the order of the arguments
// matters.
Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    return out;
}

// Both ends count as inside, and the enum must have no gaps between them. For CompareFunc, Never
// to Always is 1..8, so 0 and 9 are refused.
template <typename E>
bool InRange(uint32_t value, E first, E last) {
    return value >= static_cast<uint32_t>(first) && value <= static_cast<uint32_t>(last);
}

}  // namespace

// The target must not be null. The device takes its own reference on it and starts with a viewport
// that covers all of it.
SoftwareRenderDevice::SoftwareRenderDevice(Surface* renderTarget) : target_(renderTarget) {
    target_->AddRef();
    viewport_.width = target_->Width();
    viewport_.height = target_->Height();
    // Writes the table directly, past the checks of SetRenderState. DepthEnable depends on whether
    // a depth buffer is attached at this moment; attaching one later does not turn it on.
    auto set = [this](RenderState s, uint32_t v) { states_[static_cast<size_t>(s)] = v; };
    set(RenderState::DepthEnable, target_->AttachedDepth() != nullptr ? 1 : 0);
    set(RenderState::DepthWrite, 1);
    set(RenderState::DepthFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
    set(RenderState::DepthBias, 0);
    set(RenderState::Cull, static_cast<uint32_t>(CullMode::CounterClockwise));
    set(RenderState::BlendEnable, 0);
    set(RenderState::SourceBlend, static_cast<uint32_t>(BlendFactor::One));
    set(RenderState::DestBlend, static_cast<uint32_t>(BlendFactor::Zero));
    set(RenderState::AlphaTestEnable, 0);
    set(RenderState::AlphaRef, 0);
    set(RenderState::AlphaFunc, static_cast<uint32_t>(CompareFunc::Always));
    set(RenderState::TexturePerspective, 1);
    set(RenderState::Antialias, 0);
    for (uint32_t stage = 0; stage < kStages; ++stage) {
        // Stage 0 starts by multiplying texture and diffuse colour and taking alpha from the
        // texture alone. The other stages start disabled.
        auto& s = stages_[stage];
        s[static_cast<size_t>(TextureStageState::ColorOp)] =
            static_cast<uint32_t>(stage == 0 ? TextureOp::Modulate : TextureOp::Disable);
        s[static_cast<size_t>(TextureStageState::ColorArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        s[static_cast<size_t>(TextureStageState::ColorArg2)] = static_cast<uint32_t>(TextureArg::Current);
        s[static_cast<size_t>(TextureStageState::AlphaOp)] =
            static_cast<uint32_t>(stage == 0 ? TextureOp::SelectArg1 : TextureOp::Disable);
        s[static_cast<size_t>(TextureStageState::AlphaArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        s[static_cast<size_t>(TextureStageState::AlphaArg2)] = static_cast<uint32_t>(TextureArg::Current);
        s[static_cast<size_t>(TextureStageState::MinFilter)] = static_cast<uint32_t>(TextureFilter::Point);
        s[static_cast<size_t>(TextureStageState::MagFilter)] = static_cast<uint32_t>(TextureFilter::Point);
    }
}

SoftwareRenderDevice::~SoftwareRenderDevice() {
    // Queued batches may still be drawing into the target or reading a texture, so they are
    // finished before the references are given up.
    detail::FinishQueuedDraws();
    DropSavedState();
    for (Surface* texture : textures_) {
        if (texture != nullptr) texture->Release();
    }
    target_->Release();
}

Result SoftwareRenderDevice::BeginScene() {
    // Scenes do not nest. A refused call, here or for a lost target, leaves inScene_ as it was.
    if (inScene_) return RESULT_SCENE_IN_SCENE;
    if (Failed(target_->IsLost())) return RESULT_SURFACE_LOST;
    inScene_ = true;
    return RESULT_OK;
}

Result SoftwareRenderDevice::EndScene() {
    if (!inScene_) return RESULT_SCENE_NOT_IN_SCENE;
    // Only closes the bracket for draw calls. It does not wait for the queue, so triangles of the
    // scene may still be drawing when it returns.
    inScene_ = false;
    return RESULT_OK;
}

// Checks the value before storing it, so a refused call leaves the old one in place. ResolveState
// later casts the stored numbers straight to enums and relies on this check. A change reaches the
// next draw, not those already queued, because each draw resolves its own copy.
Result SoftwareRenderDevice::SetRenderState(RenderState state, uint32_t value) {
    switch (state) {
    case RenderState::DepthFunc:
    case RenderState::AlphaFunc:
        if (!InRange(value, CompareFunc::Never, CompareFunc::Always)) return RESULT_INVALID_PARAMS;
        break;
    case RenderState::Cull:
        if (!InRange(value, CullMode::None, CullMode::CounterClockwise)) return RESULT_INVALID_PARAMS;
        break;
    case RenderState::SourceBlend:
    case RenderState::DestBlend:
        if (!InRange(value, BlendFactor::Zero, BlendFactor::InverseDestColor)) return RESULT_INVALID_PARAMS;
        break;
    case RenderState::DepthBias:
        // 16 is still accepted; 17 is refused, not clamped.
        if (value > 16) return RESULT_INVALID_PARAMS;
        break;
    case RenderState::AlphaRef:
        if (value > 255) return RESULT_INVALID_PARAMS;
        break;
    case RenderState::DepthEnable:
    case RenderState::DepthWrite:
    case RenderState::BlendEnable:
    case RenderState::AlphaTestEnable:
    case RenderState::TexturePerspective:
    case RenderState::Antialias:
        // Any non-zero value is stored as 1, so 5 reads back as 1 and signs the same as 1.
        value = value != 0 ? 1 : 0;
        break;
    case RenderState::Count:
    default: return RESULT_INVALID_PARAMS;
    }
    states_[static_cast<size_t>(state)] = value;
    return RESULT_OK;
}

Result SoftwareRenderDevice::GetRenderState(RenderState state, uint32_t& value) const {
    if (static_cast<uint32_t>(state) >= static_cast<uint32_t>(RenderState::Count)) return RESULT_INVALID_PARAMS;
    value = states_[static_cast<size_t>(state)];
    return RESULT_OK;
}

// Follows the pattern of SetRenderState: the stage is checked before it is used as an index, and a
// bad value changes nothing. Stages above 0 are checked as strictly as stage 0, though draws read
// only stage 0.
Result SoftwareRenderDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    if (stage >= kStages) return RESULT_INVALID_PARAMS;
    switch (state) {
    case TextureStageState::ColorOp:
    case TextureStageState::AlphaOp:
        if (!InRange(value, TextureOp::Disable, TextureOp::Modulate)) return RESULT_INVALID_PARAMS;
        break;
    case TextureStageState::ColorArg1:
    case TextureStageState::ColorArg2:
    case TextureStageState::AlphaArg1:
    case TextureStageState::AlphaArg2:
        if (!InRange(value, TextureArg::Diffuse, TextureArg::Texture)) return RESULT_INVALID_PARAMS;
        break;
    case TextureStageState::MinFilter:
    case TextureStageState::MagFilter:
        if (!InRange(value, TextureFilter::Point, TextureFilter::Linear)) return RESULT_INVALID_PARAMS;
        break;
    case TextureStageState::Count:
    default: return RESULT_INVALID_PARAMS;
    }
    stages_[stage][static_cast<size_t>(state)] = value;
    return RESULT_OK;
}

Result SoftwareRenderDevice::GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) const {
    if (stage >= kStages || static_cast<uint32_t>(state) >= static_cast<uint32_t>(TextureStageState::Count))
        return RESULT_INVALID_PARAMS;
    value = stages_[stage][static_cast<size_t>(state)];
    return RESULT_OK;
}

Result SoftwareRenderDevice::SetTexture(uint32_t stage, Surface* texture) {
    if (stage >= kStages) return RESULT_INVALID_PARAMS;
    // Depth and unknown layouts cannot serve as colour textures. The texture already set stays
    // when one is refused.
    if (texture != nullptr && (IsDepthLayout(texture->Layout()) || texture->Layout() == PixelLayout::Unknown))
        return RESULT_INVALID_PIXEL_FORMAT;
    // The new reference is taken before the old one is dropped. If the same surface is set again
    // and the device holds its last reference, the other order would destroy it before it is
    // stored.
    if (texture != nullptr) texture->AddRef();
    if (textures_[stage] != nullptr) textures_[stage]->Release();
    textures_[stage] = texture;
    return RESULT_OK;
}

// Only stores the matrix. FetchVertices multiplies the three together for each draw, so they may
// be set in any order before it.
Result SoftwareRenderDevice::SetTransform(TransformKind kind, const Matrix4x4& matrix) {
    switch (kind) {
    case TransformKind::World: world_ = matrix; return RESULT_OK;
    case TransformKind::View: view_ = matrix; return RESULT_OK;
    case TransformKind::Projection: projection_ = matrix; return RESULT_OK;
    }
    return RESULT_INVALID_PARAMS;
}

Result SoftwareRenderDevice::GetTransform(TransformKind kind, Matrix4x4& matrix) const {
    switch (kind) {
    case TransformKind::World: matrix = world_; return RESULT_OK;
    case TransformKind::View: matrix = view_; return RESULT_OK;
    case TransformKind::Projection: matrix = projection_; return RESULT_OK;
    }
    return RESULT_INVALID_PARAMS;
}

Result SoftwareRenderDevice::SetViewport(const ViewportDesc& viewport) {
    // The sums are made in 64 bits: x = 0xFFFFFFFF with width 1 would wrap to 0 in 32 bits and
    // pass the test.
    if (viewport.width == 0 || viewport.height == 0 ||
        static_cast<uint64_t>(viewport.x) + viewport.width > target_->Width() ||
        static_cast<uint64_t>(viewport.y) + viewport.height > target_->Height())
        return RESULT_INVALID_PARAMS;
    // A NaN differs from 0 and from any number, so the first three tests let it through and the
    // isfinite tests catch it. Negative clip sizes and a maxZ below minZ are accepted.
    if (!(viewport.clipWidth != 0.0f) || !(viewport.clipHeight != 0.0f) || !(viewport.maxZ != viewport.minZ) ||
        !std::isfinite(viewport.clipX) || !std::isfinite(viewport.clipY) || !std::isfinite(viewport.clipWidth) ||
        !std::isfinite(viewport.clipHeight) || !std::isfinite(viewport.minZ) || !std::isfinite(viewport.maxZ))
        return RESULT_INVALID_PARAMS;
    viewport_ = viewport;
    return RESULT_OK;
}

Result SoftwareRenderDevice::GetViewport(ViewportDesc& viewport) const {
    viewport = viewport_;
    return RESULT_OK;
}

// Works outside a scene too, unlike the draws. The arguments and the locks are checked before
// anything is signed or filled, so a refused clear leaves no trace.
Result SoftwareRenderDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float depth) {
    if ((flags & ~(CLEAR_TARGET | CLEAR_DEPTH)) != 0 || (rectCount != 0 && rects == nullptr)) return RESULT_INVALID_PARAMS;
    if (Failed(target_->IsLost())) return RESULT_SURFACE_LOST;
    if (target_->IsLocked()) return RESULT_SURFACE_BUSY;
    Surface* depthSurface = target_->AttachedDepth();
    // A locked depth buffer matters only when it is to be cleared; a clear of the colour alone
    // goes ahead.
    if ((flags & CLEAR_DEPTH) != 0 && depthSurface != nullptr && depthSurface->IsLocked()) return RESULT_SURFACE_BUSY;

    const Rect area{static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
                    static_cast<int32_t>(viewport_.x + viewport_.width), static_cast<int32_t>(viewport_.y + viewport_.height)};
    const uint32_t colorValue = detail::ArgbToRaw(color, target_->Layout());
    uint32_t depthValue = 0;
    // Values at or below 0, and NaN, give 0, and values from 1 up give 65535. In between the
    // result is rounded: 0.5 becomes 32767.5 + 0.5 = 32768.
    if (depth > 0.0f) depthValue = depth < 1.0f ? static_cast<uint32_t>(depth * 65535.0f + 0.5f) : 65535u;
    // The 16-bit depth is widened to 24 bits by repeating its high byte below it, so that 0xFFFF
    // becomes the full 0xFFFFFF. The low 8 bits, the stencil, are set to 0. For example 0x8000
    // becomes 0x80008000.
    if (depthSurface != nullptr && depthSurface->Layout() == PixelLayout::Depth24Stencil8)
        depthValue = (depthValue << 16) | ((depthValue >> 8) << 8);

    const bool fillTarget = (flags & CLEAR_TARGET) != 0;
    // A missing or lost depth buffer is no error: its fill is left out and the call still
    // succeeds.
    const bool fillDepth = (flags & CLEAR_DEPTH) != 0 && depthSurface != nullptr && !Failed(depthSurface->IsLost());
    if (signing_) {
        // Signs the converted colour and depth, so two colours that come out equal in the target's
        // format sign alike. The rectangles are signed as passed, before they are limited to the
        // viewport, which SignState adds.
        const uint32_t values[4] = {rectCount, flags, colorValue, depthValue};
        signature_.Add(values, sizeof values);
        if (rectCount != 0) signature_.Add(rects, sizeof(Rect) * rectCount);
        SignState();
        if (!drawing_) return RESULT_OK;
    }
    // A clear of the render target (not the shown primary surface) joins
    // the draw queue like the triangles around it; anything else is a fill
    // blit done here and now.
    detail::DrawQueue* queue = (target_->Caps() & CAPS_PRIMARY) == 0 ? detail::DrawQueue::Shared() : nullptr;
    detail::QueuedBatch* batch = queue != nullptr ? &queue->NextBatch() : nullptr;
    const uint32_t count = rectCount == 0 ? 1 : rectCount;
    for (uint32_t i = 0; i < count; ++i) {
        // Each rectangle is cut to the viewport: with one at 0..640, a span of -10..20 becomes
        // 0..20. One that lies wholly outside ends with right <= left and is skipped.
        Rect r = rectCount == 0 ? area : rects[i];
        r.left = std::max(r.left, area.left);
        r.top = std::max(r.top, area.top);
        r.right = std::min(r.right, area.right);
        r.bottom = std::min(r.bottom, area.bottom);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        // The target is filled before the depth buffer for each rectangle, in the queue as in the
        // direct path.
        if (batch != nullptr) {
            if (fillTarget) batch->fills.push_back({target_, r, colorValue});
            if (fillDepth) batch->fills.push_back({depthSurface, r, depthValue});
            continue;
        }
        BltFx fx;
        fx.fillColor = colorValue;
        fx.fillDepth = depthValue;
        if (fillTarget) target_->Blt(&r, nullptr, nullptr, BLT_COLOR_FILL, &fx);
        if (fillDepth) depthSurface->Blt(&r, nullptr, nullptr, BLT_DEPTH_FILL, &fx);
    }
    // When every rectangle was cut away, or nothing was to be filled, the batch is not posted and
    // no surface is marked. Queued fills do not go through Blt, so the change is recorded here.
    if (batch != nullptr && !batch->fills.empty()) {
        queue->Post();
        if (fillTarget) target_->MarkChanged();
        if (fillDepth) depthSurface->MarkChanged();
    }
    return RESULT_OK;
}

// The checks shared by both draw calls. Their order decides which error is reported when several
// apply: scene, primitive type, layout and vertices, then lost and locked surfaces. A count of
// zero passes and draws nothing.
Result SoftwareRenderDevice::CheckDraw(PrimitiveType type, uint32_t layout, const void* vertices) const {
    if (!inScene_) return RESULT_SCENE_NOT_IN_SCENE;
    if (!InRange(static_cast<uint32_t>(type), PrimitiveType::PointList, PrimitiveType::TriangleFan))
        return RESULT_INVALID_PRIMITIVE;
    if (VertexStride(layout) == 0 || vertices == nullptr) return RESULT_INVALID_PARAMS;
    if (Failed(target_->IsLost())) return RESULT_SURFACE_LOST;
    if (target_->IsLocked()) return RESULT_SURFACE_BUSY;
    const Surface* depth = target_->AttachedDepth();
    // An attached depth buffer must be unlocked even when depth testing is off.
    if (depth != nullptr && depth->IsLocked()) return RESULT_SURFACE_BUSY;
    // Only stage 0 is looked at, since no other texture is sampled.
    if (textures_[0] != nullptr && textures_[0]->IsLocked()) return RESULT_SURFACE_BUSY;
    return RESULT_OK;
}

Result SoftwareRenderDevice::DrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                           uint32_t vertexCount, uint32_t) {
    if (Result r = CheckDraw(type, layout, vertices); Failed(r)) return r;
    // Signing comes after the checks, so a refused draw adds nothing. Without drawing, the call
    // returns before Draw and the target is not marked as changed.
    if (signing_) {
        SignVertices(type, layout, vertices, vertexCount, nullptr, 0);
        if (!drawing_) return RESULT_OK;
    }
    return Draw(type, layout, vertices, vertexCount, nullptr, vertexCount);
}

Result SoftwareRenderDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                                  uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                                  uint32_t) {
    if (Result r = CheckDraw(type, layout, vertices); Failed(r)) return r;
    if (indexCount != 0 && indices == nullptr) return RESULT_INVALID_PARAMS;
    // All indices are checked before anything is signed or drawn, because Draw uses them on the
    // vertex arrays without a test. With 4 vertices, index 3 is the last one allowed.
    for (uint32_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) return RESULT_INVALID_PARAMS;
    }
    if (signing_) {
        SignVertices(type, layout, vertices, vertexCount, indices, indexCount);
        if (!drawing_) return RESULT_OK;
    }
    return Draw(type, layout, vertices, vertexCount, indices, indexCount);
}

// Starts afresh even if signing is already on, dropping the signature and any snapshot so far. The
// snapshot for UndoSigning is taken only when nothing will be drawn, as only then may the calls
// have to be repeated.
bool SoftwareRenderDevice::BeginSigning(bool drawing) {
    signing_ = true;
    drawing_ = drawing;
    signature_ = detail::SignatureHash();
    DropSavedState();
    if (!drawing) {
        saved_.valid = true;
        saved_.inScene = inScene_;
        saved_.states = states_;
        saved_.stages = stages_;
        saved_.textures = textures_;
        // The snapshot needs references of its own: a SetTexture during signing may release the
        // device's, which could be the last.
        for (Surface* texture : saved_.textures) {
            if (texture != nullptr) texture->AddRef();
        }
        saved_.world = world_;
        saved_.view = view_;
        saved_.projection = projection_;
        saved_.viewport = viewport_;
    }
    return true;
}

void SoftwareRenderDevice::UndoSigning() {
    // Works only after EndSigning and only once for each snapshot. At other times it does nothing,
    // as after a run that did draw.
    if (!saved_.valid || signing_) return;
    inScene_ = saved_.inScene;
    states_ = saved_.states;
    stages_ = saved_.stages;
    // Goes through SetTexture and not a plain copy, so the device takes new references and
    // releases those on the textures set meanwhile. DropSavedState then gives up the snapshot's
    // references.
    for (uint32_t stage = 0; stage < kStages; ++stage) SetTexture(stage, saved_.textures[stage]);
    world_ = saved_.world;
    view_ = saved_.view;
    projection_ = saved_.projection;
    viewport_ = saved_.viewport;
    DropSavedState();
}

// Clears each pointer after releasing it, so calling this twice in a row does not release a
// texture twice.
void SoftwareRenderDevice::DropSavedState() {
    for (Surface*& texture : saved_.textures) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
    saved_.valid = false;
}

// Turns drawing back on but keeps the snapshot, so that UndoSigning can follow.
uint64_t SoftwareRenderDevice::EndSigning() {
    if (!signing_) return 0;
    signing_ = false;
    drawing_ = true;
    return signature_.Value();
}

// Makes the same SignVertices call as DrawPrimitive, so equal arguments and states add the same
// bytes. It does not test the scene or the locks, and bad arguments are ignored without a report.
void SoftwareRenderDevice::SignDrawPrimitive(PrimitiveType type, uint32_t layout, const void* vertices,
                                             uint32_t vertexCount) {
    if (!signing_ || VertexStride(layout) == 0 || vertices == nullptr) return;
    SignVertices(type, layout, vertices, vertexCount, nullptr, 0);
}

void SoftwareRenderDevice::Sign(const void* bytes, std::size_t size) {
    if (signing_ && bytes != nullptr) signature_.Add(bytes, size);
}

void SoftwareRenderDevice::SignVertices(PrimitiveType type, uint32_t layout, const void* vertices,
                                        uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
    // The counts go in ahead of the data, so the lengths of what follows are part of the
    // signature. A plain draw signs an index count of 0; the same triangles drawn through indices
    // therefore sign differently.
    const uint32_t values[4] = {static_cast<uint32_t>(type), layout, vertexCount, indexCount};
    signature_.Add(values, sizeof values);
    // Every vertex passed is signed, including those no index uses. The product is made in size_t,
    // so that a large count does not wrap in 32 bits.
    signature_.Add(vertices, static_cast<std::size_t>(VertexStride(layout)) * vertexCount);
    if (indices != nullptr) signature_.Add(indices, sizeof(uint16_t) * indexCount);
    SignState();
}

// Adds the raw bytes of the states, matrices and viewport. These hold only 32-bit numbers and
// floats with no padding between them, so equal bits give equal signatures, but 0.0 and -0.0 do
// not.
void SoftwareRenderDevice::SignState() {
    signature_.Add(states_.data(), sizeof(states_));
    signature_.Add(stages_.data(), sizeof(stages_));
    for (const Surface* texture : textures_) {
        // A texture counts by its serial and content version in place of its pixels, so new
        // contents change the signature without being read. An empty stage adds two zeros.
        signature_.AddWord(texture != nullptr ? texture->Serial() : 0);
        signature_.AddWord(texture != nullptr ? texture->ContentVersion() : 0);
    }
    signature_.Add(&world_, sizeof world_);
    signature_.Add(&view_, sizeof view_);
    signature_.Add(&projection_, sizeof projection_);
    signature_.Add(&viewport_, sizeof viewport_);
    const Surface* depth = target_->AttachedDepth();
    // The target and depth buffer count by serial alone: what they already hold is not part of the
    // signature.
    signature_.AddWord(target_->Serial());
    signature_.AddWord(depth != nullptr ? depth->Serial() : 0);
}

std::vector<PixelFormat> SoftwareRenderDevice::EnumerateTextureFormats() const {
    // The three 16-bit layouts come before the 32-bit one. The list only advises: SetTexture
    // checks for depth and unknown layouts, not for membership here.
    return {FormatOfLayout(PixelLayout::Argb1555), FormatOfLayout(PixelLayout::Rgb565),
            FormatOfLayout(PixelLayout::Argb4444), FormatOfLayout(PixelLayout::Argb8888)};
}

// Fills the arrays the rest of a draw works on, one entry per input vertex. Where projected_ is 1,
// screen_ holds the finished vertex. Where it is 0, only clip_ is valid and the vertex must be
// clipped before use.
void SoftwareRenderDevice::FetchVertices(uint32_t layout, const void* vertices, uint32_t vertexCount) {
    const uint32_t stride = VertexStride(layout);
    pretransformed_ = (layout & VERTEX_XYZRHW) != 0;
    const uint32_t positionBytes = pretransformed_ ? 16 : 12;
    const uint32_t normalBytes = (layout & VERTEX_NORMAL) != 0 ? 12 : 0;
    const uint32_t diffuseOffset = positionBytes + normalBytes;
    const bool hasDiffuse = (layout & VERTEX_DIFFUSE) != 0;
    // Offsets follow the order given with the layout bits. For 0x1D2 the normal starts at byte 12,
    // the diffuse colour at 24, the specular at 28 and the texture coordinates at 32, with a
    // stride of 40.
    const uint32_t texOffset = diffuseOffset + (hasDiffuse ? 4 : 0) + ((layout & VERTEX_SPECULAR) != 0 ? 4 : 0);
    const bool hasTex = (layout & VERTEX_TEX1) != 0;

    const Matrix4x4 m = Multiply(Multiply(world_, view_), projection_);
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    // Resizing keeps values from earlier draws. Only projected_ is reset, so it must be asked
    // before screen_ is read.
    clip_.resize(vertexCount);
    screen_.resize(vertexCount);
    projected_.assign(vertexCount, 0);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const uint8_t* p = bytes + static_cast<size_t>(i) * stride;
        float pos[4] = {0, 0, 0, 1};
        // Copied bytewise, so the caller's vertices need no alignment. A 12-byte position leaves
        // the fourth value at 1.
        std::memcpy(pos, p, positionBytes);
        uint32_t diffuse = 0xFFFFFFFFu;
        if (hasDiffuse) std::memcpy(&diffuse, p + diffuseOffset, 4);
        float uv[2] = {0, 0};
        if (hasTex) std::memcpy(uv, p + texOffset, 8);
        // Channels stay in 0..255 as floats: 0x80FF0040 gives a = 128, r = 255, g = 0 and b = 64.
        const float r = static_cast<float>((diffuse >> 16) & 0xFF), g = static_cast<float>((diffuse >> 8) & 0xFF);
        const float b = static_cast<float>(diffuse & 0xFF), a = static_cast<float>(diffuse >> 24);
        if (pretransformed_) {
            // Screen positions are taken as they are and counted as projected wherever they lie,
            // so they skip the clipping steps. Their clip_ entries are not written.
            screen_[i] = detail::ScreenVertex{pos[0], pos[1], pos[2], pos[3], r, g, b, a, uv[0], uv[1]};
            projected_[i] = 1;
            continue;
        }
        ClipVertex& v = clip_[i];
        v.x = pos[0] * m.m[0][0] + pos[1] * m.m[1][0] + pos[2] * m.m[2][0] + m.m[3][0];
        v.y = pos[0] * m.m[0][1] + pos[1] * m.m[1][1] + pos[2] * m.m[2][1] + m.m[3][1];
        v.z = pos[0] * m.m[0][2] + pos[1] * m.m[1][2] + pos[2] * m.m[2][2] + m.m[3][2];
        v.w = pos[0] * m.m[0][3] + pos[1] * m.m[1][3] + pos[2] * m.m[2][3] + m.m[3][3];
        v.r = r;
        v.g = g;
        v.b = b;
        v.a = a;
        v.u = uv[0];
        v.v = uv[1];
        v.outside = Outcode(v);
        // A vertex with any bit set is left unprojected, since its w may be zero or negative.
        if (v.outside == 0) {
            screen_[i] = Project(v);
            projected_[i] = 1;
        }
    }
}

// Tells which planes a vertex lies beyond; 0 means it can be projected directly. The comparisons
// are written negated so that a NaN coordinate counts as outside.
uint32_t SoftwareRenderDevice::Outcode(const ClipVertex& v) const {
    uint32_t code = 0;
    const ViewportDesc& vp = viewport_;
    const float lo = std::min(vp.minZ, vp.maxZ), hi = std::max(vp.minZ, vp.maxZ);
    // The remaining tests multiply the limits by w, which keeps their sense only for positive w,
    // so they are skipped. The near bit is set as well, so such a vertex can be rejected together
    // with others before the near plane.
    if (!(v.w >= kMinW)) return kClipW | kClipNear;
    if (!(v.z >= lo * v.w)) code |= kClipNear;
    if (!(v.z <= hi * v.w)) code |= kClipFar;
    // With the default clip volume, -1..1 in both directions, the sides move out to -17..17: 8 × 2
    // beyond each edge.
    const float left = vp.clipX - kGuardBand * std::fabs(vp.clipWidth);
    const float right = vp.clipX + (1.0f + kGuardBand) * std::fabs(vp.clipWidth);
    const float top = vp.clipY + kGuardBand * std::fabs(vp.clipHeight);
    const float bottom = vp.clipY - (1.0f + kGuardBand) * std::fabs(vp.clipHeight);
    if (!(v.x >= left * v.w)) code |= kClipLeft;
    if (!(v.x <= right * v.w)) code |= kClipRight;
    if (!(v.y <= top * v.w)) code |= kClipTop;
    if (!(v.y >= bottom * v.w)) code |= kClipBottom;
    return code;
}

// Needs w to be positive, which Outcode or clipping has ensured. With the default clip volume and
// a viewport 640 wide at x = 0, X / W = 0 gives (0 + 1) / 2 × 640 = 320. Colours and texture
// coordinates are passed on undivided, with rhw beside them.
detail::ScreenVertex SoftwareRenderDevice::Project(const ClipVertex& v) const {
    const ViewportDesc& vp = viewport_;
    const float rhw = 1.0f / v.w;
    detail::ScreenVertex s;
    s.x = static_cast<float>(vp.x) + (v.x * rhw - vp.clipX) / vp.clipWidth * static_cast<float>(vp.width);
    // y is turned over: clip space runs upwards, the screen downwards, so Y / W = clipY lands on
    // the top row.
    s.y = static_cast<float>(vp.y) + (vp.clipY - v.y * rhw) / vp.clipHeight * static_cast<float>(vp.height);
    s.z = (v.z * rhw - vp.minZ) / (vp.maxZ - vp.minZ);
    s.rhw = rhw;
    s.r = v.r;
    s.g = v.g;
    s.b = v.b;
    s.a = v.a;
    s.u = v.u;
    s.v = v.v;
    return s;
}

namespace {

// Signed distance of a clip-space vertex from one clip plane (inside ≥ 0).
template <typename V>
float PlaneDistance(int plane, const V& v, const ViewportDesc& vp) {
    // Sorted so that a viewport with maxZ below minZ keeps its inside between the two. The limits
    // here must match those of Outcode, which chooses the planes to clip against.
    const float lo = std::min(vp.minZ, vp.maxZ), hi = std::max(vp.minZ, vp.maxZ);
    switch (plane) {
    case 0: return v.w - kMinW;
    case 1: return v.z - lo * v.w;
    case 2: return hi * v.w - v.z;
    case 3: return v.x - (vp.clipX - kGuardBand * std::fabs(vp.clipWidth)) * v.w;
    case 4: return (vp.clipX + (1.0f + kGuardBand) * std::fabs(vp.clipWidth)) * v.w - v.x;
    case 5: return (vp.clipY + kGuardBand * std::fabs(vp.clipHeight)) * v.w - v.y;
    default: return v.y - (vp.clipY - (1.0f + kGuardBand) * std::fabs(vp.clipHeight)) * v.w;
    }
}

// The point where the edge from an inside vertex to an outside one crosses
// the plane. Always computed from the inside end, so an edge shared by two
// triangles is cut at the same point for both.
template <typename V>
V Intersect(const V& inside, const V& outside, float dIn, float dOut) {
    // dIn is at least 0 and dOut below 0, so the divisor is positive and t lies in 0..1. Distances
    // 3 and -1 give t = 3 / 4.
    const float t = dIn / (dIn - dOut);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // The copy also brings the inside vertex's outside bits along. They are not worked out again,
    // so they must not be read for a cut vertex.
    V out = inside;
    out.x = mix(inside.x, outside.x);
    out.y = mix(inside.y, outside.y);
    out.z = mix(inside.z, outside.z);
    out.w = mix(inside.w, outside.w);
    out.r = mix(inside.r, outside.r);
    out.g = mix(inside.g, outside.g);
    out.b = mix(inside.b, outside.b);
    out.a = mix(inside.a, outside.a);
    out.u = mix(inside.u, outside.u);
    out.v = mix(inside.v, outside.v);
    return out;
}

}  // namespace

// Adds a triangle to corners_ as three indices into screen_, or as several triangles if it has to
// be cut, or not at all. It expects FetchVertices to have run for this draw.
void SoftwareRenderDevice::AddClippedTriangle(uint32_t i0, uint32_t i1, uint32_t i2) {
    if (pretransformed_ || (projected_[i0] && projected_[i1] && projected_[i2])) {
        corners_.insert(corners_.end(), {i0, i1, i2});
        return;
    }
    // A bit common to all three means that they lie beyond the same plane, so nothing of the
    // triangle can show.
    if ((clip_[i0].outside & clip_[i1].outside & clip_[i2].outside) != 0) return;
    // Cutting a convex polygon with a plane adds at most one corner, so 3 + 7 = 10 places are
    // enough. The two buffers take turns as input and output.
    ClipVertex polygon[2][3 + kPlaneCount];
    int count = 3;
    polygon[0][0] = clip_[i0];
    polygon[0][1] = clip_[i1];
    polygon[0][2] = clip_[i2];
    int current = 0;
    const uint32_t planes = clip_[i0].outside | clip_[i1].outside | clip_[i2].outside;
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
        static constexpr uint32_t bits[kPlaneCount] = {kClipW, kClipNear, kClipFar, kClipLeft, kClipRight, kClipTop, kClipBottom};
        // Planes that no corner lies beyond are skipped, except the w plane, which is run each
        // time. If all corners pass it, the polygon is copied unchanged.
        if ((planes & bits[plane]) == 0 && plane != 0) continue;
        const ClipVertex* in = polygon[current];
        ClipVertex* out = polygon[1 - current];
        int outCount = 0;
        for (int k = 0; k < count; ++k) {
            const ClipVertex& a = in[k];
            const ClipVertex& b = in[(k + 1) % count];
            const float da = PlaneDistance(plane, a, viewport_), db = PlaneDistance(plane, b, viewport_);
            // Walks the edges in order, keeping inside corners and adding a point wherever an edge
            // crosses the plane, so the winding is preserved. One corner outside turns a triangle
            // into four corners; two outside leave three.
            if (da >= 0) out[outCount++] = a;
            if ((da >= 0) != (db >= 0)) out[outCount++] = da >= 0 ? Intersect(a, b, da, db) : Intersect(b, a, db, da);
        }
        count = outCount;
        current = 1 - current;
    }
    if (count < 3) return;
    // The new vertices go behind the fetched ones. Indices are stored and not pointers, because
    // push_back may move the array; the numbers of the input vertices stay valid.
    const auto first = static_cast<uint32_t>(screen_.size());
    for (int k = 0; k < count; ++k) screen_.push_back(Project(polygon[current][k]));
    // The polygon is convex, so a fan from its first corner covers it. Four corners give (0, 1, 2)
    // and (0, 2, 3), counted from first.
    for (uint32_t k = 1; k + 1 < static_cast<uint32_t>(count); ++k) corners_.insert(corners_.end(), {first, first + k, first + k + 1});
}

void SoftwareRenderDevice::DrawClippedLine(detail::Rasteriser& raster, uint32_t i0, uint32_t i1) {
    if (pretransformed_ || (projected_[i0] && projected_[i1])) {
        raster.DrawLine(screen_[i0], screen_[i1]);
        return;
    }
    if ((clip_[i0].outside & clip_[i1].outside) != 0) return;
    // Works on copies, since the next segment of a strip starts from the same stored vertex.
    ClipVertex a = clip_[i0], b = clip_[i1];
    // Each plane is tried in turn and moves at most one end. The w plane comes first, so both ends
    // can be divided by w after the loop.
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        const float da = PlaneDistance(plane, a, viewport_), db = PlaneDistance(plane, b, viewport_);
        if (da < 0 && db < 0) return;
        if (da < 0) a = Intersect(b, a, db, da);
        else if (db < 0) b = Intersect(a, b, da, db);
    }
    raster.DrawLine(Project(a), Project(b));
}

// Gathers everything the rasteriser needs into one record, so that a batch can run later whatever
// the setters do meanwhile. The casts rely on the setters having refused numbers outside the
// enums.
void SoftwareRenderDevice::ResolveState(detail::PipelineState& s) const {
    auto state = [this](RenderState r) { return states_[static_cast<size_t>(r)]; };
    auto stage = [this](TextureStageState t) { return stages_[0][static_cast<size_t>(t)]; };
    s.target = target_;
    s.depth = target_->AttachedDepth();
    s.texture = textures_[0];
    s.clipLeft = static_cast<int32_t>(viewport_.x);
    s.clipTop = static_cast<int32_t>(viewport_.y);
    // Right and bottom are exclusive. The sum is made in 64 bits and limited to the target's
    // present size, so the clip area does not reach beyond it.
    s.clipRight = static_cast<int32_t>(std::min<uint64_t>(viewport_.x + static_cast<uint64_t>(viewport_.width), target_->Width()));
    s.clipBottom = static_cast<int32_t>(std::min<uint64_t>(viewport_.y + static_cast<uint64_t>(viewport_.height), target_->Height()));
    s.depthEnable = state(RenderState::DepthEnable) != 0;
    s.depthWrite = state(RenderState::DepthWrite) != 0;
    s.depthFunc = static_cast<CompareFunc>(state(RenderState::DepthFunc));
    s.depthBias = state(RenderState::DepthBias);
    s.cull = static_cast<CullMode>(state(RenderState::Cull));
    s.blend = state(RenderState::BlendEnable) != 0;
    s.sourceBlend = static_cast<BlendFactor>(state(RenderState::SourceBlend));
    s.destBlend = static_cast<BlendFactor>(state(RenderState::DestBlend));
    s.alphaTest = state(RenderState::AlphaTestEnable) != 0;
    s.alphaRef = state(RenderState::AlphaRef);
    s.alphaFunc = static_cast<CompareFunc>(state(RenderState::AlphaFunc));
    s.perspective = state(RenderState::TexturePerspective) != 0;
    s.colorOp = static_cast<TextureOp>(stage(TextureStageState::ColorOp));
    s.colorArg1 = static_cast<TextureArg>(stage(TextureStageState::ColorArg1));
    s.colorArg2 = static_cast<TextureArg>(stage(TextureStageState::ColorArg2));
    s.alphaOp = static_cast<TextureOp>(stage(TextureStageState::AlphaOp));
    s.alphaArg1 = static_cast<TextureArg>(stage(TextureStageState::AlphaArg1));
    s.alphaArg2 = static_cast<TextureArg>(stage(TextureStageState::AlphaArg2));
    s.minFilter = static_cast<TextureFilter>(stage(TextureStageState::MinFilter));
    s.magFilter = static_cast<TextureFilter>(stage(TextureStageState::MagFilter));
}

// Runs after CheckDraw and, for indexed draws, after the index check; it tests neither again.
// Triangles are first collected in corners_ and handed over together at the end, while points and
// lines are drawn in the switch.
Result SoftwareRenderDevice::Draw(PrimitiveType type, uint32_t layout, const void* vertices, uint32_t vertexCount,
                                  const uint16_t* indices, uint32_t count) {
    FetchVertices(layout, vertices, vertexCount);
    detail::PipelineState state;
    ResolveState(state);
    corners_.clear();
    // Without indices the vertices are taken in their own order, so one loop serves both kinds of
    // draw.
    auto index = [indices](uint32_t i) -> uint32_t { return indices != nullptr ? indices[i] : i; };

    switch (type) {
    case PrimitiveType::PointList:
    case PrimitiveType::LineList:
    case PrimitiveType::LineStrip: {
        // Points and lines are drawn here and now, after the queued
        // triangles.
        detail::FinishQueuedDraws();
        detail::Rasteriser raster(state);
        if (type == PrimitiveType::PointList) {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t k = index(i);
                // A point is drawn or dropped whole, for there is nothing to clip.
                if (projected_[k]) raster.DrawPoint(screen_[k]);
            }
        } else {
            // In a list each pair is a segment of its own and an odd last vertex is ignored. In a
            // strip each vertex after the first ends a segment, so 4 vertices give 3.
            const uint32_t step = type == PrimitiveType::LineList ? 2 : 1;
            for (uint32_t i = 0; i + 1 < count; i += step) DrawClippedLine(raster, index(i), index(i + 1));
        }
        break;
    }
    case PrimitiveType::TriangleList:
        // Leftover vertices are ignored: 7 give two triangles, and fewer than 3 give none.
        for (uint32_t i = 0; i + 2 < count; i += 3) AddClippedTriangle(index(i), index(i + 1), index(i + 2));
        break;
    case PrimitiveType::TriangleStrip:
        // Every second triangle of a strip is turned round so that all keep
        // the winding of the first.
        for (uint32_t i = 0; i + 2 < count; ++i) {
            // Vertices 0, 1, 2, 3 give (0, 1, 2) and then (2, 1, 3). Without the swap, culling
            // would remove every second triangle.
            if ((i & 1) == 0) AddClippedTriangle(index(i), index(i + 1), index(i + 2));
            else AddClippedTriangle(index(i + 1), index(i), index(i + 2));
        }
        break;
    case PrimitiveType::TriangleFan:
        // All triangles share vertex 0; 5 vertices give three triangles.
        for (uint32_t i = 1; i + 1 < count; ++i) AddClippedTriangle(index(0), index(i), index(i + 1));
        break;
    }
    // Empty for points and lines, and when every triangle was rejected, so no batch is taken for
    // them.
    if (!corners_.empty()) {
        const auto triangles = static_cast<uint32_t>(corners_.size() / 3);
        detail::DrawQueue* queue = detail::DrawQueue::Shared();
        // Texturing from a surface that queued batches (or this one) draw
        // into is done here and now, after the queue.
        if (queue != nullptr && state.texture != nullptr &&
            (state.texture == target_ || state.texture == state.depth || queue->Writing(state.texture))) {
            // Earlier draws must have reached the surface before it is sampled. Clearing the
            // pointer then sends this draw down the direct path, which also serves when there is
            // no shared queue.
            queue->Finish();
            queue = nullptr;
        }
        if (queue != nullptr) {
            // Queued with copies of its vertices; drawn while the caller
            // goes on.
            detail::QueuedBatch& batch = queue->NextBatch();
            batch.raster.emplace(state);
            // When this returns false the batch is not posted and nothing of it is drawn.
            if (batch.raster->PrepareBatch(screen_.data(), corners_.data(), triangles, batch.triangles)) {
                // The next draw refills screen_ while this batch may still be running, so the copy
                // has to be made before Post.
                batch.vertices.assign(screen_.begin(), screen_.end());
                queue->Post();
            }
        } else {
            detail::Rasteriser(state).DrawTriangles(screen_.data(), corners_.data(), triangles);
        }
    }
    // Marked as soon as the draw is accepted, though queued triangles may reach the pixels later,
    // and even when clipping left nothing to draw.
    target_->MarkChanged();
    return RESULT_OK;
}

}  // namespace platform::gfx
