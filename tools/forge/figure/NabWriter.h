#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ByteWriter.h"
#include "tools/forge/figure/FigureDesc.h"

namespace forge {

// Builds a binary figure image ("NAB", animation only) piece by piece, so
// that tests can also build images that break the rules on purpose.
class NabWriter {
public:
    // "NAB", the major and the minor version.
    void Header(uint32_t major = NAT_MAJOR_VERSION, uint32_t minor = 0);
    // Four bytes of a tag, as given.
    void Tag(const char* tag);
    // "anim" and the track count.
    void BeginAnimation(uint32_t trackCount);
    // "node", the zero-ended bone name, the key count.
    void BeginTrack(std::string_view bone, uint32_t keyCount);
    // "frar": time, translation x y z, angles x y z.
    void FullKey(float time, const float translation[3], const float angles[3]);
    // "frae": time only.
    void TimeKey(float time);
    // "endt" and the time.
    void EndTime(float time);
    // "tode", the zero-ended bone name, the key count.
    void BeginRootTrack(std::string_view bone, uint32_t keyCount);
    // "frat": time, translation x y z.
    void RootKey(float time, const float translation[3]);
    // "done": ends a track or the section.
    void Done();

    ByteWriter& Raw() { return out_; }
    std::vector<uint8_t> Take() { return out_.Take(); }

private:
    ByteWriter out_;
};

// A complete clip image: header (major 3), one animation section with the
// tracks and the root track of the description, each track's end time when it
// has one. Key lists exist only in the text form and are not written.
std::vector<uint8_t> WriteNabClip(const NatAnimationDesc& animation);

}  // namespace forge
