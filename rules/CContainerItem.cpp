#include "rules/CContainerItem.h"

CContainerItem::CContainerItem() { itemKind = INTERACTIVE_ITEM_CONTAINER; }
