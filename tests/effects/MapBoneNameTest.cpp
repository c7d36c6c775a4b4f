/*
 * Checks which bone of a figure MapBoneName picks for a model number and a biped bone name.
 * BoneFigure builds a chain in which each bone stands somewhere different, so the position that
 * comes back tells which bone was chosen. BoneAt computes the same place from the bone's number in
 * the list, and the tests compare the two. The origin stands for no bone found.
 */
#include "effects/MapBoneName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/figure/NatData.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmSkinPart.h"

namespace {

// Where the figure stands.
const Vector3 FIGURE_AT(1000.0f, 2000.0f, 3000.0f);

// A figure whose parts are named bones in a chain, each resting at
// (1, 10, 100) from its parent, posed by the figure's own update: bone i of
// the list (counted from 1) stands at the figure's place + i x (1, 10, 100).
class BoneFigure {
public:
    // The list must hold at least one name, since the first becomes the root. The root has a rest
    // offset too, so bone 1 already stands one offset away from the figure.
    explicit BoneFigure(const std::vector<std::string>& names) {
        auto root = std::make_unique<NmSkinPart>(BoneNameHash(names[0].c_str()));
        root->SetRestTransform({1.0f, 10.0f, 100.0f}, {0.0f, 0.0f, 0.0f});
        NmPart* last = root.get();
        for (size_t i = 1; i < names.size(); ++i) {
            auto part = std::make_unique<NmPart>(BoneNameHash(names[i].c_str()));
            part->SetRestTransform({1.0f, 10.0f, 100.0f}, {0.0f, 0.0f, 0.0f});
            // Taken before the move below empties the pointer; the parent then owns the part.
            NmPart* raw = part.get();
            last->SetFirstChild(std::move(part));
            last = raw;
        }
        figure.SetRoot(std::move(root));
        figure.SetClock(&clock);
        figure.SetPosition({FIGURE_AT.x, FIGURE_AT.y, FIGURE_AT.z});
        // Poses the bones, so root, clock and position have to be set first.
        figure.Update();
    }
    // Declared before the figure that points to it, so it is destroyed after it.
    NmClock clock;
    NmFigure figure;
};

// The world position of bone i of the list; 0 names no bone: the origin.
Vector3 BoneAt(float i) {
    if (i == 0.0f) return Vector3();
    // Bone 2 stands at (1002, 2020, 3200).
    return Vector3(FIGURE_AT.x + i, FIGURE_AT.y + 10.0f * i, FIGURE_AT.z + 100.0f * i);
}

TEST(MapBoneNameTest, BipedNamesBecomeTheCreaturesOwnBones) {
    BoneFigure bones({"Bip01_Head", "Bone24", "drjaw1", "tail7", "Bip01_R_Hand", "orrery_bone", "right_lower_arm",
                      "left_upper_lower_arm"});
    struct Case {
        int model;
        const char* name;
        float expectedIndex;  // 0: no such bone
    };
    // Model 6 has both hands on Bone24 and its head on drjaw1, while model 2 finds the biped names
    // themselves. Letter case does not matter.
    const Case cases[] = {{6, "bip01_r_hand", 2},       {6, "Bip01_R_Hand", 2},   {6, "Bip01_L_Hand", 2},
                          {6, "Bip01_Head", 3},         {2, "Bip01_Head", 1},     {2, "Bip01_R_Hand", 5},
                          {8, "Bip01_R_Calf", 4},       {8, "Bip01_R_Hand", 5},   {10, "BIP01_R_FOREARM", 7},
                          {1, "orrery_bone", 6},        {6, "orrery_bone", 6},    {6, "Bip01_Spine", 0},
                          {0, "missing", 0},            {11, "Bip01_Head", 1},    {8, "Bip01_L_Forearm", 8}};
    for (const Case& c : cases) {
        const Vector3 at = MapBoneName(c.model, &bones.figure, c.name);
        const Vector3 expected = BoneAt(c.expectedIndex);
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << c.model << " " << c.name;
        EXPECT_NEAR(at.y, expected.y, 1e-3f) << c.model << " " << c.name;
        EXPECT_NEAR(at.z, expected.z, 1e-3f) << c.model << " " << c.name;
    }
}

TEST(MapBoneNameTest, NoFigureOrNoNameGivesTheOrigin) {
    EXPECT_EQ(MapBoneName(6, nullptr, "Bip01_Head"), Vector3());
    BoneFigure bones({"Bip01_Head"});
    EXPECT_EQ(MapBoneName(6, &bones.figure, nullptr), Vector3());
    // A valid name finds the bone in this same figure, so the origin above comes from the null
    // name and not from an unposed figure.
    const Vector3 head = MapBoneName(2, &bones.figure, "Bip01_Head");
    EXPECT_NEAR(head.x, BoneAt(1).x, 1e-3f);
    EXPECT_NEAR(head.y, BoneAt(1).y, 1e-3f);
    EXPECT_NEAR(head.z, BoneAt(1).z, 1e-3f);
}

}  // namespace
