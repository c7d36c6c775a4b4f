#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// The settings file that stands in for the registry and the private profile:
// "zarn2.ini" in the working directory. Each registry key is a section named
// by its full key path, for example
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Quellbrook Studios\Zarnholt 2]
//   InstallSource=/media/cdrom
// and the network engine's profile section is [NETCORE]. Section and key
// names compare ignoring case, as the registry does. A missing file, section
// or key behaves like a missing registry key.
//
// The [platform] section holds this port's own settings (video = window,
// fullscreen or headless; audio = on or off; frames = a frame limit for
// headless runs; input = an input script to play). An environment variable ZARN2_<KEY> (upper case) overrides
// the [platform] value of the same key.
class Config {
public:
    // Parses INI text; lines are "[section]", "key=value", or comments
    // beginning with ';' or '#'. Spaces around names and values are trimmed.
    void Parse(std::string_view text);
    // Reads and parses the file; false when it cannot be read (the settings
    // stay empty).
    bool Load(std::string_view path);

    // True when the section exists (a registry key that opens).
    bool HasSection(std::string_view section) const;
    // True and the value when the key exists in the section.
    bool GetValue(std::string_view section, std::string_view key, std::string& value) const;
    // The value, or the fallback when missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // A [platform] setting, with its environment override.
    std::string GetPlatformSetting(std::string_view key, std::string_view fallback) const;

    // A name or value with the spaces around it cut off, as the file's
    // lines are read.
    static std::string_view Trim(std::string_view text);
    // True when two section or key names are the same name (case ignored).
    static bool SameName(std::string_view a, std::string_view b);

private:
    static std::string Fold(std::string_view text);
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The process-wide settings, loaded from "zarn2.ini" on first use.
Config& GetConfig();
// Reloads the process-wide settings from the given file (tests and start-up).
void ReloadConfig(std::string_view path = "zarn2.ini");

}  // namespace platform
