#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forge {

// One frame of a texture animation list: a name, the index of its texture
// and its duration in milliseconds.
struct AnmFrame {
    std::string name;
    int textureIndex = 0;
    int duration = 0;
};

// The text of an ".anm" list: the texture count and the texture names
// (without ".ink"), then the frame count and one line per frame.
std::string BuildAnm(const std::vector<std::string>& textures, const std::vector<AnmFrame>& frames);
bool WriteAnm(std::string_view path, const std::vector<std::string>& textures, const std::vector<AnmFrame>& frames);

}  // namespace forge
