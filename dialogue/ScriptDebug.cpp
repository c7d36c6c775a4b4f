/*
 * Holds one process-wide switch and passes script messages on to the interface manager only while
 * that switch is on.
 */
#include "dialogue/ScriptDebug.h"

#include "ui/cInterfaceManager.h"

namespace {

bool scriptDebug = false;

constexpr int32_t MESSAGE_X = 250;
constexpr int32_t MESSAGE_Y = 500;
constexpr float MESSAGE_LIFE = 10000.0f;
constexpr float WHITE = 255.0f;

}  // namespace

bool IsScriptDebugOn() { return scriptDebug; }

void SetScriptDebug(bool on) { scriptDebug = on; }

void ShowScriptMessage(const char* text) {
    if (!scriptDebug || text == nullptr) return;
    // Without an interface manager the message is dropped, not kept for later.
    if (cInterfaceManager* interface = GetInterfaceManager()) {
        interface->ShowMessage(text, MESSAGE_X, MESSAGE_Y, MESSAGE_LIFE, WHITE, WHITE, WHITE, false, false);
    }
}
