/*
 * Keeps a level's text in one character buffer and hands out pointers into it: Load cuts the
 * copied bytes into lines in place, and Get looks a line up by number. Since the entries point
 * into the buffer, both are replaced and cleared together, and a pointer taken from Get holds only
 * until the next Load or Free.
 */
#include "world/CLevelStrings.h"

#include <string>

#include "core/cFileHandle.h"

CLevelStrings::CLevelStrings() = default;

CLevelStrings::~CLevelStrings() = default;

void CLevelStrings::Load(std::span<const uint8_t> bytes) {
    Free();
    size_t count = 0;
    bool inPiece = false;
    for (uint8_t byte : bytes) {
        if (byte == '\n') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++count;
        }
    }
    // Every line ends in a terminator of its own inside the copy.
    text_.assign(bytes.begin(), bytes.end());
    // Closes a last line that has no line end. It is pushed before any entry is taken, because
    // growing the buffer may move it.
    text_.push_back('\0');
    entries_.assign(count, nullptr);
    size_t entry = 0;
    bool inLine = false;
    for (char& c : text_) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = '\0';
            inLine = false;
        } else if (!inLine) {
            inLine = true;
            // A lone CR ends a line here but not in the count above, so lines beyond the count are
            // dropped: "A\rB\n" counts 1 and keeps only A.
            if (entry < count) entries_[entry++] = &c;
        }
    }
}

bool CLevelStrings::LoadFile(const char* name) {
    cFileHandle file;
    if (file.Open(name, "rb") != 0) return false;
    std::string contents;
    if (!file.ReadRest(contents)) return false;
    Load(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()));
    return true;
}

void CLevelStrings::Free() {
    entries_.clear();
    text_.clear();
}

const char* CLevelStrings::Get(int32_t n) const {
    if (entries_.empty()) return nullptr;
    if (n < 0 || n >= GetCount()) n = 0;
    return entries_[static_cast<size_t>(n)];
}

CLevelStrings& GetLevelStrings() {
    static CLevelStrings strings;
    return strings;
}
