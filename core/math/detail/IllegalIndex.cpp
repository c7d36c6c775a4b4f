/*
 * Joins message, decimal index and line feed into one string before exiting the program.
 */
#include "core/math/detail/IllegalIndex.h"

#include <string>

#include "platform/debug/DebugOutput.h"

void ExitOnIllegalIndex(const char* message, int index) {
    std::string text(message);
    text += std::to_string(index);
    text += '\n';
    platform::ExitWithMessage(text, 1);
}
