#include "tools/forge/demo/DemoLevels.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/SoundFontWriter.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"
#include "tools/forge/demo/DemoBloodPool.h"
#include "tools/forge/demo/DemoDialogues.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"

namespace forge {

namespace {

namespace layout = marker_map_layout;

// Model numbers of the markers: a door marker's 1 is the door's figure, the
// chest's and the stairs' numbers their object figures less 80.
constexpr uint32_t CHEST_MODEL = 32;
constexpr uint32_t STAIRS_MODEL = 66;
// A scenery marker's model number: figure 117, a thing whose box is its
// shape.
constexpr uint32_t SCENERY_MODEL = 37;
// Sound kind 3 of a sound marker: the level's tune, looping.
constexpr uint8_t SOUND_TUNE = 3;
constexpr int16_t LOOP_FOREVER = -1;
// A new game begins at the ruins' start point 0; the stairs arrive at
// start point 1 of the cache and start point 2 of the ruins.
constexpr int32_t NEW_GAME_START = 0;
constexpr int32_t ARRIVAL_START = 1;
constexpr int32_t RETURN_START = 2;
constexpr uint32_t WIDE_RADIUS = 700;
// Scenery shows from as far as the screen reaches.
constexpr uint32_t SCENERY_RADIUS = 1200;

sMarkerRecord WithRadius(sMarkerRecord marker, uint32_t radius) {
    marker.SetU32(layout::MARKER_RADIUS, radius);
    return marker;
}

// An area that tells the game master, as each member walks in, whether the
// party may rest there (it fires every time someone comes near).
sMarkerRecord RestArea(sMarkerRecord area) {
    area.SetU8(layout::MARKER_TRIGGER_MODE, 2);
    return area;
}

// Things and items show in their own colours (an untinted white) and cast
// shadows.
constexpr uint32_t UNTINTED = 0xFFFFFFFFu;
// An item's trap byte: -1, none.
constexpr uint8_t NO_TRAP = 0xFF;

sMarkerRecord Scenery(const Vector3& at, const char* model, int16_t turn = 0) {
    sMarkerRecord marker = WithRadius(MakeThingMarker(at, SCENERY_MODEL, model), SCENERY_RADIUS);
    marker.SetU16(layout::THING_ANGLES + 4, static_cast<uint16_t>(turn));
    marker.SetU32(layout::THING_TINT, UNTINTED);
    marker.SetU8(layout::THING_CASTS_SHADOW, 1);
    return marker;
}

// An item without a trap that shows in its own colours.
sMarkerRecord Shown(sMarkerRecord item) {
    item.SetU8(layout::ITEM_TRAP, NO_TRAP);
    item.SetU32(layout::ITEM_TINT, UNTINTED);
    item.SetU8(layout::ITEM_CASTS_SHADOW, 1);
    return WithRadius(item, SCENERY_RADIUS);
}

// A row of wall stretches along x from x0 to x1 at y, each the wall model's
// length, laid from the end that meets a gate (the other end may reach past
// its bound, into the level's edge).
void AddWallRow(LevelFilesDesc& level, float y, float x0, float x1, bool gateAtEnd) {
    AddWallY(level.collision, y, x0, x1, 0.0f, DEMO_WALL_HEIGHT);
    const float half = DEMO_WALL_LENGTH / 2.0f;
    if (gateAtEnd) {
        for (float x = x1 - half; x + half > x0; x -= DEMO_WALL_LENGTH) {
            level.markers.push_back(Scenery({x, y, 0.0f}, DEMO_WALL_MODEL));
        }
    } else {
        for (float x = x0 + half; x - half < x1; x += DEMO_WALL_LENGTH) {
            level.markers.push_back(Scenery({x, y, 0.0f}, DEMO_WALL_MODEL));
        }
    }
}

// A row of wall stretches along y from y0 to y1 at x, turned a quarter.
void AddWallColumn(LevelFilesDesc& level, float x, float y0, float y1) {
    AddWallX(level.collision, x, y0, y1, 0.0f, DEMO_WALL_HEIGHT);
    for (float y = y0 + DEMO_WALL_LENGTH / 2.0f; y < y1; y += DEMO_WALL_LENGTH) {
        level.markers.push_back(Scenery({x, y, 0.0f}, DEMO_WALL_MODEL, 90));
    }
}

// The level's floor over x 0 to width and y from below the screen's lower
// edge to depth, in partitions of 240, with a collision wall round its edge.
void AddGround(LevelFilesDesc& level, float width, float depth) {
    constexpr float SOUTH = -60.0f;
    level.collision.origin = Vector3(0.0f, SOUTH, -120.0f);
    level.collision.counts[0] = static_cast<uint32_t>(width / 240.0f) + 1;
    level.collision.counts[1] = static_cast<uint32_t>((depth - SOUTH) / 240.0f) + 1;
    AddFloor(level.collision, 0.0f, SOUTH, width, depth, 0.0f);
    AddWallX(level.collision, 0.0f, SOUTH, depth, 0.0f, 100.0f);
    AddWallX(level.collision, width, SOUTH, depth, 0.0f, 100.0f);
    AddWallY(level.collision, SOUTH, 0.0f, width, 0.0f, 100.0f);
    AddWallY(level.collision, depth, 0.0f, width, 0.0f, 100.0f);
}

sMarkerRecord Tune(const Vector3& at, const std::string& file) {
    sMarkerRecord marker = WithRadius(MakeSoundMarker(at, file), WIDE_RADIUS);
    marker.SetU8(layout::SOUND_KIND, SOUND_TUNE);
    marker.SetU16(layout::SOUND_REPETITION, static_cast<uint16_t>(LOOP_FOREVER));
    marker.SetU8(layout::SOUND_VOLUME, 100);
    return marker;
}

sMarkerRecord Stairs(const Vector3& at, uint16_t nameLine, int32_t level, int32_t start) {
    sMarkerRecord marker = MakeItemMarker(at, MARKER_ITEM_TRANSPORTER, STAIRS_MODEL, nameLine);
    marker.SetU8(layout::TRANSPORTER_LEVEL, static_cast<uint8_t>(level));
    const std::string number = std::to_string(start);
    marker.SetText(layout::TRANSPORTER_START, number.size() + 1, number);
    return marker;
}

// A member of an encounter: its heading, the radius in feet within which it
// notices the party, and the conversation it starts (empty: none).
void SetMember(sEncounterRecord& encounter, uint32_t member, int16_t heading, uint16_t awarenessFeet,
               const std::string& dialogue) {
    const size_t at = sEncounterRecord::MemberOffset(member);
    encounter.SetU16(at + layout::MEMBER_HEADING, static_cast<uint16_t>(heading));
    encounter.SetU16(at + layout::MEMBER_AWARENESS, awarenessFeet);
    if (!dialogue.empty()) encounter.SetText(at + layout::MEMBER_DIALOGUE, layout::NAME_LENGTH, dialogue);
}

// The tag a member wears, by which the conversations find it as their
// speaker (it stays a monster of the encounter, not a named creature).
void TagMember(sEncounterRecord& encounter, uint32_t member, const std::string& tag) {
    encounter.SetText(sEncounterRecord::MemberOffset(member) + layout::MEMBER_TAG, layout::NAME_LENGTH, tag);
}

// The camera's start, and the backdrop: ground of the colour at the far
// depth, so that everything on the level is drawn over it.
void SetView(LevelFilesDesc& level, uint8_t red, uint8_t green, uint8_t blue) {
    level.camera = Vector3(300, -300, 600);
    level.backdropRed = red;
    level.backdropGreen = green;
    level.backdropBlue = blue;
    level.backdropDepth = 0xFFFF;
}

// The ruins: a field with a broken wall across it and the wolves' den
// beyond its gate. The camera's view of the level's one unit reaches from x
// 20 to 960 and from y -10 to 540.
LevelFilesDesc Ruins() {
    LevelFilesDesc level;
    level.name = "ruins";
    level.unit = "ruinsfield";
    level.strings = {"The ruins", "a gate", "the stairs down"};
    AddGround(level, 980.0f, 560.0f);
    const float wallY = DEMO_RUINS_DOOR_AT.y;
    AddWallRow(level, wallY, 0.0f, DEMO_RUINS_DOOR_AT.x - 5.0f, true);
    AddWallRow(level, wallY, DEMO_RUINS_DOOR_AT.x + DEMO_DOOR_LENGTH + 5.0f, 980.0f, false);
    level.markers.push_back(MakeActorStartMarker(DEMO_RUINS_START, 0, NEW_GAME_START));
    level.markers.push_back(MakeActorStartMarker({320, 440, 0}, 0, RETURN_START));
    // The gate in the wall, between the path nodes on either side.
    sMarkerRecord gate = Shown(MakeDoorMarker(DEMO_RUINS_DOOR_AT, "1ZZ    1", 1, 2, false));
    gate.SetU16(layout::ITEM_NAME_LINE, 1);
    level.markers.push_back(gate);
    level.markers.push_back(MakePathNodeMarker({620, 210, 0}, 1, {2, 3, 6}));
    level.markers.push_back(MakePathNodeMarker({620, 350, 0}, 2, {1, 4, 5}));
    level.markers.push_back(MakePathNodeMarker({350, 140, 0}, 3, {1}));
    level.markers.push_back(MakePathNodeMarker({800, 420, 0}, 4, {2}));
    level.markers.push_back(MakePathNodeMarker({350, 420, 0}, 5, {2}));
    level.markers.push_back(MakePathNodeMarker({850, 150, 0}, 6, {1}));
    // The hermit, seen from the start; the wolves, once the party is through
    // the gate.
    level.markers.push_back(WithRadius(MakeEncounterMarker(DEMO_HERMIT_AT, DEMO_HERMIT_ENCOUNTER, 100), WIDE_RADIUS));
    level.markers.push_back(
        WithRadius(MakeEncounterMarker(DEMO_RUINS_MERCHANT_AT, DEMO_RUINS_MERCHANT_ENCOUNTER, 100), WIDE_RADIUS));
    level.markers.push_back(WithRadius(MakeEncounterMarker({620, 370, 0}, DEMO_WOLVES_ENCOUNTER, 100), 90));
    level.markers.push_back(WithRadius(MakeTreasureMarker(DEMO_DEN_HOARD_AT, DEMO_DEN_TREASURE), 400));
    level.markers.push_back(Shown(Stairs(DEMO_RUINS_STAIRS_AT, 2, DEMO_CACHE_LEVEL, ARRIVAL_START)));
    level.markers.push_back(Tune(DEMO_RUINS_START, "ruins1.xmi"));
    for (const Vector3& at : {Vector3(420, 330, 0), Vector3(800, 330, 0), Vector3(920, 380, 0)}) {
        level.markers.push_back(Scenery(at, DEMO_PILLAR_MODEL));
    }
    for (const Vector3& at : {Vector3(60, 40, 0), Vector3(40, 330, 0), Vector3(920, 60, 0), Vector3(840, 190, 0),
                              Vector3(60, 480, 0), Vector3(560, 520, 0)}) {
        level.markers.push_back(Scenery(at, DEMO_TREE_MODEL));
    }
    for (const Vector3& at : {Vector3(620, 40, 0), Vector3(400, 400, 0), Vector3(940, 220, 0)}) {
        level.markers.push_back(Scenery(at, DEMO_ROCK_MODEL));
    }
    // The den is a place to rest: the whole party standing in it may rest,
    // and once its wolves are beaten nothing breaks the rest; the party
    // leaves it through the gate.
    level.markers.push_back(
        RestArea(WithRadius(MakeEncounterAreaMarker(DEMO_DEN_HOARD_AT, true, {DEMO_WOLVES_ENCOUNTER}), 200)));
    level.markers.push_back(RestArea(WithRadius(MakeEncounterAreaMarker({620, 280, 0}, false, {}), 40)));
    sEncounterRecord hermit = MakeEncounter(DEMO_HERMIT_ENCOUNTER_NAME, {DEMO_HERMIT_MONSTER}, {DEMO_HERMIT_AT}, 8);
    SetMember(hermit, 0, 0, 8, DEMO_HERMIT_CONVERSATION);
    TagMember(hermit, 0, DEMO_SPEAKER);
    sEncounterRecord wolves = MakeEncounter(DEMO_WOLVES_ENCOUNTER_NAME, {DEMO_WOLF_MONSTER, DEMO_WOLF_MONSTER},
                                            {{480, 450, 0}, {760, 470, 0}}, 5);
    SetMember(wolves, 0, 0, 20, "");
    SetMember(wolves, 1, 0, 20, "");
    level.encounters = {hermit, wolves, MakeDemoMerchant(DEMO_RUINS_MERCHANT_AT)};
    SetView(level, 70, 110, 50);
    return level;
}

// The cache: two halls joined by a door, ghouls in the far one, a chest.
LevelFilesDesc Cache() {
    LevelFilesDesc level;
    level.name = "kcache";
    level.unit = "kcachehalls";
    level.strings = {"The cache", "a door", "a chest", "the stairs up"};
    AddGround(level, 980.0f, 560.0f);
    AddWallRow(level, 280.0f, 0.0f, 440.0f, true);
    AddWallRow(level, 280.0f, 445.0f + DEMO_DOOR_LENGTH + 5.0f, 980.0f, false);
    AddWallColumn(level, 20.0f, 0.0f, 560.0f);
    AddWallColumn(level, 960.0f, 0.0f, 560.0f);
    level.markers.push_back(MakeActorStartMarker({300, 100, 0}, 0, ARRIVAL_START));
    sMarkerRecord door = Shown(MakeDoorMarker({445, 280, 0}, "1ZZ    1", 1, 2, false));
    door.SetU16(layout::ITEM_NAME_LINE, 1);
    level.markers.push_back(door);
    level.markers.push_back(MakePathNodeMarker({500, 210, 0}, 1, {2}));
    level.markers.push_back(MakePathNodeMarker({500, 350, 0}, 2, {1}));
    sMarkerRecord chest = MakeContainerMarker({840, 470, 0}, "1ZZ    2", DEMO_CACHE_TREASURE, -1);
    chest.SetU32(layout::ITEM_MODEL_NUMBER, CHEST_MODEL);
    chest.SetU16(layout::ITEM_NAME_LINE, 2);
    level.markers.push_back(Shown(chest));
    level.markers.push_back(WithRadius(MakeEncounterMarker({500, 370, 0}, 0, 100), 90));
    level.markers.push_back(Shown(Stairs({150, 40, 0}, 3, DEMO_RUINS_LEVEL, RETURN_START)));
    level.markers.push_back(Tune({300, 100, 0}, "kcache1.xmi"));
    for (const Vector3& at : {Vector3(250, 150, 150), Vector3(750, 150, 150), Vector3(500, 450, 150)}) {
        level.markers.push_back(WithRadius(MakeLightMarker(at, 1, 30.0f, 0xFFFFB060u), WIDE_RADIUS));
    }
    for (const Vector3& at : {Vector3(200, 440, 0), Vector3(760, 380, 0)}) {
        level.markers.push_back(Scenery(at, DEMO_PILLAR_MODEL));
    }
    sEncounterRecord ghouls = MakeEncounter("ghouls", {DEMO_GHOUL_MONSTER, DEMO_GHOUL_MONSTER},
                                            {{400, 440, 0}, {650, 470, 0}}, 7);
    SetMember(ghouls, 0, 0, 25, "");
    SetMember(ghouls, 1, 0, 25, "");
    level.encounters = {ghouls};
    SetView(level, 52, 48, 44);
    return level;
}

// A tune of four bars on the bank's one instrument, in the minor key of the
// given root note; it loops.
std::vector<uint8_t> TuneOf(uint8_t root) {
    constexpr uint32_t BEAT = 60;
    constexpr int STEPS[] = {0, 3, 7, 3, 5, 8, 12, 8, 7, 3, 0, 3, 2, 5, 7, 0};
    std::vector<XmiEvent> events = {XmiProgram(0, 0, 0)};
    uint32_t tick = 0;
    for (const int step : STEPS) {
        events.push_back(XmiNote(tick, 0, static_cast<uint8_t>(root + step), 90, BEAT - 6));
        tick += BEAT;
    }
    events.push_back(XmiEnd(tick));
    return BuildXmi({events});
}

// A soft sound of wind, birds or dripping water: a tone whose pitch and
// loudness follow the kind, faded at its ends so that a loop has no click at
// its seam.
std::vector<uint8_t> Ambience(uint32_t milliseconds, float frequency, float gain) {
    return BuildPcmWav(1, FADED_TONE_RATE, FadedTone(milliseconds, frequency, gain));
}

// A fight's tune, played from a fight's start to its end: a loop of beats,
// each a short tone followed by a rest.
std::vector<uint8_t> FightTune(std::initializer_list<float> pitches, uint32_t beatMs, uint32_t restMs) {
    std::vector<int16_t> samples;
    for (const float pitch : pitches) {
        const std::vector<int16_t> beat = FadedTone(beatMs, pitch, 0.3f);
        samples.insert(samples.end(), beat.begin(), beat.end());
        samples.resize(samples.size() + FADED_TONE_RATE * restMs / 1000, 0);
    }
    return BuildPcmWav(1, FADED_TONE_RATE, samples);
}

bool WriteLevelSounds(const std::string& base) {
    const std::string sound = base + "data/sound/";
    const std::vector<uint8_t> bank = BuildSineSoundFont();
    // The fights' tunes by how far the foes stand above the party: low, slow
    // beats for a fight of equals, quicker and higher ones for stronger foes.
    bool ok = WriteFile(sound + "ruins.dls", bank) && WriteFile(sound + "kcache.dls", bank) &&
              WriteFile(sound + "ruins1.xmi", TuneOf(57)) && WriteFile(sound + "kcache1.xmi", TuneOf(50)) &&
              WriteFile(sound + "combat01.wav", FightTune({110.0f, 110.0f, 82.5f, 98.0f}, 160, 340)) &&
              WriteFile(sound + "combat02.wav", FightTune({123.5f, 146.8f, 123.5f, 110.0f, 130.8f, 98.0f}, 120, 213));
    // The ruins' day and night sets and the dungeons' shared one: a loop and
    // two sounds now and then.
    struct Set {
        const char* stem;
        float loopPitch;
        float callPitch;
    };
    for (const Set& set : {Set{"ruins_ambd", 180.0f, 1200.0f}, Set{"ruins_ambn", 120.0f, 600.0f},
                           Set{"dung_amb", 90.0f, 900.0f}}) {
        ok = ok && WriteFile(sound + set.stem + "loop1.wav", Ambience(2000, set.loopPitch, 0.05f)) &&
             WriteFile(sound + set.stem + "1.wav", Ambience(300, set.callPitch, 0.08f)) &&
             WriteFile(sound + set.stem + "2.wav", Ambience(200, set.callPitch * 1.5f, 0.06f));
    }
    return ok;
}

}  // namespace

bool WriteDemoLevels(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    return WriteDemoModels(folder) && WriteDemoBloodPool(folder) && WriteLevelFiles(folder, Ruins()) && WriteLevelFiles(folder, Cache()) &&
           WriteLevelSounds(base);
}

}  // namespace forge
