#include "things/cRenderedThing.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/math/Vector3.h"
#include "tests/support/RecordingServices.h"

namespace {

using testsupport::RecordingServices;

TEST(cRenderedThingTest, LoadsItsModelThroughTheServicesAndGivesItBackOnce) {
    RecordingServices services;
    services.nextModelId = 7;
    {
        cRenderedThing thing;
        ASSERT_TRUE(thing.Create("chest", THING_TYPE_TREASURE, "chest.wsm", nullptr, Vector3(1, 2, 3)));
        EXPECT_EQ(thing.modelId, 7);
        ASSERT_EQ(services.loaded.size(), 1u);
        EXPECT_EQ(services.loaded[0], "chest.wsm");
        EXPECT_TRUE(services.released.empty());
    }
    ASSERT_EQ(services.released.size(), 1u);
    EXPECT_EQ(services.released[0], 7);
}

TEST(cRenderedThingTest, HoldsNoModelWhenNoneCanBeLoaded) {
    struct Case {
        const char* what;
        bool installed;
        bool hasModelCache;
        const char* modelFile;
        int32_t loadedId;
        size_t loads;
    };
    const Case cases[] = {
        {"no system object", false, true, "rock.wsm", 5, 0},
        {"no model cache", true, false, "rock.wsm", 5, 0},
        {"no model file", true, true, nullptr, 5, 0},
        {"the model cannot be loaded", true, true, "rock.wsm", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<RecordingServices> installed;
        if (c.installed) {
            installed = std::make_unique<RecordingServices>();
            installed->hasModelCache = c.hasModelCache;
            installed->nextModelId = c.loadedId;
        }
        auto thing = std::make_unique<cRenderedThing>();
        ASSERT_TRUE(thing->Create("rock", THING_TYPE_SCENERY, c.modelFile, nullptr, Vector3(0, 0, 0)));
        EXPECT_EQ(thing->modelId, 0);
        thing.reset();
        if (installed) {
            EXPECT_EQ(installed->loaded.size(), c.loads);
            EXPECT_TRUE(installed->released.empty());
        }
    }
}

}  // namespace
