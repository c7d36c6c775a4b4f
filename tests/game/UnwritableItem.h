#pragma once

#include "rules/cItem.h"

namespace testsupport {

// An interactive item whose record cannot be written out whole: a save of a
// world that holds it fails in its middle.
class UnwritableItem : public cItem {
public:
    bool SaveFile(cFileHandle* file) override {
        cItem::SaveFile(file);
        return false;
    }
};

}  // namespace testsupport
