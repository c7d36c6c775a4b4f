#include "rules/cItem.h"

#include <cstring>

#include "things/ThingTypes.h"

cItem::cItem() { thingType = THING_TYPE_INTERACTIVE_ITEM; }

cItem::~cItem() = default;

bool cItem::IsOpen() const {
    return thingType == THING_TYPE_INTERACTIVE_ITEM && (itemState == STATE_OPEN || itemState == STATE_OPEN_OTHER);
}

void cItem::SetDialogueName(const char* name) {
    std::memset(dialogueName, 0, sizeof dialogueName);
    if (name != nullptr) std::strncpy(dialogueName, name, DIALOGUE_NAME_LENGTH);
}
