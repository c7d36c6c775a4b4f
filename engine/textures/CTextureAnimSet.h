#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTextureManager;

// One frame of a texture animation: the texture it shows (an index into the
// set's texture entries), how long it shows it and how long it has shown it.
struct TextureAnimFrame {
    std::string name;
    int textureIndex = -1;
    int duration = 0;
    int elapsed = 0;

    // Adds time; once the elapsed time reaches the duration, returns the time
    // beyond it (elapsed - duration), else 0.
    int AddTime(int milliseconds);
};

// A texture of the set: its file name (with ".ink") and the texture id the
// set holds a reference on, -1 for none.
struct TextureAnimEntry {
    std::string name;
    int textureId = -1;
};

// A texture animation for a rendered thing, read from an ".anm" list: the
// textures it uses and the frames it steps through by elapsed time.
class CTextureAnimSet {
public:
    CTextureAnimSet() = default;
    ~CTextureAnimSet();
    CTextureAnimSet(const CTextureAnimSet&) = delete;
    CTextureAnimSet& operator=(const CTextureAnimSet&) = delete;

    // Reads the list (a content name; the data-file layer finds its folder).
    // False, with the set left empty, when the file does not open or does not
    // hold the counts, names and frames it announces. Names are bounded so a
    // texture name with ".ink" fits the texture manager's 79 characters.
    bool Load(const char* fileName);
    // Takes a reference on every texture in order; the first that cannot be
    // loaded stops it with false (later entries stay without reference).
    bool LoadTextures(CTextureManager* manager);
    // Drops every reference held.
    void ReleaseTextures();
    // Steps by elapsed milliseconds and returns the time left over (0). A
    // time that spans whole cycles of the frames skips them without walking
    // each one; frames whose durations are all 0 step one frame per call.
    int Advance(int milliseconds);
    // From no frame to frame 0, else to the next, wrapping after the last.
    void NextFrame();
    // False for an index outside the frames; otherwise that frame starts over.
    bool SetFrame(int index);
    // The texture id of a texture entry, -1 for an index outside the entries.
    int GetTextureRef(int entryIndex) const;
    // Releases the textures and empties the set.
    void Free();

    // The current frame, -1 for none.
    int GetCurrentFrame() const { return currentFrame_; }
    // The texture entry index of the current frame, -1 for none.
    int GetCurrentTextureIndex() const;
    // True when the last Advance or SetFrame moved to another frame.
    bool HasChanged() const { return changed_; }
    int GetFrameCount() const { return static_cast<int>(frames_.size()); }
    int GetTextureCount() const { return static_cast<int>(textures_.size()); }
    const TextureAnimFrame& GetFrame(int index) const { return frames_[static_cast<size_t>(index)]; }
    const TextureAnimEntry& GetTexture(int index) const { return textures_[static_cast<size_t>(index)]; }
    const std::string& GetFileName() const { return fileName_; }

private:
    std::vector<TextureAnimFrame> frames_;
    std::string fileName_;
    int currentFrame_ = -1;
    std::vector<TextureAnimEntry> textures_;
    bool changed_ = false;
    CTextureManager* manager_ = nullptr;
};
