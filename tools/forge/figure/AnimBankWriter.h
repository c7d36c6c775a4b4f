#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forge {

struct AnimBankClip {
    std::string name;            // entry name, at most 51 characters (longer is cut)
    std::vector<uint8_t> image;  // a binary figure image
};

// A clip bank (".cnb"): header, index, then the clip images in order, each
// entry holding its image's offset.
std::vector<uint8_t> WriteAnimBank(const std::vector<AnimBankClip>& clips, uint32_t secondWord = 0);

}  // namespace forge
