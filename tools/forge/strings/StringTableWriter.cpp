/*
 * Builds a string table as two counts, one start offset per string and then all characters run
 * together. Strings have no terminators, so their ends follow from the next offset or the total.
 */
#include "tools/forge/strings/StringTableWriter.h"

#include "core/ByteWriter.h"
#include "core/StringTableLayout.h"
#include "tools/forge/ForgeFile.h"

namespace forge {

std::vector<uint8_t> BuildStringTable(const std::vector<std::u16string>& strings) {
    uint32_t characterCount = 0;
    for (const std::u16string& text : strings) characterCount += static_cast<uint32_t>(text.size());

    ByteWriter writer;
    writer.U32(static_cast<uint32_t>(strings.size()));
    writer.U32(characterCount);
    // Offsets count 16-bit units, not bytes: "ab", "" and "cde" start at 0, 2 and 2.
    uint32_t offset = 0;
    for (const std::u16string& text : strings) {
        writer.U32(offset);
        offset += static_cast<uint32_t>(text.size());
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        for (char16_t character : strings[i]) {
            // The scrambling takes the string's index, not the character's position, so the
            // strings' order matters here too.
            writer.U16(stringtable::ScrambleCharacter(static_cast<uint16_t>(character), static_cast<uint32_t>(i)));
        }
    }
    return writer.Take();
}

bool WriteStringTable(std::string_view path, const std::vector<std::u16string>& strings) {
    return WriteFile(path, BuildStringTable(strings));
}

}  // namespace forge
