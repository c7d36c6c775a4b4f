#pragma once

#include "core/math/Vector3.h"

class CFigureInstance;
class NmFigure;

// Effects name bones by the biped skeleton's names ("Bip01_R_Hand", ...).
// Four creature figures (models 1, 6, 8 and 10) have skeletons of their own:
// on them the biped names of the head, hands, spine, forearms and calves
// become the names of their own bones; every other name and model is looked
// up unchanged (names compared ignoring case, at most 15 characters of
// them).
// Returns the bone's current world position in the figure; a bone that the
// figure lacks gives (0, 0, 0).
Vector3 MapBoneName(const CFigureInstance& figure, const char* boneName);
// The same for a figure of the given model (null: no bone, (0, 0, 0)).
Vector3 MapBoneName(int modelId, const NmFigure* figure, const char* boneName);
