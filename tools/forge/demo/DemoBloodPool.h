#pragma once

#include <string_view>

namespace forge {

// The pool a wounded creature bleeds where it lies: the flat model
// "blood.wsm" under "<folder>/data/wsm" and its nineteen pictures
// "bloodp00.ink" to "bloodp18.ink" under "<folder>/data/ink", the pool
// spreading from a few drops to its full size. False when a file cannot be
// written.
bool WriteDemoBloodPool(std::string_view folder);

}  // namespace forge
