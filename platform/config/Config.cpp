/*
 * Reads INI text into a map of sections, each a map of keys to values, and answers lookups from
 * it. Section and key names are folded to lower case both when stored and when looked up, which is
 * what makes them ignore case; values keep theirs. One process-wide Config is created on first use
 * and replaced whole by ReloadConfig.
 */
#include "platform/config/Config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "platform/fs/File.h"

namespace platform {
namespace {

std::unique_ptr<Config> globalConfig;

}  // namespace

std::string Config::Fold(std::string_view text) {
    std::string folded(text);
    // The cast to unsigned char matters: tolower is undefined for negative values, which plain
    // char can hold.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string_view Config::Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool Config::SameName(std::string_view a, std::string_view b) { return a.size() == b.size() && Fold(a) == Fold(b); }

void Config::Parse(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline is still parsed: find gives npos, the whole rest is the
        // line, and the text becomes empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // For "[NETCORE]" the bracket closes at index 8, so 7 characters are taken from index
            // 1. Without a closing bracket the rest of the line is the name.
            section = Fold(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // The first '=' splits the line, so a value may contain more of them. A repeated key keeps
        // its last value, and a section that appears twice is merged.
        sections_[section][Fold(Trim(line.substr(0, equals)))] = std::string(Trim(line.substr(equals + 1)));
    }
}

bool Config::Load(std::string_view path) {
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    Parse(text);
    return true;
}

bool Config::HasSection(std::string_view section) const { return sections_.count(Fold(section)) != 0; }

bool Config::GetValue(std::string_view section, std::string_view key, std::string& value) const {
    const auto s = sections_.find(Fold(section));
    if (s == sections_.end()) return false;
    const auto k = s->second.find(Fold(key));
    if (k == s->second.end()) return false;
    value = k->second;
    return true;
}

std::string Config::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::string value;
    return GetValue(section, key, value) ? value : std::string(fallback);
}

int Config::GetInt(std::string_view section, std::string_view key, int fallback) const {
    std::string value;
    if (!GetValue(section, key, value)) return fallback;
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole value must be a number that fits an int: "12" gives 12, while "12px", an empty
    // value or one too large gives the fallback.
    return error == std::errc() && end == value.data() + value.size() ? number : fallback;
}

void Config::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    sections_[Fold(section)][Fold(key)] = std::string(value);
}

std::string Config::GetPlatformSetting(std::string_view key, std::string_view fallback) const {
    std::string variable = "ZARN2_";
    for (char c : key) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A variable that is set but empty still wins over the file. The key "video" is looked up as
    // ZARN2_VIDEO.
    if (const char* fromEnvironment = std::getenv(variable.c_str())) return fromEnvironment;
    return GetString("platform", key, fallback);
}

Config& GetConfig() {
    if (!globalConfig) ReloadConfig();
    return *globalConfig;
}

void ReloadConfig(std::string_view path) {
    auto config = std::make_unique<Config>();
    // The result is not needed: an unreadable file leaves an empty Config, which is installed all
    // the same, so lookups give their fallbacks.
    config->Load(path);
    // Destroys the previous Config, so references obtained from GetConfig before this must not be
    // used afterwards.
    globalConfig = std::move(config);
}

}  // namespace platform
