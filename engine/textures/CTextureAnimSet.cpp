/*
 * Reads a text list of texture names and timed frames, holds manager references on those textures,
 * and steps through the frames by elapsed time. Load parses the list, LoadTextures then turns
 * names into texture ids, and Advance moves the current frame, whose texture index leads through
 * GetTextureRef to the id to draw. Free and the destructor give the references back through the
 * remembered manager, so the manager must outlive a set that holds any.
 */
#include "engine/textures/CTextureAnimSet.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/textures/CTextureManager.h"
#include "engine/textures/TextureFileLayout.h"

namespace {

// Whitespace-separated fields of a text list.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    bool Next(std::string_view& field) {
        const size_t start = text_.find_first_not_of(" \t\r\n\v\f", position_);
        if (start == std::string_view::npos) return false;
        size_t end = text_.find_first_of(" \t\r\n\v\f", start);
        if (end == std::string_view::npos) end = text_.size();
        field = text_.substr(start, end - start);
        position_ = end;
        return true;
    }

    // The whole field must be a number that fits an int: "12x" and "99999999999" both fail.
    bool NextInt(int& value) {
        std::string_view field;
        if (!Next(field)) return false;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        return error == std::errc() && end == field.data() + field.size();
    }

    // Fields left can be no more than half the characters left, plus one.
    size_t MaxFieldsLeft() const { return (text_.size() - position_) / 2 + 1; }

private:
    std::string_view text_;
    size_t position_ = 0;
};

constexpr std::string_view INK_EXTENSION = ".ink";
// A name with ".ink" appended must fit a texture name.
constexpr size_t MAX_LIST_NAME = TEXTURE_NAME_SIZE - 1 - INK_EXTENSION.size();

}  // namespace

// The sum is taken in 64 bits and clamped, so a long pause cannot overflow elapsed. With duration
// 100 and elapsed 80, adding 50 returns 30; adding 20 returns 0, so a frame that is exactly used
// up stays current until more time comes.
int TextureAnimFrame::AddTime(int milliseconds) {
    const int64_t total = int64_t{elapsed} + milliseconds;
    elapsed = total > INT32_MAX ? INT32_MAX : (total < INT32_MIN ? INT32_MIN : static_cast<int>(total));
    if (elapsed >= duration) return static_cast<int>(int64_t{elapsed} - duration);
    return 0;
}

CTextureAnimSet::~CTextureAnimSet() { Free(); }

bool CTextureAnimSet::Load(const char* fileName) {
    cFileHandle file;
    if (fileName == nullptr || file.OpenUntrusted(fileName, "rt") != 0) return false;
    std::string text;
    const bool read = file.ReadRest(text);
    file.Close();
    if (!read) return false;

    FieldReader fields(text);
    std::vector<TextureAnimEntry> textures;
    std::vector<TextureAnimFrame> frames;
    int textureCount = 0;
    // A count the remaining text cannot hold is refused before the loop: with 10 characters left,
    // at most 6 fields can follow.
    if (!fields.NextInt(textureCount) || textureCount < 0 ||
        static_cast<size_t>(textureCount) > fields.MaxFieldsLeft()) {
        DebugLog("CTextureAnimSet::Load : (ERROR) : %s: bad texture count\n", fileName);
        return false;
    }
    for (int i = 0; i < textureCount; ++i) {
        std::string_view name;
        if (!fields.Next(name)) {
            DebugLog("CTextureAnimSet::Load : (ERROR) : %s: texture %d is missing\n", fileName, i);
            return false;
        }
        if (name.size() > MAX_LIST_NAME) {
            DebugLog("CTextureAnimSet::Load : (ERROR) : %s: texture name of %zu characters is too long\n", fileName,
                     name.size());
            return false;
        }
        textures.push_back({std::string(name) + std::string(INK_EXTENSION), -1});
    }
    int frameCount = 0;
    if (!fields.NextInt(frameCount) || frameCount < 0 || static_cast<size_t>(frameCount) > fields.MaxFieldsLeft()) {
        DebugLog("CTextureAnimSet::Load : (ERROR) : %s: bad frame count\n", fileName);
        return false;
    }
    for (int i = 0; i < frameCount; ++i) {
        std::string_view name;
        TextureAnimFrame frame;
        if (!fields.Next(name) || !fields.NextInt(frame.textureIndex) || !fields.NextInt(frame.duration)) {
            DebugLog("CTextureAnimSet::Load : (ERROR) : %s: frame %d is incomplete\n", fileName, i);
            return false;
        }
        // Advance sums the durations and subtracts them from the time left, so a negative one
        // would upset its loop.
        if (name.size() > MAX_LIST_NAME || frame.duration < 0) {
            DebugLog("CTextureAnimSet::Load : (ERROR) : %s: frame %d has a bad name or duration\n", fileName, i);
            return false;
        }
        frame.name = std::string(name);
        frames.push_back(std::move(frame));
    }

    // The old contents go only now that the whole list has parsed; every earlier return leaves the
    // set as it was.
    Free();
    textures_ = std::move(textures);
    frames_ = std::move(frames);
    fileName_ = fileName;
    return true;
}

// References taken before a failure stay held until ReleaseTextures or Free. Each entry's id is
// overwritten, so release the held ones before calling this again.
bool CTextureAnimSet::LoadTextures(CTextureManager* manager) {
    if (manager == nullptr) return false;
    manager_ = manager;
    for (TextureAnimEntry& entry : textures_) {
        entry.textureId = manager->AddTextureRef(entry.name.c_str(), 1);
        if (entry.textureId == -1) return false;
    }
    return true;
}

void CTextureAnimSet::ReleaseTextures() {
    for (TextureAnimEntry& entry : textures_) {
        if (entry.textureId != -1 && manager_ != nullptr) manager_->RemoveTextureRef(entry.textureId);
        entry.textureId = -1;
    }
}

int CTextureAnimSet::Advance(int milliseconds) {
    if (currentFrame_ < 0) NextFrame();
    if (currentFrame_ < 0) return 0;
    int excess = frames_[static_cast<size_t>(currentFrame_)].AddTime(milliseconds);
    changed_ = false;
    if (excess <= 0) return excess;

    int64_t cycle = 0;
    for (const TextureAnimFrame& frame : frames_) cycle += frame.duration;
    // With every duration 0 there is no cycle to divide by and no frame would use up time, so the
    // loop below could not end.
    if (cycle == 0) {
        NextFrame();
        changed_ = true;
        return 0;
    }
    // With durations 100 and 50 and 470 left, (470 - 1) % 150 + 1 gives 20. Shifting by one keeps
    // the result in 1 to 150, so exactly 300 becomes 150, not 0, and still ends on the frame a
    // full walk would reach.
    while (excess > 0) {
        // Entering a frame with a whole cycle more time ends in the same
        // place, so the surplus cycles are dropped first.
        if (excess > cycle) excess = static_cast<int>((excess - 1) % cycle + 1);
        NextFrame();
        excess = frames_[static_cast<size_t>(currentFrame_)].AddTime(excess);
        changed_ = true;
    }
    return excess;
}

// Clearing elapsed on entry drops what the frame gathered on its last showing, so AddTime measures
// from zero.
void CTextureAnimSet::NextFrame() {
    if (frames_.empty()) return;
    currentFrame_ = (currentFrame_ < 0 || currentFrame_ + 1 >= static_cast<int>(frames_.size())) ? 0 : currentFrame_ + 1;
    frames_[static_cast<size_t>(currentFrame_)].elapsed = 0;
}

bool CTextureAnimSet::SetFrame(int index) {
    if (index < 0 || index >= static_cast<int>(frames_.size())) return false;
    currentFrame_ = index;
    frames_[static_cast<size_t>(index)].elapsed = 0;
    changed_ = true;
    return true;
}

int CTextureAnimSet::GetTextureRef(int entryIndex) const {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(textures_.size())) return -1;
    return textures_[static_cast<size_t>(entryIndex)].textureId;
}

int CTextureAnimSet::GetCurrentTextureIndex() const {
    if (currentFrame_ < 0) return -1;
    return frames_[static_cast<size_t>(currentFrame_)].textureIndex;
}

// ReleaseTextures needs the entries and the manager, so it runs before either is cleared.
void CTextureAnimSet::Free() {
    ReleaseTextures();
    frames_.clear();
    textures_.clear();
    fileName_.clear();
    currentFrame_ = -1;
    manager_ = nullptr;
}
