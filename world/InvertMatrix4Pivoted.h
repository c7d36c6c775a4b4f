#pragma once

class Matrix4;

// Inverts the matrix in place by Gauss-Jordan elimination with full
// pivoting. A singular matrix logs "ERROR: Singular Matrix-1\n\n" or
// "ERROR: Singular Matrix-2\n\n" and leaves the matrix as it was.
void InvertMatrix4Pivoted(Matrix4& matrix);
