/*
 * Builds identity matrices and multiplies 4 x 4 matrices stored row by row.
 */
#include "engine/scene/detail/SceneMatrix.h"

#include <cstring>

void SetIdentityMatrix(float out[16]) {
    // Indices 0, 5, 10 and 15 form the diagonal.
    for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void MultiplySceneMatrix(float out[16], const float first[16], const float second[16]) {
    // Collected apart because out may alias an operand still being read.
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += first[row * 4 + k] * second[k * 4 + column];
            result[row * 4 + column] = sum;
        }
    }
    std::memcpy(out, result, sizeof(result));
}
