/*
 * Saves redrawing backdrop quads by copying back the pixels that an identical earlier drawing left
 * in the render target. BeginFrame runs first, after the draw states are set: it records what the
 * device draws under and drops the pictures when that differs. Reuse is then asked per slot; on
 * false the caller draws the quad itself and, once the drawing is finished, hands the slot to
 * Keep, which reads its pixels back. Reuse and Keep both work on the target and layout stored in
 * key_ by the latest BeginFrame.
 */
#include "engine/textures/BackdropSlotPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

namespace gfx = platform::gfx;

namespace {

// The texture stages a device may have; the first one it refuses ends them.
constexpr uint32_t MAX_STAGES = 8;

// The bound keeps the later cast to int32_t in range, and below 2^24 a float still holds whole
// numbers exactly. NaN and infinity fail here.
bool WholePixel(float value) { return std::isfinite(value) && std::fabs(value) < 1.0e6f && value == std::floor(value); }

// A state that cannot be read becomes ~0u, which still compares equal from frame to frame and
// fails a test against 0.
uint32_t StateOf(const gfx::RenderDevice& device, gfx::RenderState state) {
    uint32_t value = 0;
    return gfx::Failed(device.GetRenderState(state, value)) ? ~0u : value;
}

uint32_t StageStateOf(const gfx::RenderDevice& device, uint32_t stage, gfx::TextureStageState state) {
    uint32_t value = 0;
    return gfx::Failed(device.GetTextureStageState(stage, state, value)) ? ~0u : value;
}

// Whether every pixel of a quad's rectangle is written by its drawing under
// the device's states: no depth or alpha test, no blending, and no further
// texture stage.
bool WritesEveryPixel(const gfx::RenderDevice& device) {
    using gfx::RenderState;
    const uint32_t cull = StateOf(device, RenderState::Cull);
    // ~0u here means that the device refused to report stage 1, which is taken as having no second
    // stage.
    const uint32_t secondStage = StageStateOf(device, 1, gfx::TextureStageState::ColorOp);
    return StateOf(device, RenderState::DepthEnable) == 0 && StateOf(device, RenderState::BlendEnable) == 0 &&
           StateOf(device, RenderState::AlphaTestEnable) == 0 &&
           (cull == static_cast<uint32_t>(gfx::CullMode::Clockwise) || cull == static_cast<uint32_t>(gfx::CullMode::None)) &&
           (secondStage == ~0u || secondStage == static_cast<uint32_t>(gfx::TextureOp::Disable));
}

bool SameVertex(const ScreenVertex& a, const ScreenVertex& b) {
    // Exact float comparison: the slightest change of a corner forces a new drawing, and a NaN
    // equals nothing, not even itself.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.rhw == b.rhw && a.colour == b.colour && a.tu == b.tu &&
           a.tv == b.tv;
}

}  // namespace

bool BackdropSlotPictures::DeviceKey::operator==(const DeviceKey& other) const {
    const gfx::ViewportDesc& a = viewport;
    const gfx::ViewportDesc& b = other.viewport;
    return states == other.states && target == other.target && targetWidth == other.targetWidth &&
           targetHeight == other.targetHeight && layout == other.layout && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height && a.clipX == b.clipX && a.clipY == b.clipY &&
           a.clipWidth == b.clipWidth && a.clipHeight == b.clipHeight && a.minZ == b.minZ && a.maxZ == b.maxZ;
}

void BackdropSlotPictures::BeginFrame(gfx::RenderDevice& device, const ScreenVertex* quads, int slotCount) {
    DeviceKey key;
    for (uint32_t state = 0; state < static_cast<uint32_t>(gfx::RenderState::Count); ++state) {
        key.states.push_back(StateOf(device, static_cast<gfx::RenderState>(state)));
    }
    for (uint32_t stage = 0; stage < MAX_STAGES; ++stage) {
        for (uint32_t state = 0; state < static_cast<uint32_t>(gfx::TextureStageState::Count); ++state) {
            key.states.push_back(StageStateOf(device, stage, static_cast<gfx::TextureStageState>(state)));
        }
    }
    device.GetViewport(key.viewport);
    key.target = device.RenderTarget();
    if (key.target != nullptr) {
        key.targetWidth = key.target->Width();
        key.targetHeight = key.target->Height();
        key.layout = key.target->Layout();
    }
    const uint32_t bytes = key.target != nullptr ? gfx::BytesPerPixel(key.layout) : 0;
    bool usable = bytes != 0 && WritesEveryPixel(device);
    int64_t covered = 0;
    if (usable) {
        std::vector<gfx::Rect> areas;
        for (int slot = 0; slot < slotCount; ++slot) {
            gfx::Rect area;
            // Slots clipped to nothing are left out, so those beyond the screen edge count neither
            // as covering nor as overlapping.
            if (AreaOf(key, quads + static_cast<size_t>(slot) * 4, area) && area.Width() > 0 && area.Height() > 0) {
                areas.push_back(area);
                covered += static_cast<int64_t>(area.Width()) * area.Height();
            }
        }
        usable = SlotsApart(areas);
    }
    const gfx::ViewportDesc& v = key.viewport;
    // Since the areas do not overlap, their sum equals the target's area just when no pixel is
    // left out: for 800 x 600 it has to reach 480000.
    coversTarget_ = usable && v.x == 0 && v.y == 0 && v.width == key.targetWidth && v.height == key.targetHeight &&
                    covered == static_cast<int64_t>(key.targetWidth) * key.targetHeight;
    // Compared before key_ is replaced below. Clear also resets usable_, so that flag is stored
    // after it.
    if (!usable || !(key == key_) || pictures_.size() != static_cast<size_t>(slotCount)) {
        Clear();
        pictures_.resize(static_cast<size_t>(std::max(slotCount, 0)));
    }
    key_ = std::move(key);
    usable_ = usable;
}

bool BackdropSlotPictures::Reuse(int slot, const ScreenVertex* quad, const gfx::Surface* texture) {
    if (!usable_ || slot < 0 || static_cast<size_t>(slot) >= pictures_.size()) return false;
    Picture& picture = pictures_[static_cast<size_t>(slot)];
    // The null test stands before ContentVersion, so a missing texture counts as a miss without
    // being dereferenced. A miss also drops the picture, which stays unusable until Keep stores a
    // new one.
    if (!picture.valid || picture.texture != texture || texture == nullptr ||
        picture.version != texture->ContentVersion() || !SameQuad(picture.quad, quad)) {
        picture.valid = false;
        return false;
    }
    // The stored area still fits the target, because a change of viewport or target size clears
    // the pictures in BeginFrame.
    const gfx::Rect& area = picture.area;
    const size_t rowBytes = static_cast<size_t>(area.Width()) * gfx::BytesPerPixel(key_.layout);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        std::memcpy(key_.target->Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * gfx::BytesPerPixel(key_.layout),
                    picture.pixels.data() + static_cast<size_t>(y - area.top) * rowBytes, rowBytes);
    }
    // The rows were written directly rather than through a drawing call, so the change is reported
    // here.
    key_.target->MarkChanged();
    ++reused_;
    return true;
}

void BackdropSlotPictures::Keep(int slot, const ScreenVertex* quad, const gfx::Surface* texture) {
    if (!usable_ || slot < 0 || static_cast<size_t>(slot) >= pictures_.size() || texture == nullptr) return;
    Picture& picture = pictures_[static_cast<size_t>(slot)];
    // Invalid until the end, so that leaving early for a quad without visible pixels cannot bring
    // back the old picture.
    picture.valid = false;
    if (!AreaOf(key_, quad, picture.area) || picture.area.Width() <= 0 || picture.area.Height() <= 0) return;
    const gfx::Rect& area = picture.area;
    const uint32_t bytes = gfx::BytesPerPixel(key_.layout);
    // Rows are packed without the target's padding. A quad from x = -44 to 84 is clipped to a
    // width of 84, so at four bytes per pixel a row takes 336 bytes.
    const size_t rowBytes = static_cast<size_t>(area.Width()) * bytes;
    picture.pixels.resize(rowBytes * static_cast<size_t>(area.Height()));
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const gfx::Surface& target = *key_.target;
        std::memcpy(picture.pixels.data() + static_cast<size_t>(y - area.top) * rowBytes,
                    target.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bytes, rowBytes);
    }
    std::copy(quad, quad + 4, picture.quad.begin());
    picture.texture = texture;
    picture.version = texture->ContentVersion();
    picture.valid = true;
}

void BackdropSlotPictures::Clear() {
    // key_ and the counter stay; with usable_ false, Reuse and Keep refuse until the next
    // BeginFrame.
    pictures_.clear();
    usable_ = false;
}

bool BackdropSlotPictures::AreaOf(const DeviceKey& key, const ScreenVertex* quad, gfx::Rect& area) {
    // Top-left, bottom-left, top-right, bottom-right, as the streamer lays
    // its quads out, on whole pixels and at one depth.
    const ScreenVertex& a = quad[0];
    const ScreenVertex& b = quad[1];
    const ScreenVertex& c = quad[2];
    const ScreenVertex& d = quad[3];
    if (!WholePixel(a.x) || !WholePixel(a.y) || !WholePixel(d.x) || !WholePixel(d.y) || !(a.x < d.x) || !(a.y < d.y) ||
        b.x != a.x || b.y != d.y || c.x != d.x || c.y != a.y) {
        return false;
    }
    const gfx::ViewportDesc& v = key.viewport;
    const double clipRight = std::min<double>(static_cast<double>(v.x) + v.width, key.targetWidth);
    const double clipBottom = std::min<double>(static_cast<double>(v.y) + v.height, key.targetHeight);
    area.left = static_cast<int32_t>(std::max<double>(a.x, v.x));
    area.top = static_cast<int32_t>(std::max<double>(a.y, v.y));
    // The outer max turns a quad beyond the clip edge into an empty area instead of a negative
    // one: from 852 to 980 against an edge of 800, right becomes 852 and the width 0.
    area.right = static_cast<int32_t>(std::max<double>(std::min<double>(d.x, clipRight), area.left));
    area.bottom = static_cast<int32_t>(std::max<double>(std::min<double>(d.y, clipBottom), area.top));
    return true;
}

bool BackdropSlotPictures::SameQuad(const std::array<ScreenVertex, 4>& kept, const ScreenVertex* quad) {
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!SameVertex(kept[i], quad[i])) return false;
    }
    return true;
}

bool BackdropSlotPictures::SlotsApart(const std::vector<gfx::Rect>& areas) {
    for (size_t i = 0; i < areas.size(); ++i) {
        for (size_t j = i + 1; j < areas.size(); ++j) {
            const gfx::Rect& p = areas[i];
            const gfx::Rect& q = areas[j];
            // Right and bottom are exclusive, so neighbours sharing an edge, such as 0..84 and
            // 84..212, count as apart.
            if (p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) return false;
        }
    }
    return true;
}
