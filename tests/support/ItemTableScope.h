#pragma once

#include <string>
#include <vector>

#include "rules/ItemTables.h"

namespace testsupport {

// Item tables installed for the object's lifetime and released after it.
class ItemTableScope {
public:
    ItemTableScope(std::vector<sItemProperty> properties, std::vector<sItemRecord> items,
                   std::vector<std::string> names = {});
    ~ItemTableScope();
    ItemTableScope(const ItemTableScope&) = delete;
    ItemTableScope& operator=(const ItemTableScope&) = delete;
};

// An item record of a kind that takes height x width cells and fits every
// class (class mask all ones), with no slot, model or properties.
sItemRecord MakeItemRecord(uint16_t kind, uint8_t height = 1, uint8_t width = 1);

}  // namespace testsupport
