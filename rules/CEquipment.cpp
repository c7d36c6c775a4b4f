#include "rules/CEquipment.h"

CEquipment::CEquipment() { thingType = THING_TYPE_EQUIPMENT; }

CEquipment::~CEquipment() = default;
