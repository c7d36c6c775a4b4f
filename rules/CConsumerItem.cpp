#include "rules/CConsumerItem.h"

CConsumerItem::CConsumerItem() { itemKind = INTERACTIVE_ITEM_CONSUMER; }
