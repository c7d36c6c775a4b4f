#pragma once

// Small operations on 16-float matrices in the row-vector form the scene
// uses (row 3 holds the translation).

void SetIdentityMatrix(float out[16]);
// out = first x second (first applied first to a row vector); out may be
// either operand.
void MultiplySceneMatrix(float out[16], const float first[16], const float second[16]);
