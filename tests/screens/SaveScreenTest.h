#pragma once

#include <cstdint>
#include <string>

#include "core/SaveGameRecords.h"
#include "platform/fs/FileSystem.h"
#include "tests/screens/FrontEndTest.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"

namespace screentest {

// The front-end test with saved games written by the content builder's save
// writer, and the list and buttons of the load and save screens at hand.
class SaveScreenTest : public FrontEndTest {
protected:
    static constexpr const char* FOLDER = "./savegames";

    // Writes save number (with its companion) under the save name; its path.
    std::string WriteSave(uint32_t number, const std::string& name, const char* folder = FOLDER) {
        forge::GameSaveFixture fixture;
        fixture.name = name;
        EXPECT_TRUE(forge::WriteGameSaveFiles(folder, number, fixture));
        return SavePath(folder, SaveFileName(number));
    }
    // Removes every file of the folder.
    void ClearFolder(const char* folder = FOLDER) {
        for (const std::string& name : platform::ListFiles(folder, "*")) {
            platform::RemoveFile(std::string(folder) + "/" + name);
        }
    }
    cInterfaceScrollingBox* List(int32_t id) {
        return dynamic_cast<cInterfaceScrollingBox*>(Manager().GetObject(id));
    }
    bool Disabled(int32_t id) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(id));
        return button == nullptr || button->IsDisabled();
    }
    bool Visible(int32_t id) {
        const cInterfaceObject* widget = Manager().GetObject(id);
        return widget != nullptr && widget->IsVisible();
    }
};

}  // namespace screentest
