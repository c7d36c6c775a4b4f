#pragma once

#include <cstddef>

// Names of the story (characters, unique tags, game flags, variables) count
// only their first SHORT_NAME_LENGTH characters and ignore the case of the
// letters A-Z. A name ends at its first zero or at that length, so fixed
// fields without a terminating zero compare safely.
constexpr size_t SHORT_NAME_LENGTH = 8;

// Whether the two names agree in their first SHORT_NAME_LENGTH characters.
// A null name agrees with nothing.
bool SameShortName(const char* a, const char* b);
