/*
 * Builds a process-wide list of display adapters, their devices and usable modes, then picks a
 * device to draw with. EnumerateDisplayDevices empties the list, walks the draw system from
 * adapters down to modes and ends in SelectDisplayDevice, which can be called again later with
 * other flags. The choice lives in two places: the selected adapter in the shared state, the
 * current device in that adapter's record. A draw system has to be set before enumerating. The
 * list owns its records, so pointers to them die when it is freed or enumerated again.
 */
#include "engine/display/DisplayDeviceList.h"

#include <cstdio>

namespace gfx = platform::gfx;

namespace {

struct EnumerationState {
    std::vector<std::unique_ptr<DisplayAdapterRecord>> adapters;
    DisplayAdapterRecord* selected = nullptr;
    // Set before any filtering, so a failed selection can tell "no device at all" from "none
    // suitable".
    bool anyDevice = false;
    bool referenceSeen = false;
    DisplayDeviceConfirm confirm = nullptr;
    gfx::DrawSystem* drawSystem = nullptr;
};

EnumerationState& State() {
    static EnumerationState state;
    return state;
}

std::string Cut(const std::string& text) { return text.substr(0, DISPLAY_NAME_CHARACTERS); }

// Depths outside the four cases count as renderable, while 8 bits is refused whatever the device
// reports.
bool CanRenderDepth(const gfx::DeviceDesc& device, uint32_t bits) {
    switch (bits) {
        case 32:
            return (device.renderBitDepths & gfx::BIT_DEPTH_32) != 0;
        case 24:
            return (device.renderBitDepths & gfx::BIT_DEPTH_24) != 0;
        case 16:
            return (device.renderBitDepths & gfx::BIT_DEPTH_16) != 0;
        case 8:
            return false;
        default:
            return true;
    }
}

void EnumerateModes(gfx::DrawSystem& drawSystem, DisplayDeviceRecord& device) {
    for (const gfx::DisplayMode& mode : drawSystem.DisplayModes()) {
        if (!CanRenderDepth(device.description, mode.bitsPerPixel)) continue;
        auto record = std::make_unique<DisplayModeRecord>();
        record->width = mode.width;
        record->height = mode.height;
        record->bitsPerPixel = mode.bitsPerPixel;
        record->refreshRate = mode.refreshRate;
        record->format = mode.format;
        // Three numbers of up to 11 characters, two separators of 3 and the terminator make 40;
        // snprintf cuts anything longer.
        char text[40];
        std::snprintf(text, sizeof(text), "%ld x %ld x %ld", static_cast<long>(mode.width),
                      static_cast<long>(mode.height), static_cast<long>(mode.bitsPerPixel));
        record->text = text;
        device.modes.push_back(std::move(record));
        DisplayModeRecord* added = device.modes.back().get();
        // A 640 x 480 x 16 mode replaces the first usable one as current. With 800 x 600 x 16
        // listed first and 640 x 480 x 16 second, the current mode moves to the second and stays
        // there; of several exact matches the last wins.
        if (added->width == 640 && added->height == 480 && added->bitsPerPixel == 16) {
            device.currentMode = added;
        } else if (device.currentMode == nullptr) {
            device.currentMode = added;
        }
    }
}

void EnumerateDevice(gfx::DrawSystem& drawSystem, DisplayAdapterRecord& adapter, const gfx::DeviceDesc& desc) {
    EnumerationState& state = State();
    state.anyDevice = true;
    const bool hardware = desc.hardware;
    // Emulated devices are listed for the primary display adapter only.
    if (!hardware && adapter.hasId) return;
    // A negative answer drops the device. The adapter record passed in holds just the devices
    // accepted so far.
    if (state.confirm != nullptr && state.confirm(adapter, desc) < 0) return;

    auto device = std::make_unique<DisplayDeviceRecord>();
    device->id = desc.id;
    device->name = Cut(desc.name);
    device->description = desc;
    device->hardware = hardware;
    EnumerateModes(drawSystem, *device);
    const uint32_t desktopBits = drawSystem.CurrentMode().bitsPerPixel;
    if (adapter.canRenderWindowed) {
        for (const std::unique_ptr<DisplayModeRecord>& mode : device->modes) {
            if (mode->bitsPerPixel != desktopBits) continue;
            device->canRenderWindowed = true;
            if (!adapter.hasId) device->windowed = true;
        }
    }
    // The reference rasteriser counts as seen even when it has no modes.
    if (desc.kind == gfx::DeviceKind::Reference) state.referenceSeen = true;
    if (device->modes.empty()) return;
    // Only a device that stays listed may become the adapter's current one.
    if (hardware || (adapter.currentDevice == nullptr && desc.rgbColorModel)) adapter.currentDevice = device.get();
    adapter.devices.push_back(std::move(device));
}

void EnumerateAdapter(gfx::DrawSystem& drawSystem, uint32_t index) {
    EnumerationState& state = State();
    const gfx::AdapterDesc& desc = drawSystem.Adapters()[index];
    auto adapter = std::make_unique<DisplayAdapterRecord>();
    // The primary adapter is the one without an identifier; the emulation filter and the default
    // selection rely on that.
    adapter->hasId = !desc.primary;
    if (adapter->hasId) adapter->id = desc.id;
    adapter->description = Cut(desc.description);
    adapter->driverName = Cut(desc.driverName);
    adapter->canRenderWindowed = desc.canRenderWindowed;
    for (const gfx::DeviceDesc& device : drawSystem.Devices(index)) EnumerateDevice(drawSystem, *adapter, device);
    // Dropping an adapter without devices means each listed adapter has at least one.
    if (adapter->devices.empty()) return;
    if (!adapter->hasId) state.selected = adapter.get();
    state.adapters.push_back(std::move(adapter));
}

// Marks which devices can render with the desktop's bit count.
void CheckDesktop() {
    EnumerationState& state = State();
    if (state.drawSystem == nullptr) return;
    const uint32_t desktopBits = state.drawSystem->CurrentMode().bitsPerPixel;
    for (const std::unique_ptr<DisplayAdapterRecord>& adapter : state.adapters) {
        for (const std::unique_ptr<DisplayDeviceRecord>& device : adapter->devices) {
            // Judged by bit depth alone and recomputed on each selection, as the desktop mode may
            // have changed since enumeration. The adapter's own windowed ability is tested
            // separately in the windowed passes.
            device->canRenderWindowed = false;
            for (const std::unique_ptr<DisplayModeRecord>& mode : device->modes) {
                if (mode->bitsPerPixel == desktopBits) device->canRenderWindowed = true;
            }
        }
    }
}

void Choose(DisplayAdapterRecord* adapter, DisplayDeviceRecord* device) {
    State().selected = adapter;
    adapter->currentDevice = device;
}

// The first match in list order wins, not the order of the flags: with RGB and other-adapter both
// asked for, an RGB device on adapter 0 beats hardware on adapter 1. A failure leaves the earlier
// choice in place.
uint32_t SelectExplicitly(uint32_t flags) {
    EnumerationState& state = State();
    if (state.adapters.empty()) return DISPLAY_RESULT_SELECTION_FAILED;
    for (size_t a = 0; a < state.adapters.size(); ++a) {
        DisplayAdapterRecord* adapter = state.adapters[a].get();
        for (const std::unique_ptr<DisplayDeviceRecord>& device : adapter->devices) {
            const gfx::DeviceKind kind = device->description.kind;
            const bool rgb = kind == gfx::DeviceKind::RgbEmulation;
            const bool reference = kind == gfx::DeviceKind::Reference;
            const bool wanted = (rgb && (flags & DISPLAY_SELECT_RGB) != 0) ||
                                (reference && (flags & DISPLAY_SELECT_REFERENCE) != 0) ||
                                (!rgb && !reference &&
                                 (((flags & DISPLAY_SELECT_FIRST_ADAPTER) != 0 && a == 0) ||
                                  ((flags & DISPLAY_SELECT_OTHER_ADAPTER) != 0 && a != 0)));
            if (wanted) {
                Choose(adapter, device.get());
                return 0;
            }
        }
    }
    return DISPLAY_RESULT_SELECTION_FAILED;
}

uint32_t SelectAutomatically(uint32_t flags) {
    EnumerationState& state = State();
    struct Pass {
        bool hardware;
        bool windowed;
    };
    // Windowed emulation is tried before full-screen hardware. Refusing windowed leaves the third
    // and fourth passes, refusing hardware the second and fourth, refusing both just the last.
    constexpr Pass passes[4] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Pass& pass : passes) {
        if (pass.hardware && (flags & DISPLAY_SELECT_NO_HARDWARE) != 0) continue;
        if (pass.windowed && (flags & DISPLAY_SELECT_NO_WINDOWED) != 0) continue;
        for (const std::unique_ptr<DisplayAdapterRecord>& adapter : state.adapters) {
            if (pass.windowed && !adapter->canRenderWindowed) continue;
            for (const std::unique_ptr<DisplayDeviceRecord>& device : adapter->devices) {
                if (pass.windowed && !device->canRenderWindowed) continue;
                if (device->hardware != pass.hardware) continue;
                // Replaces the value set during enumeration, so the record says how the chosen
                // device is to be used.
                device->windowed = pass.windowed;
                Choose(adapter.get(), device.get());
                return 0;
            }
        }
    }
    if (!state.anyDevice) return DISPLAY_RESULT_NO_DEVICE;
    return state.referenceSeen ? DISPLAY_RESULT_NOT_FOUND_REFERENCE : DISPLAY_RESULT_NOT_FOUND;
}

}  // namespace

void SetDisplayDrawSystem(gfx::DrawSystem* drawSystem) { State().drawSystem = drawSystem; }

gfx::DrawSystem* GetDisplayDrawSystem() { return State().drawSystem; }

uint32_t EnumerateDisplayDevices(DisplayDeviceConfirm confirm) {
    EnumerationState& state = State();
    state.confirm = confirm;
    state.referenceSeen = false;
    // Returning before the list is freed keeps the previous list and selection when there is no
    // draw system.
    if (state.drawSystem == nullptr) return DISPLAY_RESULT_NO_DISPLAY_LIBRARY;
    FreeDisplayDeviceList();
    state.anyDevice = false;
    const uint32_t count = static_cast<uint32_t>(state.drawSystem->Adapters().size());
    for (uint32_t index = 0; index < count; ++index) EnumerateAdapter(*state.drawSystem, index);
    return SelectDisplayDevice(0);
}

uint32_t SelectDisplayDevice(uint32_t flags) {
    CheckDesktop();
    if ((flags & DISPLAY_SELECT_EXPLICIT) != 0) return SelectExplicitly(flags);
    return SelectAutomatically(flags);
}

// Either output may be null if not wanted; both stay untouched when nothing is selected.
uint32_t GetSelectedDisplayDevice(DisplayAdapterRecord** adapter, DisplayDeviceRecord** device) {
    DisplayAdapterRecord* selected = State().selected;
    if (selected == nullptr) return DISPLAY_RESULT_NO_DEVICE;
    if (adapter != nullptr) *adapter = selected;
    if (device != nullptr) *device = selected->currentDevice;
    return 0;
}

void FreeDisplayDeviceList() {
    EnumerationState& state = State();
    state.adapters.clear();
    // The selection points into the list just cleared, so it has to go too. The draw system stays
    // set for the next enumeration.
    state.selected = nullptr;
}

const std::vector<std::unique_ptr<DisplayAdapterRecord>>& GetDisplayAdapters() { return State().adapters; }
