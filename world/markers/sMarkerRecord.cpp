/*
 * Decodes the fields of a packed marker record, whose data bytes mean different things for
 * different marker types. Numbers come either from binary fields or from decimal text, and the
 * text ones share one lenient parser that falls back to 0. An index outside its range yields a
 * neutral value instead of a read at a computed offset. Of the accessors here, only those for the
 * figure id and the object-state slot test the marker type; for the others the caller must know
 * the type first.
 */
#include "world/markers/sMarkerRecord.h"

#include <charconv>
#include <cstdint>

namespace layout = marker_map_layout;

namespace {

constexpr int32_t DOOR_BASE = 66;
constexpr int32_t MODEL_BASE = 80;
constexpr size_t TAG_NUMBER_LENGTH = layout::NAME_LENGTH - (layout::ITEM_TAG_NUMBER - layout::ITEM_TAG);

// The figure id of a model number on a base; -1 when it lies beyond the
// figure ids.
int32_t FigureOf(uint32_t number, int32_t base) {
    // Added in 64 bits, so a stored number near the top of the unsigned range, such as 0xFFFFFFFF,
    // gives -1 and does not wrap round to a small, valid-looking id.
    const int64_t figure = int64_t{number} + base;
    return figure <= INT32_MAX ? static_cast<int32_t>(figure) : -1;
}

// A decimal number at the start of the text (after spaces, with a sign), as
// a text field holding a number is read; 0 when there is none.
int32_t LeadingNumber(const std::string& text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return 0;
    // std::from_chars skips neither spaces nor a plus sign, so both are stepped over here; it
    // takes a minus sign itself.
    if (text[start] == '+') ++start;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    static_cast<void>(end);
    // Text after the digits is ignored, so "12ab" gives 12; a number too large for 32 bits gives
    // 0, just like text without digits.
    return error == std::errc() ? value : 0;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < layout::CONDITION_SLOTS; }

size_t SlotOffset(int slot) { return layout::MARKER_CONDITIONS + static_cast<size_t>(slot) * layout::CONDITION_SIZE; }

}  // namespace

Vector3 sMarkerRecord::GetPosition() const {
    return Vector3(F32(layout::MARKER_X), F32(layout::MARKER_Y), F32(layout::MARKER_Z));
}

void sMarkerRecord::SetPosition(const Vector3& position) {
    SetF32(layout::MARKER_X, position.x);
    SetF32(layout::MARKER_Y, position.y);
    SetF32(layout::MARKER_Z, position.z);
}

// A slot outside the range reads as kind 0, the same as an empty slot.
uint8_t sMarkerRecord::GetConditionKind(int slot) const { return ValidSlot(slot) ? U8(SlotOffset(slot)) : 0; }

std::string sMarkerRecord::GetConditionName(int slot) const {
    return ValidSlot(slot) ? Text(SlotOffset(slot) + layout::CONDITION_NAME, layout::NAME_LENGTH) : std::string();
}

uint8_t sMarkerRecord::GetConditionValue(int slot) const {
    return ValidSlot(slot) ? U8(SlotOffset(slot) + layout::CONDITION_VALUE) : 0;
}

void sMarkerRecord::SetCondition(int slot, uint8_t kind, const std::string& name, uint8_t value) {
    if (!ValidSlot(slot)) return;
    SetU8(SlotOffset(slot), kind);
    SetText(SlotOffset(slot) + layout::CONDITION_NAME, layout::NAME_LENGTH, name);
    SetU8(SlotOffset(slot) + layout::CONDITION_VALUE, value);
}

int32_t sMarkerRecord::GetStartNumber() const {
    return LeadingNumber(Text(layout::START_NUMBER, layout::MARKER_RECORD_SIZE));
}

int32_t sMarkerRecord::GetFigureId() const {
    if (GetType() == MARKER_TYPE_THING) {
        // The base byte picks the range of figures: model number 5 becomes 71 on the door base and
        // 85 on the other.
        return FigureOf(U32(layout::THING_MODEL_NUMBER), U8(layout::THING_MODEL_BASE) != 0 ? DOOR_BASE : MODEL_BASE);
    }
    if (GetType() != MARKER_TYPE_ITEM) return -1;
    const uint32_t number = U32(layout::ITEM_MODEL_NUMBER);
    // Door number 0 gives the same figure as number 1, which is 67.
    if (GetItemKind() == MARKER_ITEM_DOOR) return number == 0 ? DOOR_BASE + 1 : FigureOf(number, DOOR_BASE);
    if (GetItemKind() == MARKER_ITEM_TRANSPORTER && U8(layout::TRANSPORTER_MODEL_BASE) == 1) {
        return FigureOf(number, DOOR_BASE);
    }
    return FigureOf(number, MODEL_BASE);
}

int16_t sMarkerRecord::GetThingAngle(int axis) const {
    if (axis < 0 || axis > 2) return 0;
    return I16(layout::THING_ANGLES + 2 * static_cast<size_t>(axis));
}

std::string sMarkerRecord::GetThingModelName() const { return Text(layout::THING_MODEL_NAME, layout::NAME_LENGTH); }

std::string sMarkerRecord::GetItemTag() const { return Text(layout::ITEM_TAG, layout::NAME_LENGTH); }

int32_t sMarkerRecord::GetObjectStateSlot() const {
    if (GetType() != MARKER_TYPE_ITEM) return -1;
    const std::string tag = GetItemTag();
    // The size is tested first because the three characters are then read by index.
    if (tag.size() < 3 || (tag[0] != '1' && tag[0] != '2' && tag[0] != '3') || tag[1] != 'Z' || tag[2] != 'Z') {
        return -1;
    }
    // The number is written right-aligned in five characters.
    const int32_t slot = LeadingNumber(Text(layout::ITEM_TAG_NUMBER, TAG_NUMBER_LENGTH));
    // "1ZZ   12" gives slot 12 and a bare "2ZZ" gives slot 0. The leading digit is not part of the
    // result, so "1ZZ    7" and "3ZZ    7" name the same slot.
    return slot >= 0 ? slot : -1;
}

std::string sMarkerRecord::GetItemConversation() const { return Text(layout::ITEM_CONVERSATION, layout::NAME_LENGTH); }

uint32_t sMarkerRecord::GetDoorNode(int side) const {
    return side == 0 || side == 1 ? U32(layout::DOOR_NODES + 4 * static_cast<size_t>(side)) : 0;
}

int32_t sMarkerRecord::GetTransporterStart() const {
    // The text field ends where the model base byte begins, so the length is the distance between
    // the two offsets.
    return LeadingNumber(Text(layout::TRANSPORTER_START, layout::TRANSPORTER_MODEL_BASE - layout::TRANSPORTER_START));
}

uint32_t sMarkerRecord::GetNodeLink(int i) const {
    // The same value as a stored empty link, so a caller needs only one test for both.
    if (i < 0 || i >= layout::NODE_LINK_COUNT) return 0xFFFFFFFFu;
    return U32(layout::NODE_LINKS + 4 * static_cast<size_t>(i));
}

std::string sMarkerRecord::GetSoundName() const { return Text(layout::SOUND_NAME, layout::SOUND_NAME_SIZE); }

std::string sMarkerRecord::GetDialogueName() const {
    return Text(layout::DIALOGUE_NAME, layout::MARKER_RECORD_SIZE - layout::DIALOGUE_NAME);
}

int32_t sMarkerRecord::GetAreaEncounter(int list, int i) const {
    // -1 stands for an index or list out of range; valid entries are signed 32-bit values, 4 bytes
    // apart.
    if ((list != 0 && list != 1) || i < 0 || i >= layout::AREA_LIST_LENGTH) return -1;
    const size_t start = list == 0 ? layout::AREA_FIRST_LIST : layout::AREA_SECOND_LIST;
    return I32(start + 4 * static_cast<size_t>(i));
}
