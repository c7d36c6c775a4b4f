#include "rules/CTransporterItem.h"

CTransporterItem::CTransporterItem() { itemKind = INTERACTIVE_ITEM_TRANSPORTER; }
