#include "tools/forge/demo/DemoSettings.h"

#include <cctype>
#include <string_view>

#include "core/ByteWriter.h"
#include "core/InstallKey.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

constexpr std::string_view INSTALL_DIR_VALUE = "InstallDir";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
    return text;
}

// Settings-file names compare ignoring case, as the game reads them.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The lines of the older file but the install key's two folder values.
std::string PlayersLines(std::string_view older) {
    std::string kept;
    bool inInstallKey = false;
    while (!older.empty()) {
        const size_t end = older.find('\n');
        const std::string_view line = older.substr(0, end);
        older.remove_prefix(end == std::string_view::npos ? older.size() : end + 1);
        const std::string_view text = Trimmed(line);
        if (!text.empty() && text.front() == '[') {
            const size_t close = text.find(']');
            inInstallKey = SameName(Trimmed(text.substr(1, close == std::string_view::npos ? close : close - 1)),
                                    INSTALL_KEY);
        } else if (inInstallKey) {
            const std::string_view name = Trimmed(text.substr(0, text.find('=')));
            if (SameName(name, INSTALL_SOURCE_VALUE) || SameName(name, INSTALL_DIR_VALUE)) continue;
        }
        kept.append(line);
        kept.push_back('\n');
    }
    return kept;
}

}  // namespace

bool WriteDemoSettings(const std::string& base) {
    const std::string path = base + "zarn2.ini";
    const std::string install = std::string("[") + INSTALL_KEY + "]\n" + INSTALL_SOURCE_VALUE + "=" + base + "\n" +
                                std::string(INSTALL_DIR_VALUE) + "=" + base + "\n";
    std::string older;
    if (!platform::PathExists(path) || !platform::ReadWholeFile(path, older)) return WriteTextFile(path, install);
    return WriteTextFile(path, install + PlayersLines(older));
}

bool WriteDemoOptions(const std::string& base) {
    const std::string path = base + "data/options.prf";
    if (platform::PathExists(path)) return true;
    // Actor detail 1, shadow detail 2, voice on, volumes 7 and 7, mouse
    // speed step 4, combat speed 5.0.
    ByteWriter options;
    options.I32(1);
    options.I32(2);
    options.U8(1);
    options.U8(0);
    options.U8(0);
    options.U8(0);
    options.I32(7);
    options.I32(7);
    options.I32(4);
    options.F32(5.0f);
    return WriteFile(path, options.Data());
}

}  // namespace forge
