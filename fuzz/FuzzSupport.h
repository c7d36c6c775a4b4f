#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"

class cFileHandle;

// What the fuzz harnesses share: a scratch working folder for readers that
// open their files by name, and a small headless screen for readers whose
// data is drawn.
//
// Before the fuzzer reads its arguments (LLVMFuzzerInitialize, also called by
// the replay program) every harness program turns the paths among them
// (inputs, corpus folders, artifact prefixes) into absolute paths and moves
// into a fresh folder under the system's temporary folder, removed when the
// process ends normally. The readers' data files are written there.
namespace fuzzsupport {

// Writes the input as a file of the scratch folder (its folders made on the
// way), so that a reader finds it by name; false on failure.
bool WriteScratchFile(const std::string& path, const uint8_t* data, size_t size);
// Closes the handle and opens the scratch file again for reading from its
// start, for a harness that hands one input to several readers; false when
// it cannot be opened.
bool ReopenScratchFile(cFileHandle& file, const std::string& path);

// A 64 x 64 5-6-5 target with a 16-bit depth buffer and the CPU 3D device on
// it, made on first use and kept for the process.
struct Screen {
    platform::gfx::DrawSystem system{nullptr};
    platform::gfx::Surface* target = nullptr;
    platform::gfx::Surface* depth = nullptr;
    std::unique_ptr<platform::gfx::RenderDevice> device;
};
Screen& SharedScreen();

}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
