#include "core/NamedCharacterRecord.h"

namespace {

NamedCharacterRecord* installedTable = nullptr;

}  // namespace

NamedCharacterRecord* GetNamedCharacters() { return installedTable; }

void SetNamedCharacters(NamedCharacterRecord* table) { installedTable = table; }
