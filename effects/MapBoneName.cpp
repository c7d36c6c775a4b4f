/*
 * Finds where a named bone of a figure is, first translating the common biped name for models that
 * have their own skeletons. The translated name is hashed to look up the part, and the position is
 * read from that part's matrix.
 */
#include "effects/MapBoneName.h"

#include <cstddef>

#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmPart.h"

namespace {

// As long as the longest biped names below, such as Bip01_R_Forearm. Names that agree in their
// first 15 characters count as equal.
constexpr size_t MAX_NAME_LENGTH = 15;

// The models with their own skeletons, in the order of the columns below.
constexpr int MAPPED_MODELS[] = {1, 6, 8, 10};

struct BoneMapping {
    const char* biped;
    // By model column; null keeps the biped name.
    const char* replacement[4];
};

constexpr BoneMapping MAPPINGS[] = {
    {"Bip01_Head", {"drneck1", "drjaw1", "neck2", "head"}},
    {"Bip01_R_Hand", {nullptr, "Bone24", nullptr, nullptr}},
    {"Bip01_L_Hand", {nullptr, "Bone24", nullptr, nullptr}},
    {"Bip01_Spine", {nullptr, "Bone6", "spine1", "torso3"}},
    {"Bip01_L_Forearm", {nullptr, "Bone29", "left_upper_lower_arm", "left_lower_arm"}},
    {"Bip01_R_Forearm", {nullptr, "Bone32", "right_upper_lower_arm", "right_lower_arm"}},
    {"Bip01_L_Calf", {nullptr, "Bone34", "tail3", "tail2"}},
    {"Bip01_R_Calf", {nullptr, "Bone14", "tail7", "tail4"}},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (size_t i = 0; i < MAX_NAME_LENGTH; ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

// Model 8 is column 2, so bip01_spine becomes spine1. Model 1 has null there and keeps the name,
// as do unlisted models and bones.
const char* TranslatedName(int modelId, const char* name) {
    int column = -1;
    for (int i = 0; i < 4; ++i) {
        if (MAPPED_MODELS[i] == modelId) column = i;
    }
    if (column < 0) return name;
    for (const BoneMapping& mapping : MAPPINGS) {
        if (!SameNameIgnoringCase(name, mapping.biped)) continue;
        return mapping.replacement[column] != nullptr ? mapping.replacement[column] : name;
    }
    return name;
}

}  // namespace

Vector3 MapBoneName(const CFigureInstance& figure, const char* boneName) {
    return MapBoneName(figure.GetModelId(), figure.GetFigure(), boneName);
}

Vector3 MapBoneName(int modelId, const NmFigure* figure, const char* boneName) {
    if (boneName == nullptr || figure == nullptr) return Vector3();
    // The creatures' own names can be longer than a component's name field;
    // they are hashed whole.
    const NmPart* part = figure->FindPart(BoneNameHash(TranslatedName(modelId, boneName)));
    // An unknown bone gives the zero vector, as does a null name or figure.
    if (part == nullptr) return Vector3();
    const float* m = part->GetMatrix().m;
    // These elements are the fourth column of a matrix stored in rows of four, which holds the
    // translation.
    return Vector3(m[3], m[7], m[11]);
}
