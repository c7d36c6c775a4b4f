/*
 * Converts save headers and named-character records to and from fixed-size byte images, and
 * builds, parses and lists save file names. The encoders append fields to a ByteWriter and hand
 * the result to CopyOut; the decoders read the same fields in the same order, so a change to one
 * side needs the same change on the other. ListSaves runs each file of a folder through SavePath,
 * ReadSaveHeaderOf and DecodeSaveHeader. No state is kept between calls.
 */
#include "core/SaveGameRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/NamedCharacterRecord.h"
#include "core/cFileHandle.h"
#include "platform/fs/FileSystem.h"

namespace {

// SaveFileName spells this prefix and the suffix out again in its format string, so the two places
// must change together.
constexpr std::string_view FILE_PREFIX = "tqs_";
constexpr std::string_view FILE_SUFFIX = ".sav";
// A save's number is written with exactly this many digits, zero padded.
constexpr size_t NUMBER_DIGITS = 10;
// Pads the dead flag to four bytes: 80 + 1 + 3 = 84, and the state and two factors of 4 bytes each
// bring the record to 96.
constexpr size_t NAMED_RESERVED = 3;

// The output is zeroed first, so a writer that holds fewer than N bytes leaves zeros at the end
// instead of old memory; one that holds more is cut at N.
template <size_t N>
void CopyOut(const ByteWriter& writer, std::span<uint8_t, N> out) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    std::copy_n(writer.Data().begin(), std::min(N, writer.Size()), out.begin());
}

}  // namespace

void EncodeSaveHeader(const sSaveHeader& header, std::span<uint8_t, save_layout::HEADER_SIZE> out) {
    ByteWriter writer;
    // Cutting at 79 characters leaves the last byte of the 80-byte field for the terminating zero.
    // The version then lands at offset 80 and the thing count at 84.
    const std::string_view name =
        std::string_view(header.name).substr(0, std::min(header.name.size(), save_layout::MAX_NAME_LENGTH));
    writer.FixedString(name, save_layout::NAME_SIZE);
    writer.U32(header.version);
    writer.I32(header.thingCount);
    CopyOut(writer, out);
}

// Takes the version and thing count as they stand; a caller that relies on their range checks it
// itself.
sSaveHeader DecodeSaveHeader(std::span<const uint8_t, save_layout::HEADER_SIZE> bytes) {
    ByteReader reader(bytes);
    sSaveHeader header;
    header.name = reader.FixedString(save_layout::NAME_SIZE);
    header.version = reader.U32();
    header.thingCount = reader.I32();
    return header;
}

void EncodeNamedCharacter(const NamedCharacterRecord& record,
                          std::span<uint8_t, save_layout::NAMED_RECORD_SIZE> out) {
    ByteWriter writer;
    // The length is bounded by the field, so a name that fills it without a zero is not read past
    // its end.
    const size_t length = strnlen(record.name, sizeof record.name);
    writer.FixedString(std::string_view(record.name, length), save_layout::NAMED_NAME_SIZE);
    writer.U8(record.deadFlag);
    writer.Zeros(NAMED_RESERVED);
    writer.I32(record.state);
    writer.F32(record.merchantBuyFactor);
    writer.F32(record.merchantSellFactor);
    CopyOut(writer, out);
}

void DecodeNamedCharacter(std::span<const uint8_t, save_layout::NAMED_RECORD_SIZE> bytes,
                          NamedCharacterRecord& record) {
    ByteReader reader(bytes);
    // Copies the whole field, including whatever follows the first zero.
    reader.Bytes(record.name, save_layout::NAMED_NAME_SIZE);
    record.name[NamedCharacterRecord::NAME_LENGTH - 1] = '\0';
    record.deadFlag = reader.U8();
    reader.Skip(NAMED_RESERVED);
    record.state = reader.I32();
    record.merchantBuyFactor = reader.F32();
    record.merchantSellFactor = reader.F32();
}

const char* SaveFolder(bool network) {
    return network ? save_layout::NETWORK_FOLDER : save_layout::SINGLE_PLAYER_FOLDER;
}

// The largest 32-bit number, 4294967295, has ten digits, so each name is 18 characters long and
// fits the buffer. Number 42 gives "tqs_0000000042.sav".
std::string SaveFileName(uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "tqs_%010u.sav", number);
    return name;
}

bool ParseSaveFileName(std::string_view fileName, uint32_t& number) {
    // Must come first: it keeps the prefix and suffix from overlapping and the length subtractions
    // below from going under zero.
    if (fileName.size() <= FILE_PREFIX.size() + FILE_SUFFIX.size()) return false;
    if (fileName.substr(0, FILE_PREFIX.size()) != FILE_PREFIX) return false;
    if (fileName.substr(fileName.size() - FILE_SUFFIX.size()) != FILE_SUFFIX) return false;
    const std::string_view digits =
        fileName.substr(FILE_PREFIX.size(), fileName.size() - FILE_PREFIX.size() - FILE_SUFFIX.size());
    // Only the padded form: "tqs_42.sav" would load "tqs_0000000042.sav".
    if (digits.size() != NUMBER_DIGITS) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Ten digits can still exceed 32 bits: "tqs_4294967296.sav" fails here. The caller's number is
    // written only after this last check.
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    number = value;
    return true;
}

std::string SavePath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    path += '/';
    path += fileName;
    return path;
}

std::string StatePathOf(std::string_view savePath) {
    std::string path(savePath);
    path += save_layout::STATE_SUFFIX;
    return path;
}

bool ReadSaveHeaderOf(const std::string& path, sSaveHeader& header) {
    cFileHandle file;
    // A path from SaveFolder starts with '.', so cFileHandle takes the whole path as the
    // extension, finds no row for it and does not add "savegames/" a second time.
    if (file.Open(path.c_str(), "rb") != 0) {
        DebugLog("Can't open savefile.\n");
        return false;
    }
    uint8_t bytes[save_layout::HEADER_SIZE];
    // Asks for one item of 88 bytes, so a shorter file gives 0 items. The caller's header is
    // untouched on both failures, and the handle closes itself on return.
    if (file.Read(bytes, sizeof bytes, 1) != 1) {
        DebugLog("cLoadGameInterface::ProcessSaveFiles : Can't read file header.");
        return false;
    }
    header = DecodeSaveHeader(std::span<const uint8_t, save_layout::HEADER_SIZE>(bytes));
    return true;
}

std::vector<sSaveListEntry> ListSaves(std::string_view folder) {
    std::vector<sSaveListEntry> entries;
    for (const std::string& fileName : platform::ListFiles(folder, save_layout::FILE_PATTERN)) {
        sSaveHeader header;
        // One unreadable file costs only its own entry. Names are not checked with
        // ParseSaveFileName here, so a listed file need not have a number.
        if (!ReadSaveHeaderOf(SavePath(folder, fileName), header)) continue;
        entries.push_back({header.name, fileName});
    }
    // Since the numbers are zero padded to one length, byte order of the names the game builds is
    // also the order of their numbers.
    std::sort(entries.begin(), entries.end(),
              [](const sSaveListEntry& a, const sSaveListEntry& b) { return a.fileName < b.fileName; });
    return entries;
}
