/*
 * Writes the demo folder's settings and options files, which treat an existing file differently.
 * The settings are rebuilt on every call, with a fresh install section first and the older file's
 * remaining lines after it, while existing options are left untouched. Both paths are joined to
 * base without a separator, so base must end in a slash.
 */
#include "tools/forge/demo/DemoSettings.h"

#include <string_view>

#include "core/ByteWriter.h"
#include "core/InstallKey.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

using platform::Config;

constexpr std::string_view INSTALL_DIR_VALUE = "InstallDir";

// The lines of the older file but the install key's two folder values.
std::string PlayersLines(std::string_view older) {
    std::string kept;
    // Lines ahead of the first section header belong to no section and are kept.
    bool inInstallKey = false;
    while (!older.empty()) {
        const size_t end = older.find('\n');
        const std::string_view line = older.substr(0, end);
        // The last line may lack a newline. Then end is npos, and end + 1 would wrap to 0, remove
        // nothing and keep the loop running for ever.
        older.remove_prefix(end == std::string_view::npos ? older.size() : end + 1);
        const std::string_view text = Config::Trim(line);
        if (!text.empty() && text.front() == '[') {
            const size_t close = text.find(']');
            // A length, not a position, as the name starts after the bracket: in "[Abc]" close is
            // 4 and the name 3 long. Without a closing bracket the rest of the line is the name.
            const size_t nameEnd = close == std::string_view::npos ? close : close - 1;
            inInstallKey = Config::SameName(Config::Trim(text.substr(1, nameEnd)), INSTALL_KEY);
        } else if (inInstallKey) {
            const std::string_view name = Config::Trim(text.substr(0, text.find('=')));
            if (Config::SameName(name, INSTALL_SOURCE_VALUE) || Config::SameName(name, INSTALL_DIR_VALUE)) continue;
        }
        // Trimming serves the comparisons only; the line goes back with its own spacing. A last
        // line without a newline gains one.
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
    // Order and widths make up the file's layout: two 32-bit numbers, four single bytes, three
    // 32-bit numbers and a float, 28 bytes in all.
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
