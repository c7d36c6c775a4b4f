#include "tools/forge/demo/DemoRosterFigures.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/textures/ImagePixelFormat.h"
#include "screens/frontend/CMiniSheet.h"
#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/figure/FigureShapes.h"
#include "tools/forge/textures/InkWriter.h"

namespace forge {

namespace {

constexpr int32_t RACES = 6;
constexpr int32_t CLASSES = 8;
constexpr int32_t VARIANTS = 4;
// Figure heights by race: human, dwarf, elf, orc, halfling, half-elf.
constexpr float RACE_HEIGHTS[RACES] = {72.0f, 58.0f, 70.0f, 78.0f, 48.0f, 70.0f};

// The race whose figures the model is, -1 when no race offers it.
int32_t RaceOf(int32_t model) {
    for (int32_t race = 0; race < RACES; ++race) {
        for (int32_t characterClass = 0; characterClass < CLASSES; ++characterClass) {
            const sModelChoice* choice = FindModelChoice(race, characterClass);
            if (choice != nullptr && (choice->firstModel == model || choice->secondModel == model)) return race;
        }
    }
    return -1;
}

std::string SkinName(int32_t model, int32_t variant) {
    return "pc" + std::to_string(model) + "v" + std::to_string(variant);
}

constexpr uint32_t MARK_SIZE = 32;

// The walk's destination marker: a white cross, drawn in the ring colour.
InkImage DestinationMarker() {
    std::vector<uint32_t> pixels(MARK_SIZE * MARK_SIZE, 0);
    for (uint32_t y = 0; y < MARK_SIZE; ++y) {
        for (uint32_t x = 0; x < MARK_SIZE; ++x) {
            const int32_t a = static_cast<int32_t>(x) - static_cast<int32_t>(y);
            const int32_t b = static_cast<int32_t>(x + y) - static_cast<int32_t>(MARK_SIZE - 1);
            if (std::abs(a) <= 2 || std::abs(b) <= 2) pixels[y * MARK_SIZE + x] = 0xFFFF;
        }
    }
    return MakeRawInk(g4444PixelFormat, MARK_SIZE, MARK_SIZE, pixels);
}

// The blob shadow under a figure: a black disc fading out to its rim.
InkImage BlobShadow() {
    std::vector<uint32_t> pixels(MARK_SIZE * MARK_SIZE, 0);
    const double middle = (MARK_SIZE - 1) / 2.0;
    for (uint32_t y = 0; y < MARK_SIZE; ++y) {
        for (uint32_t x = 0; x < MARK_SIZE; ++x) {
            const double r = std::hypot(x - middle, y - middle) / middle;
            if (r < 1.0) pixels[y * MARK_SIZE + x] = static_cast<uint32_t>(10.0 * (1.0 - r) + 0.5) << 12;
        }
    }
    return MakeRawInk(g4444PixelFormat, MARK_SIZE, MARK_SIZE, pixels);
}

// A 565 colour as 0x00RRGGBB, full intensity staying full; and back, keeping
// each channel's top bits.
uint32_t RgbOf565(uint16_t colour) {
    const uint32_t red = (colour >> 11) & 31u;
    const uint32_t green = (colour >> 5) & 63u;
    const uint32_t blue = colour & 31u;
    return ((red << 3 | red >> 2) << 16) | ((green << 2 | green >> 4) << 8) | (blue << 3 | blue >> 2);
}

uint32_t Rgb565Of(uint32_t rgb) { return ((rgb >> 8) & 0xF800u) | ((rgb >> 5) & 0x07E0u) | ((rgb >> 3) & 0x001Fu); }

}  // namespace

std::set<int32_t> DemoCharacterModels() {
    std::set<int32_t> models;
    for (int32_t race = 0; race < RACES; ++race) {
        for (int32_t characterClass = 0; characterClass < CLASSES; ++characterClass) {
            const sModelChoice* choice = FindModelChoice(race, characterClass);
            if (choice == nullptr) continue;
            models.insert(choice->firstModel);
            if (choice->secondModel != -1) models.insert(choice->secondModel);
        }
    }
    return models;
}

uint16_t DemoCharacterColour(int32_t model, int32_t variant) {
    // Bright, saturated colours that step round the colour wheel by model
    // and darken a little by variant, so that no two party members look
    // alike and none looks like the demo's grey backdrops.
    static constexpr uint16_t HUES[][3] = {{31, 8, 4},  {4, 52, 6},  {6, 14, 31}, {31, 50, 2},
                                           {28, 6, 28}, {2, 48, 30}, {31, 30, 8}, {14, 8, 31}};
    const uint16_t* hue = HUES[static_cast<size_t>(model) % std::size(HUES)];
    const uint16_t dim = static_cast<uint16_t>(variant > 1 ? variant - 1 : 0);
    const auto fade = [dim](uint16_t channel, uint16_t top) {
        return static_cast<uint16_t>(channel * (top - 2 * dim) / top);
    };
    const uint16_t red = fade(hue[0], 31);
    const uint16_t green = fade(hue[1], 63);
    const uint16_t blue = fade(hue[2], 31);
    return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

float DemoCharacterHeight(int32_t model) {
    const int32_t race = RaceOf(model);
    return race >= 0 ? RACE_HEIGHTS[race] : RACE_HEIGHTS[0];
}

bool WriteDemoCharacterFigures(std::string_view folder) {
    const std::string inks = std::string(folder) + "/data/ink/";
    for (const int32_t model : DemoCharacterModels()) {
        const NatFigureDesc figure = DemoPerson(DemoCharacterHeight(model), 1.0f, SkinName(model, 1) + ".tga");
        if (!WriteFigureTypeFiles(folder, static_cast<uint32_t>(model), figure, DemoPersonClips(figure))) {
            return false;
        }
        const auto n = static_cast<size_t>(model);
        for (int32_t variant = 1; variant <= VARIANTS; ++variant) {
            // The clothes carry the model's colour; legs, skin and hair
            // stay apart from it.
            const uint32_t clothes = RgbOf565(DemoCharacterColour(model, variant));
            const std::vector<uint32_t> texels =
                DemoPersonTexels(clothes, demo::Scale(clothes, 0.75f), DemoSkinTone(n),
                                 DemoHairColour(n + static_cast<size_t>(variant)));
            std::vector<uint32_t> words;
            for (const uint32_t texel : texels) words.push_back(Rgb565Of(texel));
            if (!WriteInk(inks + SkinName(model, variant) + ".ink",
                          MakeRawInk(g565PixelFormat, DEMO_PERSON_TEXTURE_SIZE, DEMO_PERSON_TEXTURE_SIZE, words))) {
                return false;
            }
        }
    }
    return WriteInk(inks + "xmarker.ink", DestinationMarker()) && WriteInk(inks + "shadow02.ink", BlobShadow());
}

}  // namespace forge
