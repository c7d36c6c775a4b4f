/*
 * Keeps one process-wide load request; setting it replaces the earlier texts, and clearing it
 * restores the defaults.
 */
#include "core/CommandLineLoad.h"

namespace {

sCommandLineLoad commandLineLoad;

}  // namespace

const sCommandLineLoad& GetCommandLineLoad() { return commandLineLoad; }

void SetCommandLineLoad(const std::array<std::string, sCommandLineLoad::TEXTS>& texts) {
    commandLineLoad.requested = true;
    commandLineLoad.texts = texts;
}

void ClearCommandLineLoad() { commandLineLoad = sCommandLineLoad{}; }
