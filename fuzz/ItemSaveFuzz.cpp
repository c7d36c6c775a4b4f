// An interactive item's save record, read from the input, then taken by
// every kind of item as its kind data (without a world) and written back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "fuzz/FuzzSupport.h"
#include "rules/CConsumerItem.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "rules/cItem.h"
#include "rules/itemSaveData.h"

namespace {

std::unique_ptr<cItem> MakeItem(int32_t kind) {
    switch (kind) {
        case INTERACTIVE_ITEM_OBSTRUCTION: return std::make_unique<CObstructionItem>();
        case INTERACTIVE_ITEM_CONSUMER: return std::make_unique<CConsumerItem>();
        case INTERACTIVE_ITEM_CONTAINER: return std::make_unique<CContainerItem>();
        case INTERACTIVE_ITEM_EFFECT_GENERATOR: return std::make_unique<CEffectGeneratorItem>();
        case INTERACTIVE_ITEM_TRANSPORTER: return std::make_unique<CTransporterItem>();
        default: return std::make_unique<cItem>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    itemSaveData record;
    if (!record.Read(reader)) return 0;
    for (int32_t kind = INTERACTIVE_ITEM_PLAIN; kind <= INTERACTIVE_ITEM_TRANSPORTER; ++kind) {
        std::unique_ptr<cItem> item = MakeItem(kind);
        item->SetTrapIndex(record.trapIndex);
        item->SetDialogueName(record.dialogueName.data());
        if (!item->LoadKindData(record, nullptr)) continue;
        itemSaveData written = record;
        item->SaveKindData(written);
        ByteWriter writer;
        written.Write(writer);
    }
    return 0;
}
