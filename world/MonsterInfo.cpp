/*
 * Parses a text list of creatures into a fixed table and picks monster ids from it by difficulty
 * or by companion weight. Loading fills the records in line order, and that order matters
 * afterwards because companion weights refer to records by place. The picks draw no random numbers
 * themselves: they reduce the caller's number to the range they need, so the same arguments and
 * table give the same result. Load the list before picking; until then no record is eligible and
 * the picks fall back to record 0.
 */
#include "world/MonsterInfo.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "core/DebugLog.h"
#include "platform/fs/File.h"

namespace {

// A line is read up to this many characters.
constexpr size_t MAX_LINE = 1023;
// A longer name is cut to this length, not refused.
constexpr size_t MAX_NAME = 63;
// A number token longer than this is no number.
constexpr size_t MAX_NUMBER = 15;

// Splits at spaces, tabs and carriage returns, so a CR LF line end leaves nothing on the last
// token. The tokens are views into the line and must not outlive its text.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        tokens.push_back(line.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// A decimal number (an optional sign and digits); false for anything else.
bool Number(std::string_view token, int32_t& value) {
    if (token.empty() || token.size() > MAX_NUMBER) return false;
    const char* first = token.data();
    if (*first == '+') ++first;
    const auto [end, error] = std::from_chars(first, token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size();
}

// Clears the record first and copies the four numbers only once all have parsed, so a bad line
// keeps its name but stays ineligible. "Wolf 12 0 1 20 5 3 -1" gives id 12, guardian 0,
// difficulties 1 to 20 and the weights 5 and 3.
void FillRecord(sMonsterInfoRecord& record, std::string_view line) {
    record = sMonsterInfoRecord();
    const std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) return;
    record.name = std::string(tokens[0].substr(0, MAX_NAME));
    int32_t fields[4];
    for (size_t f = 0; f < 4; ++f) {
        if (f + 1 >= tokens.size() || !Number(tokens[f + 1], fields[f])) return;
    }
    record.monsterId = fields[0];
    record.guardian = fields[1];
    record.minimumDifficulty = fields[2];
    record.maximumDifficulty = fields[3];
    for (size_t j = 0; j < MonsterInfo::RECORD_COUNT && 5 + j < tokens.size(); ++j) {
        int32_t weight = 0;
        if (!Number(tokens[5 + j], weight)) break;
        // Entry 0's weight is always kept; from the next on a negative one
        // ends the list.
        if (j > 0 && weight < 0) break;
        record.companionWeights[j] = weight;
    }
}

}  // namespace

MonsterInfo::MonsterInfo() = default;

bool MonsterInfo::Load(const char* path) {
    std::string text;
    if (!platform::ReadWholeFile(path != nullptr ? path : "", text)) return false;
    LoadFromText(text);
    return true;
}

void MonsterInfo::LoadFromText(const std::string& text) {
    std::string_view rest(text);
    int32_t filled = 0;
    while (!rest.empty() && filled < RECORD_COUNT) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Cut only after rest has moved past the whole line, so the surplus is dropped and not
        // read as another line.
        line = line.substr(0, MAX_LINE);
        if (line.size() >= 2 && line[0] == '/' && line[1] == '/') continue;
        // A blank line also uses up a record and so shifts the places of those after it. Records
        // beyond the last line keep what they held.
        FillRecord(records_[filled++], line);
    }
}

int32_t MonsterInfo::PickMonsterFromDifficulty(int32_t difficulty, bool guardian, int32_t random) const {
    difficulty = std::clamp(difficulty, 0, MAX_DIFFICULTY);
    const auto eligible = [&](const sMonsterInfoRecord& record) {
        return record.guardian == (guardian ? 1 : 0) && record.minimumDifficulty <= difficulty &&
               difficulty <= record.maximumDifficulty;
    };
    const int32_t count = static_cast<int32_t>(std::count_if(std::begin(records_), std::end(records_), eligible));
    if (count == 0) {
        DebugLog("MonsterInfo::PickMonsterFromDifficulty could not find random monster in appropriate range.\n");
        return records_[0].monsterId;
    }
    // The remainder takes the sign of random, so a negative one is moved up: -1 with 3 eligible
    // records becomes 2, the last of them.
    int32_t k = random % count;
    if (k < 0) k += count;
    for (const sMonsterInfoRecord& record : records_) {
        // The test order matters: k counts down only on eligible records.
        if (eligible(record) && k-- == 0) return record.monsterId;
    }
    return records_[0].monsterId;
}

// Looks at ineligible records too, so id 0 also matches a record that was never filled.
int32_t MonsterInfo::FindById(int32_t monsterId) const {
    for (int32_t i = 0; i < RECORD_COUNT; ++i) {
        if (records_[i].monsterId == monsterId) return i;
    }
    return -1;
}

int32_t MonsterInfo::PickCompanion(int32_t position, int32_t random) const {
    const sMonsterInfoRecord* record = GetRecord(position);
    int64_t sum = 0;
    if (record != nullptr) {
        for (int32_t weight : record->companionWeights) sum += weight;
    }
    if (sum < 1) {
        DebugLog("%d", position);
        return records_[0].monsterId;
    }
    int64_t r = random % sum;
    if (r < 0) r += sum;
    // A remainder of 0 is raised to 1, since a running total of 0 would otherwise select entry 0
    // even at weight 0. With weights 0, 3, 2 the sum is 5: remainders 0 to 3 pick entry 1, and 4
    // picks entry 2.
    const int64_t wanted = r > 0 ? r : 1;
    int64_t total = 0;
    for (int32_t j = 0; j < RECORD_COUNT; ++j) {
        // The record cannot be null here, because a null one leaves the sum at 0 and has returned
        // above.
        total += record->companionWeights[j];
        if (total >= wanted) return records_[j].monsterId;
    }
    return records_[0].monsterId;
}

const sMonsterInfoRecord* MonsterInfo::GetRecord(int32_t position) const {
    if (position < 0 || position >= RECORD_COUNT) return nullptr;
    return &records_[position];
}

// Built on the first call with unfilled records; this does not load the file.
MonsterInfo& GetMonsterInfo() {
    static MonsterInfo list;
    return list;
}
