/*
 * Copies the name to get the terminated string getenv needs, and turns null into an empty string.
 */
#include "platform/config/Environment.h"

#include <cstdlib>

namespace platform {

std::string EnvironmentValue(std::string_view name) {
    const std::string variable(name);
    const char* value = std::getenv(variable.c_str());
    return value != nullptr ? value : "";
}

}  // namespace platform
