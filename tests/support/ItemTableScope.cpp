/*
 * Installs item tables when the scope object is built and releases them when it is destroyed, and
 * makes plain records to fill them with.
 */
#include "tests/support/ItemTableScope.h"

#include <utility>

namespace testsupport {

ItemTableScope::ItemTableScope(std::vector<sItemProperty> properties, std::vector<sItemRecord> items,
                               std::vector<std::string> names) {
    InstallItemTables(std::move(properties), std::move(items), std::move(names));
}

ItemTableScope::~ItemTableScope() { ReleaseItemTables(); }

sItemRecord MakeItemRecord(uint16_t kind, uint8_t height, uint8_t width) {
    sItemRecord record;
    record.kind = kind;
    record.height = height;
    record.width = width;
    // All sixteen bits are set, so a test of any single class bit passes.
    record.classMask = 0xFFFF;
    return record;
}

}  // namespace testsupport
