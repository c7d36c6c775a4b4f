/*
 * Builds the text of a texture animation list and writes it to a path.
 */
#include "tools/forge/textures/AnmWriter.h"

#include "tools/forge/ForgeFile.h"

namespace forge {

std::string BuildAnm(const std::vector<std::string>& textures, const std::vector<AnmFrame>& frames) {
    std::string text = std::to_string(textures.size()) + "\n";
    for (const std::string& name : textures) text += name + "\n";
    text += std::to_string(frames.size()) + "\n";
    for (const AnmFrame& frame : frames) {
        text += frame.name + " " + std::to_string(frame.textureIndex) + " " + std::to_string(frame.duration) + "\n";
    }
    return text;
}

bool WriteAnm(std::string_view path, const std::vector<std::string>& textures, const std::vector<AnmFrame>& frames) {
    return WriteTextFile(path, BuildAnm(textures, frames));
}

}  // namespace forge
