/*
 * Refuses addresses by exact text match against two lists. Both add methods go through Admits, so
 * a text already on either list is not added again. The file methods read and write the ban list
 * alone, one entry per line.
 */
#include "net/session/cKickList.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/cFileHandle.h"

bool cKickList::Admits(std::string_view ip) const {
    return !ip.empty() && ip.size() < MAX_TEXT && !IsKicked(ip);
}

bool cKickList::AddToBanList(std::string_view ip) {
    if (!Admits(ip)) return false;
    banList_.emplace_back(ip);
    return true;
}

bool cKickList::AddToKickList(std::string_view ip) {
    if (!Admits(ip)) return false;
    kickList_.emplace_back(ip);
    return true;
}

bool cKickList::IsKicked(std::string_view ip) const {
    const auto equal = [ip](const std::string& entry) { return entry == ip; };
    return std::any_of(banList_.begin(), banList_.end(), equal) ||
           std::any_of(kickList_.begin(), kickList_.end(), equal);
}

// Adds to the entries already held; a file that cannot be opened or read changes nothing.
void cKickList::ReadFile(const char* path) {
    cFileHandle file;
    if (file.Open(path, "rb") != 0) return;
    std::string contents;
    if (!file.ReadRest(contents)) return;
    size_t start = 0;
    int lineNumber = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string_view line(contents.data() + start, end - start);
        // With CRLF line ends the '\r' would stay in the entry, and the address would never match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        // Empty lines are passed over silently but still counted; repeated or overlong ones are
        // logged.
        if (!line.empty() && !AddToBanList(line)) {
            DebugLog("cServerObject::ReadKickFile : (WARNING) : skipped line %d of %s (%zu characters).\n", lineNumber,
                     path, line.size());
        }
        start = end + 1;
    }
}

bool cKickList::WriteFile(const char* path) const {
    cFileHandle file;
    if (file.Open(path, "wb") != 0) return false;
    // An empty list writes nothing and returns true.
    for (const std::string& entry : banList_) {
        if (file.Write(entry.data(), 1, entry.size()) != static_cast<int>(entry.size()) || file.Write("\n", 1, 1) != 1) {
            return false;
        }
    }
    return true;
}
