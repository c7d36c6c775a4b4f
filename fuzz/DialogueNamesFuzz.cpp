// The dialogue project's name tables and symbol table: the readers, then
// every look-up of their entries.
#include <cstddef>
#include <cstdint>
#include <span>

#include "dialogue/DialogueDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    sDialogueNameTable table;
    ReadNameTable(bytes, table);
    for (const sDialogueName& name : table.names) static_cast<void>(name.first.size() + name.second.size());
    const size_t split = size < 2 ? size : 2;
    ReadSymbolTable(bytes.first(split), bytes.subspan(split));
    for (int number = 0; number <= GetSymbolCount(); ++number) GetSymbolName(static_cast<uint16_t>(number));
    Free_Variable_Tables();
    return 0;
}
