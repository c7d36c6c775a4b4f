/*
 * Builds the front-end fixture in two stages, the demo files and texts first and then the system
 * services and host that screens reach through global pointers, and takes it down so that those
 * pointers do not outlast their objects. The click helpers all end in Click, which needs an
 * interface manager to route its frames.
 */
#include "tests/screens/FrontEndTest.h"

#include <string>
#include <vector>

#include "core/StringTable.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/demo/DemoNetScreens.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceScrollingBox.h"

namespace screentest {

void FrontEndTest::SetUp() {
    InterfaceTest::SetUp();
    std::vector<std::u16string> strings(1500);
    forge::AddFrontEndStrings(strings);
    forge::AddNetScreenStrings(strings);
    ASSERT_TRUE(forge::WriteStringTable("sfDat.dat", strings));
    ASSERT_TRUE(LoadStringTable());
    ASSERT_TRUE(forge::WriteDemoFrontEnd("."));
    ASSERT_TRUE(forge::WriteDemoNetScreens("."));
    frontEndServices_ = std::make_unique<FrontEndServices>(display_);
    SetSystemServices(frontEndServices_.get());
    SetFrontEndHost(&host_);
}

void FrontEndTest::TearDown() {
    SetFrontEndHost(nullptr);
    if (manager_ != nullptr) SetInterfaceManager(nullptr);
    // The global pointer was cleared first, so nothing can reach the manager through it during or
    // after its destruction.
    manager_.reset();
    FreeStringTable();
    InterfaceTest::TearDown();
    // Released after the base teardown, so that a pointer still registered as the system services
    // stays valid while that runs.
    frontEndServices_.reset();
}

void FrontEndTest::Click(int32_t x, int32_t y) {
    LeftPress(x, y);
    Frame();
    LeftRelease(x, y);
    Frame();
}

void FrontEndTest::ClickWidget(int32_t id) {
    const cInterfaceObject* widget = Manager().GetObject(id);
    ASSERT_NE(widget, nullptr) << "widget " << id;
    Click(widget->GetX() + widget->GetWidth() / 2, widget->GetY() + widget->GetHeight() / 2);
}

void FrontEndTest::ClickRow(int32_t listId, int32_t row) {
    auto* list = dynamic_cast<cInterfaceScrollingBox*>(Manager().GetObject(listId));
    ASSERT_NE(list, nullptr) << "list " << listId;
    const int32_t height = list->GetRowHeight();
    ASSERT_GT(height, 0);
    // Rows count from 0 at the top of the list, with no scroll offset added. With a row height of
    // 18, row 2 is clicked at 2 * 18 + 9 = 45 pixels below the top, the middle of the row.
    Click(list->GetX() + 20, list->GetY() + row * height + height / 2);
}

}  // namespace screentest
