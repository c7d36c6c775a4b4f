#pragma once

#include <string>
#include <string_view>

namespace platform {

// The value of the process environment's variable, empty when it is not
// set: for values that must not be kept in a settings file.
std::string EnvironmentValue(std::string_view name);

}  // namespace platform
