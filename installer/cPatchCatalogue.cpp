#include "installer/cPatchCatalogue.h"

#include <cstring>
#include <map>

#include "installer/CatalogueLayout.h"
#include "installer/InstallerLog.h"
#include "installer/cCheckSum.h"
#include "platform/fs/File.h"

namespace {

uint32_t Word(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A name as the game folder finds it: letter case and the kind of slash
// make no difference.
std::string NameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

cPatchCatalogue::cPatchCatalogue() = default;

cPatchCatalogue::~cPatchCatalogue() = default;

bool cPatchCatalogue::IsOpen() const { return file_ != nullptr && file_->IsOpen(); }

void cPatchCatalogue::Close() {
    file_.reset();
    entries_.clear();
}

bool cPatchCatalogue::IsSafeName(std::string_view name) {
    if (name.empty() || name.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (true) {
        const size_t end = name.find_first_of("\\/", start);
        const std::string_view component = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool cPatchCatalogue::IsDistinctName(const std::string& name, uint32_t index,
                                     std::map<std::string, uint32_t>& seen) {
    const std::string key = NameKey(name);
    if (key.size() >= BACKUP_SUFFIX.size() &&
        key.compare(key.size() - BACKUP_SUFFIX.size(), std::string::npos, BACKUP_SUFFIX) == 0) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : entry %u names '%s', the name of a backup\n", index,
                     name.c_str());
        return false;
    }
    const auto [earlier, added] = seen.emplace(key, index);
    if (!added) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : entries %u and %u both name '%s'\n", earlier->second, index,
                     name.c_str());
        return false;
    }
    return true;
}

int cPatchCatalogue::Open(std::string_view path) {
    Close();
    path_ = path;
    file_ = std::make_unique<platform::File>();
    if (!file_->Open(path, "rb")) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : cannot open %s\n", path_.c_str());
        Close();
        return RESULT_NO_CATALOGUE;
    }
    int64_t fileSize = -1;
    if (file_->Seek(0, 2)) fileSize = file_->Tell();
    if (fileSize < 0 || !file_->Seek(0, 0) || !ReadTable(fileSize)) {
        Close();
        return RESULT_BAD_DATA;
    }
    return RESULT_OK;
}

bool cPatchCatalogue::ReadTable(int64_t fileSize) {
    uint8_t header[catalogue::HEADER_SIZE];
    if (file_->Read(header, 1, sizeof header) != sizeof header) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : %s is shorter than its header\n", path_.c_str());
        return false;
    }
    const uint32_t count = Word(header);
    const uint32_t endOffset = Word(header + 4);
    if (count > catalogue::MAX_ENTRIES) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : %s holds %u entries, more than %u\n", path_.c_str(), count,
                     catalogue::MAX_ENTRIES);
        return false;
    }
    std::vector<uint8_t> records(size_t{count} * catalogue::RECORD_SIZE);
    if (file_->Read(records.data(), 1, records.size()) != records.size()) {
        InstallerLog("cPatchCatalogue::Open : (ERROR) : %s is shorter than its %u records\n", path_.c_str(), count);
        return false;
    }

    std::vector<sCatalogueEntry> entries(count);
    std::map<std::string, uint32_t> names;
    for (uint32_t index = 0; index < count; ++index) {
        const uint8_t* record = records.data() + size_t{index} * catalogue::RECORD_SIZE;
        const void* terminator = std::memchr(record, 0, catalogue::NAME_SIZE);
        if (terminator == nullptr) {
            InstallerLog("cPatchCatalogue::Open : (ERROR) : the name of entry %u does not end inside its %zu bytes\n",
                         index, catalogue::NAME_SIZE);
            return false;
        }
        sCatalogueEntry& entry = entries[index];
        entry.name.assign(reinterpret_cast<const char*>(record),
                          static_cast<const uint8_t*>(terminator) - record);
        entry.offset = Word(record + catalogue::OFFSET_FIELD);
        entry.crc = Word(record + catalogue::CRC_FIELD);
        if (!IsSafeName(entry.name)) {
            InstallerLog("cPatchCatalogue::Open : (ERROR) : entry %u names '%s', which leaves the install folder\n",
                         index, entry.name.c_str());
            return false;
        }
        if (!IsDistinctName(entry.name, index, names)) return false;
    }

    // Bodies follow the table in record order and end inside the file.
    uint64_t previous = catalogue::TableEnd(count);
    for (uint32_t index = 0; index <= count; ++index) {
        const uint64_t start = index < count ? entries[index].offset : endOffset;
        if (start < previous || static_cast<int64_t>(start) > fileSize) {
            InstallerLog("cPatchCatalogue::Open : (ERROR) : offset %u of entry %u lies outside %llu..%lld\n",
                         static_cast<uint32_t>(start), index, static_cast<unsigned long long>(previous),
                         static_cast<long long>(fileSize));
            return false;
        }
        if (index > 0) entries[index - 1].length = static_cast<uint32_t>(start - previous);
        previous = start;
    }
    entries_ = std::move(entries);
    return true;
}

int64_t cPatchCatalogue::EntryLength(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
    return entries_[static_cast<size_t>(index)].length;
}

int cPatchCatalogue::ReadEntry(uint32_t index, std::vector<uint8_t>& body) {
    if (!IsOpen() || index >= GetCount()) return RESULT_NO_BYTES;
    const sCatalogueEntry& entry = entries_[index];
    body.assign(entry.length, 0);
    size_t got = 0;
    if (entry.length > 0) {
        if (!file_->Seek(entry.offset, 0)) return RESULT_NO_BYTES;
        got = file_->Read(body.data(), 1, body.size());
        if (got == 0) {
            InstallerLog("cPatchCatalogue::ReadEntry : (ERROR) : no byte of entry %u '%s' could be read\n", index,
                         entry.name.c_str());
            return RESULT_NO_BYTES;
        }
    }
    if (got < body.size() || cCheckSum::Compute(body.data(), body.size()) != entry.crc) {
        InstallerLog("cPatchCatalogue::ReadEntry : (ERROR) : entry %u '%s' fails its checksum\n", index,
                     entry.name.c_str());
        return RESULT_BAD_DATA;
    }
    return RESULT_OK;
}
