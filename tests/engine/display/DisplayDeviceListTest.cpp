/*
 * Builds made-up machines from adapters, devices, display modes and a desktop depth, then checks
 * which devices the display list keeps, which one it selects and which result code it reports. The
 * fixture's Enumerate wraps a machine in a DrawSystem, installs it as the display draw system and
 * runs the enumeration; the tests then read the records back through the public getters. The list
 * and the installed pointer are shared by all tests, so TearDown has to clear both. Devices are
 * told apart by the first byte of their id, which is the number given to the helper that makes
 * them.
 */
#include "engine/display/DisplayDeviceList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace gfx = platform::gfx;

// Only the first byte carries the number. Devices in these tests count from 1, because Selected()
// uses 0 to mean that nothing is selected.
gfx::DeviceId Id(uint8_t n) {
    gfx::DeviceId id;
    id.bytes[0] = n;
    return id;
}

// The depths argument is a mask of D16 and D32 bits. With 0 the device matches none of the modes
// Machine() offers, which is how the tests make a device that is seen but not listed.
gfx::DeviceDesc Device(uint8_t n, gfx::DeviceKind kind, bool hardware, uint32_t depths) {
    gfx::DeviceDesc device;
    device.id = Id(n);
    device.kind = kind;
    device.name = "device " + std::to_string(n);
    device.hardware = hardware;
    device.renderBitDepths = depths;
    return device;
}

gfx::DisplayMode Mode(uint32_t width, uint32_t height, uint32_t bits) {
    gfx::DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bits;
    return mode;
}

// Number 0 is the primary adapter and gets no id of its own, so its record must show hasId as
// false. Any other number n gets the id 100 + n, so adapter 1 becomes 101 and cannot be mistaken
// for a device id.
gfx::AdapterDesc Adapter(uint8_t n, bool windowed = true) {
    gfx::AdapterDesc adapter;
    adapter.primary = n == 0;
    if (n != 0) adapter.id = Id(static_cast<uint8_t>(100 + n));
    adapter.description = "adapter " + std::to_string(n);
    adapter.canRenderWindowed = windowed;
    return adapter;
}

constexpr uint32_t D16 = gfx::BIT_DEPTH_16;
constexpr uint32_t D32 = gfx::BIT_DEPTH_32;

// A machine with the given adapters and devices, modes 640 x 480 and
// 800 x 600 at 8, 16 and 32 bits, and the desktop bit count.
gfx::MachineDesc Machine(std::vector<gfx::AdapterDesc> adapters, std::vector<std::vector<gfx::DeviceDesc>> devices,
                         uint32_t desktopBits = 16) {
    gfx::MachineDesc machine = gfx::MachineDesc::Default();
    machine.adapters = std::move(adapters);
    machine.devices = std::move(devices);
    machine.desktop = Mode(800, 600, desktopBits);
    // The default modes are dropped so that the tests can count exactly: two sizes at three depths
    // give six modes, with 800 x 600 ahead of 640 x 480 at each depth.
    machine.modes.clear();
    for (uint32_t bits : {8u, 16u, 32u}) {
        machine.modes.push_back(Mode(800, 600, bits));
        machine.modes.push_back(Mode(640, 480, bits));
    }
    return machine;
}

class DisplayDeviceListTest : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the list is freed and the installed
    // pointer cleared while system_ still exists. The test that expects no display library also
    // depends on the pointer being null again.
    void TearDown() override {
        FreeDisplayDeviceList();
        SetDisplayDrawSystem(nullptr);
    }

    // Takes the machine by value, so a const test case can be passed again and again while the
    // copy is moved into the system. The system must be installed before enumerating, since
    // EnumerateDisplayDevices gets it from there and not from an argument.
    uint32_t Enumerate(gfx::MachineDesc machine) {
        system_ = std::make_unique<gfx::DrawSystem>(nullptr, std::move(machine));
        SetDisplayDrawSystem(system_.get());
        return EnumerateDisplayDevices();
    }

    // The selected device's first id byte, or 0 when none.
    uint8_t Selected() {
        // The adapter is passed as null because only the device is wanted; each of the two outputs
        // may be left out.
        DisplayDeviceRecord* device = nullptr;
        if (GetSelectedDisplayDevice(nullptr, &device) != 0 || device == nullptr) return 0;
        return device->id.bytes[0];
    }

    std::unique_ptr<gfx::DrawSystem> system_;
};

TEST_F(DisplayDeviceListTest, ListsDevicesWithTheModesTheyCanRenderInto) {
    ASSERT_EQ(Enumerate(Machine({Adapter(0)}, {{Device(1, gfx::DeviceKind::Hardware, true, D16),
                                               Device(2, gfx::DeviceKind::RgbEmulation, false, D16 | D32)}})),
              0u);
    const auto& adapters = GetDisplayAdapters();
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_FALSE(adapters[0]->hasId);
    ASSERT_EQ(adapters[0]->devices.size(), 2u);
    const DisplayDeviceRecord& hardware = *adapters[0]->devices[0];
    ASSERT_EQ(hardware.modes.size(), 2u);  // 8-bit modes never, 32-bit not for this device
    EXPECT_EQ(hardware.modes[0]->text, "800 x 600 x 16");
    // The default mode is picked by size and not by position: 640 x 480 x 16 is chosen although
    // 800 x 600 x 16 stands first in the list.
    EXPECT_EQ(hardware.currentMode->text, "640 x 480 x 16");
    // Two sizes at two depths, 16 and 32 bits, make four modes.
    EXPECT_EQ(adapters[0]->devices[1]->modes.size(), 4u);
    EXPECT_EQ(adapters[0]->currentDevice, &hardware);
    EXPECT_EQ(Selected(), 1);
    // The desktop is 16 bits deep by default and this device renders at 16 bits, so enumeration
    // alone already chooses windowed use.
    EXPECT_TRUE(hardware.windowed);
}

TEST_F(DisplayDeviceListTest, DropsDevicesWithoutModesAndAdaptersWithoutDevices) {
    // Device 2 can render nothing but 8 bits, so it has no modes; adapter 1
    // has only that kind of device.
    ASSERT_EQ(Enumerate(Machine({Adapter(0), Adapter(1)},
                                {{Device(1, gfx::DeviceKind::Hardware, true, D16),
                                  Device(2, gfx::DeviceKind::RgbEmulation, false, 0)},
                                 {Device(3, gfx::DeviceKind::Hardware, true, 0)}})),
              0u);
    const auto& adapters = GetDisplayAdapters();
    // Adapter 1 loses its only device and then goes itself, so callers never meet an adapter
    // record with an empty device list.
    ASSERT_EQ(adapters.size(), 1u);
    ASSERT_EQ(adapters[0]->devices.size(), 1u);
    EXPECT_EQ(adapters[0]->devices[0]->id.bytes[0], 1);
}

TEST_F(DisplayDeviceListTest, EmulatedDevicesOfOtherAdaptersAndRefusedDevicesAreSkipped) {
    system_ = std::make_unique<gfx::DrawSystem>(
        nullptr, Machine({Adapter(0), Adapter(1)},
                         {{Device(1, gfx::DeviceKind::Hardware, true, D16), Device(2, gfx::DeviceKind::Hardware, true, D16)},
                          {Device(3, gfx::DeviceKind::RgbEmulation, false, D16),
                           Device(4, gfx::DeviceKind::Hardware, true, D16)}}));
    SetDisplayDrawSystem(system_.get());
    // The callback refuses a device with -1 and keeps it with 0. Device 1 is refused here, while
    // device 3 is dropped without the callback's help, being emulated and on an adapter other than
    // the primary. That leaves device 2 on the first adapter and device 4 on the second.
    ASSERT_EQ(EnumerateDisplayDevices([](const DisplayAdapterRecord&, const gfx::DeviceDesc& device) {
                  return device.id.bytes[0] == 1 ? -1 : 0;
              }),
              0u);
    const auto& adapters = GetDisplayAdapters();
    ASSERT_EQ(adapters.size(), 2u);
    ASSERT_EQ(adapters[0]->devices.size(), 1u);
    EXPECT_EQ(adapters[0]->devices[0]->id.bytes[0], 2);
    ASSERT_EQ(adapters[1]->devices.size(), 1u);
    EXPECT_EQ(adapters[1]->devices[0]->id.bytes[0], 4);
    EXPECT_TRUE(adapters[1]->hasId);
    EXPECT_EQ(adapters[1]->id.bytes[0], 101);
}

TEST_F(DisplayDeviceListTest, SelectsByTheGamesFlagsAndReportsEachResult) {
    using K = gfx::DeviceKind;
    const auto primaryOnly = [] {
        return Machine({Adapter(0)}, {{Device(1, K::Hardware, true, D16), Device(2, K::RgbEmulation, false, D16),
                                       Device(3, K::Reference, false, D16)}});
    };
    struct Case {
        const char* what;
        gfx::MachineDesc machine;
        uint32_t flags;
        uint32_t result;
        uint8_t device;  // selected afterwards
        bool windowed;   // an explicit choice keeps the flag the enumeration gave
    };
    // Each case runs on a fresh enumeration, which has already selected a device. A failing call
    // must leave that choice alone, so the failing rows still expect device 1 with windowed true.
    // In the 24-bit desktop row the device renders only at 16 bits, so it cannot be windowed and
    // is taken for full screen. In the last row the reference device has no modes and is never
    // listed, yet having been seen it changes the result code.
    const Case cases[] = {
        {"full screen, no second adapter: keeps the first choice", primaryOnly(), 34,
         DISPLAY_RESULT_SELECTION_FAILED, 1, true},
        {"full screen takes a device of a second adapter",
         Machine({Adapter(0), Adapter(1)}, {{Device(1, K::Hardware, true, D16)}, {Device(5, K::Hardware, true, D16)}}),
         34, 0, 5, false},
        {"windowed flags take an emulated device", primaryOnly(), 1, 0, 2, true},
        {"the RGB device by name", primaryOnly(), 4, 0, 2, true},
        {"the reference rasteriser by name", primaryOnly(), 8, 0, 3, true},
        {"another device of the first adapter", primaryOnly(), 16, 0, 1, true},
        {"no windowed passes: hardware full screen", primaryOnly(), 2, 0, 1, false},
        {"desktop depth no device has: full-screen pass",
         Machine({Adapter(0)}, {{Device(1, K::Hardware, true, D16)}}, 24), 0, 0, 1, false},
        {"adapter that cannot render windowed",
         Machine({Adapter(0, false)}, {{Device(1, K::Hardware, true, D16), Device(2, K::RgbEmulation, false, D16)}}),
         1, 0, 2, false},
        {"only hardware but emulated wanted",
         Machine({Adapter(0)}, {{Device(1, K::Hardware, true, D16)}}), 1, DISPLAY_RESULT_NOT_FOUND, 1, true},
        {"only hardware but emulated wanted, reference seen",
         Machine({Adapter(0)}, {{Device(1, K::Hardware, true, D16), Device(3, K::Reference, false, 0)}}), 1,
         DISPLAY_RESULT_NOT_FOUND_REFERENCE, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Enumerating again for every case resets the selection and the windowed flags, so no row
        // depends on the one before it.
        ASSERT_EQ(Enumerate(c.machine), 0u);
        EXPECT_EQ(SelectDisplayDevice(c.flags), c.result);
        EXPECT_EQ(Selected(), c.device);
        DisplayDeviceRecord* device = nullptr;
        ASSERT_EQ(GetSelectedDisplayDevice(nullptr, &device), 0u);
        EXPECT_EQ(device->windowed, c.windowed);
    }
}

TEST_F(DisplayDeviceListTest, ResultsWithoutAnyUsableDevice) {
    // No system has been installed at this point, so the enumeration must report that before it
    // looks at any adapter.
    EXPECT_EQ(EnumerateDisplayDevices(), DISPLAY_RESULT_NO_DISPLAY_LIBRARY);
    EXPECT_EQ(Selected(), 0);

    // Adapters without any device: nothing was ever enumerated.
    EXPECT_EQ(Enumerate(Machine({Adapter(0)}, {{}})), DISPLAY_RESULT_NO_DEVICE);
    // Devices seen, none listed.
    EXPECT_EQ(Enumerate(Machine({Adapter(0)}, {{Device(1, gfx::DeviceKind::Hardware, true, 0)}})),
              DISPLAY_RESULT_NOT_FOUND);
    EXPECT_EQ(Enumerate(Machine({Adapter(0)}, {{Device(3, gfx::DeviceKind::Reference, false, 0)}})),
              DISPLAY_RESULT_NOT_FOUND_REFERENCE);
    // The last enumeration listed nothing, so there is no selection to return. The getter reports
    // its own code here, not the one that enumeration gave.
    DisplayAdapterRecord* adapter = nullptr;
    EXPECT_EQ(GetSelectedDisplayDevice(&adapter, nullptr), DISPLAY_RESULT_NO_DEVICE);
    EXPECT_EQ(SelectDisplayDevice(34), DISPLAY_RESULT_SELECTION_FAILED);
    // TearDown frees the list once more after this, so freeing must also work on a list that is
    // already empty.
    FreeDisplayDeviceList();
    EXPECT_TRUE(GetDisplayAdapters().empty());
}

TEST_F(DisplayDeviceListTest, TheDesktopCheckFollowsTheCurrentDisplayMode) {
    // The two devices share no depth, so the desktop depth alone decides which of them can be
    // windowed: device 1 at 16 bits, device 2 at 32.
    ASSERT_EQ(Enumerate(Machine({Adapter(0)}, {{Device(1, gfx::DeviceKind::Hardware, true, D16),
                                               Device(2, gfx::DeviceKind::RgbEmulation, false, D32)}})),
              0u);
    EXPECT_EQ(Selected(), 1);
    // With a 32-bit desktop only device 2 can render into a window.
    ASSERT_EQ(system_->SetCooperativeLevel(gfx::COOP_FULLSCREEN | gfx::COOP_EXCLUSIVE), gfx::RESULT_OK);
    ASSERT_EQ(system_->SetDisplayMode(800, 600, 32), gfx::RESULT_OK);
    // There is no new enumeration between the mode change and this call, so the selection has to
    // look at the current desktop depth again and not rely on what was stored earlier.
    EXPECT_EQ(SelectDisplayDevice(0), 0u);
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(GetDisplayAdapters()[0]->devices[1]->windowed);
    EXPECT_FALSE(GetDisplayAdapters()[0]->devices[0]->canRenderWindowed);
}

}  // namespace
