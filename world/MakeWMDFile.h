#pragma once

#include <cstdint>

namespace platform {
class File;
}

// Builds a level's world-map data (".wmd") at the output path from an open
// text source, read from its current position (the caller rewinds and
// closes it): the width W and height H in units, then W x H unit names row
// by row from the top. A name beginning with "#" is a square without an
// image; every other name is a unit whose image is the name + ".mcz". Units
// are listed in the order of their last occurrence. flag is kept as the
// map's dungeon flag.
//
// False with one log line when the source or the output fails; the output
// is written under a temporary name and replaces the target only when
// complete. A relative output path names a file of the generated-files
// folder when one is set.
bool MakeWMDFile(const char* outputPath, platform::File& source, uint8_t flag);
