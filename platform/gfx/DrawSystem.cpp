/*
 * Models a display in software: a described machine answers the enumeration calls, and surfaces
 * and devices are made against its current mode and video-memory budget. The cooperative level
 * gates mode changes, and the mode in force sets the default format of new surfaces and the size
 * of a full-screen primary, so level, mode and surfaces are set up in that order. Live surfaces
 * are tracked by plain pointer in one list, which serves loss, restore and teardown. A shown
 * primary goes to the presenter and is remembered for capture until it is forgotten.
 */
#include "platform/gfx/DrawSystem.h"

#include "platform/gfx/HeadlessPresenter.h"
#include "platform/gfx/Presenter.h"
#include "platform/gfx/SoftwareRenderDevice.h"
#include "platform/gfx/Surface.h"

#include <algorithm>

namespace platform::gfx {

namespace {

DeviceId MakeId(uint8_t tag) {
    DeviceId id;
    // A fixed pattern with a tag byte; only equality matters.
    static constexpr uint8_t pattern[16] = {0x5A, 0x52, 0x4E, 0x32, 0x47, 0x46, 0x58, 0x00,
                                            0x43, 0x50, 0x55, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::copy(std::begin(pattern), std::end(pattern), id.bytes.begin());
    id.bytes[15] = tag;
    return id;
}

DisplayMode Mode(uint32_t width, uint32_t height, uint32_t bits) {
    DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bits;
    mode.refreshRate = 60;
    if (bits == 16) mode.format = FormatOfLayout(PixelLayout::Rgb565);
    else if (bits == 32) mode.format = FormatOfLayout(PixelLayout::Xrgb8888);
    else if (bits == 24) mode.format = FormatOfLayout(PixelLayout::Rgb888);
    else {
        // An 8-bit mode gets no colour masks, and LayoutOfFormat finds no layout for it. While
        // such a mode is current, a surface must bring its own format, and a primary is refused
        // with RESULT_INVALID_PIXEL_FORMAT.
        mode.format.bitCount = bits;
        mode.format.flags = PIXEL_RGB;
    }
    return mode;
}

PixelLayout LayoutOfMode(const DisplayMode& mode) { return LayoutOfFormat(mode.format); }

}  // namespace

MachineDesc MachineDesc::Default() {
    MachineDesc machine;
    machine.desktop = Mode(800, 600, 16);
    for (uint32_t bits : {8u, 16u, 32u}) {
        machine.modes.push_back(Mode(640, 480, bits));
        machine.modes.push_back(Mode(800, 600, bits));
        machine.modes.push_back(Mode(1024, 768, bits));
    }
    AdapterDesc adapter;
    adapter.primary = true;
    adapter.description = "CPU display";
    adapter.driverName = "display";
    adapter.canRenderWindowed = true;
    machine.adapters.push_back(adapter);

    DeviceDesc accelerated;
    accelerated.id = MakeId(1);
    accelerated.kind = DeviceKind::Hardware;
    accelerated.name = "CPU rasteriser";
    accelerated.description = "Rasterises on the processor";
    accelerated.hardware = true;
    accelerated.renderBitDepths = BIT_DEPTH_16 | BIT_DEPTH_32;
    accelerated.depthBitDepths = BIT_DEPTH_16 | BIT_DEPTH_32;
    // Starts as a copy, so both devices offer the same bit depths; the identifier, kind, texts and
    // hardware flag are what differ.
    DeviceDesc emulation = accelerated;
    emulation.id = MakeId(2);
    emulation.kind = DeviceKind::RgbEmulation;
    emulation.name = "RGB emulation";
    emulation.description = "Software RGB emulation";
    emulation.hardware = false;
    // Device lists are matched to adapters by index, so this one belongs to the adapter pushed
    // above.
    machine.devices.push_back({accelerated, emulation});
    machine.videoMemoryBytes = 64ull << 20;
    return machine;
}

DrawSystem::DrawSystem(std::unique_ptr<Presenter> presenter, MachineDesc machine)
    : presenter_(std::move(presenter)), machine_(std::move(machine)) {
    if (!presenter_) presenter_ = std::make_unique<HeadlessPresenter>();
    current_ = machine_.desktop;
}

// The list does not own its surfaces, so nothing is deleted here. Clearing owner_ keeps a surface
// that outlives this object from holding a dangling pointer to it.
DrawSystem::~DrawSystem() {
    // Surfaces still held by the game live on as plain memory.
    for (Surface* surface : surfaces_) surface->owner_ = nullptr;
}

std::vector<DeviceDesc> DrawSystem::Devices(uint32_t adapter) const {
    if (adapter >= machine_.devices.size()) return {};
    return machine_.devices[adapter];
}

Result DrawSystem::FindDevice(const DeviceId& id, DeviceDesc& desc) const {
    for (const auto& devices : machine_.devices) {
        for (const DeviceDesc& device : devices) {
            if (device.id == id) {
                desc = device;
                return RESULT_OK;
            }
        }
    }
    return RESULT_NOT_FOUND;
}

std::vector<PixelFormat> DrawSystem::DepthFormats(const DeviceId& id) const {
    DeviceDesc desc;
    if (Failed(FindDevice(id, desc))) return {};
    return {FormatOfLayout(PixelLayout::Depth16), FormatOfLayout(PixelLayout::Depth24Stencil8)};
}

HardwareIdentifier DrawSystem::GetHardwareIdentifier() const {
    HardwareIdentifier identifier;
    identifier.description = "CPU rasteriser";
    return identifier;
}

Result DrawSystem::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
    if (!fullScreen_ || !exclusive_) return RESULT_GENERIC_FAILURE;
    for (const DisplayMode& mode : machine_.modes) {
        // All three values must match exactly. Surfaces that already exist keep their size and
        // format when the mode changes.
        if (mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel) {
            current_ = mode;
            return RESULT_OK;
        }
    }
    return RESULT_INVALID_PARAMS;
}

Result DrawSystem::RestoreDisplayMode() {
    current_ = machine_.desktop;
    return RESULT_OK;
}

Result DrawSystem::SetCooperativeLevel(uint32_t flags) {
    // Other bits are dropped before the comparison, so COOP_NORMAL | COOP_FPU_SETUP still means a
    // window. COOP_FULLSCREEN alone, or COOP_NORMAL with COOP_EXCLUSIVE, is refused and changes no
    // state.
    const uint32_t kind = flags & (COOP_NORMAL | COOP_FULLSCREEN | COOP_EXCLUSIVE);
    if (kind == COOP_NORMAL) {
        fullScreen_ = false;
        exclusive_ = false;
        // Going back to a window also undoes an earlier SetDisplayMode; entering full screen
        // leaves the mode alone.
        current_ = machine_.desktop;
    } else if (kind == (COOP_FULLSCREEN | COOP_EXCLUSIVE)) {
        fullScreen_ = true;
        exclusive_ = true;
    } else {
        return RESULT_INVALID_PARAMS;
    }
    presenter_->SetFullScreen(fullScreen_);
    return RESULT_OK;
}

Result DrawSystem::CreateSurface(const SurfaceDesc& desc, Surface*& surface) {
    // Cleared first, so each refusal below leaves the caller with a null pointer.
    surface = nullptr;
    if ((desc.fields & DESC_CAPS) == 0) return RESULT_INVALID_CAPS;
    const uint32_t caps = desc.caps;
    const bool primary = (caps & CAPS_PRIMARY) != 0;
    const bool depth = (caps & CAPS_DEPTH_BUFFER) != 0;
    if (primary && depth) return RESULT_INVALID_CAPS;
    if ((caps & CAPS_SYSTEM_MEMORY) != 0 && (caps & CAPS_VIDEO_MEMORY) != 0) return RESULT_INVALID_CAPS;

    uint32_t width = 0, height = 0;
    // The default for surfaces that name no format. A primary keeps it even when the description
    // carries a format.
    PixelLayout layout = LayoutOfMode(current_);
    bool chain = false;
    if (primary) {
        width = fullScreen_ ? current_.width : machine_.windowWidth;
        height = fullScreen_ ? current_.height : machine_.windowHeight;
        if ((caps & CAPS_SYSTEM_MEMORY) != 0) return RESULT_INVALID_CAPS;
        if ((caps & CAPS_FLIP) != 0) {
            if ((caps & CAPS_COMPLEX) == 0 || (desc.fields & DESC_BACK_BUFFER_COUNT) == 0 || desc.backBufferCount != 1)
                return RESULT_INVALID_CAPS;
            chain = true;
        }
    } else {
        if ((desc.fields & (DESC_WIDTH | DESC_HEIGHT)) != (DESC_WIDTH | DESC_HEIGHT)) return RESULT_INVALID_PARAMS;
        width = desc.width;
        height = desc.height;
        if (width == 0 || height == 0 || width > 16384 || height > 16384) return RESULT_INVALID_PARAMS;
        if ((caps & CAPS_TEXTURE) != 0 && (width > MAX_TEXTURE_SIZE || height > MAX_TEXTURE_SIZE))
            return RESULT_INVALID_PARAMS;
        if ((desc.fields & DESC_PIXEL_FORMAT) != 0) layout = LayoutOfFormat(desc.format);
        else if (depth) layout = PixelLayout::Unknown;
    }
    // A depth buffer needs a depth format; plain surfaces may hold depth words
    // too (the backdrop keeps its decoded depth in such surfaces).
    if (layout == PixelLayout::Unknown || (depth && !IsDepthLayout(layout)) || (primary && IsDepthLayout(layout)))
        return RESULT_INVALID_PIXEL_FORMAT;

    const bool video = (caps & CAPS_SYSTEM_MEMORY) == 0;
    uint32_t finalCaps = caps;
    if (video) finalCaps |= CAPS_VIDEO_MEMORY;
    auto* made = new Surface(this, width, height, layout, finalCaps);
    // The pitch is read from the finished surface, so the budget is checked after construction. At
    // a pitch of 1600, 600 rows cost 960000 bytes, and a flip chain costs twice that.
    uint64_t bytes = video ? static_cast<uint64_t>(made->pitch_) * height : 0;
    Surface* back = nullptr;
    if (chain) {
        back = new Surface(this, width, height, layout, CAPS_BACK_BUFFER | CAPS_3D_DEVICE | CAPS_VIDEO_MEMORY);
        bytes += static_cast<uint64_t>(back->pitch_) * height;
    }
    if (videoBytesUsed_ + bytes > machine_.videoMemoryBytes) {
        // Neither surface has been listed or charged yet, so both are detached before deletion and
        // the bookkeeping stays as it was.
        made->owner_ = nullptr;
        delete made;
        if (back != nullptr) {
            back->owner_ = nullptr;
            delete back;
        }
        return RESULT_OUT_OF_VIDEO_MEMORY;
    }
    // Front and back each store their own share in videoBytes_, while the sum is charged once to
    // videoBytesUsed_. The shares must add up to that sum, since ForgetSurface gives memory back
    // one surface at a time.
    if (back != nullptr) {
        back->chainFront_ = made;
        back->videoBytes_ = static_cast<uint64_t>(back->pitch_) * height;
        made->backBuffer_ = back;
        surfaces_.push_back(back);
    }
    made->videoBytes_ = video ? static_cast<uint64_t>(made->pitch_) * height : 0;
    videoBytesUsed_ += bytes;
    if ((desc.fields & DESC_COLOR_KEY_SOURCE) != 0) {
        made->hasSourceKey_ = true;
        made->sourceKey_ = desc.sourceKey;
    }
    surfaces_.push_back(made);
    surface = made;
    return RESULT_OK;
}

Result DrawSystem::CreateDevice(const DeviceId& id, Surface* renderTarget, std::unique_ptr<RenderDevice>& device) {
    DeviceDesc desc;
    if (Failed(FindDevice(id, desc))) return RESULT_NOT_FOUND;
    if (renderTarget == nullptr) return RESULT_INVALID_PARAMS;
    const PixelLayout layout = renderTarget->Layout();
    // Depth layouts are ruled out separately because their words also take 2 or 4 bytes; the size
    // test then refuses Rgb888 with its 3.
    if (IsDepthLayout(layout) || (BytesPerPixel(layout) != 2 && BytesPerPixel(layout) != 4)) return RESULT_INVALID_PARAMS;
    device = std::make_unique<SoftwareRenderDevice>(renderTarget);
    return RESULT_OK;
}

void DrawSystem::LoseSurfaces() {
    for (Surface* surface : surfaces_) {
        // Back buffers are in the list too, so both halves of a flip chain are marked.
        if ((surface->caps_ & CAPS_SYSTEM_MEMORY) == 0) surface->lost_ = true;
    }
}

Result DrawSystem::RestoreAllSurfaces() {
    for (Surface* surface : surfaces_) surface->lost_ = false;
    return RESULT_OK;
}

uint32_t DrawSystem::FramesPresented() const { return presenter_->FrameCount(); }

void DrawSystem::ShowPrimary(const Surface& primary) {
    // This pointer holds no reference. ForgetSurface has to clear it when the surface goes away,
    // or CaptureLastFrame would read freed memory.
    lastShown_ = &primary;
    presenter_->Present(primary);
}

Result DrawSystem::CaptureLastFrame(Surface*& frame) {
    frame = nullptr;
    if (lastShown_ == nullptr) return RESULT_NOT_FOUND;
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    // System memory keeps the copy out of the video budget, so it can be made even when that is
    // used up, and LoseSurfaces passes it by.
    desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY;
    desc.width = lastShown_->Width();
    desc.height = lastShown_->Height();
    desc.format = FormatOfLayout(PixelLayout::Rgb565);
    Surface* copy = nullptr;
    Result result = CreateSurface(desc, copy);
    if (result != RESULT_OK) return result;
    result = copy->Blt(nullptr, const_cast<Surface*>(lastShown_), nullptr, 0, nullptr);
    if (result != RESULT_OK) {
        // Gives up the only reference, because the caller receives a null frame and could not
        // release it.
        copy->Release();
        return result;
    }
    frame = copy;
    return RESULT_OK;
}

void DrawSystem::ForgetSurface(Surface* surface, uint64_t videoBytes) {
    if (surface == lastShown_) lastShown_ = nullptr;
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
    // Clamped so that the unsigned total stops at 0 instead of wrapping: with 100 in use and 150
    // given back, 100 is subtracted.
    videoBytesUsed_ -= std::min(videoBytesUsed_, videoBytes);
}

}  // namespace platform::gfx
