#include "tools/forge/demo/DemoFigures.h"

#include <array>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/figure/FigureTypeTable.h"
#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/demo/DemoRosterFigures.h"
#include "tools/forge/figure/FigureShapes.h"

namespace forge {

namespace {

// The texture is 8 x 8 texels in four blocks of 4 x 4; a face samples the
// middle of its block, so filtering never mixes two colours.
enum Block : int32_t { CLOTHES = 0, LEGS, SKIN, HAIR };
const std::vector<std::array<float, 2>> BLOCK_CENTRES = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
// The bone that an object figure's clips turn: it stands at the object's
// origin (a door's hinge).
constexpr const char* PANEL_BONE = "panel";
// A run covers this many times the ground of a walk.
constexpr float RUN_FACTOR = 2.0f;

struct Palette {
    uint32_t clothes;
    uint32_t legs;
    uint32_t skin;
    uint32_t hair;
};

// A beast on four legs, its head toward -y. Its back is a lighter strip
// along the top of its body: seen end on, as when it faces along the view,
// the lit back reaching away above the dark end of the body is what shows
// that it lies long and does not stand upright.
NatFigureDesc Beast(float length, float height, const std::string& texture) {
    const float l = length / 2.0f;
    const float leg = height * DEMO_WOLF_LEG_SHARE;
    const float head = DEMO_WOLF_HEAD_LENGTH;
    return BoxFigure({{-7, -l, leg, 7, l, height, CLOTHES, "torso"},
                      {-6, -l + 1, height, 6, l - 2, height + 1.5f, SKIN, "torso"},
                      {-7, -l + 2, 0, -3, -l + 8, leg, LEGS, "front"},
                      {3, -l + 2, 0, 7, -l + 8, leg, LEGS, "front"},
                      {-7, l - 8, 0, -3, l - 2, leg, LEGS, "back"},
                      {3, l - 8, 0, 7, l - 2, leg, LEGS, "back"},
                      {-5, -l - head, height - 6, 5, -l, height + 6, SKIN, "head"},
                      {-2, -l - head - 1, height + 2, 2, -l - head + 1, height + 4, HAIR, "head"}},
                     texture, BLOCK_CENTRES);
}

// An object's clip of one second that turns its panel about z from one
// angle to another (degrees).
NatAnimationDesc TurnClip(float from, float to) {
    NatAnimationDesc clip = CarryClip(0.0f);
    NatTrackDesc panel;
    panel.bone = PANEL_BONE;
    NatKeyDesc first;
    first.hasAngles = true;
    first.angles[2] = from;
    NatKeyDesc last = first;
    last.time = 1000.0f;
    last.angles[2] = to;
    panel.keys = {first, last};
    clip.tracks.push_back(panel);
    return clip;
}

// Every clip a creature's figure may load, by the creatures' name table:
// still, but for the walk and the run, and the death, in which the figure
// falls over; with the numbered death clips when its figure type looks for
// them.
std::vector<std::pair<std::string, NatAnimationDesc>> CreatureClips(const NatFigureDesc& figure,
                                                                     bool deathVariants) {
    std::vector<std::pair<std::string, NatAnimationDesc>> clips;
    for (int n = 0; n < MONSTER_ANIM_COUNT; ++n) {
        const std::string name = MonsterAnimNames[n];
        if (name == "death") {
            clips.emplace_back(name, FallClip(figure, DEMO_FALL_MS));
            if (!deathVariants) continue;
            for (int variant = 1; variant <= DEATH_VARIANT_COUNT; ++variant) {
                clips.emplace_back(name + std::to_string(variant), FallClip(figure, DEMO_FALL_MS));
            }
            continue;
        }
        const float forward = name == "walk" ? DEMO_WALK_PER_SECOND : name == "run" ? DEMO_WALK_PER_SECOND * RUN_FACTOR
                                                                                      : 0.0f;
        clips.emplace_back(name, CarryClip(forward));
    }
    return clips;
}

// The file name of a figure file without its folder and extension.
std::string StemOf(const std::string& path) {
    const size_t slash = path.find('/');
    const size_t dot = path.rfind('.');
    return path.substr(slash + 1, dot - slash - 1);
}

// The figure type's files and its texture "skin_<stem>.tga": a name that
// does not end in a digit, so that no skin variant is looked for.
using ClipList = std::vector<std::pair<std::string, NatAnimationDesc>>;

bool WriteFigure(demo::Writer& writer, uint32_t figureType, NatFigureDesc shape(const std::string& texture),
                 const Palette& palette, const std::function<ClipList(const NatFigureDesc&)>& clipsOf) {
    const FigureTypeRecord* record = FindFigureType(static_cast<int32_t>(figureType));
    if (record == nullptr) return false;
    const std::string skin = "skin_" + StemOf(record->figurePath);
    const std::vector<uint32_t> texels = DemoPersonTexels(palette.clothes, palette.legs, palette.skin, palette.hair);
    writer.Ink(skin + ".ink", DEMO_PERSON_TEXTURE_SIZE, texels, std::vector<uint8_t>(texels.size(), 15));
    const NatFigureDesc figure = shape(skin + ".tga");
    writer.ok = writer.ok && WriteFigureTypeFiles(writer.base, figureType, figure, clipsOf(figure));
    return writer.ok;
}

}  // namespace

NatFigureDesc DemoPerson(float height, float girth, const std::string& texture) {
    const float s = height / 72.0f;
    const float w = girth * s;
    NatFigureDesc figure = BoxFigure({{-6 * w, -4 * w, 0, -1 * w, 4 * w, 32 * s, LEGS, "legs"},
                                      {1 * w, -4 * w, 0, 6 * w, 4 * w, 32 * s, LEGS, "legs"},
                                      {-9 * w, -5 * w, 32 * s, 9 * w, 5 * w, 58 * s, CLOTHES, "torso"},
                                      {-12 * w, -3 * w, 36 * s, -9 * w, 3 * w, 56 * s, CLOTHES, "torso"},
                                      {9 * w, -3 * w, 36 * s, 12 * w, 3 * w, 56 * s, CLOTHES, "torso"},
                                      {-5 * s, -5 * s, 58 * s, 5 * s, 5 * s, 70 * s, SKIN, "head"},
                                      {-5 * s, -1 * s, 68 * s, 5 * s, 6 * s, 72 * s, HAIR, "head"}},
                                     texture, BLOCK_CENTRES);
    // The hands' bones, on which the game hangs what the hands hold, just in
    // front of the forearms' lower ends: the weapon in the right hand (the
    // figure faces -y, so its right is -x), a bow in the left, a shield on
    // the left forearm. A held item's model stands up from its bone.
    std::vector<NatBoneDesc>& hands = figure.bones.front().children;
    const auto hand = [&hands](const char* name, float x, float y, float z) {
        NatBoneDesc bone;
        bone.name = name;
        bone.hasTranslation = true;
        bone.translation[0] = x;
        bone.translation[1] = y;
        bone.translation[2] = z;
        hands.push_back(bone);
    };
    hand(DEMO_WEAPON_BONE, -10.5f * w, -3 * w - 2 * s, 30 * s);
    hand(DEMO_BOW_BONE, 10.5f * w, -3 * w - 2 * s, 30 * s);
    hand(DEMO_SHIELD_BONE, 10.5f * w, -3 * w - 3 * s, 32 * s);
    return figure;
}

std::vector<std::pair<std::string, NatAnimationDesc>> DemoPersonClips(const NatFigureDesc& figure) {
    std::vector<std::pair<std::string, NatAnimationDesc>> clips = CharacterClips(
        CarryClip(0.0f), CarryClip(DEMO_WALK_PER_SECOND), CarryClip(DEMO_WALK_PER_SECOND * RUN_FACTOR));
    for (auto& [name, clip] : clips) {
        if (name == "death") clip = FallClip(figure, DEMO_FALL_MS);
        if (name == "sleep") clip = LyingClip(figure);
    }
    return clips;
}

uint32_t DemoSkinTone(size_t choice) {
    constexpr uint32_t SKINS[] = {0xE8C0A0, 0xC89870, 0x9A6A48, 0xF0D8C0};
    return SKINS[choice % std::size(SKINS)];
}

uint32_t DemoHairColour(size_t choice) {
    constexpr uint32_t HAIR[] = {0x3A2414, 0xC8A050, 0x141414, 0x8A3A1A, 0xD8D8D8};
    return HAIR[choice % std::size(HAIR)];
}

std::vector<uint32_t> DemoPersonTexels(uint32_t clothes, uint32_t legs, uint32_t skin, uint32_t hair) {
    constexpr uint32_t SIZE = DEMO_PERSON_TEXTURE_SIZE;
    std::vector<uint32_t> texels(SIZE * SIZE);
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            const uint32_t block = (y / (SIZE / 2)) * 2 + x / (SIZE / 2);
            texels[y * SIZE + x] = block == CLOTHES ? clothes : block == LEGS ? legs : block == SKIN ? skin : hair;
        }
    }
    return texels;
}

bool WriteDemoFigures(std::string_view folder) {
    demo::Writer writer{std::string(folder) + "/"};
    const auto wolf = [](const std::string& texture) { return Beast(DEMO_WOLF_LENGTH, DEMO_WOLF_HEIGHT, texture); };
    const auto orc = [](const std::string& texture) { return DemoPerson(76.0f, 1.2f, texture); };
    const auto ghoul = [](const std::string& texture) { return DemoPerson(70.0f, 1.1f, texture); };
    struct Creature {
        uint32_t figureType;
        NatFigureDesc (*figure)(const std::string&);
        Palette palette;
    };
    const Creature creatures[] = {
        {DEMO_WOLF_FIGURE, wolf, {0x6A6A70, 0x4A4A50, 0xC8C8D0, 0xE0C020}},
        {DEMO_ORC_FIGURE, orc, {0x5A4A2A, 0x3A3020, 0x6A8A3A, 0x201A10}},
        {DEMO_GHOUL_FIGURE, ghoul, {0x3A3A30, 0x2A2A24, 0x9AA08A, 0x505040}},
    };
    // The story's people (the character models that character creation does
    // not offer) stand a little taller and broader than the players'.
    const std::set<int32_t> players = DemoCharacterModels();
    std::set<std::string> written;
    for (const int32_t model : players) written.insert(FindFigureType(model)->figurePath);
    for (int32_t model = FIRST_CHARACTER_MODEL; model < FIRST_OBJECT_MODEL; ++model) {
        const FigureTypeRecord* record = FindFigureType(model);
        if (record == nullptr || !written.insert(record->figurePath).second) continue;
        constexpr uint32_t CLOTHES[] = {0x8C2A2A, 0x2A5C8C, 0x3C7A34, 0x7A5A2A, 0x6A3C8C, 0x8C7A2A, 0x2A7A7A, 0x5A5A5A};
        const auto n = static_cast<size_t>(model);
        const Palette palette = {CLOTHES[n % 8], demo::Scale(CLOTHES[(n + 3) % 8], 0.6f), DemoSkinTone(n), DemoHairColour(n)};
        const auto person = [](const std::string& texture) { return DemoPerson(74.0f, 1.15f, texture); };
        if (!WriteFigure(writer, static_cast<uint32_t>(model), person, palette, DemoPersonClips)) return false;
    }
    for (const Creature& creature : creatures) {
        const FigureTypeRecord* record = FindFigureType(static_cast<int32_t>(creature.figureType));
        if (record == nullptr ||
            !WriteFigure(writer, creature.figureType, creature.figure, creature.palette,
                         [record](const NatFigureDesc& figure) {
                             return CreatureClips(figure, record->deathVariants != 0);
                         })) {
            return false;
        }
    }
    const auto door = [](const std::string& texture) {
        return BoxFigure({{0, -5, 0, DEMO_DOOR_LENGTH, 5, 90, CLOTHES, PANEL_BONE},
                          {DEMO_DOOR_LENGTH - 14, -6, 40, DEMO_DOOR_LENGTH - 6, 6, 50, HAIR, PANEL_BONE}},
                         texture, BLOCK_CENTRES, PANEL_BONE);
    };
    const auto chest = [](const std::string& texture) {
        return BoxFigure({{-20, -14, 0, 20, 14, 22, CLOTHES, PANEL_BONE},
                          {-21, -15, 22, 21, 15, 30, LEGS, PANEL_BONE},
                          {-3, -16, 14, 3, -14, 24, HAIR, PANEL_BONE}},
                         texture, BLOCK_CENTRES, PANEL_BONE);
    };
    const auto stairs = [](const std::string& texture) {
        return BoxFigure({{-40, -40, 0, 40, -30, 6, SKIN, PANEL_BONE},
                          {-40, 30, 0, 40, 40, 6, SKIN, PANEL_BONE},
                          {-40, -30, 0, -30, 30, 6, SKIN, PANEL_BONE},
                          {30, -30, 0, 40, 30, 6, SKIN, PANEL_BONE},
                          {-30, -30, 0, 30, 30, 1, HAIR, PANEL_BONE},
                          {-30, -30, 1, 30, -15, 3, LEGS, PANEL_BONE}},
                         texture, BLOCK_CENTRES, PANEL_BONE);
    };
    // The door swings open away from the one who opens it; the chest's
    // clips only mark its states.
    const Palette wood = {0x7A5430, 0x5A3C20, 0x9A9080, 0x303030};
    const auto fixed = [](ClipList clips) { return [clips](const NatFigureDesc&) { return clips; }; };
    return WriteFigure(writer, DEMO_DOOR_FIGURE, door, wood,
                       fixed({{"_open", TurnClip(0.0f, 90.0f)}, {"_close", TurnClip(90.0f, 0.0f)}})) &&
           WriteFigure(writer, DEMO_CHEST_FIGURE, chest, {0x7A5430, 0x5A3C20, 0x9A9080, 0xE0B030},
                       fixed({{"_open", CarryClip(0.0f)}, {"_close", CarryClip(0.0f)}})) &&
           WriteFigure(writer, DEMO_STAIRS_FIGURE, stairs, {0x9A9080, 0x4A4438, 0x9A9080, 0x080808}, fixed({}));
}

}  // namespace forge
