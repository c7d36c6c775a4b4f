// The interactive item's part of a saved game.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "core/math/ColorValue.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/cItem.h"
#include "rules/itemSaveData.h"
#include "things/ThingTypes.h"

namespace {

// A time step this large is handed to the animation calls at the end of LoadFile, so that a loaded
// item takes up its state's pose in one step instead of playing the animation from its start.
constexpr float POSE_TIME = 100000.0f;
constexpr float DEGREES_TO_RADIANS = 0.01745328f;
// A transporter that started the level change saves this state for these
// figures and the closed state for the others.
constexpr int32_t TRANSPORTER_INITIAL_MODELS[] = {174, 218};
// Figures that an automatic save of a level change stores closed.
constexpr int32_t CLOSED_ON_LEVEL_SAVE[] = {248, 250, 251, 252, 253, 254, 255, 256, 257, 187};
constexpr int32_t WARP_MODEL = 113;
constexpr char WARP_TAG[] = "jtrpwarp";

template <size_t N>
bool Contains(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// The clamp comes before the cast because converting an out-of-range float to a byte is undefined.
// Fractions are cut off, not rounded: brightness 1.27 is scaled to 12.7, stored as 12 and loaded
// as 1.2, while an alpha of 3.0 is stored as 255 and loaded as 2.55.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

bool WriteWord(cFileHandle* file, int32_t value) {
    ByteWriter writer;
    writer.I32(value);
    return file != nullptr && file->Write(writer.Data().data(), writer.Size(), 1) >= 1;
}

// A fixed 8-character field as a terminated text.
std::string TagText(const std::array<char, item_save_layout::TAG_LENGTH>& field) {
    // A name that fills all eight characters has no zero in the field. The search then stops at
    // the field's end, and the string supplies the terminator that the setters taking c_str()
    // need.
    return std::string(field.begin(), std::find(field.begin(), field.end(), '\0'));
}

}  // namespace

// Writes in the order the loader depends on and stops at the first failure, leaving whatever was
// already written in the file.
bool cItem::SaveFile(cFileHandle* file) {
    if (!WriteWord(file, THING_TYPE_INTERACTIVE_ITEM)) {
        DebugLog("cItem::SaveFile : Unable to write out rendType to file.");
        return false;
    }
    if (!WriteWord(file, interactiveType)) {
        DebugLog("cItem::SaveFile : Unable to write out interactive type to file.");
        return false;
    }
    if (!CBrelActor::SaveFile(file)) return false;

    itemSaveData record;
    Vector3 position;
    GetPosition(position);
    record.position[0] = position.x;
    record.position[1] = position.y;
    record.position[2] = position.z;
    record.modelId = static_cast<uint32_t>(figureTypeId);
    // The cast keeps only the low 16 bits, so an index of 65536 would be stored as 0.
    record.nameIndex = static_cast<uint16_t>(nameIndex);
    // Whole degrees only: a facing of 90.7 is saved as 90.
    record.facing = static_cast<int16_t>(figure ? GetFacingDegrees() : heading);
    record.alpha = ToByte(alpha * 100.0f);
    record.brightness = ToByte(brightness * 10.0f);
    record.lightingMode = static_cast<uint8_t>(lightingMode);
    record.castsShadow = castsShadow;
    record.tint = ColorToARGB(tint);
    std::memcpy(record.uniqueTag.data(), uniqueTag, record.uniqueTag.size());
    record.state = GetSavedState();
    record.pushable = pushable;
    record.breakable = breakable;
    record.trapIndex = trapIndex;
    record.trapId = trapId;
    // Copies the characters without the array's final terminator; TagText puts it back on loading.
    std::memcpy(record.dialogueName.data(), dialogueName, record.dialogueName.size());
    record.dialogueTrigger = dialogueTrigger;
    record.interactiveType = static_cast<uint8_t>(interactiveType);
    // Clamped because plain narrowing would wrap: 40000 hit points would turn into -25536, and a
    // sturdy item would load as a broken one.
    record.hitPoints = static_cast<int16_t>(std::clamp(GetHitPoints(), -32768, 32767));
    // The kind sees the common fields already filled and may change them, but the fields assigned
    // below this call overwrite anything it puts there.
    SaveKindData(record);
    record.handle = handle;
    record.trapMarker = trapMarker;
    record.trapNoticed = trapNoticed;
    record.trapSpent = trapSpent;
    record.changed = changed;
    std::copy(std::begin(trapAttempts), std::end(trapAttempts), record.trapAttempts.begin());

    ByteWriter writer;
    record.Write(writer);
    // The file cannot be null here, since the first WriteWord would have failed.
    if (file->Write(writer.Data().data(), writer.Size(), 1) < 1) {
        DebugLog("cItem::SaveFile : Unable to write out itemSaveData to file.");
        return false;
    }
    return true;
}

uint8_t cItem::GetSavedState() const {
    uint8_t saved = state;
    // Runs from 19 down to 14, so with the flags of 16 and 18 both set the item is saved as 18.
    for (int32_t s = STATE_INACTIVE; s >= STATE_INITIAL; --s) {
        if (states[s]) {
            saved = static_cast<uint8_t>(s);
            break;
        }
    }
    const sGameState* game = GetGameState();
    if (game == nullptr) return saved;
    // The overrides from here on replace the scanned state, even a broken one, and the later ones
    // win over the earlier.
    if (interactiveType == INTERACTIVE_ITEM_TRANSPORTER && game->transporter == static_cast<int32_t>(id)) {
        saved = Contains(TRANSPORTER_INITIAL_MODELS, figureTypeId) ? STATE_INITIAL : STATE_INACTIVE;
    }
    if (game->saving == 1) {
        if (Contains(CLOSED_ON_LEVEL_SAVE, figureTypeId)) saved = STATE_INACTIVE;
        // Other figures of this model keep their state; only the transporter with this exact tag
        // is stored closed.
        if (interactiveType == INTERACTIVE_ITEM_TRANSPORTER && figureTypeId == WARP_MODEL &&
            std::memcmp(uniqueTag, WARP_TAG, UNIQUE_TAG_LENGTH) == 0) {
            saved = STATE_INACTIVE;
        }
    }
    return saved;
}

void cItem::SaveKindData(itemSaveData&) const {}

bool cItem::LoadKindData(const itemSaveData&, CWorld*) { return true; }

// Each step relies on the one before: the base part precedes the item record in the file, the
// record is checked before it is applied, and the fields that Spawn reads are set before it runs.
bool cItem::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    if (!CBrelActor::LoadFile(file, owner, saveVersion)) return false;
    uint8_t bytes[item_save_layout::RECORD_SIZE];
    itemSaveData record;
    ByteReader reader(bytes, sizeof bytes);
    // The order of the tests matters: the record is parsed only once the buffer has been filled.
    if (file == nullptr || ReadGameFile(bytes, sizeof bytes, 1, file) < 1 || !record.Read(reader)) {
        DebugLog("cItem::LoadFile : Can't read itemSaveData record");
        return false;
    }
    // Checked before use because the value selects an animation state below.
    if (record.state < STATE_INITIAL || record.state > STATE_INACTIVE) {
        DebugLog("cItem::LoadFile : (ERROR) : item state %d is not an item state.\n", record.state);
        return false;
    }
    // The constructor has already fixed this object's kind, so a record of another kind cannot be
    // applied to it.
    if (record.interactiveType != interactiveType) {
        DebugLog("WARNING: invalid interactive item type in marker load data.\n");
        return false;
    }
    // The qualified call bypasses cItem::SetState, which would break or activate the item again,
    // with its conversation and game flag. State 19 is kept in the state byte only. The item
    // changes from here on, so a later false leaves it partly loaded.
    if (record.state != STATE_INACTIVE) cAnimatingThing::SetState(record.state, true);
    state = record.state;
    if (!LoadKindData(record, owner)) return false;

    // Spawn uses the name index for the display name, and the breakable flag with the hit points
    // for the broken look, so all three must be in place before it.
    breakable = record.breakable;
    nameIndex = record.nameIndex;
    SetHitPoints(record.hitPoints);
    handle = record.handle;
    trapId = record.trapId;
    trapMarker = record.trapMarker;
    // The result is ignored: a row outside the table costs the item its trap but does not fail the
    // load.
    SetTrapIndex(record.trapIndex);
    SetUniqueId(TagText(record.uniqueTag).c_str());
    SetDialogueName(TagText(record.dialogueName).c_str());
    dialogueTrigger = record.dialogueTrigger;
    alpha = record.alpha * 0.01f;
    ColorFromARGB(tint, record.tint);
    castsShadow = record.castsShadow;
    brightness = record.brightness * 0.1f;
    SetLightingMode(record.lightingMode);
    // The recorded byte is deliberately not used.
    pushable = 0;
    // Must follow the loading of the tint, because switching a highlight off returns to the colour
    // saved here.
    SaveTint();

    const Vector3 position(record.position[0], record.position[1], record.position[2]);
    if (!Spawn("interactive item", THING_TYPE_INTERACTIVE_ITEM, static_cast<int32_t>(record.modelId), owner,
               position)) {
        DebugLog("cItem::LoadFile : Can't init the item");
        return false;
    }
    figureTypeId = static_cast<int32_t>(record.modelId);
    // Kept even without a figure, as SaveFile then writes this value as the facing.
    heading = record.facing;
    SetFacing(heading * DEGREES_TO_RADIANS);
    if (CFigureInstance* instance = figure.get()) {
        instance->SetActive(true);
        if (NmFigureSkin* skin = instance->GetFigure()) skin->SetHeading(heading);
        // Only the animation part is updated; cItem::Update would also handle queued messages and
        // the busy countdown.
        cAnimatingThing::Update(POSE_TIME);
        instance->AdvanceTime(POSE_TIME);
        instance->Update();
    }
    // Restored after Spawn, so the saved values stand whatever the spawn sets.
    changed = record.changed;
    trapNoticed = record.trapNoticed;
    trapSpent = record.trapSpent;
    std::copy(record.trapAttempts.begin(), record.trapAttempts.end(), std::begin(trapAttempts));
    return true;
}
