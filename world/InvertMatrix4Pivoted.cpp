/*
 * Inverts a 4 x 4 matrix inside a working copy, choosing the largest remaining element as pivot in
 * each of four passes. The caller's matrix is written only at the very end, which is why the early
 * returns leave it unchanged.
 */
#include "world/InvertMatrix4Pivoted.h"

#include <cmath>
#include <utility>

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"

namespace {

constexpr int N = 4;

}  // namespace

void InvertMatrix4Pivoted(Matrix4& matrix) {
    Matrix4 a = matrix;
    int pivotUse[N] = {0, 0, 0, 0};
    int pivotRow[N] = {0, 0, 0, 0};
    int pivotColumn[N] = {0, 0, 0, 0};
    for (int pass = 0; pass < N; ++pass) {
        float largest = 0.0f;
        int row = 0;
        int column = 0;
        for (int j = 0; j < N; ++j) {
            if (pivotUse[j] == 1) continue;
            for (int k = 0; k < N; ++k) {
                // Ordinary numbers lead to an unused column in every pass; a count above 1 needs
                // comparisons that fail, as with NaN.
                if (pivotUse[k] == 0) {
                    // A later element of equal size replaces an earlier one.
                    if (std::fabs(a[j][k]) >= largest) {
                        largest = std::fabs(a[j][k]);
                        row = j;
                        column = k;
                    }
                } else if (pivotUse[k] > 1) {
                    DebugLog("ERROR: Singular Matrix-1\n\n");
                    return;
                }
            }
        }
        ++pivotUse[column];
        if (row != column) std::swap(a[row], a[column]);
        pivotRow[pass] = row;
        pivotColumn[pass] = column;
        if (a[column][column] == 0.0f) {
            DebugLog("ERROR: Singular Matrix-2\n\n");
            return;
        }
        const float inverse = 1.0f / a[column][column];
        // The inverse grows in the columns already cleared, so the pivot becomes 1 before scaling:
        // a pivot of 4 ends as 0.25.
        a[column][column] = 1.0f;
        for (int k = 0; k < N; ++k) a[column][k] *= inverse;
        for (int other = 0; other < N; ++other) {
            if (other == column) continue;
            const float factor = a[other][column];
            a[other][column] = 0.0f;
            for (int k = 0; k < N; ++k) a[other][k] -= a[column][k] * factor;
        }
    }
    // Row swaps made while pivoting appear as column swaps in the inverse and must be undone in
    // reverse order.
    for (int pass = N - 1; pass >= 0; --pass) {
        if (pivotRow[pass] == pivotColumn[pass]) continue;
        for (int k = 0; k < N; ++k) std::swap(a[k][pivotRow[pass]], a[k][pivotColumn[pass]]);
    }
    matrix = a;
}
