/*
 * Puts a character file together from a spec by appending its sections to one ByteWriter. The
 * section writers of RulesSaveWriter supply all but the kind word and the thing's record, and
 * their order here is the file's layout.
 */
#include "tools/forge/saves/CharacterFileWriter.h"

#include "core/ByteWriter.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"

namespace forge {

namespace {

constexpr int32_t CURRENT_VERSION = 37;

}  // namespace

std::vector<uint8_t> CharacterFile(const CharacterFileSpec& spec) {
    ByteWriter bytes;
    bytes.U32(spec.kind);
    cActorSaveData thing;
    thing.kindName = spec.name;
    thing.thingType = THING_TYPE_PLAYER_CHARACTER;
    thing.id = spec.id;
    thing.modelId = spec.figure;
    thing.Write(bytes);
    // The actor's part stores the numbers of items and effects, so the loops below must append
    // just as many, items first.
    AppendActorPart(bytes, CURRENT_VERSION, spec.maxHitPoints, spec.hitPoints, static_cast<uint32_t>(spec.items.size()),
                    static_cast<uint8_t>(spec.effects.size()));
    for (const CharacterFileItem& item : spec.items) {
        // An entry and its equipment record go in pairs, item by item, not as two separate lists.
        AppendInventoryEntry(bytes, item.equipped, item.slotMask, 0);
        AppendEquipmentRecord(bytes, item.itemId, item.charges, item.serial);
    }
    for (const CharacterFileEffect& effect : spec.effects) AppendGameEffect(bytes, effect.type, effect.duration);
    AppendCharacterRecord(bytes, CURRENT_VERSION, spec.record);
    return bytes.Take();
}

}  // namespace forge
