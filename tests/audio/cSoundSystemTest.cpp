#include "audio/cSoundSystem.h"

#include <gtest/gtest.h>

#include "audio/cSoundPackage.h"

namespace {

TEST(cSoundSystemTest, DestroyingAPackageOfAnotherSystemChangesNothing) {
    cSoundSystem sounds;
    cSoundSystem other;
    cSoundPackage* first = sounds.CreatePackage();
    cSoundPackage* second = sounds.CreatePackage();
    cSoundPackage* foreign = other.CreatePackage();
    ASSERT_NE(first, second);
    EXPECT_EQ(sounds.DestroyPackage(foreign), foreign);
    EXPECT_EQ(sounds.GetPackageCount(), 2);
    EXPECT_EQ(sounds.DestroyPackage(first), nullptr);
    EXPECT_EQ(sounds.GetPackageCount(), 1);
    // Already destroyed: no longer held.
    EXPECT_EQ(sounds.DestroyPackage(first), first);
    EXPECT_EQ(sounds.DestroyPackage(second), nullptr);
    EXPECT_EQ(sounds.GetPackageCount(), 0);
}

TEST(cSoundSystemTest, APackageKeepsItsFiltersUntilCleared) {
    cSoundPackage package;
    EXPECT_FALSE(package.IsPlaying(0));
    EXPECT_FALSE(package.IsPlaying(-1));
    package.AddFilterToAll(cSoundPackage::REVERB_FILTER, {1.5f, 0.25f, 3.0f, 0, 0, 0, 0});
    ASSERT_EQ(package.GetFilters().size(), 1u);
    EXPECT_EQ(package.GetFilters()[0].filter, 14);
    EXPECT_FLOAT_EQ(package.GetFilters()[0].values[1], 0.25f);
    package.ClearFilters();
    EXPECT_TRUE(package.GetFilters().empty());
}

}  // namespace
