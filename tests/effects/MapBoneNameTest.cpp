#include "effects/MapBoneName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/figure/NatData.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmSkinPart.h"

namespace {

// A figure whose parts are named bones, each placed at (i, 10 i, 100 i) for
// its position i in the list.
class BoneFigure {
public:
    explicit BoneFigure(const std::vector<std::string>& names) {
        auto root = std::make_unique<NmSkinPart>(BoneNameHash(names[0].c_str()));
        Place(*root, 1);
        NmPart* last = root.get();
        for (size_t i = 1; i < names.size(); ++i) {
            auto part = std::make_unique<NmPart>(BoneNameHash(names[i].c_str()));
            Place(*part, static_cast<float>(i + 1));
            NmPart* raw = part.get();
            last->SetFirstChild(std::move(part));
            last = raw;
        }
        figure.SetRoot(std::move(root));
    }
    NmFigure figure;

private:
    static void Place(NmPart& part, float i) {
        part.GetMatrix().SetIdentity();
        part.GetMatrix().m[3] = i;
        part.GetMatrix().m[7] = 10.0f * i;
        part.GetMatrix().m[11] = 100.0f * i;
    }
};

TEST(MapBoneNameTest, BipedNamesBecomeTheCreaturesOwnBones) {
    BoneFigure bones({"Bip01_Head", "Bone24", "drjaw1", "tail7", "Bip01_R_Hand", "orrery_bone", "right_lower_arm",
                      "left_upper_lower_arm"});
    struct Case {
        int model;
        const char* name;
        float expectedIndex;  // 0: no such bone
    };
    const Case cases[] = {{6, "bip01_r_hand", 2},       {6, "Bip01_R_Hand", 2},   {6, "Bip01_L_Hand", 2},
                          {6, "Bip01_Head", 3},         {2, "Bip01_Head", 1},     {2, "Bip01_R_Hand", 5},
                          {8, "Bip01_R_Calf", 4},       {8, "Bip01_R_Hand", 5},   {10, "BIP01_R_FOREARM", 7},
                          {1, "orrery_bone", 6},        {6, "orrery_bone", 6},    {6, "Bip01_Spine", 0},
                          {0, "missing", 0},            {11, "Bip01_Head", 1},    {8, "Bip01_L_Forearm", 8}};
    for (const Case& c : cases) {
        const Vector3 at = MapBoneName(c.model, &bones.figure, c.name);
        EXPECT_EQ(at, Vector3(c.expectedIndex, 10.0f * c.expectedIndex, 100.0f * c.expectedIndex))
            << c.model << " " << c.name;
    }
}

TEST(MapBoneNameTest, NoFigureOrNoNameGivesTheOrigin) {
    EXPECT_EQ(MapBoneName(6, nullptr, "Bip01_Head"), Vector3());
    BoneFigure bones({"Bip01_Head"});
    EXPECT_EQ(MapBoneName(6, &bones.figure, nullptr), Vector3());
    EXPECT_EQ(MapBoneName(2, &bones.figure, "Bip01_Head"), Vector3(1.0f, 10.0f, 100.0f));
}

}  // namespace
