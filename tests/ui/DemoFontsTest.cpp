// The demo folder's five fonts as the game reads and draws them: every
// character draws a picture of its own in each font, no two characters the
// same one, and every character of the demo's texts (the string table, the
// conversations' lines and the levels' strings) has such a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "platform/fs/File.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceString.h"

namespace {

// The characters a text may hold: the printable ones of the 8-bit codes the
// string table hands out.
constexpr int FIRST_PRINTABLE = 32;
constexpr int LAST_PRINTABLE = 126;

bool IsBlank(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

class DemoFontsTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        ASSERT_TRUE(testsupport::CopyDemoData("."));
        MakeManager();
    }

    // The pixels a label of the one character lights in the text's own
    // colour, as rows of '#' and '.': what the player sees of it.
    std::string Picture(char c, int32_t font) {
        const char text[2] = {c, '\0'};
        const int32_t id = Show(Manager().AddString(text, 0, 0, font, nullptr, 400, 400, 0));
        auto* label = dynamic_cast<cInterfaceString*>(Manager().GetObject(id));
        std::string picture;
        if (label != nullptr && label->GetSourceSurface() != nullptr) {
            const platform::gfx::Surface& surface = *label->GetSourceSurface();
            for (int32_t y = 0; y < label->GetTextHeight(); ++y) {
                for (int32_t x = 0; x < label->GetTextWidth(); ++x) {
                    const uint16_t word =
                        testsupport::SurfaceWord(surface, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
                    picture += word == label->GetColour() ? '#' : '.';
                }
                picture += '\n';
            }
        }
        Manager().RemoveObject(id);
        return picture.find('#') != std::string::npos ? picture : std::string();
    }

    // Every character of the demo's texts.
    static std::set<unsigned char> TextCharacters() {
        std::set<unsigned char> used;
        const auto take = [&used](std::string_view text) {
            for (const char c : text) used.insert(static_cast<unsigned char>(c));
        };
        std::string bytes;
        EXPECT_TRUE(platform::ReadWholeFile("sfDat.dat", bytes));
        EXPECT_TRUE(LoadStringTableFromBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        for (int number = 0; number < GetStringCount(); ++number) {
            char text[4096] = {};
            GetString(number, text, sizeof text);
            take(text);
        }
        FreeStringTable();
        size_t files = 0;
        for (const char* folder : {"data/dialogue", "data/str"}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string extension = entry.path().extension().string();
                if (extension != ".zrn" && extension != ".str") continue;
                std::string text;
                EXPECT_TRUE(platform::ReadWholeFile(entry.path().string(), text)) << entry.path();
                take(text);
                ++files;
            }
        }
        EXPECT_GT(files, 2u) << "the conversations' lines and the levels' strings";
        return used;
    }
};

TEST_F(DemoFontsTest, EveryCharacterOfEachFontDrawsAPictureOfItsOwn) {
    for (int32_t font = 0; font < cInterfaceManager::INTERFACE_FONT_COUNT; ++font) {
        SCOPED_TRACE("font " + std::to_string(font));
        std::map<std::string, char> drawn;
        for (int code = FIRST_PRINTABLE; code <= LAST_PRINTABLE; ++code) {
            const char c = static_cast<char>(code);
            const std::string picture = Picture(c, font);
            if (c == ' ') {
                EXPECT_TRUE(picture.empty()) << "the space draws nothing";
                continue;
            }
            ASSERT_FALSE(picture.empty()) << "'" << c << "' draws nothing";
            const auto [at, fresh] = drawn.emplace(picture, c);
            EXPECT_TRUE(fresh) << "'" << c << "' draws as '" << at->second << "'";
        }
    }
}

TEST_F(DemoFontsTest, EachCharacterTheDemosTextsUseHasAGlyphInEveryFont) {
    const std::set<unsigned char> used = TextCharacters();
    ASSERT_GT(used.size(), 40u);
    for (const unsigned char c : used) {
        if (IsBlank(c)) continue;
        EXPECT_GE(c, FIRST_PRINTABLE) << "code " << static_cast<int>(c);
        EXPECT_LE(c, LAST_PRINTABLE) << "code " << static_cast<int>(c);
        for (int32_t font = 0; font < cInterfaceManager::INTERFACE_FONT_COUNT; ++font) {
            EXPECT_FALSE(Picture(static_cast<char>(c), font).empty())
                << "'" << c << "' (code " << static_cast<int>(c) << ") has no glyph in font " << font;
        }
    }
}

}  // namespace
