#pragma once

#include <string>
#include <string_view>

namespace platform {

// Converts text typed on the host (UTF-8) into the game's single-byte
// character set, which matches Latin-1: characters up to U+00FF become one
// byte each; control characters, characters beyond U+00FF and malformed
// sequences are left out.
std::string TypedTextToBytes(std::string_view utf8);

}  // namespace platform
