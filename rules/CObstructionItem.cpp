#include "rules/CObstructionItem.h"

CObstructionItem::CObstructionItem() = default;

CObstructionItem::~CObstructionItem() = default;

bool CObstructionItem::BlocksPathNodes() const { return true; }

void CObstructionItem::GetPathNodes(int32_t out[2], int32_t kind) const {
    if (kind < PATH_NODE_KIND) return;
    out[0] = pathNodes[0];
    out[1] = pathNodes[1];
}
