#include "rules/cItem.h"

#include "things/ThingTypes.h"

cItem::cItem() { thingType = THING_TYPE_INTERACTIVE_ITEM; }

cItem::~cItem() = default;

bool cItem::IsOpen() const {
    return thingType == THING_TYPE_INTERACTIVE_ITEM && (itemState == STATE_OPEN || itemState == STATE_OPEN_OTHER);
}
