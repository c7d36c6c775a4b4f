#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/DrawSystem.h"

// The process-wide lists of display adapters, their 3D devices and the
// display modes each device can render into, built by the enumeration over
// what the draw system reports, and the selection of one adapter and device
// by a set of flags. Results are 32-bit codes: 0 or one of the
// DISPLAY_RESULT_ codes.

inline constexpr uint32_t DISPLAY_RESULT_NO_DEVICE = 0x81000001u;
inline constexpr uint32_t DISPLAY_RESULT_NOT_FOUND = 0x81000002u;
inline constexpr uint32_t DISPLAY_RESULT_NOT_FOUND_REFERENCE = 0x81000003u;
inline constexpr uint32_t DISPLAY_RESULT_NO_DISPLAY_LIBRARY = 0x81000004u;
inline constexpr uint32_t DISPLAY_RESULT_SELECTION_FAILED = 0x81000005u;

// Bits of SelectDisplayDevice's flags.
inline constexpr uint32_t DISPLAY_SELECT_NO_HARDWARE = 0x01;      // drop the hardware passes
inline constexpr uint32_t DISPLAY_SELECT_NO_WINDOWED = 0x02;      // drop the windowed passes
inline constexpr uint32_t DISPLAY_SELECT_RGB = 0x04;              // the RGB emulation device
inline constexpr uint32_t DISPLAY_SELECT_REFERENCE = 0x08;        // the reference rasteriser
inline constexpr uint32_t DISPLAY_SELECT_FIRST_ADAPTER = 0x10;    // another device of the first adapter
inline constexpr uint32_t DISPLAY_SELECT_OTHER_ADAPTER = 0x20;    // another device of a later adapter
inline constexpr uint32_t DISPLAY_SELECT_EXPLICIT = 0x3C;

// Texts of the enumeration records keep at most this many characters.
inline constexpr size_t DISPLAY_NAME_CHARACTERS = 39;

struct DisplayModeRecord {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t refreshRate = 0;
    platform::gfx::PixelFormat format;
    // "width x height x bits".
    std::string text;
};

struct DisplayDeviceRecord {
    platform::gfx::DeviceId id;
    std::string name;
    // What the device reports of itself.
    platform::gfx::DeviceDesc description;
    bool hardware = false;
    // One of its modes has the desktop's bit count.
    bool canRenderWindowed = false;
    // Chosen to run in a window.
    bool windowed = false;
    DisplayModeRecord* currentMode = nullptr;
    std::vector<std::unique_ptr<DisplayModeRecord>> modes;
};

struct DisplayAdapterRecord {
    // All zero, and hasId false, for the primary display adapter.
    platform::gfx::DeviceId id;
    bool hasId = false;
    std::string description;
    std::string driverName;
    // The adapter can render into a window.
    bool canRenderWindowed = false;
    DisplayDeviceRecord* currentDevice = nullptr;
    std::vector<std::unique_ptr<DisplayDeviceRecord>> devices;
};

// Asked for each device before it is listed; a negative answer skips it.
using DisplayDeviceConfirm = int (*)(const DisplayAdapterRecord& adapter, const platform::gfx::DeviceDesc& device);

// The draw system the display and the enumeration open (not owned); null
// means no display library is present.
void SetDisplayDrawSystem(platform::gfx::DrawSystem* drawSystem);
platform::gfx::DrawSystem* GetDisplayDrawSystem();

// Builds the lists (replacing earlier ones) and then runs
// SelectDisplayDevice(0). DISPLAY_RESULT_NO_DISPLAY_LIBRARY without a draw
// system.
uint32_t EnumerateDisplayDevices(DisplayDeviceConfirm confirm = nullptr);
// Chooses the selected adapter and its current device. Explicit flags
// (DISPLAY_SELECT_EXPLICIT) pick by kind and adapter and keep the earlier
// choice when nothing matches; otherwise four passes (hardware windowed,
// emulated windowed, hardware full screen, emulated full screen) take the
// first device of the right kind.
uint32_t SelectDisplayDevice(uint32_t flags);
// 0 with the selected adapter and its current device (either out value may
// be null), DISPLAY_RESULT_NO_DEVICE when no adapter is selected.
uint32_t GetSelectedDisplayDevice(DisplayAdapterRecord** adapter, DisplayDeviceRecord** device);
void FreeDisplayDeviceList();
const std::vector<std::unique_ptr<DisplayAdapterRecord>>& GetDisplayAdapters();
